// What the tray form does, free of the window: its start-up, the menu
// commands with their child processes and slot values, the scheduler timer
// and the pause service. Tfm_main (tray_form) gives it a window, timers and
// the notification-area icon.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "data/data.h"
#include "data/slot_values.h"
#include "main/system_actions.h"
#include "main/tick.h"

namespace bemo {

// The tray form's own parts, as the logic drives them.
class TrayFormPorts {
public:
    virtual ~TrayFormPorts() = default;
    // Icon 0: the service runs; icon 1: the service is paused.
    virtual void ShowIcon(int index) = 0;
    // The icon's tooltip (UTF-8).
    virtual void ShowTip(std::string_view text) = 0;
    // No taskbar button (the application window gets exactly the tool-window
    // style) and a form of no size.
    virtual void HideApplication() = 0;
    // Starts the timer anew with the interval in milliseconds, or stops it.
    virtual void SetTimer1(bool running, uint32_t intervalMs) = 0;
    virtual void SetTimer2(bool running, uint32_t intervalMs) = 0;
    // Closes the form, which ends the tray process.
    virtual void Close() = 0;
};


// The dialogs the tray waits for: the password dialog, the settings dialog
// and its pause page. While one is open the tray's timers go on, so the
// schedule runs as if no dialog were open.
class DialogHost {
public:
    virtual ~DialogHost() = default;
    // Starts the child and returns when it has ended (at once when it could
    // not be started); the tray's timers and the system's messages are
    // served meanwhile, the menu is not.
    virtual void RunDialog(std::string_view commandLine) = 0;
    // Ends the child that RunDialog waits for, as if it had been closed
    // without an answer, and returns once it has ended; nothing when none is
    // open.
    virtual void EndDialog() = 0;
};

// The icon's tooltip while the service runs.
inline constexpr std::string_view kTrayTip = "定时控制";
// The tooltip of a paused service that resumes at `resume` (date and time),
// seen at `now`: "定时控制 - 暂停至 14:35", with the date when it is not today.
std::string PausedTip(double now, double resume);

// The about reminder's text; each \n pair is a line break in the reminder.
inline constexpr std::string_view kAboutText = "青禾定时 1.0.0\\n\\n按时休息、定时关机的托盘小助手.\\n\\n青禾工作室 出品";

class TrayService {
public:
    // Timer2 looks at the pause at least this often.
    static constexpr uint32_t kTimer2Interval = 60000;
    static constexpr uint32_t kLongestInterval = 0x7FFFFFFF; // what a system timer accepts

    // `host` starts the children (and serves the tick), `exePath` is the
    // program's own executable.
    TrayService(TdataM& data, std::string exePath, TrayFormPorts& form, TickHost& host, DialogHost& dialogs,
                SystemActions& actions);

    void FormCreate();
    void FormShow();

    void aaaa1Click();     // 关于
    void NdeskClick();     // 显示桌面
    void N1Click();        // 定时设置
    void N8Click();        // 暂停服务
    void N9Click();        // 撤消关机
    void NcloseallClick(); // 关闭所有窗口
    void N4Click();        // 关机
    void N5Click();        // 休眠
    void N6Click();        // 待机
    void N2Click();        // 退出

    void Timer1Timer();
    // Timer2: the pause ends at its moment, on a clock that counts sleep.
    void Timer2Timer();
    // The system resumed from sleep, or the clock or the time zone changed.
    void ClockMoved();
    // The session ends (log-off or shutdown), and the tray with it.
    void SessionEnding();

    // Timer1 runs when it is enabled and has an interval.
    bool Timer1Running() const { return timer1Enabled_ && timer1Interval_ > 0; }
    uint32_t Timer1Interval() const { return timer1Interval_; }
    // What the system timer holds: the tick period while an entry's window
    // is open, a longer wait (at most kLongestSleep) while nothing can
    // happen; 0 while it is off.
    uint32_t Timer1Armed() const { return armed_; }
    static constexpr uint32_t kLongestSleep = 60000;
    bool Timer2Enabled() const { return timer2Enabled_; }
    // Whole minutes of the pause still to run, rounded up (0 when running).
    int32_t Timer2Tag() const;

private:
    // Runs a dialog child with `before` in the slot and returns its answer:
    // the slot as the child left it. A dialog that ends without answering
    // leaves `before`, so it never passes for an earlier exchange; a break
    // that falls due meanwhile ends the dialog first and takes its answer as
    // it stands then, before the break's window touches the slot.
    int32_t RunDialogChild(const std::string& commandLine, int32_t before);
    int32_t RunPasswordChild(const std::string& commandLine);
    void EndDialogForBreak();
    void ArmTimer2();
    void EndPause();
    void WrongPasswordReminder(int32_t slotValue);
    void LoadActiveSchedule();

    // Timer1's Interval comes from the tick period: 0 when the period is 0
    // or below, and such a timer never runs.
    void SetTimer1Interval();
    void SetTimer1Enabled(bool on);
    void SetTimer2Enabled(bool on);

    // The tick comes on a grid of the tick period, counted from the moment
    // the timer was started; while nothing can happen the timer skips to
    // the grid point at which something may (or the last one within a
    // minute, so that a clock set without a message is noticed), and
    // wakes every tick again where the ticking timer would have ticked.
    void RestartTimer1();
    void ArmTimer1(uint32_t ms);
    // Milliseconds from `monotonic` to the next grid point at or after it.
    uint32_t ToGrid(int64_t monotonic) const;
    // After a tick or a change: the period while something can happen, a
    // wait to the next moment otherwise.
    void Rearm();

    TdataM& data_;
    std::string exe_;
    TrayFormPorts& form_;
    TickHost& host_;
    DialogHost& dialogs_;
    SystemActions& actions_;
    SchedulerTick tick_;
    uint32_t timer1Interval_ = 0;
    bool timer1Enabled_ = false;
    uint32_t armed_ = 0;
    int64_t gridOrigin_ = 0; // monotonic milliseconds
    bool timer2Enabled_ = false;
    int64_t pauseEnd_ = 0; // monotonic milliseconds
    struct Dialog {
        bool open = false;
        bool ended = false; // ended for a break; `answer` holds its answer
        int32_t answer = 0;
    } dialog_;
};

} // namespace bemo
