// Channel equalization (by range, by brightness and contrast, by
// saturation) and decolour: each measures the rectangle, then remaps it.
#include "filters/colour/cDIBFilter_channeleq.h"

#include <algorithm>
#include <cmath>

#include <memory>
#include <new>

#include "filters/colour/ColourFrame.h"
#include "filters/colour/ColourWide.h"

namespace {

using filt::ByteTable;

// True for the depths whose pixels are read through rows: 24 and 32 bits.
bool HasRows(const cDIB& DIB) { return DIB.ColorBit() == 24 || DIB.ColorBit() == 32; }

// Channel sums (red, green, blue) of the counted pixels, or of the palette
// weighed by the whole image; N the number counted.
struct ChannelSums {
  int64_t sum[3] = {0, 0, 0};
  int64_t N = 0;
  // Mean divides by N, so callers check N > 0 first.
  double Mean(int c) const { return static_cast<double>(sum[c]) / static_cast<double>(N); }
};
ChannelSums MeasureSums(cDIB& DIB, const cDIBFilterBase::Area& a, cDIBFilterBase& f, filt::TwoPass& tp) {
  ChannelSums cs;
  // For 8-bit images, each palette entry is weighted by its index count over the whole image. N is
  // then Width × Height, not the rectangle.
  if (DIB.ColorBit() == 8) {
    const std::array<int64_t, 256> idx = filt::IndexHistogram(DIB, &f);
    const int32_t n = std::min(DIB.PAL.Count(), 256);
    for (int32_t e = 0; e < n; ++e) {
      const uint8_t i = static_cast<uint8_t>(e);
      cs.sum[0] += DIB.PAL.rgbR(i) * idx[e];
      cs.sum[1] += DIB.PAL.rgbG(i) * idx[e];
      cs.sum[2] += DIB.PAL.rgbB(i) * idx[e];
    }
    cs.N = int64_t{DIB.Width()} * DIB.Height();
  } else if (HasRows(DIB)) {
    const PixelRows rows = DIB.Rows();
    const int32_t P = DIB.ColorBit() / 8;
    for (int32_t m = a.first; m <= a.last; ++m) {
      uint8_t* row = rows.Row(m) + static_cast<ptrdiff_t>(a.L) * P;
      int64_t bgr[3] = {0, 0, 0};
      // SumsRow returns its sums blue first and adds its pixels to cs.N. The returned count tells
      // where the scalar loop picks up.
      const int32_t did = filt::wide::SumsRow(row, a.w(), P, true, bgr, cs.N);
      cs.sum[0] += bgr[2];
      cs.sum[1] += bgr[1];
      cs.sum[2] += bgr[0];
      filt::ForPixels(row + static_cast<ptrdiff_t>(did) * P, a.w() - did, P, true, [&](uint8_t& r, uint8_t& g, uint8_t& b) {
        cs.sum[0] += r;
        cs.sum[1] += g;
        cs.sum[2] += b;
        ++cs.N;
      });
      // Reports the first-pass progress of this row.
      tp.Measured(m);
    }
  }
  return cs;
}

// The N argument must be above 0.
double Mean(const int64_t* h, int64_t N) {
  double s = 0;
  for (int v = 0; v < 256; ++v) s += static_cast<double>(v) * static_cast<double>(h[v]);
  return s / static_cast<double>(N);
}

ByteTable Identity() {
  ByteTable t;
  for (int v = 0; v < 256; ++v) t[v] = static_cast<uint8_t>(v);
  return t;
}

// The tables on the counted pixels or on the palette entries.
void ApplyTables(cDIB& DIB, const cDIBFilterBase::Area& a, filt::TwoPass& tp, const ByteTable* t) {
  // For 8-bit images, the palette entries are remapped, so every pixel using them changes, inside
  // the rectangle or not.
  if (DIB.ColorBit() == 8) {
    filt::MapPalette(DIB, DIB.PAL.Count(), [&](uint8_t& r, uint8_t& g, uint8_t& b) {
      r = t[0][r];
      g = t[1][g];
      b = t[2][b];
    });
  } else if (HasRows(DIB)) {
    const PixelRows rows = DIB.Rows();
    const int32_t P = DIB.ColorBit() / 8;
    for (int32_t m = a.first; m <= a.last; ++m) {
      filt::LutRow(rows.Row(m) + static_cast<ptrdiff_t>(a.L) * P, a.w(), P, true, t[0].data(), t[1].data(),
                   t[2].data());
      tp.Changed(m);
    }
  }
}

// Luminance index of each pixel of a row (kClearLuma for transparent ones).
void LumaKeysOf(const filt::Luma& L, const uint8_t* row, int32_t n, int32_t P, uint16_t* keys) {
  const int32_t did = filt::wide::LumaKeys(row, n, P, true, keys);
  for (int32_t k = did; k < n; ++k) {
    const uint8_t* q = row + static_cast<ptrdiff_t>(k) * P;
    // Pixel bytes are blue, green, red, so they are passed to Index reversed.
    keys[k] = (P == 4 && q[3] == 0) ? filt::wide::kClearLuma : L.Index(q[2], q[1], q[0]);
  }
}

// Refuses an image without bits, or a 1-bit one.
bool Refused(const cDIB& DIB) { return !filt::HasBits(DIB) || DIB.ColorBit() == 1; }

}  // namespace

