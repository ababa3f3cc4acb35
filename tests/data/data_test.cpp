/*
 * Tests the settings model TdataM against a fake settings file held by Bench. LoadSettings parses
 * the INI-style text into options and a list of TalRec entries. SaveEntries rewrites the entry
 * sections, and EncodePassword, CheckPassword and ChangePassword handle the stored password. Each
 * test fills b.file.content, builds a TdataM from b.Env() and loads it before reading alList,
 * curAl, edpwd or timerval. A second TdataM on the same Bench reads back what the first wrote. The
 * fake's replaced, refuseWrites, unreadable and reason fields show whether the file was rewritten
 * and which error came back. ScrambleText, Twbase64 and the weekday helpers are also tested
 * directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "data/data.h"
#include "support/fakes.h"

namespace bemo {
namespace {

using testing::Bench;
using testing::Hms;

// The factory password (plain text) whose stored form the load writes.
constexpr char kFactoryPlain[] = "bemo";

// Expected state of one loaded entry. inTray marks the entries that the tray's active-only load
// keeps: the dialog's load expects every row, the tray's only the marked ones.
struct Want {
    const char* section; // for messages only
    bool inTray;         // kept by the tray's load (active entries only)
    uint8_t mode;
    double dtm1, dtm2;
    int32_t ibrmts, irmts, iwrmts;
    const char* sremind;
    const char* srmpic;
    const char* srunprg;
    int32_t bstop;
};

// Times are fractions of a day held as doubles, hence the tolerance. A freshly loaded entry also
// has its run-time fields iticks and dtmlast at zero.
void ExpectEntry(const TalRec& e, const Want& w) {
    SCOPED_TRACE(w.section);
    EXPECT_EQ(e.mode, w.mode);
    EXPECT_NEAR(e.dtm1, w.dtm1, 1e-12);
    EXPECT_NEAR(e.dtm2, w.dtm2, 1e-12);
    EXPECT_EQ(e.ibrmts, w.ibrmts);
    EXPECT_EQ(e.irmts, w.irmts);
    EXPECT_EQ(e.iwrmts, w.iwrmts);
    EXPECT_EQ(e.sremind, w.sremind);
    EXPECT_EQ(e.srmpic, w.srmpic);
    EXPECT_EQ(e.srunprg, w.srunprg);
    EXPECT_EQ(e.bstop, w.bstop);
    EXPECT_EQ(e.iticks, 0);
    EXPECT_EQ(e.dtmlast, 0);
}

// Exercises the loader's value rules. Numbers may be hex with $ or 0x, and mode names may have any
// case. Times may omit seconds or carry AM or an afternoon prefix. Unparsable numbers and times
// read as 0. Sections whose names start with ALSET load, but lowercase alset_3 does not. Within a
// section the first of two mode keys wins, and a repeated section name loads again.
constexpr char kKindsFile[] =
    "; settings\r\n"
    "[OPT]\r\n"
    "edpwd=OT00MVo=\r\n"
    "timerval=$1E\r\n"
    "[ALSET_1]\r\n"
    "mode=AM_POWEROFF\r\n"
    "dtm1=22:30:00\r\n"
    "dtm2=23:00\r\n"
    "ibrmts=0x0F\r\n"
    "sremind=关机前\\n请保存文件\r\n"
    "srmpic=C:\\pic\\a.jpg\r\n"
    "[ALSET_2]\r\n"
    "[ALSETx]\r\n"
    "mode=am_remind\r\n"
    "bstop=2\r\n"
    "dtm1=9:5\r\n"
    "dtm2=bad\r\n"
    "ibrmts=abc\r\n"
    "irmts=$A\r\n"
    "iwrmts=0x\r\n"
    "srmpic=\r\n"
    "srunprg=C:\\music\\end.mp3\r\n"
    "[alset_3]\r\n"
    "mode=AM_WAIT\r\n"
    "[ALSET_4]\r\n"
    "mode=AM_WAIT\r\n"
    "mode=AM_REBOOT\r\n"
    "bstop=1\r\n"
    "dtm1=7:00:00 AM\r\n"
    "[ALSET_5]\r\n"
    "mode=AM_RUNPRG\r\n"
    "srunprg=\r\n"
    "[ALSET_6]\r\n"
    "mode=AM_RUNPRG\r\n"
    "srunprg=\"\tC:\\x.exe\"\r\n"
    "[ALSET_7]\r\n"
    "mode=Am_RunPrg\r\n"
    "bstop=-1\r\n"
    "srunprg=C:\\app.exe\r\n"
    "dtm1=下午 1:30\r\n"
    "[ALSET_8]\r\n"
    "mode=\r\n"
    "[ALSET_9]\r\n"
    "mode=AM_DORMANCY\r\n"
    "bstop=0x1\r\n"
    "[ALSET_1]\r\n"
    "mode=AM_LOGOUT\r\n"
    "[OTHER]\r\n"
    "x=1\r\n";

// Listed in file order. srmpic falls back to "0" only when the key is absent; an explicit empty
// value stays empty. ALSET_5 and ALSET_6 show AM_RUNPRG loading as AM_NONE when the program is
// empty or, once its quotes are dropped, starts with a tab. Of the bstop values shown, only 1
// keeps an entry out of the tray's list: 2 and -1 stay, and 0x1 counts as 1.
const Want kKinds[] = {
    {"ALSET_1", true, AM_POWEROFF, Hms(22, 30), Hms(23, 0), 15, 0, 0, "关机前\\n请保存文件", "C:\\pic\\a.jpg", "", 0},
    {"ALSET_2", false, AM_NONE, 0, 0, 0, 0, 0, "", "0", "", 0},
    {"ALSETx", true, AM_REMIND, Hms(9, 5), 0, 0, 10, 0, "", "", "C:\\music\\end.mp3", 2},
    {"ALSET_4", false, AM_WAIT, Hms(7, 0), 0, 0, 0, 0, "", "0", "", 1},
    {"ALSET_5", true, AM_NONE, 0, 0, 0, 0, 0, "", "0", "", 0},
    {"ALSET_6", true, AM_NONE, 0, 0, 0, 0, 0, "", "0", "\tC:\\x.exe", 0},
    {"ALSET_7", true, AM_RUNPRG, Hms(13, 30), 0, 0, 0, 0, "", "0", "C:\\app.exe", -1},
    {"ALSET_8", true, AM_NONE, 0, 0, 0, 0, 0, "", "0", "", 0},
    {"ALSET_9", false, AM_DORMANCY, 0, 0, 0, 0, 0, "", "0", "", 1},
    // A second section of a name already seen is an entry with its own keys.
    {"ALSET_1 again", true, AM_LOGOUT, 0, 0, 0, 0, 0, "", "0", "", 0},
};

// edpwd already holds a value, so the load writes nothing and keeps the stored form as read.
// timerval $1E reads as 30, and curAl ends at the last loaded entry.
TEST(LoadSettingsTest, FillsTheModelForTrayAndDialog) {
    for (const bool activeOnly : {true, false}) {
        SCOPED_TRACE(activeOnly ? "tray" : "dialog");
        Bench b;
        b.file.content = kKindsFile;
        TdataM data(b.Env());
        EXPECT_TRUE(data.LoadSettings(true, activeOnly));
        EXPECT_EQ(data.edpwd, kFactoryStoredPassword);
        EXPECT_EQ(data.timerval, 30);
        EXPECT_EQ(b.file.replaced, 0);
        std::vector<const Want*> want;
        for (const Want& w : kKinds)
            if (w.inTray || !activeOnly) want.push_back(&w);
        // The tray's pass keeps only the active entries, so the expected count differs between the
        // two passes.
        ASSERT_EQ(data.alList.size(), want.size());
        for (size_t i = 0; i < want.size(); ++i) {
            ExpectEntry(*data.alList[i], *want[i]);
            // dtmnext is the start time less the lead in minutes. For example, 22:30 with lead 15
            // gives 22:15.
            EXPECT_NEAR(data.alList[i]->dtmnext, want[i]->dtm1 - want[i]->ibrmts / 1440.0, 1e-12);
        }
        EXPECT_EQ(data.curAl, data.alList.back().get());
    }
}

// Every load first empties alList and clears curAl, even a load told not to read entries. A file
// without timerval falls back to 1.
TEST(LoadSettingsTest, ReleasesTheListWhateverTheFlags) {
    Bench b;
    b.file.content = "[OPT]\r\nedpwd=abcd\r\ntimerval=5\r\n[ALSET_1]\r\nmode=AM_WAIT\r\n";
    TdataM data(b.Env());
    data.curAl = data.AppendEntry(std::make_unique<TalRec>());
    data.edpwd = "old";
    EXPECT_TRUE(data.LoadSettings(false, false));
    EXPECT_TRUE(data.alList.empty());
    EXPECT_EQ(data.curAl, nullptr);
    EXPECT_EQ(data.edpwd, "abcd");
    EXPECT_EQ(data.timerval, 5);

    b.file.content = "[OPT]\r\nedpwd=abcd\r\n[OTHER]\r\n";
    EXPECT_TRUE(data.LoadSettings(true, true));
    EXPECT_TRUE(data.alList.empty());
    EXPECT_EQ(data.curAl, nullptr);
    EXPECT_EQ(data.timerval, 1);
}

// A rest entry loaded after its window began waits one interval from the
// load; when that would reach the window's end (11:30 here) its day is over
// and it starts at the configured time on the next day.
TEST(LoadSettingsTest, RestEntryWaitsOneIntervalWhenItsWindowHasBegun) {
    // now is a time of day added to day 45000 on the fake clock. movedDay and restedDay are
    // expected to be either that day or -1. Trace of the first two rows: start 10:00, lead 5,
    // interval 60. At 10:00 the entry waits until 10:00 + 60 - 5 = 10:55. At 10:35 the wait would
    // reach 11:30, the window's end, so the entry stays at 9:55 and is marked rested today.
    struct Case {
        const char* what;
        const char* mode;
        const char* dtm1;
        int ibrmts, iwrmts;
        double now;
        double dtmnext;
        int64_t movedDay, restedDay;
    };
    // The last row's window opens at 0:03 - 10 = 23:53 the day before, so at 0:00:01 it has begun:
    // 0:00:01 + 30 - 10 = 0:20:01. For the non-rest row the same lead makes dtmnext negative, -7
    // minutes.
    const Case cases[] = {
        {"rest, loaded inside its window", "AM_Remind", "10:00:00", 5, 60, Hms(10, 0), Hms(10, 55), 45000, -1},
        {"rest, moved to the window's end", "AM_Remind", "10:00:00", 5, 60, Hms(10, 35), Hms(9, 55), -1, 45000},
        {"rest, moved past the window's end", "AM_Remind", "10:00:00", 5, 60, Hms(11, 0), Hms(9, 55), -1, 45000},
        {"rest, loaded after its window", "AM_Remind", "10:00:00", 5, 60, Hms(19, 0), Hms(9, 55), -1, 45000},
        {"rest, loaded before its window", "AM_Remind", "10:00:00", 5, 60, Hms(9, 0), Hms(9, 55), -1, -1},
        {"rest without interval", "AM_Remind", "10:00:00", 5, 0, Hms(11, 0), Hms(9, 55), -1, -1},
        {"not a rest entry", "AM_POWEROFF", "10:00:00", 5, 60, Hms(11, 0), Hms(9, 55), -1, -1},
        {"lead past midnight", "AM_POWEROFF", "0:03:00", 10, 0, Hms(0, 0), -7 / 1440.0, -1, -1},
        {"rest, lead past midnight", "AM_Remind", "0:03:00", 10, 30, Hms(0, 0, 1), Hms(0, 20, 1), 45000, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bench b;
        b.clock.now = 45000 + c.now;
        b.file.content = std::string("[OPT]\r\nedpwd=x\r\n[ALSET_1]\r\nmode=") + c.mode + "\r\ndtm1=" + c.dtm1 +
                         "\r\ndtm2=11:30:00\r\nibrmts=" + std::to_string(c.ibrmts) +
                         "\r\niwrmts=" + std::to_string(c.iwrmts) + "\r\n";
        TdataM data(b.Env());
        data.LoadSettings(true, true);
        ASSERT_EQ(data.alList.size(), 1u);
        EXPECT_NEAR(data.alList[0]->dtmnext, c.dtmnext, 1e-9);
        EXPECT_EQ(data.alList[0]->movedDay, c.movedDay);
        EXPECT_EQ(data.alList[0]->restedDay, c.restedDay);
    }
}

// A missing file is created holding only the factory stored form. The creating process keeps edpwd
// empty and accepts any password. A second process reads the form back and accepts only the
// factory plain text, case-sensitively. replaced stays 1 because the second load writes nothing.
TEST(LoadSettingsTest, MissingFileGetsTheFactoryPassword) {
    Bench b;
    TdataM first(b.Env());
    EXPECT_TRUE(first.LoadSettings(true, true));
    EXPECT_EQ(b.file.content, "[OPT]\r\nedpwd=OT00MVo=\r\n");
    EXPECT_EQ(first.timerval, 1);
    EXPECT_TRUE(first.alList.empty());
    // The writing process accepts any password until it loads again.
    EXPECT_TRUE(first.edpwd.empty());
    EXPECT_TRUE(first.CheckPassword("whatever"));
    EXPECT_TRUE(first.CheckPassword(""));

    TdataM next(b.Env());
    EXPECT_TRUE(next.LoadSettings(false, false));
    EXPECT_EQ(b.file.replaced, 1);
    EXPECT_TRUE(next.CheckPassword(kFactoryPlain));
    EXPECT_FALSE(next.CheckPassword("Bemo"));
    EXPECT_FALSE(next.CheckPassword("whatever"));
    EXPECT_FALSE(next.CheckPassword(""));
}

// Sections and keys match case-insensitively, with blanks trimmed. Only the empty edpwd line is
// rewritten, without its blanks, to the factory form. The key-less line before the first section,
// the blank line, and the comment after a value all keep their bytes.
TEST(LoadSettingsTest, EmptyPasswordIsReplacedAndNothingElseChanges) {
    Bench b;
    b.file.content = "x=1\n[opt]\r\n  edpwd =  \r\ntimerval=3\r\n\r\n[Z]\r\n  k = v ; c\r\n";
    TdataM data(b.Env());
    EXPECT_TRUE(data.LoadSettings(true, false));
    EXPECT_EQ(b.file.content, "x=1\n[opt]\r\nedpwd=OT00MVo=\r\ntimerval=3\r\n\r\n[Z]\r\n  k = v ; c\r\n");
    EXPECT_TRUE(data.edpwd.empty());
    EXPECT_EQ(data.timerval, 3);
}

// When the factory write fails, LoadSettings answers false and LoadError carries the fake's
// reason, yet the options and entries are still read. A later load with writes allowed succeeds
// and clears the error.
TEST(LoadSettingsTest, FailedFactoryWriteStillReadsEverything) {
    Bench b;
    const std::string before = "[OPT]\r\ntimerval=4\r\n[ALSET_1]\r\nmode=AM_WAIT\r\ndtm1=8:00:00\r\n";
    b.file.content = before;
    b.file.refuseWrites = true;
    TdataM data(b.Env());
    EXPECT_FALSE(data.LoadSettings(true, true));
    EXPECT_EQ(data.LoadError(), b.file.reason);
    EXPECT_EQ(b.file.content, before);
    EXPECT_EQ(data.timerval, 4);
    ASSERT_EQ(data.alList.size(), 1u);
    EXPECT_EQ(data.alList[0]->mode, AM_WAIT);

    b.file.refuseWrites = false;
    EXPECT_TRUE(data.LoadSettings(true, true));
    EXPECT_TRUE(data.LoadError().empty());
}

// Which typed passwords a process accepts after its load, by what the file
// holds and whether the factory password could be written into it. Only
// the process whose load wrote the factory password accepts any; where the
// write fails, the factory password is in force, never no password.
TEST(LoadSettingsTest, PasswordInForceAfterTheLoad) {
    // A separate Bench and TdataM make the stored form of "abc", so each case's file holds a form
    // that this code itself produces.
    Bench forms;
    TdataM coder(forms.Env());
    const std::string abc = coder.EncodePassword("abc");
    const std::vector<std::string> tries = {"", "anything", kFactoryPlain, "Bemo", "abc"};
    struct Case {
        const char* name;
        std::optional<std::string> file;
        bool writable;
        std::vector<std::string> accepted; // of `tries`; {"*"}: every one
        // How many times the load replaced the file: 1 only where it wrote the factory password.
        int writes;
        bool loaded; // what the load answers: false when the factory write failed
    };
    const Case cases[] = {
        {"no file, folder not writable", std::nullopt, false, {kFactoryPlain}, 0, false},
        {"no password, file not writable", "[OPT]\r\ntimerval=4\r\n", false, {kFactoryPlain}, 0, false},
        {"empty password, file not writable", "[OPT]\r\nedpwd=\r\n", false, {kFactoryPlain}, 0, false},
        {"no file, first run", std::nullopt, true, {"*"}, 1, true},
        {"no password, first run", "[OPT]\r\ntimerval=4\r\n", true, {"*"}, 1, true},
        {"stored password, file not writable", "[OPT]\r\nedpwd=" + abc + "\r\n", false, {"abc"}, 0, true},
        {"stored password, writable", "[OPT]\r\nedpwd=" + abc + "\r\n", true, {"abc"}, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bench b;
        b.file.refuseWrites = !c.writable;
        // The password dialog's load, and the settings dialog's.
        for (const bool entries : {false, true}) {
            // The content and counter are reset before each load, so both loads of a case see the
            // same starting file.
            b.file.content = c.file;
            b.file.replaced = 0;
            TdataM data(b.Env());
            EXPECT_EQ(data.LoadSettings(entries, false), c.loaded);
            EXPECT_EQ(b.file.replaced, c.writes);
            for (const std::string& t : tries) {
                // An accepted list of {"*"} means every try must pass.
                const bool want = c.accepted == std::vector<std::string>{"*"} ||
                                  std::find(c.accepted.begin(), c.accepted.end(), t) != c.accepted.end();
                EXPECT_EQ(data.CheckPassword(t), want) << "typed \"" << t << "\"";
            }
        }
    }

    // The first run lasts until the process loads again; an unwritable file
    // becomes writable: that load is a first run.
    Bench b;
    TdataM data(b.Env());
    b.file.refuseWrites = true;
    // While the file refuses writes, this process gets the factory password in force and no
    // bypass. Once writable, the next load writes the file and opens the first run. The load after
    // that reads the written form back and ends it.
    EXPECT_FALSE(data.LoadSettings(false, false));
    EXPECT_FALSE(data.CheckPassword("anything"));
    b.file.refuseWrites = false;
    EXPECT_TRUE(data.LoadSettings(false, false));
    EXPECT_TRUE(data.CheckPassword("anything"));
    EXPECT_TRUE(data.LoadSettings(false, false));
    EXPECT_FALSE(data.CheckPassword("anything"));
    EXPECT_TRUE(data.CheckPassword(kFactoryPlain));
}

// An unreadable file must not be treated like a missing one. Nothing is written, no entries or
// options are taken, and no password passes. SaveEntries and ChangePassword refuse instead of
// overwriting the file. Once the file is readable, its stored factory form applies.
TEST(LoadSettingsTest, UnreadableFileIsNeitherReplacedNorABypass) {
    Bench b;
    b.file.content = "[OPT]\r\nedpwd=OT00MVo=\r\n[ALSET_1]\r\nmode=AM_WAIT\r\n";
    b.file.unreadable = true;
    TdataM data(b.Env());
    EXPECT_FALSE(data.LoadSettings(true, false));
    EXPECT_EQ(data.LoadError(), b.file.reason);
    EXPECT_EQ(b.file.replaced, 0) << "the factory password must not replace a file it could not read";
    EXPECT_TRUE(data.alList.empty());
    EXPECT_EQ(data.timerval, 1);
    EXPECT_FALSE(data.CheckPassword("bemo"));
    EXPECT_FALSE(data.CheckPassword(""));
    EXPECT_FALSE(data.SaveEntries());
    EXPECT_FALSE(data.ChangePassword("x"));
    EXPECT_EQ(b.file.replaced, 0);

    b.file.unreadable = false;
    EXPECT_TRUE(data.LoadSettings(true, false));
    EXPECT_TRUE(data.CheckPassword("bemo"));
    EXPECT_EQ(data.alList.size(), 1u);
}

// Builds an entry with every saved field set. The run-time fields are left as TalRec constructs
// them.
std::unique_ptr<TalRec> Entry(uint8_t mode, int32_t bstop, double dtm1, double dtm2, int32_t ib, int32_t ir,
                              int32_t iw, const char* remind, const char* pic, const char* prg) {
    auto e = std::make_unique<TalRec>();
    e->mode = mode;
    e->bstop = bstop;
    e->dtm1 = dtm1;
    e->dtm2 = dtm2;
    e->ibrmts = ib;
    e->irmts = ir;
    e->iwrmts = iw;
    e->sremind = std::string(remind);
    e->srmpic = std::string(pic);
    e->srunprg = std::string(prg);
    return e;
}

// SaveEntries drops each ALSET_ section with a number, in any case ([alset_9] too). It keeps every
// other section where it stood, ALSETx and OPT's spacing included, and appends the list as
// ALSET_1, ALSET_2 and so on. sremind is wrapped in quotes, with CRLF and LF written as the two
// characters \n. dtm values always carry seconds. irmts and iwrmts are written only for the
// AM_Remind entry.
TEST(SaveEntriesTest, ReplacesEntrySectionsAndKeepsTheRest) {
    Bench b;
    b.file.content =
        "; bemo settings\r\n"
        "[OPT]\r\n"
        "edpwd = OT00MVo=\r\n"
        "timerval=2\r\n"
        "\r\n"
        "[ALSET_1]\r\n"
        "mode=AM_WAIT\r\n"
        "[alset_9]\r\n"
        "mode=AM_REBOOT\r\n"
        "[ALSETx]\r\n"
        "mode=AM_LOGOUT\r\n"
        "[Other] \r\n"
        "  key = value ; kept\r\n"
        "[ALSET_2]\r\n"
        "mode=AM_POWEROFF";
    TdataM data(b.Env());
    data.AppendEntry(Entry(AM_REMIND, 0, Hms(9, 5), Hms(17, 30), 5, 10, 60, "起来走走\r\n喝水\n 看远处 ", "C:\\p.jpg",
                           "C:\\m.mp3"));
    data.AppendEntry(Entry(AM_POWEROFF, 1, Hms(23, 0), Hms(23, 30), 10, 7, 8, "\"引号\"", "0", ""));
    data.AppendEntry(Entry(AM_RUNPRG, 0, Hms(12, 0, 30), 0, 0, 0, 0, " ", "", "C:\\Program Files\\a.exe"));
    ASSERT_TRUE(data.SaveEntries());
    EXPECT_EQ(b.file.content,
              "; bemo settings\r\n"
              "[OPT]\r\n"
              "edpwd = OT00MVo=\r\n"
              "timerval=2\r\n"
              "\r\n"
              "[ALSETx]\r\n"
              "mode=AM_LOGOUT\r\n"
              "[Other] \r\n"
              "  key = value ; kept\r\n"
              "[ALSET_1]\r\n"
              "mode=AM_Remind\r\nbstop=0\r\ndtm1=9:05:00\r\ndtm2=17:30:00\r\nibrmts=5\r\nirmts=10\r\niwrmts=60\r\n"
              "sremind=\"起来走走\\n喝水\\n 看远处 \"\r\nsrmpic=C:\\p.jpg\r\nsrunprg=C:\\m.mp3\r\n"
              "[ALSET_2]\r\n"
              "mode=AM_POWEROFF\r\nbstop=1\r\ndtm1=23:00:00\r\ndtm2=23:30:00\r\nibrmts=10\r\n"
              "sremind=\"\"引号\"\"\r\nsrmpic=0\r\nsrunprg=\r\n"
              "[ALSET_3]\r\n"
              "mode=AM_RUNPRG\r\nbstop=0\r\ndtm1=12:00:30\r\ndtm2=0:00:00\r\nibrmts=0\r\n"
              "sremind=\" \"\r\nsrmpic=\r\nsrunprg=C:\\Program Files\\a.exe\r\n");

    // ALSETx stands before the appended sections, so it loads first. The outer quotes of sremind
    // are dropped, \n stays as two characters, and the unwritten irmts and iwrmts of the power-off
    // entry come back as 0.
    TdataM back(b.Env());
    ASSERT_TRUE(back.LoadSettings(true, false));
    ASSERT_EQ(back.alList.size(), 4u); // "ALSETx" is loaded but never erased
    EXPECT_EQ(back.alList[0]->mode, AM_LOGOUT);
    ExpectEntry(*back.alList[1], {"1", true, AM_REMIND, Hms(9, 5), Hms(17, 30), 5, 10, 60,
                                  "起来走走\\n喝水\\n 看远处 ", "C:\\p.jpg", "C:\\m.mp3", 0});
    ExpectEntry(*back.alList[2],
                {"2", true, AM_POWEROFF, Hms(23, 0), Hms(23, 30), 10, 0, 0, "\"引号\"", "0", "", 1});
    ExpectEntry(*back.alList[3], {"3", true, AM_RUNPRG, Hms(12, 0, 30), 0, 0, 0, 0, " ", "",
                                  "C:\\Program Files\\a.exe", 0});
}

// The days of the week: seven characters 1 or 0, Monday first; anything
// else reads as every day, and an entry of every day is saved without the
// key, byte for byte as before it existed.
TEST(WeekdaysTest, LoadAndSaveRules) {
    // Bit 0 is Monday and bit 6 is Sunday, so 1010100 reads as 0x15 (bits 0, 2 and 4) and 0000001
    // as 0x40.
    struct Case {
        const char* line; // the key's line in the entry's section, or none
        uint8_t days;
        const char* saved; // the line the save writes, or none
    };
    const Case cases[] = {
        {nullptr, kEveryDay, nullptr},
        {"weekdays=", kEveryDay, nullptr},
        {"weekdays=111110", kEveryDay, nullptr},        // short
        {"weekdays=11111000", kEveryDay, nullptr},      // long
        {"weekdays=11111o0", kEveryDay, nullptr},       // another character
        {"weekdays=1111100;", kEveryDay, nullptr},      // a comment is part of the value
        {"weekdays=\"1111100\"", kWorkDays, "weekdays=1111100"}, // quotes as the profile functions drop them
        {"weekdays = 0000011 ", kWeekend, "weekdays=0000011"},
        {"WEEKDAYS=1010100", 0x15, "weekdays=1010100"},
        {"weekdays=1111111", kEveryDay, nullptr},       // every day written as absent
        {"weekdays=0000000", 0, "weekdays=0000000"},    // no day at all
        {"weekdays=0000001", 0x40, "weekdays=0000001"},
        {"weekdays=1000000", 0x01, "weekdays=1000000"},
    };
    const std::string head = "[OPT]\r\nedpwd=OT00MVo=\r\ntimerval=1\r\n[ALSET_1]\r\nmode=AM_POWEROFF\r\nbstop=0\r\n"
                             "dtm1=21:30:00\r\ndtm2=21:40:00\r\nibrmts=5\r\nsremind=\r\nsrmpic=0\r\nsrunprg=\r\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line ? c.line : "(none)");
        Bench b;
        b.file.content = head + (c.line ? std::string(c.line) + "\r\n" : "");
        TdataM data(b.Env());
        ASSERT_TRUE(data.LoadSettings(true, false));
        ASSERT_EQ(data.alList.size(), 1u);
        EXPECT_EQ(data.alList[0]->weekdays, c.days);
        ASSERT_TRUE(data.SaveEntries());
        // The save writes the key normalised: lowercase, with no blanks or quotes. It writes
        // nothing at all when every day is set, so the file equals head alone.
        EXPECT_EQ(*b.file.content, head + (c.saved ? std::string(c.saved) + "\r\n" : ""));
        // And back again.
        TdataM back(b.Env());
        ASSERT_TRUE(back.LoadSettings(true, false));
        EXPECT_EQ(back.alList[0]->weekdays, c.days);
    }
    // Every pattern of days makes the round trip.
    for (unsigned days = 0; days <= kEveryDay; ++days) {
        // kEveryDay is the pattern with all seven bits set, so the loop covers every pattern once.
        EXPECT_EQ(ParseWeekdays(FormatWeekdays(static_cast<uint8_t>(days))), days);
    }
    // 30 December 1899 was a Saturday, 1 January 1900 a Monday, 13 December
    // 2026 a Sunday.
    EXPECT_EQ(WeekdayOf(0), 5);
    // WeekdayOf maps a day number to 0 for Monday through 6 for Sunday. Day -1 gives 4, so
    // negative days continue the cycle backwards.
    EXPECT_EQ(WeekdayOf(2), 0);
    EXPECT_EQ(WeekdayOf(46369), 6);
    EXPECT_EQ(WeekdayOf(-1), 4);
}

// After deleting index 1, the second save writes only ALSET_1 and ALSET_2. The ALSET_3 left by the
// first save must be erased, not linger.
TEST(SaveEntriesTest, DeletingTheMiddleEntryRenumbers) {
    Bench b;
    b.file.content = "[OPT]\r\nedpwd=x\r\n";
    TdataM data(b.Env());
    for (const char* text : {"first", "second", "third"})
        data.AppendEntry(Entry(AM_WAIT, 0, Hms(8, 0), Hms(9, 0), 0, 0, 0, text, "0", ""));
    ASSERT_TRUE(data.SaveEntries());
    data.DeleteEntry(1);
    ASSERT_TRUE(data.SaveEntries());
    EXPECT_EQ(b.file.content.value().find("ALSET_3"), std::string::npos);

    TdataM back(b.Env());
    back.LoadSettings(true, false);
    ASSERT_EQ(back.alList.size(), 2u);
    EXPECT_EQ(back.alList[0]->sremind, "first");
    EXPECT_EQ(back.alList[1]->sremind, "third");
}

// Each refusal comes before any write, so the file keeps its bytes and the Outcome carries a
// non-empty error.
TEST(SaveEntriesTest, RefusalsLeaveTheFileAsItWas) {
    const std::string before = "[OPT]\r\nedpwd=x\r\n[ALSET_1]\r\nmode=AM_WAIT\r\n";
    struct Case {
        const char* what;
        int entries;
        const char* text;
        bool refuseWrites;
        bool asciiOnly;
    };
    const Case cases[] = {
        {"file not writable", 1, "x", true, false},
        {"more sections than a reader lists", 2000, "x", false, false},
        {"text the code page cannot hold", 1, "休息", false, true},
        {"text longer than a value", 1, nullptr, false, false},
    };
    const std::string longText(2048, 'a');
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bench b;
        // Only this case's env gets the ASCII codec; the other cases keep the Bench's own.
        testing::AsciiCodec ascii;
        DataEnv env = b.Env();
        if (c.asciiOnly) env.codec = &ascii;
        b.file.content = before;
        b.file.refuseWrites = c.refuseWrites;
        TdataM data(env);
        for (int i = 0; i < c.entries; ++i)
            data.AppendEntry(Entry(AM_WAIT, 0, 0, 0, 0, 0, 0, c.text ? c.text : longText.c_str(), "0", ""));
        const Outcome r = data.SaveEntries();
        EXPECT_FALSE(r.ok);
        EXPECT_FALSE(r.error.empty());
        EXPECT_EQ(b.file.content, before);
    }
}

// Entry sections that stand beyond the list of section names that a load
// reads are never seen; a save would erase them unseen, so it is refused.
TEST(SaveEntriesTest, EntriesBeyondTheListedSectionsAreNeverErased) {
    std::string file = "[OPT]\r\nedpwd=x\r\n";
    for (int i = 1; i <= 2000; ++i) file += "[ALSET_" + std::to_string(i) + "]\r\nmode=AM_WAIT\r\n";
    Bench b;
    b.file.content = file;
    TdataM data(b.Env());
    data.LoadSettings(true, false);
    // "OPT" and ALSET_1..ALSET_1589 fill the 16384 bytes of names.
    ASSERT_EQ(data.alList.size(), 1589u);
    // 2000 sections minus the 1589 that were read leaves 411 unseen, and the refusal's message
    // must name that number.
    EXPECT_EQ(data.UnseenEntries(), 2000u - 1589u);
    data.DeleteEntry(0);
    const Outcome r = data.SaveEntries();
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("411"), std::string::npos) << r.error;
    EXPECT_EQ(b.file.content, file);

    // Unseen sections that a save keeps ("ALSETfoo") or that a load never
    // takes ("alset_x") are no reason to refuse.
    file.resize(file.find("[ALSET_1590]"));
    // After trimming to ALSET_1 through ALSET_1589, the two added sections lie beyond the names
    // read. Only one of them counts as unseen, and the save keeps it, so deleting entries no
    // longer blocks the save.
    file += "[ALSETfoo]\r\nmode=AM_WAIT\r\n[alset_x]\r\nmode=AM_WAIT\r\n";
    b.file.content = file;
    data.LoadSettings(true, false);
    EXPECT_EQ(data.UnseenEntries(), 1u);
    while (data.alList.size() > 10) data.DeleteEntry(0);
    ASSERT_TRUE(data.SaveEntries().ok);
    TdataM back(b.Env());
    back.LoadSettings(true, false);
    EXPECT_EQ(back.alList.size(), 11u); // ALSETfoo, then ALSET_1..ALSET_10
    EXPECT_EQ(back.UnseenEntries(), 0u);
}

// With the key queued, the factory password encodes to the stored constant, and the key is drawn
// with bound 255. A stored form is the base64 of the plain text plus one key byte. "abc" gives 4
// bytes, so 8 characters ending in ==. 55 characters give 56 bytes, so 76 characters with one =.
// 56 characters give 57 bytes, so 76 characters followed by CRLF.
TEST(PasswordTest, StoredFormsFollowTheCoding) {
    Bench b;
    TdataM data(b.Env());
    b.random.queue = {0x5A};
    EXPECT_EQ(data.EncodePassword(kFactoryPlain), kFactoryStoredPassword);
    EXPECT_EQ(b.random.lastBound, 255u); // key bytes 0..254

    const std::string abc = data.EncodePassword("abc");
    EXPECT_EQ(abc.size(), 8u);
    EXPECT_EQ(abc.substr(6), "==");

    const std::string p55 = data.EncodePassword(std::string(55, 'p'));
    EXPECT_EQ(p55.size(), 76u);
    EXPECT_EQ(p55.back(), '=');
    EXPECT_EQ(p55.find('\r'), std::string::npos);
    const std::string p56 = data.EncodePassword(std::string(56, 'p'));
    EXPECT_EQ(p56.size(), 78u);
    EXPECT_EQ(p56.substr(76), "\r\n");
    EXPECT_EQ(p56.find('='), std::string::npos);
}

// Each encode draws a fresh key, so two forms of one password differ yet both check. The empty
// password still stores its key byte, so its form has four characters. A form made of characters
// outside base64 matches nothing, and a cleared edpwd accepts only the factory password.
TEST(PasswordTest, CheckDecodesTheStoredForm) {
    Bench b;
    TdataM data(b.Env());
    b.random.queue = {3, 200, 0, 254};
    const std::string one = data.EncodePassword("Secret1");
    const std::string two = data.EncodePassword("Secret1");
    EXPECT_NE(one, two);
    for (const std::string& stored : {one, two}) {
        data.edpwd = stored;
        EXPECT_TRUE(data.CheckPassword("Secret1"));
        EXPECT_FALSE(data.CheckPassword("secret1"));
        EXPECT_FALSE(data.CheckPassword("Secret"));
        EXPECT_FALSE(data.CheckPassword("Secret1 "));
        EXPECT_FALSE(data.CheckPassword(""));
    }
    data.edpwd = data.EncodePassword("");
    EXPECT_EQ(data.edpwd.size(), 4u);
    EXPECT_TRUE(data.CheckPassword(""));
    EXPECT_FALSE(data.CheckPassword("a"));
    data.edpwd = data.EncodePassword("");
    EXPECT_TRUE(data.CheckPassword(""));

    data.edpwd = "!!!!";
    EXPECT_FALSE(data.CheckPassword(""));
    EXPECT_FALSE(data.CheckPassword("!!!"));
    // No stored form (nothing loaded): the factory password, nothing else.
    data.edpwd.clear();
    EXPECT_FALSE(data.CheckPassword("anything"));
    EXPECT_FALSE(data.CheckPassword(""));
    EXPECT_TRUE(data.CheckPassword(kFactoryPlain));
}

// From 56 characters on, the stored form reaches 57 bytes, where Encode would add CRLF.
// ChangePassword still writes a single edpwd line between the untouched head and tail, and a fresh
// load decodes it.
TEST(PasswordTest, ChangeWritesOnlyThePasswordOnOneLine) {
    const std::string head = "[Top]\r\na=1\r\n[OPT]\r\ntimerval=5\r\n";
    const std::string tail = "\r\n[ALSET_1]\r\nmode=AM_WAIT\r\n";
    for (const size_t length : {size_t(4), size_t(56), size_t(300)}) {
        SCOPED_TRACE(length);
        Bench b;
        b.file.content = head + "edpwd=old" + tail;
        b.random.fallback = 77;
        TdataM data(b.Env());
        data.LoadSettings(true, false);
        std::string plain;
        for (size_t i = 0; i < length; ++i) plain += static_cast<char>('!' + i % 90);
        ASSERT_TRUE(data.ChangePassword(plain));
        const std::string& now = b.file.content.value();
        ASSERT_EQ(now.substr(0, head.size()), head);
        ASSERT_EQ(now.substr(now.size() - tail.size()), tail);
        const std::string line = now.substr(head.size(), now.size() - head.size() - tail.size());
        EXPECT_EQ(line.substr(0, 6), "edpwd=");
        EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos);

        TdataM next(b.Env());
        next.LoadSettings(false, false);
        EXPECT_TRUE(next.CheckPassword(plain));
        EXPECT_FALSE(next.CheckPassword(plain + "x"));
    }
}

// A settings file saved as UTF-16 keeps its password (no factory password
// takes its place) and stays UTF-16, whole, through a password change and a
// save of the schedule.
TEST(PasswordTest, Utf16FileKeepsItsPasswordAndEncoding) {
    // Builds little-endian UTF-16 with a byte-order mark, one code unit at a time. The emoji is a
    // surrogate pair and so becomes two units.
    auto utf16 = [](std::u16string_view text) {
        std::string out = "\xFF\xFE";
        for (const char16_t u : text) {
            out += static_cast<char>(u & 0xFF);
            out += static_cast<char>(u >> 8);
        }
        return out;
    };
    Bench b;
    b.random.fallback = 9;
    TdataM writer(b.Env());
    const std::string stored = writer.EncodePassword("secret");
    // The stored form is plain ASCII, so widening each char to char16_t keeps it exact.
    b.file.content = utf16(u"[OPT]\r\nedpwd=" + std::u16string(stored.begin(), stored.end()) +
                           u"\r\n[ALSET_1]\r\nmode=AM_Remind\r\ndtm1=9:00:00\r\nsremind=起来走走\r\n");

    TdataM dialog(b.Env());
    EXPECT_TRUE(dialog.LoadSettings(true, false));
    EXPECT_EQ(b.file.replaced, 0);
    // The readable stored form stays in force: the factory password does not replace it just
    // because the file is UTF-16.
    EXPECT_FALSE(dialog.CheckPassword(kFactoryPlain));
    EXPECT_TRUE(dialog.CheckPassword("secret"));
    ASSERT_EQ(dialog.alList.size(), 1u);
    EXPECT_EQ(dialog.alList[0]->sremind, "起来走走");

    ASSERT_TRUE(dialog.ChangePassword("新密码"));
    dialog.alList[0]->sremind = "喝水 😀";
    ASSERT_TRUE(dialog.SaveEntries());
    const std::string& now = b.file.content.value();
    ASSERT_EQ(now.substr(0, 2), "\xFF\xFE");
    // The byte-order mark and an even length show the save went on writing two bytes per
    // character.
    EXPECT_EQ(now.size() % 2, 0u);
    // Every character is a UTF-16 unit: no ANSI byte pair crept in.
    EXPECT_EQ(now.find("[OPT]"), std::string::npos);
    const std::string expectedTail = utf16(u"sremind=喝水 😀\r\n").substr(2);
    EXPECT_NE(now.find(expectedTail), std::string::npos);

    TdataM tray(b.Env());
    EXPECT_TRUE(tray.LoadSettings(true, true));
    EXPECT_TRUE(tray.CheckPassword("新密码"));
    EXPECT_FALSE(tray.CheckPassword("secret"));
    ASSERT_EQ(tray.alList.size(), 1u);
    EXPECT_EQ(tray.alList[0]->sremind, "喝水 😀");
}

// A refused write returns the fake's reason and leaves the file. A new password the codec cannot
// hold is refused too, and ChangePassword needs no load beforehand.
TEST(PasswordTest, ChangeRefusedLeavesTheFile) {
    Bench b;
    const std::string before = "[OPT]\r\nedpwd=old\r\n";
    b.file.content = before;
    b.file.refuseWrites = true;
    TdataM data(b.Env());
    const Outcome r = data.ChangePassword("new");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, b.file.reason);
    EXPECT_EQ(b.file.content, before);

    testing::AsciiCodec ascii;
    DataEnv env = b.Env();
    env.codec = &ascii;
    b.file.refuseWrites = false;
    TdataM asciiOnly(env);
    EXPECT_FALSE(asciiOnly.ChangePassword("密码").ok);
    EXPECT_EQ(b.file.content, before);
}

// In mode 0, ScrambleText draws a key, combines each byte with the key and its 1-based position
// taken modulo 256, and appends the key as the last byte. Mode 1 reverses this using that last
// byte and needs no random source. With key 0, "abc" becomes a^1, b^2, c^3 followed by a zero
// byte.
TEST(ScrambleTest, KeyAndPositionsAsCoded) {
    testing::FakeRandom random;
    random.queue = {0};
    EXPECT_EQ(ScrambleText("abc", 0, &random), (std::string{char('a' ^ 1), char('b' ^ 2), char('c' ^ 3), '\0'}));
    EXPECT_EQ(ScrambleText("", 1, nullptr), "");
    random.queue = {9};
    EXPECT_EQ(ScrambleText("", 0, &random), "\x09");

    std::string plain;
    for (int i = 0; i < 300; ++i) plain += static_cast<char>(i * 7);
    // Keys 0 to 254 match the bound of 255 used when drawing a key. Index 255 is position 256,
    // which wraps to 0, so only the key applies there.
    for (uint32_t key = 0; key < 255; ++key) {
        random.queue = {key};
        const std::string s = ScrambleText(plain, 0, &random);
        ASSERT_EQ(s.size(), 301u);
        ASSERT_EQ(static_cast<uint8_t>(s.back()), key);
        // Position 256 counts as 0.
        ASSERT_EQ(static_cast<uint8_t>(s[255]), static_cast<uint8_t>(plain[255]) ^ key);
        ASSERT_EQ(ScrambleText(s, 1, nullptr), plain) << key;
    }
}

// Standard base64 vectors. Encode adds CRLF after every 76 characters, which is 57 input bytes. So
// 58 bytes give a full line plus one padded group, and 114 bytes give two lines, each ending in
// CRLF.
TEST(Base64Test, EncodesWithLineBreaksAfter76Characters) {
    const Twbase64 b64;
    const std::pair<const char*, const char*> vectors[] = {
        {"", ""},           {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, coded] : vectors) {
        EXPECT_EQ(b64.Encode(plain), coded);
        EXPECT_EQ(b64.Decode(coded), plain);
    }
    const std::string x57(57, 'x');
    const std::string line = b64.Encode(std::string(57, 'x'));
    EXPECT_EQ(line.size(), 78u);
    EXPECT_EQ(line.substr(76), "\r\n");
    EXPECT_EQ(b64.Encode(std::string(58, 'x')), line + "eA==");
    EXPECT_EQ(b64.Encode(std::string(114, 'x')), line + line);
    // Lengths up to 56 stay on one line, so they round-trip. Longer ones would carry CRLF, as the
    // next test shows.
    for (size_t n = 0; n <= 56; ++n) {
        std::string bytes;
        for (size_t i = 0; i < n; ++i) bytes += static_cast<char>(255 - i * 3);
        ASSERT_EQ(b64.Decode(b64.Encode(bytes)), bytes) << n;
    }
}

// Decode reads groups of four characters and skips nothing. A leftover of two or three characters
// gives one or two bytes, and a leftover of one is ignored. At most two trailing = count as
// padding, so a third decodes as data, a zero byte here. CR and LF are read as data too, so a form
// with a line break does not decode back to its bytes.
TEST(Base64Test, DecodesByTheLengthRulesAndSkipsNothing) {
    const Twbase64 b64;
    EXPECT_EQ(b64.Decode("Zm9vYg"), "foob");                        // L mod 4 = 2
    EXPECT_EQ(b64.Decode("Zm9vYmE"), "fooba");                      // L mod 4 = 3
    EXPECT_EQ(b64.Decode("Zm9vYmFyZ"), "foobar");                   // L mod 4 = 1: last ignored
    EXPECT_EQ(b64.Decode("Zm9vYg==="), std::string("foob\0", 5));   // at most two "=" dropped
    const std::string broken = b64.Decode("Zm9v\r\nYmFy");          // CR LF spoils its group
    EXPECT_EQ(broken.size(), 7u);
    EXPECT_EQ(broken.substr(0, 3), "foo");
    EXPECT_NE(broken.substr(3, 3), "bar");
    // A stored form with its line break no longer decodes to its bytes.
    const std::string bytes(57, 'q');
    EXPECT_NE(b64.Decode(b64.Encode(bytes)), bytes);
}

// A tick at the window's start (a whole millisecond of the local clock)
// must count as inside the window, whatever the start time and lead.
TEST(LoadSettingsTest, WindowStartsLieOnTheTicksMillisecondGrid) {
    // Start times every 7 minutes through the day, with each lead, so that dtm1 minus the lead
    // lands on many different fractions of a day.
    for (int lead : {0, 1, 5, 7, 13, 60, 299}) {
        std::string ini = "[OPT]\r\nedpwd=x\r\n";
        for (int minute = 0; minute < 24 * 60; minute += 7)
            ini += "[ALSET_" + std::to_string(minute) + "]\r\nmode=AM_WAIT\r\ndtm1=" + std::to_string(minute / 60) +
                   ":" + std::to_string(minute % 60) + ":00\r\nibrmts=" + std::to_string(lead) + "\r\n";
        Bench b;
        b.file.content = ini;
        TdataM data(b.Env());
        data.LoadSettings(true, true);
        for (const auto& e : data.alList) {
            // Rounding to whole milliseconds gives the tick at that millisecond. dtmnext must not
            // exceed it, or a tick exactly at the start would fall just before the window.
            const double ms = e->dtmnext * 86400000.0;
            const double tick = std::round(ms) / 86400000.0; // the tick time at that millisecond
            EXPECT_LE(e->dtmnext, tick) << "lead " << lead << ", start " << e->dtm1 * 1440 << " min";
        }
    }
}

} // namespace
} // namespace bemo
