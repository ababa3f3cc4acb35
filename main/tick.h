// The scheduler tick of the tray service: on every tick of Timer1 it walks
// the schedule twice, power and run entries first, rest entries second,
// shows advance reminders, counts lead times in ticks and carries out the
// due events.
//
// What holds for a user who leaves the tray running for weeks:
// - An event whose reminder was shown happens after its lead (counted in
//   ticks), even when its window ends first.
// - Nothing carries into another day: a count still running when the date
//   passes the event's due date is dropped, and the entry starts afresh at
//   its next window, reminder first.
// - A lead that begins before midnight begins on the evening before, so the
//   event comes at its configured time after midnight.
// - After the clock moved (a sleep, a time or time-zone change, or a jump
//   that no message announced) a pending event is announced afresh; a clock
//   set back never runs an event twice for the same day's window.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "data/data.h"
#include "main/system_actions.h"

namespace bemo {

// What the tick needs from the system besides the system actions.
class TickHost {
public:
    virtual ~TickHost() = default;
    // Local date and time to the millisecond: days since 30 December 1899,
    // the fraction being the time of day.
    virtual double Now() const = 0;
    // Milliseconds of a clock that runs at the pace of real time, sleeps
    // included, whatever is done to the wall clock.
    virtual int64_t Monotonic() const = 0;
    // Starts a child shown normally and does not wait (reminders).
    virtual void Start(std::string_view commandLine) = 0;
    // Starts a child and returns when it has ended (the rest window).
    virtual void RunAndWait(std::string_view commandLine) = 0;
    virtual void Sleep(int milliseconds) = 0;

    // What a break needs besides. The rest window counts its break in real
    // time, sleeps included: `RestClockMs` is that clock (the monotonic
    // clock, unless a test runs the tray's clocks faster).
    virtual int64_t RestClockMs() const { return Monotonic(); }
    // After a hibernate call: waits until the system has suspended and
    // resumed, or `milliseconds` without a suspend; true when the machine
    // suspended.
    virtual bool WaitForSuspend(int milliseconds) {
        Sleep(milliseconds);
        return false;
    }
    // After a shutdown command: waits `milliseconds` for the session to end
    // (the process then ends with it), less when the end was cancelled.
    virtual void WaitForSessionEnd(int milliseconds) { Sleep(milliseconds); }
};

// The time of day of a date and time, on the millisecond grid (the exact
// value of hours, minutes, seconds and milliseconds as a day fraction).
double TickTimeOf(double dateTime);

// Ticks per minute for a tick period in seconds (60 div period); 0 for a
// period above 60 and for one that is 0 or below (such a timer never runs).
int TicksPerMinute(int32_t timerval);

// The date (day number) of the window of `e` that the moment `now` lies in,
// or nullopt when it lies in none. A window runs from `dtmnext` to `dtm2`
// on its date; when `dtmnext` falls before midnight (a lead longer than the
// start's distance from midnight), the window begins on the evening before.
std::optional<int64_t> WindowDay(const TalRec& e, double now);

class SchedulerTick {
public:
    static constexpr int kRestStarts = 5;            // rest window starts per due rest
    static constexpr int kRestRetryMs = 8000;        // pause before starting it again
    static constexpr int kAfterShutdownMs = 15000;   // pause after a timed shutdown
    // How long 休眠 and 关机 chosen in a break may take before the break
    // comes back: a suspend is announced within seconds of the call, and a
    // shutdown ends the session well within a minute (the system's
    // shutdown command waits 30 s).
    static constexpr int kSuspendWaitMs = 5000;
    static constexpr int kSessionEndWaitMs = 60000;
    static constexpr int64_t kRepeatGuardMinutes = 9; // one power action per entry in this time
    // A wall clock that moved this much against real time was set.
    static constexpr int64_t kClockJumpMs = 3000;

    // `exePath`: the program's own executable, for the child command lines.
    SchedulerTick(TdataM& data, std::string exePath, TickHost& host, SystemActions& actions);

    // Timer1Timer: one tick.
    void Timer1Timer();

    // The system resumed from sleep, or the clock or the time zone changed:
    // the next tick announces pending events afresh.
    void ClockMoved() { clockMoved_ = true; }

    // Runs when a break is due, before its window starts (the tray ends a
    // dialog it waits for, so that the break's answers and the dialog's
    // never meet in the slot).
    void OnBreakDue(std::function<void()> f) { breakDue_ = std::move(f); }

    // The earliest moment (date and time) from `now` on at which a tick may
    // have something to do: `now` itself while an entry's window is open or
    // its announced event is still to come. Never later than that moment
    // (it may be earlier, midnight for instance), as long as the clock runs
    // on without being set.
    double NextMoment(double now) const;

private:
    void PowerEntry(TalRec& e, int64_t perMinute);
    void RestEntry(TalRec& e, int64_t perMinute);
    // The break of a due rest entry, from its first window to its end: a
    // window killed is started again (at most kRestStarts times in all), and
    // 休眠 or 关机 chosen in it are carried out, but the break's end stays:
    // while the machine still runs, the window comes back for the time left.
    void RestLoop(const TalRec& e);
    // Whether the entry has something to do on the tick at `tickNow`: its
    // window is open, or an announced event is still to come.
    bool Active(TalRec& e, double tickNow);
    void Announce(TalRec& e, const std::string& commandLine);
    // Compares the wall clock with real time since the last look.
    void WatchClock();

    TdataM& data_;
    std::string exe_;
    TickHost& host_;
    SystemActions& actions_;
    // The date and time, read again after every call that may take long.
    double now_ = 0;
    bool clockMoved_ = false;
    bool watching_ = false;
    double lastWall_ = 0;
    int64_t lastMonotonic_ = 0;
    std::function<void()> breakDue_;
};

} // namespace bemo
