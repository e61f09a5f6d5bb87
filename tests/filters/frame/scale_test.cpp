// Scaling: refusals, column maps, interpolation, the platform stretch.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "filters/frame/cDIBFilter.h"
#include "tests/filters/frame/filter_test_util.h"
#include "tests/support/image/dib_fixtures.h"

namespace {

using Px = std::vector<uint32_t>;

// Each case must be refused before any work is done. The cases are a target side of 1 or less (1,
// 0, -3), a mode outside 0 to 3 (4, -1), or an 8 or 16-bit image asked for an acceptable size and
// mode. Every refusal returns false, keeps the 4 x 3 image and its pixels as they were, and raises
// no event.
TEST(Scale, RefusedArguments) {
  struct Case {
    int32_t w, h, mode, bits;
  };
  const Case cases[] = {{1, 10, 0, 24}, {10, 1, 2, 24}, {0, 10, 0, 24},  {10, -3, 3, 32},
                        {10, 10, 4, 24}, {10, 10, -1, 32}, {10, 10, 0, 8}, {10, 10, 1, 16}};
  for (const Case& c : cases) {
    cDIB d;
    // The 8-bit image is twelve pixels of index 1 over a two-entry palette. The other depths take
    // noise seeded with 5, and the 16-bit values are then held to 15 bits before the image is
    // made.
    Px px = c.bits == 8 ? Px(12, 1) : ftest::Noise(4, 3, 5, c.bits == 32);
    if (c.bits == 16)
      for (uint32_t& v : px) v &= 0x7FFF;
    ASSERT_TRUE(imgtest::MakeImage(d, 4, 3, c.bits, px, c.bits == 8 ? Px{0, 0xFFFFFF} : Px{}));
    cDIBFilter f;
    ftest::Recorder rec(f);
    EXPECT_FALSE(f.DIBScale(d, c.w, c.h, c.mode)) << c.w << "x" << c.h << " mode " << c.mode;
    EXPECT_EQ(d.Width(), 4);
    EXPECT_EQ(imgtest::ReadPixels(d), px);
    EXPECT_TRUE(rec.log.empty());
  }
}

TEST(Scale, SameSizeAndTooLarge) {
  cDIB d;
  const Px px = ftest::Noise(4, 3, 5);
  ASSERT_TRUE(imgtest::MakeImage(d, 4, 3, 24, px));
  cDIBFilter f;
  ftest::Recorder rec(f);
  // Asking for the size the image already has succeeds at once, with no event.
  EXPECT_TRUE(f.DIBScale(d, 4, 3, 2));
  EXPECT_TRUE(rec.log.empty());
  // A size the image class cannot hold leaves the picture as it was. The
  // stretch announces its single step before it makes the new image, and
  // ends it.
  for (int mode = 0; mode < 4; ++mode) {
    rec.log.clear();
    EXPECT_FALSE(f.DIBScale(d, 50000, 50000, mode));
    EXPECT_EQ(rec.Text(), mode == 1 ? "B(0,0) E" : "") << mode;
  }
  // None of the four refused attempts at 50000 x 50000 touched the pixels.
  EXPECT_EQ(imgtest::ReadPixels(d), px);
}

TEST(Scale, NearestColumnMap) {
  for (int bits : {24, 32}) {
    cDIB d;
    ASSERT_TRUE(imgtest::MakeImage(d, 4, 1, bits, {10, 20, 30, 40}));
    cDIBFilter f;
    ASSERT_TRUE(f.DIBScale(d, 7, 2, 0));  // (3 k) \ 6: 0 0 1 1 2 2 3
    // A single source row feeds both new rows, so the seven-pixel row appears twice.
    EXPECT_EQ(imgtest::ReadPixels(d), (Px{10, 10, 20, 20, 30, 30, 40, 10, 10, 20, 20, 30, 30, 40}));
    // 5 x 5 -> 3 x 2: columns (4 k) \ 2 = 0 2 4, storage rows (4 y) \ 1 = 0 4.
    Px px(25);
    for (uint32_t i = 0; i < 25; ++i) px[i] = i;
    ASSERT_TRUE(imgtest::MakeImage(d, 5, 5, bits, px));
    ASSERT_TRUE(f.DIBScale(d, 3, 2, 0));
    EXPECT_EQ(imgtest::ReadPixels(d), (Px{0, 2, 4, 20, 22, 24}));
  }
}

TEST(Scale, BilinearCornersAndHalves) {
  cDIB d;
  const Px px = ftest::Noise(5, 4, 9);
  ASSERT_TRUE(imgtest::MakeImage(d, 5, 4, 24, px));
  cDIBFilter f;
  // Ends map to ends, so the four corners of the 9 x 7 result are the source corners unchanged.
  // Index 8 is the top right, 54 = 6 x 9 the bottom left and 62 the bottom right, matching indices
  // 4, 15 and 19 of the 5 x 4 source.
  ASSERT_TRUE(f.DIBScale(d, 9, 7, 2));
  const Px out = imgtest::ReadPixels(d);
  EXPECT_EQ(out[0], px[0]);
  EXPECT_EQ(out[8], px[4]);
  EXPECT_EQ(out[54], px[15]);
  EXPECT_EQ(out[62], px[19]);

  // One source row: every new row follows it; 127.5 goes to 128.
  ASSERT_TRUE(imgtest::MakeImage(d, 2, 1, 24, {0x000000, 0xFFFFFF}));
  ASSERT_TRUE(f.DIBScale(d, 3, 2, 2));
  EXPECT_EQ(imgtest::ReadPixels(d), (Px{0, 0x808080, 0xFFFFFF, 0, 0x808080, 0xFFFFFF}));
  // The alpha byte is interpolated like the colours.
  ASSERT_TRUE(imgtest::MakeImage(d, 2, 1, 32, {0x00000000, 0xFF0000FF}));
  ASSERT_TRUE(f.DIBScale(d, 3, 2, 2));
  // Blue and alpha each run from 0 to 0xFF, so the middle pixel gets 0x80 in both and keeps 0 in
  // red and green.
  EXPECT_EQ(imgtest::ReadPixels(d)[1], 0x80000080u);
}

TEST(Scale, CubicClampsOvershoot) {
  cDIB d;
  ASSERT_TRUE(imgtest::MakeImage(d, 4, 1, 24, {0, 0, 0xFFFFFF, 0xFFFFFF}));
  cDIBFilter f;
  // Mode 3 is the cubic mode, checked against the Kernel formula further down; here it meets a
  // single black-to-white step in one row.
  ASSERT_TRUE(f.DIBScale(d, 8, 2, 3));
  const Px out = imgtest::ReadPixels(d);
  EXPECT_EQ(out[0], 0u);
  EXPECT_EQ(out[2], 0u);         // about -27 before the clamp
  EXPECT_EQ(out[5], 0xFFFFFFu);  // about 282 before the clamp
  EXPECT_EQ(out[7], 0xFFFFFFu);
  EXPECT_GT(out[3] & 0xFF, 0u);
  EXPECT_LT(out[3] & 0xFF, 255u);
  // One source row gives two identical new rows.
  EXPECT_EQ(Px(out.begin(), out.begin() + 8), Px(out.begin() + 8, out.end()));
}

// Mode 1 on a 24-bit picture must choose the same source pixel for each new pixel as ImageMagick's
// point filter with the ! size, which stretches each side to the exact size. The test is skipped
// where the convert program is not found.
TEST(Scale, StretchMatchesImageMagickPointResize) {
  if (!ftest::HaveConvert()) GTEST_SKIP() << "convert not installed";
  const Px px = ftest::Noise(5, 4, 13);
  for (auto [w, h] : {std::pair{11, 9}, std::pair{7, 4}, std::pair{5, 13}}) {
    cDIB d, ref;
    ASSERT_TRUE(imgtest::MakeImage(d, 5, 4, 24, px));
    const std::string args = "-filter Point -resize " + std::to_string(w) + "x" + std::to_string(h) + "!";
    ASSERT_TRUE(ftest::ConvertPPM(d, args, ref));
    cDIBFilter f;
    ASSERT_TRUE(f.DIBScale(d, w, h, 1));
    EXPECT_EQ(imgtest::ReadPixels(d), imgtest::ReadPixels(ref)) << args;
  }
}

TEST(Scale, StretchAt32BitsIsTheImagesOwnStretch) {
  // 4 rows to 9: a new row whose centre falls on a row boundary ((4 + 0.5)
  // x 4 / 9 = 2) takes the row above it: rows 1 1 2 2 2 3 3 4 4 from the top.
  cDIB d;
  ASSERT_TRUE(imgtest::MakeImage(d, 2, 4, 32,
                                 {0xFF000001, 0xFF000001, 0xFF000002, 0xFF000002,  //
                                  0xFF000003, 0xFF000003, 0xFF000004, 0xFF000004}));
  cDIBFilter f;
  ftest::Recorder rec(f);
  ASSERT_TRUE(f.DIBScale(d, 2, 9, 1));
  // At 32 bits mode 1 reports one step: a begin over (0,0), a single Progress at 0, and the end.
  EXPECT_EQ(rec.Text(), "B(0,0) P(0) E");
  Px rows;
  const Px out = imgtest::ReadPixels(d);
  // Both columns of a source row hold the same value, so the low byte of the first column names
  // the source row each new row came from.
  for (size_t i = 0; i < out.size(); i += 2) rows.push_back(out[i] & 0xFF);
  EXPECT_EQ(rows, (Px{1, 1, 2, 2, 2, 3, 3, 4, 4}));

  // Against cDIB.Stretch onto a transparent image of the new size, with
  // alpha-0 and semi-transparent pixels, at sizes whose boundaries fall on
  // source rows and columns.
  struct Size {
    int32_t w, h, w2, h2;
  };
  for (const Size& s : {Size{4, 4, 9, 9}, Size{3, 3, 9, 6}, Size{5, 4, 2, 3}, Size{6, 6, 4, 9}}) {
    Px px = ftest::Noise(s.w, s.h, 31, true);
    px[0] &= 0x00FFFFFF;  // alpha 0 with colour bytes
    px[1] = 0x80123456;   // semi-transparent
    cDIB src, want;
    ASSERT_TRUE(imgtest::MakeImage(src, s.w, s.h, 32, px));
    ASSERT_TRUE(want.Create(s.w2, s.h2, 32));
    src.Stretch(want.hdc(), 0, 0, 0, 0, s.w, s.h, s.w2, s.h2);
    ASSERT_TRUE(imgtest::MakeImage(d, s.w, s.h, 32, px));
    ASSERT_TRUE(f.DIBScale(d, s.w2, s.h2, 1));
    // The scaled image must match the stretched one in every byte, alpha included.
    EXPECT_EQ(imgtest::ReadPixels(d), imgtest::ReadPixels(want)) << s.w << "x" << s.h << " -> " << s.w2 << "x" << s.h2;
  }
}

}  // namespace

