// Layer blending: one image laid over another in one of 23 blend modes, then
// with a constant opacity.
#include "filters/frame/cDIBFilter_mix.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <new>

#include "filters/frame/FilterFrame.h"
#include "platform/gdi/gdi_core.h"

namespace {

// Result of a table mode for base a and layer b, before rounding.
double Blend(int32_t mode, double a, double b) {
  // Results may fall outside 0..255; MixStat clamps them when it fills the table. For example,
  // mode 9 with a 200 and b 100 gives 300, stored as 255. Unknown modes return the base unchanged.
  switch (mode) {
    case 2: return std::min(a, b);
    case 3: return a * b / 255.0;
    // b 0 is handled on its own to avoid dividing by zero, as is b 255 in mode 8.
    case 4: return b == 0 ? 0.0 : 255.0 - 255.0 * (255.0 - a) / b;
    case 5: return a + b - 255.0;
    case 6: return std::max(a, b);
    case 7: return a + b - a * b / 255.0;
    case 8: return b == 255 ? 255.0 : 255.0 * a / (255.0 - b);
    case 9: return a + b;
    case 10: return a <= 128 ? 2.0 * a * b / 255.0 : 255.0 - 2.0 * (255.0 - a) * (255.0 - b) / 255.0;
    case 11: {
      const double M = a * b / 255.0, S = 255.0 - (255.0 - a) * (255.0 - b) / 255.0;
      return M + (S - M) * a / 255.0;
    }
    case 12: return b <= 127 ? 2.0 * a * b / 255.0 : 255.0 - 2.0 * (255.0 - a) * (255.0 - b) / 255.0;
    case 13:
      // a 0 and a 255 are guarded for the same reason.
      if (b <= 127) return a == 0 ? 0.0 : 255.0 * (b + 2.0 * a - 255.0) / (2.0 * a);
      return a == 255 ? 255.0 : 255.0 * b / (2.0 * (255.0 - a));
    case 14: return a + 2.0 * b - 255.0;
    case 15: return std::min(std::max(a, 2.0 * b - 255.0), 2.0 * b);
    // Gives only 0 or 255, with the sum threshold 255 for a <= 127 and 256 otherwise.
    case 16: return ((a <= 127 && a + b >= 255) || (a >= 128 && a + b >= 256)) ? 255.0 : 0.0;
    case 17: return std::fabs(a - b);
    // For a and b both 128: 128 + 128 - 128 = 128.
    case 18: return a + b - a * b / 128.0;
    default: return a;
  }
}

// The run time's 24-bit generator, private to one blend.
class Rng {
 public:
  // Only the seed's low 24 bits are kept.
  explicit Rng(int64_t seed) : s_(static_cast<uint32_t>(seed) & 0xFFFFFF) {}
  float Next() {
    // uint32 arithmetic wraps modulo 2^32; because 2^24 divides 2^32, the mask leaves the exact
    // result modulo 2^24. Dividing by 2^24 gives a value in [0, 1).
    s_ = (s_ * 0x43FD43FDu + 0xC39EC3u) & 0xFFFFFFu;
    return static_cast<float>(s_) / 16777216.0f;
  }

 private:
  uint32_t s_;
};

inline int32_t ClampI(int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : (v > hi ? hi : v); }

}  // namespace

cDIBFilter_mix::cDIBFilter_mix(cDIBFilterBase* frame) : cDIBFilterFamily(frame) {}
cDIBFilter_mix::~cDIBFilter_mix() = default;

// The mode is stored even when it is out of range, but the table is rebuilt only for 2..18. If
// allocation fails, mixTable_ stays null and MixLayer skips the table branch.
void cDIBFilter_mix::MixStat(int32_t vNewValue) {
  mixStat_ = vNewValue;
  if (vNewValue < 2 || vNewValue > 18) return;
  if (!mixTable_) mixTable_.reset(new (std::nothrow) uint8_t[256 * 256]);
  if (!mixTable_) return;
  // 65536 Blend calls are made once here, so each pixel costs three lookups.
  for (int a = 0; a < 256; ++a)
    for (int b = 0; b < 256; ++b) mixTable_[a * 256 + b] = filt::ClampByte(Blend(vNewValue, a, b));
}

