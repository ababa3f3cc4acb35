#include "platform/clock.h"

#include <cstdint>

namespace bemo::win {

namespace {
constexpr int64_t kMsPerDay = 86400000;
// FILETIME counts 100 ns from 1601-01-01; day 0 of ours, 1899-12-30, is
// 109205 days later.
constexpr int64_t kFileTimeDayOfDayZero = 109205;
} // namespace

double DayTime(const SYSTEMTIME& st) {
    FILETIME ft;
    SystemTimeToFileTime(&st, &ft);
    ULARGE_INTEGER u;
    u.LowPart = ft.dwLowDateTime;
    u.HighPart = ft.dwHighDateTime;
    const int64_t ms = static_cast<int64_t>(u.QuadPart / 10000ULL);
    const int64_t day = ms / kMsPerDay - kFileTimeDayOfDayZero;
    return static_cast<double>(day) + static_cast<double>(ms % kMsPerDay) / static_cast<double>(kMsPerDay);
}

double LocalNow() {
    SYSTEMTIME st;
    GetLocalTime(&st);
    return DayTime(st);
}

} // namespace bemo::win
