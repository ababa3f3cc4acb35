#include "platform/process.h"

#include <windows.h>

#include <vector>

#include "launcher/guard.h"
#include "platform/handles.h"
#include "platform/text.h"

namespace bemo::win {

namespace {
constexpr wchar_t kSlotName[] = L"bemoMap";
}

SharedSlot::~SharedSlot() {
    // The view goes with the data module; the block handle is kept until
    // the process ends so a child's value outlives the child.
    (void)mapping_.Release();
}

Outcome SharedSlot::Open() {
    KernelHandle block(CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(int32_t), kSlotName));
    if (!block) return Outcome::Failure(ErrorText(GetLastError()));
    MappedView view(MapViewOfFile(block.Get(), FILE_MAP_ALL_ACCESS, 0, 0, sizeof(int32_t)));
    if (!view) return Outcome::Failure(ErrorText(GetLastError()));
    mapping_ = std::move(block);
    view_ = std::move(view);
    return Outcome::Success();
}

volatile int32_t* SharedSlot::Value() const { return static_cast<volatile int32_t*>(view_.Get()); }

int32_t SharedSlot::Read() const { return view_ ? *Value() : 0; }

int32_t SharedSlot::Write(int32_t value) {
    if (!view_) return 0;
    const int32_t old = *Value();
    if (old != value) *Value() = value;
    return old;
}

GuardResult PassInstanceGuard(int argCount, std::string_view arg1, std::string_view arg2) {
    // The name is made of ANSI bytes, as the system stores mutex names
    // created through the ANSI call.
    SystemAnsiCodec codec;
    const std::string arg1Ansi = codec.FromUtf8(arg1);
    const auto name = GuardName(argCount, arg1Ansi, arg2);
    if (!name) return GuardResult::NameTooLong;
    KernelHandle m(CreateMutexA(nullptr, FALSE, name->c_str()));
    const DWORD err = GetLastError();
    if (m && err != ERROR_ALREADY_EXISTS) {
        (void)m.Release(); // held until the process ends
        return GuardResult::Passed;
    }
    m.Reset();
    if (HWND w = FindWindowA(nullptr, name->c_str())) {
        if (IsIconic(w))
            ShowWindow(w, SW_RESTORE);
        else
            BringWindowToTop(w);
        SetForegroundWindow(w);
    }
    return GuardResult::Refused;
}

std::string ExePath() {
    std::vector<wchar_t> buf(MAX_PATH);
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, buf.data(), static_cast<DWORD>(buf.size()));
        if (n < buf.size()) return Narrow(std::wstring_view(buf.data(), n));
        buf.resize(buf.size() * 2);
    }
}

std::string ExeFolder() {
    std::string p = ExePath();
    const size_t cut = p.find_last_of("\\/");
    return cut == std::string::npos ? std::string() : p.substr(0, cut + 1);
}

std::string ProcessCommandLine() { return Narrow(GetCommandLineW()); }

namespace {

// Waits for `object` (or, with none, for the time) and answers every
// message sent to the thread meanwhile; nothing posted is taken.
void WaitAnsweringSentMessages(HANDLE object, DWORD milliseconds, bool (*done)(void*) = nullptr,
                               void* context = nullptr) {
    const DWORD count = object ? 1 : 0;
    const ULONGLONG end = milliseconds == INFINITE ? 0 : GetTickCount64() + milliseconds;
    for (;;) {
        DWORD timeout = INFINITE;
        if (milliseconds != INFINITE) {
            const ULONGLONG now = GetTickCount64();
            if (now >= end) return;
            timeout = static_cast<DWORD>(end - now);
        }
        const DWORD r = MsgWaitForMultipleObjects(count, object ? &object : nullptr, FALSE, timeout, QS_SENDMESSAGE);
        if (r != WAIT_OBJECT_0 + count) return; // the object, the time, or a failure
        MSG msg;
        PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
        if (done && done(context)) return;
    }
}

} // namespace

void SleepAnsweringSentMessages(uint32_t milliseconds, bool (*done)(void*), void* context) {
    WaitAnsweringSentMessages(nullptr, milliseconds, done, context);
}

KernelHandle StartWaitedChild(std::string_view commandLine) {
    std::wstring line = Widen(commandLine);
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    // The child waited for asks the user something (a password, the
    // settings, a break): it may take the foreground, which the system
    // grants only on the word of the process in the foreground now.
    (void)AllowSetForegroundWindow(ASFW_ANY);
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE,
                        CREATE_NEW_PROCESS_GROUP | NORMAL_PRIORITY_CLASS, nullptr, nullptr, &si, &pi))
        return KernelHandle();
    const KernelHandle thread(pi.hThread);
    return KernelHandle(pi.hProcess);
}

bool RunAndWait(std::string_view commandLine) {
    const KernelHandle process = StartWaitedChild(commandLine);
    if (!process) return false;
    WaitAnsweringSentMessages(process.Get(), INFINITE);
    return true;
}

void WaitDispatchingMessages(HANDLE object) {
    for (;;) {
        const DWORD r = MsgWaitForMultipleObjectsEx(1, &object, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        if (r != WAIT_OBJECT_0 + 1) return; // the object, or a failure
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                PostQuitMessage(static_cast<int>(msg.wParam));
                return;
            }
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
            // Once the object is signalled (a timer's work may have taken
            // long, the child ended meanwhile) the rest of the queue is the
            // message loop's: a command posted for after the wait is not
            // taken as one that came during it.
            if (WaitForSingleObject(object, 0) != WAIT_TIMEOUT) return;
        }
    }
}

int64_t SuspendedMs() {
    // The tick count runs on while the machine sleeps, the unbiased
    // interrupt time (100 ns units) does not.
    ULONGLONG awake = 0;
    if (!QueryUnbiasedInterruptTime(&awake)) return 0;
    return static_cast<int64_t>(GetTickCount64()) - static_cast<int64_t>(awake / 10000);
}

bool StartDetached(std::string_view commandLine) {
    std::wstring line = Widen(commandLine);
    STARTUPINFOW si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESHOWWINDOW;
    si.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
        return false;
    const KernelHandle process(pi.hProcess), thread(pi.hThread);
    return true;
}

} // namespace bemo::win
