// The settings dialog in the real executable, driven as a user would: the
// password dialog first, then clicks, typing and keys by window messages.
// List cells and time editors are read through memory in the dialog's
// process, as accessibility tools do.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "alset/alset_ids.h"
#include "alset/alset_logic.h"
#include "platform/text.h"
#include "support/process_helpers.h"
#include "support/settings_dialog.h"
#include "support/settings_files.h"

using namespace std::chrono_literals;
using bemo::test::IniSections;
using bemo::test::IniValue;
using bemo::test::Process;
using bemo::test::Quote;
using bemo::test::RunValueGuard;
using bemo::test::Sandbox;
using bemo::test::Slot;
using bemo::test::StoredPassword;
using bemo::test::ToAnsi;
using bemo::test::WaitUntil;
using bemo::test::WindowText;
namespace id = bemo::alset_ids;

namespace {

const wchar_t kPassword[] = L"abc";

// The settings dialog with the password of the test settings files.
class Dialog : public bemo::test::SettingsDialog {
public:
    Dialog(const Sandbox& box, const std::wstring& args, const std::wstring& password = kPassword)
        : SettingsDialog(box, args, password) {}
};

// ---------------------------------------------------------------------------
// The settings file.

// A short silent wave file, which the player can open on every machine.
std::string SilentWave() {
    const uint32_t samples = 800;
    std::string w = "RIFF";
    auto u32 = [&](uint32_t v) { w.append(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { w.append(reinterpret_cast<const char*>(&v), 2); };
    u32(36 + samples * 2);
    w += "WAVEfmt ";
    u32(16);
    u16(1);
    u16(1);
    u32(8000);
    u32(16000);
    u16(2);
    u16(16);
    w += "data";
    u32(samples * 2);
    w.append(samples * 2, '\0');
    return w;
}

// Entries of every mode and state in sections numbered with gaps, a
// section "alset_x" that a save erases and "ALSETfoo" that it keeps.
std::string Fixture(const Sandbox& box) {
    const std::string wav = ToAnsi(box.Dir() + L"ring.wav");
    return "[OPT]\r\nedpwd=" + StoredPassword("abc") +
           "\r\ntimerval=1\r\n"
           "[ALSET_3]\r\nmode=AM_Remind\r\nbstop=0\r\ndtm1=9:00:00\r\ndtm2=18:00:00\r\nibrmts=5\r\nirmts=10\r\n"
           "iwrmts=45\r\nsremind=" +
           ToAnsi(L"第一行\\n第二行") + "\r\nsrmpic=0\r\nsrunprg=" + wav +
           "\r\n"
           "[alset_x]\r\nmode=AM_POWEROFF\r\n"
           "[ALSET_9]\r\nmode=AM_POWEROFF\r\nbstop=1\r\ndtm1=22:30:00\r\ndtm2=23:00:00\r\nibrmts=3\r\n"
           "[ALSETfoo]\r\nmode=AM_NONE\r\nbstop=1\r\ndtm1=7:15:30\r\ndtm2=8:00:00\r\n";
}

// The other modes, for the list.
const char kOtherModes[] =
    "[ALSET_20]\r\nmode=am_dormancy\r\nbstop=0\r\ndtm1=1:02:03\r\n"
    "[ALSET_21]\r\nmode=AM_WAIT\r\nbstop=1\r\n"
    "[ALSET_22]\r\nmode=AM_LOGOUT\r\nbstop=0\r\nibrmts=300\r\n"
    "[ALSET_23]\r\nmode=AM_REBOOT\r\nbstop=0\r\n"
    "[ALSET_24]\r\nmode=AM_RUNPRG\r\nbstop=0\r\nsrunprg=C:\\windows\\notepad.exe\r\n";

void WriteFixture(const Sandbox& box, bool allModes = false) {
    box.WriteFile(L"ring.wav", SilentWave());
    box.WriteFile(L"bemo.ini", Fixture(box) + (allModes ? kOtherModes : ""));
}

// ---------------------------------------------------------------------------

TEST(AlsetWindow, StartsWithItsTabsAndListsEveryEntry) {
    Slot().Write(55);
    Sandbox box(L"alset list");
    WriteFixture(box, true);
    Dialog d(box, L"");
    ASSERT_TRUE(d.Form()) << "the settings dialog did not open";
    EXPECT_EQ(WindowText(d.Form()), L"青禾定时设置");
    RECT client;
    GetClientRect(d.Form(), &client);
    EXPECT_EQ(client.right, 685);
    EXPECT_EQ(client.bottom, 518);
    EXPECT_EQ(Slot().Read(), 0);

    // Three tabs; the pause page cannot be reached.
    ASSERT_EQ(d.Tabs(), 3);
    EXPECT_EQ(d.TabText(0), L" 定时设置 ");
    EXPECT_EQ(d.TabText(1), L" 修改密码 ");
    EXPECT_EQ(d.TabText(2), L" 使用记录 ");
    EXPECT_TRUE(d.Visible(id::kTabSheet1));
    EXPECT_FALSE(d.Visible(id::kTabSheet2));

    // Every entry, disabled ones and mode 0 included, in file order.
    ASSERT_EQ(d.Rows(), 8);
    // The rest columns of other entries are empty; every entry here is on
    // every day.
    EXPECT_EQ(d.Row(0),
              (std::vector<std::wstring>{L"休息", L" ", L"09:00:00", L"18:00:00", L"5", L"10", L"45", L"每天"}));
    EXPECT_EQ(d.Row(1), (std::vector<std::wstring>{L"关机", L" ", L"22:30:00", L"23:00:00", L"3", L"", L"", L"每天"}));
    EXPECT_EQ(d.Row(2), (std::vector<std::wstring>{L"无", L" ", L"07:15:30", L"08:00:00", L"0", L"", L"", L"每天"}));
    EXPECT_EQ(d.Row(3), (std::vector<std::wstring>{L"休眠", L" ", L"01:02:03", L"00:00:00", L"0", L"", L"", L"每天"}));
    EXPECT_EQ(d.Row(5)[4], L"300");
    const wchar_t* names[] = {L"休眠", L"待机", L"注销", L"重启", L"运行程序"};
    const int modes[] = {2, 3, 5, 6, 7};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(d.Cell(3 + i, 0), names[i]);
        EXPECT_EQ(d.Image(3 + i, 0), 6 + modes[i]) << i;
    }
    const int states[] = {4, 5, 5, 4, 5, 4, 4, 4}; // 启否: enabled 4, disabled 5
    for (int i = 0; i < 8; ++i) EXPECT_EQ(d.Image(i, 1), states[i]) << i;
    EXPECT_EQ(d.Image(0, 0), 7);
    EXPECT_EQ(d.Image(1, 0), 10);
    EXPECT_EQ(d.Image(2, 0), 6);
    const std::pair<const wchar_t*, int> columns[] = {
        {L"  定时类型", 90}, {L"启否", 50},     {L"起始时间", 80}, {L"终止时间", 80},
        {L"提前提醒", 80},   {L"休息时间", 80}, {L"轮流等待", 80}, {L"星期", 110}};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(d.ColumnText(i), columns[i].first);
        EXPECT_EQ(d.ColumnWidth(i), columns[i].second);
    }

    // The toolbar: a 25-pixel separator, 增加, 删除, a 27-pixel separator,
    // 修改确认, 保存退出, 重载设置, each button 91 x 37.
    const std::pair<int, const wchar_t*> tools[] = {{id::kToolButton1, L"  增加  "}, {id::kBbdelset, L"  删除 "},
                                                    {id::kToolButton3, L"  修改确认  "}, {id::kBbsvset, L"保存退出"},
                                                    {id::kToolButton5, L"重载设置"}};
    std::vector<RECT> rects;
    for (const auto& [cmd, caption] : tools) {
        rects.push_back(d.ToolRect(cmd));
        EXPECT_EQ(rects.back().right - rects.back().left, 91);
        EXPECT_EQ(rects.back().bottom - rects.back().top, 37);
        EXPECT_EQ(d.ToolText(cmd), caption);
    }
    EXPECT_EQ(rects[0].left, 25);
    EXPECT_EQ(rects[1].left, rects[0].right);
    EXPECT_EQ(rects[2].left, rects[1].right + 27);
    EXPECT_EQ(rects[3].left, rects[2].right);

    // Row 0 in the editors, with the rest layout.
    EXPECT_EQ(d.ModePosition(), 1);
    EXPECT_TRUE(d.Checked(id::kBstop));
    EXPECT_EQ(d.Text(id::kIbrmts), L"5");
    EXPECT_EQ(d.Text(id::kIrmts), L"10");
    EXPECT_EQ(d.Text(id::kIwrmts), L"45");
    EXPECT_EQ(d.Text(id::kSremind), L"第一行\r\n第二行");
    EXPECT_EQ(d.Time(id::kDtm1).wHour, 9);
    EXPECT_EQ(d.Time(id::kDtm2).wHour, 18);
    EXPECT_EQ(d.Text(id::kLabsrun), L"到时音乐:");
    EXPECT_TRUE(d.Visible(id::kIrmts));
    EXPECT_TRUE(d.Visible(id::kMplay));
    EXPECT_TRUE(IsWindowEnabled(d.Control(id::kMplayPlay))); // the music opened
    EXPECT_FALSE(d.ToolEnabled(id::kBbsvset));

    // Keys move the selection only; a click on the empty space takes the
    // row with the focus mark.
    d.Key(id::kAview, VK_DOWN);
    d.Key(id::kAview, VK_DOWN);
    EXPECT_EQ(d.FocusedRow(), 2);
    EXPECT_EQ(d.ModePosition(), 1);
    d.ClickRow(-1);
    EXPECT_EQ(d.ModePosition(), 0);
    EXPECT_FALSE(d.Checked(id::kBstop));
    EXPECT_FALSE(d.Visible(id::kIrmts));
    EXPECT_FALSE(d.Visible(id::kSrunprg));
    d.ClickRow(1);
    EXPECT_EQ(d.ModePosition(), 4);
    EXPECT_EQ(d.Text(id::kIbrmts), L"3");

    // The title-bar close saves nothing and leaves 0.
    d.Close();
    EXPECT_TRUE(d.Ended());
    EXPECT_EQ(Slot().Read(), 0);
}

TEST(AlsetWindow, AddModifyConfirmSaveWritesTheRenumberedFile) {
    Sandbox box(L"alset save");
    WriteFixture(box);
    Dialog d(box, L"");
    ASSERT_TRUE(d.Form());

    d.Tool(id::kToolButton1); // 增加
    d.Sync();
    ASSERT_EQ(d.Rows(), 4);
    EXPECT_EQ(d.Row(3), (std::vector<std::wstring>{L"无", L" ", L"00:00:00", L"00:00:00", L"0", L"", L"", L"每天"}));
    EXPECT_EQ(d.Image(3, 1), 5);
    EXPECT_FALSE(d.ToolEnabled(id::kBbsvset));

    // The editors, then 修改确认 into the new (current) entry.
    d.ChooseMode(4);
    EXPECT_FALSE(d.Visible(id::kIrmts));
    EXPECT_FALSE(d.Visible(id::kSrunprg));
    if (!d.Checked(id::kBstop)) d.Click(id::kBstop);
    d.Sync();
    d.SetTime(id::kDtm1, 23, 5, 0);
    d.SetTime(id::kDtm2, 23, 30, 15);
    d.SetText(id::kIbrmts, L"10");
    d.SetText(id::kSremind, L"a\r\nb");
    d.Tool(id::kToolButton3);
    d.Sync();
    EXPECT_EQ(d.Row(3),
              (std::vector<std::wstring>{L"关机", L" ", L"23:05:00", L"23:30:15", L"10", L"", L"", L"每天"}));
    EXPECT_EQ(d.Image(3, 1), 4);
    ASSERT_TRUE(d.ToolEnabled(id::kBbsvset));

    Slot().Write(0);
    d.Tool(id::kBbsvset);
    ASSERT_TRUE(d.Ended()) << "保存退出 did not end the dialog";
    EXPECT_EQ(Slot().Read(), 100);

    const auto sections = IniSections(box);
    EXPECT_EQ(sections, (std::vector<std::string>{"OPT", "ALSETfoo", "ALSET_1", "ALSET_2", "ALSET_3", "ALSET_4"}));
    EXPECT_EQ(IniValue(box, "OPT", "edpwd"), StoredPassword("abc"));
    EXPECT_EQ(IniValue(box, "ALSETfoo", "dtm1"), "7:15:30");
    EXPECT_EQ(IniValue(box, "ALSET_1", "mode"), "AM_Remind");
    EXPECT_EQ(IniValue(box, "ALSET_1", "iwrmts"), "45");
    EXPECT_EQ(IniValue(box, "ALSET_1", "sremind"), ToAnsi(L"第一行\\n第二行"));
    EXPECT_EQ(IniValue(box, "ALSET_2", "mode"), "AM_POWEROFF");
    EXPECT_EQ(IniValue(box, "ALSET_2", "bstop"), "1");
    EXPECT_EQ(IniValue(box, "ALSET_3", "mode"), "AM_NONE"); // ALSETfoo's copy
    EXPECT_EQ(IniValue(box, "ALSET_4", "mode"), "AM_POWEROFF");
    EXPECT_EQ(IniValue(box, "ALSET_4", "bstop"), "0");
    EXPECT_EQ(IniValue(box, "ALSET_4", "dtm1"), "23:05:00");
    EXPECT_EQ(IniValue(box, "ALSET_4", "dtm2"), "23:30:15");
    EXPECT_EQ(IniValue(box, "ALSET_4", "ibrmts"), "10");
    EXPECT_EQ(IniValue(box, "ALSET_4", "irmts"), "<absent>");
    EXPECT_EQ(IniValue(box, "ALSET_4", "iwrmts"), "<absent>");
    EXPECT_EQ(IniValue(box, "ALSET_4", "sremind"), "a\\nb");
}

// The days of the week: the boxes of each entry, the quick choices, the
// keyboard's way through them, 修改确认 and the file.
TEST(AlsetWindow, DaysTickedQuickChoicesAndSaved) {
    Sandbox box(L"alset days");
    box.WriteFile(L"bemo.ini",
                  "[OPT]\r\nedpwd=" + StoredPassword("abc") +
                      "\r\n"
                      "[ALSET_1]\r\nmode=AM_POWEROFF\r\nbstop=0\r\ndtm1=23:00:00\r\ndtm2=23:30:00\r\n"
                      "[ALSET_2]\r\nmode=AM_DORMANCY\r\nbstop=0\r\ndtm1=12:00:00\r\nweekdays=1111100\r\n"
                      "[ALSET_3]\r\nmode=AM_WAIT\r\nbstop=1\r\ndtm1=1:00:00\r\nweekdays=1010100\r\n");
    Dialog d(box, L"");
    ASSERT_TRUE(d.Form());
    ASSERT_EQ(d.Rows(), 3);
    EXPECT_EQ(d.Cell(0, 7), L"每天");
    EXPECT_EQ(d.Cell(1, 7), L"工作日");
    EXPECT_EQ(d.Cell(2, 7), L"一三五");
    const wchar_t* names[] = {L"一", L"二", L"三", L"四", L"五", L"六", L"日"};
    auto ticked = [&] {
        std::wstring days;
        for (int i = 0; i < 7; ++i)
            if (d.Checked(id::kWeekday1 + i)) days += names[i];
        return days;
    };
    for (int i = 0; i < 7; ++i) EXPECT_EQ(d.Text(id::kWeekday1 + i), names[i]);
    EXPECT_EQ(d.Text(id::kBbeveryday), L"每天");
    EXPECT_EQ(d.Text(id::kBbworkdays), L"工作日");
    EXPECT_EQ(d.Text(id::kBbweekend), L"周末");
    EXPECT_EQ(ticked(), L"一二三四五六日");

    // A mouse click on 一 gives it the keyboard (and clears it); Tab then
    // goes along the row, the boxes and then the quick choices.
    HWND monday = d.Control(id::kWeekday1);
    RECT r;
    GetClientRect(monday, &r);
    PostMessageW(monday, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(r.right / 2, r.bottom / 2));
    PostMessageW(monday, WM_LBUTTONUP, 0, MAKELPARAM(r.right / 2, r.bottom / 2));
    d.Sync();
    EXPECT_EQ(d.Focus(), monday);
    EXPECT_EQ(ticked(), L"二三四五六日");
    std::vector<int> order;
    for (int i = 1; i < 7; ++i) order.push_back(id::kWeekday1 + i);
    order.insert(order.end(), {id::kBbeveryday, id::kBbworkdays, id::kBbweekend});
    for (int next : order) {
        PostMessageW(d.Focus(), WM_KEYDOWN, VK_TAB, 1);
        PostMessageW(d.Focus(), WM_KEYUP, VK_TAB, 0xC0000001);
        d.Sync();
        EXPECT_EQ(GetDlgCtrlID(d.Focus()), next);
    }

    // The third entry in the editors; the quick choices set the boxes.
    d.ClickRow(2);
    EXPECT_EQ(ticked(), L"一三五");
    d.Click(id::kBbweekend);
    d.Sync();
    EXPECT_EQ(ticked(), L"六日");
    d.Click(id::kBbeveryday);
    d.Sync();
    EXPECT_EQ(ticked(), L"一二三四五六日");
    d.Click(id::kBbworkdays);
    d.Sync();
    EXPECT_EQ(ticked(), L"一二三四五");
    EXPECT_EQ(d.Cell(2, 7), L"一三五"); // the entry only at 修改确认

    // Every box cleared: 修改确认 says so and changes nothing.
    for (int i = 0; i < 5; ++i) d.Click(id::kWeekday1 + i);
    d.Sync();
    EXPECT_EQ(ticked(), L"");
    d.Tool(id::kToolButton3);
    EXPECT_EQ(d.TakeNotice(), L"请至少选择一天。");
    EXPECT_EQ(d.Cell(2, 7), L"一三五");
    EXPECT_EQ(ticked(), L"");
    EXPECT_FALSE(d.SaveEnabled());

    // Work days without Wednesday, with Saturday.
    d.Click(id::kBbworkdays);
    d.Click(id::kWeekday1 + 2);
    d.Click(id::kWeekday1 + 5);
    d.Sync();
    d.Tool(id::kToolButton3);
    d.Sync();
    EXPECT_EQ(d.Cell(2, 7), L"一二四五六");
    // The work-day entry to every day.
    d.ClickRow(1);
    EXPECT_EQ(ticked(), L"一二三四五");
    d.Click(id::kBbeveryday);
    d.Tool(id::kToolButton3);
    d.Sync();
    EXPECT_EQ(d.Cell(1, 7), L"每天");

    ASSERT_TRUE(d.SaveEnabled());
    d.Tool(id::kBbsvset);
    ASSERT_TRUE(d.Ended()) << "保存退出 did not end the dialog";
    EXPECT_EQ(IniValue(box, "ALSET_1", "weekdays"), "<absent>");
    EXPECT_EQ(IniValue(box, "ALSET_2", "weekdays"), "<absent>");
    EXPECT_EQ(IniValue(box, "ALSET_3", "weekdays"), "1101110");
}

std::string SourceFile(const char* path) {
    std::ifstream in(std::string(BEMO_SOURCE_DIR) + "/" + path, std::ios::binary);
    EXPECT_TRUE(in) << path;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A schedule of every day, changed and saved in the dialog, is written byte
// for byte as the program wrote it before it knew days of the week; an
// explicit every-day key goes as an unknown key went then.
TEST(AlsetWindow, EveryDayScheduleIsSavedAsBefore) {
    Sandbox box(L"alset every day");
    box.WriteFile(L"bemo.ini", SourceFile("tests/alset/fixtures/every_day.ini"));
    Dialog d(box, L"", L"bemo");
    ASSERT_TRUE(d.Form());
    ASSERT_EQ(d.Rows(), 4);
    d.ClickRow(1);
    d.Tool(id::kToolButton3); // 修改确认, unchanged
    d.Tool(id::kToolButton1); // 增加, then the editors into it
    d.Tool(id::kToolButton3);
    d.Sync();
    ASSERT_EQ(d.Rows(), 5);
    ASSERT_TRUE(d.SaveEnabled());
    d.Tool(id::kBbsvset);
    ASSERT_TRUE(d.Ended()) << "保存退出 did not end the dialog";
    EXPECT_EQ(box.ReadFile(L"bemo.ini"), SourceFile("tests/alset/fixtures/every_day_saved.ini"));
}

TEST(AlsetWindow, DeleteCurrentThenModifyConfirmAndReload) {
    Sandbox box(L"alset delete");
    WriteFixture(box);
    const std::string before = box.ReadFile(L"bemo.ini");
    Dialog d(box, L"");
    ASSERT_TRUE(d.Form());
    d.ClickRow(0);
    d.Tool(id::kBbdelset); // the selected row, the current entry's
    d.Sync();
    EXPECT_EQ(d.Rows(), 2);
    EXPECT_EQ(d.Cell(0, 0), L"关机");
    EXPECT_TRUE(d.ToolEnabled(id::kBbsvset));
    d.Tool(id::kToolButton3);
    EXPECT_EQ(d.TakeNotice(), L"错误:项目为空.");
    EXPECT_TRUE(d.Proc().Running());

    // 重载设置 brings it back and leaves 保存退出 enabled.
    d.Tool(id::kToolButton5);
    d.Sync();
    ASSERT_EQ(d.Rows(), 3);
    EXPECT_EQ(d.Cell(0, 0), L"休息");
    EXPECT_TRUE(d.ToolEnabled(id::kBbsvset));
    d.Close();
    EXPECT_TRUE(d.Ended());
    EXPECT_EQ(box.ReadFile(L"bemo.ini"), before);
}

TEST(AlsetWindow, ReadOnlyFileKeepsTheDialogOpenWithTheChanges) {
    Sandbox box(L"alset readonly");
    WriteFixture(box);
    const std::string before = box.ReadFile(L"bemo.ini");
    ASSERT_TRUE(SetFileAttributesW(box.Ini().c_str(), FILE_ATTRIBUTE_READONLY));
    Dialog d(box, L"");
    ASSERT_TRUE(d.Form());
    d.Tool(id::kToolButton1);
    d.Tool(id::kToolButton3);
    d.Sync();
    ASSERT_TRUE(d.ToolEnabled(id::kBbsvset));
    Slot().Write(0);
    d.Tool(id::kBbsvset);
    const std::wstring notice = d.TakeNotice();
    // The notice names the file and what to do about it.
    const std::wstring path = bemo::win::Widen(bemo::PathLines(bemo::win::Narrow(box.Ini()), bemo::kNoticePathUnits));
    EXPECT_EQ(notice, L"设置未能保存：设置文件\r\n" + path + L"\r\n是只读文件。请在它的属性里去掉“只读”，再试一次。")
        << bemo::win::Narrow(notice);
    EXPECT_TRUE(d.Proc().Running());
    EXPECT_EQ(Slot().Read(), 0);
    EXPECT_EQ(d.Rows(), 4);
    EXPECT_TRUE(d.ToolEnabled(id::kBbsvset));
    // The file's mark is its owner's: rights would not help, none are offered.
    EXPECT_FALSE(d.Visible(id::kBbsvadmin));
    EXPECT_EQ(box.ReadFile(L"bemo.ini"), before);

    // Writable again: the same changes go to the file.
    SetFileAttributesW(box.Ini().c_str(), FILE_ATTRIBUTE_NORMAL);
    d.Tool(id::kBbsvset);
    ASSERT_TRUE(d.Ended());
    EXPECT_EQ(Slot().Read(), 100);
    // 修改确认 wrote the editors, which showed the first entry, a rest entry.
    EXPECT_EQ(IniValue(box, "ALSET_4", "mode"), "AM_Remind");
}

// The record page lists the record beside the settings file, newest first
// in the program's words, the last week unless 全部 is chosen, and opens
// the file in the system's text editor.
TEST(AlsetWindow, RecordPageListsTheRecordAndOpensIt) {
    Sandbox box(L"alset record");
    WriteFixture(box);
    SYSTEMTIME now;
    GetLocalTime(&now);
    char today[32];
    std::snprintf(today, sizeof today, "%04u-%02u-%02u %02u:%02u:%02u", now.wYear, now.wMonth, now.wDay, now.wHour,
                  now.wMinute, now.wSecond);
    const std::string t(today);
    box.WriteFile(L"bemo.log", "2001-01-01 08:00:00\tstart\t\n"
                               "2001-01-01 09:00:00\trest-start\t20\n" +
                                   t + "\tpassword-wrong\tbreak\n" + t + "\trest-end\ttime\n");
    Dialog d(box, L"");
    ASSERT_TRUE(d.Form());
    d.ClickTab(2);
    ASSERT_TRUE(WaitUntil([&] { return d.Visible(id::kTabSheet4); }, 5s));
    EXPECT_FALSE(d.Visible(id::kTabSheet1));
    EXPECT_TRUE(d.Checked(id::kRbweek));
    ASSERT_EQ(d.Rows(id::kLvlog), 2);
    EXPECT_EQ(d.Row(0, id::kLvlog), (std::vector<std::wstring>{bemo::win::Widen(t), L"休息结束", L"时间到"}));
    EXPECT_EQ(d.Row(1, id::kLvlog), (std::vector<std::wstring>{bemo::win::Widen(t), L"密码错误", L"提前结束休息时"}));
    EXPECT_EQ(d.Text(id::kLabLogCount), L"最近 7 天共 2 条");

    // 全部: the older lines too, the oldest last.
    d.Click(id::kRball);
    ASSERT_TRUE(WaitUntil([&] { return d.Rows(id::kLvlog) == 4; }, 5s));
    EXPECT_EQ(d.Row(3, id::kLvlog), (std::vector<std::wstring>{L"2001-01-01 08:00:00", L"程序启动", L""}));
    EXPECT_EQ(d.Row(2, id::kLvlog)[2], L"20 分钟");
    EXPECT_EQ(d.Text(id::kLabLogCount), L"共 4 条");

    // The file in the text editor, which the test closes again.
    d.Click(id::kBbopenlog);
    HWND editor = nullptr;
    ASSERT_TRUE(WaitUntil(
        [&] {
            editor = FindWindowW(L"Notepad", nullptr);
            return editor && WindowText(editor).find(L"bemo.log") != std::wstring::npos;
        },
        15s))
        << "no text editor with the record came up";
    PostMessageW(editor, WM_CLOSE, 0, 0);
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(editor); }, 10s));
    EXPECT_TRUE(d.Proc().Running());
    d.Close();
    EXPECT_TRUE(d.Ended());
}

