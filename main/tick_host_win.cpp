#include "main/tick_host_win.h"

#include "platform/process.h"

namespace bemo::win {

namespace {

constexpr int64_t kMsPerDay = 86400000;
// FILETIME counts 100 ns from 1601-01-01; day 0 of ours, 1899-12-30, is
// 109205 days later.
constexpr int64_t kFileTimeDayOfDayZero = 109205;

// A child that cannot be started is not reported.
template <typename T>
void Ignore(T) {}

int64_t MillisecondOfDay(const SYSTEMTIME& st) {
    return ((st.wHour * 60LL + st.wMinute) * 60 + st.wSecond) * 1000 + st.wMilliseconds;
}

} // namespace

double TimeOfDay(const SYSTEMTIME& st) {
    return static_cast<double>(MillisecondOfDay(st)) / static_cast<double>(kMsPerDay);
}

double DayTime(const SYSTEMTIME& st) {
    FILETIME ft;
    SystemTimeToFileTime(&st, &ft);
    ULARGE_INTEGER u;
    u.LowPart = ft.dwLowDateTime;
    u.HighPart = ft.dwHighDateTime;
    const int64_t day = static_cast<int64_t>(u.QuadPart / 10000ULL) / kMsPerDay - kFileTimeDayOfDayZero;
    return static_cast<double>(day) + TimeOfDay(st);
}

double WinTickHost::Now() const {
    SYSTEMTIME st;
    GetLocalTime(&st);
    return DayTime(st);
}

int64_t WinTickHost::Monotonic() const { return static_cast<int64_t>(GetTickCount64()); }

void WinTickHost::Start(std::string_view commandLine) { Ignore(StartDetached(commandLine)); }

void WinTickHost::RunAndWait(std::string_view commandLine) {
    ++waits_;
    Ignore(win::RunAndWait(commandLine));
    --waits_;
}

void WinTickHost::Sleep(int milliseconds) {
    ++waits_;
    SleepAnsweringSentMessages(static_cast<uint32_t>(milliseconds < 0 ? 0 : milliseconds));
    --waits_;
}

} // namespace bemo::win
