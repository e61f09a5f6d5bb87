// Image comparison, skin-tone smoothing, the soft-light blends and the
// one-pixel mosaic cells: values worked by hand from their definitions
// (U*V*W* distances, HLS round trips, blend tables and the platform's
// integer alpha blends).
#include <gtest/gtest.h>

#include <tuple>

#include "filters/frame/cDIBFilter.h"
#include "tests/filters/frame/filter_test_util.h"
#include "tests/support/image/dib_fixtures.h"

namespace {

using Px = std::vector<uint32_t>;
using ftest::Flat;
using ftest::Grey;
using ftest::Rgb;

// ---- image comparison --------------------------------------------------------------------

TEST(Compare, FiguresAndAlignment) {
  cDIBFilter f;
  auto figure = [&](int sw, int sh, const Px& s, int dw, int dh, const Px& d) {
    cDIB a, b;
    EXPECT_TRUE(imgtest::MakeImage(a, sw, sh, 24, s));
    EXPECT_TRUE(imgtest::MakeImage(b, dw, dh, 24, d));
    return f.比较图像(a, b);
  };
  const Px noise = ftest::Noise(6, 5, 3);
  EXPECT_FLOAT_EQ(figure(6, 5, noise, 6, 5, noise), 100.0f);
  // Black and white lie 762.93 apart.
  EXPECT_FLOAT_EQ(figure(3, 2, Flat(3, 2, 0), 3, 2, Flat(3, 2, 0xFFFFFF)), 0.0f);
  // Greys 100 and 154 lie 84.51 apart (a match), 100 and 155 85.87 (none).
  EXPECT_FLOAT_EQ(figure(2, 1, {Grey(100), Grey(100)}, 2, 1, {Grey(154), Grey(155)}), 50.0f);

  // A 5 x 5 white sDIB against a 10 x 10 dDIB whose bottom-left 5 x 5 is
  // white: 100 x 4. The same white square at the top left matches nothing.
  Px bottomLeft = Flat(10, 10, 0), topLeft = Flat(10, 10, 0);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 5; ++x) {
      bottomLeft[static_cast<size_t>((y + 5) * 10 + x)] = 0xFFFFFF;
      topLeft[static_cast<size_t>(y * 10 + x)] = 0xFFFFFF;
    }
  EXPECT_FLOAT_EQ(figure(5, 5, Flat(5, 5, 0xFFFFFF), 10, 10, bottomLeft), 400.0f);
  EXPECT_FLOAT_EQ(figure(5, 5, Flat(5, 5, 0xFFFFFF), 10, 10, topLeft), 0.0f);
  // sDIB the larger: only the common area counts, 100 at most.
  EXPECT_FLOAT_EQ(figure(10, 10, bottomLeft, 5, 5, Flat(5, 5, 0xFFFFFF)), 100.0f);
  // Heights 4 and 2: the bottom two rows of the taller image.
  EXPECT_FLOAT_EQ(figure(2, 4, {0, 0, 0, 0, Grey(200), Grey(200), 0, 0}, 2, 2, Flat(2, 2, 0)), 50.0f);
}

TEST(Compare, ConversionAndEvents) {
  cDIBFilter f;
  ftest::Recorder rec(f);
  cDIB a, b;
  ASSERT_TRUE(imgtest::MakeImage(a, 3, 2, 32, Flat(3, 2, 0xFF000000)));
  ASSERT_TRUE(imgtest::MakeImage(b, 3, 2, 24, Flat(3, 2, 0xFFFFFF)));
  EXPECT_FLOAT_EQ(f.比较图像(a, b), 0.0f);
  EXPECT_EQ(a.ColorBit(), 24);  // converted even though nothing matched
  EXPECT_EQ(imgtest::ReadPixels(a), Flat(3, 2, 0));
  EXPECT_EQ(rec.Text(), "E");  // only the closing event

  // Without pixels on either side: 0, nothing converted, no event.
  rec.log.clear();
  cDIB none, c;
  ASSERT_TRUE(imgtest::MakeImage(c, 3, 2, 32, Flat(3, 2, 0xFF000000)));
  EXPECT_FLOAT_EQ(f.比较图像(none, c), 0.0f);
  EXPECT_FLOAT_EQ(f.比较图像(c, none), 0.0f);
  EXPECT_EQ(c.ColorBit(), 32);
  f.DisableProgress = true;
  EXPECT_FLOAT_EQ(f.比较图像(a, b), 0.0f);
  EXPECT_EQ(rec.Text(), "");
}

