#include "main/tray_service.h"

#include <algorithm>

#include "launcher/cmdlines.h"

namespace bemo {

TrayService::TrayService(TdataM& data, std::string exePath, TrayFormPorts& form, TickHost& host,
                         SystemActions& actions)
    : data_(data), exe_(std::move(exePath)), form_(form), host_(host), actions_(actions),
      tick_(data, exe_, host, actions) {}

void TrayService::FormCreate() {
    // 1. The icon of the running service.
    form_.ShowIcon(0);
    // 2. The active schedule.
    LoadActiveSchedule();
    // 3./4. No taskbar button, no size.
    form_.HideApplication();
    // 5. A clear slot.
    data_.WriteSlot(slot::kClear);
    // 6. The scheduler tick.
    SetTimer1Interval();
    SetTimer1Enabled(true);
}

void TrayService::FormShow() { SetTimer1Enabled(true); }

void TrayService::LoadActiveSchedule() {
    // A file that cannot take the factory password still gives its
    // schedule; the load has read everything else.
    (void)data_.LoadSettings(true, true);
}

// The timers behave as components: changing Interval or Enabled restarts
// the system timer, setting a property to the value it holds does nothing.
void TrayService::SetTimer1Interval() {
    const int64_t ms = static_cast<int64_t>(data_.timerval) * 1000;
    const uint32_t interval = ms <= 0 ? 0 : static_cast<uint32_t>(std::min<int64_t>(ms, kLongestInterval));
    if (interval == timer1Interval_) return;
    timer1Interval_ = interval;
    if (timer1Enabled_) form_.SetTimer1(Timer1Running(), timer1Interval_);
}

void TrayService::SetTimer1Enabled(bool on) {
    if (on == timer1Enabled_) return;
    timer1Enabled_ = on;
    form_.SetTimer1(Timer1Running(), timer1Interval_);
}

void TrayService::SetTimer2Enabled(bool on) {
    if (on == timer2Enabled_) return;
    timer2Enabled_ = on;
    form_.SetTimer2(on, kTimer2Interval);
}

void TrayService::aaaa1Click() { host_.Start(cmdlines::About(exe_, kAboutText)); }
void TrayService::NdeskClick() { actions_.ShowDesktop(); }
void TrayService::NcloseallClick() { actions_.CloseAllWindows(); }
void TrayService::N4Click() { actions_.TimedShutdown(); }
void TrayService::N5Click() { actions_.Hibernate(); }
void TrayService::N6Click() { actions_.Standby(); }

int32_t TrayService::RunPasswordChild(const std::string& commandLine) {
    data_.WriteSlot(slot::kCancelled);
    host_.RunAndWait(commandLine);
    return data_.ReadSlot();
}

void TrayService::WrongPasswordReminder(int32_t slotValue) {
    host_.Start(cmdlines::WrongPassword(exe_, slotValue));
}

void TrayService::N1Click() {
    if (RunPasswordChild(cmdlines::Settings(exe_)) != slot::kSaved) return;
    data_.WriteSlot(slot::kReloaded);
    SetTimer1Enabled(false);
    LoadActiveSchedule();
    SetTimer1Interval();
    SetTimer1Enabled(true);
}

void TrayService::N8Click() {
    data_.WriteSlot(slot::kNoPause);
    host_.RunAndWait(cmdlines::Pause(exe_));
    const int32_t v = data_.ReadSlot();
    if (v < slot::kPauseBase) return;
    SetTimer1Enabled(false);
    SetTimer2Enabled(false);
    timer2Tag_ = v - slot::kPauseBase;
    SetTimer2Enabled(true);
    form_.ShowIcon(1);
}

void TrayService::N9Click() {
    const int32_t v = RunPasswordChild(cmdlines::Password(exe_));
    if (v == slot::kAccepted)
        actions_.CancelShutdown();
    else if (v == slot::kRefused)
        WrongPasswordReminder(v);
}

void TrayService::N2Click() {
    const int32_t v = RunPasswordChild(cmdlines::Password(exe_));
    if (v == slot::kAccepted)
        form_.Close();
    else if (v == slot::kRefused)
        WrongPasswordReminder(v);
}

void TrayService::Timer1Timer() { tick_.Timer1Timer(); }

void TrayService::Timer2Timer() {
    if (timer2Tag_ > 0) {
        --timer2Tag_;
        return;
    }
    SetTimer2Enabled(false);
    SetTimer1Enabled(true);
    form_.ShowIcon(0);
}

} // namespace bemo
