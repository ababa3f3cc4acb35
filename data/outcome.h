// The outcome of an operation that can fail with a reason: success, or
// failure with the reason as the user is told it (UTF-8; for a system
// call, the system's own text). Every operation of the program that can
// fail with a reason answers this way.
#pragma once

#include <string>
#include <utility>

namespace bemo {

struct [[nodiscard]] Outcome {
    bool ok = true;
    std::string error; // empty on success

    static Outcome Success() { return {}; }
    static Outcome Failure(std::string reason) { return {false, std::move(reason)}; }
    explicit operator bool() const { return ok; }
};

// A result the program ignores on purpose (the system's answer to a start
// or a power request that nobody is told about), said so where it happens.
template <typename T>
void Ignore(T&&) {}

} // namespace bemo
