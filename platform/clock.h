// The local clock as the program counts time: days since 30 December 1899,
// the fraction being the time of day, exact to the millisecond.
#pragma once

#include <windows.h>

#include "data/ports.h"

namespace bemo::win {

// A local SYSTEMTIME as a date and time of the program.
double DayTime(const SYSTEMTIME& st);
// The local date and time now.
double LocalNow();

// The settings store's clock: the local clock.
class LocalClock final : public Clock {
public:
    double Now() const override { return LocalNow(); }
};

} // namespace bemo::win
