// The settings store on the real settings file, code page and profile
// functions of the system (run under Wine with the Chinese code page).
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "data/data.h"
#include "support/fakes.h"
#include "data/inifile.h"
#include "platform/record_file.h"
#include "platform/settings_file.h"
#include "platform/text.h"

namespace bemo {
namespace {

using testing::Hms;

// A folder of its own under the temp folder, removed with what it holds.
class TempFolder {
public:
    // Builds a fresh folder under the temp path and creates it; the directory's creation result is
    // not checked.
    TempFolder() {
        wchar_t base[MAX_PATH];
        GetTempPathW(MAX_PATH, base);
        // The process id keeps concurrent test processes apart, and the static serial keeps apart
        // several folders made within one process, so no two tests ever share a file.
        static int serial = 0;
        path_ = std::wstring(base) + L"bemo_store_" + std::to_wstring(GetCurrentProcessId()) + L"_" +
                std::to_wstring(++serial);
        CreateDirectoryW(path_.c_str(), nullptr);
    }
    ~TempFolder() {
        // Clears the folder's attributes before emptying it, so a folder left with changed
        // attributes can still be removed.
        SetFileAttributesW(path_.c_str(), FILE_ATTRIBUTE_NORMAL);
        WIN32_FIND_DATAW fd;
        HANDLE h = FindFirstFileW((path_ + L"\\*").c_str(), &fd);
        if (h != INVALID_HANDLE_VALUE) {
            do {
                const std::wstring name = fd.cFileName;
                if (name == L"." || name == L"..") continue;
                // Tests make the settings file read-only, and DeleteFileW refuses such a file, so
                // each entry's attributes are reset first.
                SetFileAttributesW((path_ + L"\\" + name).c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileW((path_ + L"\\" + name).c_str());
            } while (FindNextFileW(h, &fd));
            FindClose(h);
        }
        // RemoveDirectoryW only succeeds on an empty folder, which is why the loop above deletes
        // every entry but "." and ".." first.
        RemoveDirectoryW(path_.c_str());
    }
    const std::wstring& Path() const { return path_; }
    std::wstring File(const wchar_t* name) const { return path_ + L"\\" + name; }
    // The path in the narrow form that win::SettingsFile::AtPath takes, built from the same wide
    // path that File returns.
    std::string FileUtf8(const wchar_t* name) const { return win::Narrow(File(name)); }

private:
    std::wstring path_;
};

std::string ReadBytes(const std::wstring& path) {
    // Shares reading only, so opening fails while another handle holds the file for writing
    // without sharing.
    HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    // The "<missing>" marker lets callers tell an absent file from an empty one, as
    // TailAndAliveMark does for the alive mark.
    if (h == INVALID_HANDLE_VALUE) return "<missing>";
    // One ReadFile into a 1 MiB buffer; the result is cut to the bytes that single call returned,
    // which covers every file written here.
    std::string bytes(1 << 20, '\0');
    DWORD got = 0;
    ReadFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr);
    CloseHandle(h);
    bytes.resize(got);
    return bytes;
}

void WriteBytes(const std::wstring& path, const std::string& bytes) {
    // CREATE_ALWAYS truncates any earlier content, so the file holds exactly the given bytes; the
    // ASSERT only leaves this helper, not the calling test.
    HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    DWORD put = 0;
    WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &put, nullptr);
    CloseHandle(h);
}

bool Exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// What the system's profile functions read; "\x01" when absent.
std::string ProfileValue(const std::string& section, const std::string& key, const std::wstring& file,
                         DWORD size = 4096) {
    std::string buf(size, '\0');
    // GetPrivateProfileStringA takes its path in the system code page, so the wide path goes
    // through UTF-8 into system ANSI bytes.
    const std::string path = win::SystemAnsiCodec().FromUtf8(win::Narrow(file));
    // The default "\x01" cannot appear in these files, so it marks an absent key apart from a
    // present empty one; n counts the copied bytes without the terminator.
    const DWORD n =
        GetPrivateProfileStringA(section.c_str(), key.c_str(), "\x01", buf.data(), size, path.c_str());
    buf.resize(n);
    return buf;
}

std::vector<std::string> ProfileSectionNames(const std::wstring& file, DWORD size) {
    std::string buf(size, '\0');
    const std::string path = win::SystemAnsiCodec().FromUtf8(win::Narrow(file));
    // The buffer receives names each ended by a NUL and the list ended by an empty name; the loop
    // stops at that empty name or at the buffer's end.
    GetPrivateProfileSectionNamesA(buf.data(), size, path.c_str());
    std::vector<std::string> names;
    for (size_t pos = 0; pos < buf.size() && buf[pos];) {
        names.emplace_back(buf.c_str() + pos);
        pos += names.back().size() + 1;
    }
    return names;
}

// The system's code page with the real settings file in a temp folder.
struct WinBench {
    TempFolder folder;
    // The folder member is declared first, so it exists before the settings file object is made
    // from its path and is removed only after that object is gone.
    win::SettingsFile file = win::SettingsFile::AtPath(folder.FileUtf8(L"bemo.ini"));
    win::SystemAnsiCodec codec;
    testing::FakeClock clock;
    testing::FakeRandom random;
    testing::FakeSlot slot;
    std::wstring Ini() const { return folder.File(L"bemo.ini"); }
    // The environment holds pointers into this bench, so the bench must outlive every TdataM built
    // from it.
    DataEnv Env() {
        DataEnv env;
        env.slot = &slot;
        env.file = &file;
        env.clock = &clock;
        env.codec = &codec;
        env.random = &random;
        return env;
    }
};

// GBK bytes of the texts used below.
#define GBK_REST "\xD0\xDD\xCF\xA2\xD2\xBB\xCF\xC2"        // 休息一下
#define GBK_DRINK "\xBA\xC8\xCB\xAE"                       // 喝水
#define GBK_LOOK "\xBF\xB4\xBF\xB4\xD4\xB6\xB4\xA6"        // 看看远处
#define GBK_JOU "\x81\x5C"                                 // 乗: second byte is a backslash
#define GBK_YIN "\x81\x5D"                                 // 乚: second byte is "]"
#define GBK_PICTURES "\xCD\xBC\xC6\xAC"                    // 图片
#define GBK_SCENE "\xB7\xE7\xBE\xB0"                       // 风景
#define GBK_OTHER "\xC6\xE4\xCB\xFB"                       // 其他
#define GBK_NOTE "\xCB\xB5\xC3\xF7"                        // 说明
#define GBK_KEPT "\xD5\xE2\xD2\xBB\xBD\xDA\xD4\xAD\xD1\xF9\xB1\xA3\xC1\xF4" // 这一节原样保留
#define GBK_PM "\xCF\xC2\xCE\xE7"                          // 下午
#define GBK_NOTEPAD "\xBC\xC7\xCA\xC2\xB1\xBE"             // 记事本

// A section with spaces around "=", a ";" and a lone quote in its value and a trailing blank line;
// the save test checks it comes back byte for byte.
const std::string kOtherSection = "[" GBK_OTHER "]\r\n" GBK_NOTE " = " GBK_KEPT " ; \"\r\n\r\n";
// Mixes ASCII and GBK: a value whose two-byte character ends in a backslash byte, a header whose
// "]" follows a two-byte character, GBK paths and a time with a GBK prefix.
const std::string kGbkFile = "[OPT]\r\n"
                             "edpwd=OT00MVo=\r\n" +
                             kOtherSection +
                             "[ALSET_1]\r\n"
                             "mode=AM_Remind\r\n"
                             "dtm1=9:30:00\r\n"
                             "dtm2=17:00:00\r\n"
                             "ibrmts=5\r\n"
                             "irmts=10\r\n"
                             "iwrmts=60\r\n"
                             "sremind=" GBK_REST "\\n" GBK_DRINK GBK_JOU "\\n" GBK_LOOK "\r\n"
                             "srmpic=C:\\" GBK_PICTURES "\\" GBK_SCENE ".jpg\r\n"
                             "[ALSET_2]" GBK_YIN "\r\n"
                             "mode=AM_RUNPRG\r\n"
                             "dtm1=" GBK_PM " 1:30\r\n"
                             "srunprg=C:\\" GBK_NOTEPAD ".exe\r\n";

TEST(SettingsFileWinTest, SystemCodePageIsChinese) { EXPECT_EQ(GetACP(), 936u); }

TEST(SettingsFileWinTest, DocumentReadsWhatTheProfileFunctionsRead) {
    TempFolder folder;
    const std::wstring ini = folder.File(L"oracle.ini");
    const std::string file = kGbkFile +
                             "top=x\r\n"
                             "[opt]\r\n"
                             "  EdPwd =  \"abc\"  \r\n"
                             "timerval=9\r\n"
                             "single='x'\r\n"
                             "mixed=\"a'\r\n"
                             "lone=\"\r\n"
                             "pair=\"\"\r\n"
                             "empty=\r\n"
                             "blank=   \t\r\n"
                             "semi=a;b ; c\r\n"
                             "eq=a=b\r\n"
                             "novalue\r\n"
                             "[ALSET_3]\rmode=cr only\r"
                             "[ALSET_4]\nmode=lf only\nmode=second\n"
                             "\t[ spaced ]  \r\n"
                             "k=v\r\n"
                             "[a]b]\r\n"
                             "k=last bracket\r\n"
                             "long=" + std::string(3000, 'b') + "\r\n"
                             "longgbk=" + std::string(2046, 'a') + GBK_REST "\r\n"
                             "[no close\r\n"
                             "[]\r\n"
                             "k=unnamed\r\n"
                             "[END]\r\n"
                             "k=no line break";
    WriteBytes(ini, file);
    const win::SystemAnsiCodec codec;
    // The lead-byte table comes from the same system codec the profile functions use, so both
    // sides split the bytes into the same characters.
    const IniDocument doc(file, LeadBytesOf(&codec));

    // 16384 bytes is large enough to hold every section name of this file.
    const std::vector<std::string> listed = ProfileSectionNames(ini, 16384);
    std::vector<std::string> ours;
    for (size_t i : doc.ListedSections()) ours.emplace_back(doc.SectionName(i));
    EXPECT_EQ(ours, listed);

    std::vector<std::string> sections = listed;
    // Extra names the file lists differently or not at all: a padded name, an absent one and the
    // GBK section.
    for (const char* extra : {" OPT ", "OPT", "nowhere", GBK_OTHER}) sections.emplace_back(extra);
    const char* keys[] = {"edpwd", "EDPWD", "timerval", "single", "mixed", "lone", "pair", "empty", "blank",
                          "semi",  "eq",    "novalue",  "missing", "mode", "k",    "long",
                          "sremind", "srmpic", "srunprg", "dtm1", GBK_NOTE, "[no close", "top"};
    for (const std::string& section : sections) {
        for (const char* key : keys) {
            // A 2048-byte buffer makes the profile functions cut long values at 2047 bytes, the
            // same limit the document keeps, so the "long" and "longgbk" keys compare equal.
            const std::string want = ProfileValue(section, key, ini, 2048);
            // value_or maps an absent key to the same "\x01" marker ProfileValue returns.
            const std::string got = doc.Value(section, key).value_or("\x01");
            EXPECT_EQ(got, want) << section << "/" << key;
        }
    }
}

TEST(SettingsFileWinTest, SectionListStopsWhereTheProfileFunctionsStop) {
    TempFolder folder;
    const std::wstring ini = folder.File(L"many.ini");
    std::string file;
    // Each name is four digits and 95 "n", 99 bytes plus its NUL: 163 names take 16300 bytes and
    // with the final NUL fit in 16384, a 164th would need 16401.
    for (int i = 0; i < 170; ++i) {
        const std::string n = std::to_string(1000 + i);
        file += "[" + n + std::string(95, 'n') + "]\r\nk=" + n + "\r\n";
    }
    WriteBytes(ini, file);
    const IniDocument doc(file, LeadByteTable{});
    std::vector<std::string> ours;
    for (size_t i : doc.ListedSections()) ours.emplace_back(doc.SectionName(i));
    std::vector<std::string> theirs = ProfileSectionNames(ini, 16384);
    // The profile functions may hand out a cut last name; we never do.
    ASSERT_GE(theirs.size(), ours.size());
    ASSERT_LE(theirs.size(), ours.size() + 1);
    // A name shorter than the full 99 bytes shows the profile functions handed out a cut one; it
    // is dropped before the lists are compared.
    if (theirs.size() > ours.size()) {
        EXPECT_LT(theirs.back().size(), 99u);
        theirs.pop_back();
    }
    EXPECT_EQ(ours, theirs);
    EXPECT_EQ(ours.size(), 163u);
}

TEST(SettingsFileWinTest, GbkFileLoadsSavesAndReloads) {
    WinBench b;
    WriteBytes(b.Ini(), kGbkFile);
    // Loading with and without activeOnly must both read the two entries the same way.
    for (const bool activeOnly : {true, false}) {
        TdataM data(b.Env());
        ASSERT_TRUE(data.LoadSettings(true, activeOnly));
        // The file's stored password is the factory one, so the loaded value equals
        // kFactoryStoredPassword.
        EXPECT_EQ(data.edpwd, kFactoryStoredPassword);
        ASSERT_EQ(data.alList.size(), 2u);
        const TalRec& rest = *data.alList[0];
        EXPECT_EQ(rest.mode, AM_REMIND);
        // GBK bytes come back as UTF-8 text, and the stored "\n" stays two characters, a backslash
        // and an n.
        EXPECT_EQ(rest.sremind, "休息一下\\n喝水乗\\n看看远处");
        EXPECT_EQ(rest.srmpic, "C:\\图片\\风景.jpg");
        // Times are fractions of a day, so Hms(9, 30) is 9.5 / 24.
        EXPECT_NEAR(rest.dtm1, Hms(9, 30), 1e-12);
        EXPECT_EQ(rest.iwrmts, 60);
        const TalRec& run = *data.alList[1];
        EXPECT_EQ(run.mode, AM_RUNPRG);
        EXPECT_NEAR(run.dtm1, Hms(13, 30), 1e-12);
        EXPECT_EQ(run.srunprg, "C:\\记事本.exe");
    }

    TdataM data(b.Env());
    ASSERT_TRUE(data.LoadSettings(true, false));
    // Line breaks in a value are written as the two characters "\n", as the reload below shows, so
    // the value stays on its line.
    data.alList[1]->sremind = "第一行\r\n第二行";
    const Outcome saved = data.SaveEntries();
    ASSERT_TRUE(saved.ok) << saved.error;
    // A successful save leaves no "bemo.ini.new" beside the file.
    EXPECT_FALSE(Exists(b.folder.File(L"bemo.ini.new")));
    const std::string after = ReadBytes(b.Ini());
    const std::string head = "[OPT]\r\nedpwd=OT00MVo=\r\n" + kOtherSection;
    EXPECT_EQ(after.substr(0, head.size()), head);
    // Older readers see the same texts through the profile functions.
    EXPECT_EQ(ProfileValue("ALSET_1", "sremind", b.Ini()), GBK_REST "\\n" GBK_DRINK GBK_JOU "\\n" GBK_LOOK);
    EXPECT_EQ(ProfileValue("ALSET_1", "mode", b.Ini()), "AM_Remind");
    EXPECT_EQ(ProfileValue("ALSET_2", "sremind", b.Ini()), "\xB5\xDA\xD2\xBB\xD0\xD0\\n\xB5\xDA\xB6\xFE\xD0\xD0");
    // The save writes "下午 1:30" back in the plain "13:30:00" form.
    EXPECT_EQ(ProfileValue("ALSET_2", "dtm1", b.Ini()), "13:30:00");
    // After the save the run-program entry has no irmts key: the profile functions return the
    // absent marker.
    EXPECT_EQ(ProfileValue("ALSET_2", "irmts", b.Ini()), "\x01");

    TdataM back(b.Env());
    ASSERT_TRUE(back.LoadSettings(true, false));
    ASSERT_EQ(back.alList.size(), 2u);
    EXPECT_EQ(back.alList[0]->sremind, "休息一下\\n喝水乗\\n看看远处");
    EXPECT_EQ(back.alList[0]->srmpic, "C:\\图片\\风景.jpg");
    EXPECT_EQ(back.alList[1]->sremind, "第一行\\n第二行");
    EXPECT_EQ(back.alList[1]->srunprg, "C:\\记事本.exe");
}

TEST(SettingsFileWinTest, MissingFileGetsTheFactoryPassword) {
    WinBench b;
    TdataM first(b.Env());
    EXPECT_TRUE(first.LoadSettings(true, true));
    // A missing file is created holding only the factory password.
    EXPECT_EQ(ReadBytes(b.Ini()), "[OPT]\r\nedpwd=OT00MVo=\r\n");
    EXPECT_EQ(ProfileValue("OPT", "edpwd", b.Ini()), kFactoryStoredPassword);
    // The object that wrote the factory password accepts any text, while the one loaded afterwards
    // accepts only "bemo".
    EXPECT_TRUE(first.CheckPassword("随便什么"));

    TdataM next(b.Env());
    EXPECT_TRUE(next.LoadSettings(false, false));
    EXPECT_TRUE(next.CheckPassword("bemo"));
    EXPECT_FALSE(next.CheckPassword("随便什么"));

    // A password in the Chinese code page is compared as its GBK bytes.
    ASSERT_TRUE(next.ChangePassword("密码ab"));
    TdataM third(b.Env());
    third.LoadSettings(false, false);
    EXPECT_TRUE(third.CheckPassword("密码ab"));
    EXPECT_FALSE(third.CheckPassword("密码aB"));
    // edpwd holds base64 of scrambled bytes; decoding and ScrambleText with 1 give back the plain
    // password bytes.
    const std::string bytes = Twbase64().Decode(third.edpwd);
    EXPECT_EQ(ScrambleText(bytes, 1, nullptr), "\xC3\xDC\xC2\xEB" "ab");
}

// Has no edpwd, so loading with writing allowed tries to write the factory password, which the
// refusing tests make fail.
const std::string kNoPasswordFile = "[OPT]\r\ntimerval=7\r\n[ALSET_1]\r\nmode=AM_WAIT\r\ndtm1=8:00:00\r\n";

// Every writer fails with the system's reason, told apart as a refusal,
// and leaves the file's bytes; the factory password, which could not be
// written, is the password in force.
void ExpectWritersRefused(WinBench& b, Refusal refusal) {
    TdataM data(b.Env());
    // Loading reports failure because the password could not be written, yet the file's values are
    // still read below.
    EXPECT_FALSE(data.LoadSettings(true, true));
    EXPECT_FALSE(data.LoadError().empty());
    EXPECT_EQ(data.timerval, 7);
    ASSERT_EQ(data.alList.size(), 1u);
    EXPECT_EQ(data.alList[0]->mode, AM_WAIT);
    EXPECT_TRUE(data.CheckPassword("bemo"));
    EXPECT_FALSE(data.CheckPassword("随便什么"));
    EXPECT_FALSE(data.CheckPassword(""));

    const Outcome saved = data.SaveEntries();
    EXPECT_FALSE(saved.ok);
    EXPECT_FALSE(saved.error.empty());
    EXPECT_EQ(saved.refusal, refusal);
    const Outcome changed = data.ChangePassword("new");
    EXPECT_FALSE(changed.ok);
    EXPECT_FALSE(changed.error.empty());
    EXPECT_EQ(changed.refusal, refusal);
    EXPECT_EQ(ReadBytes(b.Ini()), kNoPasswordFile);
    EXPECT_FALSE(Exists(b.folder.File(L"bemo.ini.new")));
    // The settings folder is still reported after every failed write.
    EXPECT_EQ(b.file.Folder(), win::Narrow(b.folder.Path()));
}

TEST(SettingsFileWinTest, ReadOnlyFileStaysAsItWas) {
    WinBench b;
    WriteBytes(b.Ini(), kNoPasswordFile);
    ASSERT_TRUE(SetFileAttributesW(b.Ini().c_str(), FILE_ATTRIBUTE_READONLY));
    ExpectWritersRefused(b, Refusal::ReadOnlyFile);
}

// A failure that is no refusal keeps only its reason: the file is held
// open by another program that shares nothing.
TEST(SettingsFileWinTest, FileInUseIsNoRefusal) {
    WinBench b;
    WriteBytes(b.Ini(), kNoPasswordFile);
    // Shares only reading, so the file cannot be replaced while held; the failure carries a reason
    // but Refusal::None.
    HANDLE held = CreateFileW(b.Ini().c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    const Outcome r = b.file.Replace("[OPT]\r\n");
    CloseHandle(held);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.empty());
    EXPECT_EQ(r.refusal, Refusal::None);
    EXPECT_EQ(ReadBytes(b.Ini()), kNoPasswordFile);
}

// Starts a program of the host system (Wine runs host executables; it does
// not hand back their exit codes) and waits for it.
bool RunHost(const std::wstring& commandLine) {
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    std::wstring cmd = commandLine;
    // CreateProcessW may write into its command-line buffer, so it gets a writable copy.
    if (!CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return false;
    // The wait's outcome is not checked; true only means the program started.
    WaitForSingleObject(pi.hProcess, 30000);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return true;
}

// Whether a new file can be made in the folder (the probe is removed again).
bool CanCreateIn(const std::wstring& folder) {
    const std::wstring probe = folder + L"\\probe.txt";
    // CREATE_NEW fails if a probe is already there, so a leftover probe reads as unwritable.
    HANDLE h = CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    CloseHandle(h);
    DeleteFileW(probe.c_str());
    return true;
}

// Waits up to 3 s for the folder to become (or stop being) writable.
bool WaitWritable(const std::wstring& folder, bool writable) {
    // 60 tries 50 ms apart make the 3 s limit.
    for (int i = 0; i < 60; ++i) {
        if (CanCreateIn(folder) == writable) return true;
        Sleep(50);
    }
    return false;
}

// Makes a folder unwritable at the host's file system: Wine has no access
// control lists and ignores the read-only attribute of folders.
class ImmutableFolder {
public:
    explicit ImmutableFolder(const std::wstring& folder) : folder_(folder) {
        using UnixName = char*(CDECL*)(const wchar_t*);
        // The name-conversion function is looked up at run time; without it the constructor gives
        // up, Set stays false and the test skips.
        const auto toUnix = reinterpret_cast<UnixName>(
            reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32"), "wine_get_unix_file_name")));
        if (!toUnix) return;
        char* unix = toUnix(folder.c_str());
        if (!unix) return;
        unixPath_ = win::Widen(unix);
        // The converted name is freed with HeapFree on the process heap.
        HeapFree(GetProcessHeap(), 0, unix);
        // ran_ records that chattr was started, so the destructor undoes it even if the folder
        // never became unwritable.
        ran_ = RunHost(kChattr + L" +i \"" + unixPath_ + L"\"");
        // Set is true only once the folder actually refuses a new file.
        set_ = ran_ && WaitWritable(folder_, false);
    }
    ~ImmutableFolder() {
        if (!ran_) return;
        // The guard is declared after the bench, so it is destroyed first and the folder is
        // writable again before TempFolder removes it.
        RunHost(kChattr + L" -i \"" + unixPath_ + L"\"");
        WaitWritable(folder_, true);
    }
    bool Set() const { return set_; }

private:
    inline static const std::wstring kChattr = L"Z:\\usr\\bin\\chattr";
    std::wstring folder_;
    std::wstring unixPath_;
    bool ran_ = false;
    bool set_ = false;
};

TEST(SettingsFileWinTest, UnwritableFolderLeavesTheFileAsItWas) {
    WinBench b;
    WriteBytes(b.Ini(), kNoPasswordFile);
    ImmutableFolder guard(b.folder.Path());
    if (!guard.Set()) GTEST_SKIP() << "the folder could not be made unwritable here";
    ExpectWritersRefused(b, Refusal::Unwritable);
}

// ---------------------------------------------------------------------------
// The record file: whole lines from writers that append at once, a rename
// while another writes, and the folder it falls back to.

std::string Folder(const TempFolder& t) { return win::Narrow(t.Path()) + "\\"; }

// Every line of a record file's content parses, and none is torn.
void ExpectWholeLines(const std::string& content, size_t* count = nullptr) {
    // The ASSERTs stop only this helper; a line without a closing "\n" counts as torn.
    size_t lines = 0, at = 0;
    while (at < content.size()) {
        const size_t end = content.find('\n', at);
        ASSERT_NE(end, std::string::npos) << "a torn last line";
        ASSERT_TRUE(ParseRecordLine(std::string_view(content).substr(at, end - at)))
            << content.substr(at, end - at);
        ++lines;
        at = end + 1;
    }
    if (count) *count = lines;
}

TEST(RecordFile, TwoWritersAppendingAtOnceKeepEveryLineWhole) {
    TempFolder dir;
    constexpr int kLines = 2000;
    auto writer = [&](const char* who) {
        // Each thread opens its own RecordFile on the same folder, as two processes would.
        win::RecordFile file(Folder(dir));
        const std::string details = std::string(who) + " " + std::string(100, *who);
        for (int i = 0; i < kLines; ++i)
            ASSERT_TRUE(file.Append(RecordLine(46369.5, event::kRemind, details + " " + std::to_string(i))));
    };
    std::thread a(writer, "a"), b(writer, "b");
    a.join();
    b.join();
    const std::string content = ReadBytes(dir.File(L"bemo.log"));
    size_t count = 0;
    ExpectWholeLines(content, &count);
    EXPECT_EQ(count, 2u * kLines);
    // Each writer's lines in its own order.
    for (const char* who : {"a", "b"}) {
        int next = 0;
        for (const RecordEntry& e : ParseRecord(content))
            if (e.details[0] == *who) {
                // The number after the last space is the writer's sequence, which must rise by one
                // in file order.
                EXPECT_EQ(e.details.substr(e.details.rfind(' ') + 1), std::to_string(next));
                ++next;
            }
        EXPECT_EQ(next, kLines);
    }
}

TEST(RecordFile, ARenameWhileAnotherProcessWritesLosesNoLineWhole) {
    TempFolder dir;
    std::atomic<bool> done{false};
    std::thread writer([&] {
        win::RecordFile file(Folder(dir));
        for (int i = 0; i < 4000; ++i) file.Append(RecordLine(46369.5, event::kRemind, std::string(100, 'w')));
        done = true;
    });
    win::RecordFile rotating(Folder(dir));
    int rotations = 0;
    while (!done) {
        // Rotates whenever the file reaches 20000 bytes while the other thread keeps appending.
        if (rotating.Size() >= 20000) {
            rotating.Rotate(20000);
            ++rotations;
        }
        Sleep(0);
    }
    writer.join();
    EXPECT_GT(rotations, 3);
    ExpectWholeLines(ReadBytes(dir.File(L"bemo.log.1")));
    ExpectWholeLines(ReadBytes(dir.File(L"bemo.log")));
    // A rotation asked by a process that finds the file already renamed by
    // another does nothing.
    const std::string older = ReadBytes(dir.File(L"bemo.log.1"));
    rotating.Rotate(1 << 20);
    EXPECT_EQ(ReadBytes(dir.File(L"bemo.log.1")), older);
}

TEST(RecordFile, AnUnwritableFolderFallsBackToTheLocalApplicationData) {
    TempFolder fallback;
    // A folder that cannot be written (here: one that cannot even be made;
    // Wine as root writes into read-only files and folders).
    win::RecordFile nowhere("Q:\\no such folder\\", Folder(fallback));
    // The unreachable folder gives way to the fallback folder handed in.
    EXPECT_EQ(nowhere.Path(), Folder(fallback) + "bemo.log");
    EXPECT_TRUE(nowhere.Append(RecordLine(46369.5, event::kStart, "")));
    // 46369.5 is noon of the day, so the line carries 12:00:00.
    EXPECT_EQ(ReadBytes(fallback.File(L"bemo.log")), "2026-12-13 12:00:00\tstart\t\n");

    // Without a fallback given, the local application data folder's bemo.
    wchar_t local[MAX_PATH] = L"";
    // The test needs LOCALAPPDATA set to know the expected default fallback.
    ASSERT_GT(GetEnvironmentVariableW(L"LOCALAPPDATA", local, MAX_PATH), 0u);
    win::RecordFile standard("Q:\\no such folder\\");
    EXPECT_EQ(standard.Path(), win::Narrow(local) + "\\bemo\\bemo.log");

    // A writable folder keeps its record beside the settings file.
    TempFolder own;
    EXPECT_EQ(win::RecordFile(Folder(own)).Path(), Folder(own) + "bemo.log");
}

TEST(RecordFile, TailAndAliveMark) {
    TempFolder dir;
    win::RecordFile file(Folder(dir));
    // Without a file the tail is empty and no alive mark exists.
    EXPECT_EQ(file.Tail(), "");
    EXPECT_FALSE(file.LastAlive());
    for (int i = 0; i < 1000; ++i) file.Append(RecordLine(46369.5, event::kRemind, std::to_string(i)));
    const std::vector<RecordEntry> tail = ParseRecord(file.Tail());
    ASSERT_FALSE(tail.empty());
    EXPECT_EQ(tail.back().details, "999");
    // Just after a rename the tail comes from the older file.
    file.Rotate(1);
    EXPECT_EQ(ParseRecord(file.Tail()).back().details, "999");
    // ReadAll reads the older file and the current one together, so all 1000 lines are found.
    EXPECT_EQ(ParseRecord(file.ReadAll()).size(), 1000u);
    file.MarkAlive(46369.0 + 0.75);
    EXPECT_EQ(file.LastAlive(), 46369.75);
    // The alive mark is stored outside bemo.log, so after the rename no current file is created.
    EXPECT_EQ(ReadBytes(dir.File(L"bemo.log")), "<missing>") << "the alive mark is not a line of the record";
}

} // namespace
} // namespace bemo
