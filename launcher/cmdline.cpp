/*
 * Splits a command line into arguments and gives the launcher's processes positional access to
 * them. CommandLine splits once on construction, drops the first item and answers position 0 with
 * the full executable path instead; the elevated-save checks read positions 1 to 3 through Arg.
 */
#include "launcher/cmdline.h"

#include "launcher/mode_words.h"

namespace bemo {

namespace {
bool IsSeparator(char c) {
    const auto b = static_cast<unsigned char>(c);
    return b >= 1 && b <= 32;
}
} // namespace

std::vector<std::string> SplitCommandLine(std::string_view line) {
    std::vector<std::string> items;
    size_t i = 0;
    const size_t n = line.size();
    for (;;) {
        while (i < n && IsSeparator(line[i])) ++i;
        // A NUL byte ends the whole line, even inside quotes.
        if (i >= n || line[i] == '\0') break;
        std::string item;
        bool quoted = false;
        while (i < n && line[i] != '\0') {
            const char c = line[i];
            if (c == '"') {
                // Quotes only toggle the state and are never stored, so a"b c"d yields the single
                // item ab cd.
                quoted = !quoted;
                ++i;
                continue;
            }
            if (!quoted && IsSeparator(c)) break;
            item.push_back(c);
            ++i;
        }
        // Pushed even when empty, so "" keeps its position as an empty item.
        items.push_back(std::move(item));
    }
    return items;
}

CommandLine::CommandLine(std::string exePath, std::string_view line) : exe_(std::move(exePath)) {
    args_ = SplitCommandLine(line);
    if (!args_.empty()) args_.erase(args_.begin());
}

const std::string& CommandLine::Arg(int i) const {
    static const std::string empty;
    if (i == 0) return exe_;
    if (i < 0 || i > Count()) return empty;
    return args_[static_cast<size_t>(i - 1)];
}

bool IsElevatedSave(const CommandLine& args) {
    return args.Count() >= 2 && args.Arg(1) == mode::kAlset && args.Arg(2) == kElevatedOption;
}

std::optional<std::string> ElevatedSaveFile(const CommandLine& args) {
    if (!IsElevatedSave(args) || args.Count() != 3 || args.Arg(3).empty()) return std::nullopt;
    return args.Arg(3);
}

} // namespace bemo
