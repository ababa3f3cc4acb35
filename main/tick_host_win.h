// What the scheduler tick needs from Windows: the local clock, child
// processes and Sleep.
#pragma once

#include <windows.h>

#include "main/tick.h"

namespace bemo::win {

// The local clock to the millisecond, child processes and Sleep.
class WinTickHost final : public TickHost {
public:
    double Now() const override;
    void Start(std::string_view commandLine) override;
    void RunAndWait(std::string_view commandLine) override;
    void Sleep(int milliseconds) override;
};

// Local date and time of a SYSTEMTIME as days since 30 December 1899, and
// its time of day alone, both exact to the millisecond grid.
double DayTime(const SYSTEMTIME& st);
double TimeOfDay(const SYSTEMTIME& st);

} // namespace bemo::win
