#include "platform/settings_file.h"

#include <windows.h>

#include "platform/handles.h"
#include "platform/text.h"

namespace bemo::win {

namespace {

// A failed write: the errors by which the system refuses to let this user
// write there are told apart, so the user hears what to do about them.
Outcome WriteFailure(DWORD err) {
    switch (err) {
    case ERROR_ACCESS_DENIED:
    case ERROR_NETWORK_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
    case ERROR_FILE_READ_ONLY:
        return Outcome::Refused(Refusal::Unwritable, ErrorText(err));
    default:
        return Outcome::Failure(ErrorText(err));
    }
}

// The new content is in the folder but could not take the old file's
// place: the old file is in use by another program, or this user may not
// write it. Opening it for writing, which changes nothing, tells which.
DWORD WhyNotReplaced(const std::wstring& target, DWORD moveError) {
    if (moveError != ERROR_ACCESS_DENIED) return moveError;
    const FileHandle probe(CreateFileW(target.c_str(), GENERIC_WRITE,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                       OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (probe) return ERROR_SHARING_VIOLATION; // writable, but held without leave to replace it
    const DWORD err = GetLastError();
    return err == ERROR_FILE_NOT_FOUND ? moveError : err;
}

} // namespace

SettingsFile::SettingsFile(const std::string& exePath) {
    const size_t cut = exePath.find_last_of("\\/");
    path_ = (cut == std::string::npos ? std::string() : exePath.substr(0, cut + 1)) + "bemo.ini";
}

std::string SettingsFile::Folder() const {
    const size_t cut = path_.find_last_of("\\/");
    return cut == std::string::npos ? std::string(".") : path_.substr(0, cut);
}

SettingsFile SettingsFile::AtPath(const std::string& path) {
    SettingsFile f;
    f.path_ = path;
    return f;
}

ReadResult SettingsFile::Read() const {
    ReadResult r;
    FileHandle file(CreateFileW(Widen(path_).c_str(), GENERIC_READ,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
        const DWORD err = GetLastError();
        if (err == ERROR_FILE_NOT_FOUND || err == ERROR_PATH_NOT_FOUND) return r; // Missing
        r.status = ReadResult::Status::Failed;
        r.error = ErrorText(err);
        return r;
    }
    LARGE_INTEGER size{};
    bool ok = GetFileSizeEx(file.Get(), &size) != FALSE;
    DWORD err = ok ? 0 : GetLastError();
    if (ok && size.QuadPart >= (1LL << 31)) {
        ok = false;
        err = ERROR_FILE_TOO_LARGE;
    }
    if (ok && size.QuadPart > 0) {
        r.bytes.resize(static_cast<size_t>(size.QuadPart));
        DWORD got = 0;
        if (!ReadFile(file.Get(), r.bytes.data(), static_cast<DWORD>(r.bytes.size()), &got, nullptr)) {
            ok = false;
            err = GetLastError();
        }
        r.bytes.resize(got);
    }
    file.Reset();
    if (!ok) {
        r.bytes.clear();
        r.status = ReadResult::Status::Failed;
        r.error = ErrorText(err);
        return r;
    }
    r.status = ReadResult::Status::Ok;
    return r;
}

Outcome SettingsFile::Replace(std::string_view bytes) {
    const std::wstring target = Widen(path_);
    // A read-only settings file stays as it is: the user made it so.
    const DWORD attrs = GetFileAttributesW(target.c_str());
    if (attrs != INVALID_FILE_ATTRIBUTES && (attrs & FILE_ATTRIBUTE_READONLY))
        return Outcome::Refused(Refusal::ReadOnlyFile, ErrorText(ERROR_ACCESS_DENIED));
    const std::wstring temp = target + L".new";
    FileHandle file(CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return WriteFailure(GetLastError());
    DWORD written = 0;
    BOOL ok = WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    DWORD err = ok ? 0 : GetLastError();
    if (ok && written != bytes.size()) {
        ok = FALSE;
        err = ERROR_HANDLE_DISK_FULL;
    }
    if (ok && !FlushFileBuffers(file.Get())) {
        ok = FALSE;
        err = GetLastError();
    }
    file.Reset(); // closed before it is moved over the old file
    if (ok && !MoveFileExW(temp.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        ok = FALSE;
        err = WhyNotReplaced(target, GetLastError());
    }
    if (!ok) {
        DeleteFileW(temp.c_str());
        return WriteFailure(err);
    }
    return Outcome::Success();
}

} // namespace bemo::win
