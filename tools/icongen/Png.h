// PNG encoding of one icon image: 8-bit RGBA, non-interlaced, zlib-compressed.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "IconImage.h"

namespace icongen {

uint32_t Crc32(const uint8_t* data, size_t size, uint32_t crc = 0);
std::vector<uint8_t> EncodePng(const TIconImage& image);

}  // namespace icongen
