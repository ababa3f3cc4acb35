/*
 * Reads and writes the settings file's integers, times of day and weekday strings, and converts
 * between day numbers and calendar dates. The parsing helpers share one cursor, a position passed
 * by reference that each Take function moves past what it consumed. ParseTimeOfDay can therefore
 * try alternatives in order and finally require the cursor at the text's end. Times are fractions
 * of a day. Day numbers count from 30 December 1899, and DateOfDay and DayOfDate convert between
 * them and proleptic Gregorian dates.
 */
#include "data/values.h"

#include <cmath>

namespace bemo {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Hexadecimal digits (at least one) as a 32-bit pattern.
std::optional<uint32_t> ParseHex(std::string_view digits) {
    if (digits.empty()) return std::nullopt;
    // The digits are summed in 64 bits and checked after each one, so "100000000" fails at its
    // ninth digit, while leading zeros, as in "000000FF", never overflow.
    uint64_t v = 0;
    for (char c : digits) {
        const int d = HexDigit(c);
        if (d < 0) return std::nullopt;
        v = v * 16 + static_cast<uint64_t>(d);
        if (v > 0xFFFFFFFFull) return std::nullopt;
    }
    return static_cast<uint32_t>(v);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Consumes `word` at `pos` (ASCII letters without regard to case).
bool TakeWord(std::string_view text, size_t& pos, std::string_view word) {
    // An empty word never matches, so an empty system separator or designator is simply skipped;
    // pos must not exceed the text's size. Only ASCII letters fold their case; other bytes, such
    // as the UTF-8 of 上午, must match exactly.
    if (word.empty() || text.size() - pos < word.size()) return false;
    for (size_t i = 0; i < word.size(); ++i)
        if (LowerAscii(text[pos + i]) != LowerAscii(word[i])) return false;
    pos += word.size();
    return true;
}

// -1 for an AM designator, 1 for PM, 0 for none.
int TakeDesignator(std::string_view text, size_t& pos, const TimeWords& words) {
    if (TakeWord(text, pos, words.am) || TakeWord(text, pos, "上午") || TakeWord(text, pos, "AM")) return -1;
    if (TakeWord(text, pos, words.pm) || TakeWord(text, pos, "下午") || TakeWord(text, pos, "PM")) return 1;
    return 0;
}

bool TakeSeparator(std::string_view text, size_t& pos, const TimeWords& words) {
    if (pos < text.size() && text[pos] == ':') {
        ++pos;
        return true;
    }
    return TakeWord(text, pos, words.separator);
}

std::optional<int> TakeNumber(std::string_view text, size_t& pos) {
    const size_t start = pos;
    int v = 0;
    while (pos < text.size() && IsDigit(text[pos])) {
        // At most four digits are read; a fifth makes the number unreadable instead of overflowing
        // int.
        if (pos - start >= 4) return std::nullopt;
        v = v * 10 + (text[pos] - '0');
        ++pos;
    }
    if (pos == start) return std::nullopt;
    return v;
}

void SkipBlanks(std::string_view text, size_t& pos) {
    while (pos < text.size() && IsBlank(text[pos])) ++pos;
}

} // namespace

std::optional<int32_t> ParseInteger(std::string_view text) {
    // The "0x" form is checked before any sign, so "-0x10" fails at 'x' in the decimal loop; "0x"
    // alone is too short and fails there too.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        const auto v = ParseHex(text.substr(2));
        if (!v) return std::nullopt;
        return static_cast<int32_t>(*v);
    }
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    if (!text.empty() && text[0] == '$') {
        const auto v = ParseHex(text.substr(1));
        if (!v) return std::nullopt;
        // A sign before "$" negates the 32-bit pattern, so "-$1" gives 0xFFFFFFFF, that is -1.
        const uint32_t pattern = negative ? 0u - *v : *v;
        return static_cast<int32_t>(pattern);
    }
    if (text.empty()) return std::nullopt;
    int64_t v = 0;
    for (char c : text) {
        if (!IsDigit(c)) return std::nullopt;
        v = v * 10 + (c - '0');
        // The bound is 2147483648 rather than INT32_MAX so that "-2147483648" can pass; the
        // positive text of that value is refused by the range check below.
        if (v > 2147483648LL) return std::nullopt;
    }
    if (negative) v = -v;
    if (v > INT32_MAX || v < INT32_MIN) return std::nullopt;
    return static_cast<int32_t>(v);
}

int32_t IntegerOr(const std::optional<std::string>& value, int32_t fallback) {
    if (!value) return fallback;
    return ParseInteger(*value).value_or(fallback);
}

