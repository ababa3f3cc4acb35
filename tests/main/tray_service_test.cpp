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
class Rig final : public bemo::TrayFormPorts, public bemo::TickHost, public bemo::SystemActions {
public:
    explicit Rig(int timerval = 1, int entries = 2) {
        slot.value = 77; // whatever an earlier process left
        clock.now = kNow;
        file.content = Ini(timerval, entries);
        bemo::DataEnv env;
        env.slot = &slot;
        env.file = &file;
        env.clock = &clock;
        env.codec = &codec;
        data = std::make_unique<bemo::TdataM>(env);
        tray = std::make_unique<bemo::TrayService>(*data, kExe, *this, *this, *this);
    }

    // TrayFormPorts
    void ShowIcon(int index) override { log.push_back("icon " + std::to_string(index)); }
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
    double Now() const override { return kNow; }
    int64_t Monotonic() const override { return 0; }
    void Start(std::string_view line) override {
        bemo::CommandLine cl(kExe, line);
        log.push_back("start " + cl.Arg(1) + " " + cl.Arg(2));
        lines.emplace_back(line);
    }
    void RunAndWait(std::string_view line) override {
        bemo::CommandLine cl(kExe, line);
        log.push_back("run " + cl.Arg(1) + (cl.Count() > 1 ? " " + cl.Arg(2) : "") + " [slot " +
                      std::to_string(slot.value) + "]");
        lines.emplace_back(line);
        if (!answers.empty()) {
            const std::optional<int32_t> a = answers.front();
            answers.pop_front();
            if (a) slot.value = *a;
        }
        if (onChild) onChild();
    }
    void Sleep(int) override {}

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
    std::unique_ptr<bemo::TdataM> data;
    std::unique_ptr<bemo::TrayService> tray;
    Log log;
    std::vector<std::string> lines;
    std::deque<std::optional<int32_t>> answers;
    std::function<void()> onChild;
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

TEST(TrayService, PauseCountsDownThenResumes) {
    Rig rig;
    rig.tray->FormCreate();
    rig.Take();
    rig.answers = {302};
    rig.tray->N8Click();
    EXPECT_EQ(rig.lines.back(), "\"C:\\青禾\\bemo.exe\" alset 1");
    EXPECT_EQ(rig.Take(), (Log{"run alset 1 [slot 1]", "timer1 off", "timer2 60000", "icon 1"}));
    EXPECT_EQ(rig.tray->Timer2Tag(), 2);
    // Resumes on the third tick of Timer2: three minutes for a pause of two.
    rig.tray->Timer2Timer();
    rig.tray->Timer2Timer();
    EXPECT_EQ(rig.Take(), Log{});
    rig.tray->Timer2Timer();
    EXPECT_EQ(rig.Take(), (Log{"timer2 off", "timer1 1000", "icon 0"}));
    EXPECT_TRUE(rig.tray->Timer1Running());

    // A pause of 0 minutes resumes on the first tick.
    rig.answers = {300};
    rig.tray->N8Click();
    rig.Take();
    rig.tray->Timer2Timer();
    EXPECT_EQ(rig.Take(), (Log{"timer2 off", "timer1 1000", "icon 0"}));

    // Refused password (-3), no pause chosen (the 1 written before), or a
    // value below 300: nothing.
    for (std::optional<int32_t> answer : {std::optional<int32_t>(-3), std::optional<int32_t>(), std::optional<int32_t>(299)}) {
        rig.answers = {answer};
        rig.tray->N8Click();
        EXPECT_EQ(rig.Take(), (Log{"run alset 1 [slot 1]"}));
        EXPECT_FALSE(rig.tray->Timer2Enabled());
    }
}

TEST(TrayService, ANewPauseRestartsTheCountdownAndASaveResumesTheSchedule) {
    Rig rig;
    rig.tray->FormCreate();
    rig.answers = {310};
    rig.tray->N8Click();
    rig.tray->Timer2Timer();
    rig.Take();
    // A second pause while paused: the countdown starts again.
    rig.answers = {305};
    rig.tray->N8Click();
    EXPECT_EQ(rig.Take(), (Log{"run alset 1 [slot 1]", "timer2 off", "timer2 60000", "icon 1"}));
    EXPECT_EQ(rig.tray->Timer2Tag(), 5);

    // A save while paused: the schedule runs again at once, the countdown
    // and the paused icon stay until it ends.
    rig.answers = {100};
    rig.tray->N1Click();
    EXPECT_EQ(rig.Take(), (Log{"run alset [slot 4]", "timer1 1000"}));
    EXPECT_TRUE(rig.tray->Timer1Running());
    EXPECT_TRUE(rig.tray->Timer2Enabled());
    for (int i = 0; i < 5; ++i) rig.tray->Timer2Timer();
    EXPECT_EQ(rig.Take(), Log{});
    rig.tray->Timer2Timer();
    EXPECT_EQ(rig.Take(), (Log{"timer2 off", "icon 0"}));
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
