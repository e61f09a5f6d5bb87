/*
 * Colour helpers for the skins, working on 0x00BBGGRR values: a system colour lookup, conversion
 * between RGB bytes and hue, lightness and saturation, a relative lightness change built on that
 * round trip, and linear ramps. Hue is kept in sextant units from about -1 to 5, with red near 0,
 * green near 2 and blue near 4. HLSToRGB reads that same scale back.
 */
#include "Controls/buttons/mColor.h"

#include <cmath>

#include "platform/gdi/syscolor.h"

namespace mColor {

namespace {
inline uint8_t ToByte(float v) {
  // v is already within 0..1 here; x 255 then round half to even.
  const float x = std::nearbyint(v * 255.0f);
  return static_cast<uint8_t>(x < 0.0f ? 0.0f : x > 255.0f ? 255.0f : x);
}
}  // namespace

uint32_t TranslateSysColor(uint32_t Color) {
  // A set high bit marks a system colour index held in the low 31 bits, so 0x8000000F asks for
  // index 15.
  if (Color & 0x80000000u) return plat::GetSysColor(static_cast<int>(Color & 0x7FFFFFFFu));
  return Color;
}

void RGBToHLS(uint8_t R, uint8_t G, uint8_t B, float& h, float& s, float& l) {
  const float r = R / 255.0f, g = G / 255.0f, b = B / 255.0f;
  const float mx = (r > g && r > b) ? r : (g > b ? g : b);
  const float mn = (r < g && r < b) ? r : (g < b ? g : b);
  l = (mx + mn) / 2.0f;
  // Greys have no hue or saturation, so both are set to 0.
  if (mx == mn) {
    s = 0.0f;
    h = 0.0f;
    return;
  }
  const float d = mx - mn;
  s = l < 0.5f ? d / (mx + mn) : d / (2.0f - mx - mn);
  // Red is tested first, so a tie for the maximum takes the red formula. For example, 255,0,0
  // gives h 0, s 1 and l 0.5.
  if (r == mx) {
    h = (g - b) / d;
  } else if (g == mx) {
    h = 2.0f + (b - r) / d;
  } else {
    h = 4.0f + (r - g) / d;
  }
}

void HLSToRGB(float h, float s, float l, uint8_t& R, uint8_t& G, uint8_t& B) {
  float r, g, b;
  if (s == 0.0f) {
    r = g = b = l;
  } else {
    // lo and hi are the smallest and largest channel values. The hue position then places the
    // middle channel linearly between them, so h 0.5 puts green halfway.
    const float lo = l < 0.5f ? l * (1.0f - s) : l - s * (1.0f - l);
    const float hi = 2.0f * l - lo;
    const float span = hi - lo;
    if (h < 1.0f) {
      r = hi;
      if (h < 0.0f) {
        g = lo;
        b = lo - h * span;
      } else {
        b = lo;
        g = lo + h * span;
      }
    } else if (h < 3.0f) {
      g = hi;
      if (h < 2.0f) {
        b = lo;
        r = lo - (h - 2.0f) * span;
      } else {
        r = lo;
        b = lo + (h - 2.0f) * span;
      }
    } else {
      b = hi;
      if (h < 4.0f) {
        r = lo;
        g = lo - (h - 4.0f) * span;
      } else {
        g = lo;
        r = lo + (h - 4.0f) * span;
      }
    }
  }
  // Only the upper bound is clamped here; ToByte also clamps at 0.
  if (r > 1.0f) r = 1.0f;
  if (g > 1.0f) g = 1.0f;
  if (b > 1.0f) b = 1.0f;
  R = ToByte(r);
  G = ToByte(g);
  B = ToByte(b);
}

uint32_t BrightenColor(uint32_t Color, int16_t Amount) {
  float h, s, l;
  RGBToHLS(Color & 0xFF, (Color >> 8) & 0xFF, (Color >> 16) & 0xFF, h, s, l);
  // Lightness changes relative to itself: Amount 240 doubles it and -240 takes it to 0. For
  // example, l 0.4 with Amount 60 becomes 0.5.
  l = l + static_cast<float>(Amount) * l / 240.0f;
  if (l < 0.0f) l = 0.0f;
  if (l > 1.0f) l = 1.0f;
  uint8_t R, G, B;
  HLSToRGB(h, s, l, R, G, B);
  return R + 256u * G + 65536u * B;
}

std::vector<uint32_t> MakeColorRamp(uint32_t A, uint32_t B, int32_t Count) {
  std::vector<uint32_t> out;
  if (Count < 1) return out;
  const float ar = A & 0xFF, ag = (A >> 8) & 0xFF, ab = (A >> 16) & 0xFF;
  // Each step is 1/Count of the gap and i stops at Count-1, so B itself is never produced. A red
  // ramp from 0 to 100 with Count 4 gives 0, 25, 50 and 75.
  const float sr = (static_cast<float>(B & 0xFF) - ar) / Count;
  const float sg = (static_cast<float>((B >> 8) & 0xFF) - ag) / Count;
  const float sb = (static_cast<float>((B >> 16) & 0xFF) - ab) / Count;
  out.resize(static_cast<size_t>(Count));
  for (int32_t i = 0; i < Count; ++i) {
    const uint32_t r = static_cast<uint32_t>(std::nearbyint(ar + i * sr));
    const uint32_t g = static_cast<uint32_t>(std::nearbyint(ag + i * sg));
    const uint32_t b = static_cast<uint32_t>(std::nearbyint(ab + i * sb));
    out[static_cast<size_t>(i)] = r | g << 8 | b << 16;
  }
  return out;
}

}  // namespace mColor
