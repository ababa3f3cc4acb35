// What the fault tests share: a settings file of many entries that the
// tray loads and never acts on, a comparison of large files, and whether a
// window of another process answers.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "support/settings_files.h"

namespace bemo::test {

// Whole-file comparison that reports where two large files part.
inline ::testing::AssertionResult SameBytes(const std::string& actual, const std::string& expected) {
    if (actual == expected) return ::testing::AssertionSuccess();
    size_t at = 0;
    while (at < actual.size() && at < expected.size() && actual[at] == expected[at]) ++at;
    return ::testing::AssertionFailure() << "the file has " << actual.size() << " bytes, expected "
                                         << expected.size() << "; they part at byte " << at;
}

// A settings file with the password "abc" and `count` entries, half of them
// switched-off rest entries, half run entries without a program (which the
// load turns into mode 0): the tray service loads those and never acts.
inline std::string EntriesFile(int count) {
    std::string s = "[OPT]\r\nedpwd=" + StoredPassword("abc") + "\r\ntimerval=1\r\n";
    s.reserve(static_cast<size_t>(count) * 110 + 64);
    for (int i = 1; i <= count; ++i) {
        const std::string n = std::to_string(i);
        s += "[ALSET_" + n + "]\r\n";
        if (i % 2)
            s += "mode=AM_Remind\r\nbstop=1\r\ndtm1=9:00:00\r\ndtm2=18:00:00\r\nibrmts=5\r\nirmts=10\r\niwrmts=45\r\n"
                 "sremind=" + ToAnsi(L"第" + std::to_wstring(i) + L"项\\n休息") + "\r\nsrmpic=0\r\nsrunprg=\r\n";
        else
            s += "mode=AM_RUNPRG\r\nbstop=0\r\ndtm1=1:00:00\r\ndtm2=2:00:00\r\nibrmts=0\r\nsremind=\r\nsrmpic=0\r\n"
                 "srunprg=\r\n";
    }
    return s;
}

// A window of another process answers within the time.
inline bool Responsive(HWND w, UINT timeoutMs = 3000) {
    DWORD_PTR result = 0;
    return SendMessageTimeoutW(w, WM_NULL, 0, 0, SMTO_ABORTIFHUNG | SMTO_BLOCK, timeoutMs, &result) != 0;
}

} // namespace bemo::test
