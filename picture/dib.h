// Rasters to and from the system's bitmaps, icons and metafiles: the
// pictures' own helpers.
#pragma once

#include <windows.h>

#include "picture/raster.h"

namespace bemo::dib {

// A top-down 32-bit DIB section of width x height; `bits` gets its pixels.
HBITMAP Create(int width, int height, void** bits);
// A DIB section holding the raster's pixels.
HBITMAP OfRaster(const Raster& raster);

// Any bitmap's pixels, premultiplied; false when it cannot be read or is
// too large.
bool RasterOfBitmap(HBITMAP bmp, Raster& raster);
// An icon's pixels with its transparency, premultiplied.
bool RasterOfIcon(HICON icon, Raster& raster);
// Renders a metafile into width x height pixels, with the coverage of each
// pixel as its alpha.
Raster RasterOfMetafile(HENHMETAFILE metafile, int width, int height);

} // namespace bemo::dib
