// Automatic levels, contrast and tone: measured from the image, then applied.
#include "filters/colour/cDIBFilter_auto.h"

#include <algorithm>
#include <cmath>

#include <memory>
#include <new>

#include "filters/colour/ColourFrame.h"
#include "filters/colour/ColourWide.h"

namespace {

// Images the automatic members work on: with pixels, and not 1 bit.
bool Refused(const cDIB& DIB) { return !filt::HasBits(DIB) || DIB.ColorBit() == 1; }

// Only 24- and 32-bit images are read as rows of 3- or 4-byte pixels. An image of another depth
// that passes Refused and is not 8 bits is neither measured nor changed, yet the members still
// return true.
bool HasRows(const cDIB& DIB) { return DIB.ColorBit() == 24 || DIB.ColorBit() == 32; }

// Walks the rectangle's pixels row by row: fn(r, g, b) on each pixel (with
// skipClear, pixels whose alpha is 0 call clear() instead), done(m) after
// each storage row m.
template <class Fn, class Clear, class Done>
void Walk(cDIB& DIB, const cDIBFilterBase::Area& a, bool skipClear, Fn&& fn, Clear&& clear, Done&& done) {
  const PixelRows rows = DIB.Rows();
  const int32_t P = DIB.ColorBit() / 8;
  for (int32_t m = a.first; m <= a.last; ++m) {
    // Each storage row is offset to the rectangle's left edge, a.L pixels of P bytes each.
    uint8_t* px = rows.Row(m) + static_cast<ptrdiff_t>(a.L) * P;
    // Only 4-byte pixels carry an alpha byte, so 24-bit rows always take the plain loop.
    if (P == 4 && skipClear) {
      for (int32_t k = 0; k < a.w(); ++k, px += 4) {
        if (px[3] == 0) clear();
        else fn(px[2], px[1], px[0]);
      }
    } else {
      // Bytes are stored blue, green, red, so fn receives px[2] as red and px[0] as blue.
      for (int32_t k = 0; k < a.w(); ++k, px += P) fn(px[2], px[1], px[0]);
    }
    done(m);
  }
}

// Lightness and saturation statistics. The maxima start at 0 and the minima
// at 255; cells of pixels left out hold 0 and count in the extremes only.
struct HlsStats {
  // Lightness and saturation lie in 0..1, so the first Add always replaces the 255 minima.
  float lMax = 0, lMin = 255, sMax = 0, sMin = 255;
  double lSum = 0, sSum = 0;
  int64_t N = 0;
  // count weighs only the sums; the extremes take s and l even when count is 0. A palette entry
  // that no pixel uses therefore still widens the ranges.
  void Add(float s, float l, int64_t count) {
    lMax = std::max(lMax, l);
    lMin = std::min(lMin, l);
    sMax = std::max(sMax, s);
    sMin = std::min(sMin, s);
    lSum += static_cast<double>(l) * static_cast<double>(count);
    sSum += static_cast<double>(s) * static_cast<double>(count);
  }
  // Pulls both minima to 0 without touching the sums or N, so left-out pixels stretch the range
  // but not the mean.
  void AddEmptyCell() { Add(0, 0, 0); }
};

// Measures the rectangle (24, 32 bits) or the palette weighed by the whole
// image (8 bits). report: measured rows are reported. Lightness and
// saturation depend only on a colour's largest and smallest channel, so the
// pixels are counted by that pair first. False when the counts cannot be
// had.
bool MeasureHls(cDIBFilterBase& f, cDIB& DIB, const cDIBFilterBase::Area& a, bool skipClear, filt::TwoPass* report,
                HlsStats& st) {
  if (DIB.ColorBit() == 8) {
    // The index histogram covers the whole image, not the rectangle, which is why N below is width
    // times height.
    const std::array<int64_t, 256> idx = filt::IndexHistogram(DIB, report ? &f : nullptr);
    const int32_t n = std::min(DIB.PAL.Count(), 256);
    for (int32_t e = 0; e < n; ++e) {
      const uint8_t i = static_cast<uint8_t>(e);
      float h, s, l;
      f.qRGBtoHLS(DIB.PAL.rgbR(i), DIB.PAL.rgbG(i), DIB.PAL.rgbB(i), h, s, l);
      st.Add(s, l, idx[e]);
    }
    st.N = int64_t{DIB.Width()} * DIB.Height();
  } else if (HasRows(DIB)) {
    // One zeroed counter for each largest<<8|smallest key. If an allocation fails, the member
    // returns false before anything is changed.
    std::unique_ptr<uint32_t[]> pairs(new (std::nothrow) uint32_t[65536]());
    std::unique_ptr<uint16_t[]> keyRow(new (std::nothrow) uint16_t[static_cast<size_t>(a.w())]);
    if (!pairs || !keyRow) return false;
    uint32_t* P = pairs.get();
    const PixelRows rows = DIB.Rows();
    const int32_t B = DIB.ColorBit() / 8;
    uint16_t* keys = keyRow.get();
    bool clear = false;
    for (int32_t m = a.first; m <= a.last; ++m) {
      const uint8_t* row = rows.Row(m) + static_cast<ptrdiff_t>(a.L) * B;
      // The wide kernel keys only the leading whole blocks; the scalar loop below keys the rest of
      // the row the same way.
      const int32_t did = filt::wide::PairKeys(row, a.w(), B, skipClear, keys);
      for (int32_t k = 0; k < did; ++k) ++P[keys[static_cast<size_t>(k)]];
      for (int32_t k = did; k < a.w(); ++k) {
        const uint8_t* q = row + static_cast<ptrdiff_t>(k) * B;
        if (B == 4 && skipClear && q[3] == 0) {
          ++P[filt::wide::kClearKey];
          continue;
        }
        // Largest and smallest do not depend on channel order. For example, blue 10, green 200,
        // red 50 gives key 200<<8|10 = 51210.
        const uint8_t mx = std::max(std::max(q[0], q[1]), q[2]), mn = std::min(std::min(q[0], q[1]), q[2]);
        ++P[mx << 8 | mn];
      }
      if (report) report->Measured(m);
    }
    // The key of left-out pixels names no colour (largest 0, smallest 255).
    clear = P[filt::wide::kClearKey] != 0;
    // kClearKey has smallest above largest, which the mn <= mx loop never visits; left-out pixels
    // enter only through AddEmptyCell.
    P[filt::wide::kClearKey] = 0;
    for (int mx = 0; mx < 256; ++mx)
      for (int mn = 0; mn <= mx; ++mn) {
        const uint32_t c = P[mx << 8 | mn];
        if (c == 0) continue;
        float h, s, l;
        // A colour with largest mx and smallest mn has the same s and l as (mx, mn, mn); the hue
        // is discarded.
        f.qRGBtoHLS(static_cast<uint8_t>(mx), static_cast<uint8_t>(mn), static_cast<uint8_t>(mn), h, s, l);
        st.Add(s, l, c);
        // N counts only measured pixels, so left-out pixels do not dilute the means.
        st.N += c;
      }
    if (clear) st.AddEmptyCell();
  }
  return true;
}

inline float Unit(double v) {
  // Written as !(v >= 0) so that a NaN also maps to 0.
  if (!(v >= 0)) return 0.0f;
  if (v > 1) return 1.0f;
  return static_cast<float>(v);
}

inline float Range(float mx, float mn) {
  float r = mx - mn;
  // Floored at 0.1, so dividing by the range multiplies by at most 10. For example, a max of 0.8
  // and a min of 0.75 give 0.1, not 0.05.
  if (r < 0.1f) r = 0.1f;
  if (r > 1.0f) r = 1.0f;
  return r;
}

// Lightness gain and offset from the mean and range.
void LightStretch(const HlsStats& st, filt::wide::HlsAdjust& a) {
  // Callers call this only when N > 0.
  const double mean = st.lSum / static_cast<double>(st.N);
  const double range = Range(st.lMax, st.lMin);
  a.light = true;
  // For a mean of 0.5 and a range of 1: gain = 1 + 1/3.09 ≈ 1.3236 and offset ≈ 0.1618 + 0.1618 −
  // 0.5 = −0.1764. Lightness 0.5 then becomes about 0.4854.
  a.gain = static_cast<float>((0.5 / mean + 1.0 / 3.09) / range);
  a.offset = static_cast<float>((mean / 3.09 + 0.5 / 3.09 - 0.25 / mean) / range);
}

// Saturation factor from the mean and range.
void SatFactor(const HlsStats& st, float pColor, filt::wide::HlsAdjust& a) {
  const double mean = st.sSum / static_cast<double>(st.N);
  const double range = Range(st.sMax, st.sMin);
  a.sat = true;
  // For a mean of 0.3, pColor 0 and a range of 0.5: ((0.2 / 0.5) + 1) / 0.5 = 2.8.
  a.factor = ((0.5 - mean - pColor) / 0.5 + 1.0) / range;
}

// The adjustment in HLS on the counted pixels (or palette entries).
void ApplyHls(cDIBFilterBase& f, cDIB& DIB, const cDIBFilterBase::Area& a, bool skipClear, const filt::wide::HlsAdjust& adj,
              const std::function<void(int32_t)>& done) {
  // The scalar path for pixels the wide kernel leaves. The saturation product is formed in double,
  // because factor is double, and the lightness in float, matching HlsRow. raise is never set in
  // this file.
  auto px = [&](uint8_t& r, uint8_t& g, uint8_t& b) {
    float h, s, l;
    f.qRGBtoHLS(r, g, b, h, s, l);
    if (adj.sat) s = Unit(s * adj.factor);
    if (adj.light) l = Unit(adj.gain * l + adj.offset);
    f.qHLStoRGB(h, s, l, r, g, b);
  };
  if (DIB.ColorBit() == 8) {
    // The palette path rewrites every entry, so the whole image changes, not only the rectangle.
    filt::MapPalette(DIB, DIB.PAL.Count(), px);
  } else if (HasRows(DIB)) {
    const PixelRows rows = DIB.Rows();
    const int32_t P = DIB.ColorBit() / 8;
    for (int32_t m = a.first; m <= a.last; ++m) {
      uint8_t* row = rows.Row(m) + static_cast<ptrdiff_t>(a.L) * P;
      // HlsRow does the leading whole blocks; ForPixels finishes from pixel did to the row's end.
      const int32_t did = filt::wide::HlsRow(row, a.w(), P, skipClear, adj);
      filt::ForPixels(row + static_cast<ptrdiff_t>(did) * P, a.w() - did, P, skipClear, px);
      done(m);
    }
  }
}

}  // namespace