TEST(AlsetWindow, MusicThatCannotBeOpenedShowsTheMediaError) {
    Sandbox box(L"alset music");
    WriteFixture(box);
    Dialog d(box, L"");
    ASSERT_TRUE(d.Form());
    const std::wstring missing = box.Dir() + L"missing.wav";
    // The browse dialog's choice reaches the read-only editor as its new
    // text; the error box holds the sender until it is closed.
    std::thread chooser([&] { d.SetText(id::kSrunprg, missing); });
    HWND box_window = d.Proc().WaitWindow(L"#32770", 10s, L"青禾定时");
    EXPECT_TRUE(box_window) << "no error box";
    if (box_window) PostMessageW(box_window, WM_COMMAND, IDOK, 0);
    chooser.join();
    EXPECT_EQ(d.Text(id::kSrunprg), missing);
    d.Close();
    EXPECT_TRUE(d.Ended());
}

TEST(AlsetWindow, PausePageAlone) {
    Sandbox box(L"alset pause");
    WriteFixture(box);
    {
        Dialog d(box, L"1");
        ASSERT_TRUE(d.Form());
        EXPECT_EQ(Slot().Read(), 1);
        EXPECT_EQ(d.Tabs(), 0);
        EXPECT_TRUE(d.Visible(id::kTabSheet2));
        EXPECT_FALSE(d.Visible(id::kTabSheet1));
        EXPECT_EQ(d.Text(id::kEdstopm), L"60");
        EXPECT_EQ(d.Rows(), 0); // the schedule is not loaded
        d.Click(id::kBbstop);
        ASSERT_TRUE(d.Ended());
        EXPECT_EQ(Slot().Read(), 360);
    }
    {
        Dialog d(box, L"1");
        ASSERT_TRUE(d.Form());
        d.SetText(id::kEdstopm, L"15");
        // Enter presses the page's default button.
        PostMessageW(d.Control(id::kEdstopm), WM_KEYDOWN, VK_RETURN, 1);
        PostMessageW(d.Control(id::kEdstopm), WM_KEYUP, VK_RETURN, 0xC0000001);
        ASSERT_TRUE(d.Ended());
        EXPECT_EQ(Slot().Read(), 315);
    }
    {
        Dialog d(box, L"1");
        ASSERT_TRUE(d.Form());
        d.Close();
        ASSERT_TRUE(d.Ended());
        EXPECT_EQ(Slot().Read(), 1);
    }
}

