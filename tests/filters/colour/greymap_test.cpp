// Grey and tone mappings.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "image/cDIBPal.h"
#include "tests/filters/colour/colour_test_util.h"
#include "tests/filters/frame/filter_test_util.h"
#include "tests/support/image/dib_fixtures.h"

namespace {

using ctest::Rgb;
using ftest::Grey;

// Mode picks one of five weight sets. A gamma of zero or below selects the mode's default: 1.8 for
// modes 2 and 3, 2.2 otherwise, as the formula test models.
ctest::Member Greyscale(int32_t mode, float gamma) {
  return [=](cDIBFilter& f, cDIB& d) { return f.灰度(d, mode, gamma); };
}
// The colour is in 0x00BBGGRR order; each pixel's luminance scales it.
ctest::Member Colourize(uint32_t c) {
  return [=](cDIBFilter& f, cDIB& d) { return f.灰阶着色(d, c); };
}
ctest::Member FalseColour() {
  return [](cDIBFilter& f, cDIB& d) { return f.灰阶转彩色(d); };
}
ctest::Member FalseColourHLS() {
  return [](cDIBFilter& f, cDIB& d) { return f.灰阶转彩色_HSL(d); };
}
// Each pixel's luminance indexes t.
ctest::Member Gradient(const cDIBFilter::GradientTable& t) {
  return [=](cDIBFilter& f, cDIB& d) { return f.渐变映射(d, t); };
}
ctest::Member Tone1(uint32_t c) {
  return [=](cDIBFilter& f, cDIB& d) { return f.色调1(d, c); };
}
// The temporary shared_ptr lives until the end of the full expression, so the dereferenced palette
// stays valid for the whole call.
ctest::Member Tone2(uint32_t c) {
  return [=](cDIBFilter& f, cDIB& d) { return f.色调2(d, c, *std::make_shared<cDIBPal>()); };
}

TEST(GreyMap, WorkingSpaces) {
  // Y = weights . channel^g, grey = Y^(1/g) (1/g in single precision).
  struct Case {
    int32_t mode;
    uint32_t red, green, blue, mixed;  // greys of pure red, green, blue and (200, 100, 50)
  };
  const Case cases[] = {
      {0, 126, 219, 77, 128},  // 126.150, 218.963, 77.214, 127.541
      {1, 147, 206, 79, 137},  // 146.921, 206.308, 78.703, 137.341
      {2, 117, 204, 64, 127},  // 116.626, 204.472, 64.106, 127.461
      {3, 124, 202, 57, 131},  // 124.468, 202.112, 56.802, 131.405
      {4, 129, 219, 71, 129},  // 128.892, 219.283, 70.714, 129.120
  };
  ctest::Colours greys;
  // All 256 greys must map to themselves in every mode and at both gammas tried.
  for (uint32_t v = 0; v < 256; ++v) greys.push_back(Grey(v));
  for (const Case& c : cases) {
    const std::string what = "mode " + std::to_string(c.mode);
    ctest::ExpectColours(Greyscale(c.mode, 0),
                         {{Rgb(255, 0, 0), Grey(c.red)},
                          {Rgb(0, 255, 0), Grey(c.green)},
                          {Rgb(0, 0, 255), Grey(c.blue)},
                          {Rgb(200, 100, 50), Grey(c.mixed)}},
                         what);
    EXPECT_EQ(ctest::Through(Greyscale(c.mode, 0), greys), greys) << what;
    EXPECT_EQ(ctest::Through(Greyscale(c.mode, -3), greys), greys) << what;
  }
  // An explicit gamma of 1 is linear: 0.2126 x 255 = 54.2.
  ctest::ExpectColours(Greyscale(0, 1), {{Rgb(255, 0, 0), Grey(54)}}, "gamma 1");
  // Outside 0..4 nothing changes.
  const ctest::Colours s = ctest::Sample();
  bool ok = false;
  EXPECT_EQ(ctest::Through(Greyscale(5, 0), s, &ok), s);
  EXPECT_TRUE(ok);
  EXPECT_EQ(ctest::Through(Greyscale(-1, 0), s), s);
}

// The grey straight from the formula, pixel by pixel, for many colours and
// gammas.
TEST(GreyMap, FormulaOverManyColours) {
  // The five weight sets, in mode order, that the filter is expected to use.
  const double w[5][3] = {{0.2126, 0.7152, 0.0722}, {0.2973, 0.6274, 0.0753}, {0.2446, 0.6720, 0.0833},
                          {0.2750, 0.6581, 0.0670}, {0.2229, 0.7175, 0.0595}};
  ctest::Colours in;
  // 4000 noise colours with the alpha byte stripped.
  for (uint32_t v : ftest::Noise(4000, 1, 3)) in.push_back(v & 0xFFFFFF);
  for (int32_t mode = 0; mode < 5; ++mode) {
    for (float gamma : {0.0f, 0.45f, 1.0f, 2.4f, 3.0f}) {
      const float g = gamma > 0 ? gamma : (mode == 2 || mode == 3 ? 1.8f : 2.2f);
      // The inverse is computed in float and then widened, so it matches single-precision
      // rounding.
      const double inv = static_cast<double>(1.0f / g);
      // Each channel power is rounded to float, like an entry of a single-precision table.
      auto T = [&](uint32_t i) { return static_cast<double>(static_cast<float>(std::pow(double(i), double(g)))); };
      const ctest::Colours out = ctest::Through(Greyscale(mode, gamma), in);
      ASSERT_EQ(out.size(), in.size());
      for (size_t k = 0; k < in.size(); ++k) {
        const uint32_t c = in[k];
        const double Y = w[mode][0] * T(c >> 16) + w[mode][1] * T((c >> 8) & 255) + w[mode][2] * T(c & 255);
        // Rounds to nearest and caps at 255, matching the clamp for results above the byte.
        const double v = std::min(255.0, std::nearbyint(std::pow(Y, inv)));
        ASSERT_EQ(out[k], Grey(static_cast<uint32_t>(v))) << mode << " " << gamma << " " << ctest::Text(c);
      }
    }
  }
}

TEST(GreyMap, GreyBeyondTheByte) {
  // Gamma 20: from 84^20 up the powers exceed the single range, the table
  // holds infinity and the grey is taken as 255; smaller values still work.
  ctest::ExpectColours(Greyscale(0, 20),
                       {{0xFFFFFF, 0xFFFFFF}, {Grey(100), 0xFFFFFF}, {Grey(1), Grey(1)}, {0, 0}, {Grey(50), Grey(50)}},
                       "gamma 20");
  // Mode 3 weighs 1.0001: with gamma 0.01 white reaches 257.6, clamped.
  ctest::ExpectColours(Greyscale(3, 0.01f), {{0xFFFFFF, 0xFFFFFF}}, "gamma 0.01");
}

// With white the result is the plain luminance grey, 76, 150 and 29 for the primaries, as 黑白
// gives.
TEST(GreyMap, ColourizeAndFalseColour) {
  ctest::ExpectColours(Colourize(0xFFFFFF),
                       {{Rgb(255, 0, 0), Grey(76)}, {Rgb(0, 255, 0), Grey(150)}, {Rgb(0, 0, 255), Grey(29)}},
                       "white: luminance greys");
  ctest::ExpectColours(Colourize(0), {{0xFFFFFF, 0}, {Rgb(1, 2, 3), 0}}, "black");
  // 0x0080FF is orange (red 255, green 128): luminance 100 gives 100, 50.196, 0.
  ctest::ExpectColours(Colourize(0x0080FF), {{Grey(100), Rgb(100, 50, 0)}}, "orange");
  // The grey level walks blue, cyan, green, yellow, red in four quarters of 64 levels; 64 and 192
  // give pure cyan and pure yellow.
  ctest::ExpectColours(FalseColour(),
                       {{Grey(0), Rgb(0, 0, 255)},
                        {Grey(63), Rgb(0, 252, 255)},
                        {Grey(64), Rgb(0, 255, 255)},
                        {Grey(127), Rgb(0, 255, 3)},
                        {Grey(128), Rgb(1, 255, 0)},
                        {Grey(191), Rgb(253, 255, 0)},
                        {Grey(192), Rgb(255, 255, 0)},
                        {Grey(255), Rgb(255, 3, 0)}},
                       "灰阶转彩色");
  // Black and white map to themselves; other greys take colours along the lightness.
  ctest::ExpectColours(FalseColourHLS(),
                       {{0, 0},
                        {0xFFFFFF, 0xFFFFFF},
                        {Grey(64), Rgb(80, 48, 64)},
                        {Grey(128), Rgb(192, 65, 64)},
                        {Grey(192), Rgb(239, 193, 145)}},
                       "灰阶转彩色_HSL");
}

TEST(GreyMap, GradientAndTones) {
  cDIBFilter::GradientTable t;
  for (uint32_t i = 0; i < 256; ++i) t[i] = i << 16 | (255 - i);  // blue i, red 255 - i
  // Pure red has luminance 76, and entry 76 holds blue 76 and red 179.
  ctest::ExpectColours(Gradient(t),
                       {{Grey(0), Rgb(255, 0, 0)}, {Grey(200), Rgb(55, 0, 200)}, {Rgb(255, 0, 0), Rgb(179, 0, 76)}},
                       "渐变映射");
  // Tone 1 runs from the colour to white, tone 2 from black to the colour.
  ctest::ExpectColours(Tone1(0),
                       {{Rgb(1, 0, 0), 0},
                        {Rgb(1, 1, 0), Grey(1)},
                        {Rgb(255, 128, 0), Grey(128)},
                        {0xFFFFFF, 0xFFFFFF}},
                       "tone 1 black");
  ctest::ExpectColours(Tone1(0xFFFFFF), {{0, 0xFFFFFF}, {Rgb(10, 200, 30), 0xFFFFFF}}, "tone 1 white");
  // Black becomes red, white stays white, and grey 60 keeps its level in green and blue.
  ctest::ExpectColours(Tone1(0x0000FF), {{0, Rgb(255, 0, 0)}, {0xFFFFFF, 0xFFFFFF}, {Grey(60), Rgb(255, 60, 60)}},
                       "tone 1 red");
  ctest::ExpectColours(Tone2(0xFFFFFF),
                       {{Rgb(1, 1, 0), Grey(1)}, {Rgb(255, 128, 0), Grey(128)}, {0xFFFFFF, 0xFFFFFF}},
                       "tone 2 white");
  ctest::ExpectColours(Tone2(0), {{0xFFFFFF, 0}, {Rgb(9, 8, 7), 0}}, "tone 2 black");
  // 0xFF8000 in 0x00BBGGRR order is azure (0, 128, 255); grey 60 scales it to (0, 30, 60).
  ctest::ExpectColours(Tone2(0xFF8000), {{0xFFFFFF, Rgb(0, 128, 255)}, {Grey(60), Rgb(0, 30, 60)}}, "tone 2 azure");
}

TEST(GreyMap, DepthsPaletteAndAlpha) {
  cDIBFilter::GradientTable t;
  for (uint32_t i = 0; i < 256; ++i) t[i] = (i * 0x010203u) & 0xFFFFFF;
  // keepClear: transparent pixels stay. palette8: 8-bit palettes are mapped. on1bit: both 1-bit
  // palette entries are mapped.
  const struct {
    const char* name;
    ctest::Member m;
    bool keepClear, palette8, on1bit;
  } members[] = {
      {"灰度", Greyscale(1, 0), false, false, true},
      {"灰阶着色", Colourize(0x3366CC), true, true, false},
      {"灰阶转彩色", FalseColour(), true, true, false},
      {"灰阶转彩色_HSL", FalseColourHLS(), false, true, false},
      {"渐变映射", Gradient(t), true, true, false},
      {"色调1", Tone1(0x3366CC), true, true, true},
      {"色调2", Tone2(0x3366CC), true, true, true},
  };
  for (const auto& c : members) {
    if (c.palette8) ctest::ExpectPaletteMatchesPixels(c.m, c.name);
    ctest::ExpectTransparentPixels(c.m, c.keepClear, c.name);
    // 8 bits for 灰度 and 1 bit for the others that skip it: unchanged, true.
    const int32_t bits = c.palette8 ? 1 : 8;
    cDIB d;
    ASSERT_TRUE(imgtest::MakeImage(d, 2, 1, bits, {0, 1}, {Rgb(200, 10, 10), Rgb(10, 20, 30)}));
    cDIBFilter f;
    ftest::Recorder rec(f);
    // 渐变映射 is the only member that refuses a 1-bit image, returning false with no events.
    const bool gradientOn1bit = bits == 1 && std::string(c.name) == "渐变映射";
    EXPECT_EQ(c.m(f, d), !gradientOn1bit) << c.name;
    // 灰阶转彩色_HSL ends without the closing progress report.
    const bool closes = std::string(c.name) != "灰阶转彩色_HSL";
    EXPECT_EQ(rec.Text(), gradientOn1bit ? "" : closes ? "B(0,0) P(0) E" : "B(0,0) E") << c.name;
    if (!c.on1bit || bits == 8) {
      // Entry 0, given as (200, 10, 10), reads back as 0x0A0AC8 in 0x00BBGGRR order, that is
      // unchanged.
      EXPECT_EQ(d.PAL.GetRGB(0), 0x0A0AC8) << c.name;
    }
  }
  // 1-bit palettes of the members that map them: both entries.
  for (const auto& c : members) {
    if (!c.on1bit) continue;
    const ctest::Colours pal = {Rgb(200, 10, 10), Rgb(10, 20, 30)};
    // The expected palette comes from running the member over the two palette colours as pixels.
    const ctest::Colours want = ctest::Through(c.m, pal);
    cDIB d;
    ASSERT_TRUE(imgtest::MakeImage(d, 2, 1, 1, {0, 1}, pal));
    cDIBFilter f;
    EXPECT_TRUE(c.m(f, d));
    for (uint8_t e = 0; e < 2; ++e)
      EXPECT_EQ(Rgb(d.PAL.rgbR(e), d.PAL.rgbG(e), d.PAL.rgbB(e)), want[e]) << c.name;
  }
}

}  // namespace
