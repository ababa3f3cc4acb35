// The system as the settings dialog needs it: files and the per-user Run
// key that holds the autostart value.
#pragma once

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

private:
    std::string exePath_;
};

} // namespace bemo
