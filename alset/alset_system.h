// The system as the settings dialog needs it: files, the Run keys that
// hold the autostart value, and the start of the elevated save.
#pragma once

#include <windows.h>

#include <string>

#include "alset/alset_controller.h"

namespace bemo {

class WinAlsetSystem final : public AlsetSystem {
public:
    // `exePath`: the running executable, the autostart value's target.
    explicit WinAlsetSystem(std::string exePath) : exePath_(std::move(exePath)) {}

    bool FileExists(const std::string& path) const override;
    RunValue QueryRunValue() override;
    bool SetRunValue(bool present) override;
    bool OpenInEditor(const std::string& path) override;
    bool MachineRunValue() override;
    Outcome NewTempFile(std::string& path) override;
    std::unique_ptr<FileStore> FileAt(const std::string& path) override;
    void RemoveFile(const std::string& path) override;
    ElevatedRun RunElevated(const std::string& arguments) override;

    // The window that the system's request for rights belongs to.
    void SetOwner(HWND owner) { owner_ = owner; }

private:
    std::string exePath_;
    HWND owner_ = nullptr;
};

} // namespace bemo
