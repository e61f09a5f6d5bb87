// The named colour looks: worked pixels of every look, the palette path
// against the pixel path, transparent pixels, table entries seen through
// pixels, and the frame's events and refusals.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/filters/colour/colour_test_util.h"
#include "tests/filters/frame/filter_test_util.h"
#include "tests/support/image/dib_fixtures.h"

namespace {

using ctest::ColourCase;
using ctest::Member;
using ctest::Rgb;

// One parameter of the suite. Its name becomes the test name, m is the look under test,
// keepTransparent is handed to the transparency check, and cases pair input pixels with their
// expected output.
struct Look {
  std::string name;
  Member m;
  bool keepTransparent;
  std::vector<ColourCase> cases;
};

// Lets googletest show a Look by its name in messages instead of its bytes.
void PrintTo(const Look& l, std::ostream* os) { *os << l.name; }

// Brown takes its style by reference and may rewrite it (0 becomes 1 below). Each call therefore
// gets a fresh copy of the captured style, so repeated runs see the same value.
Member BrownOf(int32_t style) {
  return [style](cDIBFilter& f, cDIB& d) {
    int32_t s = style;
    return f.Brown(d, s);
  };
}

// The pixels of the hand-worked examples, in the order of the expected lists.
const uint32_t kA = Rgb(200, 100, 50), kB = Rgb(10, 20, 30), kC = Rgb(128, 127, 0), kD = Rgb(1, 1, 3),
               kK = 0, kW = Rgb(255, 255, 255);

// Six pairs kA, kB, kC, kD, black and white with their expected results in that order; Four drops
// kC and kD.
std::vector<ColourCase> Six(uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t k, uint32_t w) {
  return {{kA, a}, {kB, b}, {kC, c}, {kD, d}, {kK, k}, {kW, w}};
}
std::vector<ColourCase> Four(uint32_t a, uint32_t b, uint32_t k, uint32_t w) {
  return {{kA, a}, {kB, b}, {kK, k}, {kW, w}};
}

// Flame and Liquid are the two looks whose keepTransparent is false. Brown256's four expected
// pixels are the same as Afrika's on kA, kB, black and white.
std::vector<Look> Looks() {
  return {
      {"Afrika", [](cDIBFilter& f, cDIB& d) { return f.Afrika(d); }, true,
       Six(Rgb(20, 4, 0), Rgb(2, 0, 0), 0, 0, 0, Rgb(254, 253, 251))},
      {"Aquarel", [](cDIBFilter& f, cDIB& d) { return f.Aquarel(d); }, true,
       Six(Rgb(100, 50, 25), Rgb(20, 40, 60), Rgb(64, 64, 0), Rgb(2, 2, 6), 0, Rgb(128, 128, 128))},
      {"Comic", [](cDIBFilter& f, cDIB& d) { return f.Comic(d); }, true,
       Six(Rgb(104, 104, 104), Rgb(1, 1, 1), Rgb(42, 42, 42), 0, 0, kW)},
      {"Exposal", [](cDIBFilter& f, cDIB& d) { return f.Exposal(d); }, true,
       Six(Rgb(200, 155, 205), Rgb(245, 235, 225), Rgb(127, 128, 255), Rgb(254, 254, 252), kW, kW)},
      {"Flame", [](cDIBFilter& f, cDIB& d) { return f.Flame(d); }, false,
       Six(Rgb(255, 100, 67), kB, Rgb(213, 127, 85), kD, 0, kW)},
      {"Heat", [](cDIBFilter& f, cDIB& d) { return f.Heat(d); }, true,
       Six(Rgb(255, 40, 10), Rgb(213, 73, 255), Rgb(255, 135, 0), Rgb(9, 2, 58), 0, kW)},
      {"Ice", [](cDIBFilter& f, cDIB& d) { return f.Ice(d); }, true,
       Six(Rgb(75, 38, 94), Rgb(60, 105, 202), Rgb(2, 188, 255), Rgb(4, 9, 15), 0, kW)},
      {"Brown128", BrownOf(128), true, Four(Rgb(39, 8, 1), Rgb(5, 1, 0), 0, Rgb(255, 254, 253))},
      {"Brown256", BrownOf(256), true, Four(Rgb(20, 4, 0), Rgb(2, 0, 0), 0, Rgb(254, 253, 251))},
      {"DarkMoon", [](cDIBFilter& f, cDIB& d) { return f.DarkMoon(d); }, true,
       Four(Rgb(136, 36, 14), Rgb(54, 44, 34), Rgb(64, 64, 64), Rgb(191, 191, 191))},
      {"Liquid", [](cDIBFilter& f, cDIB& d) { return f.Liquid(d); }, false,
       Four(Rgb(20, 7, 7), Rgb(1, 7, 7), 0, Rgb(0, 255, 255))},
      {"PurpleRain", [](cDIBFilter& f, cDIB& d) { return f.PurpleRain(d); }, true,
       Four(Rgb(200, 100, 225), Rgb(25, 40, 40), 0, kW)},
      {"Retro", [](cDIBFilter& f, cDIB& d) { return f.Retro(d); }, true,
       Four(Rgb(160, 190, 130), Rgb(32, 38, 26), Rgb(2, 3, 1), kW)},
      {"Spooky", [](cDIBFilter& f, cDIB& d) { return f.Spooky(d); }, true,
       Four(Rgb(200, 250, 225), Rgb(10, 20, 25), 0, kW)},
      {"Spotted", [](cDIBFilter& f, cDIB& d) { return f.Spotted(d); }, true, Four(0, Rgb(0, 18, 0), 0, 0)},
      {"TotalEclipse", [](cDIBFilter& f, cDIB& d) { return f.TotalEclipse(d); }, true,
       Four(Rgb(36, 36, 28), Rgb(44, 44, 20), Rgb(64, 64, 0), Rgb(191, 191, 127))},
      {"UnReal", [](cDIBFilter& f, cDIB& d) { return f.UnReal(d); }, true,
       Four(Rgb(132, 137, 107), Rgb(89, 138, 88), Rgb(20, 145, 37), Rgb(108, 69, 125))},
      {"WetPaper", [](cDIBFilter& f, cDIB& d) { return f.WetPaper(d); }, true,
       Four(Rgb(255, 132, 67), Rgb(45, 78, 93), 0, kW)},
      {"Yellow", [](cDIBFilter& f, cDIB& d) { return f.Yellow(d); }, true,
       Four(Rgb(3, 55, 80), Rgb(3, 0, 1), 0, Rgb(255, 255, 0))},
  };
}

class ColourLooks : public ::testing::TestWithParam<Look> {};

TEST_P(ColourLooks, WorkedPixelsPaletteAndTransparency) {
  const Look& l = GetParam();
  // Checks the worked pixels, then the palette path against the pixel path, then transparent
  // pixels. Each check runs through a shared helper that reports under the look's name.
  ctest::ExpectColours(l.m, l.cases, l.name);
  ctest::ExpectPaletteMatchesPixels(l.m, l.name);
  ctest::ExpectTransparentPixels(l.m, l.keepTransparent, l.name);
}

// Only the rectangle changes; a 1-bit image has its two entries recoloured;
// 4 and 16-bit images stay unchanged with the events raised and true.
TEST_P(ColourLooks, RectangleAndDepths) {
  const Look& l = GetParam();
  const std::vector<uint32_t> px = ftest::Noise(6, 5, 11);
  cDIB d;
  ASSERT_TRUE(imgtest::MakeImage(d, 6, 5, 24, px));
  cDIBFilter f;
  // The rectangle is left 1, right 3, top 2, bottom 3, inclusive and counted in picture rows from
  // the top, as the inside test below reads it.
  f.SetProcessArea(1, 3, 2, 3);
  ASSERT_TRUE(l.m(f, d));
  const std::vector<uint32_t> out = imgtest::ReadPixels(d);
  // ref holds what the look makes of every pixel of px, so only the pixels inside the rectangle
  // may take their ref value.
  const ctest::Colours ref = ctest::Through(l.m, px);
  for (int32_t y = 0; y < 5; ++y)
    for (int32_t x = 0; x < 6; ++x) {
      const size_t k = static_cast<size_t>(y * 6 + x);
      const bool inside = x >= 1 && x <= 3 && y >= 2 && y <= 3;
      EXPECT_EQ(out[k], inside ? ref[k] : px[k]) << l.name << " at " << x << "," << y;
    }

  cDIB one;
  const std::vector<uint32_t> pal = {kA, kB};
  // Three pixels of indices 0, 1, 1 over a two-entry palette of kA and kB; the look must recolour
  // the entries themselves.
  ASSERT_TRUE(imgtest::MakeImage(one, 3, 1, 1, {0, 1, 1}, pal));
  cDIBFilter f1;
  ASSERT_TRUE(l.m(f1, one));
  const ctest::Colours want = ctest::Through(l.m, pal);
  EXPECT_EQ(ctest::Rgb(one.PAL.rgbR(0), one.PAL.rgbG(0), one.PAL.rgbB(0)), want[0]) << l.name;
  EXPECT_EQ(ctest::Rgb(one.PAL.rgbR(1), one.PAL.rgbG(1), one.PAL.rgbB(1)), want[1]) << l.name;

  for (int32_t bits : {4, 16}) {
    cDIB o;
    const std::vector<uint32_t> p = {1, 2, 3, 4};
    // The 4-bit image gets a sixteen-entry palette of kA; the 16-bit one needs none.
    ASSERT_TRUE(imgtest::MakeImage(o, 2, 2, bits, p, bits == 4 ? std::vector<uint32_t>(16, kA) : std::vector<uint32_t>{}));
    cDIBFilter fo;
    ftest::Recorder rec(fo);
    EXPECT_TRUE(l.m(fo, o)) << l.name << " " << bits;
    EXPECT_EQ(imgtest::ReadPixels(o), p) << l.name << " " << bits;
    // The look succeeds without touching the pixels. The begin spans storage rows 0 to 1 of the 2
    // x 2 image, and every look but Comic also raises the closing Progress at 1.
    EXPECT_EQ(rec.Text(), l.name == "Comic" ? "B(0,1) E" : "B(0,1) P(1) E") << l.name << " " << bits;
  }
}

// The look's name becomes each test's name, so names must be unique and use only letters, digits
// and underscores, as googletest requires.
INSTANTIATE_TEST_SUITE_P(All, ColourLooks, ::testing::ValuesIn(Looks()),
                         [](const ::testing::TestParamInfo<Look>& i) { return i.param.name; });

// Table entries seen through pixels that read one entry each.
TEST(ColourLookTables, Entries) {
  // One table entry read back through a single pixel: the look, the input pixel, the byte to read
  // and its expected value.
  struct Case {
    const char* what;
    Member m;
    uint32_t in;
    int channel;  // 16 red, 8 green, 0 blue
    uint32_t want;
  };
  const Member liquid = [](cDIBFilter& f, cDIB& d) { return f.Liquid(d); };        // R' = S[|G - B|]
  const Member spotted = [](cDIBFilter& f, cDIB& d) { return f.Spotted(d); };      // N per channel
  const Member wet = [](cDIBFilter& f, cDIB& d) { return f.WetPaper(d); };         // W per channel
  const Member unreal = [](cDIBFilter& f, cDIB& d) { return f.UnReal(d); };        // R' = U(G, B)
  const Member spooky = [](cDIBFilter& f, cDIB& d) { return f.Spooky(d); };        // G' = H(R, G)
  const Member yellow = [](cDIBFilter& f, cDIB& d) { return f.Yellow(d); };        // G' = S[R' + B']
  // Inputs are chosen so the read channel depends on one entry. For example, Liquid on Rgb(0, 7,
  // 0) has |G - B| = 7 and reads S[7] = 0 in red, while 8 already gives 1.
  const std::vector<Case> cases = {
      {"S[7]", liquid, Rgb(0, 7, 0), 16, 0},        {"S[8]", liquid, Rgb(0, 8, 0), 16, 1},
      {"S[11]", liquid, Rgb(0, 11, 0), 16, 1},      {"S[100]", liquid, Rgb(0, 100, 0), 16, 80},
      {"S[177]", liquid, Rgb(0, 177, 0), 16, 251},  {"S[178]", liquid, Rgb(0, 178, 0), 16, 255},
      {"S[510]", yellow, Rgb(0, 255, 0), 8, 255},
      {"N[1]", spotted, Rgb(1, 1, 1), 16, 1},       {"N[2]", spotted, Rgb(2, 2, 2), 8, 2},
      {"N[3]", spotted, Rgb(3, 3, 3), 0, 0},        {"N[7]", spotted, Rgb(7, 7, 7), 16, 5},
      {"N[8]", spotted, Rgb(8, 8, 8), 16, 8},       {"N[14]", spotted, Rgb(14, 14, 14), 16, 14},
      {"N[33]", spotted, Rgb(33, 33, 33), 16, 33},  {"N[100]", spotted, Rgb(100, 100, 100), 16, 0},
      {"W[1]", wet, Rgb(1, 1, 1), 16, 55},          {"W[2]", wet, Rgb(2, 2, 2), 16, 60},
      {"W[3]", wet, Rgb(3, 3, 3), 16, 12},          {"W[4]", wet, Rgb(4, 4, 4), 16, 52},
      {"W[100]", wet, Rgb(100, 100, 100), 16, 132}, {"W[200]", wet, Rgb(200, 200, 200), 16, 255},
      {"U(0,0)", unreal, Rgb(0, 0, 0), 16, 20},     {"U(1,1)", unreal, Rgb(0, 1, 1), 16, 108},
      {"U(255,1)", unreal, Rgb(0, 255, 1), 16, 145}, {"U(1,255)", unreal, Rgb(0, 1, 255), 16, 20},
      {"U(20,0)", unreal, Rgb(0, 20, 0), 16, 145},  {"U(128,255)", unreal, Rgb(0, 128, 255), 16, 76},
      {"H(0,1)", spooky, Rgb(0, 1, 0), 8, 0},       {"H(0,3)", spooky, Rgb(0, 3, 0), 8, 2},
      {"H(0,5)", spooky, Rgb(0, 5, 0), 8, 2},       {"H(0,255)", spooky, Rgb(0, 255, 0), 8, 128},
      {"H(200,255)", spooky, Rgb(200, 255, 0), 8, 255},
      {"P1(8,8)", BrownOf(128), Rgb(0, 8, 8), 16, 0}, {"P1(24,8)", BrownOf(128), Rgb(0, 24, 8), 16, 2},
      {"P1(255,255)", BrownOf(128), Rgb(0, 255, 255), 16, 255},
      // Retro from black: n = 0, so K(0, 0) = 1 is the new blue.
      {"K(0,0)", [](cDIBFilter& f, cDIB& d) { return f.Retro(d); }, 0, 0, 1},
      {"TotalEclipse G 64", [](cDIBFilter& f, cDIB& d) { return f.TotalEclipse(d); }, Rgb(9, 64, 9), 0, 64},
  };
  // Through runs the look on the one pixel; shifting by the channel and masking picks that byte.
  for (const Case& c : cases) {
    const ctest::Colours out = ctest::Through(c.m, {c.in});
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0] >> c.channel & 0xFF, c.want) << c.what;
  }
}

