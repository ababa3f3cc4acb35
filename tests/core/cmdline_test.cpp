/*
 * Checks how CommandLine splits a raw command line into positional arguments, how GuardName picks
 * a name from the argument count and the first one or two arguments, and how IsElevatedSave and
 * ElevatedSaveFile recognise the elevated save form. The parameterised Grammar suite runs each
 * case's line through CommandLine and collects Arg(1) up to Arg(Count()), so the line's first item
 * is never compared. Arg(0) comes from the path handed to the constructor, as the separate
 * position test shows. The elevated-save checks take an already parsed CommandLine, so they depend
 * on the same splitting rules.
 */
#include <gtest/gtest.h>

#include "launcher/cmdline.h"
#include "launcher/guard.h"

using bemo::CommandLine;
using bemo::SplitCommandLine;
using Items = std::vector<std::string>;

// One splitting case. The naming lambda turns name into the test's suffix, so it must be unique
// and hold only letters, digits and underscores, as gtest requires of parameter names.
struct GrammarCase {
    const char* name;
    std::string line;
    Items args; // arguments after the first item
};

class Grammar : public ::testing::TestWithParam<GrammarCase> {};

// The loop starts at 1 because Arg(0) is the executable path given to the constructor, not the
// line's first item. An empty args vector therefore means Count() must be 0.
TEST_P(Grammar, SplitsAsDocumented) {
    const auto& c = GetParam();
    CommandLine cl("C:\\x\\bemo.exe", c.line);
    Items got;
    for (int i = 1; i <= cl.Count(); ++i) got.push_back(cl.Arg(i));
    EXPECT_EQ(got, c.args) << c.line;
}

