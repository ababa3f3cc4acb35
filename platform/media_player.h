// One MCI device for one music file (the device type follows the file's
// extension): the rest window's music and the settings dialog's preview.
#pragma once

#include <windows.h>

#include <string>

#include "data/outcome.h"

namespace bemo::win {

class MediaPlayer {
public:
    MediaPlayer() = default;
    ~MediaPlayer() { Close(); }
    MediaPlayer(const MediaPlayer&) = delete;
    MediaPlayer& operator=(const MediaPlayer&) = delete;

    // Closes any file open before and opens `path` (UTF-8) for playing,
    // shareable where the device allows it; fails with the media layer's
    // error text.
    Outcome Open(const std::string& path);
    void Close();
    bool IsOpen() const { return device_ != 0; }
    // Play from the current position (from the start after Stop or at the
    // end), without waiting; Pause keeps the position; Stop goes back to
    // the start. A device that cannot do it (no sound card) does nothing.
    void Play();
    void Pause();
    void Stop();

private:
    UINT device_ = 0;
};

} // namespace bemo::win
