// The platform-free parts of the system actions: which processes "close
// all windows" ends, and which files "run a file" starts as programs.
#include <gtest/gtest.h>

#include "main/system_actions.h"

using bemo::ProcessRecord;
using Pids = std::vector<uint32_t>;

TEST(CloseAllWindows, EndsTheShellsChildrenButNotItself) {
    const std::vector<ProcessRecord> snapshot = {
        {0, 0, "[System Process]"},
        {4, 0, "System"},
        {88, 4, "winlogon.exe"},
        {100, 88, "C:\\Windows\\Explorer.EXE"}, // the shell
        {120, 100, "notepad.exe"},
        {130, 120, "child of notepad.exe"},   // started by a program, not the shell
        {140, 100, "C:/Tools/editor.exe"},
        {150, 88, "services.exe"},
        {200, 100, "bemo.exe"},                 // this process, started from the shell
        {210, 100, "BEMO.EXE"},                 // another copy of the program
        {220, 200, "bemo.exe"},                 // a reminder this process started
    };
    EXPECT_EQ(bemo::SelectProcessesToClose(snapshot, snapshot, 200), (Pids{120, 140, 210}));
    // The second snapshot is the one that counts for what is ended.
    auto later = snapshot;
    later.push_back({300, 100, "calc.exe"});
    later.erase(later.begin() + 4); // notepad has ended meanwhile
    EXPECT_EQ(bemo::SelectProcessesToClose(snapshot, later, 200), (Pids{140, 210, 300}));
}

TEST(CloseAllWindows, ShellChoiceAndNoShell) {
    // Several shells: the last one seen before the walk reaches this
    // process with a shell known.
    const std::vector<ProcessRecord> two = {
        {10, 1, "explorer.exe"}, {11, 10, "a.exe"}, {20, 1, "EXPLORER.EXE"}, {21, 20, "b.exe"},
        {30, 20, "bemo.exe"},    {40, 1, "explorer.exe"}, {41, 40, "c.exe"},
    };
    EXPECT_EQ(bemo::SelectProcessesToClose(two, two, 30), (Pids{21}));
    // This process seen before any shell does not stop the walk.
    const std::vector<ProcessRecord> selfFirst = {{5, 1, "bemo.exe"}, {10, 1, "explorer.exe"}, {11, 10, "a.exe"},
                                                  {12, 10, "bemo.exe"}};
    EXPECT_EQ(bemo::SelectProcessesToClose(selfFirst, selfFirst, 5), (Pids{11, 12}));
    // No shell: nothing is ended, whatever the parents say.
    const std::vector<ProcessRecord> none = {{10, 1, "explorer.exe.bak"}, {11, 10, "a.exe"}, {12, 1, "bemo.exe"}};
    EXPECT_EQ(bemo::SelectProcessesToClose(none, none, 12), Pids{});
    // The shell itself is never ended, not even when it is its own parent.
    const std::vector<ProcessRecord> odd = {{10, 10, "explorer.exe"}, {11, 10, "a.exe"}};
    EXPECT_EQ(bemo::SelectProcessesToClose(odd, odd, 99), (Pids{11}));
}

TEST(RunAFile, ProgramsAreStartedOtherFilesOpened) {
    for (const char* p : {"C:\\x\\a.exe", "C:\\x y\\A.EXE", "b.com", "c.Bat", "d.cmd", "e.pif", "f.scr", "g/h.exe"})
        EXPECT_TRUE(bemo::IsProgramFileName(p)) << p;
    for (const char* p : {"C:\\x\\a.lnk", "C:\\x\\doc.txt", "C:\\x.exe\\readme", "C:\\x\\noext", "exe", "a.exe.lnk",
                          "C:\\x\\song.mp3", ""})
        EXPECT_FALSE(bemo::IsProgramFileName(p)) << p;
    EXPECT_EQ(bemo::StripOuterQuotes("\"C:\\a b\\c.lnk\""), "C:\\a b\\c.lnk");
    EXPECT_EQ(bemo::StripOuterQuotes("C:\\a.lnk"), "C:\\a.lnk");
    EXPECT_EQ(bemo::StripOuterQuotes("\""), "\"");
}
