// How numbers and times of day are written to and read from the settings
// file. Texts here are UTF-8 (already converted from the file's code page).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace bemo {

// The words a time of day may carry besides its digits. ':' and the
// designators "AM"/"PM" and "上午"/"下午" are always understood; these add
// the system's own time separator and designators (UTF-8; empty = none).
struct TimeWords {
    std::string separator;
    std::string am;
    std::string pm;
};

// An integer as the settings file holds it: decimal with an optional sign,
// hexadecimal after "$" (sign allowed before it), or hexadecimal after
// "0x"/"0X" when the text is longer than two characters. Hexadecimal gives
// the 32-bit pattern (so "$FFFFFFFF" is -1). nullopt for anything else,
// for an empty text and for values that do not fit in 32 bits.
std::optional<int32_t> ParseInteger(std::string_view text);
int32_t IntegerOr(const std::optional<std::string>& value, int32_t fallback);

// A time of day as a fraction of a day from hours, minutes and optional
// seconds, separated by ':' or the system's separator, with an optional
// AM/PM designator before or after the time. nullopt when unreadable.
std::optional<double> ParseTimeOfDay(std::string_view text, const TimeWords& words = TimeWords());
double TimeOr(const std::optional<std::string>& value, double fallback, const TimeWords& words = TimeWords());

// The time of day of `days` (its fraction) written as H:mm:ss, 24-hour.
std::string FormatTimeOfDay(double days);

// The fractional part of a date and time (its time of day), in [0, 1).
double TimeOfDayOf(double dateTime);

// ASCII letters a to z turned into upper case; every other byte as it is.
std::string UpperAscii(std::string_view text);

// A day fraction (or date and time) on the clock's millisecond grid: the
// exact value of its whole milliseconds, so that times computed from each
// other compare exactly.
double OnMillisecondGrid(double days);

// Each pair backslash + "n" (how line breaks travel in command lines and
// the settings file) turned into CR LF, for a window to show.
std::string ExpandLineBreaks(std::string_view text);

// The number of characters of a UTF-8 text.
size_t Utf8Length(std::string_view utf8);

// The days of the week an entry acts on: bit 0 Monday ... bit 6 Sunday.
inline constexpr uint8_t kEveryDay = 0x7F;
inline constexpr uint8_t kWorkDays = 0x1F; // Monday to Friday
inline constexpr uint8_t kWeekend = 0x60;  // Saturday and Sunday
// The settings file's form: seven characters 1 (on) or 0 (off), Monday
// first. Anything else (absent, empty, another length, another character)
// is every day.
uint8_t ParseWeekdays(const std::optional<std::string>& value);
std::string FormatWeekdays(uint8_t days);
// The day of the week of a day number (days since 30 December 1899, a
// Saturday): 0 Monday ... 6 Sunday.
int WeekdayOf(int64_t day);
// The calendar date of a day number (days since 30 December 1899) in the
// proleptic Gregorian calendar, and the day number of a date.
struct CivilDate {
    int64_t year;
    int month; // 1 ... 12
    int day;   // 1 ... 31
};
CivilDate DateOfDay(int64_t day);
int64_t DayOfDate(int64_t year, int month, int day);
// Whether `days` holds the day of the week of the day number `day`.
inline bool OnWeekday(uint8_t days, int64_t day) { return (days >> WeekdayOf(day) & 1) != 0; }

} // namespace bemo
