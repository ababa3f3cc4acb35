// The scheduler tick over simulated time: a fake clock that the tick's
// waits and sleeps move on, a fake child launcher and fake system actions
// that record what happened when.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <deque>
#include <set>
#include <string>
#include <vector>

#include "data/data.h"
#include "data/values.h"
#include "launcher/cmdline.h"
#include "main/tick.h"
#include "support/fakes.h"

namespace {

using bemo::TalRec;
using bemo::testing::FakeSlot;

constexpr int64_t kMsPerDay = 86400000;
constexpr int64_t kDay0 = 45000; // 2023-03-15
const std::string kExe = "C:\\Program Files\\青禾\\bemo.exe";

constexpr int64_t Hms(int h, int m, int s = 0) { return ((h * 60LL + m) * 60 + s) * 1000; }
double Tod(int64_t ms) { return static_cast<double>(ms) / static_cast<double>(kMsPerDay); }

std::string Stamp(int64_t clockMs) {
    const int64_t day = clockMs / kMsPerDay - kDay0;
    const int64_t s = (clockMs % kMsPerDay) / 1000;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%s%02d:%02d:%02d", day ? ("+" + std::to_string(day) + " ").c_str() : "",
                  static_cast<int>(s / 3600), static_cast<int>(s / 60 % 60), static_cast<int>(s % 60));
    return buf;
}

// A rest child that ends without writing to the slot (refused by its
// guard, or killed before it was shown).
constexpr int32_t kWritesNothing = INT32_MIN;

struct Event {
    std::string when; // Stamp of the clock at the call
    std::string what;
    std::string line; // the child's command line, if any
    int64_t at = 0;   // the clock at the call
};

// Clock, child launcher and system actions in one: every call is logged
// with the simulated time; waits and sleeps move the clock on.
class Sim final : public bemo::TickHost, public bemo::SystemActions {
public:
    explicit Sim(int64_t startTod, int32_t timerval = 1, int day = 0) {
        clock = (kDay0 + day) * kMsPerDay + startTod;
        bemo::DataEnv env;
        env.slot = &slot;
        data = std::make_unique<bemo::TdataM>(env);
        data->timerval = timerval;
        tick = std::make_unique<bemo::SchedulerTick>(*data, kExe, *this, *this);
    }

    TalRec& Add(uint8_t mode, int64_t dtm1, int64_t dtm2, int ibrmts, int irmts = 0, int iwrmts = 0,
                std::string sremind = "") {
        auto e = std::make_unique<TalRec>();
        e->mode = mode;
        e->dtm1 = Tod(dtm1);
        e->dtm2 = Tod(dtm2);
        e->dtmnext = Tod(dtm1 - ibrmts * 60000LL);
        e->ibrmts = ibrmts;
        e->irmts = irmts;
        e->iwrmts = iwrmts;
        e->sremind = std::move(sremind);
        e->srmpic = "0";
        e->srunprg = mode == bemo::AM_RUNPRG ? "C:\\Program Files\\x\\a.exe -q" : "D:\\music\\end.mp3";
        return *data->AppendEntry(std::move(e));
    }

    // Runs Timer1 from the current time to `endTod` (time of day on the
    // given day after the start day). A tick that blocked past the next due
    // time is followed at once by the pending one, then the period goes on.
    void RunUntil(int64_t endTod, int day = 0) {
        const int64_t end = (kDay0 + day) * kMsPerDay + endTod;
        const int64_t period = data->timerval * 1000LL;
        int64_t next = clock;
        while (next <= end) {
            Pass(std::max<int64_t>(next - clock, 0));
            tick->Timer1Timer();
            ++ticks;
            next += period;
            if (next < clock) next = clock;
        }
    }

    std::vector<std::string> Log() const {
        std::vector<std::string> out;
        for (const Event& e : events) out.push_back(e.when + " " + e.what);
        return out;
    }
    std::vector<std::string> Times(const std::string& what) const {
        std::vector<std::string> out;
        for (const Event& e : events)
            if (e.what == what) out.push_back(e.when);
        return out;
    }

