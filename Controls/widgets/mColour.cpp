#include "Controls/widgets/mColour.h"

#include "platform/base/vbmath.h"
#include "platform/gdi/syscolor.h"

namespace lumora::widgets {

int32_t TranslateColor(int32_t Color) {
  if (Color >= 0 && Color <= 0xFFFFFF) return Color;
  if (Color >= 0) return Color & 0xFFFFFF;
  return static_cast<int32_t>(plat::GetSysColor(Color & 0x7FFFFFFF));
}

void RGBToHLS(uint8_t R, uint8_t G, uint8_t B, float& h, float& s, float& l) {
  float r = R / 255.0f, g = G / 255.0f, b = B / 255.0f;
  float mx = (r > g && r > b) ? r : (g > b ? g : b);
  float mn = (r < g && r < b) ? r : (g < b ? g : b);
  l = (mx + mn) / 2.0f;
  if (mx == mn) {
    s = 0.0f;
    h = 0.0f;
    return;
  }
  float d = mx - mn;
  s = l < 0.5f ? d / (mx + mn) : d / (2.0f - mx - mn);
  if (r == mx)
    h = (g - b) / d;
  else if (g == mx)
    h = 2.0f + (b - r) / d;
  else
    h = 4.0f + (r - g) / d;
}

void HLSToRGB(float h, float s, float l, uint8_t& R, uint8_t& G, uint8_t& B) {
  float r, g, b;
  if (s == 0.0f) {
    r = g = b = l;
  } else {
    float lo = l < 0.5f ? l * (1.0f - s) : l - s * (1.0f - l);
    float hi = 2.0f * l - lo;
    float span = hi - lo;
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
  auto byte = [](float v) -> uint8_t {
    if (v > 1.0f) v = 1.0f;
    if (v < 0.0f) v = 0.0f;
    return static_cast<uint8_t>(plat::CLng(v * 255.0f));
  };
  R = byte(r);
  G = byte(g);
  B = byte(b);
}

}  // namespace lumora::widgets
