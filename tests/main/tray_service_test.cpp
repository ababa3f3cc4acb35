// The tray form's logic: start-up, the menu commands with their children
// and slot values, the reload after a save and the pause service. Children
// are scripted: each one "runs" by leaving a value in the slot, or nothing.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/data.h"
#include "launcher/cmdline.h"
#include "main/tray_service.h"
#include "support/fakes.h"

namespace {

using Log = std::vector<std::string>;
const std::string kExe = "C:\\青禾\\bemo.exe";

// 09:30, inside the entries' windows.
constexpr double kNow = 45000.3958333;

std::string Ini(int timerval, int entries) {
    std::string s = "[OPT]\r\nedpwd=OT00MVo=\r\ntimerval=" + std::to_string(timerval) + "\r\n";
    for (int i = 1; i <= entries; ++i)
        s += "[ALSET_" + std::to_string(i) + "]\r\nmode=AM_DORMANCY\r\ndtm1=9:00:00\r\ndtm2=10:00:00\r\n";
    return s;
}

// The form, the children and the actions, recording what happens in order.
class Rig final : public bemo::TrayFormPorts,
                  public bemo::TickHost,
                  public bemo::DialogHost,
                  public bemo::SystemActions {
public:
    explicit Rig(int timerval = 1, int entries = 2, std::string ini = {}) {
        slot.value = 77; // whatever an earlier process left
        clock.now = kNow;
        file.content = ini.empty() ? Ini(timerval, entries) : ini;
        bemo::DataEnv env;
        env.slot = &slot;
        env.file = &file;
        env.clock = &clock;
        env.codec = &codec;
        env.record = &record;
        data = std::make_unique<bemo::TdataM>(env);
        tray = std::make_unique<bemo::TrayService>(*data, kExe, *this, *this, *this, *this);
    }

    // TrayFormPorts
    void ShowIcon(int index) override {
        log.push_back("icon " + std::to_string(index));
        if (index == 0) runningIconAt = monotonic;
    }
    void ShowTip(std::string_view text) override { log.push_back("tip " + std::string(text)); }
    void HideApplication() override { log.push_back("hide"); }
    void SetTimer1(bool running, uint32_t ms) override {
        log.push_back(running ? "timer1 " + std::to_string(ms) : "timer1 off");
    }
    void SetTimer2(bool running, uint32_t ms) override {
        log.push_back(running ? "timer2 " + std::to_string(ms) : "timer2 off");
    }
    void Close() override { log.push_back("close"); }

    // TickHost: the children. A waited-for child sees the slot as the tray
    // left it and answers with the next scripted value (none: it ended
    // without writing, as a killed dialog does).
    double Now() const override { return kNow + static_cast<double>(monotonic) / 86400000.0; }
    int64_t Monotonic() const override { return monotonic; }
    void Start(std::string_view line) override {
        bemo::CommandLine cl(kExe, line);
        log.push_back("start " + cl.Arg(1) + " " + cl.Arg(2));
        lines.emplace_back(line);
    }
    void RunAndWait(std::string_view line) override {
        Launch(line);
        Answer();
    }
    void Launch(std::string_view line) {
        bemo::CommandLine cl(kExe, line);
        log.push_back("run " + cl.Arg(1) + (cl.Count() > 1 ? " " + cl.Arg(2) : "") + " [slot " +
                      std::to_string(slot.value) + "]");
        lines.emplace_back(line);
    }
    void Answer() {
        if (!answers.empty()) {
            const std::optional<int32_t> a = answers.front();
            answers.pop_front();
            if (a) slot.value = *a;
        }
        if (onChild) onChild();
    }
    void Sleep(int ms) override { monotonic += ms; }

    // DialogHost: a dialog runs `whileOpen` (the tray's timers firing
    // meanwhile), then answers as a waited-for child does, unless the tray
    // ended it.
    void RunDialog(std::string_view line) override {
        Launch(line);
        dialogOpen = true;
        dialogEnded = false;
        if (whileOpen) whileOpen();
        if (!dialogEnded) Answer();
        dialogOpen = false;
    }
    void EndDialog() override {
        log.push_back(dialogOpen ? "end dialog" : "end no dialog");
        dialogEnded = true;
    }

    // SystemActions
    void TimedShutdown() override { log.push_back("shutdown timed"); }
    void ImmediateShutdown() override { log.push_back("shutdown now"); }
    void ForcedRestart() override { log.push_back("restart"); }
    void CancelShutdown() override { log.push_back("cancel shutdown"); }
    void Hibernate() override { log.push_back("hibernate"); }
    void Standby() override { log.push_back("standby"); }
    void ForcedLogoff() override { log.push_back("logoff"); }
    void RunFile(std::string_view f) override { log.push_back("run file " + std::string(f)); }
    void CloseAllWindows() override { log.push_back("close all"); }
    void ShowDesktop() override { log.push_back("desktop"); }

    Log Take() {
        Log out;
        out.swap(log);
        return out;
    }

    bemo::testing::FakeSlot slot;
    bemo::testing::FakeFile file;
    bemo::testing::FakeClock clock;
    bemo::testing::IdentityCodec codec;
    bemo::testing::MemoryRecord record;
    std::unique_ptr<bemo::TdataM> data;
    std::unique_ptr<bemo::TrayService> tray;
    Log log;
    std::vector<std::string> lines;
    std::deque<std::optional<int32_t>> answers;
    std::function<void()> onChild;
    std::function<void()> whileOpen;
    bool dialogOpen = false;
    bool dialogEnded = false;
    int64_t monotonic = 0;
    int64_t runningIconAt = -1; // when icon 0 was last shown
};

} // namespace