    // TickHost
    double Now() const override { return static_cast<double>(clock / kMsPerDay) + Tod(clock % kMsPerDay); }
    int64_t Monotonic() const override { return real; }
    void Start(std::string_view line) override {
        bemo::CommandLine cl(kExe, line);
        EXPECT_EQ(cl.Arg(1), "remind");
        Record("remind", line);
    }
    void RunAndWait(std::string_view line) override {
        bemo::CommandLine cl(kExe, line);
        EXPECT_EQ(cl.Arg(1), "rest");
        // A break that came back names the seconds it has left.
        Record("rest " + cl.Arg(3) + (cl.Count() >= 6 ? " " + cl.Arg(6) : ""), line);
        if (!restDurations.empty()) {
            Pass(restDurations.front());
            restDurations.pop_front();
        } else {
            Pass(restMs);
        }
        if (!restResults.empty()) {
            if (restResults.front() != kWritesNothing) slot.value = restResults.front();
            restResults.pop_front();
        } else {
            slot.value = 1;
        }
    }
    void Sleep(int ms) override {
        Record("sleep " + std::to_string(ms));
        Pass(ms);
    }
    // The machine sleeps for the next of `suspends` (0: it does not).
    bool WaitForSuspend(int ms) override {
        Record("wait suspend");
        const int64_t asleep = suspends.empty() ? 0 : suspends.front();
        if (!suspends.empty()) suspends.pop_front();
        if (asleep == 0) {
            Pass(ms);
            return false;
        }
        Pass(asleep);
        return true;
    }
    void WaitForSessionEnd(int ms) override {
        Record("wait session end");
        Pass(ms);
    }

    // SystemActions
    void TimedShutdown() override { Record("shutdown timed"); }
    void ImmediateShutdown() override { Record("shutdown now"); }
    void ForcedRestart() override { Record("restart"); }
    void CancelShutdown() override { Record("cancel"); }
    void Hibernate() override { Record("hibernate"); }
    void Standby() override { Record("standby"); }
    void ForcedLogoff() override { Record("logoff"); }
    void RunFile(std::string_view file) override { Record("run " + std::string(file)); }
    void CloseAllWindows() override { Record("close all"); }
    void ShowDesktop() override { Record("desktop"); }

    // Real time passes on both clocks.
    void Pass(int64_t ms) {
        clock += ms;
        real += ms;
    }

    int64_t clock = 0; // the wall clock
    int64_t real = 0;  // the monotonic clock
    int64_t restMs = 10 * 60000;
    std::deque<int32_t> restResults; // slot values the rest windows leave; 1 when empty
    std::deque<int64_t> restDurations; // how long each window stays; restMs when empty
    std::deque<int64_t> suspends;      // each hibernate call's sleep
    int64_t ticks = 0;
    std::vector<Event> events;
    FakeSlot slot;
    std::unique_ptr<bemo::TdataM> data;
    std::unique_ptr<bemo::SchedulerTick> tick;

private:
    void Record(std::string what, std::string_view line = {}) {
        events.push_back({Stamp(clock), std::move(what), std::string(line), clock});
    }
};

using Lines = std::vector<std::string>;

} // namespace

// The tick time taken from the date and time is exactly the day fraction of
// its hours, minutes, seconds and milliseconds, so it can equal a window's
// end to the millisecond.
TEST(SchedulerTick, TimeOfDayIsExactToTheMillisecond) {
    for (int64_t day : {0LL, 1LL, 45000LL, 73050LL}) {
        for (int64_t ms = 0; ms < kMsPerDay; ms += 999983) {
            const double now = static_cast<double>(day) + Tod(ms);
            ASSERT_EQ(bemo::TickTimeOf(now), Tod(ms)) << day << " " << ms;
        }
        EXPECT_EQ(bemo::TickTimeOf(static_cast<double>(day) + Tod(Hms(18, 0))), 64800.0 / 86400.0);
        EXPECT_EQ(bemo::TickTimeOf(static_cast<double>(day) + Tod(kMsPerDay - 1)), Tod(kMsPerDay - 1));
    }
}

TEST(SchedulerTick, TicksPerMinute) {
    EXPECT_EQ(bemo::TicksPerMinute(1), 60);
    EXPECT_EQ(bemo::TicksPerMinute(7), 8);
    EXPECT_EQ(bemo::TicksPerMinute(10), 6);
    EXPECT_EQ(bemo::TicksPerMinute(60), 1);
    EXPECT_EQ(bemo::TicksPerMinute(61), 0);
    EXPECT_EQ(bemo::TicksPerMinute(0), 0);
    EXPECT_EQ(bemo::TicksPerMinute(-5), 0);
}

