// Hue, saturation and lightness shifts, the hue of one colour, the
// complementary colour.
#include <gtest/gtest.h>

#include <array>

#include "tests/filters/colour/colour_test_util.h"
#include "tests/filters/frame/filter_test_util.h"
#include "tests/support/image/dib_fixtures.h"

namespace {

using ctest::Rgb;

ctest::Member Shift(float h, float s, float l) {
  return [=](cDIBFilter& f, cDIB& d) { return f.调整色相(d, h, s, l); };
}

// The 21 amounts of the range member: all, red, yellow, green, cyan, blue,
// magenta (h, s, l each).
using Ranges = std::array<float, 21>;
ctest::Member ByRange(const Ranges& a) {
  return [=](cDIBFilter& f, cDIB& d) {
    return f.调整色相_多通道(d, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9], a[10],
                             a[11], a[12], a[13], a[14], a[15], a[16], a[17], a[18], a[19], a[20]);
  };
}

ctest::Member Tone(int32_t c) {
  return [=](cDIBFilter& f, cDIB& d) { return f.色调3(d, c); };
}

ctest::Member Complement() {
  return [](cDIBFilter& f, cDIB& d) { return f.补色(d); };
}

TEST(Hue, ShiftValues) {
  const uint32_t red = Rgb(255, 0, 0);
  ctest::ExpectColours(Shift(2, 0, 0), {{red, Rgb(0, 255, 0)}}, "hue +2");
  ctest::ExpectColours(Shift(-2, 0, 0), {{red, Rgb(0, 0, 255)}}, "hue -2 wraps to 4");
  ctest::ExpectColours(Shift(0, -1, 0), {{red, Rgb(128, 128, 128)}}, "saturation -1");
  ctest::ExpectColours(Shift(0, 0, 1), {{red, 0xFFFFFF}, {Rgb(10, 20, 30), 0xFFFFFF}, {0, 0xFFFFFF}},
                       "lightness +1");
  ctest::ExpectColours(Shift(0, 0, -1), {{red, 0}, {Rgb(10, 20, 30), 0}, {0xFFFFFF, 0}},
                       "lightness -1");
  // A grey has hue 0 and saturation 0: saturation 0.5 and hue 2 make it green;
  // l = 100/255, m1 = l/2, m2 = 3l/2.
  ctest::ExpectColours(Shift(2, 0.5f, 0), {{Rgb(100, 100, 100), Rgb(50, 150, 50)}}, "grey");
  ctest::ExpectColours(Shift(0, 0.5f, 0), {{Rgb(100, 100, 100), Rgb(150, 50, 50)}}, "grey, hue 0");
  // Magenta (hue -1) by -1: -2 wraps to 4 (blue); cyan (3) by +3: 6 wraps to 0 (red).
  ctest::ExpectColours(Shift(-1, 0, 0), {{Rgb(255, 0, 255), Rgb(0, 0, 255)}}, "magenta -1");
  ctest::ExpectColours(Shift(3, 0, 0), {{Rgb(0, 255, 255), red}}, "cyan +3");
  // Beyond one turn the single wrap leaves hue 7: each channel is limited
  // to 1 on the way back, so red comes out magenta.
  ctest::ExpectColours(Shift(13, 0, 0), {{red, Rgb(255, 0, 255)}}, "hue +13");
}

TEST(Hue, ZeroAmountsLeaveEveryColour) {
  const ctest::Colours s = ctest::Sample();
  EXPECT_EQ(ctest::Through(Shift(0, 0, 0), s), s);
  EXPECT_EQ(ctest::Through(ByRange({}), s), s);
}

