// Integer and time-of-day parsing over arbitrary texts.
#include <cmath>
#include <cstring>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "data/values.h"

using namespace bemo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // Hexadecimal, signed or zero-padded inputs must give a value whose plain decimal text reads
    // back as the same value.
    if (const auto v = ParseInteger(text)) {
        // Decimal values read back from their own decimal form.
        if (ParseInteger(std::to_string(*v)) != v) std::abort();
    }
    // The second set adds a "." separator, so texts such as "7.30" are tried as times too.
    TimeWords words{".", "AM", "PM"};
    for (const TimeWords& w : {TimeWords{}, words}) {
        if (const auto t = ParseTimeOfDay(text, w)) {
            if (!(*t >= 0.0 && *t < 1.0)) std::abort();
            const std::string written = FormatTimeOfDay(*t);
            const auto back = ParseTimeOfDay(written);
            // FormatTimeOfDay writes whole seconds only, so the value read back may differ by up
            // to one second.
            if (!back || std::fabs(*back - *t) > 1.0 / 86400.0 + 1e-9) std::abort();
        }
    }
    double x = 0;
    if (size >= sizeof x) {
        std::memcpy(&x, data, sizeof x);
        // Only finite values below 1e7 in magnitude are tried. The final parse may refuse the
        // text, but it must not crash.
        if (std::isfinite(x) && std::fabs(x) < 1e7) {
            const double tod = TimeOfDayOf(x);
            if (!(tod >= 0.0 && tod < 1.0)) std::abort();
            (void)ParseTimeOfDay(FormatTimeOfDay(tod));
        }
    }
    return 0;
}