// A rest entry 09:00-18:00 with a 5-minute reminder, 10-minute rests and an
// hour between the starts of two rests, over a whole day and into the next.
TEST(SchedulerTick, RestRotationOverAWholeDay) {
    Sim sim(Hms(8, 0));
    TalRec& e = sim.Add(bemo::AM_REMIND, Hms(9, 0), Hms(18, 0), 5, 10, 60, "起来走走");
    sim.RunUntil(Hms(23, 59, 59));
    // The last rotation of the day went back to the configured start.
    EXPECT_NEAR(e.dtmnext, Tod(Hms(8, 55)), 1e-9);
    sim.RunUntil(Hms(9, 30), 1);

    EXPECT_EQ(sim.Times("remind"), (Lines{"08:55:00", "10:05:00", "11:15:00", "12:25:00", "13:35:00", "14:45:00",
                                          "15:55:00", "17:05:00", "+1 08:55:00"}));
    EXPECT_EQ(sim.Times("rest 起来走走"), (Lines{"09:00:00", "10:10:00", "11:20:00", "12:30:00", "13:40:00",
                                                 "14:50:00", "16:00:00", "17:10:00", "+1 09:00:00"}));
    EXPECT_EQ(sim.Times("sleep 8000"), Lines{});
    ASSERT_FALSE(sim.events.empty());
    EXPECT_EQ(sim.events[0].line, "\"C:\\Program Files\\青禾\\bemo.exe\" remind \"★注意★：再过 5 分钟,系统将强制休息 "
                                  "10 分钟\\n请注意保存文档,休息完毕后,系统会启动音乐通知您!\\n\\n起来走走\" \"0\" "
                                  "提前提醒 12");
    EXPECT_EQ(sim.events[1].line,
              "\"C:\\Program Files\\青禾\\bemo.exe\" rest 10 \"起来走走\" \"0\" \"D:\\music\\end.mp3\"");
    EXPECT_EQ(sim.data->curAl, &e);
    EXPECT_GT(sim.ticks, 80000);
}

struct PowerCase {
    const char* name;
    uint8_t mode;
    int ibrmts;
    int64_t dtm1, dtm2;
    int32_t timerval;
    int64_t from, to;
    Lines log;
};

TEST(SchedulerTick, PowerAndRunEntries) {
    const PowerCase cases[] = {
        {"shutdown at once, again every nine minutes",
         bemo::AM_POWEROFF, 0, Hms(10, 0), Hms(10, 30), 1, Hms(9, 50), Hms(10, 40),
         {"10:00:00 shutdown timed", "10:00:00 sleep 15000", "10:09:00 shutdown timed", "10:09:00 sleep 15000",
          "10:18:00 shutdown timed", "10:18:00 sleep 15000", "10:27:00 shutdown timed", "10:27:00 sleep 15000"}},
        {"shutdown two minutes after the reminder, then nine plus two",
         bemo::AM_POWEROFF, 2, Hms(10, 0), Hms(10, 30), 1, Hms(9, 50), Hms(10, 40),
         {"09:58:00 remind", "10:00:00 shutdown timed", "10:00:00 sleep 15000", "10:09:00 remind",
          "10:11:00 shutdown timed", "10:11:00 sleep 15000", "10:20:00 remind", "10:22:00 shutdown timed",
          "10:22:00 sleep 15000"}},
        {"hibernate", bemo::AM_DORMANCY, 0, Hms(10, 0), Hms(10, 5), 1, Hms(9, 50), Hms(10, 40), {"10:00:00 hibernate"}},
        {"nine minutes to the millisecond", bemo::AM_DORMANCY, 0, Hms(10, 0), Hms(10, 9, 1), 1, Hms(9, 59, 59) + 500,
         Hms(10, 40), {"10:00:00 hibernate", "10:09:00 hibernate"}},
        {"standby", bemo::AM_WAIT, 0, Hms(10, 0), Hms(10, 5), 1, Hms(9, 50), Hms(10, 40), {"10:00:00 standby"}},
        {"log off", bemo::AM_LOGOUT, 0, Hms(10, 0), Hms(10, 5), 1, Hms(9, 50), Hms(10, 40), {"10:00:00 logoff"}},
        {"restart", bemo::AM_REBOOT, 0, Hms(10, 0), Hms(10, 5), 1, Hms(9, 50), Hms(10, 40), {"10:00:00 restart"}},
        {"run a program", bemo::AM_RUNPRG, 1, Hms(10, 0), Hms(10, 5), 1, Hms(9, 50), Hms(10, 40),
         {"09:59:00 remind", "10:00:00 run C:\\Program Files\\x\\a.exe -q"}},
        {"an announced event happens although its window ended", bemo::AM_POWEROFF, 5, Hms(10, 0), Hms(9, 57), 1,
         Hms(9, 50), Hms(10, 40), {"09:55:00 remind", "10:00:00 shutdown timed", "10:00:00 sleep 15000"}},
        {"a window of no length gives the reminder, then the event at its time", bemo::AM_RUNPRG, 1, Hms(10, 0),
         Hms(10, 0), 1, Hms(9, 50), Hms(10, 40), {"09:59:00 remind", "10:00:00 run C:\\Program Files\\x\\a.exe -q"}},
        {"started inside a lead that began before midnight", bemo::AM_REBOOT, 10, Hms(0, 3), Hms(0, 20), 1,
         Hms(0, 0), Hms(0, 40), {"00:00:00 remind", "00:10:00 restart", "00:19:00 remind", "00:29:00 restart"}},
        {"a tick of ten seconds counts six ticks a minute", bemo::AM_DORMANCY, 2, Hms(10, 0), Hms(10, 30), 10,
         Hms(9, 50), Hms(10, 40),
         {"09:58:00 remind", "10:00:00 hibernate", "10:09:00 remind", "10:11:00 hibernate", "10:20:00 remind",
          "10:22:00 hibernate"}},
        {"a tick above a minute acts on the tick after the reminder", bemo::AM_DORMANCY, 2, Hms(10, 0), Hms(10, 30),
         61, Hms(9, 50), Hms(10, 40),
         {"09:58:08 remind", "09:59:09 hibernate", "10:08:18 remind", "10:09:19 hibernate", "10:18:28 remind",
          "10:19:29 hibernate", "10:28:38 remind", "10:29:39 hibernate"}},
        {"a window whose end is before its start never opens", bemo::AM_POWEROFF, 0, Hms(23, 0), Hms(1, 0), 1,
         Hms(0, 0), Hms(23, 59, 59), {}},
    };
    for (const PowerCase& c : cases) {
        SCOPED_TRACE(c.name);
        Sim sim(c.from, c.timerval);
        sim.Add(c.mode, c.dtm1, c.dtm2, c.ibrmts, 0, 0, "存盘");
        sim.RunUntil(c.to);
        EXPECT_EQ(sim.Log(), c.log);
    }
}