// Runs of blanks and control bytes such as tab, 0x01, 0x1F, 0x0B, 0x0C, CR and LF separate
// arguments, but 0x7F does not. Quoted pieces join their unquoted neighbours. A backslash never
// escapes a quote, an unterminated quote runs to the end, and "" keeps an empty argument in its
// place. The GBK case shows the bytes are read one at a time, so a trail byte of 0x5C stays a
// literal backslash.
INSTANTIATE_TEST_SUITE_P(
    Cases, Grammar,
    ::testing::Values(
        GrammarCase{"none", "bemo.exe", {}},
        GrammarCase{"none_trailing_blanks", "bemo.exe   \t ", {}},
        GrammarCase{"quoted_exe_with_spaces", "\"C:\\Program Files\\bemo.exe\" remind", {"remind"}},
        GrammarCase{"exe_pieces_join", "C:\\a\" b\"\\bemo.exe rest", {"rest"}},
        GrammarCase{"remind_text_zero", "bemo remind \"text\" \"0\"", {"remind", "text", "0"}},
        GrammarCase{"empty_keeps_positions",
                    "bemo remind \"a b\" \"\" 提前提醒 12",
                    {"remind", "a b", "", "提前提醒", "12"}},
        GrammarCase{"rest_three_empties", "bemo rest 5 \"\" \"\" \"\"", {"rest", "5", "", "", ""}},
        GrammarCase{"pieces_join", "bemo a\"b c\"d", {"ab cd"}},
        GrammarCase{"tabs_and_controls", "bemo\ta\x01\x1f" "b\x0b\x0c c\r\nd", {"a", "b", "c", "d"}},
        GrammarCase{"space_is_32", "bemo a \x7f" "b", {"a", "\x7f" "b"}},
        GrammarCase{"backslash_before_quote", "bemo C:\\dir\\ \"x y\"", {"C:\\dir\\", "x y"}},
        GrammarCase{"backslash_inside_quotes", "bemo \"C:\\dir\\\" next", {"C:\\dir\\", "next"}},
        GrammarCase{"no_escape", "bemo a\\\"b c\"", {"a\\b c"}},
        GrammarCase{"unterminated_quote", "bemo \"a b   c", {"a b   c"}},
        GrammarCase{"lone_quote_at_end", "bemo x \"", {"x", ""}},
        GrammarCase{"double_blank_after_mode", "bemo remind  \"t\" 0 关于...", {"remind", "t", "0", "关于..."}},
        GrammarCase{"multibyte_utf8", "bemo 密码错误-3 ★注意★：x", {"密码错误-3", "★注意★：x"}},
        // GBK bytes: 0xB0A1 (啊) and 0x815C, whose trail byte is a backslash.
        GrammarCase{"multibyte_gbk", "bemo \xB0\xA1 \"\x81\x5C\" z", {"\xB0\xA1", "\x81\x5C", "z"}},
        GrammarCase{"quotes_only", "bemo \"\"\"\" x", {"", "x"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Count() covers only the arguments after the first item. Arg answers an empty string for any
// index outside 0..Count(), negative ones included, instead of failing.
TEST(CommandLine, PositionsBeyondTheCountAreEmpty) {
    CommandLine cl("C:\\dir\\bemo.exe", "whatever.exe remind");
    EXPECT_EQ(cl.Count(), 1);
    EXPECT_EQ(cl.Arg(0), "C:\\dir\\bemo.exe"); // from the system, not the line
    EXPECT_EQ(cl.Arg(1), "remind");
    EXPECT_EQ(cl.Arg(2), "");
    EXPECT_EQ(cl.Arg(99), "");
    EXPECT_EQ(cl.Arg(-1), "");
}

// With a count of 0 the name is one fixed string and the argument is ignored. Otherwise the
// argument is appended as typed, case kept, after a seven-character prefix. So 92 characters give
// a 99-character name, and from 93 characters on the optional comes back empty.
TEST(GuardName, ByArgumentCountAndLength) {
    EXPECT_EQ(bemo::GuardName(0, ""), "ndmeu7euue833");
    EXPECT_EQ(bemo::GuardName(0, "ignored"), "ndmeu7euue833");
    EXPECT_EQ(bemo::GuardName(1, "remind"), "faa82s_remind");
    EXPECT_EQ(bemo::GuardName(1, "Remind"), "faa82s_Remind");
    EXPECT_EQ(bemo::GuardName(1, ""), "faa82s_");
    EXPECT_EQ(bemo::GuardName(1, std::string(92, 'x'))->size(), 99u);
    EXPECT_FALSE(bemo::GuardName(1, std::string(93, 'x')));
    EXPECT_FALSE(bemo::GuardName(1, std::string(32767, 'x')));
}

// The elevated save has a guard of its own (its starter holds the settings
// dialog's); every other second argument leaves the mode's guard as it is.
TEST(GuardName, ElevatedSaveHasItsOwnGuardAndNothingElseDoes) {
    // Only "alset" followed by exactly "/elevated" (case-sensitive), with a count of at least 2,
    // appends a blank and the second argument. Any other pair keeps the one-argument name.
    EXPECT_EQ(bemo::GuardName(3, "alset", "/elevated"), "faa82s_alset /elevated");
    EXPECT_EQ(bemo::GuardName(2, "alset", "/elevated"), "faa82s_alset /elevated");
    EXPECT_EQ(bemo::GuardName(2, "alset", "/Elevated"), "faa82s_alset");
    EXPECT_EQ(bemo::GuardName(2, "alset", "1"), "faa82s_alset");
    EXPECT_EQ(bemo::GuardName(2, "alset", "/auto"), "faa82s_alset");
    EXPECT_EQ(bemo::GuardName(2, "passwd", "/elevated"), "faa82s_passwd");
    EXPECT_EQ(bemo::GuardName(1, "alset", "/elevated"), "faa82s_alset"); // arg2 not on the line
    EXPECT_EQ(bemo::GuardName(0, "alset", "/elevated"), "ndmeu7euue833");
}

// IsElevatedSave wants "alset" then exactly "/elevated" in positions 1 and 2, whatever follows.
// ElevatedSaveFile also needs exactly one more argument, and it must be non-empty. A missing file,
// an empty quoted one, or two extra items all give no file.
TEST(ElevatedSaveLine, OnlyTheExactFormNamesAFile) {
    struct Case {
        const char* line;
        bool elevated;        // never an ordinary dialog
        const char* file;     // nullptr: no file
    };
    const Case cases[] = {
        {"bemo.exe alset /elevated \"C:\\Users\\k\\Temp\\bmo1A.tmp\"", true, "C:\\Users\\k\\Temp\\bmo1A.tmp"},
        {"bemo.exe alset /elevated C:\\t.tmp", true, "C:\\t.tmp"},
        {"bemo.exe alset /elevated", true, nullptr},
        {"bemo.exe alset /elevated \"\"", true, nullptr},
        {"bemo.exe alset /elevated a b", true, nullptr},
        {"bemo.exe alset /ELEVATED a", false, nullptr},
        {"bemo.exe alset 1 /elevated", false, nullptr},
        {"bemo.exe passwd /elevated a", false, nullptr},
        {"bemo.exe alset", false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const bemo::CommandLine cl("C:\\b\\bemo.exe", c.line);
        EXPECT_EQ(bemo::IsElevatedSave(cl), c.elevated);
        const auto file = bemo::ElevatedSaveFile(cl);
        if (c.file) {
            // ASSERT ends the whole test here, so *file below is never applied to an empty
            // optional.
            ASSERT_TRUE(file);
            EXPECT_EQ(*file, c.file);
        } else {
            EXPECT_FALSE(file);
        }
    }
}
