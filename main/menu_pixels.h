// Pixels of the menu images: 32-bit BGRA words as a DIB holds them.
#pragma once

#include <cstddef>
#include <cstdint>

namespace bemo {

// Makes a run of pixels fit for alpha blending (colour multiplied by alpha).
// A strip whose alpha bytes are all 0 carries no alpha: it becomes opaque.
// A strip in which some colour exceeds its alpha holds straight alpha and is
// multiplied; otherwise it is taken as already multiplied.
void PrepareForAlphaBlend(uint32_t* pixels, size_t count);

} // namespace bemo
