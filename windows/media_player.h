// One MCI device for one music file: open (the device type follows the
// file's extension), play, pause, stop, close.
#pragma once

#include <windows.h>

#include <string>

namespace bemo {

class MediaPlayer {
public:
    MediaPlayer() = default;
    ~MediaPlayer() { Close(); }
    MediaPlayer(const MediaPlayer&) = delete;
    MediaPlayer& operator=(const MediaPlayer&) = delete;

    // Opens the device for `path` (UTF-8). False with the device's error
    // text (UTF-8) when it cannot be opened.
    bool Open(const std::string& path, std::string& error);
    void Close();
    bool IsOpen() const { return device_ != 0; }
    // From the current position, without waiting.
    bool Play();
    bool Pause();
    bool Stop();

private:
    UINT device_ = 0;
};

} // namespace bemo
