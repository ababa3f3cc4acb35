/*
 * Turns record entries into display rows. Each event word and its details are looked up in fixed
 * tables or parsed by event kind, then rewritten as Chinese captions; anything that is not
 * recognised passes through unchanged. RecordRows walks the entries from last to first and, for
 * LastWeek, drops only those older than seven days before now. SpanCaption writes minute spans as
 * days, hours and minutes for the not-running and clock-jump details.
 */
#include "alset/record_page.h"

#include <cmath>
#include <optional>

namespace bemo {

namespace {

// Pairs a fixed record word with its caption; Find searches these tables linearly.
struct Words {
    std::string_view word;
    const char* caption;
};

constexpr Words kEvents[] = {
    {event::kStart, "程序启动"},         {event::kExit, "程序退出"},
    {event::kSessionEnd, "注销或关机"},  {event::kNotRunning, "程序未运行"},
    {event::kRemind, "提前提醒"},        {event::kRestStart, "开始休息"},
    {event::kRestEnd, "休息结束"},       {event::kAction, "执行定时"},
    {event::kPasswordWrong, "密码错误"}, {event::kPause, "暂停"},
    {event::kResume, "恢复"},            {event::kSettingsSaved, "保存设置"},
    {event::kClockJump, "时钟被调"},     {event::kCancelShutdown, "取消关机"},
};

// How a break ended.
constexpr Words kRestEnds[] = {
    {"time", "时间到"},
    {"password", "输入密码提前结束"},
    {"hibernate", "选择休眠"},
    {"shutdown", "选择关机"},
    {"restarted", "休息窗口被关闭，已重新打开"},
    {"killed", "休息窗口被关闭五次，本次休息结束"},
};

// Where a wrong password was typed.
constexpr Words kPlaces[] = {
    {where::kExit, "退出程序时"},         {where::kCancelShutdown, "取消关机时"},
    {where::kSettings, "打开设置时"},     {where::kPause, "暂停时"},
    {where::kBreak, "提前结束休息时"},
};

// Returns the caption of the first matching word, or nullptr so the caller falls back to the raw
// text.
template <size_t N>
const char* Find(const Words (&table)[N], std::string_view word) {
    for (const Words& w : table)
        if (w.word == word) return w.caption;
    return nullptr;
}

// A whole non-negative number of at most six digits.
std::optional<int> Number(std::string_view s) {
    // Six digits cap the value at 999999, so n cannot overflow an int. An empty string, a sign or
    // a space means no number.
    if (s.empty() || s.size() > 6) return std::nullopt;
    int n = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + (c - '0');
    }
    return n;
}

// Adds the minutes unit only to a plain number; anything else is shown as it is.
std::string Minutes(std::string_view s) {
    if (Number(s)) return std::string(s) + " 分钟";
    return std::string(s);
}

// "<a><sep><b>" with both sides times of the record.
std::optional<std::pair<double, double>> TwoTimes(std::string_view s, std::string_view lead, std::string_view sep) {
    // lead must open s exactly, and the first sep after it splits the two times. For example,
    // "from A to B" with lead "from " and sep " to " gives A and B. If either half fails to parse
    // as a record time, the whole string is rejected.
    if (s.substr(0, lead.size()) != lead) return std::nullopt;
    s.remove_prefix(lead.size());
    const size_t at = s.find(sep);
    if (at == std::string_view::npos) return std::nullopt;
    const auto a = ParseRecordTime(s.substr(0, at));
    const auto b = ParseRecordTime(s.substr(at + sep.size()));
    if (!a || !b) return std::nullopt;
    return std::make_pair(*a, *b);
}

// The second of two times without its date when that is the first's.
std::string SecondTime(double first, double second) {
    const std::string a = RecordTime(first), b = RecordTime(second);
    // When the first 11 characters of both formatted times match, those characters are dropped
    // from the second time.
    return a.compare(0, 11, b, 0, 11) == 0 ? b.substr(11) : b;
}

} // namespace