// Each range's amounts reach exactly the colours of its condition, and
// there they act as the plain shift does.
TEST(Hue, RangeConditions) {
  struct Range {
    const char* name;
    bool (*member)(uint8_t r, uint8_t g, uint8_t b, uint8_t mx, uint8_t mn);
  };
  const Range ranges[6] = {
      {"red", [](uint8_t r, uint8_t, uint8_t, uint8_t mx, uint8_t) { return r == mx; }},
      {"yellow", [](uint8_t, uint8_t, uint8_t b, uint8_t, uint8_t mn) { return b == mn; }},
      {"green", [](uint8_t, uint8_t g, uint8_t, uint8_t mx, uint8_t) { return g == mx; }},
      {"cyan", [](uint8_t r, uint8_t, uint8_t, uint8_t, uint8_t mn) { return r == mn; }},
      {"blue", [](uint8_t, uint8_t, uint8_t b, uint8_t mx, uint8_t) { return b == mx; }},
      {"magenta", [](uint8_t, uint8_t g, uint8_t, uint8_t, uint8_t mn) { return g == mn; }},
  };
  const ctest::Colours s = ctest::Sample();
  const ctest::Colours shifted = ctest::Through(Shift(1.5f, -0.25f, 0.1f), s);
  for (int k = 0; k < 6; ++k) {
    Ranges a{};
    a[3 + 3 * k] = 1.5f;
    a[4 + 3 * k] = -0.25f;
    a[5 + 3 * k] = 0.1f;
    const ctest::Colours out = ctest::Through(ByRange(a), s);
    for (size_t i = 0; i < s.size(); ++i) {
      const uint8_t r = s[i] >> 16, g = s[i] >> 8, b = s[i];
      const uint8_t mx = std::max({r, g, b}), mn = std::min({r, g, b});
      const uint32_t want = ranges[k].member(r, g, b, mx, mn) ? shifted[i] : s[i];
      EXPECT_EQ(ctest::Text(out[i]), ctest::Text(want)) << ranges[k].name << " " << ctest::Text(s[i]);
    }
  }
}

TEST(Hue, RangeAmountsAddUp) {
  Ranges a{};
  a[3] = 1;      // red
  a[6] = 0.5f;   // yellow
  a[18] = 0.5f;  // magenta
  // Pure red belongs to red, yellow and magenta: +2 turns it green; an orange
  // (red and yellow) moves by 1.5; pure blue (blue, cyan, magenta) and a
  // violet (blue, magenta) by 0.5.
  ctest::ExpectColours(ByRange(a),
                       {{Rgb(255, 0, 0), Rgb(0, 255, 0)},
                        {Rgb(255, 128, 0), ctest::Through(Shift(1.5f, 0, 0), {Rgb(255, 128, 0)})[0]},
                        {Rgb(0, 0, 255), Rgb(128, 0, 255)},
                        {Rgb(100, 0, 255), ctest::Through(Shift(0.5f, 0, 0), {Rgb(100, 0, 255)})[0]}},
                       "summed ranges");
  // A grey takes all six: saturation 0.1 each plus 0.2 overall is 0.8, hue
  // 0.5 overall only.
  Ranges g{};
  g[0] = 0.5f;
  g[1] = 0.2f;
  for (int k = 0; k < 6; ++k) g[4 + 3 * k] = 0.1f;
  ctest::ExpectColours(ByRange(g),
                       {{Rgb(100, 100, 100), ctest::Through(Shift(0.5f, 0.8f, 0), {Rgb(100, 100, 100)})[0]}},
                       "grey takes every range");
}

TEST(Hue, ToneAndComplementValues) {
  ctest::ExpectColours(Tone(255), {{Rgb(0, 255, 0), Rgb(255, 0, 0)}, {Rgb(90, 90, 90), Rgb(90, 90, 90)}},
                       "tone of red");
  ctest::ExpectColours(Tone(0x808080), {{Rgb(0, 0, 255), Rgb(255, 0, 0)}}, "tone of a grey");
  ctest::ExpectColours(Tone(0xFF0000), {{Rgb(255, 0, 0), Rgb(0, 0, 255)}, {Rgb(10, 250, 10), Rgb(10, 10, 250)}},
                       "tone of blue (0x00BBGGRR)");
  ctest::ExpectColours(Complement(),
                       {{Rgb(255, 128, 0), Rgb(0, 127, 255)},
                        {Rgb(10, 20, 30), Rgb(30, 20, 10)},
                        {Rgb(77, 77, 77), Rgb(77, 77, 77)}},
                       "complement");
}

