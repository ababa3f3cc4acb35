#include "main/tick.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

#include "data/record.h"
#include "data/slot_values.h"
#include "data/values.h"
#include "launcher/cmdlines.h"

namespace bemo {

namespace {

constexpr double kMinutesPerDay = 1440.0;
constexpr double kMsPerDay = 86400000.0;

int64_t DateOf(double dateTime) { return static_cast<int64_t>(std::floor(dateTime)); }

bool IsPowerMode(uint8_t mode) { return mode >= AM_DORMANCY && mode <= AM_RUNPRG; }

double Minutes(int32_t minutes) { return static_cast<double>(minutes) / kMinutesPerDay; }

// The window start that the settings give: the start less the lead.
double ConfiguredStart(const TalRec& e) { return OnMillisecondGrid(e.dtm1 - Minutes(e.ibrmts)); }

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

std::optional<int64_t> WindowDay(const TalRec& e, double now) {
    const int64_t day = DateOf(now);
    const double t = TickTimeOf(now);
    if (e.dtmnext <= t && t <= e.dtm2) return day;
    // The part of a lead that lies before midnight, on the evening before.
    if (e.dtmnext < 0 && e.dtmnext > -1 && t >= OnMillisecondGrid(e.dtmnext + 1)) return day + 1;
    return std::nullopt;
}

double SchedulerTick::NextMoment(double now) const {
    const int64_t date = DateOf(now);
    // Midnight changes moved starts and ends counts: always a moment.
    double next = static_cast<double>(date + 1);
    for (const auto& p : data_.alList) {
        const TalRec& e = *p;
        if (e.bstop == 1 || e.mode == AM_NONE || e.mode >= kModeCount) continue;
        if (e.iticks > 0 && date <= DateOf(e.dtmdue)) return now;
        TalRec current = e;
        if (current.movedDay >= 0 && date > current.movedDay) current.dtmnext = ConfiguredStart(e);
        const std::optional<int64_t> day = WindowDay(current, now);
        if (day && *day > e.restedDay && OnWeekday(e.weekdays, *day)) return now;
        // Where today's window opens, and where tomorrow's does (this
        // evening when its lead begins before midnight), on the entry's days.
        const double today = static_cast<double>(date) + current.dtmnext;
        if (today > now && date > e.restedDay && OnWeekday(e.weekdays, date)) next = std::min(next, today);
        const double tomorrow = static_cast<double>(date + 1) + ConfiguredStart(e);
        if (tomorrow > now && date + 1 > e.restedDay && OnWeekday(e.weekdays, date + 1))
            next = std::min(next, tomorrow);
    }
    return next;
}

SchedulerTick::SchedulerTick(TdataM& data, std::string exePath, TickHost& host, SystemActions& actions)
    : data_(data), exe_(std::move(exePath)), host_(host), actions_(actions) {}

void SchedulerTick::WatchClock() {
    const double wall = host_.Now();
    const int64_t real = host_.Monotonic();
    if (watching_) {
        const double wallMs = (wall - lastWall_) * kMsPerDay;
        const double realMs = static_cast<double>(real - lastMonotonic_);
        if (std::fabs(wallMs - realMs) > static_cast<double>(kClockJumpMs)) clockMoved_ = true;
        // A jump of a minute or more goes into the record: what the clock
        // would have read, and what it reads.
        if (std::fabs(wallMs - realMs) >= 60000.0)
            data_.Record().WriteAt(wall, event::kClockJump,
                                   RecordTime(lastWall_ + realMs / kMsPerDay) + " -> " + RecordTime(wall));
    }
    watching_ = true;
    lastWall_ = wall;
    lastMonotonic_ = real;
}

void SchedulerTick::Timer1Timer() {
    WatchClock();
    if (data_.alList.empty()) return;
    if (clockMoved_) {
        // Counts made against the old clock say nothing about the new one:
        // every pending event is announced afresh when its window is open.
        clockMoved_ = false;
        for (const auto& e : data_.alList) e->iticks = 0;
    }
    // One tick time for every entry of both passes, however long an
    // earlier entry of this tick blocked.
    now_ = host_.Now();
    const double tickNow = now_;
    const int64_t perMinute = TicksPerMinute(data_.timerval);

    // Pass A: power and run entries. Nothing here changes the list.
    for (size_t i = 0; i < data_.alList.size(); ++i) {
        TalRec& e = *data_.alList[i];
        data_.curAl = &e;
        if (IsPowerMode(e.mode) && Active(e, tickNow)) PowerEntry(e, perMinute);
    }
    // Pass B: rest entries.
    for (size_t i = 0; i < data_.alList.size(); ++i) {
        TalRec& e = *data_.alList[i];
        data_.curAl = &e;
        if (e.mode == AM_REMIND && Active(e, tickNow)) RestEntry(e, perMinute);
    }
    // A clock set while the tick blocked (a break, a pause) counts too.
    WatchClock();
}

bool SchedulerTick::Active(TalRec& e, double tickNow) {
    if (e.bstop == 1) return false;
    // A moved start belongs to its own day.
    if (e.movedDay >= 0 && DateOf(tickNow) > e.movedDay) {
        e.dtmnext = ConfiguredStart(e);
        e.movedDay = -1;
    }
    if (e.iticks > 0) {
        // An announced event keeps its promise, inside its window or not,
        // but never on a later date than it was due.
        if (DateOf(tickNow) <= DateOf(e.dtmdue)) return true;
        e.iticks = 0;
    }
    const std::optional<int64_t> day = WindowDay(e, tickNow);
    // The window's day is the day of its event: an evening lead belongs to
    // the next day, which must be one of the entry's days.
    if (!day || *day <= e.restedDay || !OnWeekday(e.weekdays, *day)) return false;
    // A clock set back into a window whose event ran already.
    return !(e.dtmlast != 0 && tickNow < e.dtmlast && *day == DateOf(e.dtmlast));
}

void SchedulerTick::Announce(TalRec& e, const std::string& commandLine) {
    e.iticks = 1;
    e.dtmdue = now_ + Minutes(e.ibrmts);
    data_.Record().WriteAt(now_, event::kRemind,
                           data_.modenames[e.mode < kModeCount ? e.mode : 0] + " " + std::to_string(e.ibrmts));
    host_.Start(commandLine);
    now_ = host_.Now();
}

void SchedulerTick::PowerEntry(TalRec& e, int64_t perMinute) {
    if (WithinRepeatGuard(now_, e.dtmlast)) return;
    if (e.iticks == 0 && e.ibrmts > 0) {
        Announce(e, cmdlines::PowerReminder(exe_, e.ibrmts, data_.modenames[e.mode], e.sremind, e.srmpic));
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
    data_.Record().WriteAt(e.dtmlast, event::kAction,
                           e.mode == AM_RUNPRG ? data_.modenames[e.mode] + " " + e.srunprg : data_.modenames[e.mode]);
    now_ = host_.Now();
}

void SchedulerTick::RestEntry(TalRec& e, int64_t perMinute) {
    if (e.iticks == 0 && e.ibrmts > 0) {
        Announce(e, cmdlines::RestReminder(exe_, e.ibrmts, e.irmts, e.sremind, e.srmpic));
        return;
    }
    if (e.iticks < static_cast<int64_t>(e.ibrmts) * perMinute) {
        CountTick(e);
        return;
    }
    e.iticks = 0;
    const double started = host_.Now();
    e.dtmlast = started;
    RestLoop(e);
    const double ended = host_.Now();
    if (e.iwrmts > 0) {
        const double configured = ConfiguredStart(e);
        double next = OnMillisecondGrid(TickTimeOf(ended) + Minutes(e.iwrmts) - Minutes(e.ibrmts));
        // A break that ended on a later date than it began closed the cycle
        // of its day and does not carry the rotation into the new day before
        // the configured start.
        if (DateOf(ended) > DateOf(started)) {
            next = std::max(next, configured);
            e.restedDay = std::max(e.restedDay, DateOf(started));
        }
        if (next >= e.dtm2) {
            // The cycle of the day is over; the configured start holds on
            // the next day.
            e.dtmnext = configured;
            e.movedDay = -1;
            e.restedDay = std::max(e.restedDay, DateOf(ended));
        } else {
            e.dtmnext = next;
            e.movedDay = DateOf(ended);
        }
    }
    now_ = ended;
}

void SchedulerTick::RestLoop(const TalRec& e) {
    if (breakDue_) breakDue_();
    const std::string line = cmdlines::Rest(exe_, e.irmts, e.sremind, e.srmpic, e.srunprg);
    const int64_t length = static_cast<int64_t>(e.irmts) * 60000;
    int starts = 0;        // windows started for the break, comebacks aside
    int64_t end = 0;       // the break's end on the rest clock
    int64_t secondsLeft = 0; // a comeback's time, 0 for a window of its own
    for (;;) {
        if (secondsLeft == 0) {
            if (starts == kRestStarts) return;
            ++starts;
            end = host_.RestClockMs() + length;
        }
        data_.Record().WriteAt(host_.Now(), event::kRestStart, RestStartDetails(e.irmts, secondsLeft));
        // A value left from an earlier exchange is never taken for this
        // window's answer: a window that is refused or killed leaves 0 or 2.
        data_.WriteSlot(slot::kClear);
        host_.RunAndWait(secondsLeft == 0 ? line
                                          : cmdlines::RestRemainder(exe_, e.irmts, e.sremind, e.srmpic,
                                                                    e.srunprg, secondsLeft));
        const int32_t result = data_.ReadSlot();
        if (result == slot::kRestHibernate || result == slot::kRestShutdown) {
            // The action ends the break only by taking the machine down:
            // wait for it, then go on with what is left of the break (time
            // asleep counts as rest).
            data_.Record().WriteAt(host_.Now(), event::kRestEnd, result == slot::kRestHibernate ? "hibernate" : "shutdown");
            if (result == slot::kRestHibernate) {
                actions_.Hibernate();
                (void)host_.WaitForSuspend(kSuspendWaitMs);
            } else {
                actions_.ImmediateShutdown();
                host_.WaitForSessionEnd(kSessionEndWaitMs);
            }
            const int64_t left = end - host_.RestClockMs();
            if (left < 1000) return;
            secondsLeft = std::min<int64_t>((left + 999) / 1000, length / 1000);
            continue;
        }
        if (slot::EndsRest(result)) return;
        // Killed, or refused by a window already open: a new window with
        // the whole break, a few seconds later.
        // (The fifth such end is the last: the break is over for this round.)
        data_.Record().WriteAt(host_.Now(), event::kRestEnd, starts < kRestStarts ? "restarted" : "killed");
        secondsLeft = 0;
        host_.Sleep(kRestRetryMs);
    }
}

} // namespace bemo
