// The progress bitmap's own members: quarter turns, the bilinear rotation's
// size rule, highlight bands, clipped text inversion and Max.
#include <gtest/gtest.h>

#include "Controls/widgets/cDIB_Progress.h"

namespace {

// Colour 0x00BBGGRR of pixel (x, y) from the top of a 32-bit bitmap.
int32_t PPx(const cDIB_Progress& d, int x, int y) {
  const uint8_t* p = d.lpBits() + static_cast<int64_t>(d.Height() - 1 - y) * d.widthBytes() + x * 4;
  return p[2] | p[1] << 8 | p[0] << 16;
}
void SetPx(cDIB_Progress& d, int x, int y, int32_t c) {
  uint8_t* p = d.lpBits() + static_cast<int64_t>(d.Height() - 1 - y) * d.widthBytes() + x * 4;
  p[0] = static_cast<uint8_t>(c >> 16), p[1] = static_cast<uint8_t>(c >> 8), p[2] = static_cast<uint8_t>(c);
}

TEST(ProgressBitmap, QuarterTurns) {
  cDIB_Progress d;
  ASSERT_TRUE(d.Create(100, 40, 32, 0));
  for (int x = 0; x < 100; ++x) SetPx(d, x, 0, x);  // top row 0..99
  SetPx(d, 99, 39, 0x123456);                         // bottom right
  EXPECT_EQ(d.picRotate(45), 0);
  EXPECT_EQ(d.Width(), 100);
  d.picRotate(90);
  ASSERT_EQ(d.Width(), 40);
  ASSERT_EQ(d.Height(), 100);
  for (int x : {0, 1, 50, 99}) EXPECT_EQ(PPx(d, 0, 99 - x), x) << x;  // left column, bottom to top
  EXPECT_EQ(PPx(d, 39, 0), 0x123456);
  d.picRotate(270);
  ASSERT_EQ(d.Width(), 100);
  EXPECT_EQ(PPx(d, 7, 0), 7);
  d.picRotate(180);
  EXPECT_EQ(PPx(d, 99 - 7, 39), 7);
  EXPECT_EQ(PPx(d, 0, 0), 0x123456);
}

TEST(ProgressBitmap, BilinearRotationSizeRule) {
  cDIB_Progress d;
  ASSERT_TRUE(d.Create(10, 10, 24, 0x808080));
  d.旋转_双线性插值(0, 0);
  EXPECT_EQ(d.Width(), 10);
  EXPECT_EQ(d.Height(), 10);
  ASSERT_TRUE(d.Create(11, 11, 24, 0x808080));
  int rows = 0;
  d.events.RowFinish = [&](int32_t) { ++rows; };
  d.旋转_双线性插值(0, 0);
  EXPECT_EQ(d.Width(), 10);  // a span of 10 rounds to 10
  EXPECT_EQ(rows, 10);
  ASSERT_TRUE(d.Create(10, 20, 8, 0));
  EXPECT_EQ(d.旋转_双线性插值(30, 0), 0);  // fewer than 24 bits: nothing
  EXPECT_EQ(d.Width(), 10);
}

TEST(ProgressBitmap, HighlightBands) {
  cDIB_Progress d;
  ASSERT_TRUE(d.Create(40, 2, 32, 0x101010));
  int32_t m = 20, b = 0;
  d.SetVistaSearch(m, b);
  EXPECT_EQ(b, 16);
  EXPECT_EQ(PPx(d, 20, 1), 0x747474);  // 16 + 100
  EXPECT_EQ(PPx(d, 28, 1), 0x424242);  // 16 + 50
  EXPECT_EQ(PPx(d, 37, 1), 0x101010);
  // a band narrower than 7 columns changes nothing
  cDIB_Progress e;
  ASSERT_TRUE(e.Create(20, 2, 32, 0x606060));
  int32_t m2 = 0, b2 = 3;
  e.SetVistaSearch2(m2, b2);
  for (int x = 0; x < 20; ++x) EXPECT_EQ(PPx(e, x, 0), 0x606060);
}

TEST(ProgressBitmap, TextInvertIsClippedAndMaxPicksTheGreater) {
  cDIB_Progress d, t;
  ASSERT_TRUE(d.Create(10, 4, 32, 0xFFFFFF));
  ASSERT_TRUE(t.Create(6, 4, 32, 0));  // every pixel is the key black
  int32_t l = 7, top = -1, clr = 0;
  d.SetTextInvert(t, l, top, clr);
  EXPECT_EQ(PPx(d, 6, 1), 0xFFFFFF);
  EXPECT_EQ(PPx(d, 7, 1), 0);
  // rows count from the first row in memory (the bottom): memory row -1 is
  // cut, rows 0..2 (the bottom three) are inverted, the top row is not
  EXPECT_EQ(PPx(d, 9, 3), 0);
  EXPECT_EQ(PPx(d, 9, 0), 0xFFFFFF);
  EXPECT_EQ(cDIB_Progress::Max(plat::rt::Variant(int32_t(4)), plat::rt::Variant(int32_t(3))).ToLong(), 4);
  EXPECT_EQ(cDIB_Progress::Max(plat::rt::Variant(int32_t(3)), plat::rt::Variant(3.0)).Type(),
            plat::rt::VarType::Double);
}

}  // namespace
