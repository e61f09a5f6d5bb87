// Grey and tone mappings: each colour replaced by one looked up from its
// brightness.
#include "filters/colour/cDIBFilter_greymap.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "filters/colour/ColourFrame.h"

namespace {

using filt::ByteTable;

// ---- greyscale by working space ----------------------------------------------------------

struct GreyRow {
  double r, g, b;
  float gamma;
};
constexpr GreyRow kGreyRows[5] = {
    {0.2126, 0.7152, 0.0722, 2.2f}, {0.2973, 0.6274, 0.0753, 2.2f}, {0.2446, 0.6720, 0.0833, 1.8f},
    {0.2750, 0.6581, 0.0670, 1.8f}, {0.2229, 0.7175, 0.0595, 2.2f},
};

// The grey of a linear-light sum Y: Y to the power inv, rounded to a byte;
// beyond the byte range clamped (infinity 255, not-a-number 0).
inline uint8_t GreyOf(double Y, double inv) { return filt::SatByte(std::pow(Y, inv)); }

// Per-call tables of the greyscale: the weighted powers of each channel and
// the sums Y at which the grey steps up, so that the per-pixel power becomes
// a search among 255 bounds with exactly the grey the power gives.
struct GreyTables {
  double wr[256], wg[256], wb[256];
  double bound[256];  // bound[k]: the least Y whose grey is k or more (k 1..255; NaN: none)
  double inv;

  GreyTables(const GreyRow& row, float g) {
    inv = static_cast<double>(1.0f / g);
    for (int i = 0; i < 256; ++i) {
      const float t = static_cast<float>(std::pow(static_cast<double>(i), static_cast<double>(g)));
      wr[i] = row.r * t;
      wg[i] = row.g * t;
      wb[i] = row.b * t;
    }
    bound[0] = -std::numeric_limits<double>::infinity();
    // Sums are 0 or more; positive doubles order like their bit patterns.
    const int64_t hi = Bits(std::numeric_limits<double>::infinity());
    int64_t lo = 0;
    for (int k = 1; k < 256; ++k) {
      // Least bit pattern in [lo, hi] whose grey is k or more (hi when none).
      int64_t a = lo, b = hi;
      if (GreyOf(Val(b), inv) < k) {
        for (; k < 256; ++k) bound[k] = std::numeric_limits<double>::quiet_NaN();
        break;
      }
      if (GreyOf(Val(a), inv) >= k) {
        b = a;
      } else {
        while (b - a > 1) {
          const int64_t m = a + (b - a) / 2;
          if (GreyOf(Val(m), inv) >= k) b = m;
          else a = m;
        }
      }
      bound[k] = Val(b);
      lo = b;
    }
  }
  uint8_t Grey(double Y) const {
    if (Y != Y) return 0;
    int k = 0;
    for (int s = 128; s > 0; s >>= 1)
      if (Y >= bound[k + s]) k += s;
    return static_cast<uint8_t>(k);
  }
  static int64_t Bits(double d) {
    int64_t v;
    std::memcpy(&v, &d, 8);
    return v;
  }
  static double Val(int64_t v) {
    double d;
    std::memcpy(&d, &v, 8);
    return d;
  }
};

}  // namespace

namespace {

// Frame of the members that look colours up by the luminance index.
bool LumaFrame(cDIBFilterBase& f, cDIB& DIB, const filt::PointOpts& o, const ByteTable& tr, const ByteTable& tg,
               const ByteTable& tb) {
  const filt::Luma& L = filt::LumaTables();
  return filt::PointFrame(
      f, DIB, o,
      [&](uint8_t& r, uint8_t& g, uint8_t& b) {
        const uint8_t k = L.Index(r, g, b);
        r = tr[k];
        g = tg[k];
        b = tb[k];
      },
      [&](uint8_t* px, int32_t n, int32_t P) {
        filt::LumaRow(px, n, P, o.keepClear, tr.data(), tg.data(), tb.data());
      });
}

bool SumFrame(cDIBFilterBase& f, cDIB& DIB, const filt::SumRamps& t) {
  filt::PointOpts o;
  o.pal1 = o.pal8 = true;
  o.keepClear = true;
  return filt::PointFrame(
      f, DIB, o,
      [&](uint8_t& r, uint8_t& g, uint8_t& b) {
        const int s = r + g + b;
        r = t.r[s];
        g = t.g[s];
        b = t.b[s];
      },
      [&](uint8_t* px, int32_t n, int32_t P) { filt::SumRow(px, n, P, true, t); });
}

}  // namespace

