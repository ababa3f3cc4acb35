// The local clock as the program counts time: days since 30 December 1899,
// the fraction being the time of day, exact to the millisecond.
#pragma once

#include <windows.h>

#include <cstdint>

#include "data/ports.h"

namespace bemo::win {

// A local SYSTEMTIME as a date and time of the program.
double DayTime(const SYSTEMTIME& st);
// The local date and time now.
double LocalNow();
// Makes the next LocalNow ask the system for the zone's offset: after the
// system announced a change of the clock or of the time zone.
void ForgetZoneOffset();
// Milliseconds of a clock that runs at the pace of the local clock, sleeps
// included, whatever is done to the wall clock.
int64_t MonotonicMs();

// The settings store's clock: the local clock.
class LocalClock final : public Clock {
public:
    double Now() const override { return LocalNow(); }
};

// The pace of this process's clocks against real time: 1 unless a test
// started the tray with BEMO_TIME_SCALE (see PaceFromEnvironment).
//
// At pace n both clocks count from the moment the process was created, n
// times faster than real time: the local clock reads the local time of the
// creation plus n times the real time since (so another process that knows
// the creation time knows this clock to the millisecond), and timers and
// sleeps last 1/n of what they are asked for (RealMs). Set it once, before
// the clocks are read.
void SetClockPace(int pace);
// The real milliseconds that `ms` milliseconds of this process's clock
// last, rounded up (0 only for 0).
uint32_t RealMs(uint32_t ms);

// The pace a tray process takes: the integer in BEMO_TIME_SCALE, from 1 to
// kMaxClockPace; 1 when the variable is unset or holds anything else.
inline constexpr int kMaxClockPace = 1000;
int PaceFromEnvironment();

} // namespace bemo::win