// ---- skin-tone smoothing -----------------------------------------------------------------

// Two equal rows: skin (200, 120, 90), grey 100 and (104, 100, 60), which
// is in the skin region but fails R - G >= 5. The radius-5 blur of the
// whole 3 x 2 image gives every pixel (135, 107, 83): 404 / 3, 320 / 3 and
// 250 / 3 rounded.
const Px kSkinRow = {Rgb(200, 120, 90), Grey(100), Rgb(104, 100, 60)};
Px SkinImage(uint32_t alpha = 0) {
  Px px;
  for (int y = 0; y < 2; ++y)
    for (uint32_t v : kSkinRow) px.push_back(v | alpha << 24);
  return px;
}

TEST(Skin, BlendsOnlySkinPixels) {
  struct Case {
    float keep;
    uint32_t skin;  // the skin pixel afterwards
  };
  // keep 0.5: (135 + 200) / 2 = 167.5 -> 168, (107 + 120) / 2 = 113.5 -> 114,
  // (83 + 90) / 2 = 86.5 -> 86.
  for (const Case& c : {Case{0.0f, Rgb(135, 107, 83)}, Case{0.5f, Rgb(168, 114, 86)}, Case{1.0f, Rgb(200, 120, 90)}}) {
    cDIB d;
    ASSERT_TRUE(imgtest::MakeImage(d, 3, 2, 24, SkinImage()));
    cDIBFilter f;
    EXPECT_FALSE(f.正规化RGB(d, c.keep));
    EXPECT_EQ(d.ColorBit(), 32);
    const Px out = imgtest::ReadPixels(d);
    for (int y = 0; y < 2; ++y) {
      EXPECT_EQ(out[static_cast<size_t>(y * 3)] & 0xFFFFFF, c.skin) << c.keep;
      EXPECT_EQ(out[static_cast<size_t>(y * 3 + 1)] & 0xFFFFFF, Grey(100));
      EXPECT_EQ(out[static_cast<size_t>(y * 3 + 2)] & 0xFFFFFF, Rgb(104, 100, 60));
    }
  }
  // 32 bits: the alpha byte stays, transparent pixels are treated too.
  cDIB a;
  ASSERT_TRUE(imgtest::MakeImage(a, 3, 2, 32, SkinImage(0)));
  cDIBFilter f;
  EXPECT_FALSE(f.正规化RGB(a, 0.0f));
  EXPECT_EQ(imgtest::ReadPixels(a)[0], Rgb(135, 107, 83));
  // A rectangle that leaves the skin pixel out: nothing changes.
  cDIB r;
  ASSERT_TRUE(imgtest::MakeImage(r, 3, 2, 32, SkinImage(0x80)));
  f.SetProcessArea(1, 2, 0, 1);
  EXPECT_FALSE(f.正规化RGB(r, 0.0f));
  EXPECT_EQ(imgtest::ReadPixels(r), SkinImage(0x80));
}

TEST(Skin, VariantAndEmptyMembersChangeNothing) {
  for (int bits : {24, 32}) {
    cDIB d;
    ASSERT_TRUE(imgtest::MakeImage(d, 3, 2, bits, SkinImage(bits == 32 ? 0xFF : 0)));
    const Px before = imgtest::ReadPixels(d);
    cDIBFilter f;
    ftest::Recorder rec(f);
    EXPECT_TRUE(f.正规化RGB2(d, 0.0f));
    EXPECT_EQ(rec.Text(), "B(0,1) E");
    EXPECT_FALSE(f.去噪点(d, 10));
    EXPECT_EQ(imgtest::ReadPixels(d), before);
    EXPECT_EQ(d.ColorBit(), bits);
  }
  cDIB p;
  ASSERT_TRUE(imgtest::MakeImage(p, 2, 1, 8, {0, 1}, {0, 0xFFFFFF}));
  cDIBFilter f;
  ftest::Recorder rec(f);
  EXPECT_FALSE(f.正规化RGB2(p, 0.0f));
  EXPECT_EQ(rec.Text(), "");
}

// ---- soft-light blends -------------------------------------------------------------------

