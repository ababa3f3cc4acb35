#include "launcher/guard.h"

namespace bemo {

std::optional<std::string> GuardName(int argCount, std::string_view arg1) {
    if (argCount == 0) return std::string(kTrayGuardName);
    if (kModeGuardPrefix.size() + arg1.size() > kGuardNameMax) return std::nullopt;
    std::string name(kModeGuardPrefix);
    name += arg1;
    return name;
}

} // namespace bemo
