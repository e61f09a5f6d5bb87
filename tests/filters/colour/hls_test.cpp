#include <gtest/gtest.h>

#include "filters/frame/cDIBFilter.h"

namespace {

struct HlsCase {
  uint8_t r, g, b;
  float h, s, l;
};

TEST(HLS, PrimariesSecondariesAndGreys) {
  const HlsCase cases[] = {
      {0, 0, 0, 0, 0, 0},           {255, 255, 255, 0, 0, 1},   {128, 128, 128, 0, 0, 128 / 255.0f},
      {255, 0, 0, 0, 1, 0.5f},      {0, 255, 0, 2, 1, 0.5f},    {0, 0, 255, 4, 1, 0.5f},
      {255, 255, 0, 1, 1, 0.5f},    {0, 255, 255, 3, 1, 0.5f},  {255, 0, 255, -1, 1, 0.5f},
  };
  cDIBFilter f;
  for (const HlsCase& c : cases) {
    float h = 9, s = 9, l = 9;
    f.qRGBtoHLS(c.r, c.g, c.b, h, s, l);
    EXPECT_FLOAT_EQ(h, c.h) << int(c.r) << "," << int(c.g) << "," << int(c.b);
    EXPECT_FLOAT_EQ(s, c.s) << int(c.r) << "," << int(c.g) << "," << int(c.b);
    EXPECT_FLOAT_EQ(l, c.l) << int(c.r) << "," << int(c.g) << "," << int(c.b);
    uint8_t R = 1, G = 1, B = 1;
    f.qHLStoRGB(h, s, l, R, G, B);
    EXPECT_EQ(R, c.r);
    EXPECT_EQ(G, c.g);
    EXPECT_EQ(B, c.b);
  }
}

TEST(HLS, BackConversionEdges) {
  cDIBFilter f;
  struct {
    float h, s, l;
    uint8_t r, g, b;
  } const cases[] = {
      {-1, 1, 0.5f, 255, 0, 255},  // magenta both ways round
      {5, 1, 0.5f, 255, 0, 255},
      {0, 1, 0.5f, 255, 0, 0},
      {3.7f, 0, 0.5f, 128, 128, 128},  // 127.5 goes to the even 128
      {2.5f, 0.6f, 1, 255, 255, 255},  // lightness 1 is white
      {0.5f, 1, 0.25f, 128, 64, 0},    // 127.5 -> 128, 63.75 -> 64
  };
  for (const auto& c : cases) {
    uint8_t R = 1, G = 1, B = 1;
    f.qHLStoRGB(c.h, c.s, c.l, R, G, B);
    EXPECT_EQ(R, c.r) << c.h << " " << c.s << " " << c.l;
    EXPECT_EQ(G, c.g) << c.h << " " << c.s << " " << c.l;
    EXPECT_EQ(B, c.b) << c.h << " " << c.s << " " << c.l;
  }
  EXPECT_EQ(f.HSVToColor(), 0);
}

}  // namespace
