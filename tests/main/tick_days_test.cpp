// Two weeks of the tray's schedule, loaded from a settings file the way the
// tray loads it, on a timer that ticks at a random phase with jitter, with
// nights' sleeps inside a lead and inside a break, and clocks set back and
// forward, announced by the system or not. Each entry runs alone so that
// its days can be checked against its plain timetable. Then the whole
// table at once through the tray service, once with a timer that ticks
// every second whatever the tray asks for and once with the timer the tray
// arms, which sleeps while nothing can happen: the same reminders, events
// and breaks at the same moments, with far fewer wake-ups.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "data/data.h"
#include "support/fakes.h"
#include "launcher/cmdline.h"
#include "main/tick.h"
#include "main/tray_service.h"

namespace {

using bemo::testing::FakeFile;
using bemo::testing::FakeSlot;

constexpr int64_t kMsPerDay = 86400000;
constexpr int64_t kHour = 3600000;
constexpr int64_t kMinute = 60000;
constexpr int64_t kDay0 = 45000;
constexpr int kDays = 15; // the start day and fourteen whole days
const std::string kExe = "C:\\bemo\\bemo.exe";

int64_t Tod(const std::string& hms) {
    int h = 0, m = 0, s = 0;
    std::sscanf(hms.c_str(), "%d:%d:%d", &h, &m, &s);
    return ((h * 60LL + m) * 60 + s) * 1000;
}

std::string Stamp(int64_t wall) {
    const int64_t ms = wall % kMsPerDay;
    char buf[48];
    std::snprintf(buf, sizeof buf, "day %lld %02lld:%02lld:%02lld.%03lld", static_cast<long long>(wall / kMsPerDay - kDay0),
                  static_cast<long long>(ms / kHour), static_cast<long long>(ms / kMinute % 60),
                  static_cast<long long>(ms / 1000 % 60), static_cast<long long>(ms % 1000));
    return buf;
}

struct Record {
    bool event = false; // otherwise a reminder
    int64_t wall = 0;
    int64_t real = 0;
};

// The machine: a real clock that only runs forward, a wall clock that can
// be set, a timer at a random phase with ±200 ms of jitter, and the tray's
// children and actions, recorded.
class Machine final : public bemo::TickHost, public bemo::SystemActions, public bemo::Clock {
public:
    Machine(const std::string& ini, int64_t startWall, uint32_t seed) : rng_(seed) {
        file_.content = ini;
        bemo::DataEnv env;
        env.slot = &slot_;
        env.file = &file_;
        env.clock = this;
        data = std::make_unique<bemo::TdataM>(env);
        tick = std::make_unique<bemo::SchedulerTick>(*data, kExe, *this, *this);
        real_ = 7 * kMsPerDay; // the machine has been up for a week
        offset_ = startWall - real_;
        phase_ = std::uniform_int_distribution<int64_t>(0, 999)(rng_);
        data->LoadSettings(true, true);
    }

    int64_t Wall() const { return real_ + offset_; }

    // Ticks until the wall clock reaches `wall`.
    void RunUntilWall(int64_t wall) {
        std::uniform_int_distribution<int64_t> jitter(-200, 200);
        while (Wall() < wall) {
            const int64_t slot = std::max(tickSlot_ + 1, (real_ - phase_) / 1000 + 1);
            const int64_t at = std::max(real_, phase_ + slot * 1000 + jitter(rng_));
            tickSlot_ = slot;
            if (at + offset_ > wall) {
                real_ = wall - offset_;
                return;
            }
            real_ = at;
            tick->Timer1Timer();
        }
    }

    // The machine sleeps; on resume the system tells the tray.
    void SleepFor(int64_t ms) {
        real_ += ms;
        tick->ClockMoved();
    }
    // The next break lasts this much longer: the machine slept inside it.
    void SleepInNextBreak(int64_t ms) { sleepInBreak_ = ms; }
    void SetClock(int64_t by, bool announced) {
        offset_ += by;
        if (announced) tick->ClockMoved();
    }