bool cDIBFilter_channeleq::色彩均衡(cDIB& DIB) {
  if (Refused(DIB)) return false;
  const Area a = fr.ClampedArea(DIB.Width(), DIB.Height());
  filt::TwoPass tp(fr, a);
  tp.Begin();
  // A value that raises the maximum is not compared with the minimum.
  int mx[3] = {0, 0, 0}, mn[3] = {255, 255, 255};
  auto meet = [&](int c, int v) {
    if (v > mx[c]) mx[c] = v;
    else if (v < mn[c]) mn[c] = v;
  };
  const int32_t bits = DIB.ColorBit();
  if (bits == 8) {
    const int32_t n = std::min(DIB.PAL.Count(), 256);
    for (int32_t e = 0; e < n; ++e) {
      const uint8_t i = static_cast<uint8_t>(e);
      meet(0, DIB.PAL.rgbR(i));
      meet(1, DIB.PAL.rgbG(i));
      meet(2, DIB.PAL.rgbB(i));
    }
  } else if (HasRows(DIB)) {
    const PixelRows rows = DIB.Rows();
    const int32_t P = bits / 8;
    for (int32_t m = a.first; m <= a.last; ++m) {
      uint8_t* row = rows.Row(m) + static_cast<ptrdiff_t>(a.L) * P;
      // The vector kernel works blue first, so the running red-first extremes are reversed going
      // in and coming back.
      int wmx[3] = {mx[2], mx[1], mx[0]}, wmn[3] = {mn[2], mn[1], mn[0]};  // blue, green, red
      const int32_t did = filt::wide::ExtremesRow(row, a.w(), P, true, wmx, wmn);
      for (int c = 0; c < 3; ++c) {
        mx[c] = wmx[2 - c];
        mn[c] = wmn[2 - c];
      }
      filt::ForPixels(row + static_cast<ptrdiff_t>(did) * P, a.w() - did, P, true, [&](uint8_t& r, uint8_t& g, uint8_t& b) {
        meet(0, r);
        meet(1, g);
        meet(2, b);
      });
      tp.Measured(m);
    }
  }
  tp.Between();
  ByteTable t[3];
  for (int c = 0; c < 3; ++c) {
    // The abs is needed because the minimum can stay at 255 while the maximum rises. For example,
    // the values 10, 20, 30 give max 30 and min 255, hence range 225.
    const int range = std::abs(mx[c] - mn[c]);
    // A zero range would divide by zero, so that channel keeps the identity table.
    if (range == 0) {
      t[c] = Identity();
      continue;
    }
    // For example, with range 200, level 100 maps to 127.5 and level 220 to 280.5, which SatByte
    // saturates.
    for (int v = 0; v < 256; ++v) t[c][v] = filt::SatByte(v * 255.0 / range);
  }
  ApplyTables(DIB, a, tp, t);
  tp.Close();
  tp.End();
  return true;
}

bool cDIBFilter_channeleq::色彩均衡_亮度对比度(cDIB& DIB) {
  if (Refused(DIB)) return false;
  const Area a = fr.ClampedArea(DIB.Width(), DIB.Height());
  filt::TwoPass tp(fr, a);
  tp.Begin();
  const ChannelSums ch = MeasureSums(DIB, a, fr, tp);
  tp.Between();
  // With no counted pixels (all transparent, for instance), nothing is remapped, but Close and End
  // still run.
  if (ch.N > 0) {
    ByteTable t[3];
    for (int c = 0; c < 3; ++c) {
      const double m = ch.Mean(c);
      if (m == 0) {  // every counted value 0: the channel stays as it is
        t[c] = Identity();
        continue;
      }
      // For example, a mean of 128 gives gain 1.333 and offset -42.67, so level 128 stays at 128.
      const double gain = 128.0 / m + 1.0 / 3.0, offset = (m + 128.0) / 3.0 - 16384.0 / m;
      for (int v = 0; v < 256; ++v) t[c][v] = filt::SatByte(v * gain + offset);
    }
    ApplyTables(DIB, a, tp, t);
  }
  tp.Close();
  tp.End();
  return true;
}