TEST(TrayService, StartUpInOrder) {
    Rig rig(2, 3);
    rig.tray->FormCreate();
    EXPECT_EQ(rig.Take(), (Log{"icon 0", "hide", "timer1 2000"}));
    EXPECT_EQ(rig.slot.value, 0);
    EXPECT_EQ(rig.data->alList.size(), 3u);
    EXPECT_TRUE(rig.tray->Timer1Running());
}

TEST(TrayService, ATickPeriodOfZeroOrBelowNeverStartsTheTimer) {
    for (int period : {0, -1, -60}) {
        SCOPED_TRACE(period);
        Rig rig(period, 1);
        rig.tray->FormCreate();
        EXPECT_EQ(rig.Take(), (Log{"icon 0", "hide", "timer1 off"}));
        EXPECT_FALSE(rig.tray->Timer1Running());
    }
    // A period the system timer cannot hold gets the longest it can.
    Rig rig(3000000, 0);
    rig.tray->FormCreate();
    EXPECT_EQ(rig.tray->Timer1Interval(), bemo::TrayService::kLongestInterval);
}

TEST(TrayService, SettingsSavedReloadsTheSchedule) {
    Rig rig(1, 1);
    rig.tray->FormCreate();
    rig.Take();
    // The dialog saves a new period and a second entry.
    rig.answers = {100};
    rig.onChild = [&] { rig.file.content = Ini(5, 2); };
    rig.tray->N1Click();
    EXPECT_EQ(rig.Take(), (Log{"run alset [slot 4]", "timer1 off", "timer1 5000"}));
    EXPECT_EQ(rig.lines.back(), "\"C:\\青禾\\bemo.exe\" alset ");
    EXPECT_EQ(rig.slot.value, 1);
    EXPECT_EQ(rig.data->alList.size(), 2u);

    // Closed without saving (0), refused (-3), or ended without a word:
    // nothing changes.
    rig.onChild = [&] { rig.file.content = Ini(7, 0); };
    for (std::optional<int32_t> answer : {std::optional<int32_t>(0), std::optional<int32_t>(-3),
                                          std::optional<int32_t>()}) {
        rig.answers = {answer};
        rig.tray->N1Click();
        EXPECT_EQ(rig.Take(), (Log{"run alset [slot 4]"}));
        EXPECT_EQ(rig.data->alList.size(), 2u);
        EXPECT_EQ(rig.tray->Timer1Interval(), 5000u);
    }
}