bool cDIBFilter_auto::自动色阶(cDIB& DIB, float LevelPercent) {
  if (Refused(DIB)) return false;
  const Area a = fr.ClampedArea(DIB.Width(), DIB.Height());
  filt::TwoPass tp(fr, a);
  tp.Begin();
  // Rows are indexed red 0, green 1, blue 2, unlike the blue-first order of the wide measures.
  int64_t hist[3][256] = {};  // red, green, blue
  int64_t N = 0;
  const int32_t bits = DIB.ColorBit();
  if (bits == 8) {
    const std::array<int64_t, 256> idx = filt::IndexHistogram(DIB, &fr);
    const int32_t n = std::min(DIB.PAL.Count(), 256);
    for (int32_t e = 0; e < n; ++e) {
      const uint8_t i = static_cast<uint8_t>(e);
      hist[0][DIB.PAL.rgbR(i)] += idx[e];
      hist[1][DIB.PAL.rgbG(i)] += idx[e];
      hist[2][DIB.PAL.rgbB(i)] += idx[e];
    }
    N = int64_t{DIB.Width()} * DIB.Height();
  } else if (HasRows(DIB)) {
    // skipClear with an empty clear callback means transparent pixels are neither counted in hist
    // nor in N.
    Walk(
        DIB, a, true,
        [&](uint8_t& r, uint8_t& g, uint8_t& b) {
          ++hist[0][r];
          ++hist[1][g];
          ++hist[2][b];
          ++N;
        },
        [] {}, [&](int32_t m) { tp.Measured(m); });
  }
  if (N > 0 && (bits == 8 || HasRows(DIB))) {
    // d is the pixel count to clip at each end. For example, 0.5 percent of 10000 pixels gives d =
    // 50, and low is the first value whose running count exceeds 50.
    const double d = std::nearbyint(static_cast<double>(LevelPercent) * static_cast<double>(N) / 100.0);
    filt::ByteTable t[3];
    for (int c = 0; c < 3; ++c) {
      int low = 0, high = 0;
      int64_t run = 0;
      for (int v = 0; v < 256; ++v) {
        run += hist[c][v];
        if (static_cast<double>(run) > d) {
          low = v;
          break;
        }
      }
      run = 0;
      for (int v = 255; v >= 0; --v) {
        run += hist[c][v];
        if (static_cast<double>(run) > d) {
          high = v;
          break;
        }
      }
      // Below low maps to 0, and low..high−1 maps linearly onto 0..255. With low 10 and high 240,
      // value 125 gives SatByte(127.5). The 255 loop runs last, so when high <= low, everything
      // from high upward ends at 255.
      for (int v = 0; v < low; ++v) t[c][v] = 0;
      for (int v = low; v < high; ++v)
        t[c][v] = filt::SatByte(static_cast<double>(v - low) / static_cast<double>(high - low) * 255.0);
      for (int v = high; v < 256; ++v) t[c][v] = 255;
    }
    if (bits == 8) {
      filt::MapPalette(DIB, DIB.PAL.Count(), [&](uint8_t& r, uint8_t& g, uint8_t& b) {
        r = t[0][r];
        g = t[1][g];
        b = t[2][b];
      });
    } else {
      const PixelRows rows = DIB.Rows();
      const int32_t P = bits / 8;
      for (int32_t m = a.first; m <= a.last; ++m) {
        filt::LutRow(rows.Row(m) + static_cast<ptrdiff_t>(a.L) * P, a.w(), P, true, t[0].data(), t[1].data(),
                     t[2].data());
        tp.Changed(m);
      }
    }
  }
  tp.Close();
  tp.End();
  return true;
}

