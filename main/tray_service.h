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
    // No taskbar button (the application window gets exactly the tool-window
    // style) and a form of no size.
    virtual void HideApplication() = 0;
    // Starts the timer anew with the interval in milliseconds, or stops it.
    virtual void SetTimer1(bool running, uint32_t intervalMs) = 0;
    virtual void SetTimer2(bool running, uint32_t intervalMs) = 0;
    // Closes the form, which ends the tray process.
    virtual void Close() = 0;
};


// The about reminder's text; each \n pair is a line break in the reminder.
inline constexpr std::string_view kAboutText = "青禾定时 1.0.0\\n\\n按时休息、定时关机的托盘小助手.\\n\\n青禾工作室 出品";

class TrayService {
public:
    static constexpr uint32_t kTimer2Interval = 60000;
    static constexpr uint32_t kLongestInterval = 0x7FFFFFFF; // what a system timer accepts

    // `host` starts the children (and serves the tick), `exePath` is the
    // program's own executable.
    TrayService(TdataM& data, std::string exePath, TrayFormPorts& form, TickHost& host, SystemActions& actions);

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
    void Timer2Timer();
    // The system resumed from sleep, or the clock or the time zone changed.
    void ClockMoved();

    // Timer1 runs when it is enabled and has an interval.
    bool Timer1Running() const { return timer1Enabled_ && timer1Interval_ > 0; }
    uint32_t Timer1Interval() const { return timer1Interval_; }
    // What the system timer holds: the tick period while an entry's window
    // is open, a longer wait (at most kLongestSleep) while nothing can
    // happen; 0 while it is off.
    uint32_t Timer1Armed() const { return armed_; }
    static constexpr uint32_t kLongestSleep = 60000;
    bool Timer2Enabled() const { return timer2Enabled_; }
    int32_t Timer2Tag() const { return timer2Tag_; }

private:
    // Runs a child whose answer is a password and returns the slot after it
    // ended. The slot reads "cancelled" unless the child answered, so a
    // dialog that ends without answering never passes for an earlier
    // accepted password.
    int32_t RunPasswordChild(const std::string& commandLine);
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
    SystemActions& actions_;
    SchedulerTick tick_;
    uint32_t timer1Interval_ = 0;
    bool timer1Enabled_ = false;
    uint32_t armed_ = 0;
    int64_t gridOrigin_ = 0; // monotonic milliseconds
    bool timer2Enabled_ = false;
    int32_t timer2Tag_ = 0;
};

} // namespace bemo