// A pause of m minutes ends m + 1 minutes after it was confirmed, on the
// clock that counts sleep: timer messages that come late, a sleep, or a
// dialog that keeps the tray waiting neither lengthen nor shorten it.
TEST(TrayService, APauseLastsItsTime) {
    struct Case {
        const char* name;
        int32_t answer;
        std::function<void(Rig&)> meanwhile; // what happens after the pause began
        int64_t resumedAt;                   // monotonic ms at which the icon is 0 again
    };
    const auto timerEvery = [](int64_t ms, int64_t until) {
        return [=](Rig& r) {
            while (r.monotonic < until && r.tray->Timer2Enabled()) {
                r.monotonic += ms;
                r.tray->Timer2Timer();
            }
        };
    };
    const Case cases[] = {
        {"timer messages on time", 302, timerEvery(60000, 600000), 180000},
        {"a pause of 0 minutes lasts one", 300, timerEvery(60000, 600000), 60000},
        {"timer messages late", 302, timerEvery(100000, 600000), 200000},
        {"timer messages early change nothing", 301, timerEvery(7000, 600000), 126000},
        {"a sleep of two hours over a pause of 30 minutes", 330,
         [](Rig& r) {
             r.monotonic += 60000;
             r.tray->Timer2Timer();
             r.monotonic += 2 * 3600000;
             r.tray->ClockMoved(); // the resume
         },
         2 * 3600000 + 60000},
        {"a settings dialog open for 40 minutes", 330,
         [](Rig& r) {
             r.answers = {0};
             r.whileOpen = [&r] {
                 for (int i = 0; i < 40; ++i) {
                     r.monotonic += 60000;
                     r.tray->Timer2Timer();
                 }
             };
             r.tray->N1Click();
         },
         31 * 60000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        rig.tray->FormCreate();
        rig.Take();
        rig.answers = {c.answer};
        rig.tray->N8Click();
        EXPECT_EQ(rig.lines.back(), "\"C:\\青禾\\bemo.exe\" alset 1");
        const int32_t minutes = c.answer - 300 + 1;
        EXPECT_EQ(rig.Take(), (Log{"run alset 1 [slot 1]", "timer1 off", "timer2 60000", "icon 1",
                                   "tip " + bemo::PausedTip(kNow, kNow + minutes / 1440.0)}));
        EXPECT_EQ(rig.tray->Timer2Tag(), minutes);
        c.meanwhile(rig);
        EXPECT_FALSE(rig.tray->Timer2Enabled());
        EXPECT_TRUE(rig.tray->Timer1Running());
        const Log log = rig.Take();
        EXPECT_NE(std::find(log.begin(), log.end(), "tip 定时控制"), log.end());
        EXPECT_EQ(rig.runningIconAt, c.resumedAt);
    }
}

TEST(TrayService, PausedTipSaysUntilWhen) {
    struct Case {
        double now, resume;
        const char* tip;
    };
    const Case cases[] = {
        {45000.0 + 9.5 / 24, 45000.0 + 10.0 / 24, "定时控制 - 暂停至 10:00"},
        // Rounded up to the minute: never a time before the pause's end.
        {45000.0 + 9.5 / 24, 45000.0 + 9.5 / 24 + 61.0 / 86400, "定时控制 - 暂停至 09:32"},
        {45000.0 + 23.0 / 24, 45001.0 + 1.0 / 24, "定时控制 - 暂停至 3月16日 01:00"},
        {45016.0 + 23.5 / 24, 45017.0 + 0.25 / 24, "定时控制 - 暂停至 4月1日 00:15"},
        {45291.0 + 22.0 / 24, 45292.0 + 0.5 / 24, "定时控制 - 暂停至 1月1日 00:30"},
    };
    for (const Case& c : cases) EXPECT_EQ(bemo::PausedTip(c.now, c.resume), c.tip);
}

TEST(TrayService, ANewPauseStartsAgainAndASaveResumesTheSchedule) {
    Rig rig;
    rig.tray->FormCreate();
    rig.answers = {310};
    rig.tray->N8Click();
    rig.monotonic += 60000;
    rig.tray->Timer2Timer();
    rig.Take();
    // A second pause while paused: its own time from now.
    rig.answers = {305};
    rig.tray->N8Click();
    EXPECT_EQ(rig.Take(), (Log{"run alset 1 [slot 1]", "timer2 off", "timer2 60000", "icon 1",
                               "tip 定时控制 - 暂停至 09:37"}));
    EXPECT_EQ(rig.tray->Timer2Tag(), 6);

    // A save while paused: the schedule runs again at once, the countdown
    // and the paused icon stay until it ends.
    rig.answers = {100};
    rig.tray->N1Click();
    EXPECT_EQ(rig.Take(), (Log{"run alset [slot 4]", "timer1 1000"}));
    EXPECT_TRUE(rig.tray->Timer1Running());
    EXPECT_TRUE(rig.tray->Timer2Enabled());
    rig.monotonic += 6 * 60000 - 1;
    rig.tray->Timer2Timer();
    EXPECT_EQ(rig.Take(), (Log{"timer2 1"}));
    rig.monotonic += 1;
    rig.tray->Timer2Timer();
    EXPECT_EQ(rig.Take(), (Log{"timer2 off", "icon 0", "tip 定时控制"}));

    // Refused password (-3), no pause chosen (the 1 written before), or a
    // value below 300: nothing.
    for (std::optional<int32_t> answer : {std::optional<int32_t>(-3), std::optional<int32_t>(), std::optional<int32_t>(299)}) {
        rig.answers = {answer};
        rig.tray->N8Click();
        EXPECT_EQ(rig.Take(), (Log{"run alset 1 [slot 1]"}));
        EXPECT_FALSE(rig.tray->Timer2Enabled());
    }
}

TEST(TrayService, PasswordCommands) {
    struct Case {
        const char* name;
        void (bemo::TrayService::*click)();
        std::optional<int32_t> answer;
        Log log;
    };
    const Case cases[] = {
        {"cancel shutdown, accepted", &bemo::TrayService::N9Click, 3,
         {"run passwd aa [slot 4]", "cancel shutdown"}},
        {"cancel shutdown, refused", &bemo::TrayService::N9Click, -3,
         {"run passwd aa [slot 4]", "start remind 密码错误-3"}},
        {"cancel shutdown, cancelled", &bemo::TrayService::N9Click, 4, {"run passwd aa [slot 4]"}},
        {"cancel shutdown, dialog killed", &bemo::TrayService::N9Click, std::nullopt, {"run passwd aa [slot 4]"}},
        {"exit, accepted", &bemo::TrayService::N2Click, 3, {"run passwd aa [slot 4]", "close"}},
        {"exit, refused", &bemo::TrayService::N2Click, -3, {"run passwd aa [slot 4]", "start remind 密码错误-3"}},
        {"exit, dialog killed", &bemo::TrayService::N2Click, std::nullopt, {"run passwd aa [slot 4]"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        rig.tray->FormCreate();
        // An earlier exchange accepted a password.
        rig.slot.value = 3;
        rig.Take();
        rig.answers = {c.answer};
        (rig.tray.get()->*c.click)();
        EXPECT_EQ(rig.Take(), c.log);
        EXPECT_EQ(rig.lines.front(), "\"C:\\青禾\\bemo.exe\" passwd aa");
        if (c.answer == -3) {
            EXPECT_EQ(rig.lines.back(), "\"C:\\青禾\\bemo.exe\" remind 密码错误-3 0");
        }
    }
}

// While the tray waits for a dialog its schedule runs: a power action and a
// run entry happen at their time with the dialog open, and a break that
// falls due ends the dialog first, so that the dialog's answer and the
// break's never meet in the slot. The dialog's answer is what it left when
// it ended: nothing (the tray's "cancelled" or "no pause") unless it had
// answered just before.
TEST(TrayService, TheScheduleRunsWhileADialogIsOpen) {
    // 09:30:30 a timed shutdown and a program, 09:31 a break of a minute.
    const std::string ini =
        "[OPT]\r\nedpwd=OT00MVo=\r\ntimerval=1\r\n"
        "[ALSET_1]\r\nmode=AM_POWEROFF\r\ndtm1=9:30:30\r\ndtm2=9:31:00\r\n"
        "[ALSET_2]\r\nmode=AM_RUNPRG\r\ndtm1=9:30:30\r\ndtm2=9:31:00\r\nsrunprg=C:\\a.exe\r\n"
        "[ALSET_3]\r\nmode=AM_REMIND\r\ndtm1=9:31:00\r\ndtm2=9:32:00\r\nirmts=1\r\niwrmts=10\r\n";
    struct Case {
        const char* name;
        void (bemo::TrayService::*click)();
        std::optional<int32_t> answeredBeforeBreak; // written by the dialog at 09:30:20
        Log log;
    };
    const Log during = {"shutdown timed", "run file C:\\a.exe", "end dialog", "run rest 1 [slot 0]"};
    const auto with = [&](Log head, Log tail) {
        head.insert(head.end(), during.begin(), during.end());
        head.insert(head.end(), tail.begin(), tail.end());
        return head;
    };
    const Case cases[] = {
        {"exit dialog left open", &bemo::TrayService::N2Click, std::nullopt, with({"run passwd aa [slot 4]"}, {})},
        {"exit password typed just before the break", &bemo::TrayService::N2Click, 3,
         with({"run passwd aa [slot 4]"}, {"close"})},
        {"a wrong password just before the break", &bemo::TrayService::N9Click, -3,
         with({"run passwd aa [slot 4]"}, {"start remind 密码错误-3"})},
        {"pause page left open", &bemo::TrayService::N8Click, std::nullopt, with({"run alset 1 [slot 1]"}, {})},
        {"pause confirmed just before the break", &bemo::TrayService::N8Click, 310,
         with({"run alset 1 [slot 1]"}, {"icon 1", "tip 定时控制 - 暂停至 09:44"})},
        {"settings left open", &bemo::TrayService::N1Click, 0, with({"run alset [slot 4]"}, {})},
        {"settings saved just before the break", &bemo::TrayService::N1Click, 100,
         with({"run alset [slot 4]"}, {})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig(1, 0, ini);
        rig.tray->FormCreate();
        rig.Take();
        rig.answers = {1}; // the break runs out
        rig.whileOpen = [&] {
            for (int s = 0; s < 120; ++s) {
                rig.monotonic += 1000;
                if (s == 20 && c.answeredBeforeBreak) {
                    rig.slot.value = *c.answeredBeforeBreak;
                    if (*c.answeredBeforeBreak == 100) rig.file.content = Ini(1, 4);
                }
                rig.tray->Timer1Timer();
            }
        };
        (rig.tray.get()->*c.click)();
        Log log;
        for (const std::string& line : rig.Take())
            if (line.rfind("timer", 0) != 0) log.push_back(line);
        EXPECT_EQ(log, c.log);
        // A save that began before the break is loaded after it.
        EXPECT_EQ(rig.data->alList.size(), c.answeredBeforeBreak == 100 ? 4u : 3u);
        EXPECT_TRUE(rig.answers.empty());
    }
    // With no dialog open the break ends nothing.
    Rig rig(1, 0, ini);
    rig.tray->FormCreate();
    rig.answers = {1};
    for (int s = 0; s < 120; ++s) {
        rig.monotonic += 1000;
        rig.tray->Timer1Timer();
    }
    EXPECT_EQ(std::count(rig.log.begin(), rig.log.end(), "end dialog") +
                  std::count(rig.log.begin(), rig.log.end(), "end no dialog"),
              0);
}

// What the tray writes into the record, in order: its start, reminders,
// actions and breaks from the tick, wrong passwords with where they were
// typed (never the text), a pause and its end, and its exit.
TEST(TrayService, WritesTheRecord) {
    const std::string ini =
        "[OPT]\r\nedpwd=OT00MVo=\r\ntimerval=1\r\n"
        "[ALSET_1]\r\nmode=AM_POWEROFF\r\ndtm1=9:30:30\r\ndtm2=9:31:00\r\n"
        "[ALSET_2]\r\nmode=AM_REMIND\r\ndtm1=9:31:00\r\ndtm2=9:32:00\r\nirmts=2\r\niwrmts=10\r\n"
        "[ALSET_3]\r\nmode=AM_RUNPRG\r\ndtm1=9:33:00\r\ndtm2=9:34:00\r\nibrmts=1\r\nsrunprg=C:\\a.exe\r\n";
    Rig rig(1, 0, ini);
    rig.tray->FormCreate();
    rig.answers = {12, 2, 1}; // 关机 in the break, then killed, then over
    for (int s = 0; s < 300; ++s) {
        rig.monotonic += 1000;
        rig.tray->Timer1Timer();
    }
    rig.answers = {-3};
    rig.tray->N2Click();
    rig.answers = {-3};
    rig.tray->N9Click();
    rig.answers = {3};
    rig.tray->N9Click();
    rig.answers = {304};
    rig.tray->N8Click();
    rig.monotonic += 5 * 60000;
    rig.tray->Timer2Timer();
    rig.answers = {3};
    rig.tray->N2Click();
    Log events;
    for (const bemo::RecordEntry& e : bemo::ParseRecord(rig.record.current))
        events.push_back(e.event + (e.details.empty() ? "" : " " + e.details));
    EXPECT_EQ(events, (Log{"start", "action 关机", "rest-start 2", "rest-end shutdown", "rest-start 2 (60 s left)",
                           "rest-end restarted", "rest-start 2", "remind 运行程序 1", "action 运行程序 C:\\a.exe",
                           "password-wrong exit", "password-wrong cancel-shutdown", "cancel-shutdown", "pause 4",
                           "resume", "exit"}));
}

TEST(TrayService, CommandsWithoutPassword) {
    Rig rig;
    rig.tray->FormCreate();
    rig.Take();
    rig.tray->aaaa1Click();
    rig.tray->NdeskClick();
    rig.tray->NcloseallClick();
    rig.tray->N4Click();
    rig.tray->N5Click();
    rig.tray->N6Click();
    EXPECT_EQ(rig.Take(), (Log{"start remind 青禾定时 1.0.0\\n\\n按时休息、定时关机的托盘小助手.\\n\\n青禾工作室 出品",
                               "desktop", "close all", "shutdown timed", "hibernate", "standby"}));
    EXPECT_EQ(rig.lines.front(), "\"C:\\青禾\\bemo.exe\" remind  \"青禾定时 1.0.0\\n\\n按时休息、定时关机的托盘小助手."
                                 "\\n\\n青禾工作室 出品\" 0 关于...");
}
