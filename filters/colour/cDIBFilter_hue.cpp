// Hue, saturation and lightness adjustments in the HLS model, the hue of one
// colour for all, and the complementary colour.
#include "filters/colour/cDIBFilter_hue.h"

#include <algorithm>

#include "filters/frame/FilterFrame.h"

namespace {

struct Amounts {
  float h = 0, s = 0, l = 0;
  bool Zero() const { return h == 0.0f && s == 0.0f && l == 0.0f; }
};

inline float Limit01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }

// One HLS round trip with the amounts added; one wrap of the hue into -1..5.
inline void ShiftHLS(const cDIBFilterBase& f, uint8_t& r, uint8_t& g, uint8_t& b, const Amounts& d) {
  float h, s, l;
  f.qRGBtoHLS(r, g, b, h, s, l);
  h = h + d.h;
  if (h < -1.0f) h = h + 6.0f;
  else if (h > 5.0f) h = h - 6.0f;
  s = Limit01(s + d.s);
  l = Limit01(l + d.l);
  f.qHLStoRGB(h, s, l, r, g, b);
}

}  // namespace

bool cDIBFilter_hue::调整色相(cDIB& DIB, float addH, float addS, float addL) {
  if (!filt::HasImage(DIB) || DIB.ColorBit() == 1) return false;
  const Amounts d{addH, addS, addL};
  return filt::PixelFrame(fr, DIB, true,
                          [&](uint8_t& r, uint8_t& g, uint8_t& b) { ShiftHLS(fr, r, g, b, d); });
}

bool cDIBFilter_hue::调整色相_多通道(cDIB& DIB, float hAll, float sAll, float lAll, float hRed,
                                 float sRed, float lRed, float hYellow, float sYellow,
                                 float lYellow, float hGreen, float sGreen, float lGreen,
                                 float hCyan, float sCyan, float lCyan, float hBlue, float sBlue,
                                 float lBlue, float hMagenta, float sMagenta, float lMagenta) {
  if (!filt::HasImage(DIB) || DIB.ColorBit() == 1) return false;
  // The summed amounts of every set of ranges a colour can belong to, added
  // in the ranges' order: bit 0 red (R is the largest), 1 yellow (B the
  // smallest), 2 green (G the largest), 3 cyan (R the smallest), 4 blue (B
  // the largest), 5 magenta (G the smallest).
  const Amounts range[6] = {{hRed, sRed, lRed},     {hYellow, sYellow, lYellow},
                            {hGreen, sGreen, lGreen}, {hCyan, sCyan, lCyan},
                            {hBlue, sBlue, lBlue},   {hMagenta, sMagenta, lMagenta}};
  Amounts sums[64];
  for (int set = 0; set < 64; ++set) {
    Amounts a{hAll, sAll, lAll};
    for (int k = 0; k < 6; ++k) {
      if (set & (1 << k)) {
        a.h = a.h + range[k].h;
        a.s = a.s + range[k].s;
        a.l = a.l + range[k].l;
      }
    }
    sums[set] = a;
  }
  bool zero[64];
  for (int set = 0; set < 64; ++set) zero[set] = sums[set].Zero();
  return filt::PixelFrame(fr, DIB, true, [&](uint8_t& r, uint8_t& g, uint8_t& b) {
    const uint8_t mx = std::max({r, g, b}), mn = std::min({r, g, b});
    const int set = (r == mx) | (b == mn) << 1 | (g == mx) << 2 | (r == mn) << 3 |
                    (b == mx) << 4 | (g == mn) << 5;
    if (!zero[set]) ShiftHLS(fr, r, g, b, sums[set]);
  });
}

bool cDIBFilter_hue::色调3(cDIB& DIB, int32_t pColor) {
  if (!filt::HasImage(DIB)) return false;
  const uint32_t c = static_cast<uint32_t>(pColor);
  float ht, st, lt;
  fr.qRGBtoHLS(static_cast<uint8_t>(c), static_cast<uint8_t>(c >> 8), static_cast<uint8_t>(c >> 16),
            ht, st, lt);
  return filt::PixelFrame(fr, DIB, true, [&](uint8_t& r, uint8_t& g, uint8_t& b) {
    float h, s, l;
    fr.qRGBtoHLS(r, g, b, h, s, l);
    fr.qHLStoRGB(ht, s, l, r, g, b);
  });
}

bool cDIBFilter_hue::补色(cDIB& DIB) {
  return filt::PixelFrame(fr, DIB, true, [](uint8_t& r, uint8_t& g, uint8_t& b) {
    const int m = std::max({r, g, b}) + std::min({r, g, b});
    r = static_cast<uint8_t>(m - r);
    g = static_cast<uint8_t>(m - g);
    b = static_cast<uint8_t>(m - b);
  });
}
