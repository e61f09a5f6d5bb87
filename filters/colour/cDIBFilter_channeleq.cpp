// Channel equalization (by range, by brightness and contrast, by
// saturation) and decolour: each measures the rectangle, then remaps it.
#include <algorithm>
#include <cmath>

#include "filters/colour/ColourFrame.h"

namespace {

using filt::ByteTable;

bool HasRows(const cDIB& DIB) { return DIB.ColorBit() == 24 || DIB.ColorBit() == 32; }

// fn(r, g, b) on the counted pixels of the rectangle (32 bits: alpha not 0),
// done(m) after each storage row m.
template <class Fn, class Done>
void Walk(cDIB& DIB, const cDIBFilter::Area& a, Fn&& fn, Done&& done) {
  const PixelRows rows = DIB.Rows();
  const int32_t P = DIB.ColorBit() / 8;
  for (int32_t m = a.first; m <= a.last; ++m) {
    filt::ForPixels(rows.Row(m) + static_cast<ptrdiff_t>(a.L) * P, a.w(), P, true, fn);
    done(m);
  }
}

// Channel histograms (red, green, blue) of the counted pixels, or of the
// palette weighed by the whole image; N the number counted.
struct ChannelHist {
  int64_t h[3][256] = {};
  int64_t N = 0;
};
ChannelHist MeasureChannels(cDIB& DIB, const cDIBFilter::Area& a, cDIBFilter& f, filt::TwoPass& tp) {
  ChannelHist ch;
  if (DIB.ColorBit() == 8) {
    const std::array<int64_t, 256> idx = filt::IndexHistogram(DIB, &f);
    const int32_t n = std::min(DIB.PAL.Count(), 256);
    for (int32_t e = 0; e < n; ++e) {
      const uint8_t i = static_cast<uint8_t>(e);
      ch.h[0][DIB.PAL.rgbR(i)] += idx[e];
      ch.h[1][DIB.PAL.rgbG(i)] += idx[e];
      ch.h[2][DIB.PAL.rgbB(i)] += idx[e];
    }
    ch.N = int64_t{DIB.Width()} * DIB.Height();
  } else if (HasRows(DIB)) {
    Walk(
        DIB, a,
        [&](uint8_t& r, uint8_t& g, uint8_t& b) {
          ++ch.h[0][r];
          ++ch.h[1][g];
          ++ch.h[2][b];
          ++ch.N;
        },
        [&](int32_t m) { tp.Measured(m); });
  }
  return ch;
}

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
void ApplyTables(cDIB& DIB, const cDIBFilter::Area& a, filt::TwoPass& tp, const ByteTable* t) {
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

bool Refused(const cDIB& DIB) { return !filt::HasBits(DIB) || DIB.ColorBit() == 1; }

}  // namespace

bool cDIBFilter::色彩均衡(cDIB& DIB) {
  if (Refused(DIB)) return false;
  const Area a = ClampedArea(DIB.Width(), DIB.Height());
  filt::TwoPass tp(*this, a);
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
    Walk(
        DIB, a,
        [&](uint8_t& r, uint8_t& g, uint8_t& b) {
          meet(0, r);
          meet(1, g);
          meet(2, b);
        },
        [&](int32_t m) { tp.Measured(m); });
  }
  tp.Between();
  ByteTable t[3];
  for (int c = 0; c < 3; ++c) {
    const int range = std::abs(mx[c] - mn[c]);
    if (range == 0) {
      t[c] = Identity();
      continue;
    }
    for (int v = 0; v < 256; ++v) t[c][v] = filt::SatByte(v * 255.0 / range);
  }
  ApplyTables(DIB, a, tp, t);
  tp.Close();
  tp.End();
  return true;
}