TEST(ColourLookFrame, BrownZeroStyleAndAquarelTwice) {
  // pStyle 0 is taken as 1 and left so: red becomes min(G B, 255).
  cDIB d;
  ASSERT_TRUE(imgtest::MakeImage(d, 2, 1, 24, {Rgb(0, 3, 4), Rgb(0, 20, 30)}));
  cDIBFilter f;
  int32_t style = 0;
  ASSERT_TRUE(f.Brown(d, style));
  EXPECT_EQ(style, 1);
  // 3 x 4 = 12 stays below 255, while 20 x 30 = 600 is cut to 255.
  EXPECT_EQ(imgtest::ReadPixels(d)[0] >> 16, 12u);
  EXPECT_EQ(imgtest::ReadPixels(d)[1] >> 16, 255u);
  // Aquarel halves (128, 127, 0) to (64, 64, 0), then doubles it.
  const Member aq = [](cDIBFilter& f2, cDIB& d2) { return f2.Aquarel(d2) && f2.Aquarel(d2); };
  // The && skips the second run if the first fails, and the expected colour needs both runs.
  ctest::ExpectColours(aq, {{kC, Rgb(128, 128, 0)}}, "Aquarel twice");
}

TEST(ColourLookFrame, Events) {
  // Storage rows 35 to 100 of a 120-row image: picture rows 19 to 84.
  cDIB d;
  ASSERT_TRUE(imgtest::MakeImage(d, 2, 120, 24, std::vector<uint32_t>(240, kA)));
  cDIBFilter f;
  ftest::Recorder rec(f);
  // Picture rows 19 to 84 of 120 become storage rows 119 - 84 = 35 to 119 - 19 = 100, the span the
  // begin event reports.
  f.SetProcessArea(0, 0, 19, 84);
  ASSERT_TRUE(f.Heat(d));
  // Progress comes at storage rows 40 and 80 inside the span, then once more at its last row 100.
  // Comic raises no closing Progress.
  EXPECT_EQ(rec.Text(), "B(35,100) P(40) P(80) P(100) E");
  rec.log.clear();
  ASSERT_TRUE(f.Comic(d));
  EXPECT_EQ(rec.Text(), "B(35,100) P(40) P(80) E");
  rec.log.clear();
  f.DisableProgress = true;
  // With DisableProgress set, the begin and end events go, but the Progress events stay.
  ASSERT_TRUE(f.Ice(d));
  EXPECT_EQ(rec.Text(), "P(40) P(80) P(100)");
  // An 8-bit image: only the closing Progress.
  rec.log.clear();
  f.DisableProgress = false;
  cDIB p;
  // An 8-bit image is recoloured through its two-entry palette. The begin carries the same span,
  // and only the closing Progress at 100 follows.
  ASSERT_TRUE(imgtest::MakeImage(p, 2, 120, 8, std::vector<uint32_t>(240, 1), {kA, kB}));
  ASSERT_TRUE(f.Yellow(p));
  EXPECT_EQ(rec.Text(), "B(35,100) P(100) E");
}

TEST(ColourLookFrame, NoImage) {
  cDIB d;
  cDIBFilter f;
  ftest::Recorder rec(f);
  // The area goes in unchecked. With no image both looks return false before raising any event,
  // leaving the style at 0 and rLeft and rRight as set.
  f.SetProcessArea(-5, -1, 3, 0);
  int32_t style = 0;
  EXPECT_FALSE(f.Afrika(d));
  EXPECT_FALSE(f.Brown(d, style));
  EXPECT_EQ(style, 0);
  EXPECT_TRUE(rec.log.empty());
  EXPECT_EQ(f.rLeft, -5);
  EXPECT_EQ(f.rRight, -1);
}

}  // namespace
