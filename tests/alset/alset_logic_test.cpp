// The settings dialog's rules and its controller, driven through a fake
// window over a data module with a settings file in memory.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <set>

#include "alset/alset_controller.h"
#include "alset/alset_logic.h"
#include "alset/clock_logic.h"
#include "alset/record_page.h"
#include "data/slot_values.h"
#include "support/fakes.h"

namespace bemo {
namespace {

using testing::Bench;

// ---------------------------------------------------------------------------
// Rules.

TEST(AlsetText, MemoLineBreaksTravelAsBackslashN) {
    struct Case {
        std::string memo, stored;
    };
    for (const Case& c : {Case{"a\r\nb", "a\\nb"}, Case{"a\r\nb\r\n", "a\\nb\\n"}, Case{"", ""},
                          Case{"一\r\n\r\n二", "一\\n\\n二"}, Case{"no breaks", "no breaks"}}) {
        EXPECT_EQ(MemoToStored(c.memo), c.stored) << c.memo;
        EXPECT_EQ(ExpandLineBreaks(c.stored), c.memo) << c.stored;
    }
    // A lone LF or CR is no line break pair; a backslash before another
    // letter stays.
    EXPECT_EQ(MemoToStored("a\nb\rc"), "a\nb\rc");
    EXPECT_EQ(ExpandLineBreaks("c:\\temp\\x"), "c:\\temp\\x");
}

TEST(AlsetText, ListTimesAreTwoDigitHoursMinutesSeconds) {
    EXPECT_EQ(ListTimeText(0), "00:00:00");
    EXPECT_EQ(ListTimeText(TimeOfDay(9, 22, 33)), "09:22:33");
    EXPECT_EQ(ListTimeText(TimeOfDay(23, 59, 59)), "23:59:59");
    // Floating-point error below a millisecond does not lose a second.
    EXPECT_EQ(ListTimeText(TimeOfDay(9, 22, 33) - 1e-12), "09:22:33");
    // Half a second is cut, not rounded.
    EXPECT_EQ(ListTimeText(TimeOfDay(10, 0, 0) + 0.6 / 86400), "10:00:00");
}

TEST(AlsetText, FileNameIsTheWholeTextOrItsFirstWord) {
    const std::set<std::string> files = {"C:\\My Music\\a b.mp3", "C:\\x.exe"};
    auto exists = [&](const std::string& p) { return files.count(p) > 0; };
    struct Case {
        std::string text, name;
    };
    for (const Case& c : {
             Case{"C:\\My Music\\a b.mp3", "C:\\My Music\\a b.mp3"}, // an existing file, blanks and all
             Case{"C:\\x.exe -k now", "C:\\x.exe"},
             Case{"\"C:\\My Music\\gone.mp3\" extra", "C:\\My Music\\gone.mp3"},
             Case{"  C:\\y.jpg", "C:\\y.jpg"},
             Case{"a\"b c\"d e", "ab cd"},
             Case{"", ""},
             Case{"   ", ""},
         })
        EXPECT_EQ(EditorFileName(c.text, exists), c.name) << c.text;

    EXPECT_EQ(FileExtension("C:\\a.b\\pic.jpeg"), ".jpeg");
    EXPECT_EQ(FileExtension("C:\\a.b\\pic"), "");
    EXPECT_EQ(FileExtension("pic.jp"), ".jp");
    EXPECT_EQ(FileExtension(""), "");
}

TEST(AlsetText, SpinEditorsHoldWholeMinutesFrom0To300) {
    struct Case {
        const char* text;
        int value;
    };
    for (const Case& c : {Case{"60", 60}, Case{"0", 0}, Case{"300", 300}, Case{"999", 300}, Case{"-5", 0},
                          Case{"", 0}, Case{"abc", 0}, Case{"12.9", 12}, Case{" 7 ", 7}, Case{"1x", 0}})
        EXPECT_EQ(SpinValueFromText(c.text), c.value) << c.text;
    EXPECT_EQ(ClampSpin(-1), 0);
    EXPECT_EQ(ClampSpin(301), 300);
}

// The notice shows its lines unbroken: a long path goes on lines of its own,
// broken before a backslash, a Chinese character as wide as two others.
TEST(AlsetText, PathsGoOnLinesThatFitTheNotice) {
    struct Case {
        const char* path;
        size_t units;
        const char* lines;
    };
    const Case cases[] = {
        {"C:\\Program Files\\bemo", 56, "C:\\Program Files\\bemo"},
        {"C:\\Program Files\\bemo", 20, "C:\\Program Files\r\n\\bemo"},
        {"C:\\Program Files\\bemo", 21, "C:\\Program Files\\bemo"},
        {"D:\\工具\\青禾定时", 10, "D:\\工具\r\n\\青禾定时"},
        {"D:\\工具\\青禾定时", 16, "D:\\工具\\青禾定时"},
        {"C:\\averyveryverylongfoldername\\x", 10, "C:\r\n\\averyveryverylongfoldername\r\n\\x"},
        {"\\\\server\\share\\bemo", 14, "\\\\server\\share\r\n\\bemo"},
        {"", 10, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(PathLines(c.path, c.units), c.lines) << c.path << " in " << c.units;
}

TEST(AlsetRows, CellsPerModeAndState) {
    Bench b;
    TdataM data(b.Env());
    TalRec rest;
    rest.mode = AM_REMIND;
    rest.bstop = 0;
    rest.dtm1 = TimeOfDay(9, 22, 33);
    rest.dtm2 = TimeOfDay(18, 0, 0);
    rest.ibrmts = 5;
    rest.irmts = 10;
    rest.iwrmts = 45;
    RowContent r = FillListItem(data, rest);
    EXPECT_EQ(r.caption, "休息");
    EXPECT_EQ(r.image, 7);
    ASSERT_EQ(r.cells.size(), 7u);
    EXPECT_EQ(r.cells[0].text, " ");
    EXPECT_EQ(r.cells[0].image, 4);
    EXPECT_EQ(r.cells[1].text, "09:22:33");
    EXPECT_EQ(r.cells[2].text, "18:00:00");
    EXPECT_EQ(r.cells[3].text, "5");
    EXPECT_EQ(r.cells[4].text, "10");
    EXPECT_EQ(r.cells[5].text, "45");
    EXPECT_EQ(r.cells[6].text, "每天");

    TalRec off;
    off.mode = AM_POWEROFF;
    off.bstop = 1;
    off.irmts = 10;
    off.weekdays = kWorkDays;
    r = FillListItem(data, off);
    EXPECT_EQ(r.caption, "关机");
    EXPECT_EQ(r.image, 10);
    EXPECT_EQ(r.cells[0].image, 5);
    // The rest columns stay empty (no control characters to show as
    // boxes); the days come last.
    ASSERT_EQ(r.cells.size(), 7u);
    EXPECT_EQ(r.cells[4].text, "");
    EXPECT_EQ(r.cells[5].text, "");
    EXPECT_EQ(r.cells[6].text, "工作日");

    TalRec none;
    none.mode = 200; // never from the file; shown as 无
    EXPECT_EQ(FillListItem(data, none).caption, "无");
    // A hand-edited bstop other than 0 and 1 leaves the entry on for the
    // tray service, and so it is shown.
    none.bstop = 2;
    EXPECT_EQ(FillListItem(data, none).cells[0].image, kImageEnabled);
}

TEST(AlsetRows, DaysColumnNamesThePatternOrTheDaysInOrder) {
    struct Case {
        const char* stored; // the file's form, Monday first
        const char* text;
    };
    for (const Case& c : {
             Case{"1111111", "每天"},
             Case{"1111100", "工作日"},
             Case{"0000011", "周末"},
             Case{"0000000", "无"},
             Case{"1010100", "一三五"},
             Case{"0000001", "日"},
             Case{"1000001", "一日"},
             Case{"1111110", "一二三四五六"},
             Case{"0111111", "二三四五六日"},
             Case{"1111000", "一二三四"},
             Case{"0000010", "六"},
         })
        EXPECT_EQ(WeekdaysText(ParseWeekdays(std::string(c.stored))), c.text) << c.stored;
    EXPECT_EQ(NoDayEntryMessage(2), "第 2 项定时没有选择星期，请至少选择一天。");
}

TEST(AlsetLayout, PerModePosition) {
    const ModeLayout rest = LayoutForMode(1);
    EXPECT_TRUE(rest.restControls);
    EXPECT_TRUE(rest.runControls);
    EXPECT_EQ(rest.labsrunCaption, "到时音乐:");
    EXPECT_EQ(rest.filter, "音乐文件 (*.mp3,*.wma,*.wav,*mid)|*.mp3;*.wma;*wav;*mid");
    EXPECT_EQ(rest.title, "休息完毕提醒音乐");
    const ModeLayout run = LayoutForMode(7);
    EXPECT_FALSE(run.restControls);
    EXPECT_TRUE(run.runControls);
    EXPECT_EQ(run.labsrunCaption, "运行程序:");
    EXPECT_EQ(run.filter, "运行文件 (*.exe;*.lnk)|*.exe;*.lnk");
    EXPECT_EQ(run.title, "定时运行程序");
    for (int p : {-1, 0, 2, 3, 4, 5, 6}) {
        const ModeLayout l = LayoutForMode(p);
        EXPECT_FALSE(l.restControls) << p;
        EXPECT_FALSE(l.runControls) << p;
        EXPECT_TRUE(l.filter.empty()) << p; // the last filter stays
    }
    const ModeLayout design = DesignLayout();
    EXPECT_EQ(design.filter, "音乐文件 (*.mp3,*.wma)|*.mp3;*.wma");
    EXPECT_EQ(design.title, "音乐文件(mp3等)");
    EXPECT_EQ(FilterForDialog("A|*.a|B|*.b"), std::string("A\0*.a\0B\0*.b\0\0", 13));
}

TEST(AlsetPages, ChoiceFromTheSecondArgument) {
    struct Case {
        const char* line;
        PageSet set;
        int page;
    };
    for (const Case& c : {
             Case{"bemo.exe alset", PageSet::ScheduleAndPassword, 0},
             Case{"bemo.exe alset ", PageSet::ScheduleAndPassword, 0},
             Case{"bemo.exe alset /auto", PageSet::Autostart, 0},
             Case{"bemo.exe alset 0", PageSet::SinglePage, 0},
             Case{"bemo.exe alset 1", PageSet::SinglePage, 1},
             Case{"bemo.exe alset 2", PageSet::SinglePage, 2},
             Case{"bemo.exe alset 3", PageSet::SinglePage, 0},
             Case{"bemo.exe alset -1", PageSet::SinglePage, 0},
             Case{"bemo.exe alset x", PageSet::SinglePage, 0},
             Case{"bemo.exe alset \"\"", PageSet::SinglePage, 0},
             Case{"bemo.exe alset /AUTO", PageSet::SinglePage, 0},
             Case{"bemo.exe alset 01", PageSet::SinglePage, 1},
         }) {
        const PageChoice p = ChoosePages(CommandLine("C:\\b\\bemo.exe", c.line));
        EXPECT_EQ(p.set, c.set) << c.line;
        EXPECT_EQ(p.page, c.page) << c.line;
    }
    EXPECT_FALSE(SettingsNeedPassword(CommandLine("x", "bemo.exe alset /auto")));
    EXPECT_TRUE(SettingsNeedPassword(CommandLine("x", "bemo.exe alset /auto2")));
    EXPECT_TRUE(SettingsNeedPassword(CommandLine("x", "bemo.exe alset 1 /auto")));
    EXPECT_TRUE(SettingsNeedPassword(CommandLine("x", "bemo.exe alset")));
}

TEST(AlsetPassword, ChecksInOrderWithTheAttemptCounter) {
    PasswordAttempts a;
    auto right = [](const std::string& s) { return s == "old"; };
    // A wrong old password hides every other fault, and counts.
    EXPECT_EQ(a.Check("bad", "x", "y", right), PasswordVerdict::WrongOld);
    EXPECT_EQ(a.Wrong(), 1);
    // Mismatch comes before emptiness and does not count.
    EXPECT_EQ(a.Check("old", "", "b", right), PasswordVerdict::Mismatch);
    EXPECT_EQ(a.Check("old", "abc", "abC", right), PasswordVerdict::Mismatch);
    EXPECT_EQ(a.Check("old", "", "", right), PasswordVerdict::Empty);
    EXPECT_EQ(a.Wrong(), 1);
    EXPECT_EQ(a.Check("old", " ", " ", right), PasswordVerdict::Accepted);

    PasswordAttempts b;
    for (int i = 0; i < 6; ++i) EXPECT_EQ(b.Check("bad", "n", "n", right), PasswordVerdict::WrongOld) << i;
    // The seventh press, even with the right password, and every later one.
    int checked = 0;
    auto counting = [&](const std::string& s) {
        ++checked;
        return s == "old";
    };
    EXPECT_EQ(b.Check("old", "n", "n", counting), PasswordVerdict::TooManyTries);
    EXPECT_EQ(b.Check("old", "n", "n", counting), PasswordVerdict::TooManyTries);
    EXPECT_EQ(checked, 0);

    EXPECT_EQ(PasswordMessage(PasswordVerdict::TooManyTries), "原密码输入错误次数太多!!!");
    EXPECT_EQ(PasswordMessage(PasswordVerdict::WrongOld), "原密码输入错误.");
    EXPECT_EQ(PasswordMessage(PasswordVerdict::Mismatch), "新密码二次输入不一致");
    EXPECT_EQ(PasswordMessage(PasswordVerdict::Empty), "新密码不能为空");
}

TEST(AlsetClock, HandsFollowTheMouseDirection) {
    struct Case {
        double dx, dy;
        int hour, minute;
    };
    for (const Case& c : {Case{0, -50, 0, 0}, Case{50, 0, 3, 15}, Case{0, 50, 6, 30}, Case{-50, 0, 9, 45},
                          Case{50, -50, 2, 8}, Case{-1, -50, 0, 0}, Case{-50, -1, 9, 45}}) {
        EXPECT_EQ(ClockHourAt(c.dx, c.dy), c.hour) << c.dx << "," << c.dy;
        EXPECT_EQ(ClockMinuteAt(c.dx, c.dy), c.minute) << c.dx << "," << c.dy;
    }
    ClockTime t = ClockTime::FromHour24(21, 30);
    EXPECT_EQ(t.hour12, 9);
    EXPECT_TRUE(t.pm);
    EXPECT_EQ(t.Hour24(), 21);
    t.pm = false;
    EXPECT_EQ(t.Hour24(), 9);
    t = ClockTime::FromHour24(0, 5);
    EXPECT_EQ(t.hour12, 0);
    EXPECT_FALSE(t.pm);
    EXPECT_DOUBLE_EQ(HourHandAngle(15, 30), 105.0);
    EXPECT_DOUBLE_EQ(MinuteHandAngle(45), 270.0);
}

// ---------------------------------------------------------------------------
// The controller through a fake window.

class FakeView final : public AlsetView {
public:
    // Pages.
    bool twoTabs = false;
    int singlePage = -1;
    bool closed = false;
    void ShowScheduleAndPasswordPages() override {
        twoTabs = true;
        singlePage = -1;
    }
    void ShowSinglePage(int page) override {
        twoTabs = false;
        singlePage = page;
    }
    void CloseWindow() override { closed = true; }

    // Rows.
    std::vector<RowContent> rows;
    int selected = -1;
    int focused = -1;
    void ClearRows() override {
        rows.clear();
        selected = focused = -1;
    }
    void AppendRow(const RowContent& r) override { rows.push_back(r); }
    void SetRow(size_t i, const RowContent& r) override { rows.at(i) = r; }
    void RemoveRow(size_t i) override {
        rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(i));
        // As the list view does: the marks go with the row, later rows move up.
        auto shift = [&](int& mark) {
            if (mark == static_cast<int>(i)) mark = -1;
            else if (mark > static_cast<int>(i)) --mark;
        };
        shift(selected);
        shift(focused);
    }
    int SelectedRow() const override { return selected; }
    int FocusedRow() const override { return focused; }
    void SelectAndFocusRow(size_t i) override { selected = focused = static_cast<int>(i); }

    // Editors, with their design values.
    int modePos = 1;
    bool enabled = false;
    double t1 = TimeOfDay(9, 22, 33), t2 = TimeOfDay(9, 22, 33);
    int spins[3] = {60, 60, 60};
    std::string memo, picture, music;
    ModeLayout layout = DesignLayout();
    int layouts = 0;
    int ModePosition() const override { return modePos; }
    void SetModePosition(int p) override { modePos = p; }
    bool EnabledTicked() const override { return enabled; }
    void SetEnabledTicked(bool t) override { enabled = t; }
    double Time1() const override { return t1; }
    double Time2() const override { return t2; }
    void SetTimes(double a, double b) override {
        t1 = a;
        t2 = b;
    }
    int SpinValue(Spin s) const override { return spins[s]; }
    void SetSpinValue(Spin s, int v) override { spins[s] = v; }
    std::string MemoText() const override { return memo; }
    void SetMemoText(const std::string& t) override { memo = t; }
    std::string PictureText() const override { return picture; }
    void SetPictureText(const std::string& t) override { picture = t; }
    std::string MusicText() const override { return music; }
    void SetMusicText(const std::string& t) override { music = t; }
    uint8_t days = kEveryDay; // the day boxes, Monday in bit 0
    uint8_t WeekdaysTicked() const override { return days; }
    void SetWeekdaysTicked(uint8_t d) override { days = d; }
    // A click on the box of day d (0 Monday ... 6 Sunday).
    void TickDay(int d) { days ^= static_cast<uint8_t>(1u << d); }
    void ApplyLayout(const ModeLayout& l) override {
        ++layouts;
        layout.restControls = l.restControls;
        layout.runControls = l.runControls;
        if (!l.labsrunCaption.empty()) layout.labsrunCaption = l.labsrunCaption;
    }

    // Previews.
    std::set<std::string> loadable; // pictures that load
    std::string preview;             // what the preview shows
    std::vector<std::string> loads;
    std::map<std::string, std::string> musicErrors; // path -> error text
    std::vector<std::string> opened;
    void ClearPreview() override { preview.clear(); }
    bool LoadPreview(const std::string& p) override {
        loads.push_back(p);
        if (!loadable.count(p)) return false;
        preview = p;
        return true;
    }
    bemo::Outcome OpenMusic(const std::string& p) override {
        opened.push_back(p);
        auto it = musicErrors.find(p);
        if (it != musicErrors.end()) return bemo::Outcome::Failure(it->second);
        return bemo::Outcome::Success();
    }

    bool saveEnabled = false;
    bool SaveEnabled() const override { return saveEnabled; }
    void SetSaveEnabled(bool e) override { saveEnabled = e; }
    bool adminShown = false; // 以管理员身份保存
    bool busy = false;
    void ShowElevatedSave(bool shown) override { adminShown = shown; }
    void SetBusy(bool b) override { busy = b; }

    int pause = 60;
    std::string pwd[3];
    bool autoTicked = false;
    bool autoEnabled = true;
    int PauseMinutes() const override { return pause; }
    std::string PasswordText(int i) const override { return pwd[i]; }
    bool AutostartTicked() const override { return autoTicked; }
    void SetAutostartTicked(bool t) override { autoTicked = t; }
    void SetAutostartEnabled(bool e) override { autoEnabled = e; }
    bool machineWide = false;
    void SetAutostartMachineWide(bool m) override { machineWide = m; }

    bool recordAll = false;
    std::vector<RecordRow> recordRows;
    std::string recordCaption;
    bool RecordAllTicked() const override { return recordAll; }
    void SetRecordRows(std::vector<RecordRow> rows, const std::string& caption) override {
        recordRows = std::move(rows);
        recordCaption = caption;
    }

    std::vector<std::string> notices, errors;
    void Notice(const std::string& t) override { notices.push_back(t); }
    void ErrorBox(const std::string& t) override { errors.push_back(t); }

    // A click on row i as the list view does it: selection and focus mark.
    void ClickRow(int i) { selected = focused = i; }
};

// A file of the fake system's, handed out as the system hands out files:
// the content stays with the system.
class FileAtPath final : public FileStore {
public:
    explicit FileAtPath(testing::FakeFile& f) : f_(f) {}
    ReadResult Read() const override { return f_.Read(); }
    Outcome Replace(std::string_view bytes) override { return f_.Replace(bytes); }
    std::string Folder() const override { return f_.Folder(); }

private:
    testing::FakeFile& f_;
};

class FakeSystem final : public AlsetSystem {
public:
    std::set<std::string> files;
    RunValue run = RunValue::Absent;
    bool keyBroken = false;
    bool machine = false; // the machine's Run key holds the value
    std::vector<bool> writes; // every SetRunValue, in order
    bool FileExists(const std::string& p) const override { return files.count(p) > 0; }
    RunValue QueryRunValue() override { return keyBroken ? RunValue::Unavailable : run; }
    bool SetRunValue(bool present) override {
        writes.push_back(present);
        if (keyBroken) return false;
        run = present ? RunValue::Present : RunValue::Absent;
        return true;
    }
    std::vector<std::string> editorOpens;
    bool editorFails = false;
    bool OpenInEditor(const std::string& p) override {
        editorOpens.push_back(p);
        return !editorFails;
    }
    bool MachineRunValue() override { return machine; }

    // Temporary files, and the elevated process as a test plays it.
    std::map<std::string, testing::FakeFile> temps;
    int tempsMade = 0;
    bool tempBroken = false;
    std::function<ElevatedRun(const std::string& arguments)> elevated;
    std::vector<std::string> elevatedArguments;
    Outcome NewTempFile(std::string& path) override {
        if (tempBroken) return Outcome::Failure("磁盘已满。");
        path = "C:\\Users\\k\\AppData\\Local\\Temp\\bmo" + std::to_string(++tempsMade) + ".tmp";
        temps[path].content = std::string();
        return Outcome::Success();
    }
    std::unique_ptr<FileStore> FileAt(const std::string& path) override {
        return std::make_unique<FileAtPath>(temps[path]);
    }
    void RemoveFile(const std::string& path) override { temps.erase(path); }
    ElevatedRun RunElevated(const std::string& arguments) override {
        elevatedArguments.push_back(arguments);
        return elevated ? elevated(arguments) : ElevatedRun{};
    }
};

// Entries of every mode and state, in sections numbered with gaps, an
// "alset_x" section (erased by a save, never loaded) and an "ALSETfoo"
// section (loaded, never erased).
const char kFixture[] =
    "[OPT]\r\n"
    "edpwd=STORED\r\n"
    "timerval=1\r\n"
    "[ALSET_3]\r\n"
    "mode=AM_Remind\r\nbstop=0\r\ndtm1=9:00:00\r\ndtm2=18:00:00\r\nibrmts=5\r\nirmts=10\r\niwrmts=45\r\n"
    "sremind=line1\\nline2\r\nsrmpic=C:\\p\\rest.jpg\r\nsrunprg=C:\\m\\song.mp3\r\n"
    "[alset_x]\r\n"
    "mode=AM_POWEROFF\r\n"
    "[ALSET_9]\r\n"
    "mode=AM_POWEROFF\r\nbstop=1\r\ndtm1=22:30:00\r\ndtm2=23:00:00\r\nibrmts=3\r\n"
    "[ALSETfoo]\r\n"
    "mode=AM_RUNPRG\r\nbstop=0\r\ndtm1=7:15:30\r\ndtm2=8:00:00\r\nsrunprg=C:\\t\\tool.exe\r\n"
    "[other]\r\n"
    "k=v\r\n";

struct Dialog {
    Bench bench;
    std::unique_ptr<TdataM> data;
    FakeView view;
    FakeSystem system;
    std::unique_ptr<AlsetController> c;
    explicit Dialog(const std::string& line = "bemo.exe alset", std::optional<std::string> file = std::string(kFixture)) {
        bench.file.content = std::move(file);
        data = std::make_unique<TdataM>(bench.Env());
        c = std::make_unique<AlsetController>(*data, view, system, CommandLine("C:\\b\\bemo.exe", line));
    }
    // The stored form of a password, as the file would hold it.
    std::string Stored(const std::string& plain) { return data->EncodePassword(plain); }
};

TEST(AlsetController, StartUpListsEveryEntryAndSelectsTheFirst) {
    Dialog d;
    d.bench.slot.value = 77;
    d.view.loadable = {"C:\\p\\rest.jpg"};
    d.c->FormShow();
    EXPECT_EQ(d.bench.slot.value, 0);
    EXPECT_TRUE(d.view.twoTabs);
    ASSERT_EQ(d.view.rows.size(), 3u);
    EXPECT_EQ(d.view.rows[0].caption, "休息");
    EXPECT_EQ(d.view.rows[1].caption, "关机");
    EXPECT_EQ(d.view.rows[1].cells[0].image, kImageDisabled);
    EXPECT_EQ(d.view.rows[1].cells.size(), 7u);
    EXPECT_EQ(d.view.rows[2].caption, "运行程序");
    EXPECT_EQ(d.view.rows[2].cells[1].text, "07:15:30");
    ASSERT_EQ(d.c->Rows().size(), d.data->alList.size());
    for (size_t i = 0; i < d.c->Rows().size(); ++i) EXPECT_EQ(d.c->Rows()[i], d.data->alList[i].get());

    // Row 0 selected, focused and shown in the editors.
    EXPECT_EQ(d.view.selected, 0);
    EXPECT_EQ(d.view.focused, 0);
    EXPECT_EQ(d.data->curAl, d.data->alList[0].get());
    EXPECT_EQ(d.view.modePos, 1);
    EXPECT_TRUE(d.view.enabled);
    EXPECT_EQ(ListTimeText(d.view.t1), "09:00:00");
    EXPECT_EQ(ListTimeText(d.view.t2), "18:00:00");
    EXPECT_EQ(d.view.spins[0], 5);
    EXPECT_EQ(d.view.spins[1], 10);
    EXPECT_EQ(d.view.spins[2], 45);
    EXPECT_EQ(d.view.memo, "line1\r\nline2");
    EXPECT_EQ(d.view.picture, "C:\\p\\rest.jpg");
    EXPECT_EQ(d.view.preview, "C:\\p\\rest.jpg");
    // The music preview runs for a rest entry: the mode selector was set first.
    EXPECT_EQ(d.view.opened, std::vector<std::string>{"C:\\m\\song.mp3"});
    EXPECT_TRUE(d.view.layout.restControls);
    EXPECT_EQ(d.view.layout.labsrunCaption, "到时音乐:");
    EXPECT_FALSE(d.view.saveEnabled);
}

TEST(AlsetController, EmptyScheduleKeepsTheDesignValues) {
    Dialog d("bemo.exe alset", std::string("[OPT]\r\nedpwd=X\r\n[other]\r\nk=v\r\n"));
    d.c->FormShow();
    EXPECT_TRUE(d.view.rows.empty());
    EXPECT_EQ(d.data->curAl, nullptr);
    EXPECT_EQ(d.view.modePos, 1);
    EXPECT_EQ(ListTimeText(d.view.t1), "09:22:33");
    EXPECT_EQ(d.view.spins[0], 60);
    EXPECT_FALSE(d.view.enabled);
    EXPECT_EQ(d.view.layouts, 0);
    d.c->ToolButton3Click();
    EXPECT_EQ(d.view.notices, std::vector<std::string>{"错误:项目为空."});
    EXPECT_FALSE(d.view.saveEnabled);
}

TEST(AlsetController, OnlyBstop1IsShownSwitchedOff) {
    std::string file = kFixture;
    file.replace(file.find("bstop=1"), 7, "bstop=2");
    Dialog d("bemo.exe alset", file);
    d.c->FormShow();
    d.view.ClickRow(1);
    d.c->aviewClick();
    EXPECT_TRUE(d.view.enabled);
    EXPECT_EQ(d.view.rows[1].cells[0].image, kImageEnabled);
    // Confirming keeps it switched on.
    d.c->ToolButton3Click();
    EXPECT_EQ(d.data->alList[1]->bstop, 0);
}

TEST(AlsetController, SelectionFollowsTheFocusMarkOnClickOnly) {
    Dialog d;
    d.c->FormShow();
    // Keyboard moves selection and focus but not the current entry.
    d.view.ClickRow(2);
    d.view.modePos = 3; // an edit not confirmed
    EXPECT_EQ(d.data->curAl, d.data->alList[0].get());
    // A click on empty space clears the selection, keeps the focus mark,
    // and refills the editors from that row.
    d.view.selected = -1;
    d.c->aviewClick();
    EXPECT_EQ(d.data->curAl, d.data->alList[2].get());
    EXPECT_EQ(d.view.modePos, 7);
    EXPECT_EQ(d.view.music, "C:\\t\\tool.exe");
    EXPECT_FALSE(d.view.layout.restControls);
    EXPECT_TRUE(d.view.layout.runControls);
    EXPECT_EQ(d.view.layout.labsrunCaption, "运行程序:");
    // Mode 7: the program's name opens no player.
    EXPECT_EQ(d.view.opened.size(), 1u);
    // No focus mark: nothing happens.
    d.view.focused = -1;
    d.view.modePos = 2;
    d.c->aviewClick();
    EXPECT_EQ(d.view.modePos, 2);
}

TEST(AlsetController, AddModifyConfirmAndSave) {
    Dialog d;
    d.c->FormShow();
    d.c->ToolButton1Click();
    ASSERT_EQ(d.view.rows.size(), 4u);
    const RowContent& added = d.view.rows[3];
    EXPECT_EQ(added.caption, "无");
    EXPECT_EQ(added.cells[0].image, kImageDisabled);
    EXPECT_EQ(added.cells[1].text, "00:00:00");
    EXPECT_EQ(added.cells[2].text, "00:00:00");
    EXPECT_EQ(added.cells[3].text, "0");
    EXPECT_EQ(added.cells[4].text, "");
    EXPECT_EQ(added.cells[6].text, "每天"); // a new entry starts on every day
    EXPECT_EQ(d.data->curAl, d.data->alList[3].get());
    EXPECT_FALSE(d.view.saveEnabled); // 增加 alone leaves it
    EXPECT_EQ(d.view.selected, 0);    // the selection stays

    // The editors into the new entry.
    d.view.modePos = AM_POWEROFF;
    d.view.enabled = true;
    d.view.SetTimes(TimeOfDay(23, 5, 0), TimeOfDay(23, 30, 15));
    d.view.spins[0] = 10;
    d.view.spins[1] = 20;
    d.view.spins[2] = 30;
    d.view.memo = "a\r\nb";
    d.system.files = {"C:\\pics\\my pic.bmp"};
    d.view.picture = "C:\\pics\\my pic.bmp";
    d.view.music = "\"C:\\a b\\x.exe\" -q";
    d.c->ToolButton3Click();
    EXPECT_TRUE(d.view.notices.empty());
    EXPECT_TRUE(d.view.saveEnabled);
    const TalRec& e = *d.data->alList[3];
    EXPECT_EQ(e.mode, AM_POWEROFF);
    EXPECT_EQ(e.bstop, 0);
    EXPECT_EQ(e.ibrmts, 10);
    EXPECT_EQ(e.irmts, 20); // all three, whatever the mode
    EXPECT_EQ(e.iwrmts, 30);
    EXPECT_EQ(e.sremind, "a\\nb");
    EXPECT_EQ(e.srmpic, "C:\\pics\\my pic.bmp");
    EXPECT_EQ(e.srunprg, "C:\\a b\\x.exe");
    EXPECT_EQ(d.view.rows[3].caption, "关机");
    EXPECT_EQ(d.view.rows[3].cells[1].text, "23:05:00");
    EXPECT_EQ(d.view.rows[3].cells[0].image, kImageEnabled);

    d.c->bbsvsetClick();
    EXPECT_EQ(d.bench.slot.value, 100);
    EXPECT_TRUE(d.view.closed);
    EXPECT_FALSE(d.view.saveEnabled);
    // Read back: renumbered from 1, "ALSETfoo" kept as it was and loaded
    // again as the 5th entry, "alset_x" gone, OPT and other sections as
    // they were, no rest keys for mode 4.
    const std::string& file = *d.bench.file.content;
    EXPECT_EQ(file.find("[alset_x]"), std::string::npos) << file;
    EXPECT_EQ(file.find("[ALSET_3]\r\nmode=AM_Remind"), std::string::npos) << file;
    EXPECT_NE(file.find("[OPT]\r\nedpwd=STORED\r\ntimerval=1\r\n"), std::string::npos) << file;
    EXPECT_NE(file.find("[ALSETfoo]\r\nmode=AM_RUNPRG\r\n"), std::string::npos) << file;
    EXPECT_NE(file.find("[other]\r\nk=v"), std::string::npos) << file;
    EXPECT_NE(file.find("[ALSET_4]\r\nmode=AM_POWEROFF\r\nbstop=0\r\ndtm1=23:05:00\r\ndtm2=23:30:15\r\nibrmts=10\r\n"
                        "sremind=a\\nb\r\n"),
              std::string::npos)
        << file;
    Dialog again("bemo.exe alset", file);
    again.c->FormShow();
    // "ALSETfoo" stands first now, the numbered sections after it.
    ASSERT_EQ(again.data->alList.size(), 5u);
    EXPECT_EQ(again.data->alList[0]->mode, AM_RUNPRG);
    EXPECT_EQ(again.data->alList[1]->sremind, "line1\\nline2");
    EXPECT_EQ(again.data->alList[4]->mode, AM_POWEROFF);
    EXPECT_EQ(again.data->alList[4]->irmts, 0);
}

TEST(AlsetController, DeleteAndTheCurrentEntry) {
    Dialog d;
    d.c->FormShow();
    // Deleting another row: 修改确认 still writes to the current entry.
    d.view.selected = 1; // moved there with the keyboard
    d.c->bbdelsetClick();
    EXPECT_TRUE(d.view.saveEnabled);
    ASSERT_EQ(d.view.rows.size(), 2u);
    ASSERT_EQ(d.data->alList.size(), 2u);
    EXPECT_EQ(d.view.rows[1].caption, "运行程序");
    EXPECT_EQ(d.data->curAl, d.data->alList[0].get());
    d.view.spins[0] = 42;
    d.c->ToolButton3Click();
    EXPECT_TRUE(d.view.notices.empty());
    EXPECT_EQ(d.data->alList[0]->ibrmts, 42);

    // Deleting the current entry's row.
    d.view.selected = 0;
    d.c->bbdelsetClick();
    EXPECT_EQ(d.data->curAl, nullptr);
    d.c->ToolButton3Click();
    EXPECT_EQ(d.view.notices, std::vector<std::string>{"错误:项目为空."});
    // No selection: 删除 does nothing.
    d.view.selected = -1;
    d.c->bbdelsetClick();
    EXPECT_EQ(d.view.rows.size(), 1u);

    // 重载设置 brings every entry back and leaves 保存退出 enabled.
    d.c->ToolButton5Click();
    EXPECT_EQ(d.view.rows.size(), 3u);
    EXPECT_EQ(d.data->alList.size(), 3u);
    EXPECT_TRUE(d.view.saveEnabled);
    EXPECT_EQ(d.data->curAl, d.data->alList[0].get());
}

// The notice of a failed save: a refusal names the folder (or the read-only
// file) and what to do; any other failure keeps the system's reason.
TEST(AlsetController, FailedSaveKeepsEverythingAndSaysWhy) {
    struct Case {
        Refusal refusal;
        const char* reason;
        const char* notice;
        bool offersAdmin; // 以管理员身份保存 appears: only rights were missing
    };
    const Case cases[] = {
        {Refusal::Unwritable, "拒绝访问。",
         "设置未能保存：不能在文件夹\r\nC:\\Program Files\\bemo\r\n"
         "里写入设置文件。请以管理员身份运行 bemo，\r\n或把 bemo 放到可以写入的文件夹。",
         true},
        {Refusal::ReadOnlyFile, "拒绝访问。",
         "设置未能保存：设置文件\r\nC:\\Program Files\\bemo\\bemo.ini\r\n"
         "是只读文件。请在它的属性里去掉“只读”，再试一次。",
         false},
        {Refusal::None, "磁盘空间不足。", "设置未能保存:\r\n磁盘空间不足。", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.notice);
        Dialog d;
        d.c->FormShow();
        d.c->ToolButton1Click();
        d.c->ToolButton3Click();
        const std::string before = *d.bench.file.content;
        d.bench.file.refuseWrites = true;
        d.bench.file.refusal = c.refusal;
        d.bench.file.reason = c.reason;
        d.c->bbsvsetClick();
        EXPECT_FALSE(d.view.closed);
        EXPECT_EQ(d.bench.slot.value, 0);
        EXPECT_TRUE(d.view.saveEnabled);
        ASSERT_EQ(d.view.notices.size(), 1u);
        EXPECT_EQ(d.view.notices[0], c.notice);
        EXPECT_EQ(d.view.adminShown, c.offersAdmin);
        EXPECT_EQ(*d.bench.file.content, before);
        EXPECT_EQ(d.view.rows.size(), 4u);
        // Writable again: the same changes are saved.
        d.bench.file.refuseWrites = false;
        d.c->bbsvsetClick();
        EXPECT_TRUE(d.view.closed);
        EXPECT_EQ(d.bench.slot.value, 100);
        EXPECT_NE(d.bench.file.content->find("[ALSET_4]"), std::string::npos);
    }
}

// Three entries: every day (no key, as every file before the days), work
// days, and Monday-Wednesday-Friday.
const char kDaysFixture[] =
    "[OPT]\r\nedpwd=STORED\r\n"
    "[ALSET_1]\r\nmode=AM_POWEROFF\r\nbstop=0\r\ndtm1=23:00:00\r\ndtm2=23:30:00\r\nibrmts=5\r\n"
    "sremind=\r\nsrmpic=0\r\nsrunprg=\r\n"
    "[ALSET_2]\r\nmode=AM_Remind\r\nbstop=0\r\ndtm1=9:00:00\r\ndtm2=18:00:00\r\nibrmts=5\r\nirmts=10\r\n"
    "iwrmts=45\r\nsremind=\r\nsrmpic=0\r\nsrunprg=\r\nweekdays=1111100\r\n"
    "[ALSET_3]\r\nmode=AM_DORMANCY\r\nbstop=1\r\ndtm1=1:00:00\r\ndtm2=2:00:00\r\nibrmts=3\r\n"
    "sremind=\r\nsrmpic=0\r\nsrunprg=\r\nweekdays=1010100\r\n";

TEST(AlsetController, DaysInTheEditorsTheListAndTheFile) {
    Dialog d("bemo.exe alset", std::string(kDaysFixture));
    d.c->FormShow();
    ASSERT_EQ(d.view.rows.size(), 3u);
    EXPECT_EQ(d.view.rows[0].cells[6].text, "每天");
    EXPECT_EQ(d.view.rows[1].cells[6].text, "工作日");
    EXPECT_EQ(d.view.rows[2].cells[6].text, "一三五");
    EXPECT_EQ(d.view.days, kEveryDay);
    d.view.ClickRow(2);
    d.c->aviewClick();
    EXPECT_EQ(d.view.days, 0x15); // Monday, Wednesday, Friday

    // The quick choices set the boxes and nothing else.
    d.c->bbweekendClick();
    EXPECT_EQ(d.view.days, kWeekend);
    d.c->bbeverydayClick();
    EXPECT_EQ(d.view.days, kEveryDay);
    d.c->bbworkdaysClick();
    EXPECT_EQ(d.view.days, kWorkDays);
    EXPECT_EQ(d.data->alList[2]->weekdays, 0x15);
    EXPECT_FALSE(d.view.saveEnabled);

    // Work days without Wednesday, with Saturday: 修改确认 writes them.
    d.view.TickDay(2);
    d.view.TickDay(5);
    d.c->ToolButton3Click();
    EXPECT_TRUE(d.view.notices.empty());
    EXPECT_EQ(d.data->alList[2]->weekdays, 0x3B);
    EXPECT_EQ(d.view.rows[2].cells[6].text, "一二四五六");
    // The work-day entry back to every day.
    d.view.ClickRow(1);
    d.c->aviewClick();
    EXPECT_EQ(d.view.days, kWorkDays);
    d.c->bbeverydayClick();
    d.c->ToolButton3Click();
    EXPECT_EQ(d.view.rows[1].cells[6].text, "每天");

    d.c->bbsvsetClick();
    ASSERT_TRUE(d.view.closed);
    // The key only where an entry is not on every day, after the others.
    const std::string& file = *d.bench.file.content;
    EXPECT_EQ(file,
              "[OPT]\r\nedpwd=STORED\r\n"
              "[ALSET_1]\r\nmode=AM_POWEROFF\r\nbstop=0\r\ndtm1=23:00:00\r\ndtm2=23:30:00\r\nibrmts=5\r\n"
              "sremind=\r\nsrmpic=0\r\nsrunprg=\r\n"
              "[ALSET_2]\r\nmode=AM_Remind\r\nbstop=0\r\ndtm1=9:00:00\r\ndtm2=18:00:00\r\nibrmts=5\r\nirmts=10\r\n"
              "iwrmts=45\r\nsremind=\r\nsrmpic=0\r\nsrunprg=\r\n"
              "[ALSET_3]\r\nmode=AM_DORMANCY\r\nbstop=1\r\ndtm1=1:00:00\r\ndtm2=2:00:00\r\nibrmts=3\r\n"
              "sremind=\r\nsrmpic=0\r\nsrunprg=\r\nweekdays=1101110\r\n");
}

TEST(AlsetController, NoDayIsNeverConfirmedNorSaved) {
    // 修改确认 with every box clear: refused, the entry and the editors as
    // they were.
    Dialog d("bemo.exe alset", std::string(kDaysFixture));
    d.c->FormShow();
    d.view.days = 0;
    d.view.spins[0] = 42;
    d.c->ToolButton3Click();
    EXPECT_EQ(d.view.notices, std::vector<std::string>{"请至少选择一天。"});
    EXPECT_EQ(d.data->alList[0]->weekdays, kEveryDay);
    EXPECT_EQ(d.data->alList[0]->ibrmts, 5);
    EXPECT_EQ(d.view.rows[0].cells[6].text, "每天");
    EXPECT_EQ(d.view.days, 0);
    EXPECT_EQ(d.view.spins[0], 42);
    EXPECT_FALSE(d.view.saveEnabled);
    // One day is enough.
    d.view.TickDay(6);
    d.c->ToolButton3Click();
    EXPECT_EQ(d.data->alList[0]->weekdays, 0x40);
    EXPECT_EQ(d.view.rows[0].cells[6].text, "日");

    // An entry on no day from a hand-edited file: listed as 无, and the
    // save names it and keeps the dialog, the slot and the file.
    std::string handEdited = kDaysFixture;
    handEdited.replace(handEdited.find("weekdays=1010100"), 16, "weekdays=0000000");
    Dialog h("bemo.exe alset", handEdited);
    h.c->FormShow();
    EXPECT_EQ(h.view.rows[2].cells[6].text, "无");
    h.view.ClickRow(2);
    h.c->aviewClick();
    EXPECT_EQ(h.view.days, 0);
    h.c->ToolButton1Click(); // 增加 and 删除 enable 保存退出 without 修改确认
    h.view.selected = 3;
    h.c->bbdelsetClick();
    ASSERT_TRUE(h.view.saveEnabled);
    h.c->bbsvsetClick();
    EXPECT_EQ(h.view.notices, std::vector<std::string>{"第 3 项定时没有选择星期，请至少选择一天。"});
    EXPECT_FALSE(h.view.closed);
    EXPECT_TRUE(h.view.saveEnabled);
    EXPECT_EQ(h.bench.slot.value, 0);
    EXPECT_EQ(*h.bench.file.content, handEdited);
    // Given a day, it is saved.
    h.view.ClickRow(2);
    h.c->aviewClick();
    h.c->bbweekendClick();
    h.c->ToolButton3Click();
    h.c->bbsvsetClick();
    EXPECT_TRUE(h.view.closed);
    EXPECT_EQ(h.bench.slot.value, 100);
    EXPECT_NE(h.bench.file.content->find("weekdays=0000011\r\n"), std::string::npos) << *h.bench.file.content;
}

TEST(AlsetController, EntriesBeyondTheListedSectionsAreAnnouncedAndNeverErased) {
    std::string file = "[OPT]\r\nedpwd=STORED\r\n";
    for (int i = 1; i <= 2000; ++i) file += "[ALSET_" + std::to_string(i) + "]\r\nmode=AM_WAIT\r\n";
    Dialog d("bemo.exe alset", file);
    d.c->FormShow();
    const size_t shown = d.view.rows.size();
    ASSERT_LT(shown, 2000u);
    ASSERT_EQ(d.view.notices.size(), 1u);
    EXPECT_NE(d.view.notices[0].find("前 " + std::to_string(shown) + " 项"), std::string::npos) << d.view.notices[0];
    EXPECT_NE(d.view.notices[0].find(std::to_string(2000 - shown) + " 项未能读入"), std::string::npos);
    d.c->ToolButton3Click();
    d.c->bbsvsetClick();
    EXPECT_FALSE(d.view.closed);
    EXPECT_EQ(d.bench.slot.value, 0);
    ASSERT_EQ(d.view.notices.size(), 2u);
    EXPECT_NE(d.view.notices[1].find("未保存"), std::string::npos) << d.view.notices[1];
    EXPECT_EQ(*d.bench.file.content, file);

    // The password page alone does not show the schedule: nothing to say.
    Dialog p("bemo.exe alset 2", file);
    p.c->FormShow();
    EXPECT_TRUE(p.view.notices.empty());
}

TEST(AlsetController, PicturePreview) {
    Dialog d;
    d.c->FormShow();
    d.view.loads.clear();
    d.view.loadable = {"C:\\ok.jpeg"};
    // An extension of three characters or fewer (dot included) loads nothing.
    d.view.picture = "C:\\ok.jp";
    d.c->srmpicChange();
    EXPECT_TRUE(d.view.loads.empty());
    d.view.picture = "C:\\ok.jpeg";
    d.c->srmpicChange();
    EXPECT_EQ(d.view.preview, "C:\\ok.jpeg");
    // A picture that does not load empties the editor, silently; the
    // preview keeps what it showed.
    d.view.picture = "C:\\broken.gif";
    d.c->srmpicChange();
    EXPECT_EQ(d.view.picture, "");
    EXPECT_EQ(d.view.preview, "C:\\ok.jpeg");
    EXPECT_TRUE(d.view.notices.empty());
    EXPECT_TRUE(d.view.errors.empty());
}

TEST(AlsetController, MusicPreviewOnlyForRestAndErrorsInTheErrorBox) {
    Dialog d;
    d.c->FormShow();
    d.view.opened.clear();
    d.view.musicErrors["C:\\gone.mp3"] = "MCI 错误";
    d.view.music = "C:\\gone.mp3";
    d.c->srunprgChange();
    EXPECT_EQ(d.view.errors, std::vector<std::string>{"MCI 错误"});
    EXPECT_EQ(d.view.music, "C:\\gone.mp3"); // the editor keeps the name
    d.view.modePos = 7;
    d.c->srunprgChange();
    EXPECT_EQ(d.view.opened.size(), 1u);
}

TEST(AlsetController, PausePageAlone) {
    Dialog d("bemo.exe alset 1");
    d.bench.slot.value = 1;
    d.c->FormShow();
    EXPECT_EQ(d.view.singlePage, 1);
    EXPECT_EQ(d.bench.slot.value, 1);
    // Neither the schedule nor the autostart box.
    EXPECT_TRUE(d.view.rows.empty());
    EXPECT_TRUE(d.data->alList.empty());
    EXPECT_TRUE(d.system.writes.empty());
    d.view.pause = 60;
    d.c->bbstopClick();
    EXPECT_EQ(d.bench.slot.value, 360);
    EXPECT_TRUE(d.view.closed);

    Dialog z("bemo.exe alset 1");
    z.c->FormShow();
    z.view.pause = 0;
    z.c->bbstopClick();
    EXPECT_EQ(z.bench.slot.value, 300);
}

TEST(AlsetController, SinglePagesStillLoadTheSchedule) {
    for (const char* line : {"bemo.exe alset 2", "bemo.exe alset 0", "bemo.exe alset 9"}) {
        Dialog d(line);
        d.c->FormShow();
        EXPECT_EQ(d.view.singlePage, line[15] == '2' ? 2 : 0) << line;
        EXPECT_EQ(d.bench.slot.value, 0) << line;
        EXPECT_EQ(d.view.rows.size(), 3u) << line;
    }
}

TEST(AlsetController, AutostartArgumentWritesTheValueAndEnds) {
    Dialog d("bemo.exe alset /auto");
    d.c->FormShow();
    EXPECT_EQ(d.system.writes, std::vector<bool>{true});
    EXPECT_TRUE(d.view.closed);
    EXPECT_TRUE(d.view.notices.empty());
    EXPECT_TRUE(d.data->alList.empty());

    Dialog broken("bemo.exe alset /auto");
    broken.system.keyBroken = true;
    broken.c->FormShow();
    EXPECT_EQ(broken.view.notices, std::vector<std::string>{"regErr!!"});
    EXPECT_TRUE(broken.view.closed);
}

TEST(AlsetController, AutostartBoxReflectsAndChangesTheRunValue) {
    // The value present: the box is ticked, which counts as a click and
    // writes the value again with this executable's path.
    Dialog d;
    d.system.run = AlsetSystem::RunValue::Present;
    d.c->FormShow();
    EXPECT_TRUE(d.view.autoTicked);
    EXPECT_TRUE(d.view.autoEnabled);
    EXPECT_EQ(d.system.writes, std::vector<bool>{true});
    // The value vanished meanwhile: 重载设置 unticks the box and deletes it.
    d.system.run = AlsetSystem::RunValue::Absent;
    d.c->ToolButton5Click();
    EXPECT_FALSE(d.view.autoTicked);
    EXPECT_EQ(d.system.writes, (std::vector<bool>{true, false}));
    // Clicks.
    d.view.autoTicked = true;
    d.c->chregautoClick();
    EXPECT_EQ(d.system.run, AlsetSystem::RunValue::Present);
    d.system.keyBroken = true;
    d.view.autoTicked = false;
    d.c->chregautoClick();
    EXPECT_EQ(d.view.notices, std::vector<std::string>{"regErr!!"});

    // Absent and not ticked: nothing is written.
    Dialog quiet;
    quiet.c->FormShow();
    EXPECT_TRUE(quiet.system.writes.empty());
    // The key cannot be opened: the box is greyed, without a message.
    Dialog grey;
    grey.system.keyBroken = true;
    grey.c->FormShow();
    EXPECT_FALSE(grey.view.autoEnabled);
    EXPECT_TRUE(grey.view.notices.empty());
}

TEST(AlsetController, PasswordChange) {
    Dialog d("bemo.exe alset 2");
    const std::string oldStored = d.Stored("old");
    std::string file = kFixture;
    file.replace(file.find("STORED"), 6, oldStored);
    d.bench.file.content = file;
    d.c->FormShow();

    auto press = [&](const char* o, const char* n1, const char* n2) {
        d.view.pwd[0] = o;
        d.view.pwd[1] = n1;
        d.view.pwd[2] = n2;
        d.view.notices.clear();
        d.c->bbpwdClick();
        return d.view.notices.empty() ? std::string() : d.view.notices.back();
    };
    EXPECT_EQ(press("old", "", ""), "新密码不能为空");
    EXPECT_EQ(press("old", "", "x"), "新密码二次输入不一致");
    EXPECT_EQ(press("Old", "new", "new"), "原密码输入错误.");
    // A failed write: the reason, or for a folder that may not be written
    // what to do, is shown and the dialog stays.
    d.bench.file.refuseWrites = true;
    d.bench.file.reason = "磁盘已满。";
    EXPECT_EQ(press("old", "new", "new"), "新密码未能保存:\r\n磁盘已满。");
    d.bench.file.refusal = Refusal::Unwritable;
    d.bench.file.folder = "D:\\工具\\bemo";
    EXPECT_EQ(press("old", "new", "new"),
              "新密码未能保存：不能在文件夹\r\nD:\\工具\\bemo\r\n"
              "里写入设置文件。请以管理员身份运行 bemo，\r\n或把 bemo 放到可以写入的文件夹。");
    EXPECT_FALSE(d.view.closed);
    EXPECT_EQ(*d.bench.file.content, file);
    EXPECT_EQ(d.c->Attempts().Wrong(), 1) << "a failed write is no wrong try";
    d.bench.file.refuseWrites = false;
    EXPECT_EQ(press("old", "new", "new"), "");
    EXPECT_TRUE(d.view.closed);
    // Only OPT/edpwd changed, to a form of the new password.
    const std::string& now = *d.bench.file.content;
    const size_t at = now.find("edpwd=") + 6;
    const std::string stored = now.substr(at, now.find("\r\n", at) - at);
    std::string expected = file;
    expected.replace(expected.find(oldStored), oldStored.size(), stored);
    EXPECT_EQ(now, expected);
    d.data->edpwd = stored;
    EXPECT_TRUE(d.data->CheckPassword("new"));
    EXPECT_EQ(d.bench.slot.value, 0);
}

TEST(AlsetController, SeventhPressOnlyReportsTooManyTries) {
    Dialog d("bemo.exe alset 2");
    std::string file = kFixture;
    file.replace(file.find("STORED"), 6, d.Stored("old"));
    d.bench.file.content = file;
    d.c->FormShow();
    d.view.pwd[1] = d.view.pwd[2] = "new";
    for (int i = 0; i < 6; ++i) {
        d.view.pwd[0] = "wrong";
        d.c->bbpwdClick();
    }
    d.view.pwd[0] = "old";
    d.c->bbpwdClick();
    ASSERT_EQ(d.view.notices.size(), 7u);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(d.view.notices[static_cast<size_t>(i)], "原密码输入错误.");
    EXPECT_EQ(d.view.notices[6], "原密码输入错误次数太多!!!");
    EXPECT_FALSE(d.view.closed);
    EXPECT_EQ(*d.bench.file.content, file);
}


// ---------------------------------------------------------------------------
// Saving with administrator rights.

TEST(AlsetElevatedSave, ExitCodesAreTheirOwnAndAnyOtherIsAFailure) {
    for (const ElevatedResult r : {ElevatedResult::Saved, ElevatedResult::WrongPassword,
                                   ElevatedResult::PasswordCancelled, ElevatedResult::Failed}) {
        EXPECT_EQ(ElevatedResultOf(static_cast<uint32_t>(ExitCodeOf(r))), r);
    }
    // What other ends of a process give: a normal end (or a refused guard),
    // the start-up's 2 and 3, a process still running, a crash.
    for (const uint32_t code : {0u, 1u, 2u, 3u, 259u, 0xC0000005u})
        EXPECT_EQ(ElevatedResultOf(code), ElevatedResult::Failed) << code;
}

// A settings dialog whose folder refuses writes for want of rights, with a
// change made and 保存退出 refused; the elevated process is played by
// `Elevate`, over the same settings file, with rights to write it.
struct LockedDialog : Dialog {
    testing::MemoryRecord elevatedRecord;
    std::string tempSeen;   // the temporary file's content when the process started
    bool busyWhileRunning = false;
    LockedDialog() {
        c->FormShow();
        c->ToolButton1Click(); // 增加
        view.modePos = AM_POWEROFF;
        view.enabled = true;
        view.t1 = TimeOfDay(21, 0, 0);
        view.t2 = TimeOfDay(21, 30, 0);
        view.days = kWorkDays;
        c->ToolButton3Click(); // 修改确认
        bench.file.refuseWrites = true;
        bench.file.refusal = Refusal::Unwritable;
        c->bbsvsetClick();
    }
    // The elevated process: its password dialog answers `answer` into the
    // slot, then it saves the file its command line names.
    ElevatedRun Elevate(const std::string& arguments, int32_t answer) {
        busyWhileRunning = view.busy;
        const CommandLine line("C:\\b\\bemo.exe", "bemo.exe " + arguments);
        const std::optional<std::string> path = ElevatedSaveFile(line);
        if (!path || !system.temps.count(*path)) return {ElevatedRun::Start::Ran, 0, {}};
        tempSeen = system.temps[*path].content.value_or("");
        DataEnv env = bench.Env();
        env.record = &elevatedRecord;
        TdataM elevated(env);
        elevated.LoadSettings(false, false); // as its password dialog does
        elevated.WriteSlot(answer);
        FileAtPath entries(system.temps[*path]);
        return {ElevatedRun::Start::Ran, static_cast<uint32_t>(ExitCodeOf(SaveElevated(elevated, answer, entries))), {}};
    }
};

TEST(AlsetElevatedSave, SavesWhatTheDialogWouldHaveSavedAndEndsAsASave) {
    LockedDialog d;
    ASSERT_TRUE(d.view.adminShown);
    ASSERT_FALSE(d.view.closed);
    const std::string before = *d.bench.file.content;
    d.system.elevated = [&](const std::string& args) {
        // A click that reaches the button during the wait starts no other.
        d.c->bbsvadminClick();
        // An administrator may write where the user may not.
        d.bench.file.refuseWrites = false;
        return d.Elevate(args, slot::kAccepted);
    };
    d.view.notices.clear();
    d.c->bbsvadminClick();

    ASSERT_EQ(d.system.elevatedArguments.size(), 1u);
    EXPECT_EQ(d.system.elevatedArguments[0],
              "alset /elevated \"C:\\Users\\k\\AppData\\Local\\Temp\\bmo1.tmp\"");
    EXPECT_TRUE(d.busyWhileRunning);
    EXPECT_FALSE(d.view.busy);
    EXPECT_TRUE(d.view.notices.empty()) << d.view.notices[0];
    // The settings file holds exactly what 保存退出 would have written: the
    // password, the other sections and the four entries.
    EXPECT_EQ(*d.bench.file.content, d.tempSeen);
    EXPECT_NE(d.tempSeen, before);
    EXPECT_NE(d.tempSeen.find("edpwd=STORED"), std::string::npos);
    EXPECT_NE(d.tempSeen.find("[other]\r\nk=v"), std::string::npos);
    EXPECT_NE(d.tempSeen.find("[ALSET_4]\r\nmode=AM_POWEROFF\r\nbstop=0\r\ndtm1=21:00:00"), std::string::npos);
    EXPECT_NE(d.tempSeen.find("weekdays=1111100"), std::string::npos);
    // The record says so once, from the elevated process; the tray reloads.
    const auto lines = ParseRecord(d.elevatedRecord.current);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].event, "settings-saved");
    EXPECT_EQ(lines[0].details, "4");
    EXPECT_EQ(d.bench.slot.value, slot::kSaved);
    EXPECT_TRUE(d.view.closed);
    EXPECT_TRUE(d.system.temps.empty());
}

TEST(AlsetElevatedSave, EveryOtherEndSaysWhyKeepsTheChangesAndTheButton) {
    struct Case {
        const char* name;
        std::function<ElevatedRun(LockedDialog&, const std::string&)> run;
        const char* notice;
        const char* recorded; // the elevated process's record
    };
    const std::string kept = "\r\n修改仍在，可以再试。";
    const Case cases[] = {
        {"prompt cancelled", [](LockedDialog&, const std::string&) {
             return ElevatedRun{ElevatedRun::Start::Cancelled, 0, "操作已被用户取消。"};
         },
         "已取消以管理员身份保存：设置未保存。", ""},
        {"not started", [](LockedDialog&, const std::string&) {
             return ElevatedRun{ElevatedRun::Start::Failed, 0, "找不到文件。"};
         },
         "未能以管理员身份启动 bemo，设置未保存:\r\n找不到文件。", ""},
        {"wrong password", [](LockedDialog& d, const std::string& a) {
             d.bench.file.refuseWrites = false;
             return d.Elevate(a, slot::kRefused);
         },
         "密码错误：设置未保存。", "password-wrong\tsettings"},
        {"password cancelled", [](LockedDialog& d, const std::string& a) {
             d.bench.file.refuseWrites = false;
             return d.Elevate(a, slot::kCancelled);
         },
         "没有输入密码：设置未保存。", ""},
        // Still refused with rights: the reason comes back from the process.
        {"refused again", [](LockedDialog& d, const std::string& a) { return d.Elevate(a, slot::kAccepted); },
         "以管理员身份也未能保存设置:\r\n拒绝访问。", ""},
        // Another elevated save held the guard: the process ended at once.
        {"ended unknown", [](LockedDialog&, const std::string&) {
             return ElevatedRun{ElevatedRun::Start::Ran, 0, {}};
         },
         "以管理员身份也未能保存设置。", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LockedDialog d;
        const std::string before = *d.bench.file.content;
        d.system.elevated = [&](const std::string& args) { return c.run(d, args); };
        d.view.notices.clear();
        d.c->bbsvadminClick();
        EXPECT_EQ(d.view.notices, std::vector<std::string>{c.notice + kept});
        EXPECT_FALSE(d.view.closed);
        EXPECT_FALSE(d.view.busy);
        EXPECT_TRUE(d.view.adminShown);
        EXPECT_TRUE(d.view.saveEnabled);
        EXPECT_EQ(d.bench.slot.value, slot::kClear);
        EXPECT_EQ(*d.bench.file.content, before);
        EXPECT_EQ(d.view.rows.size(), 4u);
        EXPECT_TRUE(d.system.temps.empty()) << "the temporary file stayed";
        EXPECT_NE(d.elevatedRecord.current.find(c.recorded), std::string::npos) << d.elevatedRecord.current;
        if (!*c.recorded) {
            EXPECT_EQ(d.elevatedRecord.current, "");
        }
    }
}

TEST(AlsetElevatedSave, NothingStartsWhenTheEntriesCannotBeWrittenForIt) {
    LockedDialog d;
    d.system.tempBroken = true;
    d.view.notices.clear();
    d.c->bbsvadminClick();
    EXPECT_EQ(d.view.notices, std::vector<std::string>{"设置未能保存:\r\n磁盘已满。"});
    EXPECT_TRUE(d.system.elevatedArguments.empty());
    EXPECT_FALSE(d.view.busy);

    // An entry on no day stops it as it stops 保存退出.
    LockedDialog noDay;
    noDay.data->alList[0]->weekdays = 0;
    noDay.view.notices.clear();
    noDay.c->bbsvadminClick();
    EXPECT_EQ(noDay.view.notices, std::vector<std::string>{NoDayEntryMessage(1)});
    EXPECT_TRUE(noDay.system.elevatedArguments.empty());
    EXPECT_EQ(noDay.system.tempsMade, 0);
}

// The elevated process on its own: what it reads, keeps and leaves.
TEST(AlsetElevatedSave, ElevatedProcessKeepsThePasswordAndLeavesTheReasonOfAFailure) {
    testing::Bench bench;
    testing::MemoryRecord record;
    bench.file.content = "[OPT]\r\nedpwd=REAL\r\ntimerval=3\r\n[ALSET_1]\r\nmode=AM_POWEROFF\r\n";
    DataEnv env = bench.Env();
    env.record = &record;
    TdataM data(env);
    data.LoadSettings(false, false);

    // Entries from a file that carries another password and tick: only the
    // entries count.
    testing::FakeFile entries;
    entries.content = "[OPT]\r\nedpwd=OTHER\r\ntimerval=9\r\n"
                      "[ALSET_1]\r\nmode=AM_Remind\r\nbstop=0\r\ndtm1=9:00:00\r\ndtm2=18:00:00\r\nibrmts=5\r\n"
                      "irmts=10\r\niwrmts=45\r\nsremind=a\\nb\r\nsrmpic=0\r\nsrunprg=\r\n"
                      "[ALSET_2]\r\nmode=AM_DORMANCY\r\nbstop=1\r\ndtm1=1:00:00\r\ndtm2=2:00:00\r\nibrmts=3\r\n"
                      "sremind=\r\nsrmpic=0\r\nsrunprg=\r\nweekdays=0000011\r\n";
    EXPECT_EQ(SaveElevated(data, slot::kAccepted, entries), ElevatedResult::Saved);
    EXPECT_EQ(*bench.file.content,
              "[OPT]\r\nedpwd=REAL\r\ntimerval=3\r\n"
              "[ALSET_1]\r\nmode=AM_Remind\r\nbstop=0\r\ndtm1=9:00:00\r\ndtm2=18:00:00\r\nibrmts=5\r\n"
              "irmts=10\r\niwrmts=45\r\nsremind=a\\nb\r\nsrmpic=0\r\nsrunprg=\r\n"
              "[ALSET_2]\r\nmode=AM_DORMANCY\r\nbstop=1\r\ndtm1=1:00:00\r\ndtm2=2:00:00\r\nibrmts=3\r\n"
              "sremind=\r\nsrmpic=0\r\nsrunprg=\r\nweekdays=0000011\r\n");
    EXPECT_NE(record.current.find("settings-saved\t2"), std::string::npos);

    // A file that is gone, and a save that fails: the reason is left.
    testing::FakeFile gone;
    EXPECT_EQ(SaveElevated(data, slot::kAccepted, gone), ElevatedResult::Failed);
    EXPECT_EQ(gone.content.value_or(""), "没有找到要保存的设置。");
    const std::string saved = *bench.file.content;
    bench.file.refuseWrites = true;
    bench.file.reason = "磁盘空间不足。";
    testing::FakeFile again = entries;
    EXPECT_EQ(SaveElevated(data, slot::kAccepted, again), ElevatedResult::Failed);
    EXPECT_EQ(again.content.value_or(""), "磁盘空间不足。");
    EXPECT_EQ(*bench.file.content, saved);
    EXPECT_EQ(record.current.find("settings-saved", record.current.find("settings-saved") + 1), std::string::npos);
}

// ---------------------------------------------------------------------------
// Installed for every user: the machine's Run value starts the program.

TEST(AlsetController, MachineAutostartShowsTickedAndGreyAndNeverTouchesTheUsersValue) {
    for (const AlsetSystem::RunValue own : {AlsetSystem::RunValue::Absent, AlsetSystem::RunValue::Present}) {
        Dialog d;
        d.system.machine = true;
        d.system.run = own;
        d.c->FormShow();
        EXPECT_TRUE(d.view.autoTicked);
        EXPECT_FALSE(d.view.autoEnabled);
        EXPECT_TRUE(d.view.machineWide);
        d.c->chregautoClick(); // a click that reaches it all the same
        d.c->ToolButton5Click();
        EXPECT_TRUE(d.system.writes.empty());
        EXPECT_TRUE(d.view.notices.empty());
    }
    // "/auto" has nothing to add, and ends.
    Dialog autoStart("bemo.exe alset /auto");
    autoStart.system.machine = true;
    autoStart.c->FormShow();
    EXPECT_TRUE(autoStart.system.writes.empty());
    EXPECT_TRUE(autoStart.view.closed);
    EXPECT_TRUE(autoStart.view.notices.empty());

    // Uninstalled meanwhile: 重载设置 gives the box back to the user.
    Dialog d;
    d.system.machine = true;
    d.c->FormShow();
    d.system.machine = false;
    d.c->ToolButton5Click();
    EXPECT_FALSE(d.view.machineWide);
    EXPECT_TRUE(d.view.autoEnabled);
    EXPECT_FALSE(d.view.autoTicked);
    EXPECT_EQ(d.system.run, AlsetSystem::RunValue::Absent);
}

} // namespace
} // namespace bemo