TEST(AlsetWindow, PasswordPageAloneChecksInOrder) {
    RunValueGuard run;
    RunValueGuard::Delete();
    Sandbox box(L"alset password");
    WriteFixture(box);
    const std::string before = box.ReadFile(L"bemo.ini");
    Dialog d(box, L"2");
    ASSERT_TRUE(d.Form());
    EXPECT_EQ(d.Tabs(), 0);
    EXPECT_TRUE(d.Visible(id::kTabSheet3));
    EXPECT_FALSE(d.Visible(id::kTabSheet1));
    EXPECT_FALSE(d.Checked(id::kChregauto));
    EXPECT_TRUE(IsWindowEnabled(d.Control(id::kChregauto)));

    auto press = [&](const wchar_t* o, const wchar_t* n1, const wchar_t* n2) {
        d.SetText(id::kEdpwd0, o);
        d.SetText(id::kEdpwd1, n1);
        d.SetText(id::kEdpwd2, n2);
        d.Click(id::kBbpwd);
        return d.TakeNotice();
    };
    EXPECT_EQ(press(L"abc", L"", L""), L"新密码不能为空");
    EXPECT_EQ(press(L"abc", L"", L"x"), L"新密码二次输入不一致");
    EXPECT_EQ(press(L"abc", L"new", L"neW"), L"新密码二次输入不一致");
    for (int i = 0; i < 6; ++i) EXPECT_EQ(press(L"ABC", L"x", L"y"), L"原密码输入错误.") << i;
    // The seventh press, with the right old password.
    EXPECT_EQ(press(L"abc", L"new", L"new"), L"原密码输入错误次数太多!!!");
    EXPECT_TRUE(d.Proc().Running());
    d.Close();
    ASSERT_TRUE(d.Ended());
    EXPECT_EQ(box.ReadFile(L"bemo.ini"), before);

    // A new process, a right old password: only OPT/edpwd changes.
    Dialog e(box, L"2");
    ASSERT_TRUE(e.Form());
    e.SetText(id::kEdpwd0, L"abc");
    e.SetText(id::kEdpwd1, L"新 pass");
    e.SetText(id::kEdpwd2, L"新 pass");
    e.Click(id::kBbpwd);
    ASSERT_TRUE(e.Ended()) << "a changed password ends the dialog";
    const std::string after = box.ReadFile(L"bemo.ini");
    const std::string stored = IniValue(box, "OPT", "edpwd");
    EXPECT_NE(stored, StoredPassword("abc"));
    std::string expected = before;
    const std::string old = StoredPassword("abc");
    expected.replace(expected.find(old), old.size(), stored);
    EXPECT_EQ(after, expected);
    // The next start accepts the new password.
    Dialog f(box, L"2", L"新 pass");
    EXPECT_TRUE(f.Form());
    f.Close();
    EXPECT_TRUE(f.Ended());
}

