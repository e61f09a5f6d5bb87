// The shared pixel-format helpers, against values worked out by hand.
#include "platform/gdi/pixel_format.h"

#include <gtest/gtest.h>

namespace {

using namespace plat;

TEST(PixelFormat, SubBytePixelsAreMostSignificantFirst) {
  // 0xB4 = 1011 0100, 0x2D = 0010 1101.
  const uint8_t row[2] = {0xB4, 0x2D};
  // Expected values read the two bytes' bits left to right; at 2 bits, 0xB4 splits as 10 11 01 00,
  // giving 2, 3, 1, 0.
  const uint32_t ones[16] = {1, 0, 1, 1, 0, 1, 0, 0, 0, 0, 1, 0, 1, 1, 0, 1};
  for (int x = 0; x < 16; ++x) EXPECT_EQ(pixel::GetSub(row, x, 1), ones[x]) << x;
  const uint32_t twos[8] = {2, 3, 1, 0, 0, 2, 3, 1};
  for (int x = 0; x < 8; ++x) EXPECT_EQ(pixel::GetSub(row, x, 2), twos[x]) << x;
  const uint32_t fours[4] = {0xB, 0x4, 0x2, 0xD};
  for (int x = 0; x < 4; ++x) EXPECT_EQ(pixel::GetSub(row, x, 4), fours[x]) << x;
}

TEST(PixelFormat, SetSubTouchesOnlyItsPixel) {
  struct Case {
    int bits;
    int64_t x;
    uint32_t v;
    uint8_t before0, before1, after0, after1;
  };
  // Pixel x lies in byte x * bits / 8. For 1 bit at x 9, that is byte 1, second bit from the top,
  // so clearing it turns 0xFF into 0xBF.
  const Case cases[] = {
      {1, 0, 1, 0x00, 0x00, 0x80, 0x00}, {1, 9, 0, 0xFF, 0xFF, 0xFF, 0xBF},
      {1, 7, 3, 0x00, 0x00, 0x01, 0x00},  // only the low bit of the value counts
      {2, 5, 2, 0xFF, 0x00, 0xFF, 0x20}, {4, 0, 0x7, 0xFF, 0xFF, 0x7F, 0xFF},
      {4, 3, 0xA, 0x00, 0x00, 0x00, 0x0A},
  };
  for (const Case& c : cases) {
    uint8_t row[2] = {c.before0, c.before1};
    pixel::SetSub(row, c.x, c.bits, c.v);
    EXPECT_EQ(row[0], c.after0) << c.bits << " " << c.x;
    EXPECT_EQ(row[1], c.after1) << c.bits << " " << c.x;
  }
}

TEST(PixelFormat, FiveFiveFiveAndColourOrders) {
  // Each five-bit field is shifted up by three with no low bits filled in, so 31 becomes 248.
  EXPECT_EQ(pixel::Expand555(0x7FFF), 0xF8F8F8u);  // white reads back as 248 (D8)
  EXPECT_EQ(pixel::Expand555(0x7C00), 0xF80000u);  // red: the third byte
  EXPECT_EQ(pixel::Expand555(0x0001), 0x000008u);
  EXPECT_EQ(pixel::Expand555(0x8000), 0u);          // the top bit is unused
  // Packing keeps each channel's top five bits: 255 >> 3 = 31, 128 >> 3 = 16 and 16 >> 3 = 2, so
  // 31 << 10 | 16 << 5 | 2 = 0x7E02.
  EXPECT_EQ(pixel::Pack555(0x00FF8010u), 0x7E02u);  // R 255 -> 31, G 128 -> 16, B 16 -> 2
  EXPECT_EQ(pixel::Pack555(255, 128, 16), 0x7E02u);
  EXPECT_EQ(pixel::Pack555(pixel::Expand555(0x1234)), 0x1234u);
  // Stored pixels keep blue in the low byte and COLORREF keeps red there, so converting swaps the
  // outer bytes and drops the fourth.
  EXPECT_EQ(pixel::BgraToColor(0xAA112233u), RGB(0x11, 0x22, 0x33));
  EXPECT_EQ(pixel::ColorToBgra(0xFF112233u), 0x00332211u);  // the high byte is ignored
  EXPECT_EQ(pixel::QuadToBgra(RGBQUAD{1, 2, 3, 4}), 0x00030201u);
  const uint8_t three[3] = {1, 2, 3};
  EXPECT_EQ(pixel::Load24(three), 0x030201u);
  uint8_t out[4] = {9, 9, 9, 9};
  pixel::Store24(out, 0xFF030201u);
  EXPECT_EQ(out[0], 1);
  EXPECT_EQ(out[2], 3);
  EXPECT_EQ(out[3], 9);
}

}  // namespace
