// The outcome of an operation that can fail with a reason: success, or
// failure with the reason as the user is told it (UTF-8; for a system
// call, the system's own text). Every operation of the program that can
// fail with a reason answers this way.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

namespace bemo {

// Why the system refused a write, where the user can act on it by where
// the program lives or how its file is marked.
enum class Refusal : uint8_t {
    None,         // any other failure: the reason tells it
    Unwritable,   // the folder or the file may not be written (access denied, write-protected)
    ReadOnlyFile, // the file carries the read-only attribute
};

struct [[nodiscard]] Outcome {
    bool ok = true;
    std::string error; // empty on success
    Refusal refusal = Refusal::None;

    static Outcome Success() { return {}; }
    static Outcome Failure(std::string reason) { return {false, std::move(reason)}; }
    static Outcome Refused(Refusal why, std::string reason) { return {false, std::move(reason), why}; }
    explicit operator bool() const { return ok; }
};

// A result the program ignores on purpose (the system's answer to a start
// or a power request that nobody is told about), said so where it happens.
template <typename T>
void Ignore(T&&) {}

} // namespace bemo