// A settings file saved as UTF-16 ("Unicode" in Notepad): its password
// holds (the factory password does not), and a password change and a save
// keep the file UTF-16 and whole, as the system's profile functions read it.
TEST(AlsetWindow, Utf16SettingsFileKeepsItsPasswordAndEncoding) {
    Sandbox box(L"alset utf16");
    const std::string ansi = "[OPT]\r\nedpwd=" + StoredPassword("abc") +
                             "\r\n[ALSET_1]\r\nmode=AM_Remind\r\nbstop=0\r\ndtm1=9:00:00\r\ndtm2=18:00:00\r\nsremind=";
    std::wstring text(ansi.begin(), ansi.end());
    text += L"起来走走\r\n";
    std::string utf16 = "\xFF\xFE";
    utf16.append(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t));
    box.WriteFile(L"bemo.ini", utf16);
    auto value = [&](const wchar_t* section, const wchar_t* key) {
        wchar_t buf[2048] = L"";
        GetPrivateProfileStringW(section, key, L"<absent>", buf, 2048, box.Ini().c_str());
        return std::wstring(buf);
    };
    auto stillUtf16 = [&] {
        const std::string now = box.ReadFile(L"bemo.ini");
        EXPECT_EQ(now.substr(0, 2), "\xFF\xFE");
        EXPECT_EQ(now.size() % 2, 0u);
        EXPECT_EQ(now.find("[OPT]"), std::string::npos) << "an ANSI section in a UTF-16 file";
    };

    {
        // The factory password is refused: the process ends without a dialog.
        Process factory(Quote(box.Exe()) + L" alset 2");
        HWND pwd = factory.WaitWindow(L"TPasswordDlg", 15s);
        ASSERT_TRUE(pwd);
        SendMessageW(FindWindowExW(pwd, nullptr, L"Edit", nullptr), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"bemo"));
        PostMessageW(pwd, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        EXPECT_TRUE(factory.WaitExit(10s));
    }
    Dialog d(box, L"2");
    ASSERT_TRUE(d.Form()) << "the file's own password was refused";
    stillUtf16();
    d.SetText(id::kEdpwd0, L"abc");
    d.SetText(id::kEdpwd1, L"新 pass");
    d.SetText(id::kEdpwd2, L"新 pass");
    d.Click(id::kBbpwd);
    ASSERT_TRUE(d.Ended()) << "a changed password ends the dialog";
    stillUtf16();
    EXPECT_EQ(value(L"ALSET_1", L"sremind"), L"起来走走");

    Dialog e(box, L"", L"新 pass");
    ASSERT_TRUE(e.Form()) << "the new password was refused";
    e.Tool(id::kToolButton1); // 增加
    e.Sync();
    e.Tool(id::kToolButton3); // 修改确认
    e.Sync();
    ASSERT_TRUE(e.ToolEnabled(id::kBbsvset));
    e.Tool(id::kBbsvset);
    ASSERT_TRUE(e.Ended()) << "保存退出 did not end the dialog";
    stillUtf16();
    EXPECT_EQ(value(L"ALSET_1", L"sremind"), L"起来走走");
    EXPECT_NE(value(L"ALSET_2", L"mode"), L"<absent>");
    Dialog f(box, L"2", L"新 pass");
    EXPECT_TRUE(f.Form());
    f.Close();
    EXPECT_TRUE(f.Ended());
}

