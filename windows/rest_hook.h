// The break's low-level keyboard hook, on a thread of its own.
//
// The system calls a low-level hook on the thread that set it, and removes
// it without notice when that thread does not answer within its time
// (LowLevelHooksTimeout, at most a second on current systems). The rest
// window's thread opens and plays the music, decodes pictures and paints,
// and any of these may keep it away from its messages for longer, so the
// hook lives on a thread that does nothing but set it and wait for the
// system's calls. That thread sets it anew twice a second, since a removed
// hook cannot be seen.
#pragma once

#include <windows.h>

#include <atomic>

#include "platform/handles.h"

namespace bemo {

class BreakKeyboardHook {
public:
    explicit BreakKeyboardHook(HINSTANCE instance) : instance_(instance) {}
    ~BreakKeyboardHook() { Stop(); }
    BreakKeyboardHook(const BreakKeyboardHook&) = delete;
    BreakKeyboardHook& operator=(const BreakKeyboardHook&) = delete;

    // Starts the thread and returns once it has set its first hook (true)
    // or could not (false: it tries again on its timer). False also when
    // the thread could not be started.
    bool Start();
    // Asks the thread to set the hook anew now.
    void Renew();
    // Ends the thread, and with it the hook; returns when it is gone.
    void Stop();
    bool Running() const { return static_cast<bool>(thread_); }

    // How often the thread sets its hook anew.
    static constexpr UINT kRenewMs = 500;

private:
    static DWORD WINAPI ThreadMain(void* self);
    void Run();

    HINSTANCE instance_;
    win::KernelHandle thread_;
    win::KernelHandle ready_;
    DWORD threadId_ = 0;
    std::atomic<bool> hooked_{false};   // the thread's first hook is set
    std::atomic<bool> stopping_{false}; // Stop asked the thread to end
};

} // namespace bemo
