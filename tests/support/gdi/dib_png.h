// Writes a 32-bit DIB of a test to a PNG file (RGB, stored deflate blocks),
// for a look at what a drawing routine made.
#pragma once

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>

#include "tests/support/gdi/dib_dc.h"

namespace testsupport {

// Bitwise CRC-32 continuing from c; the caller inverts the result, as Chunk does.
inline uint32_t Crc(const uint8_t* p, size_t n, uint32_t c = 0xFFFFFFFFu) {
  for (size_t i = 0; i < n; ++i) {
    c ^= p[i];
    // 0u - (c & 1) is all ones only when the low bit is set, so the polynomial is XORed in without
    // a branch.
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1)));
  }
  return c;
}

inline void Be32(std::string& s, uint32_t v) {
  for (int i = 3; i >= 0; --i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// The chunk length counts only the data; the CRC covers the four-character type and the data.
inline void Chunk(std::string& out, const char* type, const std::string& data) {
  Be32(out, static_cast<uint32_t>(data.size()));
  std::string body = std::string(type, 4) + data;
  out += body;
  Be32(out, Crc(reinterpret_cast<const uint8_t*>(body.data()), body.size()) ^ 0xFFFFFFFFu);
}

inline bool WritePng(const std::string& path, const testsupport::DibDC& d) {
  std::string raw;
  for (int y = 0; y < d.h; ++y) {
    // Each row opens with filter byte 0, then R G B per pixel; the stored alpha byte is dropped.
    raw.push_back(0);
    for (int x = 0; x < d.w; ++x) {
      const uint32_t p = d.P32(x, y);
      raw.push_back(static_cast<char>((p >> 16) & 0xFF));
      raw.push_back(static_cast<char>((p >> 8) & 0xFF));
      raw.push_back(static_cast<char>(p & 0xFF));
    }
  }
  std::string z = "\x78\x01";
  // Adler-32 sums of the raw bytes, appended big-endian as (b << 16) | a after the last block.
  uint32_t a = 1, b = 0;
  for (unsigned char c : raw) {
    a = (a + c) % 65521;
    b = (b + a) % 65521;
  }
  // At least one block, the last one marked final.
  for (size_t pos = 0;; pos += 65535) {
    // Blocks hold at most 65535 bytes: 200x200 gives 200 * 601 = 120200 bytes, split 65535 +
    // 54665; an empty image still gets one final block of length 0.
    const size_t n = std::min<size_t>(65535, raw.size() - pos);
    z.push_back(pos + n >= raw.size() ? 1 : 0);
    // LEN and then its one's complement NLEN, each little-endian, unlike the big-endian PNG
    // fields.
    z.push_back(static_cast<char>(n & 0xFF));
    z.push_back(static_cast<char>(n >> 8));
    z.push_back(static_cast<char>(~n & 0xFF));
    z.push_back(static_cast<char>((~n >> 8) & 0xFF));
    z.append(raw, pos, n);
    if (pos + n >= raw.size()) break;
  }
  Be32(z, (b << 16) | a);
  std::string png = "\x89PNG\r\n\x1a\n";
  std::string ihdr;
  Be32(ihdr, static_cast<uint32_t>(d.w));
  Be32(ihdr, static_cast<uint32_t>(d.h));
  ihdr += std::string("\x08\x02\x00\x00\x00", 5);
  Chunk(png, "IHDR", ihdr);
  Chunk(png, "IDAT", z);
  Chunk(png, "IEND", "");
  std::ofstream f(path, std::ios::binary);
  f << png;
  // False when the file could not be opened or written.
  return static_cast<bool>(f);
}

}  // namespace testsupport
