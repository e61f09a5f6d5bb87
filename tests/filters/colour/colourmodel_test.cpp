// Colour model conversions: each model's table of worked values.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "filters/frame/cDIBFilter.h"

namespace {

struct FloatCase {
  uint8_t r, g, b;
  float x, y, z;
};

void ExpectNear(float got, float want, const char* what) {
  EXPECT_NEAR(got, want, 5e-5 * std::max(1.0f, std::fabs(want))) << what;
}

TEST(ColourModel, HunterLabTable) {
  // Worked by hand from X = .607R + .174G + .201B, Y = .299R + .587G + .114B,
  // Z = .066G + 1.117B on the 0..255 scale; L = 10 sqrt(Y).
  const FloatCase cases[] = {
      {0, 0, 0, 0, 0, 0},
      {255, 255, 255, 159.687195f, 0.458302f, -0.223674f},
      {255, 0, 0, 87.318382f, 163.610992f, 61.122868f},
      {10, 200, 30, 111.269943f, -119.485100f, 52.999615f},
      {0, 0, 255, 53.916603f, 75.334267f, -275.480408f},
      {0, 255, 0, 122.345818f, -149.370285f, 77.486092f},
      {128, 128, 128, 113.137085f, 0.324703f, -0.158471f},
      {200, 100, 50, 111.445053f, 43.382141f, 44.787449f},
  };
  cDIBFilter f;
  for (const FloatCase& c : cases) {
    float L = -1, a = -1, b = -1;
    f.qRGBtoHunterLab(c.r, c.g, c.b, L, a, b);
    const std::string at = std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
    ExpectNear(L, c.x, ("L " + at).c_str());
    ExpectNear(a, c.y, ("a " + at).c_str());
    ExpectNear(b, c.z, ("b " + at).c_str());
    // Every colour here comes back unchanged.
    uint8_t R = 1, G = 1, B = 1;
    f.qHunterLabtoRGB(L, a, b, R, G, B);
    EXPECT_EQ(R, c.r) << at;
    EXPECT_EQ(G, c.g) << at;
    EXPECT_EQ(B, c.b) << at;
  }
  // Out of range and not-a-number values give bytes 255 and 0.
  uint8_t R = 1, G = 1, B = 1;
  f.qHunterLabtoRGB(400, 0, 0, R, G, B);
  EXPECT_EQ(R + G + B, 3 * 255);
  f.qHunterLabtoRGB(std::numeric_limits<float>::quiet_NaN(), 0, 0, R, G, B);
  EXPECT_EQ(R + G + B, 0);
  f.qHunterLabtoRGB(50, std::numeric_limits<float>::infinity(), 0, R, G, B);
  EXPECT_EQ(R, 255);
  EXPECT_EQ(G, 0);
}

}  // namespace
