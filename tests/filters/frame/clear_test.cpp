// Rectangle clearing and alpha painting.
#include <gtest/gtest.h>

#include "filters/frame/cDIBFilter.h"
#include "tests/filters/frame/filter_test_util.h"
#include "tests/support/image/dib_fixtures.h"

namespace {

using Px = std::vector<uint32_t>;

TEST(Clear, WholeImageAndSelection) {
  cDIB d;
  cDIBFilter f;
  // A right or bottom of -1 means the last column or row; after ClearRECT, rRight and rBottom hold
  // 3 and 2.
  f.SetProcessArea(0, -1, 0, -1);
  ASSERT_TRUE(imgtest::MakeImage(d, 4, 3, 24, ftest::Noise(4, 3, 1)));
  f.ClearRECT(d, 0x0000FF);
  // The colour argument reads back with red and blue swapped: 0x0000FF clears to 0xFF0000.
  EXPECT_EQ(imgtest::ReadPixels(d), Px(12, 0xFF0000));
  EXPECT_EQ(f.rRight, 3);
  EXPECT_EQ(f.rBottom, 2);
  ASSERT_TRUE(imgtest::MakeImage(d, 4, 3, 32, ftest::Noise(4, 3, 1, true)));
  f.ClearRECT(d, 0x0000FF);
  EXPECT_EQ(imgtest::ReadPixels(d), Px(12, 0));

  ASSERT_TRUE(imgtest::MakeImage(d, 3, 2, 8, {0, 0, 0, 0, 0, 0}, {0x000000, 0x00FF00, 0xFF0000}));
  f.SetProcessArea(1, 2, 1, 1);
  // Swapped, 0x0000F0 is 0xF00000, nearest entry 2. Columns 1..2 of row 1 are the last two values.
  f.ClearRECT(d, 0x0000F0);  // nearest entry: red
  EXPECT_EQ(imgtest::ReadPixels(d), (Px{0, 0, 0, 0, 2, 2}));
}

TEST(Clear, CustomRectangle) {
  struct Case {
    int32_t l, t, r, b;
    int32_t cleared;  // pixels cleared on a 4 x 3 image
  };
  const Case cases[] = {{0, 0, 2, 2, 4}, {0, 0, 10, 10, 12}, {1, 1, 1, 3, 0},
                        {-5, -5, 1, 1, 1}, {2, 0, 9, 1, 2}, {3, 2, 0, 0, 0}};
  for (const Case& c : cases) {
    cDIB d;
    ASSERT_TRUE(imgtest::MakeImage(d, 4, 3, 32, Px(12, 0xFF102030)));
    cDIBFilter f;
    f.ClearCustomRECT(d, c.l, c.t, c.r, c.b);
    const Px out = imgtest::ReadPixels(d);
    int32_t zero = 0;
    for (int32_t y = 0; y < 3; ++y)
      for (int32_t x = 0; x < 4; ++x) {
        // Left and top are inclusive and clamped at 0; right and bottom are exclusive. {-5, -5, 1,
        // 1} clears only (0,0), and {1, 1, 1, 3} clears nothing.
        const bool in = x >= std::max(0, c.l) && x < c.r && y >= std::max(0, c.t) && y < c.b;
        EXPECT_EQ(out[y * 4 + x], in ? 0u : 0xFF102030u);
        zero += in;
      }
    EXPECT_EQ(zero, c.cleared);
  }
  cDIB d;
  ASSERT_TRUE(imgtest::MakeImage(d, 2, 2, 24, Px(4, 7)));
  cDIBFilter f;
  f.ClearCustomRECT(d, 0, 0, 10, 10);  // 24 bits: untouched
  EXPECT_EQ(imgtest::ReadPixels(d), Px(4, 7));
}

TEST(Clear, AlphaPaintPicture) {
  cDIB src, dst;
  ASSERT_TRUE(imgtest::MakeImage(src, 2, 1, 32, {0xFF0000FF, 0xFF00FF00}));
  for (auto [alpha, want] : {std::pair<uint8_t, Px>{255, {0xFF0000FF, 0xFF00FF00, 0xFF123456}},
                             std::pair<uint8_t, Px>{0, {0xFF123456, 0xFF123456, 0xFF123456}}}) {
    ASSERT_TRUE(imgtest::MakeImage(dst, 3, 1, 32, Px(3, 0xFF123456)));
    cDIBFilter f;
    // Alpha 255 copies the 2 x 1 source over the first two pixels; alpha 0 leaves the destination
    // as it was.
    f.AlphaPaintPicture(dst, src.hdc(), 0, 0, 2, 1, 0, 0, alpha);
    EXPECT_EQ(imgtest::ReadPixels(dst), want) << int(alpha);
  }
}

}  // namespace
