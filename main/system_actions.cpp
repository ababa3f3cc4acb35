/*
 * Holds the platform-free decisions behind the tray's system actions. These are file-name tests
 * for running a file and the choice of processes that closing all windows terminates, worked out
 * on plain strings and process records.
 */
#include "main/system_actions.h"

#include <algorithm>
#include <array>

#include "data/values.h"

namespace bemo {

namespace {

constexpr std::string_view kShellName = "EXPLORER.EXE";

} // namespace

std::string UpperFileName(std::string_view path) {
    const size_t cut = path.find_last_of("\\/");
    return UpperAscii(cut == std::string_view::npos ? path : path.substr(cut + 1));
}

std::vector<uint32_t> SelectProcessesToClose(const std::vector<ProcessRecord>& firstSnapshot,
                                             const std::vector<ProcessRecord>& secondSnapshot, uint32_t ownPid) {
    bool shellKnown = false;
    uint32_t shellPid = 0;
    for (const ProcessRecord& p : firstSnapshot) {
        if (UpperFileName(p.exeFile) == kShellName) {
            shellPid = p.pid;
            shellKnown = true;
        } else if (p.pid == ownPid && shellKnown) {
            break;
        }
    }
    std::vector<uint32_t> chosen;
    if (!shellKnown) return chosen;
    for (const ProcessRecord& p : secondSnapshot) {
        if (p.parentPid == shellPid && p.pid != ownPid && p.pid != shellPid) chosen.push_back(p.pid);
    }
    return chosen;
}

bool IsProgramFileName(std::string_view path) {
    static constexpr std::array<std::string_view, 6> kPrograms = {".EXE", ".COM", ".BAT", ".CMD", ".PIF", ".SCR"};
    const std::string name = UpperFileName(path);
    const size_t dot = name.find_last_of('.');
    if (dot == std::string::npos) return false;
    // The extension includes the dot, so C:\x\Run.Bat gives .BAT. A name ending in a dot gives
    // ".", which matches nothing.
    const std::string_view ext = std::string_view(name).substr(dot);
    return std::find(kPrograms.begin(), kPrograms.end(), ext) != kPrograms.end();
}

std::string_view StripOuterQuotes(std::string_view text) {
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') return text.substr(1, text.size() - 2);
    return text;
}

} // namespace bemo
