// Windows implementation of the tray's system actions.
#pragma once

#include <windows.h>

#include "main/system_actions.h"

namespace bemo::win {

// Enables the shutdown privilege in the process's token, which Windows
// requires before it suspends, hibernates, restarts or ends the session.
bool EnableShutdownPrivilege();

class WinSystemActions final : public SystemActions {
public:
    // `errorOwner`: the window that owns the error box of ShowDesktop.
    explicit WinSystemActions(HWND errorOwner = nullptr) : owner_(errorOwner) {}
    void SetErrorOwner(HWND owner) { owner_ = owner; }

    void TimedShutdown() override;
    void ImmediateShutdown() override;
    void ForcedRestart() override;
    void CancelShutdown() override;
    void Hibernate() override;
    void Standby() override;
    void ForcedLogoff() override;
    // A program file, or a text that names no file (a command line with
    // arguments), is started as the command line, unquoted. Any other file
    // that exists (a shortcut, a document, a folder) is opened by the shell.
    void RunFile(std::string_view file) override;
    void CloseAllWindows() override;
    // Toggles the desktop through the shell's automation object; a failure
    // is shown in an error box with the system's text.
    void ShowDesktop() override;

private:
    HWND owner_;
};

} // namespace bemo::win