TEST(SchedulerTick, PowerReminderText) {
    Sim sim(Hms(9, 0));
    sim.Add(bemo::AM_POWEROFF, Hms(9, 5), Hms(9, 30), 5, 0, 0, "保存\\n文档");
    sim.RunUntil(Hms(9, 0));
    ASSERT_EQ(sim.events.size(), 1u);
    EXPECT_EQ(sim.events[0].line, "\"C:\\Program Files\\青禾\\bemo.exe\" remind \"★注意★：再过 5 分钟,系统将关机"
                                  "\\n\\n保存\\n文档\" \"0\" 提前提醒 12");
}

TEST(SchedulerTick, StoppedEntriesAndEmptyListDoNothing) {
    Sim sim(Hms(9, 0));
    sim.RunUntil(Hms(9, 1));
    TalRec& p = sim.Add(bemo::AM_POWEROFF, Hms(9, 5), Hms(10, 0), 0);
    TalRec& r = sim.Add(bemo::AM_REMIND, Hms(9, 5), Hms(10, 0), 0, 5, 0);
    p.bstop = r.bstop = 1;
    sim.Add(bemo::AM_NONE, Hms(9, 5), Hms(10, 0), 0);
    sim.RunUntil(Hms(10, 30));
    EXPECT_EQ(sim.Log(), Lines{});
    EXPECT_EQ(sim.data->curAl, sim.data->alList.back().get());
}

struct RestCase {
    const char* name;
    int ibrmts, iwrmts;
    int64_t dtm2;
    int32_t timerval;
    std::deque<int32_t> results;
    int64_t to;
    Lines log;
};

TEST(SchedulerTick, RestEntries) {
    // Rest windows of one minute each; every case starts at 10:00:00 with a
    // window start of 10:00 (the reminder's lead time before it).
    const RestCase cases[] = {
        {"ended properly", 0, 0, Hms(10, 0), 1, {1}, Hms(10, 5), {"10:00:00 rest r"}},
        {"killed twice, then ended", 0, 0, Hms(10, 0), 1, {2, 2, 1}, Hms(10, 5),
         {"10:00:00 rest r", "10:01:00 sleep 8000", "10:01:08 rest r", "10:02:08 sleep 8000", "10:02:16 rest r"}},
        {"never ended: five starts, a pause after each", 0, 0, Hms(10, 0), 1, {2, 0, 3, -3, 4}, Hms(10, 5),
         {"10:00:00 rest r", "10:01:00 sleep 8000", "10:01:08 rest r", "10:02:08 sleep 8000", "10:02:16 rest r",
          "10:03:16 sleep 8000", "10:03:24 rest r", "10:04:24 sleep 8000", "10:04:32 rest r",
          "10:05:32 sleep 8000"}},
        {"hibernate chosen", 0, 0, Hms(10, 0), 1, {11}, Hms(10, 5), {"10:00:00 rest r", "10:01:00 hibernate", "10:01:00 wait suspend"}},
        {"shut down chosen after a restart", 0, 0, Hms(10, 0), 1, {2, 12}, Hms(10, 5),
         {"10:00:00 rest r", "10:01:00 sleep 8000", "10:01:08 rest r", "10:02:08 shutdown now",
          "10:02:08 wait session end"}},
        {"any value above 10 ends the loop", 0, 0, Hms(10, 0), 1, {13}, Hms(10, 5), {"10:00:00 rest r"}},
        {"no wait and no lead: rest after rest while the window is open", 0, 0, Hms(10, 2, 30), 1, {}, Hms(10, 5),
         {"10:00:00 rest r", "10:01:00 rest r", "10:02:00 rest r"}},
        {"lead longer than the wait: every rest after its lead", 2, 1, Hms(10, 3), 1, {}, Hms(10, 10),
         {"09:58:00 remind", "10:00:00 rest r", "10:01:00 remind", "10:03:00 rest r"}},
        {"a tick above a minute rests on the tick after the reminder", 5, 60, Hms(10, 10, 20), 61, {}, Hms(11, 0),
         {"09:55:05 remind", "09:56:06 rest r"}},
        {"a tick of ten seconds", 1, 3, Hms(10, 30), 10, {}, Hms(10, 6, 59),
         {"09:59:00 remind", "10:00:00 rest r", "10:03:00 remind", "10:04:00 rest r"}},
    };
    for (const RestCase& c : cases) {
        SCOPED_TRACE(c.name);
        Sim sim(Hms(10, 0) - c.ibrmts * 60000LL - (c.timerval == 61 ? Hms(0, 5) : 0), c.timerval);
        sim.restMs = 60000;
        sim.restResults = c.results;
        sim.Add(bemo::AM_REMIND, Hms(10, 0), c.dtm2, c.ibrmts, 1, c.iwrmts, "r");
        sim.RunUntil(c.to);
        EXPECT_EQ(sim.Log(), c.log);
    }
}

