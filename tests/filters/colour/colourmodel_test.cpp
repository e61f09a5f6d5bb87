// Colour model conversions: each model's table of worked values.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "filters/frame/cDIBFilter.h"
#include "tests/filters/frame/filter_test_util.h"
#include "tests/support/image/dib_fixtures.h"

namespace {

// One input colour and the three expected model values. Which model they belong to depends on the
// table that holds them.
struct FloatCase {
  uint8_t r, g, b;
  float x, y, z;
};

void ExpectNear(float got, float want, const char* what) {
  // The tolerance is relative with a floor: for want = 159.687 it is about 0.008, and for values
  // below 1 it stays at 5e-5.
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
    // The outputs are preset to -1, so a member that skips writing one fails the check.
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
  // L = 400 is far above white's 159.69, and all three channels are held at 255.
  f.qHunterLabtoRGB(400, 0, 0, R, G, B);
  EXPECT_EQ(R + G + B, 3 * 255);
  // A not-a-number L clamps every channel to 0.
  f.qHunterLabtoRGB(std::numeric_limits<float>::quiet_NaN(), 0, 0, R, G, B);
  EXPECT_EQ(R + G + B, 0);
  // An infinite a drives red to its top and green to its bottom; blue is not checked.
  f.qHunterLabtoRGB(50, std::numeric_limits<float>::infinity(), 0, R, G, B);
  EXPECT_EQ(R, 255);
  EXPECT_EQ(G, 0);
}

using ToModel = void (cDIBFilter::*)(uint8_t, uint8_t, uint8_t, float&, float&, float&) const;
using ToRGB = void (cDIBFilter::*)(float, float, float, uint8_t&, uint8_t&, uint8_t&) const;

// One forward conversion, called through a member pointer, with its worked cases.
struct ModelTable {
  const char* name;
  ToModel to;
  std::vector<FloatCase> cases;
};

// Worked by hand from each model's formulas (RGB on the 0..255 scale).
TEST(ColourModel, ForwardTables) {
  const ModelTable tables[] = {
      {"qRGBtoYIQ", &cDIBFilter::qRGBtoYIQ, {
          {0, 0, 0, 0.0f, 0.0f, 0.0f},
          {255, 255, 255, 255.0f, 0.0f, 0.0f},
          {255, 0, 0, 76.245f, 151.98f, 54.06f},
          {10, 200, 30, 123.81f, -58.5f, -93.15f},
          {12, 34, 250, 52.046f, -82.664f, 62.512f},
      }},
      {"qRGBtoYIQ1", &cDIBFilter::qRGBtoYIQ1, {
          {0, 0, 0, 0.0f, 0.0f, 0.0f},
          {255, 255, 255, 255.0f, 0.0f, 0.0f},
          {255, 0, 0, 76.245f, 151.98f, 54.06f},
          {10, 200, 30, 123.81f, -58.5f, -93.15f},
          {12, 34, 250, 52.046f, -82.664f, 62.512f},
      }},
      {"qRGBtoCIERGB", &cDIBFilter::qRGBtoCIERGB, {
          {0, 0, 0, 0.0f, 0.0f, 0.0f},
          {255, 255, 255, 221.85f, 269.28f, 302.43f},
          {255, 0, 0, 297.585f, 36.72f, -0.255f},
          {10, 200, 30, -22.06f, 156.81f, 45.63f},
          {12, 34, 250, -28.71f, 67.08f, 283.994f},
      }},
      {"qRGBtoXYZ", &cDIBFilter::qRGBtoXYZ, {
          {0, 0, 0, 0.0f, 0.0f, 0.0f},
          {255, 255, 255, 250.41f, 255.0f, 301.665f},
          {255, 0, 0, 154.785f, 76.245f, 0.0f},
          {10, 200, 30, 46.9f, 123.81f, 46.71f},
          {12, 34, 250, 63.45f, 52.046f, 281.494f},
      }},
      {"qRGBtoXYZ_REC709", &cDIBFilter::qRGBtoXYZ_REC709, {
          {0, 0, 0, 0.0f, 0.0f, 0.0f},
          {255, 255, 255, 242.25f, 255.0f, 277.44f},
          {255, 0, 0, 105.06f, 54.315f, 4.845f},
          {10, 200, 30, 81.12f, 147.29f, 52.49f},
          {12, 34, 250, 62.116f, 44.866f, 241.774f},
      }},
      {"qRGBtoXYZ_ITU", &cDIBFilter::qRGBtoXYZ_ITU, {
          {0, 0, 0, 0.0f, 0.0f, 0.0f},
          {255, 255, 255, 242.505f, 255.0f, 277.695f},
          {255, 0, 0, 109.905f, 56.61f, 5.1f},
          {10, 200, 30, 78.05f, 145.75f, 54.37f},
          {12, 34, 250, 61.3f, 44.452f, 239.41f},
      }},
      {"qRGBtoCIELab", &cDIBFilter::qRGBtoCIELab, {
          {0, 0, 0, 0.0f, 0.0f, 0.0f},
          {255, 255, 255, 142.479f, 7.47147f, -7.66048f},
          {255, 0, 0, 89.973f, 131.477f, 155.126f},
          {10, 200, 30, 108.559f, -141.787f, 63.9187f},
          {12, 34, 250, 77.3083f, 34.7951f, -113.618f},
      }},
      {"qRGBtoUVW", &cDIBFilter::qRGBtoUVW, {
          {0, 0, 0, 46.5263f, 69.7895f, -17.0f},
          {255, 255, 255, -87.9377f, -80.232f, 718.846f},
          {255, 0, 0, 1644.58f, 225.584f, 475.051f},
          {10, 200, 30, -866.613f, 347.459f, 561.352f},
          {12, 34, 250, -325.897f, -708.111f, 416.247f},
      }},
      {"qRGBtoYUV", &cDIBFilter::qRGBtoYUV, {
          {0, 0, 0, 0.0f, 0.5f, 0.5f},
          {255, 255, 255, 255.0f, 0.5f, 0.5f},
          {255, 0, 0, 76.245f, -42.5784f, 127.952f},
          {10, 200, 30, 123.81f, -52.5027f, -80.6465f},
          {12, 34, 250, 52.046f, 112.344f, -28.0528f},
      }},
      {"qRGBtoHSI", &cDIBFilter::qRGBtoHSI, {
          {0, 0, 0, 0.0f, 0.0f, 0.0f},
          {255, 255, 255, 0.0f, 0.0f, 441.673f},
          {255, 0, 0, 0.0f, 208.207f, 147.224f},
          {10, 200, 30, 2.19032f, 147.648f, 138.564f},
          {12, 34, 250, 4.10505f, 185.996f, 170.896f},
      }},
      {"qRGBtoHSI1", &cDIBFilter::qRGBtoHSI1, {
          {0, 0, 0, 0.0f, 0.0f, 0.0f},
          {255, 255, 255, 0.0f, 0.0f, 255.0f},
          {255, 0, 0, 0.0f, 255.0f, 85.0f},
          {10, 200, 30, 0.466667f, 190.0f, 80.0f},
          {12, 34, 250, -0.190896f, 238.0f, 98.6667f},
      }},
  };
  cDIBFilter f;
  for (const ModelTable& t : tables)
    for (const FloatCase& c : t.cases) {
      float x = -7, y = -7, z = -7;
      (f.*t.to)(c.r, c.g, c.b, x, y, z);
      const std::string at = std::string(t.name) + " " + std::to_string(c.r) + "," +
                             std::to_string(c.g) + "," + std::to_string(c.b);
      ExpectNear(x, c.x, at.c_str());
      ExpectNear(y, c.y, at.c_str());
      ExpectNear(z, c.z, at.c_str());
    }
}

struct ByteCase {
  uint8_t r, g, b, R, G, B;
};
struct BackTable {
  const char* name;
  ToModel to;
  ToRGB back;
  std::vector<ByteCase> cases;
};

// Each colour to the model and back. The HSI pair is not a round trip: its
// way back puts the sine of the hue on the red axis.
TEST(ColourModel, BackTables) {
  // Each row is the input colour and then the colour expected after the forward and back members.
  // Most models return the input.
  const BackTable tables[] = {
      {"qYIQtoRGB", &cDIBFilter::qRGBtoYIQ, &cDIBFilter::qYIQtoRGB, {
          {0, 0, 0, 0, 0, 0},
          {255, 255, 255, 255, 255, 255},
          {255, 0, 0, 255, 0, 0},
          {10, 200, 30, 10, 200, 30},
          {12, 34, 250, 12, 34, 250},
      }},
      {"qYIQtoRGB1", &cDIBFilter::qRGBtoYIQ1, &cDIBFilter::qYIQtoRGB1, {
          {0, 0, 0, 0, 0, 0},
          {255, 255, 255, 255, 255, 255},
          {255, 0, 0, 255, 0, 0},
          {10, 200, 30, 10, 200, 30},
          {12, 34, 250, 12, 34, 250},
      }},
      {"qXYZtoRGB", &cDIBFilter::qRGBtoXYZ, &cDIBFilter::qXYZtoRGB, {
          {0, 0, 0, 0, 0, 0},
          {255, 255, 255, 255, 255, 255},
          {255, 0, 0, 255, 0, 0},
          {10, 200, 30, 10, 200, 30},
          {12, 34, 250, 12, 34, 250},
      }},
      {"qXYZtoRGB_REC709", &cDIBFilter::qRGBtoXYZ_REC709, &cDIBFilter::qXYZtoRGB_REC709, {
          {0, 0, 0, 0, 0, 0},
          {255, 255, 255, 255, 255, 255},
          {255, 0, 0, 255, 0, 0},
          {10, 200, 30, 10, 200, 30},
          {12, 34, 250, 12, 34, 250},
      }},
      {"qXYZtoRGB_ITU", &cDIBFilter::qRGBtoXYZ_ITU, &cDIBFilter::qXYZtoRGB_ITU, {
          {0, 0, 0, 0, 0, 0},
          {255, 255, 255, 255, 255, 255},
          {255, 0, 0, 255, 0, 0},
          {10, 200, 30, 10, 200, 30},
          {12, 34, 250, 12, 34, 250},
      }},
      {"qYUVtoRGB", &cDIBFilter::qRGBtoYUV, &cDIBFilter::qYUVtoRGB, {
          {0, 0, 0, 0, 0, 0},
          {255, 255, 255, 255, 255, 255},
          {255, 0, 0, 255, 0, 0},
          {10, 200, 30, 10, 200, 30},
          {12, 34, 250, 12, 34, 250},
      }},
      {"qHSItoRGB", &cDIBFilter::qRGBtoHSI, &cDIBFilter::qHSItoRGB, {
          {0, 0, 0, 0, 0, 0},
          {255, 255, 255, 255, 255, 255},
          {255, 0, 0, 85, 232, 0},
          {10, 200, 30, 178, 0, 92},
          {12, 34, 250, 0, 86, 236},
      }},
      {"qCIELabtoRGB", &cDIBFilter::qRGBtoCIELab, &cDIBFilter::qCIELabtoRGB, {
          {0, 0, 0, 0, 0, 0},
          {255, 255, 255, 255, 255, 255},
          {255, 0, 0, 255, 0, 0},
          {10, 200, 30, 10, 200, 30},
          {12, 34, 250, 12, 34, 250},
      }},  };
  cDIBFilter f;
  for (const BackTable& t : tables)
    for (const ByteCase& c : t.cases) {
      // The forward call writes x, y and z before the back call reads them.
      float x, y, z;
      (f.*t.to)(c.r, c.g, c.b, x, y, z);
      // The bytes are preset to 1 rather than 0, so a back member that skips a write still fails
      // on black.
      uint8_t R = 1, G = 1, B = 1;
      (f.*t.back)(x, y, z, R, G, B);
      const std::string at = std::string(t.name) + " " + std::to_string(c.r) + "," +
                             std::to_string(c.g) + "," + std::to_string(c.b);
      EXPECT_EQ(R, c.R) << at;
      EXPECT_EQ(G, c.G) << at;
      EXPECT_EQ(B, c.B) << at;
    }
}

TEST(ColourModel, WorkedValues) {
  cDIBFilter f;
  float x, y, z;
  uint8_t R, G, B, K;
  // YUV: the chroma offset of 0.5 is taken off again on the way back, so
  // an unchanged Y gives the colour back (black stays black).
  f.qRGBtoYUV(128, 128, 128, x, y, z);
  EXPECT_FLOAT_EQ(x, 128);
  EXPECT_FLOAT_EQ(y, 0.5f);
  EXPECT_FLOAT_EQ(z, 0.5f);
  const uint8_t yuvBack[][3] = {{128, 128, 128}, {0, 0, 0}, {255, 255, 255}};
  for (const auto& c : yuvBack) {
    f.qRGBtoYUV(c[0], c[1], c[2], x, y, z);
    f.qYUVtoRGB(x, y, z, R, G, B);
    EXPECT_EQ(R, c[0]);
    EXPECT_EQ(G, c[1]);
    EXPECT_EQ(B, c[2]);
  }
  // YCrCb: Cb of pure blue rounds to 256 and is held at 255.
  f.qRGBToYCrCb(0, 0, 255, R, G, B);
  EXPECT_EQ(R, 29);
  EXPECT_EQ(G, 107);
  EXPECT_EQ(B, 255);
  // With Cb held at 255, blue comes back as 29 + 1.772 x 127 = 254.0, giving 254 rather than 255.
  f.qYCrCbToRGB(29, 107, 255, R, G, B);
  EXPECT_EQ(R, 0);
  EXPECT_EQ(G, 0);
  EXPECT_EQ(B, 254);
  f.qRGBToYCrCb(128, 128, 128, R, G, B);
  EXPECT_EQ(R + G + B, 3 * 128);
  f.qYCrCbToRGB(128, 128, 128, R, G, B);
  EXPECT_EQ(R + G + B, 3 * 128);
  f.qYCrCbToRGB(250, 255, 0, R, G, B);  // beyond the cube: held to 0..255
  EXPECT_EQ(R, 255);  // 250 + 1.402 x 127
  EXPECT_EQ(G, 203);  // 250 + 0.34414 x 128 - 0.71414 x 127 = 203.35
  EXPECT_EQ(B, 23);   // 250 - 1.772 x 128 = 23.18
  // CMYK.
  const uint8_t cmyk[][7] = {{255, 0, 0, 0, 255, 255, 0},
                             {10, 20, 30, 20, 10, 0, 225},
                             {255, 255, 255, 0, 0, 0, 0},
                             {0, 0, 0, 0, 0, 0, 255}};
  // Each row is R, G, B, then C, M, Y, K. K is 255 minus the largest channel and each ink is that
  // largest channel minus its own. So (10, 20, 30) gives K = 225 and inks (20, 10, 0).
  for (const auto& c : cmyk) {
    f.qRGBtoCMYK(c[0], c[1], c[2], R, G, B, K);
    EXPECT_EQ(R, c[3]);
    EXPECT_EQ(G, c[4]);
    EXPECT_EQ(B, c[5]);
    EXPECT_EQ(K, c[6]);
    f.qCMYKtoRGB(c[3], c[4], c[5], c[6], R, G, B);
    EXPECT_EQ(R, c[0]);
    EXPECT_EQ(G, c[1]);
    EXPECT_EQ(B, c[2]);
  }
  f.qCMYKtoRGB(200, 0, 0, 100, R, G, B);  // ink and black above 255: 0, not a wrapped byte
  EXPECT_EQ(R, 0);
  EXPECT_EQ(G, 155);
  // Atan2.
  const float one = 1, zero = 0, minus = -1;
  // The first case must be exactly 0. The other two are compared as doubles within 1e-12.
  EXPECT_EQ(f.Atan2(one, zero), 0.0);
  EXPECT_NEAR(f.Atan2(one, minus), 3.14159265358979 - 0.785398163397448, 1e-12);
  EXPECT_NEAR(f.Atan2(one, one), 0.785398163397448, 1e-12);
  // HSI: red and back is (85, 232, 0).
  f.qRGBtoHSI(255, 0, 0, x, y, z);
  EXPECT_FLOAT_EQ(x, 0);
  EXPECT_NEAR(y, 208.2066f, 1e-4);
  EXPECT_NEAR(z, 147.2243f, 1e-4);
  f.qHSItoRGB(x, y, z, R, G, B);
  EXPECT_EQ(R, 85);
  EXPECT_EQ(G, 232);
  EXPECT_EQ(B, 0);
  uint8_t R1, G1, B1;
  // Both HSI back members must give identical bytes for one arbitrary HSI value.
  f.qHSItoRGB1(2.5f, 100, 200, R, G, B);
  f.qHSItoRGB(2.5f, 100, 200, R1, G1, B1);
  EXPECT_EQ(R, R1);
  EXPECT_EQ(G, G1);
  EXPECT_EQ(B, B1);
  f.qRGBtoHSI1(0, 0, 255, x, y, z);
  EXPECT_NEAR(x, 255.0 / -510 + 0.333333333333333, 1e-7);
  EXPECT_FLOAT_EQ(y, 255);
  EXPECT_FLOAT_EQ(z, 85);
  f.qRGBtoHSI1(200, 100, 150, x, y, z);  // green the smallest, D = 0: hue 0
  EXPECT_FLOAT_EQ(x, 0);
  EXPECT_FLOAT_EQ(y, 100);
  EXPECT_FLOAT_EQ(z, 150);
  // CIE Lab: black and white there and back.
  f.qRGBtoCIELab(0, 0, 0, x, y, z);
  EXPECT_FLOAT_EQ(x + y + z, 0);
  f.qRGBtoCIELab(255, 255, 255, x, y, z);
  EXPECT_NEAR(x, 142.48f, 0.005);
  EXPECT_NEAR(y, 7.47f, 0.005);
  EXPECT_NEAR(z, -7.66f, 0.005);
  // Black and white must survive both CIE Lab back members exactly.
  for (const uint8_t v : {uint8_t{0}, uint8_t{255}}) {
    f.qRGBtoCIELab(v, v, v, x, y, z);
    f.qCIELabtoRGB(x, y, z, R, G, B);
    f.qCIELabtoRGB1(x, y, z, R1, G1, B1);
    EXPECT_EQ(R, v);
    EXPECT_EQ(G, v);
    EXPECT_EQ(B, v);
    EXPECT_EQ(R1, v);
    EXPECT_EQ(G1, v);
    EXPECT_EQ(B1, v);
  }
  // U*V*W* and the colour distance.
  f.qRGBtoUVW(0, 0, 0, x, y, z);
  EXPECT_NEAR(x, 46.53f, 0.005);
  EXPECT_NEAR(y, 69.79f, 0.005);
  EXPECT_FLOAT_EQ(z, -17);
  // The distance is exactly 0 for identical colours.
  EXPECT_EQ(f.qULCS_RGB(10, 20, 30, 10, 20, 30), 0.0f);
  EXPECT_NEAR(f.qULCS_RGB(0, 0, 0, 255, 255, 255), 762.93f, 0.005);
  // qULCS_Color takes packed colours with red in the low byte: 0x1E140A is (10, 20, 30). This is
  // the reverse of the 0xRRGGBB order used elsewhere.
  EXPECT_EQ(f.qULCS_Color(0xFFFFFF, 0), f.qULCS_RGB(255, 255, 255, 0, 0, 0));
  EXPECT_EQ(f.qULCS_Color(0x1E140A, 0x0A141E), f.qULCS_RGB(10, 20, 30, 30, 20, 10));
  // CIE RGB <-> XYZ, floats both ways.
  f.qCIERGBtoXYZ(100, 50, 25, x, y, z);
  EXPECT_NEAR(x, 69.5125f, 1e-4);
  EXPECT_NEAR(y, 58.5825f, 1e-4);
  EXPECT_NEAR(z, 25.2525f, 1e-4);
  // Negative and large XYZ inputs are accepted and give unclamped floats.
  f.qXYZtoCIERGB(-10, 200, 300, x, y, z);
  EXPECT_NEAR(x, -343.105f, 1e-3);
  EXPECT_NEAR(y, 317.041f, 1e-3);
  EXPECT_NEAR(z, 299.838f, 1e-3);
}

// The direct CIE Lab formula: each cube root from a first guess off the
// bits of t and three Halley steps, in double precision.
double DirectCubeRoot(double t) {
  // The double's bits are read as an integer so they can be divided directly.
  uint64_t i;
  std::memcpy(&i, &t, sizeof i);
  // Dividing the bit pattern by 3 roughly divides the exponent by 3, which gives a starting guess
  // near the cube root.
  i = i / 3 + 0x2A9F7893782DA1CEull;
  double y;
  std::memcpy(&y, &i, sizeof y);
  for (int k = 0; k < 3; ++k) {
    const double y3 = y * y * y;
    // Halley's step for y^3 = t: each pass roughly triples the correct digits, and three passes
    // follow the starting guess.
    y = y * (y3 + 2.0 * t) / (2.0 * y3 + t);
  }
  return y;
}

void DirectLab(int R, int G, int B, float& L, float& a, float& b) {
  // Above 0.008856 the cube root is used; below it, the linear piece 7.787 t + 16/116 avoids the
  // root's steep slope near 0.
  auto f = [](double t) { return t > 0.008856 ? DirectCubeRoot(t) : 7.787 * t + 16.0 / 116.0; };
  // X, Y and Z are divided by the D65 reference white (95.047, 100, 108.883) before f is applied.
  const double fx = f((0.607 * R + 0.174 * G + 0.201 * B) / 95.047);
  const double fy = f((0.299 * R + 0.587 * G + 0.114 * B) / 100.0);
  const double fz = f((0.066 * G + 1.117 * B) / 108.883);
  L = static_cast<float>(116.0 * fy - 16.0);
  a = static_cast<float>(500.0 * (fx - fy));
  b = static_cast<float>(200.0 * (fy - fz));
}

// The member's singles are the direct formula's to the last bit, on every
// one of the 2^24 colours.
TEST(ColourModel, CIELabIsTheDirectFormula) {
  cDIBFilter f;
  int differ = 0;
  auto check = [&](int R, int G, int B) {
    float L, a, b, L0, a0, b0;
    f.qRGBtoCIELab(static_cast<uint8_t>(R), static_cast<uint8_t>(G), static_cast<uint8_t>(B), L, a, b);
    DirectLab(R, G, B, L0, a0, b0);
    // memcmp compares the float bit patterns, so the check demands bit equality: even +0 against
    // -0 counts as a difference.
    if (std::memcmp(&L, &L0, 4) || std::memcmp(&a, &a0, 4) || std::memcmp(&b, &b0, 4)) {
      if (++differ <= 5) ADD_FAILURE() << R << "," << G << "," << B << ": " << L << " " << a << " " << b;
    }
  };
  // k covers all 2^24 colours, with red in the low byte, green in the middle byte and blue in the
  // high byte.
  for (int k = 0; k < 1 << 24; ++k) check(k & 255, k >> 8 & 255, k >> 16);
  EXPECT_EQ(differ, 0);
}

// ImageMagick's YCbCr has nearly the same constants (its chroma offset is
// 127.5 rather than 128): every channel within one level.
TEST(ColourModel, YCrCbAgainstImageMagick) {
  // The test is skipped when the external convert tool is unavailable.
  if (!ftest::HaveConvert()) GTEST_SKIP() << "convert not found";
  const int32_t W = 64, H = 64;
  const std::vector<uint32_t> px = ftest::Noise(W, H, 3);
  cDIB d, im;
  ASSERT_TRUE(imgtest::MakeImage(d, W, H, 24, px));
  // The converted image comes back with Y, Cb and Cr stored in the red, green and blue channels.
  ASSERT_TRUE(ftest::ConvertPPM(d, "-colorspace YCbCr -set colorspace sRGB", im));
  const std::vector<uint32_t> ref = imgtest::ReadPixels(im);
  ASSERT_EQ(ref.size(), px.size());
  cDIBFilter f;
  int worst = 0;
  for (size_t i = 0; i < px.size(); ++i) {
    uint8_t Y, Cr, Cb;
    // The member returns in the order Y, Cr, Cb, so Cb is compared with the green channel and Cr
    // with the blue channel below.
    f.qRGBToYCrCb(px[i] >> 16 & 0xFF, px[i] >> 8 & 0xFF, px[i] & 0xFF, Y, Cr, Cb);
    worst = std::max({worst, std::abs(Y - int(ref[i] >> 16 & 0xFF)), std::abs(Cb - int(ref[i] >> 8 & 0xFF)),
                      std::abs(Cr - int(ref[i] & 0xFF))});
  }
  // The 127.5 against 128 chroma offset can shift a rounded level by one, so one level is the
  // allowed worst case.
  EXPECT_LE(worst, 1);
}

}  // namespace