bool cDIBFilter::色彩均衡_亮度对比度(cDIB& DIB) {
  if (Refused(DIB)) return false;
  const Area a = ClampedArea(DIB.Width(), DIB.Height());
  filt::TwoPass tp(*this, a);
  tp.Begin();
  const ChannelHist ch = MeasureChannels(DIB, a, *this, tp);
  tp.Between();
  if (ch.N > 0) {
    ByteTable t[3];
    for (int c = 0; c < 3; ++c) {
      const double m = Mean(ch.h[c], ch.N);
      if (m == 0) {  // every counted value 0: the channel stays as it is
        t[c] = Identity();
        continue;
      }
      const double gain = 128.0 / m + 1.0 / 3.0, offset = (m + 128.0) / 3.0 - 16384.0 / m;
      for (int v = 0; v < 256; ++v) t[c][v] = filt::SatByte(v * gain + offset);
    }
    ApplyTables(DIB, a, tp, t);
  }
  tp.Close();
  tp.End();
  return true;
}

bool cDIBFilter::色彩均衡_色彩饱和度(cDIB& DIB, uint8_t& pStyle) {
  if (Refused(DIB)) return false;
  const Area a = ClampedArea(DIB.Width(), DIB.Height());
  filt::TwoPass tp(*this, a);
  tp.Begin();
  const filt::Luma& L = filt::LumaTables();
  int64_t hist[256] = {};
  int64_t N = 0;
  int yMax = 0, yMin = 255;
  const int32_t bits = DIB.ColorBit();
  if (bits == 8) {
    const std::array<int64_t, 256> idx = filt::IndexHistogram(DIB, this);
    const int32_t n = std::min(DIB.PAL.Count(), 256);
    for (int32_t e = 0; e < n; ++e) {
      const uint8_t i = static_cast<uint8_t>(e);
      const int y = L.Index(DIB.PAL.rgbR(i), DIB.PAL.rgbG(i), DIB.PAL.rgbB(i));
      hist[y] += idx[e];
      yMax = std::max(yMax, y);
      yMin = std::min(yMin, y);
    }
    N = int64_t{DIB.Width()} * DIB.Height();
  } else if (HasRows(DIB)) {
    Walk(
        DIB, a,
        [&](uint8_t& r, uint8_t& g, uint8_t& b) {
          const int y = L.Index(r, g, b);
          ++hist[y];
          yMax = std::max(yMax, y);
          yMin = std::min(yMin, y);
          ++N;
        },
        [&](int32_t m) { tp.Measured(m); });
  }
  tp.Between();
  if (N > 0 && yMax != yMin) {
    if (pStyle == 0) pStyle = 128;
    const double mean = Mean(hist, N);
    const double factor = mean / (yMax - yMin) / pStyle;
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
        filt::MapPalette(DIB, DIB.PAL.Count(), px);
      } else if (HasRows(DIB)) {
        const PixelRows rows = DIB.Rows();
        const int32_t P = bits / 8;
        for (int32_t m = a.first; m <= a.last; ++m) {
          filt::ForPixels(rows.Row(m) + static_cast<ptrdiff_t>(a.L) * P, a.w(), P, true, px);
          tp.Changed(m);
        }
      }
    }
  }
  tp.Close();
  tp.End();
  return true;
}

bool cDIBFilter::脱色(cDIB& DIB) {
  if (!filt::HasBits(DIB) || !HasRows(DIB)) return false;
  const Area a = ClampedArea(DIB.Width(), DIB.Height());
  filt::TwoPass tp(*this, a);
  tp.Begin();
  const ChannelHist ch = MeasureChannels(DIB, a, *this, tp);
  if (ch.N > 0) {
    ByteTable t[3];
    for (int c = 0; c < 3; ++c) {
      const double m = Mean(ch.h[c], ch.N);
      if (m == 0) {  // every counted value 0: the channel stays as it is
        t[c] = Identity();
        continue;
      }
      for (int v = 0; v < 256; ++v) t[c][v] = filt::SatByte(v * 255.0 / m);
    }
    ApplyTables(DIB, a, tp, t);
  }
  tp.Close();
  tp.End();
  return true;
}
