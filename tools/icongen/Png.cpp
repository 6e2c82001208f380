// Writes the PNG container by hand: signature, IHDR, one IDAT, IEND, each chunk with its CRC.
// Each row takes whichever of the five filters leaves the smallest sum of magnitudes, the
// usual rule of thumb, which turns the icon's gradients into runs the compressor likes.
#include "Png.h"

#include <array>
#include <cstdlib>
#include <string>

#include "Deflate.h"

namespace icongen {
namespace {

const std::array<uint32_t, 256>& CrcTable() {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  return table;
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(v >> shift));
}

void Chunk(std::vector<uint8_t>& out, const char (&type)[5], const std::vector<uint8_t>& data) {
  Put32(out, uint32_t(data.size()));
  size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  Put32(out, Crc32(&out[start], out.size() - start));
}

int Paeth(int a, int b, int c) {
  int p = a + b - c;
  int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return a;
  if (pb <= pc) return b;
  return c;
}

// The filtered scan lines, each led by its filter type byte.
std::vector<uint8_t> FilterRows(const TIconImage& image) {
  const size_t stride = size_t(image.Size) * 4;
  std::vector<uint8_t> out;
  out.reserve((stride + 1) * image.Size);
  std::vector<uint8_t> zero(stride, 0), candidate(stride), best(stride);
  for (int y = 0; y < image.Size; ++y) {
    const uint8_t* row = image.Pixel(0, y);
    const uint8_t* up = y > 0 ? image.Pixel(0, y - 1) : zero.data();
    long bestScore = -1;
    uint8_t bestType = 0;
    for (uint8_t type = 0; type < 5; ++type) {
      long score = 0;
      for (size_t i = 0; i < stride; ++i) {
        int a = i >= 4 ? row[i - 4] : 0, b = up[i], c = i >= 4 ? up[i - 4] : 0;
        int predicted = type == 0 ? 0 : type == 1 ? a : type == 2 ? b : type == 3 ? (a + b) / 2 : Paeth(a, b, c);
        candidate[i] = uint8_t(row[i] - predicted);
        score += candidate[i] < 128 ? candidate[i] : 256 - candidate[i];
      }
      if (bestScore < 0 || score < bestScore) {
        bestScore = score;
        bestType = type;
        best.swap(candidate);
      }
    }
    out.push_back(bestType);
    out.insert(out.end(), best.begin(), best.end());
  }
  return out;
}

}  // namespace

uint32_t Crc32(const uint8_t* data, size_t size, uint32_t crc) {
  const auto& table = CrcTable();
  crc = ~crc;
  for (size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

std::vector<uint8_t> EncodePng(const TIconImage& image) {
  std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> header;
  Put32(header, uint32_t(image.Size));
  Put32(header, uint32_t(image.Size));
  header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, adaptive filters, no interlace
  Chunk(out, "IHDR", header);
  Chunk(out, "IDAT", ZlibCompress(FilterRows(image)));
  Chunk(out, "IEND", {});
  return out;
}

}  // namespace icongen
