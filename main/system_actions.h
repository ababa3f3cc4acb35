// The actions the tray service carries out on the machine and the user's
// session: power commands, running a file, closing the shell's programs and
// toggling the desktop. The scheduler tick and the tray menu reach them
// through SystemActions; the Windows implementation is WinSystemActions.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace bemo {

// Command lines handed to the system's shutdown tool, exactly as written
// (the two shutdown lines have two spaces after the word).
inline constexpr std::string_view kTimedShutdownLine = "shutdown  -s -f -t 50 -c \"请尽快保存文档,关闭应用. \"";
inline constexpr std::string_view kImmediateShutdownLine = "shutdown  -s -f";
inline constexpr std::string_view kRestartLine = "shutdown -r -f";
inline constexpr std::string_view kCancelShutdownLine = "shutdown -a";

// None of the actions reports failure; their callers go on regardless.
class SystemActions {
public:
    virtual ~SystemActions() = default;
    virtual void TimedShutdown() = 0;     // 50 s, forced, with the comment
    virtual void ImmediateShutdown() = 0; // forced, no delay
    virtual void ForcedRestart() = 0;
    virtual void CancelShutdown() = 0;
    virtual void Hibernate() = 0; // returns after the machine resumed
    virtual void Standby() = 0;   // returns after the machine resumed
    virtual void ForcedLogoff() = 0;
    virtual void RunFile(std::string_view file) = 0;
    virtual void CloseAllWindows() = 0;
    virtual void ShowDesktop() = 0;
};

// One process of a process snapshot.
struct ProcessRecord {
    uint32_t pid = 0;
    uint32_t parentPid = 0;
    std::string exeFile; // as the snapshot names it, a bare name or a path
};

// The file-name part of a path (after the last \ or /), ASCII letters in
// upper case.
std::string UpperFileName(std::string_view path);

// Which processes "close all windows" terminates. The first snapshot finds
// the shell, a process named EXPLORER.EXE: the last one seen before the walk
// reaches the own process with a shell already known. Without a shell
// nothing is closed. From the second snapshot every process whose parent is
// the shell is chosen, except the own process.
std::vector<uint32_t> SelectProcessesToClose(const std::vector<ProcessRecord>& firstSnapshot,
                                             const std::vector<ProcessRecord>& secondSnapshot, uint32_t ownPid);

// Whether "run a file" starts the file as a program (its text is the
// command line) rather than opening it with the shell: true for names ending
// in .exe, .com, .bat, .cmd, .pif or .scr (any case).
bool IsProgramFileName(std::string_view path);

// Removes one pair of double quotes around a whole text, if present.
std::string_view StripOuterQuotes(std::string_view text);

} // namespace bemo
