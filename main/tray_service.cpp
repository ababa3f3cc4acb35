#include "main/tray_service.h"

#include <algorithm>
#include <cmath>

#include "data/values.h"
#include "launcher/cmdlines.h"

namespace bemo {

namespace {

std::string TwoDigits(int64_t n) {
    return std::string(1, static_cast<char>('0' + n / 10 % 10)) + static_cast<char>('0' + n % 10);
}

} // namespace

std::string PausedTip(double now, double resume) {
    // To the minute, rounded up: the service never runs before the time shown.
    const int64_t minute = static_cast<int64_t>(std::ceil(resume * 1440.0 - 1e-6));
    const int64_t day = minute / 1440;
    std::string tip = std::string(kTrayTip) + " - 暂停至 ";
    if (day != static_cast<int64_t>(std::floor(now))) {
        const CivilDate date = DateOfDay(day);
        tip += std::to_string(date.month) + "月" + std::to_string(date.day) + "日 ";
    }
    return tip + TwoDigits(minute % 1440 / 60) + ":" + TwoDigits(minute % 60);
}

TrayService::TrayService(TdataM& data, std::string exePath, TrayFormPorts& form, TickHost& host,
                         DialogHost& dialogs, SystemActions& actions)
    : data_(data), exe_(std::move(exePath)), form_(form), host_(host), dialogs_(dialogs), actions_(actions),
      tick_(data, exe_, host, actions) {
    tick_.OnBreakDue([this] { EndDialogForBreak(); });
}

void TrayService::FormCreate() {
    // The icon of the running service.
    form_.ShowIcon(0);
    // The active schedule.
    LoadActiveSchedule();
    // No taskbar button, no size.
    form_.HideApplication();
    // A clear slot.
    data_.WriteSlot(slot::kClear);
    // The record: the span the tray was not running, if it was not ended
    // properly, and its start.
    data_.Record().TrayStarted();
    // The scheduler tick.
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
    if (timer1Enabled_) RestartTimer1();
}

void TrayService::SetTimer1Enabled(bool on) {
    if (on == timer1Enabled_) return;
    timer1Enabled_ = on;
    RestartTimer1();
}

void TrayService::RestartTimer1() {
    gridOrigin_ = host_.Monotonic();
    armed_ = 0;
    if (!Timer1Running()) {
        form_.SetTimer1(false, 0);
        return;
    }
    armed_ = timer1Interval_;
    const double now = host_.Now();
    if (tick_.NextMoment(now) > now) {
        Rearm();
        if (armed_ != timer1Interval_) return;
    }
    form_.SetTimer1(true, armed_);
}

void TrayService::ArmTimer1(uint32_t ms) {
    if (ms == armed_) return;
    armed_ = ms;
    form_.SetTimer1(ms != 0, ms);
}

uint32_t TrayService::ToGrid(int64_t monotonic) const {
    const int64_t period = timer1Interval_;
    const int64_t behind = ((monotonic - gridOrigin_) % period + period) % period;
    return static_cast<uint32_t>(behind == 0 ? 0 : period - behind);
}

void TrayService::Rearm() {
    if (!Timer1Running()) return;
    const double now = host_.Now();
    const double next = tick_.NextMoment(now);
    if (next <= now) {
        // Something can happen: a tick at every grid point, which the timer
        // running at the period gives once it is started on the grid.
        if (armed_ != timer1Interval_) {
            const uint32_t wait = ToGrid(host_.Monotonic());
            ArmTimer1(wait == 0 ? timer1Interval_ : wait);
        }
        return;
    }
    const int64_t period = timer1Interval_;
    const int64_t monotonic = host_.Monotonic();
    const int64_t first = ToGrid(monotonic);
    // The first grid point at or after the next moment, but no later than
    // the last one within a minute (never sooner than the next one).
    // Both times lie on the clock's millisecond grid.
    const double untilNext = std::round((next - now) * 86400000.0);
    const int64_t cap = std::max<int64_t>(kLongestSleep, period);
    int64_t wait = first;
    if (untilNext > static_cast<double>(first)) {
        const double steps = std::ceil((untilNext - static_cast<double>(first)) / static_cast<double>(period));
        wait = first + static_cast<int64_t>(std::min(steps, 1e6)) * period;
    }
    if (wait > cap) wait = first + std::max<int64_t>(0, (cap - first) / period) * period;
    if (wait == 0) wait = period;
    ArmTimer1(static_cast<uint32_t>(std::min<int64_t>(wait, kLongestInterval)));
}

void TrayService::SetTimer2Enabled(bool on) {
    if (on == timer2Enabled_) return;
    timer2Enabled_ = on;
    if (on)
        ArmTimer2();
    else
        form_.SetTimer2(false, 0);
}

void TrayService::ArmTimer2() {
    const int64_t left = pauseEnd_ - host_.Monotonic();
    form_.SetTimer2(true, static_cast<uint32_t>(std::clamp<int64_t>(left, 1, kTimer2Interval)));
}

int32_t TrayService::Timer2Tag() const {
    if (!timer2Enabled_) return 0;
    const int64_t left = pauseEnd_ - host_.Monotonic();
    return left <= 0 ? 0 : static_cast<int32_t>(std::min<int64_t>((left + 59999) / 60000, INT32_MAX));
}

void TrayService::aaaa1Click() { host_.Start(cmdlines::About(exe_, kAboutText)); }
void TrayService::NdeskClick() { actions_.ShowDesktop(); }
void TrayService::NcloseallClick() { actions_.CloseAllWindows(); }
void TrayService::N4Click() { actions_.TimedShutdown(); }
void TrayService::N5Click() { actions_.Hibernate(); }
void TrayService::N6Click() { actions_.Standby(); }

int32_t TrayService::RunDialogChild(const std::string& commandLine, int32_t before) {
    data_.WriteSlot(before);
    dialog_ = Dialog{};
    dialog_.open = true;
    dialogs_.RunDialog(commandLine);
    const Dialog d = dialog_;
    dialog_ = Dialog{};
    return d.ended ? d.answer : data_.ReadSlot();
}

void TrayService::EndDialogForBreak() {
    if (!dialog_.open || dialog_.ended) return;
    // The dialog is gone before the break's window writes to the slot, and
    // its answer (what it wrote before it ended, or what the tray wrote
    // before it started) is taken now.
    dialogs_.EndDialog();
    dialog_.answer = data_.ReadSlot();
    dialog_.ended = true;
}

int32_t TrayService::RunPasswordChild(const std::string& commandLine) {
    return RunDialogChild(commandLine, slot::kCancelled);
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
    const int32_t v = RunDialogChild(cmdlines::Pause(exe_), slot::kNoPause);
    if (v < slot::kPauseBase) return;
    SetTimer1Enabled(false);
    SetTimer2Enabled(false);
    // A pause of m minutes ends m + 1 minutes from now, on the clock that
    // counts sleep: whatever sleeps, waits or dialogs come between.
    const int64_t minutes = static_cast<int64_t>(v) - slot::kPauseBase;
    pauseEnd_ = host_.Monotonic() + (minutes + 1) * 60000;
    SetTimer2Enabled(true);
    form_.ShowIcon(1);
    form_.ShowTip(PausedTip(host_.Now(), host_.Now() + static_cast<double>(minutes + 1) / 1440.0));
    data_.Record().Write(event::kPause, std::to_string(minutes));
}

void TrayService::N9Click() {
    const int32_t v = RunPasswordChild(cmdlines::Password(exe_));
    if (v == slot::kAccepted) {
        data_.Record().Write(event::kCancelShutdown);
        actions_.CancelShutdown();
    } else if (v == slot::kRefused) {
        data_.Record().Write(event::kPasswordWrong, where::kCancelShutdown);
        WrongPasswordReminder(v);
    }
}

void TrayService::N2Click() {
    const int32_t v = RunPasswordChild(cmdlines::Password(exe_));
    if (v == slot::kAccepted) {
        data_.Record().Write(event::kExit);
        form_.Close();
    } else if (v == slot::kRefused) {
        data_.Record().Write(event::kPasswordWrong, where::kExit);
        WrongPasswordReminder(v);
    }
}

void TrayService::SessionEnding() { data_.Record().Write(event::kSessionEnd); }

void TrayService::Timer1Timer() {
    data_.Record().Alive(host_.Monotonic());
    if (!Timer1Running()) return;
    if (armed_ != timer1Interval_) {
        // Woken from a wait. When this tick can do something, the timer
        // ticks on the grid from here on, as it would have all along, so a
        // tick that blocks (a break) is followed by the same ticks. When it
        // cannot, the next wait is armed after it: one call, not two.
        const double now = host_.Now();
        if (tick_.NextMoment(now) <= now) {
            const uint32_t wait = ToGrid(host_.Monotonic());
            ArmTimer1(wait == 0 ? timer1Interval_ : wait);
        }
    }
    tick_.Timer1Timer();
    Rearm();
}

void TrayService::ClockMoved() {
    tick_.ClockMoved();
    Rearm();
    if (!timer2Enabled_) return;
    // A pause that ended in a sleep ends now; one that goes on shows its
    // end on the clock as it now reads.
    const int64_t left = pauseEnd_ - host_.Monotonic();
    if (left <= 0) {
        EndPause();
        return;
    }
    ArmTimer2();
    form_.ShowTip(PausedTip(host_.Now(), host_.Now() + static_cast<double>(left) / 86400000.0));
}

void TrayService::Timer2Timer() {
    data_.Record().Alive(host_.Monotonic());
    if (!timer2Enabled_) return;
    if (host_.Monotonic() < pauseEnd_) {
        ArmTimer2();
        return;
    }
    EndPause();
}

void TrayService::EndPause() {
    data_.Record().Write(event::kResume);
    SetTimer2Enabled(false);
    SetTimer1Enabled(true);
    form_.ShowIcon(0);
    form_.ShowTip(kTrayTip);
}

} // namespace bemo