TEST(AlsetWindow, AutostartValueWrittenRewrittenAndDeleted) {
    RunValueGuard guard;
    RunValueGuard::Delete();
    Sandbox box(L"alset autostart");
    WriteFixture(box);
    {
        Dialog d(box, L"");
        ASSERT_TRUE(d.Form());
        EXPECT_FALSE(d.Checked(id::kChregauto));
        EXPECT_FALSE(RunValueGuard::Read()); // not written by opening
        d.Click(id::kChregauto);
        d.Sync();
        EXPECT_EQ(RunValueGuard::Read().value_or(L"<none>"), Quote(box.Exe()));
        d.Close();
        ASSERT_TRUE(d.Ended());
    }
    // Another folder's copy, opened with the value present, writes its own
    // path; unticking deletes the value.
    Sandbox other(L"alset autostart other");
    WriteFixture(other);
    {
        Dialog d(other, L"");
        ASSERT_TRUE(d.Form());
        EXPECT_TRUE(d.Checked(id::kChregauto));
        EXPECT_EQ(RunValueGuard::Read().value_or(L"<none>"), Quote(other.Exe()));
        d.Click(id::kChregauto);
        d.Sync();
        EXPECT_FALSE(RunValueGuard::Read());
        d.Close();
        ASSERT_TRUE(d.Ended());
    }
    // "/auto" writes it without a password and ends.
    Process p(Quote(box.Exe()) + L" alset /auto");
    ASSERT_TRUE(p.WaitExit(15s));
    EXPECT_EQ(RunValueGuard::Read().value_or(L"<none>"), Quote(box.Exe()));
}

