// The record's lines, its rotation and the tray's start in it, with a fake
// clock and a file in memory.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/record.h"
#include "support/fakes.h"

namespace bemo {
namespace {

using testing::FakeClock;
using testing::MemoryRecord;
using testing::Hms;

// 13 December 2026, a Sunday.
constexpr double kDay = 46369.0;

TEST(RecordLine, FormatAndReadBack) {
    struct Case {
        double at;
        std::string_view event, details;
        const char* line;
    };
    const Case cases[] = {
        {kDay + Hms(6, 50, 26), event::kStart, "", "2026-12-13 06:50:26\tstart\t\n"},
        {kDay + Hms(21, 30), event::kAction, "关机", "2026-12-13 21:30:00\taction\t关机\n"},
        // Cut to the second, never rounded up into the next one.
        {kDay + Hms(23, 59, 59) + 0.999 / 86400, event::kResume, "", "2026-12-13 23:59:59\tresume\t\n"},
        {45351.0 + Hms(12, 0), event::kPause, "30", "2024-02-29 12:00:00\tpause\t30\n"},
        {36526.0, event::kRestEnd, "time", "2000-01-01 00:00:00\trest-end\ttime\n"},
        // A details text is one field of one line, whatever it holds.
        {kDay, event::kAction, "运行程序 C:\\a\tb\r\nc.exe", "2026-12-13 00:00:00\taction\t运行程序 C:\\a b  c.exe\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const std::string line = RecordLine(c.at, c.event, c.details);
        EXPECT_EQ(line, c.line);
        const std::optional<RecordEntry> back = ParseRecordLine(std::string_view(line).substr(0, line.size() - 1));
        ASSERT_TRUE(back);
        EXPECT_EQ(RecordTime(back->time), std::string(c.line).substr(0, 19));
        EXPECT_EQ(back->event, c.event);
    }
    // What is not a line of the record.
    for (const char* bad : {"", "2026-12-13 06:50:26", "2026-12-13 06:50:26\tstart", "2026-13-13 06:50:26\tstart\t",
                            "2026-12-13 24:00:00\tstart\t", "2026-12-13 6:50:26\tstart\t", "x\tstart\t",
                            "2026-12-13 06:50:26\t\tdetails", "26 06:50:26\tstart\t"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(ParseRecordLine(bad));
    }
    // A line torn at the end of the content (still being written) is not read.
    const std::vector<RecordEntry> lines =
        ParseRecord("2026-12-13 06:50:26\tstart\t\r\nnoise\n2026-12-13 06:51:00\tremind\t休息 5\n2026-12-13 06:5");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].details, "休息 5");
}

// At 1 MiB the file becomes the older one and a new file begins: never much
// more than 2 MiB in all, however long the tray runs.
TEST(Recorder, RotatesAtItsSizeAndKeepsTwoFiles) {
    MemoryRecord store;
    FakeClock clock;
    clock.now = kDay;
    Recorder r(&store, &clock);
    const std::string details(100, 'x');
    size_t most = 0;
    for (int i = 0; i < 50000; ++i) {
        r.Write(event::kRemind, details);
        most = std::max(most, store.current.size() + store.older.size());
        ASSERT_LE(store.current.size(), static_cast<size_t>(Recorder::kRotateBytes) + 200);
    }
    EXPECT_GE(store.rotations, 3);
    EXPECT_LE(most, 2u * Recorder::kRotateBytes + 400);
    EXPECT_GE(store.older.size(), static_cast<size_t>(Recorder::kRotateBytes));
    // A store that refuses costs the line and nothing else.
    store.refuse = true;
    const std::string before = store.current;
    r.Write(event::kResume);
    EXPECT_EQ(store.current, before);
    // No store: nothing at all.
    Recorder none(nullptr, &clock);
    none.Write(event::kStart);
}

// A starting tray writes the span it was not running when the record's last
// line is neither an exit nor a session end: from the later of that line
// and the moment the tray was last known alive, to now.
TEST(Recorder, TrayStartedWritesTheSpanItWasNotRunning) {
    struct Case {
        const char* name;
        std::string record;
        std::optional<double> alive;
        std::string written;
    };
    const std::string remind = "2026-12-13 16:00:00\tremind\t休息 5\n";
    const Case cases[] = {
        {"a first start", "", std::nullopt, "2026-12-13 17:40:05\tstart\t\n"},
        {"after an exit", "2026-12-13 16:02:11\texit\t\n", std::nullopt, "2026-12-13 17:40:05\tstart\t\n"},
        {"after a session end", "2026-12-13 16:02:11\tsession-end\t\n", kDay + Hms(16, 5),
         "2026-12-13 17:40:05\tstart\t\n"},
        {"ended by force, alive after its last line", remind, kDay + Hms(16, 2, 11),
         "2026-12-13 17:40:05\tnot-running\tfrom 2026-12-13 16:02:11 to 2026-12-13 17:40:05\n"
         "2026-12-13 17:40:05\tstart\t\n"},
        {"ended by force, never marked alive", remind, std::nullopt,
         "2026-12-13 17:40:05\tnot-running\tfrom 2026-12-13 16:00:00 to 2026-12-13 17:40:05\n"
         "2026-12-13 17:40:05\tstart\t\n"},
        {"an alive mark from before the last line", remind, kDay + Hms(15, 0),
         "2026-12-13 17:40:05\tnot-running\tfrom 2026-12-13 16:00:00 to 2026-12-13 17:40:05\n"
         "2026-12-13 17:40:05\tstart\t\n"},
        {"an alive mark from the future (a clock set back)", remind, kDay + Hms(18, 0),
         "2026-12-13 17:40:05\tnot-running\tfrom 2026-12-13 16:00:00 to 2026-12-13 17:40:05\n"
         "2026-12-13 17:40:05\tstart\t\n"},
        {"after an exit, the settings dialog alone", "2026-12-13 16:02:11\texit\t\n2026-12-13 16:30:00\tsettings-saved\t3\n"
         "2026-12-13 16:31:00\tpassword-wrong\tpause\n", std::nullopt, "2026-12-13 17:40:05\tstart\t\n"},
        {"ended by force, then the settings dialog alone",
         "2026-12-13 16:00:00\tstart\t\n2026-12-13 16:10:00\tremind\t休息 5\n2026-12-13 16:30:00\tsettings-saved\t3\n",
         std::nullopt,
         "2026-12-13 17:40:05\tnot-running\tfrom 2026-12-13 16:10:00 to 2026-12-13 17:40:05\n"
         "2026-12-13 17:40:05\tstart\t\n"},
        {"a torn last line is no line", remind + "2026-12-13 16:0", kDay + Hms(16, 1),
         "2026-12-13 17:40:05\tnot-running\tfrom 2026-12-13 16:01:00 to 2026-12-13 17:40:05\n"
         "2026-12-13 17:40:05\tstart\t\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryRecord store;
        store.current = c.record;
        store.alive = c.alive;
        FakeClock clock;
        clock.now = kDay + Hms(17, 40, 5);
        Recorder r(&store, &clock);
        r.TrayStarted();
        EXPECT_EQ(store.current.substr(c.record.size()), c.written);
        EXPECT_EQ(store.alive, clock.now);
    }
}

// The tray marks itself alive at most once in five minutes of its clock,
// however often it wakes.
TEST(Recorder, AliveAtMostEveryFiveMinutes) {
    MemoryRecord store;
    FakeClock clock;
    clock.now = kDay;
    Recorder r(&store, &clock);
    for (int64_t ms = 0; ms <= 60 * 60000; ms += 1000) {
        clock.now = kDay + static_cast<double>(ms) / 86400000.0;
        r.Alive(ms);
    }
    EXPECT_EQ(store.aliveWrites, 13); // at 0, 5, ..., 60 minutes
    EXPECT_EQ(store.alive, kDay + Hms(1, 0));
    EXPECT_TRUE(store.current.empty()) << "the alive mark never fills the record";
}

} // namespace
} // namespace bemo