// AlphaFormat 0 applies only the constant opacity and ignores per-pixel alpha; the source is
// stretched when its size differs from the destination's.
void cDIBFilter_mix::DoAlphablend(plat::HDC hdcDest, int32_t DestLeft, int32_t DestTop, int32_t DestWidth,
                              int32_t DestHeight, plat::HDC hdcSrc, int32_t SrcLeft, int32_t SrcTop,
                              int32_t SrcWidth, int32_t SrcHeight, uint8_t AlphaVal) {
  plat::BLENDFUNCTION bf;
  bf.BlendOp = plat::AC_SRC_OVER;
  bf.BlendFlags = 0;
  bf.SourceConstantAlpha = AlphaVal;
  bf.AlphaFormat = 0;
  plat::AlphaBlend(hdcDest, DestLeft, DestTop, DestWidth, DestHeight, hdcSrc, SrcLeft, SrcTop, SrcWidth,
                   SrcHeight, bf);
}

bool cDIBFilter_mix::MixLayer(cDIB& dDIB, const cDIB& sDIB, int16_t Alpha) {
  if (!filt::HasBits(dDIB) || !filt::HasBits(sDIB)) return false;
  const int32_t bits = dDIB.ColorBit();
  if ((bits != 24 && bits != 32) || sDIB.ColorBit() != bits) return false;
  const int32_t W = dDIB.Width(), H = dDIB.Height(), sW = sDIB.Width(), sH = sDIB.Height();
  // The overlap of the layer placed at (pLeft, pTop) with the base.
  const int64_t x0 = std::max<int64_t>(fr.pLeft, 0), y0 = std::max<int64_t>(fr.pTop, 0);
  // 64-bit sums keep pLeft + sW from overflowing. With W 100, sW 50 and pLeft 80: x0 is 80, x1 is
  // min(129, 99) = 99, so w is 20 and lx is 0. With pLeft -10: x0 is 0, x1 is 39 and lx is 10.
  const int64_t x1 = std::min<int64_t>(int64_t{fr.pLeft} + sW - 1, W - 1);
  const int64_t y1 = std::min<int64_t>(int64_t{fr.pTop} + sH - 1, H - 1);
  if (x0 > x1 || y0 > y1) return false;
  const uint8_t alpha8 = static_cast<uint8_t>(Alpha & 0xFF);
  const int32_t mode = mixStat_;
  if (mode == 0) {
    // Normal mode blends the whole layer at its placed position and leaves clipping to the
    // destination.
    DoAlphablend(dDIB.hdc(), fr.pLeft, fr.pTop, sW, sH, sDIB.hdc(), 0, 0, sW, sH, alpha8);
    return true;
  }
  if (mode == 1 && Alpha <= 0) return true;  // dissolving nothing of the layer
  const int32_t w = static_cast<int32_t>(x1 - x0 + 1), h = static_cast<int32_t>(y1 - y0 + 1);
  const int32_t lx = static_cast<int32_t>(x0 - fr.pLeft), ly = static_cast<int32_t>(y0 - fr.pTop);
  const int32_t P = bits / 8;
  // C holds the overlapping base pixels. The blend writes into it, and it is then laid back on the
  // base, so Alpha mixes the result with the original.
  cDIB C;
  if (!C.Create(w, h, bits) || !C.lpBits()) return false;
  const PixelRows base = dDIB.Rows(), layer = sDIB.Rows(), copy = C.Rows();
  // Picture row y of the copies is base row y0 + y and layer row ly + y.
  for (int32_t y = 0; y < h; ++y)
    std::memcpy(copy.PicRow(y), base.PicRow(static_cast<int32_t>(y0) + y) + x0 * P, static_cast<size_t>(w) * P);
  auto layerRow = [&](int32_t y) { return layer.PicRow(ly + y) + static_cast<ptrdiff_t>(lx) * P; };

  if (mode >= 2 && mode <= 18 && mixTable_) {
    const uint8_t* T = mixTable_.get();
    for (int32_t y = 0; y < h; ++y) {
      uint8_t* c = copy.PicRow(y);
      const uint8_t* l = layerRow(y);
      for (int32_t x = 0; x < w; ++x, c += P, l += P) {
        // Only bytes 0..2 are blended; at 32 bits the base's fourth byte stays.
        c[0] = T[c[0] * 256 + l[0]];
        c[1] = T[c[1] * 256 + l[1]];
        c[2] = T[c[2] * 256 + l[2]];
      }
    }
  } else if (mode >= 19 && mode <= 22) {
    for (int32_t y = 0; y < h; ++y) {
      uint8_t* c = copy.PicRow(y);
      const uint8_t* l = layerRow(y);
      for (int32_t x = 0; x < w; ++x, c += P, l += P) {
        float bh, bs, bl, lh, ls, ll;
        // The argument order is red, green, blue, hence c[2] first. Modes 19 to 22 take from the
        // layer, in turn, the first, the second, both the first and second, or the third HLS
        // component.
        fr.qRGBtoHLS(c[2], c[1], c[0], bh, bs, bl);
        fr.qRGBtoHLS(l[2], l[1], l[0], lh, ls, ll);
        if (mode == 19) bh = lh;
        else if (mode == 20) bs = ls;
        else if (mode == 21) bh = lh, bs = ls;
        else bl = ll;
        fr.qHLStoRGB(bh, bs, bl, c[2], c[1], c[0]);
      }
    }
  } else if (mode == 1) {
    // Opacities above 255 would make the grid finer than one pixel.
    const float step = 1.0f / (static_cast<float>(std::min<int16_t>(Alpha, 255)) / 255.0f);
    // Seeded with the base's size, so the same image gives the same pattern.
    const int32_t seed = static_cast<int32_t>(std::min<int64_t>(int64_t{W} + H, INT32_MAX));
    Rng own(seed);
    // The injected source is asked once per blend, with the same seed the engine's generator would
    // get.
    std::function<float()> injected = DissolveRandom ? DissolveRandom(seed) : nullptr;
    auto next = [&] { return injected ? injected() : own.Next(); };
    for (float gx = 0; gx <= static_cast<float>(w - 1); gx += step) {
      for (float gy = 0; gy <= static_cast<float>(h - 1); gy += step) {
        const float r1 = next();
        const float r2 = next();
        // Each grid point is moved by up to half a step in each direction and clamped inside the
        // overlap.
        const int32_t tx = ClampI(filt::RoundI((r1 - 0.5f) * step + gx), 0, w - 1);
        const int32_t ty = ClampI(filt::RoundI((r2 - 0.5f) * step + gy), 0, h - 1);
        const int32_t sx = filt::RoundI(gx), sy = filt::RoundI(gy);
        const uint8_t* s = layer.PicRow(ly + (h - 1 - sy)) + static_cast<ptrdiff_t>(lx + sx) * P;
        uint8_t* d = copy.Row(ty) + static_cast<ptrdiff_t>(tx) * P;
        d[0] = s[0];
        d[1] = s[1];
        d[2] = s[2];
      }
    }
    // Dissolve writes the copy straight back and returns, so the constant-opacity pass below is
    // skipped.
    for (int32_t y = 0; y < h; ++y)
      std::memcpy(base.PicRow(static_cast<int32_t>(y0) + y) + x0 * P, copy.PicRow(y), static_cast<size_t>(w) * P);
    return true;
  }
  // Table and HLS results are laid on the base at the overlap's corner with the opacity alpha8.
  DoAlphablend(dDIB.hdc(), static_cast<int32_t>(x0), static_cast<int32_t>(y0), w, h, C.hdc(), 0, 0, w, h, alpha8);
  return true;
}
