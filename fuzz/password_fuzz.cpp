// Base64 decoding and the password check over arbitrary stored forms and
// typed texts; the coding round trip over arbitrary passwords.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "support/fakes.h"

using namespace bemo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view in(reinterpret_cast<const char*>(data), size);
    const size_t cut = size ? data[0] % (size + 1) : 0;
    const std::string_view a = in.substr(0, cut), b = in.substr(cut);

    testing::Bench bench;
    bench.random.fallback = size ? data[size - 1] % 255 : 0;
    TdataM dm(bench.Env());

    // Any stored form, any typed text: a verdict, never a crash.
    const std::string decoded = dm.wbase64.Decode(a);
    if (decoded.size() > a.size()) std::abort();
    dm.edpwd = std::string(a);
    (void)dm.CheckPassword(b);

    // Whatever the password, the one-line stored form that the file holds
    // checks out, and only for it.
    std::string stored;
    for (char c : dm.EncodePassword(b))
        if (c != '\r' && c != '\n') stored += c;
    dm.edpwd = stored;
    if (!dm.CheckPassword(b)) std::abort();
    if (b.size() > 0 && dm.CheckPassword(b.substr(1))) std::abort();
    if (ScrambleText(dm.wbase64.Decode(stored), 1, nullptr) != b) std::abort();
    return 0;
}