bool cDIBFilter_channeleq::色彩均衡_色彩饱和度(cDIB& DIB, uint8_t& pStyle) {
  if (Refused(DIB)) return false;
  const Area a = fr.ClampedArea(DIB.Width(), DIB.Height());
  filt::TwoPass tp(fr, a);
  tp.Begin();
  const filt::Luma& L = filt::LumaTables();
  // One row of keys, reused for every row of both passes.
  std::unique_ptr<uint16_t[]> keyRow(new (std::nothrow) uint16_t[static_cast<size_t>(a.w())]);
  if (!keyRow) return false;  // nothing changed; ProgressEnd follows
  uint16_t* keys = keyRow.get();
  int64_t hist[256] = {};
  int64_t N = 0;
  int yMax = 0, yMin = 255;
  const int32_t bits = DIB.ColorBit();
  if (bits == 8) {
    const std::array<int64_t, 256> idx = filt::IndexHistogram(DIB, &fr);
    const int32_t n = std::min(DIB.PAL.Count(), 256);
    for (int32_t e = 0; e < n; ++e) {
      const uint8_t i = static_cast<uint8_t>(e);
      // Every palette entry up to 256 widens yMin and yMax, even one whose index count is 0.
      const int y = L.Index(DIB.PAL.rgbR(i), DIB.PAL.rgbG(i), DIB.PAL.rgbB(i));
      hist[y] += idx[e];
      yMax = std::max(yMax, y);
      yMin = std::min(yMin, y);
    }
    N = int64_t{DIB.Width()} * DIB.Height();
  } else if (HasRows(DIB)) {
    const PixelRows rows = DIB.Rows();
    const int32_t P = bits / 8;
    for (int32_t m = a.first; m <= a.last; ++m) {
      const uint8_t* row = rows.Row(m) + static_cast<ptrdiff_t>(a.L) * P;
      LumaKeysOf(L, row, a.w(), P, keys);
      for (int32_t k = 0; k < a.w(); ++k) {
        const int y = keys[k];
        if (y == filt::wide::kClearLuma) continue;
        ++hist[y];
        yMax = std::max(yMax, y);
        yMin = std::min(yMin, y);
        ++N;
      }
      tp.Measured(m);
    }
  }
  tp.Between();
  // Needs at least one counted pixel and a nonzero luminance spread, since factor divides by yMax
  // - yMin.
  if (N > 0 && yMax != yMin) {
    // A style of 0 becomes 128, and the caller sees the change through the reference.
    if (pStyle == 0) pStyle = 128;
    const double mean = Mean(hist, N);
    const double factor = mean / (yMax - yMin) / pStyle;
    // This 64 KiB table lives on the stack. Row k is a luminance, and entry v becomes v + (v - k)
    // k factor, so a channel equal to the luminance stays put. For example, k = 100, v = 150 and
    // factor 0.01 give 200.
    uint8_t T[256 * 256];
    {
      for (int k = 0; k < 256; ++k)
        for (int v = 0; v < 256; ++v) T[k * 256 + v] = filt::SatByte((v - k) * k * factor + v);
      auto px = [&](uint8_t& r, uint8_t& g, uint8_t& b) {
        const uint8_t* row = T + L.Index(r, g, b) * 256;
        r = row[r];
        g = row[g];
        b = row[b];
      };
      if (bits == 8) {
        // For 8-bit images, each palette entry is mapped through the row of its own luminance.
        filt::MapPalette(DIB, DIB.PAL.Count(), px);
      } else if (HasRows(DIB)) {
        const PixelRows rows = DIB.Rows();
        const int32_t P = bits / 8;
        for (int32_t m = a.first; m <= a.last; ++m) {
          uint8_t* row = rows.Row(m) + static_cast<ptrdiff_t>(a.L) * P;
          // The keys are recomputed from the row before it is written. All three channel bytes of
          // a pixel share the row of T chosen by that pixel's luminance.
          LumaKeysOf(L, row, a.w(), P, keys);
          for (int32_t k = 0; k < a.w(); ++k, row += P) {
            if (keys[k] == filt::wide::kClearLuma) continue;
            const uint8_t* t = T + keys[k] * 256;
            row[0] = t[row[0]];
            row[1] = t[row[1]];
            row[2] = t[row[2]];
          }
          tp.Changed(m);
        }
      }
    }
  }
  tp.Close();
  tp.End();
  return true;
}

bool cDIBFilter_channeleq::脱色(cDIB& DIB) {
  // Only 24 and 32-bit images pass, so the palette branches of MeasureSums and ApplyTables never
  // run here.
  if (!filt::HasBits(DIB) || !HasRows(DIB)) return false;
  const Area a = fr.ClampedArea(DIB.Width(), DIB.Height());
  filt::TwoPass tp(fr, a);
  tp.Begin();
  const ChannelSums ch = MeasureSums(DIB, a, fr, tp);
  if (ch.N > 0) {
    ByteTable t[3];
    for (int c = 0; c < 3; ++c) {
      const double m = ch.Mean(c);
      if (m == 0) {  // every counted value 0: the channel stays as it is
        t[c] = Identity();
        continue;
      }
      // The channel mean maps to 255. For example, with a mean of 100, level 50 gives 127.5, and
      // every level above 100 saturates.
      for (int v = 0; v < 256; ++v) t[c][v] = filt::SatByte(v * 255.0 / m);
    }
    ApplyTables(DIB, a, tp, t);
  }
  // Close comes before End here, as in the other members.
  tp.Close();
  tp.End();
  return true;
}
