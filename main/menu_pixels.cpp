/*
 * Prepares 32-bit BGRA pixels for alpha-blended menus. One pass classifies the run, and a second
 * pass makes it opaque or multiplies each colour by its alpha.
 */
#include "main/menu_pixels.h"

namespace bemo {

namespace {
uint32_t Channel(uint32_t px, int shift) { return (px >> shift) & 0xFFu; }
} // namespace

void PrepareForAlphaBlend(uint32_t* pixels, size_t count) {
    bool anyAlpha = false;
    bool straight = false;
    for (size_t i = 0; i < count; ++i) {
        const uint32_t a = Channel(pixels[i], 24);
        if (a) anyAlpha = true;
        if (Channel(pixels[i], 16) > a || Channel(pixels[i], 8) > a || Channel(pixels[i], 0) > a) straight = true;
    }
    if (!anyAlpha) {
        // An empty run also lands here and changes nothing.
        for (size_t i = 0; i < count; ++i) pixels[i] |= 0xFF000000u;
        return;
    }
    if (!straight) return;
    for (size_t i = 0; i < count; ++i) {
        const uint32_t px = pixels[i];
        const uint32_t a = Channel(px, 24);
        // Rounds to the nearest value: colour 200 at alpha 128 gives (25600 + 127) / 255 = 100.
        auto mul = [a](uint32_t c) { return (c * a + 127) / 255; };
        pixels[i] = (a << 24) | (mul(Channel(px, 16)) << 16) | (mul(Channel(px, 8)) << 8) | mul(Channel(px, 0));
    }
}

} // namespace bemo