    // TickHost
    double Now() const override {
        const int64_t w = Wall();
        return static_cast<double>(w / kMsPerDay) + static_cast<double>(w % kMsPerDay) / kMsPerDay;
    }
    int64_t Monotonic() const override { return real_; }
    void Start(std::string_view line) override {
        EXPECT_EQ(bemo::CommandLine(kExe, line).Arg(1), "remind");
        records.push_back({false, Wall(), real_});
    }
    void RunAndWait(std::string_view line) override {
        const bemo::CommandLine cl(kExe, line);
        EXPECT_EQ(cl.Arg(1), "rest");
        records.push_back({true, Wall(), real_});
        real_ += std::stoll(cl.Arg(2)) * kMinute;
        if (sleepInBreak_) {
            real_ += sleepInBreak_;
            sleepInBreak_ = 0;
            tick->ClockMoved(); // the resume message waits until the tick is over
        }
        slot_.value = 1;
    }
    void Sleep(int ms) override { real_ += ms; }

    // SystemActions: every one is the entry's event.
    void TimedShutdown() override { Event(); }
    void ImmediateShutdown() override { ADD_FAILURE() << "immediate shutdown"; }
    void ForcedRestart() override { Event(); }
    void CancelShutdown() override { ADD_FAILURE() << "cancel"; }
    void Hibernate() override { Event(); }
    void Standby() override { Event(); }
    void ForcedLogoff() override { Event(); }
    void RunFile(std::string_view) override { Event(); }
    void CloseAllWindows() override { ADD_FAILURE() << "close all"; }
    void ShowDesktop() override { ADD_FAILURE() << "desktop"; }

    std::vector<Record> records;
    std::unique_ptr<bemo::TdataM> data;
    std::unique_ptr<bemo::SchedulerTick> tick;

private:
    void Event() { records.push_back({true, Wall(), real_}); }