// The sign is dropped, because callers state the direction themselves. Any span strictly between 0
// and 1 minute gets its own caption, and 0 gives "0 分钟". Rounding comes first, so 59.6 gives "1
// 小时". Day spans show hours but never minutes: 1565 gives "1 天 2 小时", 125 gives "2 小时 5 分钟", and
// 120 gives "2 小时".
std::string SpanCaption(double minutes) {
    const double whole = std::fabs(minutes);
    if (whole > 0 && whole < 1) return "不到 1 分钟";
    long long m = std::llround(whole);
    const long long days = m / 1440, hours = m / 60 % 24, mins = m % 60;
    std::string out;
    auto add = [&out](long long n, const char* unit) {
        if (!out.empty()) out += ' ';
        out += std::to_string(n) + ' ' + unit;
    };
    if (days > 0) {
        add(days, "天");
        if (hours > 0) add(hours, "小时");
        return out;
    }
    if (hours > 0) add(hours, "小时");
    if (mins > 0 || hours == 0) add(mins, "分钟");
    return out;
}

std::string EventCaption(std::string_view e) {
    if (const char* c = Find(kEvents, e)) return c;
    return std::string(e);
}

std::string DetailsCaption(std::string_view e, std::string_view d) {
    constexpr double kMinutesPerDay = 1440;
    if (e == event::kRestEnd) {
        if (const char* c = Find(kRestEnds, d)) return c;
    } else if (e == event::kPasswordWrong) {
        if (const char* c = Find(kPlaces, d)) return c;
    } else if (e == event::kRestStart) {
        // "<minutes>", or "<minutes> (<seconds> s left)" when a break came
        // back for the time it had left.
        const size_t sp = d.find(" (");
        if (sp == std::string_view::npos) return Minutes(d);
        std::string_view rest = d.substr(sp + 2);
        // The text must end exactly in " s left)", and both the seconds before it and the minutes
        // before " (" must be numbers. For example, "5 (120 s left)" becomes "5 分钟（回到休息，还剩 120
        // 秒）".
        if (rest.size() > 8 && rest.substr(rest.size() - 8) == " s left)") {
            if (const auto s = Number(rest.substr(0, rest.size() - 8)); s && Number(d.substr(0, sp)))
                return Minutes(d.substr(0, sp)) + "（回到休息，还剩 " + std::to_string(*s) + " 秒）";
        }
    } else if (e == event::kPause) {
        return Minutes(d);
    } else if (e == event::kSettingsSaved) {
        if (Number(d)) return "共 " + std::string(d) + " 项定时";
    } else if (e == event::kRemind) {
        // "<mode> <lead minutes>".
        const size_t sp = d.rfind(' ');
        if (sp != std::string_view::npos && Number(d.substr(sp + 1)))
            return std::string(d.substr(0, sp)) + "，提前 " + std::string(d.substr(sp + 1)) + " 分钟";
    } else if (e == event::kNotRunning) {
        // Record times count days, so the difference times 1440 gives minutes.
        if (const auto t = TwoTimes(d, "from ", " to "))
            return "从 " + RecordTime(t->first) + " 到 " + SecondTime(t->first, t->second) + "，共 " +
                   SpanCaption((t->second - t->first) * kMinutesPerDay);
    } else if (e == event::kClockJump) {
        if (const auto t = TwoTimes(d, "", " -> ")) {
            // A negative difference means the clock went back. SpanCaption drops the sign, so 拨慢
            // or 拨快 carries the direction.
            const double moved = (t->second - t->first) * kMinutesPerDay;
            return "从 " + RecordTime(t->first) + " 调到 " + SecondTime(t->first, t->second) + "（" +
                   (moved < 0 ? "拨慢 " : "拨快 ") + SpanCaption(moved) + "）";
        }
    }
    // Reached for unknown events and for details that do not match their event's format.
    return std::string(d);
}

std::string RecordCountCaption(size_t rows, RecordRange range) {
    return std::string(range == RecordRange::LastWeek ? "最近 7 天共 " : "共 ") + std::to_string(rows) + " 条";
}

std::vector<RecordRow> RecordRows(const std::vector<RecordEntry>& entries, double now, RecordRange range) {
    std::vector<RecordRow> rows;
    // The only bound is this lower one, seven days back in day units; entries later than now are
    // always kept.
    const double from = now - kRecordWeekDays;
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        if (range == RecordRange::LastWeek && it->time < from) continue;
        rows.push_back({RecordTime(it->time), EventCaption(it->event), DetailsCaption(it->event, it->details)});
    }
    return rows;
}

} // namespace bemo
