// The BMP run-length encoder and decoder on the rows of the examples, and
// random rows through both.
#include <gtest/gtest.h>

#include <random>

#include "codecs/mBmpRLE.h"

using Bytes = std::vector<uint8_t>;

namespace {

// Encode starts each case with an empty output, so the expected bytes are exactly what EncodeRow
// appends for one row, always ending in the 0,0 end-of-line pair.
Bytes Encode(const Bytes& row, bool rle4) {
  Bytes out;
  mBmpRLE::EncodeRow(row.data(), row.size(), rle4, out);
  return out;
}

Bytes Repeat(size_t n, uint8_t v) { return Bytes(n, v); }

Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes r;
  for (const Bytes& p : parts) r.insert(r.end(), p.begin(), p.end());
  return r;
}

}  // namespace

// Traced from the expectations: in "repeat of five splits off" the leading 1 and 2 go out as runs
// of one (1,1 and 1,2), the five 3s as 5,3 and the last byte as 1,4. In "short repeat stays in the
// literal" three equal bytes inside varied ones do not break a single absolute block (0,6). A
// count of 600 becomes runs of 255, 255 and 90.
TEST(BmpRle, EncodesTheExampleRows) {
  Bytes distinct(256);
  for (int i = 0; i < 256; ++i) distinct[i] = static_cast<uint8_t>(i);
  // An absolute block holds at most 255 bytes, so 256 distinct bytes give 0,255, the first 255
  // bytes and a pad byte (the count is odd), then the last byte as a run of one (1,255).
  Bytes block255 = {0, 255};
  block255.insert(block255.end(), distinct.begin(), distinct.begin() + 255);
  block255.push_back(0);  // pad after an odd count
  Bytes literal127(127);
  for (int i = 0; i < 127; ++i) literal127[i] = static_cast<uint8_t>(i * 2);
  // In RLE4 the counts are in pixels, so 127 bytes are announced as 254. The odd byte count still
  // needs a pad byte. Likewise the run of 20 bytes becomes 40 pixels.
  Bytes block127 = {0, 254};
  block127.insert(block127.end(), literal127.begin(), literal127.end());
  block127.push_back(0);

  const struct {
    const char* what;
    bool rle4;
    Bytes row, expected;
  } cases[] = {
      {"one byte", false, {9}, {1, 9, 0, 0}},
      {"runs", false, {5, 5, 5, 7, 7, 7, 7, 7, 9}, {3, 5, 5, 7, 1, 9, 0, 0}},
      {"short repeat stays in the literal", false, {1, 2, 3, 3, 3, 4}, {0, 6, 1, 2, 3, 3, 3, 4, 0, 0}},
      {"repeat of five splits off", false, {1, 2, 3, 3, 3, 3, 3, 4}, {1, 1, 1, 2, 5, 3, 1, 4, 0, 0}},
      {"600 equal bytes", false, Repeat(600, 4), {255, 4, 255, 4, 90, 4, 0, 0}},
      {"256 different bytes", false, distinct, Cat({block255, {1, 255, 0, 0}})},
      {"RLE4 run of 20 bytes", true, Repeat(20, 0x12), {40, 0x12, 0, 0}},
      {"RLE4 literal of 127 bytes", true, literal127, Cat({block127, {0, 0}})},
      {"row ending on two equal bytes", false, {1, 2, 7, 7}, {1, 1, 1, 2, 2, 7, 0, 0}},
      {"literal of three then a run", false, {1, 2, 3, 8, 8, 8}, {0, 3, 1, 2, 3, 0, 3, 8, 0, 0}},
  };
  for (const auto& c : cases) EXPECT_EQ(Encode(c.row, c.rle4), c.expected) << c.what;
  // RLE4 rows of an odd width: an absolute run that ends the row leaves out
  // the padding nibble; runs of one byte still count two.
  Bytes odd;
  // Traced: four bytes hold eight nibbles, but the last is padding, so the count is 7. Three equal
  // bytes still give a run count of 6.
  mBmpRLE::EncodeRow(Bytes{0x12, 0x34, 0x56, 0x70}.data(), 4, true, odd, true);
  EXPECT_EQ(odd, (Bytes{0, 7, 0x12, 0x34, 0x56, 0x70, 0, 0}));
  odd.clear();
  mBmpRLE::EncodeRow(Bytes{0x12, 0x12, 0x12}.data(), 3, true, odd, true);
  EXPECT_EQ(odd, (Bytes{6, 0x12, 0, 0}));
}