// 休眠 and 关机 chosen in a break carry out their action, but the break's end
// stays where it was: when the machine still runs once the action should
// have taken it down, the window comes back for the seconds left (time
// asleep counting as rest). Comebacks are not starts: only a killed window
// is started again with the whole break, five starts in all.
TEST(SchedulerTick, ABreakEndsEarlyOnlyByItsPassword) {
    struct Case {
        const char* name;
        std::deque<int32_t> results;
        std::deque<int64_t> durations;
        std::deque<int64_t> suspends;
        Lines log;
    };
    const Case cases[] = {
        {"关机 that does not shut down: back after a minute for what is left", {12, 1}, {Hms(0, 1), Hms(0, 3)}, {},
         {"10:00:00 rest r", "10:01:00 shutdown now", "10:01:00 wait session end", "10:02:00 rest r 180"}},
        {"休眠 where the machine cannot hibernate: back after a few seconds", {11, 1}, {Hms(0, 1), Hms(0, 3, 55)}, {},
         {"10:00:00 rest r", "10:01:00 hibernate", "10:01:00 wait suspend", "10:01:05 rest r 235"}},
        {"a hibernation that outlasts the break ends it", {11}, {Hms(0, 1)}, {Hms(0, 10)},
         {"10:00:00 rest r", "10:01:00 hibernate", "10:01:00 wait suspend"}},
        {"a short sleep counts as rest, the rest comes back", {11, 1}, {Hms(0, 1), Hms(0, 2)}, {Hms(0, 2)},
         {"10:00:00 rest r", "10:01:00 hibernate", "10:01:00 wait suspend", "10:03:00 rest r 120"}},
        {"休眠 again and again: never ends the break, never counts as a start",
         {11, 11, 11, 11, 11, 11, 1},
         {1000, 1000, 1000, 1000, 1000, 1000, Hms(0, 5)},
         {},
         {"10:00:00 rest r", "10:00:01 hibernate", "10:00:01 wait suspend", "10:00:06 rest r 294",
          "10:00:07 hibernate", "10:00:07 wait suspend", "10:00:12 rest r 288", "10:00:13 hibernate",
          "10:00:13 wait suspend", "10:00:18 rest r 282", "10:00:19 hibernate", "10:00:19 wait suspend",
          "10:00:24 rest r 276", "10:00:25 hibernate", "10:00:25 wait suspend", "10:00:30 rest r 270",
          "10:00:31 hibernate", "10:00:31 wait suspend", "10:00:36 rest r 264"}},
        {"关机 late in the break: nothing left after the wait", {12}, {Hms(0, 4, 30)}, {},
         {"10:00:00 rest r", "10:04:30 shutdown now", "10:04:30 wait session end"}},
        {"a comeback killed starts the whole break again", {12, 2, 1}, {Hms(0, 1), 5000, Hms(0, 5)}, {},
         {"10:00:00 rest r", "10:01:00 shutdown now", "10:01:00 wait session end", "10:02:00 rest r 180",
          "10:02:05 sleep 8000", "10:02:13 rest r"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sim sim(Hms(10, 0));
        sim.restResults = c.results;
        sim.restDurations = c.durations;
        sim.suspends = c.suspends;
        sim.Add(bemo::AM_REMIND, Hms(10, 0), Hms(10, 0), 0, 5, 0, "r");
        sim.RunUntil(Hms(10, 30));
        EXPECT_EQ(sim.Log(), c.log);
        EXPECT_TRUE(sim.restResults.empty());
        for (const Event& e : sim.events) {
            if (e.what == "rest r 180") {
                EXPECT_EQ(e.line, "\"C:\\Program Files\\青禾\\bemo.exe\" rest 5 \"r\" \"0\" \"D:\\music\\end.mp3\" 180");
            }
        }
    }
}

// Entries by day of the week over two weeks, each alone: an entry of some
// days does exactly what the same entry of every day does on those days,
// and nothing on the others. The day of an event is the calendar day of its
// time: a reminder the evening before belongs to the next day's event, a
// break that began before midnight to the day it began.
TEST(SchedulerTick, EntriesActOnTheirDaysOnly) {
    struct Case {
        const char* name;
        uint8_t mode;
        int64_t dtm1, dtm2;
        int ibrmts, irmts, iwrmts;
        uint8_t days; // bit 0 Monday ... bit 6 Sunday
    };
    const Case cases[] = {
        {"shut down on school nights (一二三四日)", bemo::AM_POWEROFF, Hms(21, 30), Hms(21, 40), 10, 0, 0, 0x4F},
        {"later on Friday and Saturday", bemo::AM_POWEROFF, Hms(23, 0), Hms(23, 10), 10, 0, 0, 0x30},
        {"breaks every hour on work days", bemo::AM_REMIND, Hms(9, 0), Hms(12, 0), 5, 10, 60, 0x1F},
        {"a lead across midnight, Saturday only", bemo::AM_DORMANCY, Hms(0, 10), Hms(0, 20), 20, 0, 0, 0x20},
        {"breaks to the end of the day at weekends", bemo::AM_REMIND, Hms(20, 0), Hms(23, 59, 59), 5, 40, 75, 0x60},
        {"one day: Wednesday", bemo::AM_RUNPRG, Hms(12, 0), Hms(12, 5), 0, 0, 0, 0x04},
        {"no day at all", bemo::AM_LOGOUT, Hms(12, 0), Hms(12, 5), 5, 0, 0, 0x00},
    };
    // Two weeks from a Wednesday: every day of the week twice.
    ASSERT_EQ(bemo::WeekdayOf(kDay0), 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto run = [&](uint8_t days) {
            Sim sim(0);
            sim.restMs = c.irmts * 60000LL;
            sim.Add(c.mode, c.dtm1, c.dtm2, c.ibrmts, c.irmts, c.iwrmts, "x").weekdays = days;
            sim.RunUntil(0, 14);
            return sim.events;
        };
        const std::vector<Event> everyDay = run(bemo::kEveryDay);
        const std::vector<Event> onDays = run(c.days);
        // What the days allow: the every-day run's events of the on-days.
        Lines want, got;
        std::set<int64_t> daysSeen;
        for (const Event& e : everyDay) {
            const int64_t eventAt = e.at + (e.what == "remind" ? c.ibrmts * 60000LL : 0);
            const int64_t day = eventAt / kMsPerDay;
            if (bemo::OnWeekday(c.days, day)) {
                want.push_back(e.when + " " + e.what);
                daysSeen.insert(day);
            }
        }
        for (const Event& e : onDays) got.push_back(e.when + " " + e.what);
        EXPECT_EQ(got, want);
        // Every on-day of the two weeks had its event.
        int onDayCount = 0;
        for (int64_t d = kDay0; d < kDay0 + 14; ++d) onDayCount += bemo::OnWeekday(c.days, d);
        EXPECT_EQ(static_cast<int>(daysSeen.size()), onDayCount);
    }
}

// An off day costs no more wake-ups than a day without entries: the next
// moment the tray must look is midnight, unless the next day's window opens
// this evening.
TEST(SchedulerTick, AnOffDayWaitsForMidnight) {
    Sim sim(0);
    sim.Add(bemo::AM_REMIND, Hms(9, 0), Hms(12, 0), 5, 10, 60, "x").weekdays = bemo::kWorkDays;
    sim.Add(bemo::AM_DORMANCY, Hms(0, 10), Hms(0, 20), 20, 0, 0).weekdays = 0x40; // Sunday, reminded Saturday 23:50
    // Day 3 is a Saturday, day 4 a Sunday.
    for (int64_t minute = 0; minute < 2 * 1440; ++minute) {
        const int64_t day = kDay0 + 3 + minute / 1440;
        const double now = static_cast<double>(day) + Tod(minute % 1440 * 60000);
        double want = static_cast<double>(day + 1);
        if (day == kDay0 + 3 && minute % 1440 < 23 * 60 + 50) want = static_cast<double>(day) + Tod(Hms(23, 50));
        if (day == kDay0 + 3 && minute % 1440 >= 23 * 60 + 50) want = now; // the Sunday entry's lead runs
        if (day == kDay0 + 4 && minute % 1440 <= 20) want = now;            // and its window
        ASSERT_EQ(sim.tick->NextMoment(now), want) << minute;
    }
    // The Friday after its last window: nothing until midnight (the lead of
    // the hibernation, this evening, belongs to Saturday, an off day).
    EXPECT_EQ(sim.tick->NextMoment(kDay0 + 2 + Tod(Hms(13, 0))), static_cast<double>(kDay0 + 3));
}

TEST(SchedulerTick, AWindowWhoseEndIsBeforeItsStartNeverOpens) {
    Sim sim(Hms(0, 0));
    sim.Add(bemo::AM_REMIND, Hms(23, 0), Hms(1, 0), 5, 10, 60, "r");
    sim.Add(bemo::AM_DORMANCY, Hms(23, 0), Hms(1, 0), 5);
    sim.RunUntil(Hms(23, 59, 59));
    EXPECT_EQ(sim.Log(), Lines{});
}

// Entries due on the same tick: power and run entries first, rest entries
// second, each pass in list order, all against the one tick time.
TEST(SchedulerTick, EntriesDueOnOneTickInPassOrder) {
    Sim sim(Hms(10, 0));
    sim.restMs = 10 * 60000;
    sim.Add(bemo::AM_REMIND, Hms(10, 0), Hms(10, 0), 0, 10, 0, "first");
    sim.Add(bemo::AM_RUNPRG, Hms(10, 0), Hms(10, 5), 0);
    // Its window ends long before the first rest is over, yet it is due on
    // this tick.
    sim.Add(bemo::AM_REMIND, Hms(10, 0), Hms(10, 0, 5), 0, 10, 0, "second");
    sim.Add(bemo::AM_DORMANCY, Hms(10, 0), Hms(10, 5), 0);
    sim.RunUntil(Hms(10, 40));
    EXPECT_EQ(sim.Log(), (Lines{"10:00:00 run C:\\Program Files\\x\\a.exe -q", "10:00:00 hibernate",
                                "10:00:00 rest first", "10:10:00 rest second"}));
}

// A lead that begins before midnight begins on the evening before, so the
// event comes at its configured time after midnight, every day.
TEST(SchedulerTick, LeadBeginsTheEveningBeforeMidnight) {
    Sim sim(Hms(23, 40));
    sim.Add(bemo::AM_REBOOT, Hms(0, 3), Hms(0, 5), 10);
    sim.RunUntil(Hms(0, 10), 2);
    EXPECT_EQ(sim.Log(), (Lines{"23:53:00 remind", "+1 00:03:00 restart", "+1 23:53:00 remind", "+2 00:03:00 restart"}));
}

// A window of no length with a lead runs every day at its time, each time
// after its reminder: no count is left over for the next day.
TEST(SchedulerTick, AWindowOfNoLengthRunsEveryDay) {
    Sim sim(Hms(9, 0));
    sim.Add(bemo::AM_RUNPRG, Hms(10, 0), Hms(10, 0), 1);
    sim.RunUntil(Hms(10, 30), 2);
    EXPECT_EQ(sim.Log(), (Lines{"09:59:00 remind", "10:00:00 run C:\\Program Files\\x\\a.exe -q", "+1 09:59:00 remind",
                                "+1 10:00:00 run C:\\Program Files\\x\\a.exe -q", "+2 09:59:00 remind",
                                "+2 10:00:00 run C:\\Program Files\\x\\a.exe -q"}));
}

// A count still running when the date passes the event's due date is
// dropped: the tray could not tick (a dialog stayed open over midnight).
TEST(SchedulerTick, APendingEventDoesNotCarryIntoTheNextDay) {
    Sim sim(Hms(23, 55));
    sim.Add(bemo::AM_DORMANCY, Hms(23, 59), Hms(23, 59), 2);
    sim.RunUntil(Hms(23, 57, 30));
    sim.Pass(Hms(0, 20)); // no ticks
    sim.RunUntil(Hms(23, 59, 30), 1);
    EXPECT_EQ(sim.Log(), (Lines{"23:57:00 remind", "+1 23:57:00 remind", "+1 23:59:00 hibernate"}));
}

struct ClockCase {
    const char* name;
    int64_t at;      // when the clock moves (time of day)
    int64_t jumpMs;  // how far the wall clock moves beyond real time
    int64_t gapMs;   // real time without ticks (a sleep)
    bool announced;  // whether the system says so (WM_TIMECHANGE, WM_POWERBROADCAST)
    Lines log;
};

// A shutdown entry 10:00-10:30 with a five-minute lead. After the clock
// moved, a pending event is announced again before it happens, and a clock
// set back never runs the same window's event again.
TEST(SchedulerTick, ClockMovesAndSleeps) {
    const ClockCase cases[] = {
        {"sleep inside the lead, resumed inside the window", Hms(9, 57), 0, Hms(0, 10), true,
         {"09:55:00 remind", "10:07:00 remind", "10:12:00 shutdown timed", "10:12:00 sleep 15000",
          "10:21:00 remind", "10:26:00 shutdown timed", "10:26:00 sleep 15000"}},
        {"sleep inside the lead past the window's end", Hms(9, 57), 0, Hms(1, 0), true, {"09:55:00 remind"}},
        {"clock set forward inside the lead, no message", Hms(9, 57), Hms(0, 20), 0, false,
         {"09:55:00 remind", "10:17:00 remind", "10:22:00 shutdown timed", "10:22:00 sleep 15000"}},
        {"clock set back inside the lead", Hms(9, 57), -Hms(1, 0), 0, true,
         {"09:55:00 remind", "09:55:00 remind", "10:00:00 shutdown timed", "10:00:00 sleep 15000",
          "10:09:00 remind", "10:14:00 shutdown timed", "10:14:00 sleep 15000", "10:23:00 remind",
          "10:28:00 shutdown timed", "10:28:00 sleep 15000"}},
        {"clock set back after the window, no message", Hms(10, 45), -Hms(1, 0), 0, false,
         {"09:55:00 remind", "10:00:00 shutdown timed", "10:00:00 sleep 15000", "10:09:00 remind",
          "10:14:00 shutdown timed", "10:14:00 sleep 15000", "10:23:00 remind", "10:28:00 shutdown timed",
          "10:28:00 sleep 15000"}},
    };
    for (const ClockCase& c : cases) {
        SCOPED_TRACE(c.name);
        Sim sim(Hms(9, 50));
        sim.Add(bemo::AM_POWEROFF, Hms(10, 0), Hms(10, 30), 5);
        sim.RunUntil(c.at);
        sim.Pass(c.gapMs);
        sim.clock += c.jumpMs;
        if (c.announced) sim.tick->ClockMoved();
        sim.RunUntil(Hms(11, 30));
        EXPECT_EQ(sim.Log(), c.log);
    }
}

// The rest loop never acts on a value that an earlier exchange left in the
// slot: a rest child that writes nothing is started again, five times in
// all, and no shutdown follows the 12 of an earlier break.
TEST(SchedulerTick, TheRestLoopClearsTheSlotBeforeEveryStart) {
    Sim sim(Hms(10, 0));
    sim.restMs = 0;
    sim.slot.value = 12;
    sim.restResults = {kWritesNothing, kWritesNothing, kWritesNothing, kWritesNothing, kWritesNothing};
    sim.Add(bemo::AM_REMIND, Hms(10, 0), Hms(10, 0), 0, 5, 0, "r");
    sim.RunUntil(Hms(10, 1));
    EXPECT_EQ(sim.Log(), (Lines{"10:00:00 rest r", "10:00:00 sleep 8000", "10:00:08 rest r", "10:00:08 sleep 8000",
                                "10:00:16 rest r", "10:00:16 sleep 8000", "10:00:24 rest r", "10:00:24 sleep 8000",
                                "10:00:32 rest r", "10:00:32 sleep 8000"}));
    EXPECT_EQ(sim.slot.value, 0);
}

// A rotating rest entry 20:00-23:59:59 whose last break of the day ends
// after midnight waits for its configured start on the new day.
TEST(SchedulerTick, ABreakAcrossMidnightDoesNotRotateIntoTheNewDay) {
    Sim sim(Hms(19, 0));
    sim.restMs = 40 * 60000;
    sim.Add(bemo::AM_REMIND, Hms(20, 0), Hms(23, 59, 59), 5, 40, 75, "r");
    sim.RunUntil(Hms(20, 30), 1);
    EXPECT_EQ(sim.Times("rest r"), (Lines{"20:00:00", "21:55:00", "23:50:00", "+1 20:00:00"}));
    EXPECT_EQ(sim.Times("remind"), (Lines{"19:55:00", "21:50:00", "23:45:00", "+1 19:55:00"}));
}

// A rotated start belongs to its day: after a night's sleep the entry
// starts at its configured time, not at the start that the day before
// rotated to.
TEST(SchedulerTick, ARotatedStartDoesNotCarryIntoTheNextDay) {
    Sim sim(Hms(15, 50));
    sim.Add(bemo::AM_REMIND, Hms(9, 0), Hms(18, 0), 5, 10, 60, "r");
    sim.data->alList[0]->dtmnext = Tod(Hms(15, 55));
    sim.data->alList[0]->movedDay = kDay0;
    sim.RunUntil(Hms(16, 30));
    sim.Pass(Hms(15, 0)); // asleep until 07:30
    sim.tick->ClockMoved();
    sim.RunUntil(Hms(9, 30), 1);
    EXPECT_EQ(sim.Log(), (Lines{"15:55:00 remind", "16:00:00 rest r", "+1 08:55:00 remind", "+1 09:00:00 rest r"}));
}
