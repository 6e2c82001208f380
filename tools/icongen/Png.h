// PNG encoding of one icon image: 8-bit RGBA, non-interlaced, through libpng and zlib.
#pragma once
#include <cstdint>
#include <vector>

#include "IconImage.h"

namespace icongen {

// The complete PNG file; empty if libpng reports a failure (it runs out of memory).
std::vector<uint8_t> EncodePng(const TIconImage& image);

}  // namespace icongen
