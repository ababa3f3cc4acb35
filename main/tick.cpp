#include "main/tick.h"

#include <climits>
#include <cstdint>
#include <cmath>

#include "launcher/cmdlines.h"

namespace bemo {

namespace {

constexpr double kMinutesPerDay = 1440.0;
constexpr double kMsPerDay = 86400000.0;

// Times of day that the tick computes are kept on the millisecond grid of
// the clock, so a window start compares exactly with the tick time it names.
double OnMillisecondGrid(double dayFraction) { return std::round(dayFraction * kMsPerDay) / kMsPerDay; }

bool Switched(const TalRec& e) { return e.bstop != 1; }
bool InWindow(const TalRec& e, double t) { return Switched(e) && e.dtmnext <= t && t <= e.dtm2; }
bool IsPowerMode(uint8_t mode) { return mode >= AM_DORMANCY && mode <= AM_RUNPRG; }

// Whether fewer than nine whole minutes lie between two dates and times,
// either order, the difference taken to the nearest millisecond.
bool WithinRepeatGuard(double a, double b) {
    constexpr double kLimitMs = SchedulerTick::kRepeatGuardMinutes * 60000.0 - 0.5;
    return std::fabs(a - b) * kMsPerDay < kLimitMs;
}

void CountTick(TalRec& e) {
    if (e.iticks < INT32_MAX) ++e.iticks;
}

} // namespace

double TickTimeOf(double dateTime) { return OnMillisecondGrid(dateTime - std::floor(dateTime)); }

int TicksPerMinute(int32_t timerval) { return timerval > 0 ? 60 / timerval : 0; }

SchedulerTick::SchedulerTick(TdataM& data, std::string exePath, TickHost& host, SystemActions& actions)
    : data_(data), exe_(std::move(exePath)), host_(host), actions_(actions) {}

void SchedulerTick::Timer1Timer() {
    if (data_.alList.empty()) return;
    // One tick time for every entry of both passes, however long an
    // earlier entry of this tick blocked.
    now_ = host_.Now();
    const double t = TickTimeOf(now_);
    const int64_t perMinute = TicksPerMinute(data_.timerval);

    // Pass A: power and run entries. Nothing here changes the list.
    for (size_t i = 0; i < data_.alList.size(); ++i) {
        TalRec& e = *data_.alList[i];
        data_.curAl = &e;
        if (IsPowerMode(e.mode) && InWindow(e, t)) PowerEntry(e, perMinute);
    }
    // Pass B: rest entries.
    for (size_t i = 0; i < data_.alList.size(); ++i) {
        TalRec& e = *data_.alList[i];
        data_.curAl = &e;
        if (e.mode == AM_REMIND && InWindow(e, t)) RestEntry(e, t, perMinute);
    }
}

void SchedulerTick::PowerEntry(TalRec& e, int64_t perMinute) {
    if (WithinRepeatGuard(now_, e.dtmlast)) return;
    if (e.iticks == 0 && e.ibrmts > 0) {
        e.iticks = 1;
        host_.Start(cmdlines::PowerReminder(exe_, e.ibrmts, data_.modenames[e.mode], e.sremind, e.srmpic));
        now_ = host_.Now();
        return;
    }
    if (e.iticks < static_cast<int64_t>(e.ibrmts) * perMinute) {
        CountTick(e);
        return;
    }
    e.iticks = 0;
    e.dtmlast = host_.Now();
    switch (e.mode) {
    case AM_DORMANCY: actions_.Hibernate(); break;
    case AM_WAIT: actions_.Standby(); break;
    case AM_POWEROFF:
        actions_.TimedShutdown();
        host_.Sleep(kAfterShutdownMs);
        break;
    case AM_LOGOUT: actions_.ForcedLogoff(); break;
    case AM_REBOOT: actions_.ForcedRestart(); break;
    case AM_RUNPRG: actions_.RunFile(e.srunprg); break;
    default: break;
    }
    now_ = host_.Now();
}

void SchedulerTick::RestEntry(TalRec& e, double t, int64_t perMinute) {
    // A rotation that ran past the window's end put the start back to the
    // configured time: the entry rests until that time comes on a later day.
    if (e.dtmlast != 0 && std::floor(now_) == std::floor(e.dtmlast)) return;
    if (e.iticks == 0 && e.ibrmts > 0) {
        e.iticks = 1;
        host_.Start(cmdlines::RestReminder(exe_, e.ibrmts, e.irmts, e.sremind, e.srmpic));
        now_ = host_.Now();
        return;
    }
    const bool due = (e.iticks >= static_cast<int64_t>(e.ibrmts) * perMinute &&
                      e.iticks <= static_cast<int64_t>(e.iwrmts) * perMinute) ||
                     t == e.dtm2;
    if (!due) {
        CountTick(e);
        return;
    }
    e.iticks = 0;
    RestLoop(e);
    if (e.iwrmts > 0) {
        const double lead = static_cast<double>(e.ibrmts) / kMinutesPerDay;
        e.dtmnext = OnMillisecondGrid(TickTimeOf(host_.Now()) + static_cast<double>(e.iwrmts) / kMinutesPerDay - lead);
        if (e.dtmnext >= e.dtm2) {
            e.dtmnext = OnMillisecondGrid(e.dtm1 - lead);
            e.dtmlast = host_.Now();
        }
    }
    now_ = host_.Now();
}

void SchedulerTick::RestLoop(const TalRec& e) {
    const std::string line = cmdlines::Rest(exe_, e.irmts, e.sremind, e.srmpic, e.srunprg);
    for (int start = 1; start <= kRestStarts; ++start) {
        host_.RunAndWait(line);
        const int32_t result = data_.ReadSlot();
        if (result == 11)
            actions_.Hibernate();
        else if (result == 12)
            actions_.ImmediateShutdown();
        // 1: the break ran out or was ended with the password; above 10:
        // the user chose hibernate or shut down. Anything else (2 from a
        // window that was killed, or a child that never started) starts the
        // window again.
        if (result == 1 || result > 10) return;
        host_.Sleep(kRestRetryMs);
    }
}

} // namespace bemo