bool cDIBFilter_auto::自动对比度(cDIB& DIB) {
  if (Refused(DIB)) return false;
  const Area a = fr.ClampedArea(DIB.Width(), DIB.Height());
  filt::TwoPass tp(fr, a);
  tp.Begin();
  HlsStats st;
  // Lightness only. Transparent pixels are left out of the statistics and left unchanged.
  if (!MeasureHls(fr, DIB, a, true, &tp, st)) return false;
  if (st.N > 0) {
    filt::wide::HlsAdjust adj;
    LightStretch(st, adj);
    ApplyHls(fr, DIB, a, true, adj, [&](int32_t m) { tp.Changed(m); });
  }
  tp.Close();
  tp.End();
  return true;
}

bool cDIBFilter_auto::自动色调(cDIB& DIB, float pColor) {
  if (Refused(DIB)) return false;
  const Area a = fr.ClampedArea(DIB.Width(), DIB.Height());
  filt::TwoPass tp(fr, a);
  tp.Begin();
  HlsStats st;
  if (!MeasureHls(fr, DIB, a, true, &tp, st)) return false;
  tp.Between();
  if (st.N > 0) {
    filt::wide::HlsAdjust adj;
    // Saturation only; the lightness fields of adj stay off.
    SatFactor(st, pColor, adj);
    ApplyHls(fr, DIB, a, true, adj, [&](int32_t m) { tp.Changed(m); });
  }
  tp.Close();
  tp.End();
  return true;
}

bool cDIBFilter_auto::自动调整(cDIB& DIB, float pColor) {
  if (Refused(DIB)) return false;
  const Area a = fr.ClampedArea(DIB.Width(), DIB.Height());
  Run run(fr);
  run.Begin(a.first, a.last);
  HlsStats st;
  // skipClear is false here, so transparent pixels are measured and changed like any other, and no
  // rows are reported while measuring.
  if (!MeasureHls(fr, DIB, a, false, nullptr, st)) return false;
  if (st.N > 0) {
    filt::wide::HlsAdjust adj;
    LightStretch(st, adj);
    // Lightness and saturation are set in one HlsAdjust, so a single ApplyHls pass applies both.
    SatFactor(st, pColor, adj);
    ApplyHls(fr, DIB, a, false, adj, [&](int32_t m) { run.Row(m); });
  }
  run.End();
  return true;
}