// Three rows of n bytes are encoded back to back, closed with EndBitmap and decoded as one
// picture, so row ends and the end-of-bitmap marker are crossed too.
TEST(BmpRle, EncodedRowsDecodeToTheirBytes) {
  std::mt19937 rng(11);
  for (int trial = 0; trial < 400; ++trial) {
    const bool rle4 = trial & 1;
    const size_t n = 1 + rng() % 700;
    Bytes rows(n * 3);
    // Mostly runs of a few values, so every state of the encoder is visited.
    for (size_t i = 0; i < rows.size();) {
      const uint8_t v = static_cast<uint8_t>(rng() % 5);
      // Two trials in three use runs of 1..8 bytes. The rest use runs up to 300, so counts beyond
      // the 255 limit of one run occur.
      for (size_t k = 1 + rng() % (trial % 3 ? 8 : 300); k > 0 && i < rows.size(); --k) rows[i++] = v;
    }
    Bytes data;
    for (int r = 0; r < 3; ++r) mBmpRLE::EncodeRow(rows.data() + r * n, n, rle4, data);
    mBmpRLE::EndBitmap(data);
    // The stride rounds n up to a multiple of 4: n = 5 gives 8, n = 8 stays 8.
    const int64_t stride = static_cast<int64_t>((n + 3) & ~size_t{3});
    Bytes out(static_cast<size_t>(stride * 3), 0xEE);
    for (int r = 0; r < 3; ++r) std::fill_n(out.begin() + r * stride, n, 0);
    // The width is in pixels: an RLE4 byte holds two, so it is 2n there and n for 8-bit rows. Only
    // the first n bytes of each row are compared afterwards.
    mBmpRLE::Decode(data.data(), data.size(), out.data(), stride, rle4 ? 2 * static_cast<int64_t>(n) : n, 3, rle4);
    for (int r = 0; r < 3; ++r)
      ASSERT_TRUE(std::equal(rows.begin() + r * n, rows.begin() + (r + 1) * n, out.begin() + r * stride))
          << "trial " << trial << " row " << r;
  }
}

// Three rows of stride 4 fit in 12 bytes. The width defaults to 4 pixels, and RLE4 cases pass 8.
TEST(BmpRle, DecoderRules) {
  // 8-bit rows of 4 pixels (stride 4), 3 rows; unset bytes stay 0xEE.
  auto decode = [](const Bytes& data, bool rle4 = false, int64_t width = 4) {
    Bytes out(12, 0xEE);
    mBmpRLE::Decode(data.data(), data.size(), out.data(), 4, width, 3, rle4);
    return out;
  };
  const uint8_t E = 0xEE;
  // Traced: a run of 6 at width 4 fills row 0 and two bytes of row 1. Three end-of-line codes
  // reach row 2 and the third ends decoding, so 1,5 is never drawn. 0,1 stops before 1,4. The
  // delta 0,2,1,1 moves right 1 and down 1 to index 5. A 6-byte absolute run keeps its first 4
  // bytes and the next run starts row 1. 0,3 is followed by a pad byte, so 1,8 lands at index 3.
  const struct {
    const char* what;
    Bytes data, expected;
    bool rle4;
    int64_t width;
  } cases[] = {
      {"run goes on into the next row", {6, 1}, {1, 1, 1, 1, 1, 1, E, E, E, E, E, E}, false, 4},
      {"end of line on the last row ends", {0, 0, 0, 0, 0, 0, 1, 5}, {E, E, E, E, E, E, E, E, E, E, E, E}, false, 4},
      {"end of bitmap", {1, 3, 0, 1, 1, 4}, {3, E, E, E, E, E, E, E, E, E, E, E}, false, 4},
      {"delta", {0, 2, 1, 1, 1, 7}, {E, E, E, E, E, 7, E, E, E, E, E, E}, false, 4},
      {"absolute run cut at the width goes to the next row",
       {0, 6, 1, 2, 3, 4, 5, 6, 1, 9}, {1, 2, 3, 4, 9, E, E, E, E, E, E, E}, false, 4},
      {"absolute run of odd length skips its pad byte", {0, 3, 1, 2, 3, 0, 1, 8}, {1, 2, 3, 8, E, E, E, E, E, E, E, E}, false, 4},
      {"run past the end of the memory is cut", {0, 2, 0, 2, 255, 5}, {E, E, E, E, E, E, E, E, 5, 5, 5, 5}, false, 4},
      {"delta out of the picture drops what follows", {0, 2, 0, 9, 4, 1, 0, 0, 0, 0}, {E, E, E, E, E, E, E, E, E, E, E, E}, false, 4},
      {"absolute run beyond the data ends", {1, 1, 0, 9, 1, 2}, {1, E, E, E, E, E, E, E, E, E, E, E}, false, 4},
      // RLE4: 8 pixels a row (4 bytes); unset nibbles keep 0xE.
      {"RLE4 run of one pixel", {1, 0x5A, 1, 0x36}, {0x53, E, E, E, E, E, E, E, E, E, E, E}, true, 8},
      {"RLE4 run of odd length, next run in the low nibble", {3, 0x12, 2, 0x34}, {0x12, 0x13, 0x4E, E, E, E, E, E, E, E, E, E}, true, 8},
      {"RLE4 absolute run", {0, 3, 0xAB, 0xC0}, {0xAB, 0xCE, E, E, E, E, E, E, E, E, E, E}, true, 8},
  };
  // Traced: after two line ends, a run of 255 writes only the 4 bytes left in memory. A delta 9
  // rows down leaves the picture and nothing after it is drawn. An absolute run of 9 with 2 data
  // bytes left stops decoding. In RLE4, runs of one write the high then the low nibble (5 and 3
  // give 0x53). A run of 3 ends mid-byte, so the next run starts in the low nibble (0x13, 0x4E).
  for (const auto& c : cases) EXPECT_EQ(decode(c.data, c.rle4, c.width), c.expected) << c.what;
}
