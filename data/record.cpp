#include "data/record.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace bemo {

namespace {

constexpr int64_t kSecondsPerDay = 86400;

// Days since 1 January 1970 of a civil date, and back (proleptic Gregorian).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

void CivilFromDays(int64_t z, int64_t& y, unsigned& m, unsigned& d) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    y = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y += m <= 2;
}

constexpr int64_t kUnixDay = 25569; // 1 January 1970 as a day number

bool Digits(std::string_view s, size_t at, size_t n, int& value) {
    value = 0;
    if (at + n > s.size()) return false;
    for (size_t i = at; i < at + n; ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        value = value * 10 + (s[i] - '0');
    }
    return true;
}

std::string OneLine(std::string_view text) {
    std::string s(text);
    for (char& c : s)
        if (c == '\t' || c == '\r' || c == '\n') c = ' ';
    return s;
}

} // namespace

std::string RecordTime(double dateTime) {
    // To the second, rounded down, on the millisecond grid of the clock.
    const auto ms = static_cast<int64_t>(std::floor(dateTime * kSecondsPerDay * 1000.0 + 0.5));
    const int64_t seconds = (ms >= 0 ? ms : ms - 999) / 1000;
    const int64_t day = (seconds >= 0 ? seconds : seconds - (kSecondsPerDay - 1)) / kSecondsPerDay;
    const int64_t sod = seconds - day * kSecondsPerDay;
    int64_t y = 0;
    unsigned m = 0, d = 0;
    CivilFromDays(day - kUnixDay, y, m, d);
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04lld-%02u-%02u %02lld:%02lld:%02lld", static_cast<long long>(y), m, d,
                  static_cast<long long>(sod / 3600), static_cast<long long>(sod / 60 % 60),
                  static_cast<long long>(sod % 60));
    return buf;
}

std::optional<double> ParseRecordTime(std::string_view t) {
    int y, mo, d, h, mi, s;
    if (t.size() != 19 || t[4] != '-' || t[7] != '-' || t[10] != ' ' || t[13] != ':' || t[16] != ':')
        return std::nullopt;
    if (!Digits(t, 0, 4, y) || !Digits(t, 5, 2, mo) || !Digits(t, 8, 2, d) || !Digits(t, 11, 2, h) ||
        !Digits(t, 14, 2, mi) || !Digits(t, 17, 2, s))
        return std::nullopt;
    if (mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || s > 59) return std::nullopt;
    const int64_t day = DaysFromCivil(y, static_cast<unsigned>(mo), static_cast<unsigned>(d)) + kUnixDay;
    return static_cast<double>(day) + static_cast<double>((h * 60 + mi) * 60 + s) / kSecondsPerDay;
}

std::string RecordLine(double dateTime, std::string_view event, std::string_view details) {
    std::string line = RecordTime(dateTime);
    line += '\t';
    line += OneLine(event);
    line += '\t';
    line += OneLine(details);
    line += '\n';
    return line;
}

std::optional<RecordEntry> ParseRecordLine(std::string_view line) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const size_t tab1 = line.find('\t');
    if (tab1 == std::string_view::npos) return std::nullopt;
    const size_t tab2 = line.find('\t', tab1 + 1);
    if (tab2 == std::string_view::npos) return std::nullopt;
    const std::optional<double> time = ParseRecordTime(line.substr(0, tab1));
    if (!time || tab2 == tab1 + 1) return std::nullopt;
    RecordEntry e;
    e.time = *time;
    e.event = std::string(line.substr(tab1 + 1, tab2 - tab1 - 1));
    e.details = std::string(line.substr(tab2 + 1));
    return e;
}

std::vector<RecordEntry> ParseRecord(std::string_view content) {
    std::vector<RecordEntry> out;
    size_t at = 0;
    while (at < content.size()) {
        size_t end = content.find('\n', at);
        if (end == std::string_view::npos) break; // a line still being written
        if (auto e = ParseRecordLine(content.substr(at, end - at))) out.push_back(std::move(*e));
        at = end + 1;
    }
    return out;
}

std::string NotRunningDetails(double from, double to) { return "from " + RecordTime(from) + " to " + RecordTime(to); }

void Recorder::Write(std::string_view event, std::string_view details) {
    if (!store_ || !clock_) return;
    WriteAt(clock_->Now(), event, details);
}

void Recorder::WriteAt(double dateTime, std::string_view event, std::string_view details) {
    if (!store_) return;
    if (store_->Size() >= kRotateBytes) store_->Rotate(kRotateBytes);
    (void)store_->Append(RecordLine(dateTime, event, details));
}

namespace {

// The lines that start or end the tray's run.
bool Lifecycle(const RecordEntry& e) {
    return e.event == event::kStart || e.event == event::kExit || e.event == event::kSessionEnd ||
           e.event == event::kNotRunning;
}

// Lines that the settings dialog writes whether a tray runs or not: they
// say nothing of the tray being alive.
bool WithoutTray(const RecordEntry& e) {
    return e.event == event::kSettingsSaved ||
           (e.event == event::kPasswordWrong && (e.details == where::kSettings || e.details == where::kPause));
}

} // namespace

void Recorder::TrayStarted() {
    if (!store_ || !clock_) return;
    const double now = clock_->Now();
    const std::vector<RecordEntry> lines = ParseRecord(store_->Tail());
    // The tray's last start or end, and what it wrote after it.
    size_t from = lines.size();
    while (from > 0 && !Lifecycle(lines[from - 1])) --from;
    const bool ended = from > 0 && (lines[from - 1].event == event::kExit || lines[from - 1].event == event::kSessionEnd);
    bool sign = from > 0;     // a sign of the tray's life: its start
    double lastSeen = from > 0 ? lines[from - 1].time : 0;
    for (size_t i = from; i < lines.size(); ++i) {
        if (WithoutTray(lines[i])) continue;
        sign = true;
        lastSeen = std::max(lastSeen, lines[i].time);
    }
    if (!ended && sign) {
        if (const std::optional<double> alive = store_->LastAlive(); alive && *alive > lastSeen && *alive <= now)
            lastSeen = *alive;
        WriteAt(now, event::kNotRunning, NotRunningDetails(std::min(lastSeen, now), now));
    }
    WriteAt(now, event::kStart);
    store_->MarkAlive(now);
    lastAliveMs_ = INT64_MIN;
}

void Recorder::Alive(int64_t monotonicMs) {
    if (!store_ || !clock_) return;
    if (lastAliveMs_ != INT64_MIN && monotonicMs - lastAliveMs_ < kAliveEveryMs && monotonicMs >= lastAliveMs_)
        return;
    lastAliveMs_ = monotonicMs;
    store_->MarkAlive(clock_->Now());
}

} // namespace bemo
