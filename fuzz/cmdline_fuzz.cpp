// The command-line grammar over arbitrary bytes: no crash, no read or write
// outside the input, and the documented invariants hold.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "launcher/cmdline.h"
#include "launcher/cmdlines.h"
#include "launcher/guard.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    const bemo::CommandLine cl("C:\\bemo.exe", line);
    size_t total = 0;
    for (int i = 1; i <= cl.Count(); ++i) {
        const std::string& a = cl.Arg(i);
        total += a.size();
        // Quotes are never part of an argument; separators only inside quotes.
        if (a.find('"') != std::string::npos) std::abort();
    }
    if (total > size) std::abort();
    if (!cl.Arg(cl.Count() + 1).empty()) std::abort();
    const auto name = bemo::GuardName(cl.Count(), cl.Arg(1), cl.Arg(2));
    if (name && name->size() > bemo::kGuardNameMax) std::abort();
    // Only a line of the elevated save names its file.
    if (bemo::ElevatedSaveFile(cl) && !bemo::IsElevatedSave(cl)) std::abort();

    // A text made safe for a quoted argument comes back whole.
    const std::string rest = bemo::cmdlines::Rest("C:\\b.exe", 1, line, line, line);
    const bemo::CommandLine back("C:\\b.exe", rest);
    if (line.find('\0') == std::string_view::npos) {
        if (back.Count() != 5) std::abort();
        if (back.Arg(3) != bemo::cmdlines::SafeText(line)) std::abort();
    }
    return 0;
}
