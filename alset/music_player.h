// The settings dialog's music player `mplay`: one MCI device for the music
// file of a rest entry, opened shareable where the device allows it.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace bemo {

class MusicPlayer {
public:
    MusicPlayer() = default;
    ~MusicPlayer() { Close(); }
    MusicPlayer(const MusicPlayer&) = delete;
    MusicPlayer& operator=(const MusicPlayer&) = delete;

    // Closes any file open before and opens `path` (UTF-8) for playing; the
    // media layer's error text (UTF-8) when it cannot.
    std::optional<std::string> Open(const std::string& path);
    void Close();
    bool IsOpen() const { return device_ != 0; }
    // Play from the current position (from the start after Stop or at the
    // end), without waiting; Pause keeps the position; Stop goes back to
    // the start.
    void Play();
    void Pause();
    void Stop();

private:
    UINT device_ = 0;
};

} // namespace bemo