std::optional<double> ParseTimeOfDay(std::string_view text, const TimeWords& words) {
    size_t pos = 0;
    SkipBlanks(text, pos);
    // A designator may stand before the digits or after them, not both: when one came first, a
    // second one stays unread and the end check refuses the text.
    int ampm = TakeDesignator(text, pos, words);
    SkipBlanks(text, pos);
    const auto h = TakeNumber(text, pos);
    if (!h || !TakeSeparator(text, pos, words)) return std::nullopt;
    const auto m = TakeNumber(text, pos);
    if (!m) return std::nullopt;
    int s = 0;
    if (TakeSeparator(text, pos, words)) {
        const auto sec = TakeNumber(text, pos);
        if (!sec) return std::nullopt;
        s = *sec;
    }
    SkipBlanks(text, pos);
    if (ampm == 0) ampm = TakeDesignator(text, pos, words);
    SkipBlanks(text, pos);
    if (pos != text.size()) return std::nullopt;
    int hour = *h;
    if (*m > 59 || s > 59) return std::nullopt;
    // For example, "3:05 PM" gives hour 15, so 54300 / 86400, about 0.6285. "12:00 AM" becomes
    // hour 0, and "12:30 PM" stays at 12. With a designator the hour must be 0 to 12; without one
    // it must be 0 to 23.
    if (ampm != 0) {
        if (hour > 12) return std::nullopt;
        if (ampm < 0 && hour == 12) hour = 0;
        if (ampm > 0 && hour < 12) hour += 12;
    } else if (hour > 23) {
        return std::nullopt;
    }
    return (hour * 3600 + *m * 60 + s) / 86400.0;
}

double TimeOr(const std::optional<std::string>& value, double fallback, const TimeWords& words) {
    if (!value) return fallback;
    return ParseTimeOfDay(*value, words).value_or(fallback);
}

double TimeOfDayOf(double dateTime) {
    if (!std::isfinite(dateTime)) return 0;
    const double f = dateTime - std::floor(dateTime);
    // Subtracting the floor of a tiny negative value can round to exactly 1.0: -1e-20 minus -1 is
    // 1.0 in double. That result is folded to 0, keeping it in [0, 1).
    return f >= 1.0 ? 0.0 : f;
}

std::string FormatTimeOfDay(double days) {
    long long ms = std::llround(TimeOfDayOf(days) * 86400000.0);
    // The value is rounded to whole milliseconds, then capped at 86399999, so a time a fraction of
    // a millisecond before midnight prints 23:59:59 instead of 24:00:00. The seconds are then
    // truncated, not rounded.
    if (ms >= 86400000LL) ms = 86400000LL - 1;
    const long long total = ms / 1000;
    const int h = static_cast<int>(total / 3600);
    const int m = static_cast<int>(total / 60 % 60);
    const int s = static_cast<int>(total % 60);
    std::string out = std::to_string(h);
    out += ':';
    out += static_cast<char>('0' + m / 10);
    out += static_cast<char>('0' + m % 10);
    out += ':';
    out += static_cast<char>('0' + s / 10);
    out += static_cast<char>('0' + s % 10);
    return out;
}

double OnMillisecondGrid(double days) { return std::round(days * 86400000.0) / 86400000.0; }

std::string ExpandLineBreaks(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 8);
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            out += "\r\n";
            ++i;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

size_t Utf8Length(std::string_view utf8) {
    size_t n = 0;
    for (const char c : utf8)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return n;
}

std::string UpperAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

uint8_t ParseWeekdays(const std::optional<std::string>& value) {
    // Only exactly seven characters of 0 and 1 are read. "0000000" is accepted and gives no days
    // at all, unlike a malformed text.
    if (!value || value->size() != 7) return kEveryDay;
    uint8_t days = 0;
    for (size_t i = 0; i < 7; ++i) {
        const char c = (*value)[i];
        if (c != '0' && c != '1') return kEveryDay;
        if (c == '1') days |= static_cast<uint8_t>(1u << i);
    }
    return days;
}

std::string FormatWeekdays(uint8_t days) {
    std::string s(7, '0');
    for (size_t i = 0; i < 7; ++i)
        if (days >> i & 1) s[i] = '1';
    return s;
}

// Day 0 gives (0 + 5) % 7 = 5, Saturday. The second modulo lifts negative remainders, so day -1
// gives 4, Friday.
int WeekdayOf(int64_t day) { return static_cast<int>(((day + 5) % 7 + 7) % 7); }

namespace {
// Day numbers counted from 1 March of year 0 (where leap days fall last in
// a year) are this far from those counted from 30 December 1899.
constexpr int64_t kFromMarch0 = 719468 - 25569;
} // namespace

CivilDate DateOfDay(int64_t day) {
    const int64_t z = day + kFromMarch0;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // For example, day 0 gives z 693899, era 4, doe 109511, yoe 299, doy 304 and mp 9, hence day
    // 30, month 12, year 1899. January and February close the March-based year, hence the + 1.
    return {yoe + era * 400 + (m <= 2 ? 1 : 0), m, d};
}

int64_t DayOfDate(int64_t year, int month, int day) {
    year -= month <= 2 ? 1 : 0;
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const int64_t yoe = year - era * 400;
    const int64_t doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // DayOfDate(1899, 12, 30) gives era 4 and doe 109511, and 4 * 146097 + 109511 - 693899 = 0,
    // the inverse of DateOfDay.
    return era * 146097 + doe - kFromMarch0;
}

} // namespace bemo
