#include <gtest/gtest.h>

#include "launcher/cmdline.h"
#include "launcher/guard.h"

using bemo::CommandLine;
using bemo::SplitCommandLine;
using Items = std::vector<std::string>;

struct GrammarCase {
    const char* name;
    std::string line;
    Items args; // arguments after the first item
};

class Grammar : public ::testing::TestWithParam<GrammarCase> {};

TEST_P(Grammar, SplitsAsDocumented) {
    const auto& c = GetParam();
    CommandLine cl("C:\\x\\bemo.exe", c.line);
    Items got;
    for (int i = 1; i <= cl.Count(); ++i) got.push_back(cl.Arg(i));
    EXPECT_EQ(got, c.args) << c.line;
}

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

TEST(CommandLine, PositionsBeyondTheCountAreEmpty) {
    CommandLine cl("C:\\dir\\bemo.exe", "whatever.exe remind");
    EXPECT_EQ(cl.Count(), 1);
    EXPECT_EQ(cl.Arg(0), "C:\\dir\\bemo.exe"); // from the system, not the line
    EXPECT_EQ(cl.Arg(1), "remind");
    EXPECT_EQ(cl.Arg(2), "");
    EXPECT_EQ(cl.Arg(99), "");
    EXPECT_EQ(cl.Arg(-1), "");
}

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
