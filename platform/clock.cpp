#include "platform/clock.h"

#include <atomic>

namespace bemo::win {

namespace {

constexpr int64_t kMsPerDay = 86400000;
// FILETIME counts 100 ns from 1601-01-01; day 0 of ours, 1899-12-30, is
// 109205 days later.
constexpr int64_t kFileTimeDayOfDayZero = 109205;
constexpr int64_t kTicksPerMs = 10000; // FILETIME units

int64_t FileTimeValue(const FILETIME& ft) {
    ULARGE_INTEGER u;
    u.LowPart = ft.dwLowDateTime;
    u.HighPart = ft.dwHighDateTime;
    return static_cast<int64_t>(u.QuadPart);
}

// Milliseconds since 1601-01-01 (local) as a date and time of the program.
double DayTimeOfMs(int64_t ms) {
    const int64_t day = ms / kMsPerDay - kFileTimeDayOfDayZero;
    return static_cast<double>(day) + static_cast<double>(ms % kMsPerDay) / static_cast<double>(kMsPerDay);
}

// The paced clocks: the local time and the performance counter at the
// moment the process was created, and the pace.
struct Pace {
    int pace = 1;
    int64_t localMsAtOrigin = 0; // local milliseconds since 1601
    int64_t counterAtOrigin = 0; // performance counter
    int64_t counterPerSecond = 1;
};
Pace g_pace;

// Paced milliseconds since the origin.
int64_t PacedMsSinceOrigin() {
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    const int64_t elapsed = now.QuadPart - g_pace.counterAtOrigin;
    // Whole seconds and the rest apart, so the product never overflows.
    const int64_t perSecond = g_pace.counterPerSecond;
    return (elapsed / perSecond) * 1000 * g_pace.pace + (elapsed % perSecond) * 1000 * g_pace.pace / perSecond;
}

// The local clock is UTC plus the zone's offset, which the zone's rules
// change only at whole minutes. The offset is asked of the system (a time
// zone computation, costly under Wine) once in each UTC minute the clock is
// read, or after the system announced a change; every other reading is one
// read of the system clock. One word: the minute (from 1601) in the high
// bits, the offset in minutes, biased to stay positive, in the low 16.
constexpr int64_t kMsPerMinute = 60000;
constexpr int64_t kOffsetBias = 32768;
std::atomic<uint64_t> g_zone{0};

int64_t LocalMsOfUtcMs(int64_t utcMs) {
    const int64_t minute = utcMs / kMsPerMinute;
    const uint64_t known = g_zone.load(std::memory_order_relaxed);
    if (known != 0 && static_cast<int64_t>(known >> 16) == minute)
        return utcMs + (static_cast<int64_t>(known & 0xFFFF) - kOffsetBias) * kMsPerMinute;
    const int64_t utcTicks = utcMs * kTicksPerMs;
    FILETIME utc{static_cast<DWORD>(utcTicks), static_cast<DWORD>(utcTicks >> 32)}, local{};
    if (!FileTimeToLocalFileTime(&utc, &local)) return utcMs;
    const int64_t offsetMinutes = (FileTimeValue(local) - utcTicks) / kTicksPerMs / kMsPerMinute;
    g_zone.store((static_cast<uint64_t>(minute) << 16) | static_cast<uint64_t>(offsetMinutes + kOffsetBias),
                 std::memory_order_relaxed);
    return utcMs + offsetMinutes * kMsPerMinute;
}

} // namespace

void ForgetZoneOffset() { g_zone.store(0, std::memory_order_relaxed); }

double DayTime(const SYSTEMTIME& st) {
    FILETIME ft;
    SystemTimeToFileTime(&st, &ft);
    return DayTimeOfMs(FileTimeValue(ft) / kTicksPerMs);
}

double LocalNow() {
    if (g_pace.pace != 1) return DayTimeOfMs(g_pace.localMsAtOrigin + PacedMsSinceOrigin());
    FILETIME utc;
    GetSystemTimeAsFileTime(&utc);
    return DayTimeOfMs(LocalMsOfUtcMs(FileTimeValue(utc) / kTicksPerMs));
}

int64_t MonotonicMs() {
    if (g_pace.pace != 1) return PacedMsSinceOrigin();
    return static_cast<int64_t>(GetTickCount64());
}

void SetClockPace(int pace) {
    if (pace < 1 || pace > kMaxClockPace) pace = 1;
    Pace p;
    p.pace = pace;
    if (pace != 1) {
        // The moment of creation on the performance counter: now, less the
        // real time since the creation.
        FILETIME created{}, exited{}, kernel{}, user{}, utcNow{}, localNow{};
        GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
        LARGE_INTEGER counter, frequency;
        QueryPerformanceFrequency(&frequency);
        GetSystemTimeAsFileTime(&utcNow);
        QueryPerformanceCounter(&counter);
        FileTimeToLocalFileTime(&utcNow, &localNow);
        int64_t sinceCreation = FileTimeValue(utcNow) - FileTimeValue(created); // 100 ns
        if (sinceCreation < 0) sinceCreation = 0;
        p.counterPerSecond = frequency.QuadPart > 0 ? frequency.QuadPart : 1;
        constexpr int64_t kTicksPerSecond = 10000000; // FILETIME units
        p.counterAtOrigin = counter.QuadPart - (sinceCreation / kTicksPerSecond) * p.counterPerSecond -
                            (sinceCreation % kTicksPerSecond) * p.counterPerSecond / kTicksPerSecond;
        p.localMsAtOrigin = (FileTimeValue(localNow) - sinceCreation) / kTicksPerMs;
    }
    g_pace = p;
}

uint32_t RealMs(uint32_t ms) {
    const auto pace = static_cast<uint32_t>(g_pace.pace);
    if (pace == 1 || ms == 0) return ms;
    return ms / pace + (ms % pace != 0 ? 1 : 0);
}

int PaceFromEnvironment() {
    wchar_t text[16] = L"";
    const DWORD n = GetEnvironmentVariableW(L"BEMO_TIME_SCALE", text, 16);
    if (n == 0 || n >= 16) return 1;
    int pace = 0;
    for (DWORD i = 0; i < n; ++i) {
        if (text[i] < L'0' || text[i] > L'9') return 1;
        pace = pace * 10 + (text[i] - L'0');
        if (pace > kMaxClockPace) return 1;
    }
    return pace < 1 ? 1 : pace;
}

} // namespace bemo::win