bool cDIBFilter_greymap::灰度(cDIB& DIB, int32_t GreyMode, float Gamma) {
  filt::PointOpts o;
  o.pal1 = true;
  if (GreyMode < 0 || GreyMode > 4) return filt::PointPixels(fr, DIB, o, [](uint8_t&, uint8_t&, uint8_t&) {});
  const GreyRow& row = kGreyRows[GreyMode];
  const float g = Gamma > 0.0f ? Gamma : row.gamma;
  const GreyTables t(row, g);
  return filt::PointPixels(fr, DIB, o, [&](uint8_t& r, uint8_t& gg, uint8_t& b) {
    r = gg = b = t.Grey(t.wr[r] + t.wg[gg] + t.wb[b]);
  });
}

bool cDIBFilter_greymap::灰阶着色(cDIB& DIB, uint32_t gClr) {
  const double fR = (gClr & 255) / 255.0, fG = ((gClr >> 8) & 255) / 255.0, fB = ((gClr >> 16) & 255) / 255.0;
  ByteTable tr, tg, tb;
  for (int i = 0; i < 256; ++i) {
    tr[i] = filt::SatByte(fR * i);
    tg[i] = filt::SatByte(fG * i);
    tb[i] = filt::SatByte(fB * i);
  }
  filt::PointOpts o;
  o.pal8 = true;
  o.keepClear = true;
  return LumaFrame(fr, DIB, o, tr, tg, tb);
}

bool cDIBFilter_greymap::灰阶转彩色(cDIB& DIB) {
  ByteTable tr, tg, tb;
  for (int L = 0; L < 256; ++L) {
    if (L < 64) {
      tr[L] = 0;
      tg[L] = static_cast<uint8_t>(4 * L);
      tb[L] = 255;
    } else if (L < 128) {
      tr[L] = 0;
      tg[L] = 255;
      tb[L] = static_cast<uint8_t>(255 - 4 * (L - 64));
    } else if (L < 192) {
      tr[L] = static_cast<uint8_t>(4 * (L - 128) + 1);
      tg[L] = 255;
      tb[L] = 0;
    } else {
      tr[L] = 255;
      tg[L] = static_cast<uint8_t>(255 - 4 * (L - 192));
      tb[L] = 0;
    }
  }
  filt::PointOpts o;
  o.pal8 = true;
  o.keepClear = true;
  return LumaFrame(fr, DIB, o, tr, tg, tb);
}

bool cDIBFilter_greymap::灰阶转彩色_HSL(cDIB& DIB) {
  // Hue, saturation and lightness all follow the luminance index: one HLS
  // conversion per level.
  ByteTable tr, tg, tb;
  for (int L = 0; L < 256; ++L) {
    const float Lf = static_cast<float>(L);
    const float h = Lf / 3.0f / 255.0f * 6.0f - 1.0f;
    const float s = Lf / 255.0f;
    fr.qHLStoRGB(h, s, s, tr[L], tg[L], tb[L]);
  }
  filt::PointOpts o;
  o.pal8 = true;
  o.close = false;
  return LumaFrame(fr, DIB, o, tr, tg, tb);
}

bool cDIBFilter_greymap::渐变映射(cDIB& DIB, const GradientTable& GradientArr) {
  if (!filt::HasImage(DIB) || DIB.ColorBit() == 1) return false;
  ByteTable tr, tg, tb;
  for (int i = 0; i < 256; ++i) {
    const uint32_t c = GradientArr[i];
    tr[i] = static_cast<uint8_t>(c % 256);
    tg[i] = static_cast<uint8_t>((c / 256) % 256);
    tb[i] = static_cast<uint8_t>(c / 65536);
  }
  filt::PointOpts o;
  o.pal8 = true;
  o.keepClear = true;
  return LumaFrame(fr, DIB, o, tr, tg, tb);
}

bool cDIBFilter_greymap::色调1(cDIB& DIB, uint32_t pColor) {
  const int64_t k = int64_t{0xFFFFFF} - pColor;
  // The complement's channels, as the integer arithmetic splits them.
  const int64_t kc[3] = {k % 256, (k / 256) % 256, k / 65536};
  double base[3], step[3];
  for (int c = 0; c < 3; ++c) {
    base[c] = static_cast<double>(255 - kc[c]);
    step[c] = static_cast<double>(kc[c]) / 765.0;
  }
  return SumFrame(fr, DIB, filt::SumRamps(base, step));
}

bool cDIBFilter_greymap::色调2(cDIB& DIB, uint32_t pColor, cDIBPal& /*PAL*/) {
  const int64_t pc[3] = {pColor % 256, (pColor / 256) % 256, pColor / 65536};
  double base[3] = {0, 0, 0}, step[3];
  for (int c = 0; c < 3; ++c) step[c] = static_cast<double>(pc[c]) / 765.0;
  return SumFrame(fr, DIB, filt::SumRamps(base, step));
}
