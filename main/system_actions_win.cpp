/*
 * Carries out the tray service's system actions on Windows. The shutdown-tool lines start as
 * detached processes. Restart, suspend and logoff first try to enable the shutdown privilege.
 * RunFile opens existing non-program files through the shell and starts everything else as a
 * command line. CloseAllWindows takes two process snapshots and terminates what
 * SelectProcessesToClose picks. ShowDesktop calls the shell's ToggleDesktop through late-bound
 * automation and is the only action here that shows an error box.
 */
#include "main/system_actions_win.h"

#include <oleauto.h>
#include <powrprof.h>
#include <shellapi.h>
#include <tlhelp32.h>

#include <string>

#include "platform/app.h"
#include "platform/handles.h"
#include "platform/process.h"
#include "platform/text.h"

namespace bemo::win {

namespace {

std::vector<ProcessRecord> ProcessSnapshot() {
    std::vector<ProcessRecord> out;
    const FileHandle snap(CreateToolhelp32Snapshot(TH32CS_SNAPALL, 0));
    if (!snap) return out;
    PROCESSENTRY32W pe{};
    pe.dwSize = sizeof pe;
    for (BOOL ok = Process32FirstW(snap.Get(), &pe); ok; ok = Process32NextW(snap.Get(), &pe))
        out.push_back({pe.th32ProcessID, pe.th32ParentProcessID, Narrow(pe.szExeFile)});
    return out;
}

// COM on this thread (single-threaded apartment), started on first use by
// the actions that need the shell's objects; kept until the process ends.
void EnsureCom() {
    // The function-local static runs CoInitializeEx once per process, on the first thread that
    // calls it; later calls reuse that first result.
    static const HRESULT started = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    Ignore(started);
}

} // namespace

bool EnableShutdownPrivilege() {
    KernelHandle token;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, token.Put())) return false;
    TOKEN_PRIVILEGES privileges{};
    privileges.PrivilegeCount = 1;
    privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
    const bool adjusted = LookupPrivilegeValueW(nullptr, SE_SHUTDOWN_NAME, &privileges.Privileges[0].Luid) &&
                          AdjustTokenPrivileges(token.Get(), FALSE, &privileges, 0, nullptr, nullptr);
    // The call succeeds without enabling a privilege the token lacks.
    return adjusted && GetLastError() != ERROR_NOT_ALL_ASSIGNED;
}

void WinSystemActions::TimedShutdown() { Ignore(StartDetached(kTimedShutdownLine)); }
void WinSystemActions::ImmediateShutdown() { Ignore(StartDetached(kImmediateShutdownLine)); }
void WinSystemActions::CancelShutdown() { Ignore(StartDetached(kCancelShutdownLine)); }

// Windows suspends, restarts and ends the session only for a process that
// has enabled the shutdown privilege in its token; a failure stays silent.
void WinSystemActions::ForcedRestart() {
    Ignore(EnableShutdownPrivilege());
    Ignore(StartDetached(kRestartLine));
}

void WinSystemActions::Hibernate() {
    Ignore(EnableShutdownPrivilege());
    // TRUE asks for hibernation, where Standby passes FALSE for sleep; the last argument disables
    // wake events.
    Ignore(SetSuspendState(TRUE, FALSE, TRUE));
}

void WinSystemActions::Standby() {
    Ignore(EnableShutdownPrivilege());
    Ignore(SetSuspendState(FALSE, FALSE, TRUE));
}

void WinSystemActions::ForcedLogoff() {
    Ignore(EnableShutdownPrivilege());
    // EWX_FORCE ends applications without letting them refuse the logoff.
    Ignore(ExitWindowsEx(EWX_LOGOFF | EWX_FORCE, 0));
}

void WinSystemActions::RunFile(std::string_view file) {
    const std::string_view path = StripOuterQuotes(file);
    const std::wstring wide = Widen(path);
    // Program files and texts that do not name an existing file fall through to StartDetached with
    // the text as given, quotes included, so arguments after a program path are kept.
    if (!wide.empty() && GetFileAttributesW(wide.c_str()) != INVALID_FILE_ATTRIBUTES && !IsProgramFileName(path)) {
        EnsureCom(); // shortcuts are resolved through the shell's objects
        Ignore(ShellExecuteW(nullptr, L"open", wide.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
        return;
    }
    Ignore(StartDetached(file));
}

void WinSystemActions::CloseAllWindows() {
    const std::vector<ProcessRecord> first = ProcessSnapshot();
    const std::vector<ProcessRecord> second = ProcessSnapshot();
    for (uint32_t pid : SelectProcessesToClose(first, second, GetCurrentProcessId())) {
        // Processes that cannot be opened for termination are skipped.
        if (const KernelHandle p(OpenProcess(PROCESS_TERMINATE, FALSE, pid)); p) Ignore(TerminateProcess(p.Get(), 0));
    }
}

void WinSystemActions::ShowDesktop() {
    EnsureCom();
    CLSID clsid;
    ComPtr<IDispatch> shell;
    HRESULT hr = CLSIDFromProgID(L"Shell.Application", &clsid);
    if (SUCCEEDED(hr)) hr = CoCreateInstance(clsid, nullptr, CLSCTX_ALL, IID_IDispatch, shell.PutVoid());
    std::wstring reason;
    if (SUCCEEDED(hr)) {
        wchar_t method[] = L"ToggleDesktop";
        LPOLESTR names[] = {method};
        DISPID id = 0;
        // The method is bound by name at run time through IDispatch, not through a compiled
        // interface.
        hr = shell->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
        if (SUCCEEDED(hr)) {
            DISPPARAMS none{};
            VARIANT result;
            VariantInit(&result);
            EXCEPINFO exception{};
            hr = shell->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &none, &result, &exception,
                               nullptr);
            VariantClear(&result);
            if (hr == DISP_E_EXCEPTION) {
                // The method failed: its own description, or its code.
                if (exception.pfnDeferredFillIn) exception.pfnDeferredFillIn(&exception);
                if (exception.bstrDescription && *exception.bstrDescription) reason = exception.bstrDescription;
                // The method's own failure code replaces DISP_E_EXCEPTION, so the message reflects
                // the real error.
                if (FAILED(exception.scode)) hr = exception.scode;
            }
            // All three strings are freed on every path through the call; SysFreeString accepts
            // null.
            SysFreeString(exception.bstrSource);
            SysFreeString(exception.bstrDescription);
            SysFreeString(exception.bstrHelpFile);
        }
    }
    // Any failure, from the class lookup to the call itself, ends here. The box shows the method's
    // description when it gave one, otherwise the text for the HRESULT.
    if (FAILED(hr)) ShowErrorBox(owner_, reason.empty() ? Widen(ErrorText(static_cast<unsigned long>(hr))) : reason);
}

} // namespace bemo::win
