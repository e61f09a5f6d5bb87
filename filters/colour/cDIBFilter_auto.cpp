// Automatic levels, contrast and tone: measured from the image, then applied.
#include <algorithm>
#include <cmath>

#include "filters/colour/ColourFrame.h"

namespace {

// Images the automatic members work on: with pixels, and not 1 bit.
bool Refused(const cDIB& DIB) { return !filt::HasBits(DIB) || DIB.ColorBit() == 1; }

bool HasRows(const cDIB& DIB) { return DIB.ColorBit() == 24 || DIB.ColorBit() == 32; }

// Walks the rectangle's pixels row by row: fn(r, g, b) on each pixel (with
// skipClear, pixels whose alpha is 0 call clear() instead), done(m) after
// each storage row m.
template <class Fn, class Clear, class Done>
void Walk(cDIB& DIB, const cDIBFilter::Area& a, bool skipClear, Fn&& fn, Clear&& clear, Done&& done) {
  const PixelRows rows = DIB.Rows();
  const int32_t P = DIB.ColorBit() / 8;
  for (int32_t m = a.first; m <= a.last; ++m) {
    uint8_t* px = rows.Row(m) + static_cast<ptrdiff_t>(a.L) * P;
    if (P == 4 && skipClear) {
      for (int32_t k = 0; k < a.w(); ++k, px += 4) {
        if (px[3] == 0) clear();
        else fn(px[2], px[1], px[0]);
      }
    } else {
      for (int32_t k = 0; k < a.w(); ++k, px += P) fn(px[2], px[1], px[0]);
    }
    done(m);
  }
}

// Lightness and saturation statistics. The maxima start at 0 and the minima
// at 255; cells of pixels left out hold 0 and count in the extremes only.
struct HlsStats {
  float lMax = 0, lMin = 255, sMax = 0, sMin = 255;
  double lSum = 0, sSum = 0;
  int64_t N = 0;
  void Add(float s, float l, int64_t count) {
    lMax = std::max(lMax, l);
    lMin = std::min(lMin, l);
    sMax = std::max(sMax, s);
    sMin = std::min(sMin, s);
    lSum += static_cast<double>(l) * static_cast<double>(count);
    sSum += static_cast<double>(s) * static_cast<double>(count);
  }
  void AddEmptyCell() { Add(0, 0, 0); }
};

// Measures the rectangle (24, 32 bits) or the palette weighed by the whole
// image (8 bits). report: measured rows are reported.
HlsStats MeasureHls(cDIBFilter& f, cDIB& DIB, const cDIBFilter::Area& a, bool skipClear, filt::TwoPass* report) {
  HlsStats st;
  if (DIB.ColorBit() == 8) {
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
    bool clear = false;
    Walk(
        DIB, a, skipClear,
        [&](uint8_t& r, uint8_t& g, uint8_t& b) {
          float h, s, l;
          f.qRGBtoHLS(r, g, b, h, s, l);
          st.Add(s, l, 1);
          ++st.N;
        },
        [&] { clear = true; },
        [&](int32_t m) {
          if (report) report->Measured(m);
        });
    if (clear) st.AddEmptyCell();
  }
  return st;
}

inline float Unit(double v) {
  if (!(v >= 0)) return 0.0f;
  if (v > 1) return 1.0f;
  return static_cast<float>(v);
}

inline float Range(float mx, float mn) {
  float r = mx - mn;
  if (r < 0.1f) r = 0.1f;
  if (r > 1.0f) r = 1.0f;
  return r;
}

// Lightness gain and offset from the mean and range.
struct LightStretch {
  float gain, offset;
  explicit LightStretch(const HlsStats& st) {
    const double mean = st.lSum / static_cast<double>(st.N);
    const double range = Range(st.lMax, st.lMin);
    gain = static_cast<float>((0.5 / mean + 1.0 / 3.09) / range);
    offset = static_cast<float>((mean / 3.09 + 0.5 / 3.09 - 0.25 / mean) / range);
  }
  float operator()(float l) const { return Unit(gain * l + offset); }
};

// Saturation factor from the mean and range.
inline double SatFactor(const HlsStats& st, float pColor) {
  const double mean = st.sSum / static_cast<double>(st.N);
  const double range = Range(st.sMax, st.sMin);
  return ((0.5 - mean - pColor) / 0.5 + 1.0) / range;
}

// Applies fn(h, s, l) in HLS to the counted pixels (or palette entries).
template <class Fn>
void ApplyHls(cDIBFilter& f, cDIB& DIB, const cDIBFilter::Area& a, bool skipClear, Fn&& fn,
              const std::function<void(int32_t)>& done) {
  auto px = [&](uint8_t& r, uint8_t& g, uint8_t& b) {
    float h, s, l;
    f.qRGBtoHLS(r, g, b, h, s, l);
    fn(h, s, l);
    f.qHLStoRGB(h, s, l, r, g, b);
  };
  if (DIB.ColorBit() == 8) {
    filt::MapPalette(DIB, DIB.PAL.Count(), px);
  } else if (HasRows(DIB)) {
    Walk(DIB, a, skipClear, px, [] {}, done);
  }
}

}  // namespace

