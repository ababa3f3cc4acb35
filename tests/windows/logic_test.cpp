// The notification windows' rules that need no window: the reminder's fill-in
// from its arguments and the rest window's countdown, driven by synthetic
// ticks.
#include <gtest/gtest.h>

#include "windows/remind_logic.h"
#include "windows/rest_logic.h"

using bemo::CommandLine;

namespace {

CommandLine Line(const std::string& args) { return CommandLine("C:\\x\\bemo.exe", "bemo.exe " + args); }

} // namespace

TEST(ReminderText, BackslashNPairsBecomeLineBreaks) {
    EXPECT_EQ(bemo::ExpandLineBreaks("a\\nb"), "a\r\nb");
    EXPECT_EQ(bemo::ExpandLineBreaks("a\\n\\nb"), "a\r\n\r\nb") << "an empty line in between";
    EXPECT_EQ(bemo::ExpandLineBreaks("\\\\n"), "\\\r\n") << "the first backslash stays";
    EXPECT_EQ(bemo::ExpandLineBreaks("C:\\new\\x\\"), "C:\r\new\\x\\") << "no escape in paths either";
    EXPECT_EQ(bemo::ExpandLineBreaks("tail\\"), "tail\\");
    EXPECT_EQ(bemo::ExpandLineBreaks("休息\\n完毕"), "休息\r\n完毕");
}

struct ReminderCase {
    const char* name;
    std::string args;      // after "remind"
    bool autoClose;
    int seconds;
    bool infoIcon;
};

class ReminderArguments : public ::testing::TestWithParam<ReminderCase> {};

