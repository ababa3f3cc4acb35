#include "platform/media_player.h"

#include <mmsystem.h>

#include "platform/text.h"

namespace bemo::win {

namespace {

std::string MciErrorText(MCIERROR err) {
    wchar_t buf[256] = L"";
    if (!mciGetErrorStringW(err, buf, 256) || !buf[0]) return "媒体设备错误 " + std::to_string(err);
    return Narrow(buf);
}

MCIERROR OpenElement(const std::wstring& element, DWORD extra, UINT& device) {
    MCI_OPEN_PARMSW open{};
    open.lpstrElementName = element.c_str();
    // No device type: MCI takes it from the file's extension.
    const MCIERROR err =
        mciSendCommandW(0, MCI_OPEN, MCI_OPEN_ELEMENT | MCI_WAIT | extra, reinterpret_cast<DWORD_PTR>(&open));
    if (err == 0) device = open.wDeviceID;
    return err;
}

} // namespace

Outcome MediaPlayer::Open(const std::string& path) {
    Close();
    const std::wstring element = Widen(path);
    UINT device = 0;
    MCIERROR err = OpenElement(element, MCI_OPEN_SHAREABLE, device);
    // Some devices (wave audio among them) cannot be shared at all; they
    // are opened for this player alone rather than not at all.
    if (err == MCIERR_UNSUPPORTED_FUNCTION || err == MCIERR_MUST_USE_SHAREABLE)
        err = OpenElement(element, 0, device);
    if (err != 0) return Outcome::Failure(MciErrorText(err));
    device_ = device;
    return Outcome::Success();
}

void MediaPlayer::Close() {
    if (!device_) return;
    MCI_GENERIC_PARMS p{};
    (void)mciSendCommandW(device_, MCI_CLOSE, MCI_WAIT, reinterpret_cast<DWORD_PTR>(&p)); // nothing to do on failure
    device_ = 0;
}

void MediaPlayer::Play() {
    if (!device_) return;
    // At the end, play from the start again.
    MCI_STATUS_PARMS pos{};
    pos.dwItem = MCI_STATUS_POSITION;
    MCI_STATUS_PARMS len{};
    len.dwItem = MCI_STATUS_LENGTH;
    if (mciSendCommandW(device_, MCI_STATUS, MCI_STATUS_ITEM | MCI_WAIT, reinterpret_cast<DWORD_PTR>(&pos)) == 0 &&
        mciSendCommandW(device_, MCI_STATUS, MCI_STATUS_ITEM | MCI_WAIT, reinterpret_cast<DWORD_PTR>(&len)) == 0 &&
        len.dwReturn > 0 && pos.dwReturn >= len.dwReturn) {
        MCI_SEEK_PARMS seek{};
        (void)mciSendCommandW(device_, MCI_SEEK, MCI_SEEK_TO_START | MCI_WAIT, reinterpret_cast<DWORD_PTR>(&seek));
    }
    MCI_PLAY_PARMS p{};
    (void)mciSendCommandW(device_, MCI_PLAY, 0, reinterpret_cast<DWORD_PTR>(&p)); // a silent device plays nothing
}

void MediaPlayer::Pause() {
    if (!device_) return;
    MCI_GENERIC_PARMS p{};
    (void)mciSendCommandW(device_, MCI_PAUSE, MCI_WAIT, reinterpret_cast<DWORD_PTR>(&p));
}

void MediaPlayer::Stop() {
    if (!device_) return;
    MCI_GENERIC_PARMS p{};
    (void)mciSendCommandW(device_, MCI_STOP, MCI_WAIT, reinterpret_cast<DWORD_PTR>(&p));
    MCI_SEEK_PARMS seek{};
    (void)mciSendCommandW(device_, MCI_SEEK, MCI_SEEK_TO_START | MCI_WAIT, reinterpret_cast<DWORD_PTR>(&seek));
}

} // namespace bemo::win
