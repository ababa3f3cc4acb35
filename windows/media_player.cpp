/*
 * Wraps one MCI device id: Open closes any earlier device, opens the file and keeps the id, which
 * Play, Pause and Stop use and Close releases. A zero id means no device, so each of those calls
 * returns false or does nothing until an Open succeeds.
 */
#include "windows/media_player.h"

#include <mmsystem.h>

#include "platform/text.h"

namespace bemo {

namespace {
std::string MciErrorText(MCIERROR err) {
    wchar_t buf[256] = L"";
    // When MCI gives no text for the code, a fixed text with the numeric code is returned instead.
    if (!mciGetErrorStringW(err, buf, 256) || !buf[0]) return "媒体设备错误 " + std::to_string(err);
    return win::Narrow(buf);
}
} // namespace

bool MediaPlayer::Open(const std::string& path, std::string& error) {
    // Releases any earlier device first, so a failed Open leaves the player closed.
    Close();
    const std::wstring element = win::Widen(path);
    MCI_OPEN_PARMSW open{};
    open.lpstrElementName = element.c_str();
    // No device type: MCI takes it from the file's extension.
    const MCIERROR err = mciSendCommandW(0, MCI_OPEN, MCI_OPEN_ELEMENT | MCI_WAIT, reinterpret_cast<DWORD_PTR>(&open));
    if (err != 0) {
        error = MciErrorText(err);
        return false;
    }
    device_ = open.wDeviceID;
    return true;
}

void MediaPlayer::Close() {
    if (!device_) return;
    MCI_GENERIC_PARMS p{};
    (void)mciSendCommandW(device_, MCI_CLOSE, MCI_WAIT, reinterpret_cast<DWORD_PTR>(&p));
    device_ = 0;
}

bool MediaPlayer::Play() {
    if (!device_) return false;
    MCI_PLAY_PARMS p{};
    // Without MCI_WAIT this returns once playback starts; Pause and Stop wait for the device.
    return mciSendCommandW(device_, MCI_PLAY, 0, reinterpret_cast<DWORD_PTR>(&p)) == 0;
}

bool MediaPlayer::Pause() {
    if (!device_) return false;
    MCI_GENERIC_PARMS p{};
    return mciSendCommandW(device_, MCI_PAUSE, MCI_WAIT, reinterpret_cast<DWORD_PTR>(&p)) == 0;
}

bool MediaPlayer::Stop() {
    if (!device_) return false;
    MCI_GENERIC_PARMS p{};
    return mciSendCommandW(device_, MCI_STOP, MCI_WAIT, reinterpret_cast<DWORD_PTR>(&p)) == 0;
}

} // namespace bemo