TEST(SoftLight, ScreenedBlurredCopy) {
  struct Case {
    int32_t light;
    int16_t alpha;
    uint32_t out;
  };
  // Grey 100, shift 0: screen 100 + 100 - 10000 / 255 = 160.78 -> 161; the
  // low byte of 0x180 is 128: (161 x 128 + 100 x 127 + 127) / 255 = 131.
  // Shift 1: the copy turns (200, 0, 0) (l 0.392, s 1), screened
  // (222, 100, 100), which at s 1 is (255, 67, 67).
  for (const Case& c : {Case{0, 255, Grey(161)}, Case{0, 0x180, Grey(131)}, Case{100, 255, Rgb(255, 67, 67)}}) {
    cDIB d;
    ASSERT_TRUE(imgtest::MakeImage(d, 4, 3, 24, Flat(4, 3, Grey(100))));
    cDIBFilter f;
    EXPECT_FALSE(f.柔光Test(d, 2, c.light, c.alpha));
    EXPECT_EQ(imgtest::ReadPixels(d), Flat(4, 3, c.out)) << c.light << " " << c.alpha;
    EXPECT_EQ(f.MixStat(), 7);
  }
}

TEST(SoftLight, BrighteningTable) {
  // pAlpha 255: the brightened, blurred copy replaces the image.
  // 128: +0 below 128, +1 for 128 .. 254; 256: doubled below 128, 255 above;
  // 200: round(200 / 128 x 50 - 50) = 28, +73 for 128 .. 182, 255 above.
  const std::vector<std::tuple<int32_t, uint32_t, uint32_t>> cases = {
      {128, 100, 100}, {128, 128, 129}, {128, 254, 255}, {128, 255, 255}, {256, 60, 120},
      {256, 200, 255}, {200, 50, 78},   {200, 150, 223}, {200, 190, 255}};
  for (const auto& [light, v, out] : cases) {
    cDIB d;
    ASSERT_TRUE(imgtest::MakeImage(d, 3, 3, 24, Flat(3, 3, Grey(v))));
    cDIBFilter f;
    EXPECT_FALSE(f.柔光Test1(d, 2, light, 255));
    EXPECT_EQ(imgtest::ReadPixels(d), Flat(3, 3, Grey(out))) << light << " " << v;
    EXPECT_EQ(f.MixStat(), 11);
  }
  // pAlpha 0: only the soft light at 128. Base 60, layer 120:
  // 28.24 + 123.53 x 60 / 255 = 57.3 -> 57; (57 x 128 + 60 x 127 + 127) / 255 = 58.
  cDIB d;
  ASSERT_TRUE(imgtest::MakeImage(d, 3, 3, 24, Flat(3, 3, Grey(60))));
  cDIBFilter f;
  ftest::Recorder rec(f);
  EXPECT_FALSE(f.柔光Test1(d, 2, 256, 0));
  EXPECT_EQ(imgtest::ReadPixels(d), Flat(3, 3, Grey(58)));
  EXPECT_EQ(rec.Text(), "B(0,2) E");
  // 8 bits: refused, untouched, no event.
  cDIB p;
  ASSERT_TRUE(imgtest::MakeImage(p, 2, 1, 8, {0, 1}, {0, 0xFFFFFF}));
  rec.log.clear();
  EXPECT_FALSE(f.柔光Test1(p, 2, 200, 255));
  EXPECT_EQ(imgtest::ReadPixels(p), (Px{0, 1}));
  EXPECT_EQ(rec.Text(), "");
}

