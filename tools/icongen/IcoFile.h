// The .ico container: a directory of images, each either a 32-bit DIB with an alpha channel
// and a 1-bit mask, or (for the 256-pixel entry) a complete PNG file.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "IconImage.h"

namespace icongen {

// The image as it is stored in an icon file: BITMAPINFOHEADER with the doubled height that
// counts the mask, BGRA rows bottom to top, then the mask rows (set where alpha is 0), each
// padded to 4 bytes.
std::vector<uint8_t> EncodeIconDib(const TIconImage& image);

// Images at 256 pixels and more go in as PNG, the rest as DIBs, in the order given; empty
// when an image cannot be encoded.
std::vector<uint8_t> BuildIco(const std::vector<TIconImage>& images);

}  // namespace icongen