bool cDIBFilter::自动色阶(cDIB& DIB, float LevelPercent) {
  if (Refused(DIB)) return false;
  const Area a = ClampedArea(DIB.Width(), DIB.Height());
  filt::TwoPass tp(*this, a);
  tp.Begin();
  int64_t hist[3][256] = {};  // red, green, blue
  int64_t N = 0;
  const int32_t bits = DIB.ColorBit();
  if (bits == 8) {
    const std::array<int64_t, 256> idx = filt::IndexHistogram(DIB, this);
    const int32_t n = std::min(DIB.PAL.Count(), 256);
    for (int32_t e = 0; e < n; ++e) {
      const uint8_t i = static_cast<uint8_t>(e);
      hist[0][DIB.PAL.rgbR(i)] += idx[e];
      hist[1][DIB.PAL.rgbG(i)] += idx[e];
      hist[2][DIB.PAL.rgbB(i)] += idx[e];
    }
    N = int64_t{DIB.Width()} * DIB.Height();
  } else if (HasRows(DIB)) {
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

bool cDIBFilter::自动对比度(cDIB& DIB) {
  if (Refused(DIB)) return false;
  const Area a = ClampedArea(DIB.Width(), DIB.Height());
  filt::TwoPass tp(*this, a);
  tp.Begin();
  const HlsStats st = MeasureHls(*this, DIB, a, true, &tp);
  if (st.N > 0) {
    const LightStretch ls(st);
    ApplyHls(
        *this, DIB, a, true, [&](float&, float&, float& l) { l = ls(l); }, [&](int32_t m) { tp.Changed(m); });
  }
  tp.Close();
  tp.End();
  return true;
}

bool cDIBFilter::自动色调(cDIB& DIB, float pColor) {
  if (Refused(DIB)) return false;
  const Area a = ClampedArea(DIB.Width(), DIB.Height());
  filt::TwoPass tp(*this, a);
  tp.Begin();
  const HlsStats st = MeasureHls(*this, DIB, a, true, &tp);
  tp.Between();
  if (st.N > 0) {
    const double factor = SatFactor(st, pColor);
    ApplyHls(
        *this, DIB, a, true, [&](float&, float& s, float&) { s = Unit(s * factor); },
        [&](int32_t m) { tp.Changed(m); });
  }
  tp.Close();
  tp.End();
  return true;
}

bool cDIBFilter::自动调整(cDIB& DIB, float pColor) {
  if (Refused(DIB)) return false;
  const Area a = ClampedArea(DIB.Width(), DIB.Height());
  Run run(*this);
  run.Begin(a.first, a.last);
  const HlsStats st = MeasureHls(*this, DIB, a, false, nullptr);
  if (st.N > 0) {
    const LightStretch ls(st);
    const double factor = SatFactor(st, pColor);
    ApplyHls(
        *this, DIB, a, false,
        [&](float&, float& s, float& l) {
          s = Unit(s * factor);
          l = ls(l);
        },
        [&](int32_t m) { run.Row(m); });
  }
  run.End();
  return true;
}
