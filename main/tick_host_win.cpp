#include "main/tick_host_win.h"

#include "data/outcome.h"
#include "platform/clock.h"
#include "platform/process.h"

namespace bemo::win {

double WinTickHost::Now() const { return LocalNow(); }

int64_t WinTickHost::Monotonic() const { return MonotonicMs(); }

// The rest window keeps real time, whatever the pace of the tray's clocks.
int64_t WinTickHost::RestClockMs() const { return static_cast<int64_t>(GetTickCount64()); }

void WinTickHost::Start(std::string_view commandLine) { Ignore(StartDetached(commandLine)); }

void WinTickHost::RunAndWait(std::string_view commandLine) {
    ++waits_;
    Ignore(win::RunAndWait(commandLine));
    --waits_;
}

void WinTickHost::Sleep(int milliseconds) {
    ++waits_;
    SleepAnsweringSentMessages(RealMs(static_cast<uint32_t>(milliseconds < 0 ? 0 : milliseconds)));
    --waits_;
}

bool WinTickHost::WaitForSuspend(int milliseconds) {
    // Windows may announce the suspend to the window while the thread still
    // sleeps here, or suspend while the hibernate call itself still runs;
    // the time asleep shows the second.
    const int64_t asleep = SuspendedMs();
    suspendSeen_ = resumeSeen_ = false;
    ++waits_;
    SleepAnsweringSentMessages(
        RealMs(static_cast<uint32_t>(milliseconds < 0 ? 0 : milliseconds)),
        [](void* self) { return static_cast<WinTickHost*>(self)->resumeSeen_; }, this);
    --waits_;
    return suspendSeen_ || resumeSeen_ || SuspendedMs() - asleep >= kAsleepMs;
}

void WinTickHost::WaitForSessionEnd(int milliseconds) {
    endCancelled_ = false;
    ++waits_;
    SleepAnsweringSentMessages(
        RealMs(static_cast<uint32_t>(milliseconds < 0 ? 0 : milliseconds)),
        [](void* self) { return static_cast<WinTickHost*>(self)->endCancelled_; }, this);
    --waits_;
}

void WinTickHost::RunDialog(std::string_view commandLine) {
    dialog_ = StartWaitedChild(commandLine);
    if (dialog_) WaitDispatchingMessages(dialog_.Get());
    dialog_.Reset();
}

void WinTickHost::ShowDialog() const {
    if (!dialog_) return;
    struct Search {
        DWORD pid;
        HWND found;
    } search{GetProcessId(dialog_.Get()), nullptr};
    EnumWindows(
        [](HWND w, LPARAM lp) -> BOOL {
            auto* s = reinterpret_cast<Search*>(lp);
            DWORD pid = 0;
            GetWindowThreadProcessId(w, &pid);
            if (pid != s->pid || !IsWindowVisible(w) || !IsWindowEnabled(w)) return TRUE;
            s->found = w;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    if (!search.found) return;
    if (IsIconic(search.found)) ShowWindow(search.found, SW_RESTORE);
    SetForegroundWindow(search.found);
}

void WinTickHost::EndDialog() {
    if (!dialog_) return;
    // A dialog that has answered and ended keeps its answer; one still
    // open ends without writing anything.
    if (WaitForSingleObject(dialog_.Get(), 0) == WAIT_TIMEOUT) {
        Ignore(TerminateProcess(dialog_.Get(), 0) != FALSE);
        WaitForSingleObject(dialog_.Get(), 5000);
    }
}

} // namespace bemo::win
