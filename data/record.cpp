/*
 * Formats and parses record lines of the form time, tab, event, tab, details, and writes them
 * through the Recorder. Times are day counts whose fraction is the time of day, shown as
 * "YYYY-MM-DD hh:mm:ss". Before each append the Recorder has the store rotate once its size
 * reaches kRotateBytes. TrayStarted reads the record's tail and the store's last alive mark to log
 * a gap when the previous run left no end, then logs a start. Alive refreshes the alive mark at
 * most once every kAliveEveryMs of monotonic time.
 */
#include "data/record.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "data/values.h"

namespace bemo {

namespace {

constexpr int64_t kSecondsPerDay = 86400;

// Reads exactly n decimal digits starting at at; a short string or any non-digit fails.
bool Digits(std::string_view s, size_t at, size_t n, int& value) {
    value = 0;
    if (at + n > s.size()) return false;
    for (size_t i = at; i < at + n; ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        value = value * 10 + (s[i] - '0');
    }
    return true;
}

// Tabs and line breaks become spaces so that a field can split neither the columns nor the lines.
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
    // Subtracting 999 first makes the division round toward minus infinity, so -1 ms lands in
    // second -1, not 0; the day below is found the same way, keeping sod in 0 to 86399.
    const int64_t seconds = (ms >= 0 ? ms : ms - 999) / 1000;
    const int64_t day = (seconds >= 0 ? seconds : seconds - (kSecondsPerDay - 1)) / kSecondsPerDay;
    const int64_t sod = seconds - day * kSecondsPerDay;
    const CivilDate date = DateOfDay(day);
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04lld-%02d-%02d %02lld:%02lld:%02lld", static_cast<long long>(date.year),
                  date.month, date.day,
                  static_cast<long long>(sod / 3600), static_cast<long long>(sod / 60 % 60),
                  static_cast<long long>(sod % 60));
    return buf;
}

std::optional<double> ParseRecordTime(std::string_view t) {
    int y, mo, d, h, mi, s;
    // Only the exact 19-character form that RecordTime writes is accepted.
    if (t.size() != 19 || t[4] != '-' || t[7] != '-' || t[10] != ' ' || t[13] != ':' || t[16] != ':')
        return std::nullopt;
    if (!Digits(t, 0, 4, y) || !Digits(t, 5, 2, mo) || !Digits(t, 8, 2, d) || !Digits(t, 11, 2, h) ||
        !Digits(t, 14, 2, mi) || !Digits(t, 17, 2, s))
        return std::nullopt;
    if (mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || s > 59) return std::nullopt;
    const int64_t day = DayOfDate(y, mo, d);
    // Whole seconds only; e.g. 12:00:00 adds 43200 / 86400 = 0.5.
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
    // Drops the CR of a line that ended in CR LF.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const size_t tab1 = line.find('\t');
    if (tab1 == std::string_view::npos) return std::nullopt;
    const size_t tab2 = line.find('\t', tab1 + 1);
    if (tab2 == std::string_view::npos) return std::nullopt;
    const std::optional<double> time = ParseRecordTime(line.substr(0, tab1));
    // The time must parse and the event must not be empty; details may be empty and keep any
    // further tabs.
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
        // Lines that do not parse are skipped.
        if (auto e = ParseRecordLine(content.substr(at, end - at))) out.push_back(std::move(*e));
        at = end + 1;
    }
    return out;
}

// e.g. 5 minutes with 30 seconds left give "5 (30 s left)"; zero or fewer seconds give just "5".
std::string RestStartDetails(int minutes, int64_t secondsLeft) {
    std::string details = std::to_string(minutes);
    if (secondsLeft > 0) details += " (" + std::to_string(secondsLeft) + " s left)";
    return details;
}

std::string NotRunningDetails(double from, double to) { return "from " + RecordTime(from) + " to " + RecordTime(to); }

void Recorder::Write(std::string_view event, std::string_view details) {
    // Without a store or a clock nothing is written.
    if (!store_ || !clock_) return;
    WriteAt(clock_->Now(), event, details);
}

void Recorder::WriteAt(double dateTime, std::string_view event, std::string_view details) {
    if (!store_) return;
    // The store is asked to rotate before the append; the append's outcome is dropped.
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
    // The previous run ended cleanly only when its last lifecycle line is an exit or a session
    // end.
    const bool ended = from > 0 && (lines[from - 1].event == event::kExit || lines[from - 1].event == event::kSessionEnd);
    bool sign = from > 0;     // a sign of the tray's life: its start
    double lastSeen = from > 0 ? lines[from - 1].time : 0;
    // Lines after the last lifecycle line, except those the dialog writes, show the tray ran and
    // move lastSeen forward; e.g. a start at 10:00 and another line at 10:30 with no exit give a
    // gap from 10:30.
    for (size_t i = from; i < lines.size(); ++i) {
        if (WithoutTray(lines[i])) continue;
        sign = true;
        lastSeen = std::max(lastSeen, lines[i].time);
    }
    // An empty record writes only the start, since with nothing after which to count a gap sign
    // stays false.
    if (!ended && sign) {
        // The alive mark counts only when it is later than the last line and not in the future.
        if (const std::optional<double> alive = store_->LastAlive(); alive && *alive > lastSeen && *alive <= now)
            lastSeen = *alive;
        // min keeps the gap from starting after now when a line's time lies in the future.
        WriteAt(now, event::kNotRunning, NotRunningDetails(std::min(lastSeen, now), now));
    }
    WriteAt(now, event::kStart);
    store_->MarkAlive(now);
    // Cleared so that the next Alive call marks at once.
    lastAliveMs_ = INT64_MIN;
}

void Recorder::Alive(int64_t monotonicMs) {
    if (!store_ || !clock_) return;
    // Skips while less than kAliveEveryMs has passed since the last mark; a monotonic value below
    // the last one marks anyway.
    if (lastAliveMs_ != INT64_MIN && monotonicMs - lastAliveMs_ < kAliveEveryMs && monotonicMs >= lastAliveMs_)
        return;
    lastAliveMs_ = monotonicMs;
    store_->MarkAlive(clock_->Now());
}

} // namespace bemo
