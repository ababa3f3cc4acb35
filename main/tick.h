// The scheduler tick of the tray service: on every tick of Timer1 it walks
// the schedule twice, power and run entries first, rest entries second,
// shows advance reminders, counts lead times in ticks and carries out the
// due events.
#pragma once

#include <cstdint>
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
    // the fraction being the time of day. The tick reads the clock once.
    virtual double Now() const = 0;
    // Starts a child shown normally and does not wait (reminders).
    virtual void Start(std::string_view commandLine) = 0;
    // Starts a child and returns when it has ended (the rest window).
    virtual void RunAndWait(std::string_view commandLine) = 0;
    virtual void Sleep(int milliseconds) = 0;
};

// The time of day of a date and time, on the millisecond grid (the exact
// value of hours, minutes, seconds and milliseconds as a day fraction).
double TickTimeOf(double dateTime);

// Ticks per minute for a tick period in seconds (60 div period); 0 for a
// period above 60 and for one that is 0 or below (such a timer never runs).
int TicksPerMinute(int32_t timerval);

class SchedulerTick {
public:
    static constexpr int kRestStarts = 5;            // rest window starts per due rest
    static constexpr int kRestRetryMs = 8000;        // pause before starting it again
    static constexpr int kAfterShutdownMs = 15000;   // pause after a timed shutdown
    static constexpr int64_t kRepeatGuardMinutes = 9; // one power action per entry in this time

    // `exePath`: the program's own executable, for the child command lines.
    SchedulerTick(TdataM& data, std::string exePath, TickHost& host, SystemActions& actions);

    // Timer1Timer: one tick.
    void Timer1Timer();

private:
    void PowerEntry(TalRec& e, int64_t perMinute);
    void RestEntry(TalRec& e, double t, int64_t perMinute);
    void RestLoop(const TalRec& e);

    TdataM& data_;
    std::string exe_;
    TickHost& host_;
    SystemActions& actions_;
    // The date and time, read again after every call that may take long.
    double now_ = 0;
};

} // namespace bemo
