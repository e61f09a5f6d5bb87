// Tiny files whose headers claim a huge picture: the platform codecs refuse
// them as soon as the data runs out, and the picture memory they set up is
// never touched as a whole (the peak resident size stays far below it). The
// sizes stay moderate: under the address sanitizer every freed block has its
// shadow (an eighth of it) written.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "image/cDIB.h"
#include "tests/codecs/codec_test_util.h"

using ctest::Bytes;

namespace {

uint32_t Crc32(const uint8_t* p, size_t n, uint32_t c = 0) {
  c = ~c;
  for (size_t i = 0; i < n; ++i) {
    c ^= p[i];
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1)));
  }
  return ~c;
}

void PutBE32(Bytes& b, uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) b.push_back(static_cast<uint8_t>(v >> s));
}

void Chunk(Bytes& png, const char* type, const Bytes& data) {
  PutBE32(png, static_cast<uint32_t>(data.size()));
  Bytes body(type, type + 4);
  body.insert(body.end(), data.begin(), data.end());
  png.insert(png.end(), body.begin(), body.end());
  PutBE32(png, Crc32(body.data(), body.size()));
}

// A PNG of w x h (8-bit samples of `colour` type) whose image data is one
// stored deflate block of 5 zero bytes.
Bytes TinyPng(uint32_t w, uint32_t h, uint8_t colour) {
  Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  Bytes ihdr;
  PutBE32(ihdr, w);
  PutBE32(ihdr, h);
  ihdr.insert(ihdr.end(), {8, colour, 0, 0, 0});
  Chunk(png, "IHDR", ihdr);
  Chunk(png, "IDAT", {0x78, 0x01, 0x01, 0x05, 0x00, 0xFA, 0xFF, 0, 0, 0, 0, 0});
  Chunk(png, "IEND", {});
  return png;
}

// A JPEG ImageMagick wrote, its frame header set to w x h and its scan cut
// after a few bytes of entropy-coded data.
Bytes TinyJpeg(uint16_t w, uint16_t h, bool progressive) {
  const std::string src = ctest::TempPath(progressive ? "small_p.jpg" : "small.jpg");
  const std::string cmd = "convert -size 16x16 gradient:red-blue -quality 90 " +
                          std::string(progressive ? "-interlace JPEG " : "") + "'" + src + "'";
  if (std::system(cmd.c_str()) != 0) return {};
  Bytes b = ctest::ReadFile(src);
  for (size_t i = 2; i + 9 < b.size();) {
    if (b[i] != 0xFF) return {};
    const uint8_t m = b[i + 1];
    const size_t len = (static_cast<size_t>(b[i + 2]) << 8) | b[i + 3];
    if (m == 0xC0 || m == 0xC2) {
      b[i + 5] = static_cast<uint8_t>(h >> 8), b[i + 6] = static_cast<uint8_t>(h);
      b[i + 7] = static_cast<uint8_t>(w >> 8), b[i + 8] = static_cast<uint8_t>(w);
    }
    if (m == 0xDA) {
      b.resize(std::min(b.size(), i + 2 + len + 8));
      b.insert(b.end(), {0xFF, 0xD9});
      return b;
    }
    i += 2 + len;
  }
  return {};
}

