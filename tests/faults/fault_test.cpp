// Faults of the settings injected into the real executable under Wine:
// writers killed in the middle of a save, a settings folder that cannot be
// written, settings files far larger than a user makes, and a result slot
// that holds a stale "accepted". Every case checks that nothing is lost,
// nothing is read as accepted that was not, and no process crashes.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "alset/alset_ids.h"
#include "alset/alset_logic.h"
#include "data/data.h"
#include "data/inifile.h"
#include "faults/fault_fixtures.h"
#include "platform/process.h"
#include "platform/text.h"
#include "support/fakes.h"
#include "support/process_helpers.h"
#include "support/settings_dialog.h"
#include "support/settings_files.h"

using namespace std::chrono_literals;
using bemo::test::EntriesFile;
using bemo::test::Process;
using bemo::test::Responsive;
using bemo::test::SameBytes;
using bemo::test::Quote;
using bemo::test::Sandbox;
using bemo::test::Slot;
using bemo::test::StoredPassword;
using bemo::test::TakeNotice;
using bemo::test::ToAnsi;
using bemo::test::WaitUntil;
namespace id = bemo::alset_ids;

namespace {

const wchar_t kPassword[] = L"abc";
// The file that a writer fills before it moves it over the settings file.
const wchar_t kTempFile[] = L"bemo.ini.new";

using Clock = std::chrono::steady_clock;
double SecondsSince(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

std::string Narrow(const std::wstring& w) { return bemo::win::Narrow(w); }

// A data module over file bytes in memory, with the system's code page.
struct MemoryData {
    bemo::testing::Bench bench;
    bemo::win::SystemAnsiCodec codec;
    std::unique_ptr<bemo::TdataM> data;
    explicit MemoryData(const std::string& bytes) {
        bench.file.content = bytes;
        bemo::DataEnv env = bench.Env();
        env.codec = &codec;
        data = std::make_unique<bemo::TdataM>(env);
    }
};

// What a process of the program loads from these file bytes.
struct Loaded {
    size_t entries = 0;
    std::string edpwd;
    std::string bytes;
    bool accepts(const std::string& typed) const {
        MemoryData m(bytes);
        m.data->LoadSettings(false, false);
        return m.data->CheckPassword(typed);
    }
};
Loaded LoadBytes(const std::string& bytes) {
    MemoryData m(bytes);
    m.data->LoadSettings(true, false);
    return Loaded{m.data->alList.size(), m.data->edpwd, bytes};
}

// A message box of the process, if it shows one.
HWND ErrorBox(const Process& p) {
    for (HWND w : p.TopWindows(true))
        if (bemo::test::ClassName(w) == L"#32770") return w;
    return nullptr;
}

// ---------------------------------------------------------------------------
// The settings dialog: the password first, then the window; notices that
// its start shows before it are taken.
class Dialog : public bemo::test::SettingsDialog {
public:
    Dialog(const Sandbox& box, const std::wstring& args, const std::wstring& password = kPassword)
        : SettingsDialog(box, args, password, OpeningNotices::Taken) {}
};

// ---------------------------------------------------------------------------
// 1. A writer killed at any moment leaves the old file or the new one, whole.

struct KillTally {
    int rounds = 0, oldFile = 0, newFile = 0, endedFirst = 0, tempLeft = 0;
    void Print(const char* what) const {
        std::printf("[ figures ] %s: %d kills, file old %d, new %d (of which the process had ended %d), "
                    "writer's temporary file left %d\n",
                    what, rounds, oldFile, newFile, endedFirst, tempLeft);
    }
};

// Delays after the press at which the process is killed: -1 is right before
// the press; 0 to 15 ms, where the write happens, twice; 17 to 31 ms in steps
// of 2; last a kill that comes only after the process has had 10 s to end.
std::vector<int> KillDelays() {
    std::vector<int> d{-1};
    for (int pass = 0; pass < 2; ++pass)
        for (int ms = 0; ms <= 15; ++ms) d.push_back(ms);
    for (int ms = 17; ms <= 31; ms += 2) d.push_back(ms);
    d.push_back(10000);
    return d;
}

void KillAfter(Process& p, int delayMs, KillTally& tally) {
    if (delayMs > 0) p.WaitExit(std::chrono::milliseconds(delayMs));
    if (p.WaitExit(0ms)) ++tally.endedFirst;
    p.Kill();
    ASSERT_TRUE(p.WaitExit(10s));
}

constexpr int kKillFixtureEntries = 300;

TEST(KilledWriter, SaveAndExitLeavesTheOldOrTheNewFileWhole) {
    Sandbox box(L"fault kill save");
    const std::string before = EntriesFile(kKillFixtureEntries);

    // The reference: an uninterrupted 删除 + 保存退出, with a temporary file
    // that a killed writer left behind: the load does not take it and the
    // save replaces it.
    box.WriteFile(L"bemo.ini", before);
    box.WriteFile(kTempFile, "[OPT]\r\nedpwd=\r\n[ALSET_1]\r\nmode=AM_POWEROFF\r\n");
    std::string after;
    {
        Dialog d(box, L"");
        ASSERT_TRUE(d.Form());
        ASSERT_EQ(d.Rows(), kKillFixtureEntries);
        d.ToolCommand(id::kBbdelset); // the first row, selected at start
        d.Sync();
        ASSERT_TRUE(d.SaveEnabled());
        d.ToolCommand(id::kBbsvset);
        ASSERT_TRUE(d.Ended());
        after = box.ReadFile(L"bemo.ini");
        ASSERT_FALSE(after == before);
        EXPECT_EQ(LoadBytes(after).entries, static_cast<size_t>(kKillFixtureEntries - 1));
        EXPECT_FALSE(box.Exists(kTempFile));
    }

    KillTally tally;
    for (const int delay : KillDelays()) {
        SCOPED_TRACE("kill " + std::to_string(delay) + " ms after 保存退出");
        box.WriteFile(L"bemo.ini", before);
        Dialog d(box, L"");
        ASSERT_TRUE(d.Form());
        d.ToolCommand(id::kBbdelset);
        d.Sync();
        if (delay >= 0) d.ToolCommand(id::kBbsvset);
        KillAfter(d.Proc(), delay, tally);
        ++tally.rounds;
        const std::string now = box.ReadFile(L"bemo.ini");
        ASSERT_TRUE(now == before || now == after) << "the file holds " << now.size() << " bytes, neither version";
        (now == before ? tally.oldFile : tally.newFile)++;
        // A temporary file left behind is never read (see the reference
        // above) and the next save replaces it.
        if (box.Exists(kTempFile)) ++tally.tempLeft;
    }
    tally.Print("保存退出 killed");
    EXPECT_GT(tally.oldFile, 0);
    EXPECT_GT(tally.newFile, 0);
}

TEST(KilledWriter, PasswordChangeLeavesTheOldOrTheNewFileWhole) {
    Sandbox box(L"fault kill password");
    const std::string before = EntriesFile(kKillFixtureEntries);
    const std::string oldStored = StoredPassword("abc");
    // The new file: the old one with another stored form on the edpwd line
    // that accepts the new password and refuses the old.
    auto isNew = [&](const std::string& now) {
        const size_t at = before.find(oldStored);
        if (now.size() < at || now.compare(0, at, before, 0, at) != 0) return false;
        const size_t end = now.find("\r\n", at);
        if (end == std::string::npos) return false;
        const std::string rest = before.substr(at + oldStored.size());
        if (now.compare(end, std::string::npos, rest) != 0) return false;
        const Loaded l = LoadBytes(now);
        return l.accepts("新 pass") && !l.accepts("abc");
    };

    KillTally tally;
    for (const int delay : KillDelays()) {
        SCOPED_TRACE("kill " + std::to_string(delay) + " ms after 确认");
        box.WriteFile(L"bemo.ini", before);
        Dialog d(box, L"2");
        ASSERT_TRUE(d.Form());
        d.SetText(id::kEdpwd0, L"abc");
        d.SetText(id::kEdpwd1, L"新 pass");
        d.SetText(id::kEdpwd2, L"新 pass");
        if (delay >= 0) d.Click(id::kBbpwd);
        KillAfter(d.Proc(), delay, tally);
        ++tally.rounds;
        const std::string now = box.ReadFile(L"bemo.ini");
        const bool isOld = now == before;
        ASSERT_TRUE(isOld || isNew(now)) << "the file holds " << now.size() << " bytes, neither version";
        (isOld ? tally.oldFile : tally.newFile)++;
        if (box.Exists(kTempFile)) ++tally.tempLeft;
    }
    tally.Print("password change killed");
    EXPECT_GT(tally.oldFile, 0);
    EXPECT_GT(tally.newFile, 0);
}

// ---------------------------------------------------------------------------
// 2. A settings file or folder that cannot be written: the system's reason in
// a notice, the file as it was, the dialog open with the changes.

// Starts a program of the host system (Wine runs host executables) and waits.
bool RunHost(const std::wstring& commandLine) {
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    std::wstring cmd = commandLine;
    if (!CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return false;
    WaitForSingleObject(pi.hProcess, 30000);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return true;
}

bool CanCreateIn(const std::wstring& folder) {
    const std::wstring probe = folder + L"probe.txt";
    HANDLE h = CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    CloseHandle(h);
    DeleteFileW(probe.c_str());
    return true;
}

bool CanWrite(const std::wstring& file) {
    HANDLE h = CreateFileW(file.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                           nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    CloseHandle(h);
    return true;
}

// Makes a folder (and, when asked, its settings file) unwritable at the
// host's file system, even for root: Wine has no access control lists and
// ignores the read-only attribute of folders. The mark is always taken off
// again when the object goes, whatever the test found.
class ImmutableFolder {
public:
    explicit ImmutableFolder(const std::wstring& folder, const std::wstring& file = L"") : folder_(folder) {
        using UnixName = char*(CDECL*)(const wchar_t*);
        const auto toUnix = reinterpret_cast<UnixName>(
            reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32"), "wine_get_unix_file_name")));
        if (!toUnix) return;
        for (const std::wstring& path : {folder, file}) {
            if (path.empty()) continue;
            char* unix = toUnix(path.c_str());
            if (!unix) return;
            targets_ += L" \"" + bemo::win::Widen(unix) + L"\"";
            HeapFree(GetProcessHeap(), 0, unix);
        }
        ran_ = RunHost(kChattr + L" +i" + targets_);
        set_ = ran_ && WaitUntil([&] { return !CanCreateIn(folder_) && (file.empty() || !CanWrite(file)); }, 3s);
    }
    ~ImmutableFolder() {
        if (!ran_) return;
        RunHost(kChattr + L" -i" + targets_);
        WaitUntil([&] { return CanCreateIn(folder_); }, 3s);
    }
    bool Set() const { return set_; }

private:
    inline static const std::wstring kChattr = L"Z:\\usr\\bin\\chattr";
    std::wstring folder_;
    std::wstring targets_; // the Unix paths, quoted
    bool ran_ = false;
    bool set_ = false;
};

enum class Block { ReadOnlyFile, ReadOnlyFolder, ImmutableFolderAndFile };

// The folder as the program names it: the sandbox's, without the trailing
// backslash.
std::wstring FolderOf(const Sandbox& box) { return box.Dir().substr(0, box.Dir().size() - 1); }

// A path as a notice shows it, on lines of their own.
std::wstring NoticePath(const std::wstring& path) {
    return bemo::win::Widen(bemo::PathLines(Narrow(path), bemo::kNoticePathUnits));
}

// What a notice says when the folder refused the write of `what`.
std::wstring RefusedFolderNotice(const std::wstring& what, const Sandbox& box) {
    return what + L"未能保存：不能在文件夹\r\n" + NoticePath(FolderOf(box)) +
           L"\r\n里写入设置文件。请以管理员身份运行 bemo，\r\n或把 bemo 放到可以写入的文件夹。";
}

// Makes the settings file or its folder unwritable while it lives.
class Unwritable {
public:
    Unwritable(const Sandbox& box, Block how) : box_(box), how_(how) {
        if (how == Block::ReadOnlyFile) {
            set_ = SetFileAttributesW(box.Ini().c_str(), FILE_ATTRIBUTE_READONLY) != FALSE;
        } else {
            folder_.emplace(box.Dir(), how == Block::ImmutableFolderAndFile ? box.Ini() : L"");
            set_ = folder_->Set();
        }
    }
    ~Unwritable() { Lift(); }
    void Lift() {
        if (how_ == Block::ReadOnlyFile)
            SetFileAttributesW(box_.Ini().c_str(), FILE_ATTRIBUTE_NORMAL);
        else
            folder_.reset();
    }
    bool Set() const { return set_; }

private:
    const Sandbox& box_;
    Block how_;
    std::optional<ImmutableFolder> folder_;
    bool set_ = false;
};

TEST(UnwritableSettings, SaveInAReadOnlyFolderKeepsTheDialogOpenWithTheChanges) {
    Sandbox box(L"fault folder save");
    const std::string before = EntriesFile(4);
    box.WriteFile(L"bemo.ini", before);
    Dialog d(box, L"");
    ASSERT_TRUE(d.Form());
    Unwritable block(box, Block::ReadOnlyFolder);
    if (!block.Set()) GTEST_SKIP() << "the folder could not be made unwritable here";

    d.ToolCommand(id::kBbdelset);
    d.ToolCommand(id::kToolButton1); // 增加
    d.Sync();
    ASSERT_EQ(d.Rows(), 4);
    Slot().Write(0);
    d.ToolCommand(id::kBbsvset);
    // The notice names the folder and what to do.
    const std::wstring notice = d.TakeNotice();
    EXPECT_EQ(notice, RefusedFolderNotice(L"设置", box)) << Narrow(notice);
    EXPECT_TRUE(d.Proc().Running());
    EXPECT_EQ(Slot().Read(), 0) << "the tray service must not reload";
    EXPECT_EQ(d.Rows(), 4);
    EXPECT_TRUE(d.SaveEnabled());
    EXPECT_TRUE(SameBytes(box.ReadFile(L"bemo.ini"), before));
    EXPECT_FALSE(box.Exists(kTempFile));

    // Writable again: the same changes are saved.
    block.Lift();
    d.ToolCommand(id::kBbsvset);
    ASSERT_TRUE(d.Ended());
    EXPECT_EQ(Slot().Read(), 100);
    const Loaded saved = LoadBytes(box.ReadFile(L"bemo.ini"));
    EXPECT_EQ(saved.entries, 4u);
}

// The files named bmo*.tmp in this user's temporary folder: where the
// dialog leaves what it saves with administrator rights.
std::vector<std::wstring> ElevatedSaveFiles() {
    wchar_t folder[MAX_PATH + 1] = {};
    GetTempPathW(MAX_PATH + 1, folder);
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW f;
    HANDLE h = FindFirstFileW((std::wstring(folder) + L"bmo*.tmp").c_str(), &f);
    if (h == INVALID_HANDLE_VALUE) return names;
    do names.push_back(std::wstring(folder) + f.cFileName);
    while (FindNextFileW(h, &f));
    FindClose(h);
    std::sort(names.begin(), names.end());
    return names;
}

// The password dialog of a process other than `not`.
HWND PasswordDialogOfAnotherProcess(DWORD notPid) {
    HWND found = nullptr;
    WaitUntil(
        [&] {
            for (HWND w = FindWindowW(L"TPasswordDlg", nullptr); w; w = FindWindowExW(nullptr, w, L"TPasswordDlg", nullptr)) {
                DWORD pid = 0;
                GetWindowThreadProcessId(w, &pid);
                if (pid != notPid) {
                    found = w;
                    return true;
                }
            }
            return false;
        },
        15s);
    return found;
}

// bemo installed per machine and run by a standard user: the folder and
// the file refuse the save, and the dialog offers to save with
// administrator rights. Taking the mark off stands for the rights of the
// administrator who types his password at the system's prompt; Wine starts
// a "runas" process at once without that prompt, where Windows asks and a
// user without an administrator's password gets no further.
TEST(UnwritableSettings, SaveWithAdministratorRightsCopiesTheEntriesIntoTheSettingsFile) {
    Sandbox box(L"fault elevated save");
    std::string before = EntriesFile(3);
    before.replace(before.find(StoredPassword("abc")), StoredPassword("abc").size(), StoredPassword("bemo"));
    box.WriteFile(L"bemo.ini", before);
    Dialog d(box, L"", L"bemo");
    ASSERT_TRUE(d.Form());
    EXPECT_FALSE(d.Visible(id::kBbsvadmin)) << "offered before any save was refused";
    Unwritable block(box, Block::ImmutableFolderAndFile);
    if (!block.Set()) GTEST_SKIP() << "the settings could not be made unwritable here";

    d.ToolCommand(id::kBbdelset); // the first row, selected at the start
    d.Sync();
    ASSERT_EQ(d.Rows(), 2);
    Slot().Write(0);
    d.ToolCommand(id::kBbsvset);
    EXPECT_EQ(d.TakeNotice(), RefusedFolderNotice(L"设置", box));
    ASSERT_TRUE(WaitUntil([&] { return d.Visible(id::kBbsvadmin); }, 3s)) << "以管理员身份保存 not offered";
    EXPECT_EQ(d.Text(id::kBbsvadmin), L"以管理员身份保存");

    block.Lift();
    const std::vector<std::wstring> tempsBefore = ElevatedSaveFiles();
    d.Click(id::kBbsvadmin);
    HWND pwd = PasswordDialogOfAnotherProcess(d.Proc().Id());
    ASSERT_TRUE(pwd) << "no elevated process asked for the password";
    DWORD elevatedPid = 0;
    GetWindowThreadProcessId(pwd, &elevatedPid);
    const Process elevated = Process::Attach(elevatedPid);
    // Meanwhile the dialog takes no input, and its entries wait in a file.
    EXPECT_FALSE(IsWindowEnabled(d.Form()));
    EXPECT_EQ(ElevatedSaveFiles().size(), tempsBefore.size() + 1);
    EXPECT_TRUE(SameBytes(box.ReadFile(L"bemo.ini"), before));

    ASSERT_TRUE(bemo::test::AnswerPasswordDialog(pwd, L"bemo"));
    DWORD code = 0;
    ASSERT_TRUE(elevated.WaitExit(10s, &code));
    EXPECT_EQ(code, static_cast<DWORD>(bemo::ExitCodeOf(bemo::ElevatedResult::Saved)));
    ASSERT_TRUE(d.Ended()) << "the dialog stayed after the save";
    EXPECT_EQ(Slot().Read(), 100);
    const Loaded saved = LoadBytes(box.ReadFile(L"bemo.ini"));
    EXPECT_EQ(saved.entries, 2u);
    EXPECT_TRUE(saved.accepts("bemo")) << "the password did not stay";
    EXPECT_EQ(ElevatedSaveFiles(), tempsBefore) << "the temporary file stayed";
    EXPECT_NE(box.ReadFile(L"bemo.log").find("\tsettings-saved\t2"), std::string::npos) << box.ReadFile(L"bemo.log");
}

class PasswordChangeBlocked : public ::testing::TestWithParam<Block> {};

TEST_P(PasswordChangeBlocked, ShowsTheReasonAndKeepsTheOldPassword) {
    Sandbox box(L"fault password blocked");
    const std::string before = EntriesFile(2);
    box.WriteFile(L"bemo.ini", before);
    Unwritable block(box, GetParam());
    if (!block.Set()) GTEST_SKIP() << "the settings could not be made unwritable here";
    Dialog d(box, L"2");
    ASSERT_TRUE(d.Form());
    d.SetText(id::kEdpwd0, L"abc");
    d.SetText(id::kEdpwd1, L"xyz");
    d.SetText(id::kEdpwd2, L"xyz");
    d.Click(id::kBbpwd);
    // The notice names the folder, or the read-only file, and what to do.
    const std::wstring notice = d.TakeNotice();
    if (GetParam() == Block::ReadOnlyFile)
        EXPECT_EQ(notice, L"新密码未能保存：设置文件\r\n" + NoticePath(box.Ini()) +
                              L"\r\n是只读文件。请在它的属性里去掉“只读”，再试一次。")
            << Narrow(notice);
    else
        EXPECT_EQ(notice, RefusedFolderNotice(L"新密码", box)) << Narrow(notice);
    EXPECT_TRUE(d.Proc().Running());
    EXPECT_EQ(d.Text(id::kEdpwd1), L"xyz");
    EXPECT_TRUE(SameBytes(box.ReadFile(L"bemo.ini"), before));
    EXPECT_FALSE(box.Exists(kTempFile));

    // A failed write is no wrong try: once writable, the same press succeeds.
    block.Lift();
    d.Click(id::kBbpwd);
    ASSERT_TRUE(d.Ended());
    const Loaded l = LoadBytes(box.ReadFile(L"bemo.ini"));
    EXPECT_TRUE(l.accepts("xyz"));
    EXPECT_FALSE(l.accepts("abc"));
}

INSTANTIATE_TEST_SUITE_P(Cases, PasswordChangeBlocked, ::testing::Values(Block::ReadOnlyFile, Block::ReadOnlyFolder),
                         [](const auto& info) {
                             return std::string(info.param == Block::ReadOnlyFile ? "read_only_file"
                                                                                  : "read_only_folder");
                         });

// A settings file without a password in a folder that may not be written
// (a copy under Program Files run by a standard user): the factory password
// cannot be written, and it is the password in force, for the password
// dialog and the settings dialog alike; nothing else opens them.
TEST(UnwritableSettings, WithoutAPasswordOnlyTheFactoryPasswordIsAccepted) {
    Sandbox box(L"fault factory password");
    const std::string before = "[OPT]\r\ntimerval=1\r\n";
    box.WriteFile(L"bemo.ini", before);
    Unwritable block(box, Block::ImmutableFolderAndFile);
    if (!block.Set()) GTEST_SKIP() << "the settings could not be made unwritable here";

    struct Try {
        const wchar_t* typed;
        int slot;
    };
    for (const Try& t : {Try{L"wrong", -3}, Try{L"", -3}, Try{L"Bemo", -3}, Try{L"bemo", 3}}) {
        SCOPED_TRACE(Narrow(std::wstring(L"passwd, typed \"") + t.typed + L"\""));
        Slot().Write(0);
        Process p(Quote(box.Exe()) + L" passwd aa");
        HWND dlg = p.WaitWindow(L"TPasswordDlg", 15s);
        ASSERT_TRUE(dlg);
        ASSERT_TRUE(bemo::test::AnswerPasswordDialog(dlg, t.typed));
        ASSERT_TRUE(p.WaitExit(10s));
        EXPECT_EQ(Slot().Read(), t.slot);
    }

    // The settings dialog: a wrong password ends its process unopened.
    {
        Process p(Quote(box.Exe()) + L" alset");
        HWND dlg = p.WaitWindow(L"TPasswordDlg", 15s);
        ASSERT_TRUE(dlg);
        ASSERT_TRUE(bemo::test::AnswerPasswordDialog(dlg, L"anything"));
        bool sawDialog = false;
        EXPECT_TRUE(WaitUntil(
            [&] {
                if (p.WaitWindow(L"Tfm_alset", 0ms, L"", false)) sawDialog = true;
                return !p.Running();
            },
            10s))
            << "the settings process stayed";
        EXPECT_FALSE(sawDialog) << "the settings dialog opened without the password";
    }
    Dialog d(box, L"", L"bemo");
    ASSERT_TRUE(d.Form()) << "the factory password did not open the settings dialog";
    d.Close();
    EXPECT_TRUE(d.Ended());
    EXPECT_TRUE(SameBytes(box.ReadFile(L"bemo.ini"), before));
}

// ---------------------------------------------------------------------------
// 3. Settings files far larger than a user makes.

// The tray service starts, runs ticks over the whole schedule and answers
// after each, and writes nothing but what its load must.
double TrayStartsAndAnswers(const Sandbox& box) {
    const auto start = Clock::now();
    Process tray(Quote(box.Exe()));
    HWND form = tray.WaitWindow(L"Tfm_main", 60s, L"", false);
    const double seconds = SecondsSince(start);
    EXPECT_TRUE(form) << "the tray form never appeared";
    if (!form) return seconds;
    EXPECT_TRUE(Responsive(form)) << "the tray service does not answer";
    // Two ticks of its timer, handled before the tray answers: with nothing
    // to do for hours, its timer would not come for a minute.
    for (int tick = 0; tick < 2; ++tick) {
        DWORD_PTR result = 0;
        EXPECT_TRUE(SendMessageTimeoutW(form, WM_TIMER, 1, 0, SMTO_ABORTIFHUNG | SMTO_BLOCK, 3000, &result))
            << "the tray service does not answer after tick " << tick + 1;
    }
    EXPECT_TRUE(Responsive(form)) << "the tray service does not answer after its ticks";
    EXPECT_TRUE(tray.Running());
    EXPECT_FALSE(ErrorBox(tray));
    tray.Kill();
    return seconds;
}

// How many entries a load sees of a file of ALSET_1..ALSET_n after OPT.
size_t ListedEntries(int n) {
    size_t used = std::string("OPT").size() + 1, seen = 0;
    for (int i = 1; i <= n; ++i) {
        used += std::string("ALSET_").size() + std::to_string(i).size() + 1;
        if (used > bemo::IniDocument::kSectionNamesBytes - 1) break;
        ++seen;
    }
    return seen;
}

TEST(HugeSettings, TenThousandEntries) {
    Sandbox box(L"fault ten thousand");
    const std::string before = EntriesFile(10000);
    box.WriteFile(L"bemo.ini", before);
    const size_t listed = ListedEntries(10000);

    const double tray = TrayStartsAndAnswers(box);
    EXPECT_TRUE(SameBytes(box.ReadFile(L"bemo.ini"), before));

    Dialog d(box, L"");
    ASSERT_TRUE(d.Form()) << "the settings dialog did not open";
    std::printf("[ figures ] 10000-entry file (%zu bytes): tray form after %.2f s; settings dialog filled %d rows "
                "%.2f s after the password, shown after %.2f s\n",
                before.size(), tray, d.Rows(), d.ReadySeconds(), d.OpenSeconds());
    EXPECT_TRUE(Responsive(d.Form()));
    // The rows are the entries whose sections the list of section names
    // holds; the notice says how many more the file has.
    EXPECT_EQ(d.Rows(), static_cast<int>(listed));
    ASSERT_EQ(d.OpeningNoticesTaken().size(), 1u);
    const std::wstring unseen = std::to_wstring(10000 - listed) + L" 项未能读入";
    EXPECT_NE(d.OpeningNoticesTaken()[0].find(unseen), std::wstring::npos) << Narrow(d.OpeningNoticesTaken()[0]);

    // A save would erase the entries that the dialog could not show: it is
    // refused with the reason, and the file keeps every entry.
    d.ToolCommand(id::kBbdelset);
    d.Sync();
    Slot().Write(0);
    d.ToolCommand(id::kBbsvset);
    const std::wstring notice = d.TakeNotice();
    EXPECT_EQ(notice.rfind(L"设置未能保存:\r\n", 0), 0u) << Narrow(notice);
    EXPECT_TRUE(d.Proc().Running());
    EXPECT_EQ(Slot().Read(), 0);
    EXPECT_TRUE(SameBytes(box.ReadFile(L"bemo.ini"), before));
    d.Close();
    EXPECT_TRUE(d.Ended());
}

TEST(HugeSettings, FiveMegabytesOfRandomBytes) {
    Sandbox box(L"fault random bytes");
    std::mt19937 gen(20240508);
    std::string noise(5u << 20, '\0');
    for (char& c : noise) c = static_cast<char>(gen() & 0xFF);
    box.WriteFile(L"bemo.ini", noise);

    // No password in it: the first load writes the factory password, and that
    // process accepts any typed password.
    Dialog d(box, L"", L"whatever");
    ASSERT_TRUE(d.Form()) << "the settings dialog did not open";
    EXPECT_TRUE(Responsive(d.Form()));
    const std::string written = box.ReadFile(L"bemo.ini");
    EXPECT_TRUE(written.size() > noise.size() && written.compare(0, noise.size(), noise) == 0)
        << "the file's own bytes were not kept";
    const Loaded l = LoadBytes(written);
    EXPECT_EQ(l.edpwd, bemo::kFactoryStoredPassword);
    EXPECT_EQ(d.Rows(), static_cast<int>(l.entries));
    std::printf("[ figures ] 5 MiB random file: settings dialog shown with %d rows %.2f s after the password\n",
                d.Rows(), d.OpenSeconds());
    d.Close();
    EXPECT_TRUE(d.Ended());

    const double tray = TrayStartsAndAnswers(box);
    std::printf("[ figures ] 5 MiB random file: tray form after %.2f s\n", tray);
    EXPECT_TRUE(SameBytes(box.ReadFile(L"bemo.ini"), written));
}

// ---------------------------------------------------------------------------
// 4. A slot that still holds "accepted" (3) from another process.

TEST(StaleSlot, CaptionBarCloseIsNeverReadAsAccepted) {
    Sandbox box(L"fault stale slot");
    box.WriteFile(L"bemo.ini", EntriesFile(1));
    {
        Slot().Write(3);
        Process p(Quote(box.Exe()) + L" passwd aa");
        HWND dlg = p.WaitWindow(L"TPasswordDlg", 15s);
        ASSERT_TRUE(dlg);
        PostMessageW(dlg, WM_SYSCOMMAND, SC_CLOSE, 0);
        ASSERT_TRUE(p.WaitExit(10s));
        EXPECT_EQ(Slot().Read(), 4);
    }
    for (const wchar_t* args : {L" alset", L" alset ", L" alset 1", L" alset 2"}) {
        SCOPED_TRACE(Narrow(args));
        Slot().Write(3);
        Process p(Quote(box.Exe()) + args);
        HWND dlg = p.WaitWindow(L"TPasswordDlg", 15s);
        ASSERT_TRUE(dlg);
        PostMessageW(dlg, WM_SYSCOMMAND, SC_CLOSE, 0);
        bool sawDialog = false;
        const bool ended = WaitUntil(
            [&] {
                if (p.WaitWindow(L"Tfm_alset", 0ms, L"", false)) sawDialog = true;
                return !p.Running();
            },
            10s);
        EXPECT_TRUE(ended) << "the settings process stayed";
        EXPECT_FALSE(sawDialog) << "the settings dialog opened without a password";
        EXPECT_EQ(Slot().Read(), 4);
    }
}

} // namespace
