// JPEG and GIF decoding from memory into a Raster. Failures return false
// with a UTF-8 text for the user; nothing here ends the process.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "picture/raster.h"

namespace bemo {

// Baseline and progressive JPEG, grey, colour and CMYK. A file that ends
// before its image data is complete counts as damaged.
bool DecodeJpeg(const uint8_t* data, size_t size, Raster& out, std::string& error);

// The first frame of a GIF on its logical screen, with the frame's
// transparent colour; the screen outside the frame is transparent.
bool DecodeGif(const uint8_t* data, size_t size, Raster& out, std::string& error);

} // namespace bemo
