// One square icon image as the file writers take it: 8-bit RGBA, straight (not premultiplied)
// alpha, rows top to bottom.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace icongen {

struct TIconImage {
  int Size = 0;               // width and height in pixels
  std::vector<uint8_t> Rgba;  // Size * Size * 4 bytes: red, green, blue, alpha

  const uint8_t* Pixel(int x, int y) const { return &Rgba[(size_t(y) * Size + x) * 4]; }
};

}  // namespace icongen
