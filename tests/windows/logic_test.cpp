// The notification windows' rules that need no window: the reminder's fill-in
// from its arguments, the rest window's countdown on a fake clock, the keys
// its keyboard hook swallows and what the break does when its window is away
// from the user's virtual desktop.
#include <gtest/gtest.h>

#include "windows/remind_logic.h"
#include "windows/rest_logic.h"

using bemo::CommandLine;

namespace {

// Builds the command line from the program path and a line that starts with "bemo.exe", so the
// test's words follow it. In the reminder tests "remind" comes first and cl.Arg(2) and cl.Arg(3)
// are the text and the picture after it.
CommandLine Line(const std::string& args) { return CommandLine("C:\\x\\bemo.exe", "bemo.exe " + args); }

} // namespace

// A backslash followed by n becomes CR LF, found by a plain scan for that pair. In "\\\\n"
// (backslash, backslash, n) only the second backslash pairs with the n, so the first one stays.
// The "\n" in "C:\new" is expanded like any other. A lone backslash at the end is left as it is,
// and Chinese text around the pair is kept unchanged.
TEST(ReminderText, BackslashNPairsBecomeLineBreaks) {
    EXPECT_EQ(bemo::ExpandLineBreaks("a\\nb"), "a\r\nb");
    EXPECT_EQ(bemo::ExpandLineBreaks("a\\n\\nb"), "a\r\n\r\nb") << "an empty line in between";
    EXPECT_EQ(bemo::ExpandLineBreaks("\\\\n"), "\\\r\n") << "the first backslash stays";
    EXPECT_EQ(bemo::ExpandLineBreaks("C:\\new\\x\\"), "C:\r\new\\x\\") << "no escape in paths either";
    EXPECT_EQ(bemo::ExpandLineBreaks("tail\\"), "tail\\");
    EXPECT_EQ(bemo::ExpandLineBreaks("休息\\n完毕"), "休息\r\n完毕");
}

// One row of the parameterised table. seconds is checked only when autoClose is expected, and the
// picture file only when infoIcon is false.
struct ReminderCase {
    const char* name;
    std::string args;      // after "remind"
    bool autoClose;
    int seconds;
    bool infoIcon;
};

class ReminderArguments : public ::testing::TestWithParam<ReminderCase> {};

// PlanReminder gets the text and picture arguments and the whole line, from which it reads the
// rest. autoClose and infoIcon are always compared; seconds and pictureFile only where the case
// makes them meaningful.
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

// A fourth argument after "remind" turns autoClose on. It becomes the seconds when it reads as an
// integer, including 0, negatives and a leading plus, and falls back to 10 when it is not a
// number, is empty, or is too big (99999999999). The picture argument counts as a file only from
// four characters: "abc" and three Chinese characters keep the information icon, "a.gi" does not.
// Each instance is named after its case's name field.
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

// With no command line there is nothing to read seconds from, so the plan never closes itself. The
// picture "0" keeps the icon, and the text comes back unchanged.
TEST(ReminderArguments, NoCommandLineMeansNoAutoClose) {
    const bemo::ReminderPlan p = bemo::PlanReminder("保存成功", "0", nullptr);
    EXPECT_FALSE(p.autoClose);
    EXPECT_TRUE(p.infoIcon);
    EXPECT_EQ(p.text, "保存成功");
}

// The counter goes down once per Tick and reports true when it reaches zero or below: 3 gives
// false, false, true. Starts of 0, -4 and INT32_MIN are all done at the first tick.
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

// The rest window's clock, moved by the test.
class FakeClock final : public bemo::RestClock {
public:
    // The countdown and the follower under test read their time here, so a test moves time by
    // setting now.
    int64_t NowMs() const override { return now; }
    int64_t now = 5'000'000; // any start: only differences count
};

