// The settings file "bemo.ini" in the executable's folder.
#pragma once

#include <string>

#include "data/ports.h"

namespace bemo::win {

class SettingsFile final : public FileStore {
public:
    // `exePath`: full path of the executable (UTF-8).
    explicit SettingsFile(const std::string& exePath);
    // A file at an explicit path (tools and tests).
    static SettingsFile AtPath(const std::string& path);

    ReadResult Read() const override;
    // Writes the new content beside the old file, flushes it, and moves it
    // over the old one in one step. On failure the old file is untouched.
    Outcome Replace(std::string_view bytes) override;
    std::string Folder() const override;

    const std::string& Path() const { return path_; }

private:
    SettingsFile() = default;
    std::string path_;
};

} // namespace bemo::win
