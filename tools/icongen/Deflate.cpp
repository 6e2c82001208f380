// Fixed-Huffman deflate: no code tables to transmit, and on icon rows (long runs of the same
// or nearly the same bytes) matches do nearly all the work.
#include "Deflate.h"

#include <algorithm>
#include <array>

namespace icongen {
namespace {

// Compresses a byte vector into a zlib stream in one pass. ZlibCompress finds earlier positions
// through a hash of the next three bytes, takes the longest match among them, and sends either a
// match or a single literal through TBitWriter, which appends to the same output vector. The bit
// writer must be flushed before the checksum is added, since those bytes go straight to the
// vector.
constexpr int kWindow = 32768;
constexpr int kMinMatch = 3;
constexpr int kMaxMatch = 258;
// Caps the candidates tried per position, so repetitive input cannot make the search walk a whole
// window of them.
constexpr int kMaxChain = 128;
constexpr int kHashBits = 15;

constexpr std::array<uint16_t, 29> kLengthBase = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,
                                                  15, 17, 19, 23, 27, 31, 35, 43, 51,  59,
                                                  67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<uint8_t, 29> kLengthExtra = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                  2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<uint16_t, 30> kDistBase = {1,    2,    3,    4,    5,    7,     9,     13,
                                                17,   25,   33,   49,   65,   97,    129,   193,
                                                257,  385,  513,  769,  1025, 1537,  2049,  3073,
                                                4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<uint8_t, 30> kDistExtra = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                                6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// Deflate packs bits from the least significant end; Huffman codes go most significant first.
class TBitWriter {
 public:
  explicit TBitWriter(std::vector<uint8_t>& out) : out_(out) {}
  // The value must fit in count bits, as higher bits would spill into the next field. Fewer than
  // eight bits stay pending between calls.
  void Bits(uint32_t value, int count) {
    acc_ |= uint64_t(value) << used_;
    used_ += count;
    while (used_ >= 8) {
      out_.push_back(uint8_t(acc_));
      acc_ >>= 8;
      used_ -= 8;
    }
  }
  void Code(uint32_t code, int length) {
    uint32_t reversed = 0;
    for (int i = 0; i < length; ++i) reversed |= ((code >> i) & 1u) << (length - 1 - i);
    Bits(reversed, length);
  }
  // Pads the last partial byte with zero bits; with nothing pending it adds no byte.
  void Flush() {
    if (used_ > 0) out_.push_back(uint8_t(acc_));
    acc_ = 0;
    used_ = 0;
  }

 private:
  std::vector<uint8_t>& out_;
  uint64_t acc_ = 0;
  int used_ = 0;
};

// The fixed code has four ranges with their own lengths: literal 65 becomes 0x71 in 8 bits, and
// symbol 256 becomes seven zero bits.
void LiteralOrLength(TBitWriter& w, int symbol) {
  if (symbol < 144) w.Code(0x30 + symbol, 8);
  else if (symbol < 256) w.Code(0x190 + (symbol - 144), 9);
  else if (symbol < 280) w.Code(symbol - 256, 7);
  else w.Code(0xC0 + (symbol - 280), 8);
}

// Expects a length of 3 to 258 and a distance of 1 to 32768. upper_bound finds the first base
// above the value, so the entry before it applies: length 20 falls to base 19 at index 12, giving
// symbol 269 and two extra bits holding 1.
void Match(TBitWriter& w, int length, int distance) {
  int li = int(std::upper_bound(kLengthBase.begin(), kLengthBase.end(), length) - kLengthBase.begin()) - 1;
  LiteralOrLength(w, 257 + li);
  if (kLengthExtra[li]) w.Bits(uint32_t(length - kLengthBase[li]), kLengthExtra[li]);
  int di = int(std::upper_bound(kDistBase.begin(), kDistBase.end(), distance) - kDistBase.begin()) - 1;
  w.Code(uint32_t(di), 5);
  if (kDistExtra[di]) w.Bits(uint32_t(distance - kDistBase[di]), kDistExtra[di]);
}

// Reads three bytes, so callers check that many remain. Collisions cost only time, because the
// search compares the actual bytes.
uint32_t Hash3(const uint8_t* p) {
  uint32_t v = uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16);
  return (v * 2654435761u) >> (32 - kHashBits);
}

}  // namespace

// Empty input gives 1; the single byte 97 makes both sums 98, giving 0x00620062.
uint32_t Adler32(const uint8_t* data, size_t size) {
  uint32_t a = 1, b = 0;
  for (size_t i = 0; i < size; ++i) {
    a = (a + data[i]) % 65521;
    b = (b + a) % 65521;
  }
  return (b << 16) | a;
}

std::vector<uint8_t> ZlibCompress(const std::vector<uint8_t>& data) {
  std::vector<uint8_t> out = {0x78, 0x01};  // deflate, 32 KiB window, no dictionary
  TBitWriter w(out);
  w.Bits(1, 1);  // the only block, so the last one
  w.Bits(1, 2);  // fixed Huffman codes

  const size_t n = data.size();
  std::vector<int32_t> head(size_t(1) << kHashBits, -1);
  std::vector<int32_t> prev(kWindow, -1);
  auto insert = [&](size_t pos) {
    if (pos + kMinMatch > n) return;
    uint32_t h = Hash3(&data[pos]);
    // Links this position to the previous one with the same hash; slots are reused every 32768
    // positions.
    prev[pos % kWindow] = head[h];
    head[h] = int32_t(pos);
  };

  size_t pos = 0;
  while (pos < n) {
    int bestLen = 0, bestDist = 0;
    if (pos + kMinMatch <= n) {
      int limit = int(std::min<size_t>(kMaxMatch, n - pos));
      int32_t cand = head[Hash3(&data[pos])];
      for (int chain = 0; cand >= 0 && chain < kMaxChain; ++chain) {
        size_t dist = pos - size_t(cand);
        if (dist > kWindow) break;
        // The comparison may run past pos into the bytes being matched. Ten equal bytes thus
        // become one literal and a match of length 9 at distance 1.
        int len = 0;
        while (len < limit && data[size_t(cand) + len] == data[pos + len]) ++len;
        // Strictly longer, so among equal lengths the nearest candidate stays, and a smaller
        // distance never needs more extra bits.
        if (len > bestLen) {
          bestLen = len;
          bestDist = int(dist);
          if (len == limit) break;
        }
        int32_t next = prev[size_t(cand) % kWindow];
        // A chain entry not older than its successor was overwritten by a newer position.
        if (next >= cand) break;
        cand = next;
      }
    }
    if (bestLen >= kMinMatch) {
      Match(w, bestLen, bestDist);
      // Every covered position is indexed, not just the first, so later matches can start inside
      // this one.
      for (int i = 0; i < bestLen; ++i) insert(pos + i);
      pos += size_t(bestLen);
    } else {
      LiteralOrLength(w, data[pos]);
      insert(pos);
      ++pos;
    }
  }
  LiteralOrLength(w, 256);  // end of block
  w.Flush();

  uint32_t adler = Adler32(data.data(), n);
  // The checksum covers the uncompressed input and goes out most significant byte first.
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(adler >> shift));
  return out;
}

}  // namespace icongen
