// Colour adjust (offsets or percentages per channel) and the channel mixer.
#include "filters/colour/cDIBFilter_mixer.h"

#include <algorithm>
#include <cmath>

#include "filters/colour/ColourTables.h"

namespace {

// A weight table: entry v = (w / 100, stored as a single) x v, rounded.
// Kept as doubles so that no weight can overflow; within the dialogs'
// ranges every entry is a 16-bit whole number as the sums expect.
struct Weights {
  double t[256];
  explicit Weights(int32_t w) {
    const float k = static_cast<float>(w / 100.0);
    for (int v = 0; v < 256; ++v) t[v] = std::nearbyint(static_cast<double>(k) * v);
  }
};

// The constant: c x 255 / 100 stored as a single.
inline float Constant(int32_t c) { return static_cast<float>(int64_t{c} * 255 / 100.0); }

// Whole sum plus constant, rounded and held to a byte.
inline uint8_t Mix(double sum, float k) {
  const double v = std::nearbyint(sum + k);
  return static_cast<uint8_t>(v < 0.0 ? 0.0 : (v > 255.0 ? 255.0 : v));
}

}  // namespace

bool cDIBFilter_mixer::调整颜色(cDIB& DIB, int32_t pR, int32_t pG, int32_t pB, uint8_t pStyle) {
  if (!filt::HasImage(DIB) || DIB.ColorBit() == 1) return false;
  filt::Table t[3];
  const int32_t p[3] = {pR, pG, pB};
  for (int c = 0; c < 3; ++c) {
    if (pStyle == 0) {
      for (int v = 0; v < 256; ++v) t[c][static_cast<size_t>(v)] = filt::HoldByte(int64_t{v} + p[c]);
    } else {
      float k = static_cast<float>(p[c] / 100.0);
      if (k < 0.0f) k = 0.0f;
      for (int v = 0; v < 256; ++v) {
        const double x = std::nearbyint(v * static_cast<double>(k));
        t[c][static_cast<size_t>(v)] = static_cast<uint8_t>(x > 255.0 ? 255.0 : x);
      }
    }
  }
  return filt::TableFrame(fr, DIB, t[0], t[1], t[2], true);
}

bool cDIBFilter_mixer::通道混合器(cDIB& DIB, int32_t rRed, int32_t rGreen, int32_t rBlue,
                            int32_t rConst, int32_t gRed, int32_t gGreen, int32_t gBlue,
                            int32_t gConst, int32_t bRed, int32_t bGreen, int32_t bBlue,
                            int32_t bConst) {
  if (!filt::HasImage(DIB) || DIB.ColorBit() == 1) return false;
  const Weights rr(rRed), rg(rGreen), rb(rBlue), gr(gRed), gg(gGreen), gb(gBlue), br(bRed),
      bg(bGreen), bb(bBlue);
  const float kr = Constant(rConst), kg = Constant(gConst), kb = Constant(bConst);
  return filt::PixelFrame(fr, DIB, true, [&](uint8_t& R, uint8_t& G, uint8_t& B) {
    const uint8_t r = Mix(rr.t[R] + rg.t[G] + rb.t[B], kr);
    const uint8_t g = Mix(gr.t[R] + gg.t[G] + gb.t[B], kg);
    const uint8_t b = Mix(br.t[R] + bg.t[G] + bb.t[B], kb);
    R = r;
    G = g;
    B = b;
  });
}

bool cDIBFilter_mixer::通道混合器_单通道(cDIB& DIB, int32_t OutputChanel, int32_t pRed,
                                   int32_t pGreen, int32_t pBlue, int32_t ConstFactor) {
  if (!filt::HasImage(DIB) || DIB.ColorBit() == 1) return false;
  const Weights wr(pRed), wg(pGreen), wb(pBlue);
  const float k = Constant(ConstFactor);
  const int32_t c = OutputChanel;
  return filt::PixelFrame(fr, DIB, true, [&](uint8_t& R, uint8_t& G, uint8_t& B) {
    const uint8_t v = Mix(wr.t[R] + wg.t[G] + wb.t[B], k);
    if (c == 0) {
      R = G = B = v;
    } else if (c == 1) {
      R = v;
    } else if (c == 2) {
      G = v;
    } else if (c == 3) {
      B = v;
    }
  });
}
