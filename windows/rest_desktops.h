// The user's virtual desktops as the shell shows them (Windows 10 and
// later): whether the rest window is on the desktop the user looks at, and
// its move there. Where the system has no virtual desktops (no desktop
// window manager, no shell object for them) the window counts as always on
// the user's desktop.
#pragma once

#include "ui/window.h"
#include "windows/rest_logic.h"

namespace bemo {

class ShellVirtualDesktops final : public VirtualDesktops {
public:
    explicit ShellVirtualDesktops(const ui::Window& window) : window_(window) {}
    ~ShellVirtualDesktops() override;
    ShellVirtualDesktops(const ShellVirtualDesktops&) = delete;
    ShellVirtualDesktops& operator=(const ShellVirtualDesktops&) = delete;

    bool OnUsersDesktop() override;
    bool MoveToUsersDesktop() override;

private:
    struct Manager;
    // COM and the shell's object, made once on first use on the window's
    // thread.
    Manager* Open();

    const ui::Window& window_;
    bool opened_ = false;
    bool startedCom_ = false;
    Manager* manager_ = nullptr;
};

} // namespace bemo
