// Base64 component used by the password coding.
#pragma once

#include <string>
#include <string_view>

namespace bemo {

class Twbase64 {
public:
    // Standard alphabet; a CR LF after every 76 characters of full groups,
    // padding after it.
    std::string Encode(std::string_view bytes) const;
    // Drops at most two trailing "="; no character is skipped: one outside
    // the alphabet spoils its group.
    std::string Decode(std::string_view text) const;
};

} // namespace bemo
