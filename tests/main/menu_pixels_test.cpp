#include <gtest/gtest.h>

#include <vector>

#include "main/menu_pixels.h"

using Pixels = std::vector<uint32_t>;

TEST(MenuImages, PixelsReadyForAlphaBlending) {
    // Straight alpha: colours are multiplied by their alpha.
    Pixels straight = {0x80FF8000, 0x00FFFFFF, 0xFF102030};
    bemo::PrepareForAlphaBlend(straight.data(), straight.size());
    EXPECT_EQ(straight, (Pixels{0x80804000, 0x00000000, 0xFF102030}));
    // Already multiplied: left as it is.
    Pixels multiplied = {0x80804000, 0x00000000, 0xFF102030};
    bemo::PrepareForAlphaBlend(multiplied.data(), multiplied.size());
    EXPECT_EQ(multiplied, (Pixels{0x80804000, 0x00000000, 0xFF102030}));
    // No alpha at all: an opaque picture.
    Pixels none = {0x00FF8000, 0x00000000};
    bemo::PrepareForAlphaBlend(none.data(), none.size());
    EXPECT_EQ(none, (Pixels{0xFFFF8000, 0xFF000000}));
}