TEST(SoftLight, UntintedGlowWithItsOwnBlur) {
  // Greys: L / 32768 is the grey itself. Composite of a premultiplied
  // pixel v over d: v + (d (255 - v) + 127) / 255.
  struct Case {
    Px in;
    int32_t radius, minus, times;
    Px out;
  };
  const std::vector<Case> cases = {
      // Black, offset 51: 51, then 51 + 41 = 92, then 51 + 74 = 125.
      {Flat(2, 2, 0), 1, 51, 1, Flat(2, 2, Grey(51))},
      {Flat(2, 2, 0), 1, 51, 2, Flat(2, 2, Grey(92))},
      {Flat(2, 2, 0), 1, 51, 3, Flat(2, 2, Grey(125))},
      // 200 - 100: 100 + (200 x 155 + 127) / 255 = 222.
      {Flat(2, 2, Grey(200)), 1, -100, 1, Flat(2, 2, Grey(222))},
      // 0, 0, 255 with radius 1: masks 0, 85, 127.5 -> 128.
      {{0, 0, Grey(255)}, 1, 0, 1, {0, Grey(85), Grey(255)}},
      // Radius past the width: every mask 85.
      {{0, 0, Grey(255)}, 5, 0, 1, {Grey(85), Grey(85), Grey(255)}},
  };
  for (const Case& c : cases) {
    const int W = c.in.size() == 3 ? 3 : 2, H = c.in.size() == 3 ? 1 : 2;
    cDIB d;
    ASSERT_TRUE(imgtest::MakeImage(d, W, H, 24, c.in));
    cDIBFilter f;
    EXPECT_FALSE(f.柔光Test2(d, c.radius, 128, c.minus, c.times));
    EXPECT_EQ(imgtest::ReadPixels(d), c.out) << c.radius << " " << c.minus << " " << c.times;
  }
}

TEST(SoftLight, ContrastGlowAndSaturation) {
  // Grey 128: the image turns (134, 122, 122) at s 0.05; the glow is
  // 128 - 64 = 64, alpha 64 after the blur, colour round(96 - 63.5) = 32
  // after the contrast: 32 + (134 x 191 + 127) / 255 = 132,
  // 32 + (122 x 191 + 127) / 255 = 123.
  cDIB d;
  ASSERT_TRUE(imgtest::MakeImage(d, 4, 4, 24, Flat(4, 4, Grey(128))));
  cDIBFilter f;
  EXPECT_FALSE(f.柔光Test3(d, 0, 0));
  EXPECT_EQ(imgtest::ReadPixels(d), Flat(4, 4, Rgb(132, 123, 123)));
  // Pure red: L / 32768 is 29, so the glow stays black and transparent, and
  // red keeps s 1.
  cDIB r;
  ASSERT_TRUE(imgtest::MakeImage(r, 4, 4, 24, Flat(4, 4, Rgb(255, 0, 0))));
  EXPECT_FALSE(f.柔光Test3(r, 0, 0));
  EXPECT_EQ(imgtest::ReadPixels(r), Flat(4, 4, Rgb(255, 0, 0)));
}

// ---- mosaic cells of one pixel -----------------------------------------------------------

TEST(Mosaic, OnePixelCellsSampleInsideTheImage) {
  // 2 x 3, cell size 1: each cell samples the pixel above it, blended with
  // that sample's neighbours inside the image; the cells of row 0 sample
  // themselves. (0, 0): (50 + 10) / 2 = 30; (1, 0): (43.33 + 30) / 2 = 36.67
  // -> 37; (0, 1) from (0, 0) again; (0, 2) from (0, 1): (62 + 50) / 2 = 56;
  // (1, 2) from (1, 1): (58 + 70) / 2 = 64.
  cDIB d;
  ASSERT_TRUE(imgtest::MakeImage(d, 2, 3, 24, {Grey(10), Grey(30), Grey(50), Grey(70), Grey(90), Grey(110)}));
  cDIBFilter f;
  ASSERT_TRUE(f.MozaicDIB(d, 1, 0));
  EXPECT_EQ(imgtest::ReadPixels(d), (Px{Grey(30), Grey(37), Grey(30), Grey(37), Grey(56), Grey(64)}));
  // One row: every cell samples itself; a 1 x 1 image keeps its pixel.
  cDIB row, one;
  ASSERT_TRUE(imgtest::MakeImage(row, 3, 1, 32, {0xFF000010, 0xFF000020, 0xFF000060}));
  cDIBFilter g;  // a fresh engine: the clamp keeps the last image's rectangle
  ASSERT_TRUE(g.MozaicDIB(row, 1, 0));
  // (16 + 32 / 1) / 2 = 24, (32 + 56) / 2 = 44, (96 + 32) / 2 = 64.
  EXPECT_EQ(imgtest::ReadPixels(row), (Px{0xFF000018, 0xFF00002C, 0xFF000040}));
  ASSERT_TRUE(imgtest::MakeImage(one, 1, 1, 24, {Grey(77)}));
  cDIBFilter h;
  ASSERT_TRUE(h.MozaicDIB(one, 1, 0));
  EXPECT_EQ(imgtest::ReadPixels(one), (Px{Grey(77)}));
}

}  // namespace