namespace bemo {
namespace {

using testing::MemoryRecord;

// A local time as the record writes it.
double At(int y, int mo, int d, int h, int mi) {
    char b[32];
    std::snprintf(b, sizeof b, "%04d-%02d-%02d %02d:%02d:00", y, mo, d, h, mi);
    return *ParseRecordTime(b);
}

TEST(RecordPage, EventsAndDetailsInTheProgramsWords) {
    struct Case {
        const char* event;
        const char* details;
        const char* shownEvent;
        const char* shownDetails;
    } cases[] = {
        {"start", "", "程序启动", ""},
        {"rest-end", "time", "休息结束", "时间到"},
        {"rest-end", "password", "休息结束", "输入密码提前结束"},
        {"rest-end", "restarted", "休息结束", "休息窗口被关闭，已重新打开"},
        {"password-wrong", "break", "密码错误", "提前结束休息时"},
        {"password-wrong", "cancel-shutdown", "密码错误", "取消关机时"},
        {"rest-start", "20", "开始休息", "20 分钟"},
        {"rest-start", "20 (95 s left)", "开始休息", "20 分钟（回到休息，还剩 95 秒）"},
        {"remind", "休息 5", "提前提醒", "休息，提前 5 分钟"},
        {"pause", "30", "暂停", "30 分钟"},
        {"settings-saved", "3", "保存设置", "共 3 项定时"},
        {"action", "运行程序 C:\\t\\tool.exe", "执行定时", "运行程序 C:\\t\\tool.exe"},
        {"not-running", "from 2026-12-01 16:02:00 to 2026-12-01 17:40:00", "程序未运行",
         "从 2026-12-01 16:02:00 到 17:40:00，共 1 小时 38 分钟"},
        {"clock-jump", "2026-12-01 10:00:00 -> 2026-12-01 12:00:00", "时钟被调",
         "从 2026-12-01 10:00:00 调到 12:00:00（拨快 2 小时）"},
        {"clock-jump", "2026-12-02 10:00:00 -> 2026-12-01 10:00:00", "时钟被调",
         "从 2026-12-02 10:00:00 调到 2026-12-01 10:00:00（拨慢 1 天）"},
        // What the page does not know it shows as it stands.
        {"not-running", "from yesterday to today", "程序未运行", "from yesterday to today"},
        {"rest-start", "20 (many s left)", "开始休息", "20 (many s left)"},
        {"rest-end", "flood", "休息结束", "flood"},
        {"a-later-word", "x", "a-later-word", "x"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EventCaption(c.event), c.shownEvent) << c.event;
        EXPECT_EQ(DetailsCaption(c.event, c.details), c.shownDetails) << c.event << " " << c.details;
    }
    const std::pair<double, const char*> spans[] = {
        {0, "0 分钟"}, {0.25, "不到 1 分钟"}, {45, "45 分钟"}, {120, "2 小时"}, {125, "2 小时 5 分钟"}, {3 * 1440 + 245, "3 天 4 小时"}};
    for (const auto& [minutes, text] : spans) EXPECT_EQ(SpanCaption(minutes), text) << minutes;
}

TEST(RecordPage, NewestFirstAndTheLastWeekByDefault) {
    const double now = At(2026, 12, 13, 9, 0);
    const std::vector<RecordEntry> file = {
        {At(2026, 12, 1, 8, 0), "start", ""},          // twelve days ago
        {At(2026, 12, 6, 9, 0), "remind", "休息 5"},    // exactly a week ago
        {At(2026, 12, 13, 8, 0), "rest-start", "20"},
        {At(2026, 12, 13, 8, 20), "rest-end", "time"},
        {At(2026, 12, 12, 23, 0), "clock-jump", "x"}, // written after the clock went back
        {At(2026, 12, 20, 8, 0), "pause", "30"},      // a clock ahead
    };
    const auto week = RecordRows(file, now, RecordRange::LastWeek);
    ASSERT_EQ(week.size(), 5u);
    EXPECT_EQ(week[0].event, "暂停");
    EXPECT_EQ(week[1].event, "时钟被调");
    EXPECT_EQ(week[2].time, "2026-12-13 08:20:00");
    EXPECT_EQ(week[2].details, "时间到");
    EXPECT_EQ(week[4].event, "提前提醒");
    const auto all = RecordRows(file, now, RecordRange::All);
    ASSERT_EQ(all.size(), 6u);
    EXPECT_EQ(all[5].event, "程序启动");
    EXPECT_EQ(RecordCountCaption(5, RecordRange::LastWeek), "最近 7 天共 5 条");
    EXPECT_EQ(RecordCountCaption(6, RecordRange::All), "共 6 条");
    EXPECT_TRUE(RecordRows({}, now, RecordRange::All).empty());
}

TEST(AlsetController, RecordPageReadsBothFilesEachTimeAndOpensTheFile) {
    Dialog d;
    MemoryRecord record;
    DataEnv env = d.bench.Env();
    env.record = &record;
    d.data = std::make_unique<TdataM>(env);
    d.c = std::make_unique<AlsetController>(*d.data, d.view, d.system, CommandLine("C:\\b\\bemo.exe", "bemo.exe alset"));
    d.bench.clock.now = At(2026, 12, 13, 9, 0);
    record.older = RecordLine(At(2026, 11, 20, 8, 0), "start", "");
    record.current = RecordLine(At(2026, 12, 13, 8, 0), "rest-start", "20") + "torn li";
    d.c->FormShow();
    d.c->RecordPageShow();
    ASSERT_EQ(d.view.recordRows.size(), 1u);
    EXPECT_EQ(d.view.recordRows[0].event, "开始休息");
    EXPECT_EQ(d.view.recordCaption, "最近 7 天共 1 条");
    d.view.recordAll = true;
    d.c->RecordRangeClick();
    ASSERT_EQ(d.view.recordRows.size(), 2u);
    EXPECT_EQ(d.view.recordRows[1].event, "程序启动");
    // What was written while the dialog was open shows the next time the
    // page comes into view.
    record.current = RecordLine(At(2026, 12, 13, 9, 0), "resume", "");
    d.c->RecordPageShow();
    ASSERT_EQ(d.view.recordRows.size(), 2u);
    EXPECT_EQ(d.view.recordRows[0].event, "恢复");
    EXPECT_EQ(d.view.recordCaption, "共 2 条");

    // 打开记录文件: a record that is no file yet is told, not opened.
    record.path = "C:\\b\\bemo.log";
    d.c->bbopenlogClick();
    EXPECT_EQ(d.view.notices, std::vector<std::string>{kNoRecordMessage});
    EXPECT_TRUE(d.system.editorOpens.empty());
    d.system.files.insert(record.path);
    d.c->bbopenlogClick();
    EXPECT_EQ(d.system.editorOpens, std::vector<std::string>{record.path});
    d.system.editorFails = true;
    d.c->bbopenlogClick();
    ASSERT_EQ(d.view.errors.size(), 1u);
    EXPECT_NE(d.view.errors[0].find(record.path), std::string::npos);
}

} // namespace
} // namespace bemo
