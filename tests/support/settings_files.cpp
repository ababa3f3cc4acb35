/*
 * Converts wide texts to the system code page so the ANSI profile functions can find the sandbox's
 * settings file. It gets the stored password form from the program's own data class, run on a test
 * bench. It also keeps the autostart value under the user's Run key, which RunValueGuard reads
 * when built and puts back when destroyed.
 */
#include "support/settings_files.h"

#include <cstring>

#include "data/data.h"
#include "support/fakes.h"

namespace bemo::test {

std::string ToAnsi(const std::wstring& w) {
    // A zero-length input makes WideCharToMultiByte fail, so the empty text returns before the
    // call.
    if (w.empty()) return {};
    // The first call, with no buffer, returns the byte count. The second fills a string of exactly
    // that size; no terminator is counted because the length is passed explicitly.
    const int n = WideCharToMultiByte(CP_ACP, 0, w.data(), static_cast<int>(w.size()), nullptr, 0, nullptr, nullptr);
    std::string s(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_ACP, 0, w.data(), static_cast<int>(w.size()), s.data(), n, nullptr, nullptr);
    return s;
}

std::string StoredPassword(const std::string& plain) {
    bemo::testing::Bench bench;
    bench.random.fallback = 77;
    bemo::TdataM data(bench.Env());
    return data.EncodePassword(plain);
}

std::string IniValue(const Sandbox& box, const char* section, const char* key) {
    char buf[2048] = "";
    // Values longer than the 2048-byte buffer come back cut short.
    GetPrivateProfileStringA(section, key, "<absent>", buf, sizeof buf, ToAnsi(box.Ini()).c_str());
    return buf;
}

std::vector<std::string> IniSections(const Sandbox& box) {
    std::vector<char> buf(16384, '\0');
    GetPrivateProfileSectionNamesA(buf.data(), static_cast<DWORD>(buf.size()), ToAnsi(box.Ini()).c_str());
    std::vector<std::string> out;
    // The names arrive as NUL-terminated strings ended by an empty one. The zero-filled buffer
    // makes a missing or empty file give no sections.
    for (const char* p = buf.data(); *p; p += std::strlen(p) + 1) out.emplace_back(p);
    return out;
}

namespace {
constexpr wchar_t kRunKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr wchar_t kRunValue[] = L"zedororo";
} // namespace

RunValueGuard::~RunValueGuard() {
    // With a saved value the original text is written back; without one, the value the test
    // created is removed.
    if (saved_)
        Write(*saved_);
    else
        Delete();
}

std::optional<std::wstring> RunValueGuard::Read() {
    wchar_t buf[1024];
    // The size is in bytes. RRF_RT_ANY lets a non-string value come back so its type can be
    // reported instead of the read failing.
    DWORD size = sizeof buf, type = 0;
    if (RegGetValueW(HKEY_CURRENT_USER, kRunKey, kRunValue, RRF_RT_ANY, &type, buf, &size) != ERROR_SUCCESS)
        return std::nullopt;
    if (type != REG_SZ) return L"<type " + std::to_wstring(type) + L">";
    return std::wstring(buf);
}

void RunValueGuard::Write(const std::wstring& v) {
    // The byte count includes the terminating NUL.
    RegSetKeyValueW(HKEY_CURRENT_USER, kRunKey, kRunValue, REG_SZ, v.c_str(),
                    static_cast<DWORD>((v.size() + 1) * sizeof(wchar_t)));
}

void RunValueGuard::Delete() { RegDeleteKeyValueW(HKEY_CURRENT_USER, kRunKey, kRunValue); }

} // namespace bemo::test