// A little-endian TIFF of w x h, one uncompressed strip, of which only 16
// bytes are there.
Bytes TinyTiff(uint32_t w, uint32_t h, uint16_t photometric, uint16_t bits, uint16_t samples) {
  struct E {
    uint16_t tag, type;
    uint32_t count, value;
  };
  const bool palette = photometric == 3;
  const uint32_t n = palette ? 10 : 9;
  const uint32_t ifd = 8, after = ifd + 2 + 12 * n + 4;
  const uint32_t bitsAt = after, mapAt = bitsAt + 8, dataAt = mapAt + (palette ? 3 * 2 * 256 : 0);
  std::vector<E> e = {{256, 4, 1, w},
                      {257, 4, 1, h},
                      {258, 3, samples, samples == 1 ? bits : bitsAt},
                      {259, 3, 1, 1},
                      {262, 3, 1, photometric},
                      {273, 4, 1, dataAt},
                      {277, 3, 1, samples},
                      {278, 4, 1, h},
                      {279, 4, 1, static_cast<uint32_t>(uint64_t{w} * h * samples * bits / 8 & 0xFFFFFFFF)}};
  if (palette) e.push_back({320, 3, 3 * 256, mapAt});
  Bytes b = {'I', 'I', 42, 0};
  ctest::Put32(b, ifd);
  ctest::Put16(b, n);
  for (const E& x : e) {
    ctest::Put16(b, x.tag);
    ctest::Put16(b, x.type);
    ctest::Put32(b, x.count);
    ctest::Put32(b, x.value);
  }
  ctest::Put32(b, 0);
  for (int i = 0; i < 4; ++i) ctest::Put16(b, bits);
  if (palette)
    for (int i = 0; i < 3 * 256; ++i) ctest::Put16(b, static_cast<uint32_t>(i % 256) * 257);
  b.resize(b.size() + 16, 0x55);
  return b;
}

// The process's peak resident size in KiB (VmHWM).
int64_t PeakKiB() {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::stoll(line.substr(6));
  return -1;
}

// Sets the peak resident size back to the current one.
bool ResetPeak() {
  std::ofstream out("/proc/self/clear_refs");
  out << "5";
  out.flush();
  return static_cast<bool>(out);
}

}  // namespace

TEST(HugeHeader, TinyFilesAreRefusedWithoutTouchingTheWholePicture) {
  if (!ctest::HaveImageMagick()) GTEST_SKIP() << "ImageMagick not available";
  const struct {
    const char* what;
    Bytes file;
    int64_t pictureBytes;  // what a zero-filled picture of that size costs
  } cases[] = {
      {"PNG 23000 x 23000 grey", TinyPng(23000, 23000, 0), 23000LL * 23000},
      {"PNG 10000 x 10000 RGB", TinyPng(10000, 10000, 2), 10000LL * 30000},
      {"PNG 8000 x 8000 RGBA", TinyPng(8000, 8000, 6), 8000LL * 32000},
      {"JPEG 10000 x 10000", TinyJpeg(10000, 10000, false), 10000LL * 30000},
      {"progressive JPEG 10000 x 10000", TinyJpeg(10000, 10000, true), 10000LL * 30000},
      {"TIFF 10000 x 10000 RGB", TinyTiff(10000, 10000, 2, 8, 3), 10000LL * 30000},
      {"TIFF 8000 x 8000 RGB 16-bit", TinyTiff(8000, 8000, 2, 16, 3), 8000LL * 24000},
      {"TIFF 16000 x 16000 palette", TinyTiff(16000, 16000, 3, 8, 1), 16000LL * 16000},
      {"TIFF 8000 x 8000 4-bit grey", TinyTiff(8000, 8000, 1, 4, 1), 8000LL * 8000 * 4},
  };
  for (const auto& c : cases) {
    ASSERT_FALSE(c.file.empty()) << c.what;
    ASSERT_LT(c.file.size(), 2048u) << c.what;
    const std::string p = ctest::TempPath("huge.bin");
    ASSERT_TRUE(ctest::WriteFile(p, c.file));
    cDIB d;
    ASSERT_TRUE(d.Create(3, 2, 24, 0x123456));
    const ctest::Picture old = ctest::Shown(d);
    ASSERT_TRUE(ResetPeak());
    const int64_t before = PeakKiB();
    EXPECT_FALSE(d.CreateFromFile(p)) << c.what;
    const int64_t grew = (PeakKiB() - before) * 1024;
    // A pass over the picture would cost its whole size; a quarter leaves
    // room for the sanitizer's own bookkeeping.
    EXPECT_LT(grew, c.pictureBytes / 4) << c.what << ": the peak grew by " << grew / (1 << 20) << " MiB";
    EXPECT_EQ(ctest::Shown(d), old) << c.what;
  }
}
