#include "windows/rest_hook.h"

#include "windows/rest_logic.h"

namespace bemo {

namespace {

// Asks the hook's thread to set its hook anew.
constexpr UINT kMsgRenew = WM_APP + 1;

// The hook's procedure gets no context from the system, and it runs on the
// thread that set the hook: each hook thread keeps its filter here.
thread_local BreakKeyFilter* tFilter = nullptr;

LRESULT CALLBACK BreakKeyboardProc(int code, WPARAM wp, LPARAM lp) {
    if (code == HC_ACTION && tFilter) {
        const auto& k = *reinterpret_cast<const KBDLLHOOKSTRUCT*>(lp);
        BreakKeyFilter::Key key;
        key.vk = k.vkCode;
        key.down = (k.flags & LLKHF_UP) == 0;
        key.alt = (k.flags & LLKHF_ALTDOWN) != 0 || GetAsyncKeyState(VK_MENU) < 0;
        key.ctrl = GetAsyncKeyState(VK_CONTROL) < 0;
        key.timeMs = k.time;
        if (tFilter->Swallow(key)) return 1;
    }
    return CallNextHookEx(nullptr, code, wp, lp);
}

} // namespace

bool BreakKeyboardHook::Start() {
    if (thread_) return hooked_;
    stopping_ = false;
    hooked_ = false;
    ready_.Reset(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    if (!ready_) return false;
    thread_.Reset(CreateThread(nullptr, 0, ThreadMain, this, 0, &threadId_));
    if (!thread_) return false;
    // The thread answers the system's calls before any other thread of the
    // process gets the processor, whatever they are busy with.
    (void)SetThreadPriority(thread_.Get(), THREAD_PRIORITY_HIGHEST);
    const HANDLE waits[] = {ready_.Get(), thread_.Get()};
    (void)WaitForMultipleObjects(2, waits, FALSE, INFINITE);
    return hooked_;
}

void BreakKeyboardHook::Renew() {
    if (thread_) (void)PostThreadMessageW(threadId_, kMsgRenew, 0, 0); // the timer renews it anyway
}

void BreakKeyboardHook::Stop() {
    if (!thread_) return;
    stopping_ = true;
    // The thread's queue exists from before `ready_`; only a full queue
    // refuses the message, so it is posted until it goes.
    while (!PostThreadMessageW(threadId_, WM_QUIT, 0, 0) &&
           WaitForSingleObject(thread_.Get(), 10) == WAIT_TIMEOUT) {
    }
    (void)WaitForSingleObject(thread_.Get(), INFINITE);
    thread_.Reset();
    threadId_ = 0;
}

DWORD WINAPI BreakKeyboardHook::ThreadMain(void* self) {
    static_cast<BreakKeyboardHook*>(self)->Run();
    return 0;
}

void BreakKeyboardHook::Run() {
    MSG msg;
    // The thread's message queue, before anyone posts to it.
    (void)PeekMessageW(&msg, nullptr, WM_USER, WM_USER, PM_NOREMOVE);
    BreakKeyFilter filter;
    tFilter = &filter;
    win::HookHandle hook;
    // The new hook first, then the old one goes: no key slips through in
    // between.
    auto renew = [&] {
        win::HookHandle fresh(SetWindowsHookExW(WH_KEYBOARD_LL, BreakKeyboardProc, instance_, 0));
        if (fresh) hook = std::move(fresh); // else the old hook, if any, stays
    };
    renew();
    hooked_ = static_cast<bool>(hook);
    const UINT_PTR timer = SetTimer(nullptr, 0, kRenewMs, nullptr);
    SetEvent(ready_.Get());
    for (;;) {
        const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        if (got == 0 || got == -1) {
            // A WM_QUIT that another program posts to this thread does not
            // end the hook; only Stop does.
            if (stopping_ || got == -1) break;
            continue;
        }
        // Nothing here is dispatched: a thread timer's message has no
        // window, and a forged one must call nothing.
        if (msg.message == WM_TIMER || msg.message == kMsgRenew) renew();
    }
    if (timer) KillTimer(nullptr, timer);
    hook.Reset();
    tFilter = nullptr;
}

} // namespace bemo
