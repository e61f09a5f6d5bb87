// The HLS colour model: hue in sextants, saturation and lightness 0..1.
#include "filters/frame/FilterFrame.h"

// Channels are scaled to 0..1, and a grey (max equal to min) returns with hue and saturation 0.
// When channels tie at the maximum, the red test comes first, then green. Hue comes out in -1..5:
// the red branch gives -1..1, green 1..3 and blue 3..5. Example: 255,0,0 gives l 0.5, s 1 / (2 -
// 1) = 1 and h 0.
void cDIBFilterBase::qRGBtoHLS(uint8_t R, uint8_t G, uint8_t B, float& h, float& s, float& l) const {
  const float r = R / 255.0f, g = G / 255.0f, b = B / 255.0f;
  float mx, mn;
  if (r > g && r > b) mx = r;
  else if (g > b) mx = g;
  else mx = b;
  if (r < g && r < b) mn = r;
  else if (g < b) mn = g;
  else mn = b;
  l = (mx + mn) / 2.0f;
  if (mx == mn) {
    s = 0.0f;
    h = 0.0f;
    return;
  }
  s = l < 0.5f ? (mx - mn) / (mx + mn) : (mx - mn) / (2.0f - mx - mn);
  const float d = mx - mn;
  if (r == mx) h = (g - b) / d;
  else if (g == mx) h = (b - r) / d + 2.0f;
  else h = (r - g) / d + 4.0f;
}

// m1 and m2 are the lowest and highest channel, and each hue sextant ramps one channel between
// them. The h < 0 branch takes the -1..0 hues that qRGBtoHLS gives to reds whose blue is above
// green. Example: h 0, s 1, l 0.5 gives m1 0 and m2 1, so r 1, g 0, b 0.
void cDIBFilterBase::qHLStoRGB(float h, float s, float l, uint8_t& R, uint8_t& G, uint8_t& B) const {
  float r, g, b;
  if (s == 0.0f) {
    r = g = b = l;
  } else {
    const float m1 = l < 0.5f ? l * (1.0f - s) : l - s * (1.0f - l);
    const float m2 = 2.0f * l - m1;
    const float e = m2 - m1;
    if (h < 0.0f) {
      r = m2; g = m1; b = m1 - h * e;
    } else if (h < 1.0f) {
      r = m2; g = m1 + h * e; b = m1;
    } else if (h < 2.0f) {
      r = m1 + (2.0f - h) * e; g = m2; b = m1;
    } else if (h < 3.0f) {
      r = m1; g = m2; b = m1 + (h - 2.0f) * e;
    } else if (h < 4.0f) {
      r = m1; g = m1 + (4.0f - h) * e; b = m2;
    } else {
      r = m1 + (h - 4.0f) * e; g = m1; b = m2;
    }
  }
  // Above 1 is 1; inputs in range never give a negative channel (an
  // out-of-range input is kept at 0 rather than overflowing).
  auto to = [](float v) -> uint8_t {
    if (v > 1.0f) v = 1.0f;
    return filt::ClampByte(v * 255.0f);
  };
  R = to(r);
  G = to(g);
  B = to(b);
}