TEST(Hue, PalettePathAndTransparentPixels) {
  const struct {
    const char* name;
    ctest::Member m;
  } members[] = {
      {"调整色相", Shift(1.25f, 0.3f, -0.1f)},
      {"调整色相_多通道", ByRange({0.1f, 0, 0, 1, 0.2f, 0, 0, 0, 0.1f, -2, 0, 0, 0, -0.5f, 0, 0, 0, 0, 0.5f,
                                   0.5f, 0.5f})},
      {"色调3", Tone(0x3080C0)},
      {"补色", Complement()},
  };
  for (const auto& c : members) {
    ctest::ExpectPaletteMatchesPixels(c.m, c.name);
    ctest::ExpectTransparentPixels(c.m, true, c.name);
  }
}

TEST(Hue, DepthsAndRefusals) {
  // 1-bit: the shifts refuse it; tone and complement map both entries.
  const ctest::Member all[] = {Shift(1, 0, 0), ByRange({1}), Tone(255), Complement()};
  for (int k = 0; k < 4; ++k) {
    cDIB d;
    ASSERT_TRUE(imgtest::MakeImage(d, 9, 1, 1, {0, 1, 0, 1, 0, 1, 0, 1, 1}, {Rgb(0, 200, 0), Rgb(10, 20, 30)}));
    cDIBFilter f;
    ftest::Recorder rec(f);
    const bool ok = all[k](f, d);
    if (k < 2) {
      EXPECT_FALSE(ok) << k;
      EXPECT_EQ(rec.Text(), "") << k;
      EXPECT_EQ(d.PAL.GetRGB(0), 0x00C800) << k;
    } else {
      EXPECT_TRUE(ok) << k;
      EXPECT_EQ(rec.Text(), "B(0,0) P(0) E") << k;
      EXPECT_EQ(d.PAL.GetRGB(1), k == 2 ? 0x0A0A1E : 0x0A141E) << k;  // 0x00BBGGRR
    }
    // No image at all: false, nothing raised.
    cDIB none;
    EXPECT_FALSE(all[k](f, none)) << k;
    EXPECT_EQ(rec.log.size(), k < 2 ? 0u : 3u) << k;
    // 4 and 16 bits stay as they are, with the events and true.
    for (int bits : {4, 16}) {
      cDIB o;
      const std::vector<uint32_t> px = {1, 2, 3, 4, 5, 6};
      ASSERT_TRUE(imgtest::MakeImage(o, 3, 2, bits, px, bits == 4 ? std::vector<uint32_t>(16, 0x405060) : ctest::Colours{}));
      ftest::Recorder r2(f);
      EXPECT_TRUE(all[k](f, o)) << k << " " << bits;
      EXPECT_EQ(r2.Text(), "B(0,1) P(1) E") << k << " " << bits;
      EXPECT_EQ(imgtest::ReadPixels(o), px);
      if (bits == 4) {
        EXPECT_EQ(o.PAL.GetRGB(3), 0x605040);
      }
    }
  }
}

TEST(Hue, RectangleAndEvents) {
  cDIB d;
  const std::vector<uint32_t> px(5 * 90, Rgb(255, 0, 0));
  ASSERT_TRUE(imgtest::MakeImage(d, 5, 90, 24, px));
  cDIBFilter f;
  ftest::Recorder rec(f);
  f.SetProcessArea(1, 3, 2, 86);  // picture rows 2..86 = storage rows 3..87
  EXPECT_TRUE(f.调整色相(d, 2, 0, 0));
  EXPECT_EQ(rec.Text(), "B(3,87) P(40) P(80) P(87) E");
  const std::vector<uint32_t> out = imgtest::ReadPixels(d);
  for (int32_t y = 0; y < 90; ++y)
    for (int32_t x = 0; x < 5; ++x) {
      const bool inside = x >= 1 && x <= 3 && y >= 2 && y <= 86;
      ASSERT_EQ(out[static_cast<size_t>(y * 5 + x)], inside ? Rgb(0, 255, 0) : Rgb(255, 0, 0)) << x << "," << y;
    }
}

}  // namespace
