/*
 * Converts bytes to and from base64 text with the standard alphabet. Encode writes four characters
 * for each three bytes, adds CR LF after every nineteen full groups, and pads a last one or two
 * bytes with '='. Decode strips that padding and reads four characters at a time, so any CR LF
 * must be removed before decoding.
 */
#include "data/wbase64.h"

#include <cstdint>

namespace bemo {

namespace {
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Position in the alphabet; a character outside it counts as 0, which
// spoils the bytes of its group as any foreign character must.
uint32_t ValueOf(char c) {
    if (c >= 'A' && c <= 'Z') return static_cast<uint32_t>(c - 'A');
    if (c >= 'a' && c <= 'z') return static_cast<uint32_t>(c - 'a' + 26);
    if (c >= '0' && c <= '9') return static_cast<uint32_t>(c - '0' + 52);
    if (c == '+') return 62;
    if (c == '/') return 63;
    return 0;
}
} // namespace

std::string Twbase64::Encode(std::string_view bytes) const {
    std::string out;
    const size_t n = bytes.size();
    out.reserve((n + 2) / 3 * 4 + n / 57 * 2);
    size_t i = 0;
    int groups = 0;
    auto byte = [&](size_t k) { return static_cast<uint32_t>(static_cast<unsigned char>(bytes[k])); };
    for (; i + 3 <= n; i += 3) {
        const uint32_t b0 = byte(i), b1 = byte(i + 1), b2 = byte(i + 2);
        out += kAlphabet[b0 >> 2];
        out += kAlphabet[((b0 & 3) << 4) | (b1 >> 4)];
        out += kAlphabet[((b1 & 15) << 2) | (b2 >> 6)];
        out += kAlphabet[b2 & 63];
        // Nineteen groups make 76 characters. The break also follows the last full group when it
        // is the nineteenth, so 57 bytes end with CR LF.
        if (++groups == 19) {
            out += "\r\n";
            groups = 0;
        }
    }
    const size_t rest = n - i;
    if (rest == 1) {
        const uint32_t b0 = byte(i);
        // For example, the single byte 0x4D gives indices 19 and 16, "TQ", then "==", so the group
        // still has four characters.
        out += kAlphabet[b0 >> 2];
        out += kAlphabet[(b0 & 3) << 4];
        out += "==";
    } else if (rest == 2) {
        const uint32_t b0 = byte(i), b1 = byte(i + 1);
        out += kAlphabet[b0 >> 2];
        out += kAlphabet[((b0 & 3) << 4) | (b1 >> 4)];
        out += kAlphabet[(b1 & 15) << 2];
        out += '=';
    }
    return out;
}

std::string Twbase64::Decode(std::string_view text) const {
    // At most two '=' are dropped; a third stays and, being outside the alphabet, counts as 0.
    if (!text.empty() && text.back() == '=') text.remove_suffix(1);
    if (!text.empty() && text.back() == '=') text.remove_suffix(1);
    const size_t len = text.size();
    std::string out;
    out.reserve(len / 4 * 3 + 2);
    size_t i = 0;
    for (; i + 4 <= len; i += 4) {
        const uint32_t v = (ValueOf(text[i]) << 18) | (ValueOf(text[i + 1]) << 12) |
                           (ValueOf(text[i + 2]) << 6) | ValueOf(text[i + 3]);
        out += static_cast<char>((v >> 16) & 0xFF);
        out += static_cast<char>((v >> 8) & 0xFF);
        out += static_cast<char>(v & 0xFF);
    }
    const size_t rest = len - i;
    // Two leftover characters carry 12 bits, which is one byte, and three carry 18 bits, which is
    // two bytes. A single leftover character holds only 6 bits and yields nothing.
    if (rest == 2) {
        const uint32_t v = (ValueOf(text[i]) << 18) | (ValueOf(text[i + 1]) << 12);
        out += static_cast<char>((v >> 16) & 0xFF);
    } else if (rest == 3) {
        const uint32_t v =
            (ValueOf(text[i]) << 18) | (ValueOf(text[i + 1]) << 12) | (ValueOf(text[i + 2]) << 6);
        out += static_cast<char>((v >> 16) & 0xFF);
        out += static_cast<char>((v >> 8) & 0xFF);
    }
    return out;
}

} // namespace bemo
