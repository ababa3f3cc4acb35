// UTF-8 <-> UTF-16 and ANSI code page conversions at the Win32 boundary.
#pragma once

#include <string>
#include <string_view>

#include "data/ports.h"

namespace bemo::win {

std::wstring Widen(std::string_view utf8);
std::string Narrow(std::wstring_view wide);

// The system's ANSI code page (936 on a Chinese system).
class SystemAnsiCodec final : public AnsiCodec {
public:
    std::string ToUtf8(std::string_view ansi) const override;
    std::string FromUtf8(std::string_view utf8) const override;
    bool IsLeadByte(unsigned char b) const override;
};

// The system's message for an error code or a COM result (HRESULT), UTF-8,
// without trailing line break; "错误" and the code when the system has none.
std::string ErrorText(unsigned long code);

// A whole number in decimal digits, for a label or an edit box. (Not
// std::to_wstring: that goes through the C library's wide printf, which the
// program otherwise does without.)
std::wstring DecimalText(long long n);

} // namespace bemo::win
