/*
 * Builds a process's single-instance guard name: the tray's fixed name when there are no
 * arguments, otherwise the prefix plus argument 1, refused when those two together exceed 99
 * bytes.
 */
#include "launcher/guard.h"

#include "launcher/cmdline.h"
#include "launcher/mode_words.h"

namespace bemo {

std::optional<std::string> GuardName(int argCount, std::string_view arg1, std::string_view arg2) {
    if (argCount == 0) return std::string(kTrayGuardName);
    if (kModeGuardPrefix.size() + arg1.size() > kGuardNameMax) return std::nullopt;
    std::string name(kModeGuardPrefix);
    name += arg1;
    if (argCount >= 2 && arg1 == mode::kAlset && arg2 == kElevatedOption) {
        name += ' ';
        name += arg2;
    }
    return name;
}

} // namespace bemo
