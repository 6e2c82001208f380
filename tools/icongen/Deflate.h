// A zlib stream writer (RFC 1950/1951) small enough to live in the tool: greedy LZ77 matching
// over a 32 KiB window, coded with the fixed Huffman tables, and the Adler-32 trailer.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace icongen {

uint32_t Adler32(const uint8_t* data, size_t size);
std::vector<uint8_t> ZlibCompress(const std::vector<uint8_t>& data);

}  // namespace icongen
