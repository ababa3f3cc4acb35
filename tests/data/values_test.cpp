/*
 * Tests for reading and writing values. Integers are read as decimal or as hexadecimal with 0x or
 * $. Times of day are read with AM/PM words in either language and on either side, and written
 * back as H:MM:SS. Day numbers are turned into calendar dates and back. Each test runs a table of
 * cases, and the time and date tests then sweep a range of values for the round trip.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "data/values.h"
#include "support/fakes.h"

namespace bemo {
namespace {

using testing::Hms;

// Hexadecimal wraps to 32-bit two's complement, so "$FFFFFFFF" gives -1, while decimal past the
// int32 range is rejected. A sign may come before "$" but not before "0x".
TEST(ValuesTest, IntegersAsTheFileHoldsThem) {
    struct Case {
        const char* text;
        std::optional<int32_t> want;
    };
    const Case cases[] = {
        {"12", 12},
        {"-7", -7},
        {"+5", 5},
        {"007", 7},
        {"0x1F", 31},
        {"0X1f", 31},
        {"$1F", 31},
        {"-$10", -16},
        {"$FFFFFFFF", -1},
        {"0x7FFFFFFF", INT32_MAX},
        {"2147483647", INT32_MAX},
        {"-2147483648", INT32_MIN},
        // Neither decimal nor hexadecimal: the caller's default.
        {"0x", std::nullopt}, // two characters: not the hexadecimal form
        {"0x100000000", std::nullopt},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"$", std::nullopt},
        {"0xG1", std::nullopt},
        {"-0x10", std::nullopt},
        {"1 2", std::nullopt},
        {"12a", std::nullopt},
        {"1e3", std::nullopt},
        {"abc", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseInteger(c.text), c.want) << '"' << c.text << '"';
    // IntegerOr gives the default when the text is absent or unreadable, and the parsed value
    // otherwise.
    EXPECT_EQ(IntegerOr(std::nullopt, 4), 4);
    EXPECT_EQ(IntegerOr(std::string("x"), 4), 4);
    EXPECT_EQ(IntegerOr(std::string("9"), 4), 9);
}

TEST(ValuesTest, TimesOfDayAreReadTolerantly) {
    TimeWords dots;
    dots.separator = ".";
    struct Case {
        const char* text;
        std::optional<double> want;
        // A null pointer selects the overload with the default words. The dots case shows that a
        // custom separator still accepts ':'.
        const TimeWords* words = nullptr;
    };
    const Case cases[] = {
        {"9:05:00", Hms(9, 5)},
        {"09:05", Hms(9, 5)},
        {"9:5", Hms(9, 5)},
        {" 23:59:59 ", Hms(23, 59, 59)},
        {"0:00:00", 0.0},
        {"9:05:00 PM", Hms(21, 5)},
        {"9:05 pm", Hms(21, 5)},
        {"12:00:00 AM", 0.0},
        {"12:30 PM", Hms(12, 30)},
        {"AM 11:15", Hms(11, 15)},
        {"下午 3:15:00", Hms(15, 15)},
        {"下午3:15", Hms(15, 15)},
        {"上午12:05", Hms(0, 5)},
        {"3:15:00 下午", Hms(15, 15)},
        {"9.05.00", Hms(9, 5), &dots},
        {"9:05:00", Hms(9, 5), &dots},
        // Unreadable: the key's default.
        {"9.05.00", std::nullopt},
        {"24:00:00", std::nullopt},
        {"9:60", std::nullopt},
        {"9:05:60", std::nullopt},
        {"13:00 PM", std::nullopt},
        {"9", std::nullopt},
        {"9:", std::nullopt},
        {"9:05:", std::nullopt},
        {"9:05:00:00", std::nullopt},
        {"9:05 xyz", std::nullopt},
        {"PM 9:05 AM", std::nullopt},
        {"abc", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto got = c.words ? ParseTimeOfDay(c.text, *c.words) : ParseTimeOfDay(c.text);
        // Presence is asserted first, so *c.want is read only when both sides hold a value.
        ASSERT_EQ(got.has_value(), c.want.has_value()) << '"' << c.text << '"';
        if (got) {
            // Times are fractions of a day, so 1e-12 is far below one second (about 1.16e-5).
            EXPECT_NEAR(*got, *c.want, 1e-12) << '"' << c.text << '"';
        }
    }
}

TEST(ValuesTest, TimesAreWrittenAsHoursMinutesSeconds) {
    EXPECT_EQ(FormatTimeOfDay(0), "0:00:00");
    EXPECT_EQ(FormatTimeOfDay(Hms(9, 5)), "9:05:00");
    EXPECT_EQ(FormatTimeOfDay(Hms(23, 59, 59)), "23:59:59");
    EXPECT_EQ(FormatTimeOfDay(45000 + Hms(6, 0)), "6:00:00"); // only the time of day
    EXPECT_EQ(FormatTimeOfDay(0.9999999999), "23:59:59");     // never "24:00:00"
    // A negative time wraps into the previous day: -1 h becomes 23:00:00.
    EXPECT_EQ(FormatTimeOfDay(-Hms(1, 0)), "23:00:00");
    // NaN is written as midnight rather than failing.
    EXPECT_EQ(FormatTimeOfDay(NAN), "0:00:00");
    // Every second of the day reads back as itself.
    for (int s = 0; s < 86400; s += 7) {
        // Stepping by 7 visits 12343 seconds. t is the day fraction, so s = 43200 gives 0.5.
        const double t = s / 86400.0;
        const auto back = ParseTimeOfDay(FormatTimeOfDay(t));
        ASSERT_TRUE(back) << s;
        ASSERT_NEAR(*back, t, 1e-12) << s;
    }
}

TEST(ValuesTest, UpperAsciiLeavesOtherBytes) {
    EXPECT_EQ(UpperAscii("am_Remind"), "AM_REMIND");
    // Only ASCII a-z change; the multibyte UTF-8 bytes pass through unchanged.
    EXPECT_EQ(UpperAscii("ä休z"), "ä休Z");
}

TEST(ValuesTest, CalendarDatesOfDayNumbers) {
    struct Case {
        int64_t day;
        CivilDate date;
    } cases[] = {
        {0, {1899, 12, 30}},  {2, {1900, 1, 1}},    {60, {1900, 2, 28}},   {61, {1900, 3, 1}}, // 1900 has no 29 February
        {25569, {1970, 1, 1}}, {36585, {2000, 2, 29}}, {45351, {2024, 2, 29}}, {46369, {2026, 12, 13}},
        {-1, {1899, 12, 29}},
    };
    for (const Case& c : cases) {
        const CivilDate d = DateOfDay(c.day);
        EXPECT_EQ(d.year, c.date.year) << c.day;
        EXPECT_EQ(d.month, c.date.month) << c.day;
        EXPECT_EQ(d.day, c.date.day) << c.day;
        // Each fixed case is also checked in reverse, from the date back to its day number.
        EXPECT_EQ(DayOfDate(c.date.year, c.date.month, c.date.day), c.day);
    }
    // The sweep includes negative days before 1899 and runs past 2100 (day 73110 is 1 March 2100),
    // so the round trip is checked across the skipped 1900 leap day, 2000 as a leap year and 2100
    // as a non-leap year.
    for (int64_t day = -800; day < 80000; day += 7) {
        const CivilDate d = DateOfDay(day);
        EXPECT_EQ(DayOfDate(d.year, d.month, d.day), day);
    }
}

} // namespace
} // namespace bemo