// The autostart value under the machine's Run key, as the machine's
// package writes it; removed again when the object goes.
class MachineRunValue {
public:
    explicit MachineRunValue(const std::wstring& data) {
        HKEY key = nullptr;
        if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, kKey, 0, nullptr, 0, KEY_SET_VALUE | KEY_WOW64_64KEY, nullptr, &key,
                            nullptr) != ERROR_SUCCESS)
            return;
        set_ = RegSetValueExW(key, L"zedororo", 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                              static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
        RegCloseKey(key);
    }
    ~MachineRunValue() {
        HKEY key = nullptr;
        if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kKey, 0, KEY_SET_VALUE | KEY_WOW64_64KEY, &key) != ERROR_SUCCESS) return;
        RegDeleteValueW(key, L"zedororo");
        RegCloseKey(key);
    }
    MachineRunValue(const MachineRunValue&) = delete;
    MachineRunValue& operator=(const MachineRunValue&) = delete;
    bool Set() const { return set_; }

private:
    static constexpr const wchar_t* kKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
    bool set_ = false;
};

// Installed for every user: the machine starts the program, the box says so
// and cannot be changed, and the user's own value is neither rewritten nor
// added, not even by "/auto".
TEST(AlsetWindow, MachineAutostartIsShownTickedAndGreyAndLeavesTheUsersValue) {
    RunValueGuard guard;
    const std::wstring elsewhere = L"\"D:\\elsewhere\\bemo.exe\"";
    RunValueGuard::Write(elsewhere);
    MachineRunValue machine(L"\"C:\\Program Files\\bemo\\bemo.exe\"");
    ASSERT_TRUE(machine.Set());
    Sandbox box(L"alset machine autostart");
    WriteFixture(box);
    {
        Dialog d(box, L"2");
        ASSERT_TRUE(d.Form());
        HWND autostart = d.Control(id::kChregauto);
        EXPECT_TRUE(d.Checked(id::kChregauto));
        EXPECT_FALSE(IsWindowEnabled(autostart));
        const std::wstring caption = d.Text(id::kChregauto);
        EXPECT_EQ(caption, L"自动运行（本机所有用户）");
        // The caption fits beside the box's mark at every scale the dialog
        // is laid out for.
        RECT r, form;
        GetWindowRect(autostart, &r);
        GetClientRect(d.Form(), &form); // 685 pixels wide at 100 %
        const int designW = MulDiv(r.right - r.left, 685, form.right);
        HDC dc = GetDC(nullptr);
        for (const int dpi : {96, 120, 144, 168, 192}) {
            HFONT font = CreateFontW(-MulDiv(14, dpi, 96), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, GB2312_CHARSET, 0,
                                     0, 0, 0, L"宋体");
            HGDIOBJ old = SelectObject(dc, font);
            SIZE text{};
            GetTextExtentPoint32W(dc, caption.c_str(), static_cast<int>(caption.size()), &text);
            SelectObject(dc, old);
            DeleteObject(font);
            EXPECT_GE(MulDiv(designW, dpi, 96), text.cx + MulDiv(13 + 4, dpi, 96)) << "cut at " << dpi << " dpi";
        }
        ReleaseDC(nullptr, dc);
        d.Click(id::kChregauto); // a grey box takes no click
        d.Sync();
        EXPECT_EQ(RunValueGuard::Read().value_or(L"<none>"), elsewhere);
        d.Close();
        ASSERT_TRUE(d.Ended());
    }
    EXPECT_EQ(RunValueGuard::Read().value_or(L"<none>"), elsewhere);
    RunValueGuard::Delete();
    Process p(Quote(box.Exe()) + L" alset /auto");
    ASSERT_TRUE(p.WaitExit(15s));
    EXPECT_FALSE(RunValueGuard::Read()) << "\"/auto\" added the user's value";
}

