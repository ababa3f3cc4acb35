/*
 * Converts text between UTF-8 and UTF-16, and between UTF-8 and the system's ANSI code page by way
 * of UTF-16. Each conversion calls Win32 twice: the first call, with no buffer, returns the needed
 * length, and the second fills a string of that size. ErrorText fetches the system's message for a
 * code, trims it and returns it as UTF-8.
 */
#include "platform/text.h"

#include <windows.h>

#include <cwchar>

namespace bemo::win {

std::wstring Widen(std::string_view utf8) {
    // Empty input returns early because the API treats a zero length as an invalid parameter.
    if (utf8.empty()) return {};
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring w(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), w.data(), n);
    return w;
}

std::string Narrow(std::wstring_view wide) {
    if (wide.empty()) return {};
    const int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0,
                                      nullptr, nullptr);
    std::string s(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), s.data(), n, nullptr, nullptr);
    return s;
}

std::string SystemAnsiCodec::ToUtf8(std::string_view ansi) const {
    if (ansi.empty()) return {};
    const int n = MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()), nullptr, 0);
    std::wstring w(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()), w.data(), n);
    // No direct call converts between code pages, so the ANSI text goes to UTF-16 first and Narrow
    // then produces UTF-8.
    return Narrow(w);
}

std::string SystemAnsiCodec::FromUtf8(std::string_view utf8) const {
    const std::wstring w = Widen(utf8);
    if (w.empty()) return {};
    const int n = WideCharToMultiByte(CP_ACP, 0, w.data(), static_cast<int>(w.size()), nullptr, 0, nullptr,
                                      nullptr);
    std::string s(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_ACP, 0, w.data(), static_cast<int>(w.size()), s.data(), n, nullptr, nullptr);
    return s;
}

// The lead-byte test uses the ANSI code page, and comparing with FALSE turns the BOOL into a bool.
bool SystemAnsiCodec::IsLeadByte(unsigned char b) const { return IsDBCSLeadByte(b) != FALSE; }

std::string ErrorText(unsigned long code) {
    wchar_t* buf = nullptr;
    const DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                       FORMAT_MESSAGE_IGNORE_INSERTS,
                                   nullptr, code, 0, reinterpret_cast<wchar_t*>(&buf), 0, nullptr);
    // FORMAT_MESSAGE_ALLOCATE_BUFFER has the system allocate buf, and the next line releases it
    // with LocalFree.
    std::wstring text = n && buf ? std::wstring(buf, n) : std::wstring();
    if (buf) LocalFree(buf);
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' ' ||
                             text.back() == L'.'))
        text.pop_back();
    if (text.empty()) {
        // No text for it: the code itself, in hexadecimal for a COM result.
        std::wstring number;
        // Codes with the top bit set are shown as eight hex digits, for example 0x80070005; any
        // other code is shown in decimal, for example 5.
        if (code & 0x80000000UL) {
            number = L"0x";
            // The shift runs from 28 down to 0, so the nibbles come out most significant first.
            for (int shift = 28; shift >= 0; shift -= 4) number += L"0123456789ABCDEF"[(code >> shift) & 0xF];
        } else {
            number = DecimalText(static_cast<long long>(code));
        }
        text = L"错误 " + number;
    }
    return Narrow(text);
}

std::wstring DecimalText(long long n) {
    const std::string digits = std::to_string(n);
    // The digits and a minus sign are ASCII, so widening each char keeps its value.
    return std::wstring(digits.begin(), digits.end());
}

} // namespace bemo::win
