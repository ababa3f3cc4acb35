// The launcher as processes see it: the instance guard, the mode words, the
// shared result slot, the waiting child start and the local clock.
#include <gtest/gtest.h>

#include "platform/clock.h"
#include "platform/process.h"
#include "support/process_helpers.h"

using namespace std::chrono_literals;
using bemo::test::Process;
using bemo::test::Quote;
using bemo::test::Sandbox;

namespace {

std::wstring Line(const Sandbox& s, const std::wstring& args) {
    return Quote(s.Exe()) + (args.empty() ? L"" : L" " + args);
}

// A process that ends at once, without showing a window.
void ExpectEndsWithoutWindow(const std::wstring& line, DWORD expectedCode = 0) {
    Process p(line);
    ASSERT_TRUE(p.Started());
    DWORD code = 99;
    ASSERT_TRUE(p.WaitExit(10s, &code)) << "still running: " << std::string(line.begin(), line.end());
    EXPECT_EQ(code, expectedCode);
}

std::wstring SlotTool() {
    std::wstring exe = bemo::test::BemoExe();
    return exe.substr(0, exe.find_last_of(L'\\') + 1) + L"slot_tool.exe";
}

} // namespace

// Runs first: this test process opens the slot in later tests and keeps
// its block for its whole life.
TEST(ResultSlot, NoSlotMeansAnErrorBoxAndAFailedStart) {
    // Another object of that name makes the block impossible to create.
    HANDLE squatter = CreateMutexW(nullptr, FALSE, L"bemoMap");
    ASSERT_TRUE(squatter);
    Sandbox box;
    Process p(Line(box, L"remind x 0"));
    HWND box_window = p.WaitWindow(L"#32770", 15s, L"青禾定时");
    ASSERT_TRUE(box_window) << "no error box";
    PostMessageW(box_window, WM_COMMAND, IDOK, 0);
    DWORD code = 0;
    ASSERT_TRUE(p.WaitExit(10s, &code));
    EXPECT_NE(code, 0u);
    CloseHandle(squatter);
}

TEST(InstanceGuard, SecondTrayEndsAtOnceWhileFirstRuns) {
    Sandbox box;
    Process first(Line(box, L""));
    ASSERT_TRUE(first.WaitWindow(L"Tfm_main", 15s, L"", false)) << "the tray form never appeared";

    ExpectEndsWithoutWindow(Line(box, L""));
    EXPECT_TRUE(first.Running());

    // Another mode has a guard of its own and coexists with the tray.
    Process rest(Line(box, L"rest"));
    EXPECT_TRUE(rest.WaitWindow(L"Tfm_rest", 15s, L"", false));
    EXPECT_TRUE(rest.Running());
    // ... but not with a second instance of itself.
    ExpectEndsWithoutWindow(Line(box, L"rest 1"));

    // A killed holder frees the guard: the next tray stays.
    first.Kill();
    Process third(Line(box, L""));
    EXPECT_TRUE(third.WaitWindow(L"Tfm_main", 15s, L"", false));
    EXPECT_TRUE(third.Running());
}

TEST(ModeWords, ComparedWithRegardToCase) {
    Sandbox box;
    // Unknown words and other cases start nothing; each takes its own guard.
    for (const wchar_t* args : {L"Remind", L"REMIND", L"Passwd", L"ALSET", L"Rest", L"remindx", L"\"\"", L"/auto"})
        ExpectEndsWithoutWindow(Line(box, args));
}

TEST(ModeWords, FirstArgumentTooLongForTheGuardNameRefusesToStart) {
    Sandbox box;
    const std::wstring fits(92, L'x');
    ExpectEndsWithoutWindow(Line(box, fits), 0);
    ExpectEndsWithoutWindow(Line(box, fits + L"x"), 3);
    ExpectEndsWithoutWindow(Line(box, std::wstring(30000, L'y')), 3);
    // Chinese characters take two bytes each in the guard name.
    ExpectEndsWithoutWindow(Line(box, std::wstring(47, L'定')), 3);
    EXPECT_FALSE(box.Exists(L"bemo.ini"));
}

TEST(ResultSlot, SharedAcrossProcesses) {
    bemo::win::SharedSlot slot;
    const bemo::Outcome opened = slot.Open();
    ASSERT_TRUE(opened) << opened.error;
    EXPECT_EQ(slot.Read(), 0) << "a new block reads 0";
    EXPECT_EQ(slot.Write(5), 0);
    EXPECT_EQ(slot.Write(-3), 5) << "Write returns the previous value";
    EXPECT_EQ(slot.Write(-3), -3);

    // A value written by a child survives the child's end.
    Process child(Quote(SlotTool()) + L" write 315");
    DWORD code = 0;
    ASSERT_TRUE(child.WaitExit(10s, &code));
    EXPECT_EQ(static_cast<int>(code), -3);
    EXPECT_EQ(slot.Read(), 315);
    slot.Write(0);
}

TEST(RunAndWait, WaitsForAChildInAFolderWithSpaces) {
    bemo::win::SharedSlot slot;
    const bemo::Outcome opened = slot.Open();
    ASSERT_TRUE(opened) << opened.error;
    Sandbox box(L"dir with spaces");
    const std::wstring tool = box.Dir() + L"slot tool.exe";
    ASSERT_TRUE(CopyFileW(SlotTool().c_str(), tool.c_str(), FALSE));

    slot.Write(1);
    const std::wstring line = Quote(tool) + L" write 42";
    ASSERT_TRUE(bemo::win::RunAndWait(std::string(line.begin(), line.end())));
    EXPECT_EQ(slot.Read(), 42) << "RunAndWait returned before the child wrote";

    EXPECT_FALSE(bemo::win::RunAndWait("\"C:\\no such folder\\nothing.exe\" x"));
    EXPECT_EQ(slot.Read(), 42);
    slot.Write(0);
}

// The clock every process reads: the system's local time to the
// millisecond, also right after the zone's offset is asked again.
TEST(LocalClock, ReadsTheSystemsLocalTime) {
    constexpr double kMs = 1.0 / 86400000.0;
    for (int i = 0; i < 200; ++i) {
        if (i == 100) bemo::win::ForgetZoneOffset();
        SYSTEMTIME before, after;
        GetLocalTime(&before);
        const double now = bemo::win::LocalNow();
        GetLocalTime(&after);
        EXPECT_GE(now, bemo::win::DayTime(before) - kMs / 2) << i;
        EXPECT_LE(now, bemo::win::DayTime(after) + kMs / 2) << i;
        if (i % 20 == 0) Sleep(7);
    }
}

