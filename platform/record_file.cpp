#include "platform/record_file.h"

#include <windows.h>

#include "platform/handles.h"
#include "platform/text.h"

namespace bemo::win {

namespace {

constexpr wchar_t kLog[] = L"bemo.log";
constexpr wchar_t kOlder[] = L"bemo.log.1";
constexpr wchar_t kAlive[] = L"bemo.alive";
// Held while a process appends a line or renames the record: appends
// through handles of their own are not atomic everywhere (Wine writes two
// of them at one end), and a rename must not meet a check of the size.
constexpr wchar_t kLogMutex[] = L"bemoLog";
// How long a writer waits for another; then it writes all the same.
constexpr DWORD kLogWaitMs = 500;

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

std::wstring WithSeparator(std::wstring s) {
    if (!s.empty() && s.back() != L'\\' && s.back() != L'/') s += L'\\';
    return s;
}

std::wstring LocalAppDataBemo() {
    wchar_t buf[MAX_PATH] = L"";
    const DWORD n = GetEnvironmentVariableW(L"LOCALAPPDATA", buf, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) return std::wstring();
    return WithSeparator(buf) + L"bemo\\";
}

// Whether an open failed because the folder or file may not be written
// (rather than for a passing reason such as a lock).
bool NotWritable(DWORD err) {
    return err == ERROR_ACCESS_DENIED || err == ERROR_WRITE_PROTECT || err == ERROR_PATH_NOT_FOUND ||
           err == ERROR_INVALID_NAME || err == ERROR_FILE_READ_ONLY;
}

int64_t FileSize(const std::wstring& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return 0;
    return (static_cast<int64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

// Up to `limit` bytes from the end of the file (all of it when 0).
std::string ReadEnd(const std::wstring& path, int64_t limit) {
    FileHandle file(
        CreateFileW(path.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return std::string();
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.Get(), &size) || size.QuadPart <= 0) return std::string();
    int64_t from = 0;
    if (limit > 0 && size.QuadPart > limit) from = size.QuadPart - limit;
    const int64_t count = size.QuadPart - from;
    if (count > (64LL << 20)) return std::string();
    LARGE_INTEGER at{};
    at.QuadPart = from;
    if (!SetFilePointerEx(file.Get(), at, nullptr, FILE_BEGIN)) return std::string();
    std::string bytes(static_cast<size_t>(count), '\0');
    DWORD got = 0;
    if (!ReadFile(file.Get(), bytes.data(), static_cast<DWORD>(count), &got, nullptr)) return std::string();
    bytes.resize(got);
    return bytes;
}

// Holds the record's mutex for a scope, when it can within the wait.
class LogLock {
public:
    explicit LogLock(HANDLE mutex) : mutex_(mutex) {
        if (!mutex_) return;
        const DWORD r = WaitForSingleObject(mutex_, kLogWaitMs);
        held_ = r == WAIT_OBJECT_0 || r == WAIT_ABANDONED;
    }
    ~LogLock() {
        if (held_) ReleaseMutex(mutex_);
    }
    LogLock(const LogLock&) = delete;
    LogLock& operator=(const LogLock&) = delete;

private:
    HANDLE mutex_;
    bool held_ = false;
};

} // namespace

HANDLE RecordFile::Mutex() const {
    if (!mutex_) mutex_.Reset(CreateMutexW(nullptr, FALSE, kLogMutex));
    return mutex_.Get();
}

RecordFile::RecordFile(std::string folder, std::string fallback)
    : primary_(WithSeparator(Widen(folder))),
      fallback_(fallback.empty() ? LocalAppDataBemo() : WithSeparator(Widen(fallback))) {}

const std::wstring& RecordFile::Folder() const {
    if (!folder_.empty()) return folder_;
    const std::wstring path = primary_ + kLog;
    FileHandle probe(CreateFileW(path.c_str(), FILE_APPEND_DATA, kShareAll, nullptr, OPEN_ALWAYS,
                                 FILE_ATTRIBUTE_NORMAL, nullptr));
    if (probe || !NotWritable(GetLastError()) || fallback_.empty()) {
        folder_ = primary_;
    } else {
        // The folder above may be missing too.
        const std::wstring parent = fallback_.substr(0, fallback_.find_last_of(L'\\', fallback_.size() - 2));
        CreateDirectoryW(parent.c_str(), nullptr);
        CreateDirectoryW(fallback_.c_str(), nullptr);
        folder_ = fallback_;
    }
    return folder_;
}

std::string RecordFile::Path() const { return Narrow(Folder() + kLog); }

bool RecordFile::Append(std::string_view line) {
    // Opened for each line and appended in one write, one process at a time:
    // every process's lines land whole at the end, whoever else writes or
    // renames the file.
    const LogLock lock(Mutex());
    FileHandle file(CreateFileW((Folder() + kLog).c_str(), FILE_APPEND_DATA, kShareAll, nullptr, OPEN_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return false;
    DWORD written = 0;
    return WriteFile(file.Get(), line.data(), static_cast<DWORD>(line.size()), &written, nullptr) &&
           written == line.size();
}

int64_t RecordFile::Size() const { return FileSize(Folder() + kLog); }

void RecordFile::Rotate(int64_t limit) {
    const LogLock lock(Mutex());
    // Another process may have renamed it meanwhile: only a file still at
    // its size goes.
    if (FileSize(Folder() + kLog) >= limit)
        MoveFileExW((Folder() + kLog).c_str(), (Folder() + kOlder).c_str(), MOVEFILE_REPLACE_EXISTING);
}

std::string RecordFile::ReadAll() const { return ReadEnd(Folder() + kOlder, 0) + ReadEnd(Folder() + kLog, 0); }

std::string RecordFile::Tail() const {
    constexpr int64_t kTail = 16 * 1024;
    std::string tail = ReadEnd(Folder() + kLog, kTail);
    if (tail.find('\n') == std::string::npos) tail = ReadEnd(Folder() + kOlder, kTail) + tail;
    return tail;
}

void RecordFile::MarkAlive(double dateTime) {
    const std::string text = RecordTime(dateTime);
    FileHandle file(CreateFileW((Folder() + kAlive).c_str(), GENERIC_WRITE, kShareAll, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return;
    DWORD written = 0;
    (void)WriteFile(file.Get(), text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

std::optional<double> RecordFile::LastAlive() const {
    const std::string text = ReadEnd(Folder() + kAlive, 64);
    return ParseRecordTime(text);
}

} // namespace bemo::win