TEST(AlsetWindow, ClockPopupSetsTheTimeEditor) {
    Sandbox box(L"alset clock");
    WriteFixture(box);
    Dialog d(box, L"");
    ASSERT_TRUE(d.Form());
    d.SetTime(id::kDtm1, 9, 0, 42);
    d.Click(id::kDtm1Clock);
    HWND clock = d.Proc().WaitWindow(L"TClockPopup", 10s);
    ASSERT_TRUE(clock);
    HWND hint = GetDlgItem(clock, id::kClockHint);
    EXPECT_EQ(WindowText(hint), L"鼠标左键移动小时指针,右键移动分钟指针");
    EXPECT_EQ(WindowText(GetDlgItem(clock, id::kClockAm)), L"上午");
    EXPECT_EQ(WindowText(GetDlgItem(clock, id::kClockPm)), L"下午");
    EXPECT_EQ(WindowText(GetDlgItem(clock, id::kClockOk)), L"确认");
    // The face's centre is at (138, 108): the right button at 3 o'clock
    // moves the minute hand to 15, the left one at 6 o'clock the hour hand.
    PostMessageW(clock, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(208, 108));
    PostMessageW(clock, WM_RBUTTONUP, 0, MAKELPARAM(208, 108));
    PostMessageW(clock, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(138, 178));
    PostMessageW(clock, WM_LBUTTONUP, 0, MAKELPARAM(138, 178));
    PostMessageW(GetDlgItem(clock, id::kClockPm), BM_CLICK, 0, 0);
    PostMessageW(GetDlgItem(clock, id::kClockOk), BM_CLICK, 0, 0);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(clock); }, 10s));
    const SYSTEMTIME t = d.Time(id::kDtm1);
    EXPECT_EQ(t.wHour, 18);
    EXPECT_EQ(t.wMinute, 15);
    EXPECT_EQ(t.wSecond, 42);
    d.Close();
    EXPECT_TRUE(d.Ended());
}

} // namespace