    std::mt19937 rng_;
    FakeSlot slot_;
    FakeFile file_;
    int64_t real_ = 0;
    int64_t offset_ = 0;
    int64_t phase_ = 0;
    int64_t tickSlot_ = 0;
    int64_t sleepInBreak_ = 0;
};

struct Entry {
    const char* name;
    const char* mode;
    const char* dtm1;
    const char* dtm2;
    int ibrmts, irmts, iwrmts;
    // The events of an ordinary day, as the wall clock shows them (an event
    // after midnight belongs to the day whose date it bears).
    std::vector<std::string> day;
    // The events of the start day: the tray starts at 15:30.
    std::vector<std::string> startDay;
};

std::string Ini(const Entry& e) {
    return std::string("[OPT]\r\nedpwd=x\r\n[ALSET_1]\r\nmode=") + e.mode + "\r\nbstop=0\r\ndtm1=" + e.dtm1 +
           "\r\ndtm2=" + e.dtm2 + "\r\nibrmts=" + std::to_string(e.ibrmts) + "\r\nirmts=" + std::to_string(e.irmts) +
           "\r\niwrmts=" + std::to_string(e.iwrmts) + "\r\nsremind=\r\nsrmpic=0\r\nsrunprg=C:\\x\\a.exe\r\n";
}

const Entry kEntries[] = {
    {"a window of no length with a lead", "AM_RUNPRG", "7:00:00", "7:00:00", 1, 0, 0, {"07:00:00"}, {}},
    {"a lead longer than the window", "AM_DORMANCY", "7:30:00", "7:26:00", 5, 0, 0, {"07:30:00"}, {}},
    {"a window ending before the due tick", "AM_LOGOUT", "8:00:00", "7:59:59", 2, 0, 0, {"08:00:00"}, {}},
    {"a window without a lead", "AM_WAIT", "6:00:00", "6:05:00", 0, 0, 0, {"06:00:00"}, {}},
    {"a lead that starts before midnight", "AM_REBOOT", "0:03:00", "0:05:00", 10, 0, 0, {"00:03:00"}, {}},
    {"a rotation that lands in the last minutes of the window (and a late load)", "AM_Remind", "14:00:00",
     "16:00:00", 5, 10, 52, {"14:00:00", "15:02:00", "16:04:00"}, {}},
    {"a rest across midnight", "AM_Remind", "22:00:00", "23:59:59", 5, 40, 75, {"22:00:00", "23:55:00"},
     {"22:00:00", "23:55:00"}},
};

// What happens to the machine on which day.
enum class Disturbance { None, SleepInLead, SleepInBreak, SetBackAnnounced, SetBackSilent, ForwardAnnounced, ForwardSilent };
const std::map<int, Disturbance> kPlan = {
    {2, Disturbance::SleepInLead},       {4, Disturbance::SleepInBreak},   {6, Disturbance::SetBackAnnounced},
    {9, Disturbance::SetBackSilent},     {11, Disturbance::ForwardAnnounced}, {12, Disturbance::ForwardSilent},
};
// Days whose events may fall short of the timetable (the machine slept
// through them); on every other day the timetable holds exactly.
bool MayMiss(int day) { return day == 2 || day == 4; }

int64_t At(int day, const std::string& tod) { return (kDay0 + day) * kMsPerDay + Tod(tod); }

// Runs one entry through the days and returns its records.
std::vector<Record> Simulate(const Entry& e, uint32_t seed) {
    Machine m(Ini(e), At(0, "15:30:00"), seed);
    const int64_t lead = e.ibrmts * kMinute;
    const std::string first = e.day.front();
    const std::string last = e.day.back();
    // The first reminder of a day, on the wall clock (the evening before
    // for a lead across midnight).
    auto firstReminder = [&](int day) { return At(day, first) - lead; };
    // When each day's disturbance comes, on the wall clock, in time order.
    std::vector<std::pair<int64_t, Disturbance>> plan;
    for (const auto& [day, d] : kPlan) {
        switch (d) {
        case Disturbance::SleepInLead: plan.emplace_back(firstReminder(day) + (lead ? 30000 : -30000), d); break;
        case Disturbance::SleepInBreak:
            if (e.irmts > 0) plan.emplace_back(firstReminder(day) - kMinute, d);
            break;
        case Disturbance::SetBackAnnounced:
        case Disturbance::SetBackSilent: plan.emplace_back(At(day, last) + 10 * kMinute, d); break;
        case Disturbance::ForwardAnnounced:
        case Disturbance::ForwardSilent: plan.emplace_back(firstReminder(day) - 2 * kHour, d); break;
        case Disturbance::None: break;
        }
    }
    for (const auto& [wall, d] : plan) {
        m.RunUntilWall(wall);
        switch (d) {
        case Disturbance::SleepInLead: m.SleepFor(3 * kHour); break;
        case Disturbance::SleepInBreak: m.SleepInNextBreak(2 * kHour + 30 * kMinute); break;
        case Disturbance::SetBackAnnounced: m.SetClock(-kHour, true); break;
        case Disturbance::SetBackSilent: m.SetClock(-kHour, false); break;
        case Disturbance::ForwardAnnounced: m.SetClock(kHour, true); break;
        case Disturbance::ForwardSilent: m.SetClock(kHour, false); break;
        case Disturbance::None: break;
        }
    }
    m.RunUntilWall(At(kDays, "12:00:00"));
    return m.records;
}

// The window of the entry that a moment lies in: [start - lead, end] of its
// date, the part before midnight of a lead on the evening before.
bool InsideWindow(const Entry& e, int64_t wall) {
    const int64_t open = Tod(e.dtm1) - e.ibrmts * kMinute;
    const int64_t close = Tod(e.dtm2);
    const int64_t t = wall % kMsPerDay;
    return (open <= t && t <= close) || (open < 0 && t >= open + kMsPerDay);
}

class ScheduleOverDays : public ::testing::TestWithParam<uint32_t> {};

TEST_P(ScheduleOverDays, EveryEventOnceOnTimeAfterItsReminder) {
    for (const Entry& e : kEntries) {
        SCOPED_TRACE(e.name);
        const std::vector<Record> records = Simulate(e, GetParam());
        const int64_t lead = e.ibrmts * kMinute;
        size_t events = 0;

        // Every event after its reminder, by the lead on the real clock to
        // within two ticks, with no other event between them; inside its
        // window, or announced inside it.
        const Record* reminder = nullptr;
        for (const Record& r : records) {
            if (!r.event) {
                reminder = &r;
                continue;
            }
            ++events;
            SCOPED_TRACE("event at " + Stamp(r.wall));
            if (lead > 0) {
                ASSERT_NE(reminder, nullptr) << "an event without its reminder";
                EXPECT_NEAR(static_cast<double>(r.real - reminder->real), static_cast<double>(lead), 2000.0);
                EXPECT_TRUE(InsideWindow(e, reminder->wall)) << "announced outside its window";
            } else {
                EXPECT_TRUE(InsideWindow(e, r.wall)) << "outside its window";
            }
            reminder = nullptr;
        }

        // Each day's events against the timetable: exactly, or on days the
        // machine slept, a part of it. No event twice.
        for (int day = 0; day < kDays; ++day) {
            SCOPED_TRACE("day " + std::to_string(day));
            std::vector<int64_t> got;
            for (const Record& r : records)
                if (r.event && r.wall / kMsPerDay == kDay0 + day) got.push_back(r.wall);
            const std::vector<std::string>& plan = day == 0 ? e.startDay : e.day;
            std::vector<bool> used(plan.size(), false);
            for (const int64_t w : got) {
                bool matched = false;
                for (size_t i = 0; i < plan.size() && !matched; ++i) {
                    // Each rotation may add up to two ticks to the next.
                    const int64_t tolerance = 2000 * static_cast<int64_t>(i + 1);
                    if (!used[i] && w >= At(day, plan[i]) - tolerance && w <= At(day, plan[i]) + tolerance)
                        used[i] = matched = true;
                }
                EXPECT_TRUE(matched) << "unplanned or repeated event at " << Stamp(w);
            }
            if (!MayMiss(day)) {
                EXPECT_EQ(got.size(), plan.size()) << "events missing";
            }
        }
        // The days the machine was awake all day hold most of the events.
        EXPECT_GE(events, e.day.size() * 10);
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, ScheduleOverDays, ::testing::Values(1u, 2u, 3u));

// ---------------------------------------------------------------------------
// The tray service on a system timer: either the timer the tray arms, or a
// timer that ticks every period from the moment it is switched on whatever
// the tray asks for (the tray as it was, ticking around the clock).

class TrayMachine final : public bemo::TrayFormPorts,
                          public bemo::TickHost,
                          public bemo::DialogHost,
                          public bemo::SystemActions,
                          public bemo::Clock {
public:
    TrayMachine(const std::string& ini, int64_t startWall, bool sleeping) : sleeping_(sleeping) {
        file_.content = ini;
        bemo::DataEnv env;
        env.slot = &slot_;
        env.file = &file_;
        env.clock = this;
        data = std::make_unique<bemo::TdataM>(env);
        tray = std::make_unique<bemo::TrayService>(*data, kExe, *this, *this, *this, *this);
        real_ = 7 * kMsPerDay;
        offset_ = startWall - real_;
        tray->FormCreate();
    }

    int64_t Wall() const { return real_ + offset_; }

    // Delivers the timers' messages until the wall clock reaches `wall`.
    void RunUntilWall(int64_t wall) {
        for (;;) {
            Timer* t = timer1_.on && (!timer2_.on || timer1_.due <= timer2_.due) ? &timer1_
                       : timer2_.on                                               ? &timer2_
                                                                                  : nullptr;
            if (!t || std::max(t->due, real_) + offset_ > wall) {
                real_ = std::max(real_, wall - offset_);
                return;
            }
            // A timer that came due while the thread was busy is delivered
            // once, as soon as it is free; missed expiries collapse.
            real_ = std::max(real_, t->due);
            while (t->due <= real_) t->due += t->ms;
            if (t == &timer1_) {
                ++wakes;
                if (Hour() == 2) ++wakesAt2;
                tray->Timer1Timer();
            } else {
                tray->Timer2Timer();
            }
        }
    }

    void SleepFor(int64_t ms) {
        real_ += ms;
        tray->ClockMoved();
    }
    void SetClock(int64_t by, bool announced) {
        offset_ += by;
        if (announced) tray->ClockMoved();
    }
    // The user pauses the service for `minutes`, or saves the settings.
    void Pause(int minutes) {
        answer_ = 300 + minutes;
        tray->N8Click();
    }
    void SaveSettings() {
        answer_ = 100;
        tray->N1Click();
    }

    // TrayFormPorts
    void ShowIcon(int) override {}
    void ShowTip(std::string_view) override {}
    void HideApplication() override {}
    void SetTimer1(bool running, uint32_t ms) override { Set(timer1_, running, sleeping_ ? ms : Period()); }
    void SetTimer2(bool running, uint32_t ms) override { Set(timer2_, running, ms); }
    void Close() override { ADD_FAILURE() << "the tray closed"; }

    // TickHost and Clock
    double Now() const override {
        const int64_t w = Wall();
        return static_cast<double>(w / kMsPerDay) + static_cast<double>(w % kMsPerDay) / kMsPerDay;
    }
    int64_t Monotonic() const override { return real_; }
    void Start(std::string_view line) override { Log("remind " + bemo::CommandLine(kExe, line).Arg(2).substr(0, 24)); }
    void RunAndWait(std::string_view line) override {
        const bemo::CommandLine cl(kExe, line);
        if (cl.Arg(1) == "rest") {
            Log("rest " + cl.Arg(2));
            real_ += std::stoll(cl.Arg(2)) * kMinute;
            slot_.value = 1;
        }
    }
    // The dialog stays open for 20 s while the timers run on, and answers
    // unless a break ended it.
    void RunDialog(std::string_view line) override {
        Log("alset " + bemo::CommandLine(kExe, line).Arg(2));
        dialogEnded_ = false;
        RunUntilWall(Wall() + 20000);
        if (!dialogEnded_) slot_.value = answer_;
    }
    void EndDialog() override {
        Log("dialog ended");
        dialogEnded_ = true;
    }
    void Sleep(int ms) override { real_ += ms; }

    // SystemActions
    void TimedShutdown() override { Log("shutdown"); }
    void ImmediateShutdown() override { Log("shutdown now"); }
    void ForcedRestart() override { Log("restart"); }
    void CancelShutdown() override { Log("cancel"); }
    void Hibernate() override { Log("hibernate"); }
    void Standby() override { Log("standby"); }
    void ForcedLogoff() override { Log("logoff"); }
    void RunFile(std::string_view f) override { Log("run " + std::string(f)); }
    void CloseAllWindows() override { Log("close all"); }
    void ShowDesktop() override { Log("desktop"); }

    std::vector<std::string> log;
    bool dialogEnded_ = false;
    int64_t wakes = 0;
    int64_t wakesAt2 = 0; // in the hour from 02:00, when no window is open
    int64_t armsAt2 = 0;  // timer set in that hour
    std::unique_ptr<bemo::TdataM> data;
    std::unique_ptr<bemo::TrayService> tray;

private:
    struct Timer {
        bool on = false;
        int64_t ms = 0;
        int64_t due = 0;
    };
    uint32_t Period() const { return static_cast<uint32_t>(data->timerval) * 1000; }
    // SetTimer: a new period from now. The timer that ticks around the
    // clock keeps its schedule while it runs.
    void Set(Timer& t, bool running, uint32_t ms) {
        if (!running) {
            t.on = false;
            return;
        }
        if (!sleeping_ && &t == &timer1_ && t.on) return;
        if (&t == &timer1_ && Hour() == 2) ++armsAt2;
        t = {true, ms, real_ + ms};
    }
    int Hour() const { return static_cast<int>(Wall() % kMsPerDay / kHour); }
    void Log(const std::string& what) { log.push_back(Stamp(Wall()) + " " + what); }

    bool sleeping_;
    FakeSlot slot_;
    FakeFile file_;
    int64_t real_ = 0;
    int64_t offset_ = 0;
    int32_t answer_ = 0;
    Timer timer1_, timer2_;
};

std::string WholeTable() {
    std::string ini = "[OPT]\r\nedpwd=x\r\n";
    int n = 0;
    for (const Entry& e : kEntries) {
        const std::string one = Ini(e);
        ini += "[ALSET_" + std::to_string(++n) + "]" + one.substr(one.find("]\r\nmode") + 1);
    }
    return ini;
}

TrayMachine SimulateTray(const std::string& ini, int days, bool sleeping) {
    // Started at an odd moment: ticks fall between whole seconds, and a
    // minute's wait never lands on a window's start by chance.
    TrayMachine m(ini, At(0, "15:30:17") + 300, sleeping);
    struct Step {
        int64_t wall;
        std::function<void()> act;
    };
    const std::vector<Step> plan = {
        {At(2, "06:59:30"), [&] { m.SleepFor(3 * kHour); }},      // inside leads
        {At(3, "13:50:00"), [&] { m.Pause(12); }},                 // over a window's start
        {At(4, "14:02:00"), [&] { m.SleepFor(2 * kHour); }},       // inside a break's day
        {At(6, "16:20:00"), [&] { m.SetClock(-kHour, true); }},
        {At(8, "14:30:00"), [&] { m.SaveSettings(); }},            // inside a window
        {At(9, "08:10:00"), [&] { m.SetClock(-kHour, false); }},
        {At(11, "03:00:00"), [&] { m.SetClock(kHour, true); }},
        {At(12, "12:00:00"), [&] { m.SetClock(kHour, false); }},
    };
    for (const Step& s : plan) {
        if (s.wall >= At(days, "00:00:00")) break;
        m.RunUntilWall(s.wall);
        s.act();
    }
    m.RunUntilWall(At(days, "12:00:00"));
    return m;
}

void ExpectSameLog(const TrayMachine& ticking, const TrayMachine& sleeping) {
    for (size_t i = 0; i < std::max(sleeping.log.size(), ticking.log.size()); ++i) {
        const std::string a = i < ticking.log.size() ? ticking.log[i] : "(nothing)";
        const std::string b = i < sleeping.log.size() ? sleeping.log[i] : "(nothing)";
        ASSERT_EQ(b, a) << "the first difference, at event " << i;
    }
}

TEST(TraySleepsWhileNothingCanHappen, TheSameEventsAtTheSameMomentsWithFewerWakeUps) {
    const TrayMachine ticking = SimulateTray(WholeTable(), kDays, false);
    const TrayMachine sleeping = SimulateTray(WholeTable(), kDays, true);
    ExpectSameLog(ticking, sleeping);
    EXPECT_GT(ticking.log.size(), 250u);
    // The tray that ticks around the clock wakes every second; the sleeping
    // one at most once a minute while no window is open.
    EXPECT_GT(ticking.wakesAt2, 3000 * kDays / 2);
    EXPECT_LE(sleeping.wakesAt2, 60 * kDays);
    // Each of those wake-ups sets the timer once, for the next one.
    EXPECT_LE(sleeping.armsAt2, sleeping.wakesAt2);
    EXPECT_LT(sleeping.wakes * 5, ticking.wakes);
    std::printf("wake-ups over %d days: ticking %lld, sleeping %lld; in the hours from 02:00: %lld and %lld\n",
                kDays, static_cast<long long>(ticking.wakes), static_cast<long long>(sleeping.wakes),
                static_cast<long long>(ticking.wakesAt2), static_cast<long long>(sleeping.wakesAt2));

    // Each entry alone, where no other entry's open window keeps the timer
    // ticking over its moments: five days with the sleeps and the pause.
    for (const Entry& e : kEntries) {
        SCOPED_TRACE(e.name);
        ExpectSameLog(SimulateTray(Ini(e), 5, false), SimulateTray(Ini(e), 5, true));
    }
}

} // namespace
