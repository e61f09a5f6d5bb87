/*
 * Tests the colour filter's scalar RGB-to-HLS and HLS-to-RGB members, and checks that the
 * four-lane SSE conversions in filt match them. The first two tests pin exact values on primaries,
 * secondaries, greys and edge inputs for the back conversion. The last test runs the lane pair and
 * the scalar pair side by side over hundreds of thousands of colours and compares every output
 * bit.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "filters/colour/HlsLanes.h"
#include "filters/frame/cDIBFilter.h"

namespace {

// Hue is counted in sixths of a turn, with red 0, yellow 1, green 2, cyan 3, blue 4 and magenta
// -1; saturation and lightness run from 0 to 1.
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
    // The outputs are seeded with 9, and the RGB ones below with 1, so a member that leaves an
    // output unwritten fails the check.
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

// The four-lane conversions against the members, bit for bit: random
// colours and every colour with two equal channels (the ties that pick the
// hue's formula), there and back, with the saturation as it came and raised.
TEST(HLS, LanesAreTheMembers) {
  std::vector<uint32_t> colours;
  // Each (a, b) pair adds three colours in which two channels equal a, one for each arrangement:
  // 65536 x 3 colours in all.
  for (uint32_t a = 0; a < 256; ++a)
    for (uint32_t b = 0; b < 256; ++b) {
      colours.push_back(a | a << 8 | b << 16);
      colours.push_back(a | b << 8 | a << 16);
      colours.push_back(b | a << 8 | a << 16);
    }
  uint32_t seed = 77;
  // 2^18 pseudo-random colours come from a linear congruential generator, each taking the top 24
  // bits of its seed.
  for (int k = 0; k < 1 << 18; ++k) {
    seed = seed * 1664525u + 1013904223u;
    colours.push_back(seed >> 8);
  }
  cDIBFilter f;
  int differ = 0;
  // 196608 + 262144 = 458752 colours, which divides by 4, so every colour is checked.
  for (size_t i = 0; i + 4 <= colours.size(); i += 4) {
    int32_t R[4], G[4], B[4];
    for (int j = 0; j < 4; ++j) {
      R[j] = colours[i + j] & 0xFF;
      G[j] = colours[i + j] >> 8 & 0xFF;
      B[j] = colours[i + j] >> 16 & 0xFF;
    }
    const filt::Hls4 c = filt::RGBtoHLS4(_mm_loadu_si128(reinterpret_cast<const __m128i*>(R)),
                                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(G)),
                                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(B)));
    // Adding 0.7 pushes saturated colours past 1, so both back conversions are also compared out
    // of range.
    for (const float add : {0.0f, 0.15f, 0.7f}) {
      filt::Hls4 d = c;
      d.s = _mm_add_ps(c.s, _mm_set1_ps(add));
      alignas(16) float h[4], s[4], l[4];
      alignas(16) uint32_t rgb[4];
      _mm_store_ps(h, d.h);
      _mm_store_ps(s, d.s);
      _mm_store_ps(l, d.l);
      _mm_store_si128(reinterpret_cast<__m128i*>(rgb), filt::HLStoRGB4(d));
      for (int j = 0; j < 4; ++j) {
        float h0, s0, l0;
        f.qRGBtoHLS(static_cast<uint8_t>(R[j]), static_cast<uint8_t>(G[j]), static_cast<uint8_t>(B[j]), h0, s0, l0);
        s0 += add;
        uint8_t r0, g0, b0;
        f.qHLStoRGB(h0, s0, l0, r0, g0, b0);
        const uint32_t want = r0 | g0 << 8 | b0 << 16;
        // memcmp compares the float bits, so even a sign-of-zero difference counts as a mismatch.
        if (std::memcmp(&h[j], &h0, 4) || std::memcmp(&s[j], &s0, 4) || std::memcmp(&l[j], &l0, 4) || rgb[j] != want) {
          if (++differ <= 5)
            ADD_FAILURE() << R[j] << "," << G[j] << "," << B[j] << " +" << add << ": " << h[j] << " " << s[j] << " " << l[j]
                          << " " << std::hex << rgb[j] << " want " << h0 << " " << s0 << " " << l0 << " " << want;
        }
      }
    }
  }
  EXPECT_EQ(differ, 0);
}

}  // namespace