TEST_P(ReminderArguments, AutoCloseAndPicture) {
    const auto& c = GetParam();
    const CommandLine cl = Line("remind " + c.args);
    const bemo::ReminderPlan p = bemo::PlanReminder(cl.Arg(2), cl.Arg(3), &cl);
    EXPECT_EQ(p.autoClose, c.autoClose);
    if (c.autoClose) {
        EXPECT_EQ(p.seconds, c.seconds);
    }
    EXPECT_EQ(p.infoIcon, c.infoIcon);
    if (!c.infoIcon) {
        EXPECT_EQ(p.pictureFile, cl.Arg(3));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReminderArguments,
    ::testing::Values(ReminderCase{"three_args_stay", "\"a\\nb\" 0", false, 0, true},
                      ReminderCase{"four_args_stay", "x 0 提前提醒", false, 0, true},
                      ReminderCase{"twelve", "\"a b\" \"\" 提前提醒 12", true, 12, true},
                      ReminderCase{"not_integer", "x 0 c abc", true, 10, true},
                      ReminderCase{"empty_fifth", "x 0 c \"\"", true, 10, true},
                      ReminderCase{"too_big", "x 0 c 99999999999", true, 10, true},
                      ReminderCase{"zero", "x 0 c 0", true, 0, true},
                      ReminderCase{"negative", "x 0 c -5", true, -5, true},
                      ReminderCase{"plus_sign", "x 0 c +7", true, 7, true},
                      ReminderCase{"three_chars_no_file", "x abc", false, 0, true},
                      ReminderCase{"three_chinese_chars_no_file", "x 图片甲", false, 0, true},
                      ReminderCase{"four_chars_file", "x a.gi", false, 0, false},
                      ReminderCase{"path_file", "x \"C:\\pics\\a b.jpg\" 提醒 5", true, 5, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReminderArguments, NoCommandLineMeansNoAutoClose) {
    const bemo::ReminderPlan p = bemo::PlanReminder("保存成功", "0", nullptr);
    EXPECT_FALSE(p.autoClose);
    EXPECT_TRUE(p.infoIcon);
    EXPECT_EQ(p.text, "保存成功");
}

TEST(ReminderAutoClose, ClosesAtZeroOrBelow) {
    bemo::AutoCloseCounter three(3);
    EXPECT_FALSE(three.Tick());
    EXPECT_FALSE(three.Tick());
    EXPECT_TRUE(three.Tick()) << "3 seconds after the show";
    for (int start : {0, -4, INT32_MIN}) {
        bemo::AutoCloseCounter c(start);
        EXPECT_TRUE(c.Tick()) << start << ": closes at the first tick";
    }
}

// Runs ticks until the end; returns the tick numbers (from 1) with music and
// the number of the ending tick.
struct BreakRun {
    std::vector<int> musicAt;
    std::vector<int64_t> labels;
    int endAt = 0;
};
BreakRun RunBreak(bemo::RestCountdown& c, int maxTicks) {
    BreakRun r;
    for (int i = 1; i <= maxTicks; ++i) {
        const auto t = c.OnTick();
        if (t.end) {
            r.endAt = i;
            break;
        }
        r.labels.push_back(t.secondsLeft);
        if (t.playMusic) r.musicAt.push_back(i);
    }
    return r;
}

TEST(RestCountdown, OneMinuteBreakPlaysAtFirstTickAndEndsAtSixth) {
    bemo::RestCountdown c;
    const auto s = c.Begin(5, "1");
    EXPECT_TRUE(s.timerOn);
    EXPECT_TRUE(s.writeRunning);
    EXPECT_TRUE(s.error.empty());
    EXPECT_EQ(c.TicksTotal(), 6);
    const BreakRun r = RunBreak(c, 100);
    EXPECT_EQ(r.musicAt, std::vector<int>{1});
    EXPECT_EQ(r.endAt, 6);
    EXPECT_EQ(r.labels, (std::vector<int64_t>{50, 40, 30, 20, 10}));
}

TEST(RestCountdown, LongerBreakPlaysFiftySecondsBeforeTheEnd) {
    bemo::RestCountdown c;
    c.Begin(2, "5");
    const BreakRun r = RunBreak(c, 100);
    EXPECT_EQ(r.labels.front(), 290) << "first label 10 s after the start";
    EXPECT_EQ(r.musicAt, std::vector<int>{25});
    EXPECT_EQ(r.endAt, 30);
}

TEST(RestCountdown, ZeroOrNegativeLengthEndsAtFirstTickWithoutSound) {
    for (const char* len : {"0", "-3"}) {
        bemo::RestCountdown c;
        c.Begin(2, len);
        const BreakRun r = RunBreak(c, 10);
        EXPECT_EQ(r.endAt, 1) << len;
        EXPECT_TRUE(r.musicAt.empty()) << len;
    }
}

TEST(RestCountdown, LengthThatIsNoIntegerStartsTheTimerAndEndsAtFirstTick) {
    bemo::RestCountdown c;
    const auto s = c.Begin(2, "abc");
    EXPECT_TRUE(s.timerOn);
    EXPECT_TRUE(s.writeRunning) << "2 is written before the length is read";
    EXPECT_NE(s.error.find("abc"), std::string::npos);
    EXPECT_EQ(c.TicksTotal(), 0);
    EXPECT_EQ(RunBreak(c, 10).endAt, 1);
}

TEST(RestCountdown, WithoutLengthTheTimerStaysOff) {
    bemo::RestCountdown c;
    const auto s = c.Begin(1, "");
    EXPECT_FALSE(s.timerOn);
    EXPECT_FALSE(s.writeRunning);
    EXPECT_EQ(c.TicksTotal(), 10);
    EXPECT_EQ(c.TicksLeft(), 10);
}

TEST(RestCountdown, HugeLengthDoesNotWrapAround) {
    bemo::RestCountdown c;
    c.Begin(2, "2147483647");
    EXPECT_EQ(c.TicksTotal(), int64_t{2147483647} * 6);
    const auto t = c.OnTick();
    EXPECT_FALSE(t.end);
    EXPECT_GT(t.secondsLeft, 0);
}

TEST(RestShow, ArgumentsThreeToFive) {
    struct Case {
        std::string args;
        bool extra;
        std::string extraText;
        bool picture;
        bool music;
    };
    const Case cases[] = {
        {"rest 5", false, "", false, false},
        {"rest 5 \"\\n多一行\"", true, "\r\n多一行", false, false},
        {"rest 5 \"\" pic.jpg song.mp3", true, "", true, true},
        {"rest 5 \"\" \"\" \"\"", true, "", false, false},
        {"rest 5 x p abc", true, "x", true, false},  // 3 characters: no music
        {"rest 5 x p abcd", true, "x", true, true}, // 4 characters: music
    };
    for (const Case& c : cases) {
        const bemo::RestShowPlan p = bemo::PlanRestShow(Line(c.args));
        EXPECT_EQ(p.hasExtra, c.extra) << c.args;
        EXPECT_EQ(p.extraText, c.extraText) << c.args;
        EXPECT_EQ(p.hasPicture, c.picture) << c.args;
        EXPECT_EQ(p.hasMusic, c.music) << c.args;
    }
}
