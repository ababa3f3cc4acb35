// What the scheduler tick and the tray's dialogs need from Windows: the
// local clock, child processes, Sleep and the system's power and session
// events.
#pragma once

#include <windows.h>

#include "main/tick.h"
#include "main/tray_service.h"
#include "platform/handles.h"

namespace bemo::win {

// The local clock to the millisecond, child processes and Sleep, the
// clocks and sleeps at the pace of the process's clock. Waits for a break
// and sleeps answer messages sent to the thread; Waiting() tells the
// window that such a message arrived while the tray waits, when it must
// not start anything. A dialog's wait serves the thread's timers too
// (InDialog), so the schedule runs while a dialog is open.
class WinTickHost final : public TickHost, public DialogHost {
public:
    double Now() const override;
    int64_t Monotonic() const override;
    void Start(std::string_view commandLine) override;
    void RunAndWait(std::string_view commandLine) override;
    void Sleep(int milliseconds) override;
    int64_t RestClockMs() const override;
    bool WaitForSuspend(int milliseconds) override;
    void WaitForSessionEnd(int milliseconds) override;

    void RunDialog(std::string_view commandLine) override;
    void EndDialog() override;

    bool Waiting() const { return waits_ > 0; }
    bool InDialog() const { return dialog_.Get() != nullptr; }
    // Brings the open dialog's window to the front (the user clicked the
    // tray's icon while it was open, perhaps hidden behind other windows).
    void ShowDialog() const;

    // What the window hears of the system: a suspend (PBT_APMSUSPEND) or a
    // resume, and the answer to WM_ENDSESSION.
    void Suspending() { suspendSeen_ = true; }
    void Resumed() { resumeSeen_ = true; }
    void SessionEnd(bool ending) {
        if (!ending) endCancelled_ = true;
    }

    // A rise of the time asleep this large shows a suspend that no message
    // announced (the thread slept through the announcement).
    static constexpr int64_t kAsleepMs = 2000;

private:
    int waits_ = 0;
    KernelHandle dialog_;
    bool suspendSeen_ = false;
    bool resumeSeen_ = false;
    bool endCancelled_ = false;
};

} // namespace bemo::win