// Runs the timer as the window arms it (at each due time) until the end;
// returns the tick numbers (from 1) with music, the labels and the number
// of the ending tick.
struct BreakRun {
    // musicAt holds 1-based tick numbers, labels holds secondsLeft of each tick that did not end
    // the break, and endAt stays 0 if no tick ended within maxTicks.
    std::vector<int> musicAt;
    std::vector<int64_t> labels;
    int endAt = 0;
};
// Each round advances the fake clock by exactly MsToNextTick, so every OnTick lands on its due
// time. The ending tick is recorded but not labelled, and maxTicks bounds a countdown that never
// ends.
BreakRun RunBreak(bemo::RestCountdown& c, FakeClock& clock, int maxTicks) {
    BreakRun r;
    for (int i = 1; i <= maxTicks; ++i) {
        clock.now += c.MsToNextTick();
        const auto t = c.OnTick();
        if (t.end) {
            r.endAt = i;
            break;
        }
        // A tick that arrives on its due time and does not end the break must always change the
        // label.
        EXPECT_TRUE(t.changed) << "tick " << i;
        r.labels.push_back(t.secondsLeft);
        if (t.playMusic) r.musicAt.push_back(i);
    }
    return r;
}

// A one-minute break is 6 ticks of 10 s. The labels read 50, 40, 30, 20, 10, music plays at the
// first tick (50 s left), and tick 6 ends the break 60 000 ms after the start. Begin also reports
// the timer on, running written, and no error.
TEST(RestCountdown, OneMinuteBreakPlaysAtFirstTickAndEndsAtSixth) {
    FakeClock clock;
    bemo::RestCountdown c(clock);
    const auto s = c.Begin(5, "1");
    EXPECT_TRUE(s.timerOn);
    EXPECT_TRUE(s.writeRunning);
    EXPECT_TRUE(s.error.empty());
    EXPECT_EQ(c.TicksTotal(), 6);
    const int64_t start = clock.now;
    const BreakRun r = RunBreak(c, clock, 100);
    EXPECT_EQ(r.musicAt, std::vector<int>{1});
    EXPECT_EQ(r.endAt, 6);
    EXPECT_EQ(r.labels, (std::vector<int64_t>{50, 40, 30, 20, 10}));
    EXPECT_EQ(clock.now - start, 60'000) << "ends 60 s after the start";
}

// Five minutes is 30 ticks. The first label is 300 − 10 = 290, music comes at tick 25 when 300 −
// 250 = 50 s remain, and tick 30 ends the break.
TEST(RestCountdown, LongerBreakPlaysFiftySecondsBeforeTheEnd) {
    FakeClock clock;
    bemo::RestCountdown c(clock);
    c.Begin(2, "5");
    const BreakRun r = RunBreak(c, clock, 100);
    EXPECT_EQ(r.labels.front(), 290) << "first label 10 s after the start";
    EXPECT_EQ(r.musicAt, std::vector<int>{25});
    EXPECT_EQ(r.endAt, 30);
}

// A length of 0 or below gives nothing to count down. The first due tick ends the break, with no
// music before it.
TEST(RestCountdown, ZeroOrNegativeLengthEndsAtFirstTickWithoutSound) {
    for (const char* len : {"0", "-3"}) {
        FakeClock clock;
        bemo::RestCountdown c(clock);
        c.Begin(2, len);
        const BreakRun r = RunBreak(c, clock, 10);
        EXPECT_EQ(r.endAt, 1) << len;
        EXPECT_TRUE(r.musicAt.empty()) << len;
    }
}

// A length that is not an integer still starts the timer and writes running. It reports an error
// naming the bad text and leaves zero ticks. A message before the first 10 s ends nothing; the
// first tick on its due time ends the break.
TEST(RestCountdown, LengthThatIsNoIntegerStartsTheTimerAndEndsAtFirstTick) {
    FakeClock clock;
    bemo::RestCountdown c(clock);
    const auto s = c.Begin(2, "abc");
    EXPECT_TRUE(s.timerOn);
    EXPECT_TRUE(s.writeRunning) << "2 is written before the length is read";
    EXPECT_NE(s.error.find("abc"), std::string::npos);
    EXPECT_EQ(c.TicksTotal(), 0);
    EXPECT_FALSE(c.OnTick().end) << "a timer message before the first 10 s ends nothing";
    EXPECT_EQ(RunBreak(c, clock, 10).endAt, 1);
}

// With an empty length the timer stays off and nothing is written, while both counts read 10.
TEST(RestCountdown, WithoutLengthTheTimerStaysOff) {
    FakeClock clock;
    bemo::RestCountdown c(clock);
    const auto s = c.Begin(1, "");
    EXPECT_FALSE(s.timerOn);
    EXPECT_FALSE(s.writeRunning);
    EXPECT_EQ(c.TicksTotal(), 10);
    EXPECT_EQ(c.TicksLeft(), 10);
}

// 2147483647 minutes times 6 ticks is beyond the int32 range, so the total is compared as int64.
// The tick after 10 s must still show positive seconds left and not end.
TEST(RestCountdown, HugeLengthDoesNotWrapAround) {
    FakeClock clock;
    bemo::RestCountdown c(clock);
    c.Begin(2, "2147483647");
    EXPECT_EQ(c.TicksTotal(), int64_t{2147483647} * 6);
    clock.now += 10'000;
    const auto t = c.OnTick();
    EXPECT_FALSE(t.end);
    EXPECT_TRUE(t.changed);
    EXPECT_GT(t.secondsLeft, 0);
}

// Timer messages that come when the clock says no tick is due (forged by
// another program, or the system's timer a little early) change nothing:
// the label keeps its text, no music, no end, and the break lasts its time.
TEST(RestCountdown, TimerMessagesBetweenTicksChangeNothing) {
    FakeClock clock;
    bemo::RestCountdown c(clock);
    c.Begin(2, "1");
    const int64_t start = clock.now;
    // 300 messages at the very start, before any tick is due, all change nothing.
    for (int i = 0; i < 300; ++i) {
        const auto t = c.OnTick();
        EXPECT_FALSE(t.end || t.changed || t.playMusic) << "message " << i << " at once";
    }
    EXPECT_EQ(c.TicksLeft(), 6);
    // At 9 999 ms the next tick is armed 1 ms ahead. The due time is counted from the start, not
    // from each message.
    clock.now = start + 9'999; // 1 ms early
    EXPECT_FALSE(c.OnTick().changed);
    EXPECT_EQ(c.MsToNextTick(), 1) << "the timer is armed for the rest of the tick";
    clock.now = start + 10'000;
    auto t = c.OnTick();
    EXPECT_TRUE(t.changed);
    EXPECT_EQ(t.secondsLeft, 50);
    EXPECT_TRUE(t.playMusic);
    // Repeated messages right after the tick change nothing, and the next due time is a full 10 s
    // away.
    for (int i = 0; i < 300; ++i) EXPECT_FALSE(c.OnTick().changed || c.OnTick().playMusic);
    EXPECT_EQ(c.TicksLeft(), 5);
    EXPECT_EQ(c.MsToNextTick(), 10'000);
    // At 59 999 ms the label still shows 10; only at 60 000 ms does the break end.
    clock.now = start + 59'999;
    t = c.OnTick();
    EXPECT_FALSE(t.end) << "ended before its 60 s";
    EXPECT_EQ(t.secondsLeft, 10);
    clock.now = start + 60'000;
    EXPECT_TRUE(c.OnTick().end);
}

// A timer message that comes late (the thread was busy, or the machine)
// counts every tick that passed: the break does not grow, and the music
// still starts once when a late tick skips past 50 s.
TEST(RestCountdown, LateTimerMessagesCountTheTicksThatPassed) {
    struct Case {
        const char* name;
        const char* minutes;
        std::vector<int64_t> atMs; // when the timer messages come, from the start
        std::vector<int64_t> labels;
        std::vector<size_t> musicAt; // index into atMs
        size_t endAt;                // index into atMs, or atMs.size() for none
    };
    // "one late tick": at 35 s the ticks of 20 s and 30 s have both passed, so the label jumps
    // from 50 to 30. "music skipped past": at 65 s of 120 six ticks have passed (60 left, no
    // music), and at 85 s the label shows 40 and the music plays once, although 50 was never
    // shown. "first tick very late": at 115 s eleven ticks have passed, leaving 10 with music; 118
    // s changes nothing, and 120 s ends the break.
    const Case cases[] = {
        {"one late tick", "1", {10'000, 35'000, 40'000, 60'000}, {50, 30, 20}, {0}, 3},
        {"music skipped past", "2", {65'000, 85'000, 95'000, 120'000}, {60, 40, 30}, {1}, 3},
        {"blocked past the end", "1", {12'000, 75'000}, {50}, {0}, 1},
        {"first tick very late", "2", {115'000, 118'000, 120'000}, {10}, {0}, 2},
    };
    for (const Case& k : cases) {
        FakeClock clock;
        bemo::RestCountdown c(clock);
        c.Begin(2, k.minutes);
        const int64_t start = clock.now;
        std::vector<int64_t> labels;
        std::vector<size_t> music;
        size_t endAt = k.atMs.size();
        for (size_t i = 0; i < k.atMs.size(); ++i) {
            clock.now = start + k.atMs[i];
            const auto t = c.OnTick();
            if (t.end) {
                endAt = i;
                break;
            }
            if (t.changed) labels.push_back(t.secondsLeft);
            if (t.playMusic) music.push_back(i);
            // After every message, late or not, the next tick is never armed more than 10 s ahead.
            EXPECT_LE(c.MsToNextTick(), 10'000) << k.name;
        }
        EXPECT_EQ(labels, k.labels) << k.name;
        EXPECT_EQ(music, k.musicAt) << k.name;
        EXPECT_EQ(endAt, k.endAt) << k.name;
    }
}

// A break that comes back for the time that was left of it (argument 6).
// Runs the timer as the window arms it; the moments (ms from the start) of
// the first tick, of the music and of the end, and the labels.
struct TimedRun {
    // Each moment stays −1 when that event never happens.
    int64_t firstTickMs = -1;
    int64_t musicMs = -1;
    int64_t endMs = -1;
    std::vector<int64_t> labels;
};
// Each round sends a message 1 ms before the due time, which must change nothing, then one exactly
// on time. Moments are measured from the start, and 1000 rounds bound a break that never ends.
TimedRun RunTimed(bemo::RestCountdown& c, FakeClock& clock) {
    TimedRun r;
    const int64_t start = clock.now;
    for (int i = 0; i < 1000 && r.endMs < 0; ++i) {
        clock.now += c.MsToNextTick() - 1;
        const auto early = c.OnTick();
        EXPECT_FALSE(early.changed || early.end) << "a tick 1 ms before it was due, at " << clock.now - start;
        clock.now += 1;
        const auto t = c.OnTick();
        if (r.firstTickMs < 0 && (t.changed || t.end)) r.firstTickMs = clock.now - start;
        if (t.end) r.endMs = clock.now - start;
        if (t.changed) r.labels.push_back(t.secondsLeft);
        if (t.playMusic) r.musicMs = clock.now - start;
    }
    return r;
}

// With Begin(6, …) the seconds left count only as a whole number from 1 up to the break's own
// length. 301 of a 300 s break, 0, negatives, fractions, suffixes, hex, empty and huge values all
// give the full length. Spaces around the number are accepted. A length of zero, below zero or not
// a number ends the break at the first tick, 10 s, whatever the seconds say.
TEST(RestCountdown, SecondsLeftAreTakenOnlyAsAWholeNumberWithinTheBreak) {
    struct Case {
        const char* minutes;
        const char* secondsLeft; // nullptr: absent
        int64_t lastsMs;
    };
    const Case cases[] = {
        {"5", nullptr, 300'000},
        {"5", "", 300'000},
        {"5", "25", 25'000},
        {"5", "1", 1'000},
        {"5", "300", 300'000},
        {"5", "301", 300'000},
        {"5", "0", 300'000},
        {"5", "-25", 300'000},
        {"5", "abc", 300'000},
        {"5", "2.5", 300'000},
        {"5", "25s", 300'000},
        {"5", "0x19", 300'000},
        {"5", "99999999999", 300'000},
        {"5", " 25 ", 25'000}, // read as the program reads every number
        {"1", "61", 60'000},
        {"0", "5", 10'000},    // a break of no length ends at the first tick, as always
        {"-1", "5", 10'000},
        {"abc", "25", 10'000}, // a length that is no number: the first tick ends it
    };
    for (const Case& k : cases) {
        FakeClock clock;
        bemo::RestCountdown c(clock);
        const auto s = k.secondsLeft ? c.Begin(6, k.minutes, k.secondsLeft) : c.Begin(5, k.minutes);
        // Every case, valid or not, starts the timer and writes running.
        EXPECT_TRUE(s.timerOn && s.writeRunning) << k.minutes << " " << (k.secondsLeft ? k.secondsLeft : "(absent)");
        EXPECT_EQ(RunTimed(c, clock).endMs, k.lastsMs)
            << k.minutes << " " << (k.secondsLeft ? k.secondsLeft : "(absent)");
    }
}

// Ticks stay on the multiples of 10 s before the end, so the first tick comes after secondsLeft
// mod 10 seconds, or 10 when that is 0. For 187 the first tick is at 7 s showing 180, music at 137
// s when 50 remain, and the end at 187 s. For 11 the first tick at 1 s shows 10, already at or
// below 50, so the music plays there. With 10 s or less the first tick is the end, with no label
// and no music.
TEST(RestCountdown, SecondsLeftKeepTheTicksOnTheTenSecondsBeforeTheEnd) {
    struct Case {
        const char* secondsLeft;
        int64_t firstTickMs, musicMs, endMs;
        std::vector<int64_t> labels;
    };
    std::vector<int64_t> from180;
    // 180, 170, …, 10: the 18 labels of the 187 s case.
    for (int64_t l = 180; l > 0; l -= 10) from180.push_back(l);
    const Case cases[] = {
        {"1", 1'000, -1, 1'000, {}},
        {"9", 9'000, -1, 9'000, {}},
        {"10", 10'000, -1, 10'000, {}},
        {"11", 1'000, 1'000, 11'000, {10}},
        {"60", 10'000, 10'000, 60'000, {50, 40, 30, 20, 10}},
        {"187", 7'000, 137'000, 187'000, from180},
    };
    for (const Case& k : cases) {
        FakeClock clock;
        bemo::RestCountdown c(clock);
        c.Begin(6, "5", k.secondsLeft);
        EXPECT_EQ(c.MsToNextTick(), k.firstTickMs) << k.secondsLeft << ": the timer armed at the show";
        const TimedRun r = RunTimed(c, clock);
        EXPECT_EQ(r.firstTickMs, k.firstTickMs) << k.secondsLeft;
        EXPECT_EQ(r.musicMs, k.musicMs) << k.secondsLeft;
        EXPECT_EQ(r.endMs, k.endMs) << k.secondsLeft;
        EXPECT_EQ(r.labels, k.labels) << k.secondsLeft;
    }
}

// The break's keyboard hook: what it keeps from the desktop and what passes.
TEST(BreakKeyFilter, SwallowsTheShellShortcutsAndLetsTypingPass) {
    namespace vk = bemo::vk;
    constexpr unsigned kA = 'A', kD = 'D', kShift = 0x10, kLMenu = vk::kLMenu, kLControl = vk::kLControl,
                       kReturn = 0x0D, kSpace = 0x20, kDelete = 0x2E;
    // alt and ctrl: what the system's state says; t: the event's time.
    struct Step {
        unsigned key;
        bool down, alt, ctrl;
        // The answer Swallow must give for this key event.
        bool swallowed;
        uint32_t t = 0;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    // Both Windows keys are swallowed down and up, yet other keys pressed while one is held pass.
    // Tab with Alt, Esc with Alt or Ctrl, and F4 with Alt are swallowed on down, repeat and up,
    // while the modifiers themselves pass. A Tab swallowed on its down is also swallowed on its up
    // after Alt was released, but the next plain Tab passes. The filter also counts Ctrl and Alt
    // downs it has just seen when the system's state lags, so Ctrl down at 1000 makes Esc at 1001
    // swallowed. A seen release stops a modifier from counting. A held Alt whose repeats come
    // every 1000 ms still counts 1400 ms after the last repeat, but a down 60 000 ms old no longer
    // counts. The gap from 0xFFFFFF00 to 0x10 counts as short.
    const Case cases[] = {
        {"left Windows key", {{vk::kLWin, true, false, false, true}, {vk::kLWin, false, false, false, true}}},
        {"right Windows key", {{vk::kRWin, true, false, false, true}, {vk::kRWin, false, false, false, true}}},
        {"Win+D: the D passes to the window under the cover",
         {{vk::kLWin, true, false, false, true},
          {kD, true, false, false, false},
          {kD, false, false, false, false},
          {vk::kLWin, false, false, false, true}}},
        {"Alt+Tab",
         {{kLMenu, true, false, false, false},
          {vk::kTab, true, true, false, true},
          {vk::kTab, true, true, false, true}, // held: the repeat too
          {vk::kTab, false, true, false, true},
          {kLMenu, false, true, false, false}}},
        {"Alt released before Tab: its up goes with the down",
         {{vk::kTab, true, true, false, true}, {kLMenu, false, true, false, false}, {vk::kTab, false, false, false, true}}},
        {"Alt+Esc", {{vk::kEscape, true, true, false, true}, {vk::kEscape, false, true, false, true}}},
        {"Ctrl+Esc",
         {{kLControl, true, false, false, false},
          {vk::kEscape, true, false, true, true},
          {vk::kEscape, false, false, true, true},
          {kLControl, false, false, true, false}}},
        {"Ctrl+Shift+Esc", {{kShift, true, false, true, false}, {vk::kEscape, true, false, true, true}}},
        {"Alt+F4", {{vk::kF4, true, true, false, true}, {vk::kF4, false, true, false, true}}},
        {"plain Tab, Esc, F4, Enter (the password panel's keys)",
         {{vk::kTab, true, false, false, false},
          {vk::kTab, false, false, false, false},
          {kShift, true, false, false, false},
          {vk::kTab, true, false, false, false},
          {vk::kEscape, true, false, false, false},
          {vk::kEscape, false, false, false, false},
          {vk::kF4, true, false, false, false},
          {kReturn, true, false, false, false}}},
        {"typing, Ctrl+A and Alt+letter",
         {{kA, true, false, false, false},
          {kA, false, false, false, false},
          {kA, true, false, true, false},
          {kA, true, true, false, false},
          {kSpace, true, true, false, false}}},
        {"Ctrl+Alt+Del, if it ever came by, passes", {{kDelete, true, true, true, false}}},
        {"the system's state still behind: the Ctrl and Alt just seen count",
         {{kLControl, true, false, false, false, 1000},
          {vk::kEscape, true, false, false, true, 1001},
          {vk::kEscape, false, false, true, true, 1002},
          {kLControl, false, false, true, false, 1003},
          {vk::kMenu, true, false, false, false, 2000}, // a generic code, as injected input may give
          {vk::kTab, true, false, false, true, 2001},
          {vk::kF4, true, false, false, true, 2002}}},
        {"a held Alt repeats, and stays fresh",
         {{kLMenu, true, false, false, false, 0},
          {kLMenu, true, false, false, false, 1000},
          {kLMenu, true, false, false, false, 2000},
          {vk::kTab, true, false, false, true, 3400}}},
        {"a release seen: the modifier no longer counts",
         {{vk::kRControl, true, false, false, false, 0},
          {vk::kRControl, false, false, false, false, 10},
          {vk::kEscape, true, false, false, false, 20},
          {vk::kRMenu, true, false, false, false, 30},
          {vk::kRMenu, false, false, false, false, 40},
          {vk::kTab, true, false, false, false, 50}}},
        {"a release never seen (Ctrl+Alt+Del's own desktop) counts only a short time",
         {{kLControl, true, false, false, false, 0},
          {kLMenu, true, false, false, false, 0},
          {vk::kEscape, true, false, false, false, 60'000},
          {vk::kTab, true, false, false, false, 60'001}}},
        {"the time stamps wrap around",
         {{kLMenu, true, false, false, false, 0xFFFFFF00u}, {vk::kTab, true, false, false, true, 0x00000010u}}},
        {"Tab after Alt+Tab, Alt released: passes again",
         {{vk::kTab, true, true, false, true},
          {vk::kTab, false, true, false, true},
          {vk::kTab, true, false, false, false},
          {vk::kTab, false, false, false, false}}},
    };
    // A fresh filter for each case, since it keeps what it saw between keys; the steps are checked
    // in their order.
    for (const Case& c : cases) {
        bemo::BreakKeyFilter f;
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const Step& s = c.steps[i];
            EXPECT_EQ(f.Swallow({s.key, s.down, s.alt, s.ctrl, s.t}), s.swallowed) << c.name << ", step " << i;
        }
    }
}

// After "rest" and the length, any third argument, even an empty one, gives extra text, with its
// \n pairs expanded. A non-empty fourth gives a picture, so "p" counts. A fifth gives music only
// from four characters.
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

// The break's window on the user's virtual desktops, as the check of its
// place (every 250 ms) finds it.
class FakeDesktops final : public bemo::VirtualDesktops {
public:
    // here is what the shell reports. Each move attempt is counted, and moveWorks is returned as
    // its result.
    bool OnUsersDesktop() override { return here; }
    bool MoveToUsersDesktop() override {
        ++moves;
        return moveWorks;
    }
    bool here = true;
    bool moveWorks = true;
    int moves = 0;
};

// When the window is away and the move works, the step is Moved. When the move is refused, the
// first check gives ShowAgain, and later ones give Wait until 1000 ms have passed since the last
// ShowAgain, even if the window came back in between (600 ms gives Wait). The moves counts show
// that a move is tried at every check that finds the window away, including those that answer
// Wait: 6 in the refused case.
TEST(DesktopFollower, BringsTheWindowToTheUsersDesktopOrShowsItAgain) {
    using Step = bemo::DesktopFollower::Step;
    constexpr bool kHere = true, kAway = false, kMoves = true, kRefused = false;
    struct Check {
        int64_t atMs;
        bool here;      // where the shell says the window is
        bool moveWorks; // whether it can be moved to the user's desktop
        Step step;
    };
    struct Case {
        const char* name;
        std::vector<Check> checks;
        int moves;
    };
    const Case cases[] = {
        {"on the user's desktop", {{0, kHere, kMoves, Step::Here}, {250, kHere, kMoves, Step::Here}}, 0},
        {"moved back at each check that finds it away",
         {{0, kAway, kMoves, Step::Moved}, {250, kHere, kMoves, Step::Here}, {500, kAway, kMoves, Step::Moved}},
         2},
        {"the move refused: shown again at once, then at most once a second",
         {{0, kAway, kRefused, Step::ShowAgain},
          {250, kAway, kRefused, Step::Wait},
          {500, kAway, kRefused, Step::Wait},
          {999, kAway, kRefused, Step::Wait},
          {1000, kAway, kRefused, Step::ShowAgain},
          {1250, kAway, kRefused, Step::Wait}},
         6},
        {"shown again and back, then away again",
         {{0, kAway, kRefused, Step::ShowAgain},
          {250, kHere, kRefused, Step::Here},
          {600, kAway, kRefused, Step::Wait},
          {1000, kAway, kRefused, Step::ShowAgain},
          {3000, kAway, kMoves, Step::Moved}},
         4},
    };
    for (const Case& c : cases) {
        FakeClock clock;
        FakeDesktops desktops;
        bemo::DesktopFollower follower(desktops, clock);
        const int64_t start = clock.now;
        for (size_t i = 0; i < c.checks.size(); ++i) {
            const Check& k = c.checks[i];
            clock.now = start + k.atMs;
            desktops.here = k.here;
            desktops.moveWorks = k.moveWorks;
            // Steps are compared as ints so that a mismatch prints as a number.
            EXPECT_EQ(static_cast<int>(follower.Check()), static_cast<int>(k.step)) << c.name << ", check " << i;
        }
        EXPECT_EQ(desktops.moves, c.moves) << c.name;
    }
}
