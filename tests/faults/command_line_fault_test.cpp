// Every mode word of the real executable under Wine with 0 to 8 arguments
// of random UTF-16 code units, in lines up to the longest a process can be
// given: no process crashes or hangs, a close never reads as an accepted
// password, and the settings file stays as it was.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>

#include "faults/fault_fixtures.h"
#include "launcher/cmdline.h"
#include "launcher/guard.h"
#include "platform/text.h"
#include "support/process_helpers.h"

using namespace std::chrono_literals;
using namespace bemo::test;

namespace {

std::string Narrow(const std::wstring& w) { return bemo::win::Narrow(w); }

// The longest command line that CreateProcessW takes, without its terminator.
constexpr size_t kLongestLine = 32766;

wchar_t RandomUnit(std::mt19937& g) {
    const uint32_t r = g() % 100;
    if (r < 35) return static_cast<wchar_t>(0x21 + g() % 94);  // printable ASCII
    if (r < 45) return L'"';
    if (r < 55) return static_cast<wchar_t>(1 + g() % 32);     // blanks and control characters
    if (r < 60) return L'\\';
    if (r < 72) return static_cast<wchar_t>(0x4E00 + g() % 0x5000); // CJK
    if (r < 82) return static_cast<wchar_t>(0xD800 + g() % 0x800);   // lone or paired surrogates
    return static_cast<wchar_t>(1 + g() % 0xFFFF);                   // anything but NUL
}

std::wstring RandomText(std::mt19937& g, size_t length) {
    std::wstring s;
    s.reserve(length);
    for (size_t i = 0; i < length; ++i) s += RandomUnit(g);
    return s;
}

// A word of 1 to 200 characters with neither separators nor quotes: one
// argument, often too long for the guard name.
std::wstring RandomWord(std::mt19937& g) {
    std::wstring s;
    const size_t length = 1 + g() % 200;
    while (s.size() < length) {
        const wchar_t c = RandomUnit(g);
        if (c > 32 && c != L'"') s += c;
    }
    return s;
}

// A printable excerpt of a line for a failure message.
std::string Excerpt(const std::wstring& line) {
    std::string out;
    for (size_t i = 0; i < line.size() && out.size() < 400; ++i) {
        const wchar_t c = line[i];
        if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04X", static_cast<unsigned>(c));
            out += buf;
        }
    }
    return out + " (" + std::to_string(line.size()) + " characters)";
}

// What the process should do with its line, worked out as it reads it.
enum class Expect { Tray, Reminder, Password, Rest, EndsAtOnce, EndsNameTooLong };

Expect Expected(const std::wstring& line) {
    const bemo::CommandLine args("", Narrow(line));
    if (args.Count() == 0) return Expect::Tray;
    // The guard name is built from argument 1 in the system's code page.
    const bemo::win::SystemAnsiCodec codec;
    if (!bemo::GuardName(args.Count(), codec.FromUtf8(args.Arg(1)))) return Expect::EndsNameTooLong;
    const std::string& word = args.Arg(1);
    if (word == "remind") return Expect::Reminder;
    if (word == "passwd") return Expect::Password;
    if (word == "alset") return args.Arg(2) == "/auto" ? Expect::EndsAtOnce : Expect::Password;
    if (word == "rest") return Expect::Rest;
    return Expect::EndsAtOnce;
}

bool IsExceptionCode(DWORD code) { return code >= 0x80000000u; }

