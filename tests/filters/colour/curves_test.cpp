// Curves and colour replacement.
#include <gtest/gtest.h>

#include "tests/filters/colour/colour_test_util.h"
#include "tests/filters/frame/filter_test_util.h"
#include "tests/support/image/dib_fixtures.h"

namespace {

using ctest::Rgb;
using Curve = cDIBFilter::CurveTable;

// Builds a 256-entry lookup table by evaluating fn at every input level 0..255. fn must return
// values in 0..255, because the cast to uint8_t keeps only the low byte.
Curve Make(int (*fn)(int)) {
  Curve c;
  for (int v = 0; v < 256; ++v) c[v] = static_cast<uint8_t>(fn(v));
  return c;
}
const Curve kId = Make([](int v) { return v; });
const Curve kInv = Make([](int v) { return 255 - v; });
const Curve kHalf = Make([](int v) { return v / 2; });
// Adds 100 and saturates: 50 gives 150, and every level from 155 up gives 255.
const Curve kLift = Make([](int v) { return v + 100 > 255 ? 255 : v + 100; });

// The lambda captures by value, so it holds its own copies of the four tables and stays usable
// after the caller's Curve objects are gone.
ctest::Member Multi(const Curve& grey, const Curve& r, const Curve& g, const Curve& b) {
  return [=](cDIBFilter& f, cDIB& d) { return f.曲线_多通道(d, grey, r, g, b); };
}
// Channel 0 applies the curve to all three channels; 1, 2 and 3 apply it to red, green and blue
// alone, as SingleCurveChannels checks.
ctest::Member One(const Curve& c, int32_t channel) {
  return [=](cDIBFilter& f, cDIB& d) { return f.曲线(d, c, channel); };
}
ctest::Member Replace(uint32_t p, uint32_t b, uint8_t tol) {
  return [=](cDIBFilter& f, cDIB& d) { return f.替换颜色(d, p, b, tol); };
}

TEST(Curves, Composition) {
  const ctest::Colours s = ctest::Sample();
  // Identity tables in every slot must return the sample exactly.
  EXPECT_EQ(ctest::Through(Multi(kId, kId, kId, kId), s), s);
  ctest::ExpectColours(Multi(kId, kInv, kId, kId), {{Rgb(10, 20, 30), Rgb(245, 20, 30)}}, "red inverted");
  ctest::ExpectColours(Multi(kInv, kId, kId, kId), {{Rgb(10, 20, 30), Rgb(245, 235, 225)}}, "composite inverted");
  // The channel's own curve first, the composite second: red halves 200 to
  // 100 and the composite lifts it to 200 (the other order would give 127).
  ctest::ExpectColours(Multi(kLift, kHalf, kId, kInv), {{Rgb(200, 50, 0), Rgb(200, 150, 255)}}, "order");
}

TEST(Curves, SingleCurveChannels) {
  const uint32_t c = Rgb(10, 20, 30);
  ctest::ExpectColours(One(kInv, 0), {{c, Rgb(245, 235, 225)}}, "all");
  ctest::ExpectColours(One(kInv, 1), {{c, Rgb(245, 20, 30)}}, "red");
  ctest::ExpectColours(One(kInv, 2), {{c, Rgb(10, 235, 30)}}, "green");
  ctest::ExpectColours(One(kInv, 3), {{c, Rgb(10, 20, 225)}}, "blue");
  bool ok = false;
  const ctest::Colours s = ctest::Sample();
  // Channel 4 is outside 0..3: pixels stay as they were, yet the call still reports success
  // through ok.
  EXPECT_EQ(ctest::Through(One(kInv, 4), s, &ok), s);
  EXPECT_TRUE(ok);
}

TEST(Curves, ReplacementTolerance) {
  // With tolerance 10, (105, 95, 100) deviates by (+5, -5, 0) from grey 100, so it becomes (255,
  // -5, -5) and clamps to (255, 0, 0). (111, 100, 100) is 11 off in red, so it is not matched.
  const uint32_t grey100 = 0x646464, red250 = 0x0000FA;  // 0x00BBGGRR
  // Matched pixels keep their deviation around the replacement, clamped.
  ctest::ExpectColours(Replace(grey100, red250, 10),
                       {{Rgb(105, 95, 100), Rgb(255, 0, 0)},
                        {Rgb(90, 110, 100), Rgb(240, 10, 0)},
                        {Rgb(111, 100, 100), Rgb(111, 100, 100)},
                        {Rgb(100, 100, 89), Rgb(100, 100, 89)}},
                       "tolerance 10");
  // Tolerance 0 matches only the exact colour; a blue of 101 is one off and stays.
  ctest::ExpectColours(Replace(grey100, red250, 0),
                       {{Rgb(100, 100, 100), Rgb(250, 0, 0)}, {Rgb(100, 100, 101), Rgb(100, 100, 101)}},
                       "tolerance 0");
  // 255: every pixel shifts by (150, -100, -100).
  ctest::ExpectColours(Replace(grey100, red250, 255),
                       {{Rgb(0, 255, 120), Rgb(150, 155, 20)}, {Rgb(200, 50, 100), Rgb(255, 0, 0)}},
                       "tolerance 255");
  // A replacement colour above 0xFFFFFF: its blue (the whole upper part) clamps.
  ctest::ExpectColours(Replace(grey100, 0x1000000, 0), {{Rgb(100, 100, 100), Rgb(0, 0, 255)}}, "wide colour");
}

TEST(Curves, DepthsPaletteAndAlpha) {
  ctest::ExpectPaletteMatchesPixels(Multi(kLift, kHalf, kInv, kId), "曲线_多通道");
  ctest::ExpectTransparentPixels(Multi(kLift, kHalf, kInv, kId), true, "曲线_多通道");
  ctest::ExpectTransparentPixels(One(kInv, 0), false, "曲线");
  ctest::ExpectTransparentPixels(Replace(0x646464, 0xFA, 60), false, "替换颜色");
  // 曲线 and 替换颜色 refuse palette images; 曲线_多通道 refuses 1 bit only.
  for (int bits : {1, 8}) {
    cDIB d;
    ASSERT_TRUE(imgtest::MakeImage(d, 2, 1, bits, {0, 1}, {0x102030, 0x405060}));
    cDIBFilter f;
    ftest::Recorder rec(f);
    // At 8 bits only 曲线_多通道 runs: entry 0, given as 0x102030, is inverted by the composite to
    // 0xEFDFCF, which GetRGB reads back as 0xCFDFEF. At 1 bit nothing changes and no event is
    // raised.
    EXPECT_FALSE(One(kInv, 0)(f, d));
    EXPECT_FALSE(Replace(0x302010, 0, 255)(f, d));
    EXPECT_EQ(Multi(kInv, kId, kId, kId)(f, d), bits == 8);
    EXPECT_EQ(rec.Text(), bits == 8 ? "B(0,0) P(0) E" : "");
    EXPECT_EQ(d.PAL.GetRGB(0), bits == 8 ? 0xCFDFEF : 0x302010);
  }
  cDIB o;
  // A 4-bit image whose 16 palette entries are all 0x405060.
  ASSERT_TRUE(imgtest::MakeImage(o, 3, 1, 4, {1, 2, 3}, std::vector<uint32_t>(16, 0x405060)));
  cDIBFilter f;
  // The 4-bit image is accepted and the call returns true, yet entry 1 reads back with the value
  // it was created with.
  EXPECT_TRUE(Multi(kInv, kId, kId, kId)(f, o));
  EXPECT_EQ(o.PAL.GetRGB(1), 0x605040);
}

}  // namespace