namespace {

// The interpolating modes worked out pixel by pixel from their formulas,
// without the tables and reuse of the member.
float Kernel(float d) {
  if (d < 1.0f) return d * d * d - 2.0f * d * d + 1.0f;
  if (d < 2.0f) return -d * d * d + 5.0f * d * d - 8.0f * d + 4.0f;
  return 0.0f;
}

// Scales px, listed top row first, to W2 x H2, bilinear for mode 2 and cubic for any other mode.
// at() clamps the column and storage row into the picture, so neighbours outside it repeat the
// edge, and it turns storage row r into list row H - 1 - r.
Px Reference(const Px& px, int32_t W, int32_t H, int32_t W2, int32_t H2, int mode) {
  Px out(static_cast<size_t>(W2) * H2);
  auto at = [&](int32_t c, int32_t r, int ch) -> float {  // storage row r
    c = std::clamp(c, 0, W - 1);
    r = std::clamp(r, 0, H - 1);
    return static_cast<float>((px[static_cast<size_t>(H - 1 - r) * W + c] >> (8 * ch)) & 0xFF);
  };
  for (int32_t y = 0; y < H2; ++y)
    for (int32_t k = 0; k < W2; ++k) {
      // Ends map to ends, X = (W - 1) k / (W2 - 1): for 5 -> 13, k = 4 gives X = 16 / 12 = 1.33,
      // so c = 1 and fx = 0.33. Every size tested here has target sides above 1, so W2 - 1 and H2
      // - 1 are never 0.
      const double X = static_cast<double>(W - 1) * k / (W2 - 1), Y = static_cast<double>(H - 1) * y / (H2 - 1);
      const int32_t c = static_cast<int32_t>(std::floor(X)), r = static_cast<int32_t>(std::floor(Y));
      const float fx = static_cast<float>(X - c), fy = static_cast<float>(Y - r);
      uint32_t v = 0;
      // Only the three colour bytes are worked out; the top byte stays 0, as the 24-bit images
      // under test read back.
      for (int ch = 0; ch < 3; ++ch) {
        float s;
        if (mode == 2) {
          // On the last source column, and on the last new row where Y is exactly H - 1, the
          // second neighbour is the pixel itself. There fx or fy is 0, so that neighbour's weight
          // is 0 anyway.
          const int32_t c1 = c < W - 1 ? c + 1 : c, r1 = y == H2 - 1 ? r : r + 1;
          const float gx = 1.0f - fx, gy = 1.0f - fy;
          s = gy * (gx * at(c, r, ch) + fx * at(c1, r, ch)) + fy * (gx * at(c, r1, ch) + fx * at(c1, r1, ch));
        } else {
          // Weights for the four columns c - 1 to c + 2 follow their distance from X. At fx = 0
          // they are 0, 1, 0, 0, since Kernel(1) = 1 - 2 + 1 = 0 and Kernel(2) = 0, so a new pixel
          // that lands on a source pixel copies it.
          const float wc[4] = {Kernel(1.0f + fx), Kernel(fx), Kernel(1.0f - fx), Kernel(2.0f - fx)};
          const float wr[4] = {Kernel(1.0f + fy), Kernel(fy), Kernel(1.0f - fy), Kernel(2.0f - fy)};
          float vs[4];
          // Each of the four columns is first blended down the four rows r - 1 to r + 2, then the
          // four column results are blended with wc.
          for (int i = 0; i < 4; ++i)
            vs[i] = wr[0] * at(c - 1 + i, r - 1, ch) + wr[1] * at(c - 1 + i, r, ch) +
                    wr[2] * at(c - 1 + i, r + 1, ch) + wr[3] * at(c - 1 + i, r + 2, ch);
          s = wc[0] * vs[0] + wc[1] * vs[1] + wc[2] * vs[2] + wc[3] * vs[3];
        }
        // Under the default rounding mode nearbyint takes halves to the even neighbour, so 127.5
        // becomes 128; the clamp then holds cubic overshoot to 0..255.
        const float rounded = std::nearbyint(s);
        v |= static_cast<uint32_t>(std::clamp(rounded, 0.0f, 255.0f)) << (8 * ch);
      }
      // Written back in list order, top row first, like px.
      out[static_cast<size_t>(H2 - 1 - y) * W2 + k] = v;
    }
  return out;
}

TEST(Scale, InterpolationFollowsTheFormulas) {
  struct Size {
    int32_t w, h, w2, h2;
  };
  // The sizes cover enlarging, shrinking, enlarging one side only, and a two-row picture, each in
  // both interpolating modes.
  for (const Size& s : {Size{5, 4, 13, 11}, Size{9, 7, 4, 3}, Size{6, 6, 6, 17}, Size{7, 2, 3, 9}}) {
    for (int mode : {2, 3}) {
      cDIB d;
      const Px px = ftest::Noise(s.w, s.h, 17);
      ASSERT_TRUE(imgtest::MakeImage(d, s.w, s.h, 24, px));
      cDIBFilter f;
      ASSERT_TRUE(f.DIBScale(d, s.w2, s.h2, mode));
      EXPECT_EQ(imgtest::ReadPixels(d), Reference(px, s.w, s.h, s.w2, s.h2, mode))
          << s.w << "x" << s.h << " -> " << s.w2 << "x" << s.h2 << " mode " << mode;
    }
  }
}

}  // namespace

namespace {

TEST(Scale, StretchShrinkAveragesBoxes) {
  // Both sizes shrink: halftone, each new pixel the average of its 2 x 2
  // block rounded half up.
  auto g = [](uint32_t v) { return v * 0x010101u; };
  const Px px = {g(0),  g(10), g(100), g(101),  //
                 g(20), g(31), g(102), g(103),  //
                 g(0),  g(0),  g(255), g(255),  //
                 g(1),  g(0),  g(0),   g(0)};
  cDIB d;
  ASSERT_TRUE(imgtest::MakeImage(d, 4, 4, 24, px));
  cDIBFilter f;
  ASSERT_TRUE(f.DIBScale(d, 2, 2, 1));
  // Worked from the blocks: (0 + 10 + 20 + 31) / 4 = 15.25 gives 15, and (100 + 101 + 102 + 103) /
  // 4 = 101.5 gives 102. Likewise (0 + 0 + 1 + 0) / 4 gives 0, and (255 + 255 + 0 + 0) / 4 = 127.5
  // gives 128.
  EXPECT_EQ(imgtest::ReadPixels(d), (Px{g(15), g(102), g(0), g(128)}));
}

}  // namespace