TEST(RandomCommandLines, NoModeCrashesOrHangs) {
    Sandbox box(L"fault command lines");
    const std::string settings = EntriesFile(2);
    box.WriteFile(L"bemo.ini", settings);
    Slot();
    // Mode words as the first item after the executable; "" puts the random
    // arguments right after it, so the first of them is the mode word; "?"
    // stands for a random unknown word.
    const std::wstring words[] = {L"", L"remind", L"passwd", L"alset", L"rest", L"?"};
    std::mt19937 gen(8);
    int launches = 0, windows = 0, endedByThemselves = 0, killed = 0, longLines = 0, nameTooLong = 0;
    // Rounds: short arguments, lines filled to the longest, arguments of up
    // to a thousand characters.
    for (int round = 0; round < 3; ++round) {
        for (const std::wstring& word : words) {
            for (int count = 0; count <= 8; ++count) {
                if (round == 1 && count == 0) continue; // no room to fill
                const std::wstring mode = word == L"?" ? RandomWord(gen) : word;
                std::wstring line = Quote(box.Exe()) + (mode.empty() ? L"" : L" " + mode);
                for (int a = 0; a < count; ++a) {
                    size_t length = gen() % 24;
                    if (round == 1 && a == count - 1) {
                        // The last argument fills the line to the longest.
                        length = kLongestLine > line.size() + 1 ? kLongestLine - line.size() - 1 : 0;
                    } else if (round == 1) {
                        length = gen() % 3000;
                    } else if (round == 2) {
                        length = gen() % 1000;
                    }
                    line += L" " + RandomText(gen, length);
                }
                line.resize(std::min(line.size(), kLongestLine));
                if (line.size() == kLongestLine) ++longLines;
                const Expect expect = Expected(line);
                if (expect == Expect::EndsNameTooLong) ++nameTooLong;
                SCOPED_TRACE("line " + Excerpt(line));
                Slot().Write(3); // a stale "accepted" that no close may leave

                ++launches;
                Process p(line);
                ASSERT_TRUE(p.Started()) << "CreateProcessW refused the line, error " << GetLastError();
                const wchar_t* cls = expect == Expect::Tray       ? L"Tfm_main"
                                     : expect == Expect::Reminder ? L"Tfm_remind"
                                     : expect == Expect::Password ? L"TPasswordDlg"
                                     : expect == Expect::Rest     ? L"Tfm_rest"
                                                                  : nullptr;
                DWORD code = 0;
                if (!cls) {
                    ASSERT_TRUE(p.WaitExit(15s, &code)) << "a process without a window stayed";
                    EXPECT_EQ(code, expect == Expect::EndsNameTooLong ? 3u : 0u);
                    EXPECT_FALSE(IsExceptionCode(code)) << std::hex << code;
                    ++endedByThemselves;
                    continue;
                }
                HWND w = p.WaitWindow(cls, 15s, L"", false);
                if (!w && p.WaitExit(0ms, &code)) {
                    ADD_FAILURE() << "ended with code 0x" << std::hex << code << " without its window";
                    continue;
                }
                ASSERT_TRUE(w) << "no window of its mode";
                ++windows;
                if (expect == Expect::Tray || expect == Expect::Rest) {
                    // Neither closes from outside (the rest window refuses,
                    // the tray ends only by its exit command).
                    EXPECT_TRUE(Responsive(w));
                    EXPECT_TRUE(p.Running());
                    p.Kill();
                    ++killed;
                    continue;
                }
                // The caption bar's close, and 确定 on any error box.
                const bool ended = WaitUntil(
                    [&] {
                        for (HWND t : p.TopWindows(true)) {
                            if (bemo::test::ClassName(t) == L"#32770")
                                PostMessageW(t, WM_COMMAND, IDOK, 0);
                            else
                                PostMessageW(t, WM_SYSCOMMAND, SC_CLOSE, 0);
                        }
                        return p.WaitExit(30ms, &code);
                    },
                    10s);
                EXPECT_TRUE(ended) << "the window did not close from its caption bar";
                if (!ended) {
                    p.Kill();
                    ++killed;
                    continue;
                }
                EXPECT_EQ(code, 0u) << std::hex << code;
                if (expect == Expect::Password) {
                    EXPECT_EQ(Slot().Read(), 4) << "a close counts as Cancel";
                }
                ++endedByThemselves;
            }
        }
    }
    EXPECT_TRUE(SameBytes(box.ReadFile(L"bemo.ini"), settings));
    std::printf("[ figures ] random command lines: %d launches (%d of %zu characters, %d with a first argument "
                "too long for the guard name), %d windows shown, %d ended by themselves, %d windows killed\n",
                launches, longLines, kLongestLine, nameTooLong, windows, endedByThemselves, killed);
}

} // namespace
