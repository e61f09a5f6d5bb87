// The colour routines: HLS values worked by hand, round trips, brightening
// and ramps.
#include <gtest/gtest.h>

#include "Controls/buttons/mColor.h"
#include "platform/gdi/syscolor.h"

using namespace mColor;

// Hue runs on a scale where red is 0, yellow 1, green 2, cyan 3, blue 4 and magenta -1; saturation
// and lightness are fractions, and lightness is (max + min) / 2, so grey 128 gives 128/255.
TEST(ColourRoutines, HlsOfKnownColours) {
  struct Case { uint8_t r, g, b; float h, s, l; } cases[] = {
      {255, 0, 0, 0.0f, 1.0f, 0.5f},          // red
      {255, 0, 255, -1.0f, 1.0f, 0.5f},       // magenta: red tested first
      {0, 255, 0, 2.0f, 1.0f, 0.5f},          // green
      {0, 0, 255, 4.0f, 1.0f, 0.5f},          // blue
      {255, 255, 0, 1.0f, 1.0f, 0.5f},        // yellow
      {128, 128, 128, 0.0f, 0.0f, 128 / 255.0f},
      // (0, 128, 255): l = 0.5, s = 1, h = 4 + (0 - 128/255) / 1
      {0, 128, 255, 4.0f - 128 / 255.0f, 1.0f, 0.5f},
      // (64, 32, 32): max .25098, min .12549, l = .18824, s = .12549 / .37647 = 1/3, h = 0
      {64, 32, 32, 0.0f, 1.0f / 3.0f, 96 / 510.0f},
  };
  for (const Case& c : cases) {
    float h, s, l;
    RGBToHLS(c.r, c.g, c.b, h, s, l);
    EXPECT_NEAR(h, c.h, 1e-5) << int(c.r) << "," << int(c.g) << "," << int(c.b);
    EXPECT_NEAR(s, c.s, 1e-5);
    EXPECT_NEAR(l, c.l, 1e-5);
  }
  uint8_t R, G, B;
  // A negative hue is accepted on the way back: -1 gives magenta again.
  HLSToRGB(-1.0f, 1.0f, 0.5f, R, G, B);
  EXPECT_EQ((std::array<int, 3>{R, G, B}), (std::array<int, 3>{255, 0, 255}));
  HLSToRGB(3.0f, 1.0f, 0.25f, R, G, B);  // cyan at quarter lightness: lo 0, hi .5
  EXPECT_EQ((std::array<int, 3>{R, G, B}), (std::array<int, 3>{0, 128, 128}));
}

// A step of 15 reaches both 0 and 255 (255 = 17 x 15), so the extreme channels are covered; ASSERT
// stops at the first mismatch rather than reporting thousands.
TEST(ColourRoutines, HlsRoundTripsOverAColourGrid) {
  for (int r = 0; r < 256; r += 15)
    for (int g = 0; g < 256; g += 15)
      for (int b = 0; b < 256; b += 15) {
        float h, s, l;
        uint8_t R, G, B;
        RGBToHLS(r, g, b, h, s, l);
        HLSToRGB(h, s, l, R, G, B);
        ASSERT_EQ((std::array<int, 3>{R, G, B}), (std::array<int, 3>{r, g, b}));
      }
}

TEST(ColourRoutines, BrightenColor) {
  // Black stays black for any amount, since a lightness of zero stays zero when scaled.
  for (int16_t a : {-160, -40, 10, 128}) EXPECT_EQ(BrightenColor(0, a), 0u);
  EXPECT_EQ(BrightenColor(0xFFFFFF, 40), 0xFFFFFFu);
  // Grey 128: l = 128/255; x 1.5 = 192/255, x 0.5 = 64/255.
  EXPECT_EQ(BrightenColor(0x808080, 120), 0xC0C0C0u);
  // Amount 120 scales lightness by 1.5 and -120 by 0.5, so grey 128 becomes 192 and 64.
  EXPECT_EQ(BrightenColor(0x808080, -120), 0x404040u);
  // Pure red (l .5) at +120: l .75, s 1: lo = .5, hi = 1 -> (255, 128, 128).
  EXPECT_EQ(BrightenColor(0x0000FF, 120), 0x8080FFu);
}

TEST(ColourRoutines, MakeColorRamp) {
  // A ramp of n entries steps by (end - start) / n from the start and never reaches the end
  // colour; each step is rounded, so 63.75 gives 64 and 191.25 gives 191.
  EXPECT_EQ(MakeColorRamp(0, 0xFFFFFF, 2), (std::vector<uint32_t>{0, 0x808080}));
  // Red 0 to 255 in 4: steps of 63.75 -> 0, 63.75, 127.5, 191.25.
  EXPECT_EQ(MakeColorRamp(0, 0xFF, 4), (std::vector<uint32_t>{0, 64, 128, 191}));
  EXPECT_EQ(MakeColorRamp(0x102030, 0x102030, 3), (std::vector<uint32_t>{0x102030, 0x102030, 0x102030}));
  EXPECT_TRUE(MakeColorRamp(0, 0xFFFFFF, 0).empty());
}

TEST(ColourRoutines, TranslateSysColor) {
  // The high bit marks a system colour whose index sits in the low bits (0x12 is 18); values
  // without it pass through unchanged.
  EXPECT_EQ(TranslateSysColor(0x80000005), plat::GetSysColor(5));
  EXPECT_EQ(TranslateSysColor(0x80000012), plat::GetSysColor(18));
  EXPECT_EQ(TranslateSysColor(0x00FF8000), 0x00FF8000u);
}
