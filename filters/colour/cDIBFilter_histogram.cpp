// Gamma, brightness and contrast, and the histogram mappings (stretch,
// normalise, logarithm, square root). The histogram members read the
// rectangle twice and number their progress over both passes.
#include "filters/colour/cDIBFilter_histogram.h"
#include "filters/colour/cDIBFilter_grey.h"

#include <algorithm>
#include <cmath>

#include "filters/colour/ColourTables.h"

namespace {

using filt::Table;

// The level that a float Y indexes (rounded, within 0..255).
inline int Level(float Y) { return std::clamp(static_cast<int>(std::nearbyint(Y)), 0, 255); }

// Every palette entry 0 .. Count - 1 through fn(r, g, b), then the colour table.
template <class Fn>
void MapPalette(cDIB& DIB, Fn&& fn) {
  cDIBPal& P = DIB.PAL;
  // At most 256 entries are mapped, so every index fits in uint8_t.
  const int32_t n = std::min(P.Count(), 256);
  for (int32_t i = 0; i < n; ++i) {
    const uint8_t e = static_cast<uint8_t>(i);
    uint8_t r = P.rgbR(e), g = P.rgbG(e), b = P.rgbB(e);
    fn(r, g, b);
    P.rgbR(e, r);
    P.rgbG(e, g);
    P.rgbB(e, b);
  }
  // The colour table goes to the DC only after every entry has been rewritten, so the whole change
  // shows at once.
  plat::HDC dc = DIB.hdc();
  P.SetToHDC(dc);
}

// The luminance round trip of one colour: Y replaced by newY(Y), u and v kept.
template <class Fn>
inline void NewLuminance(uint8_t& r, uint8_t& g, uint8_t& b, Fn&& newY) {
  float Y, u, v;
  // Only Y passes through newY; u and v come back unchanged.
  filt::RGBtoYUV(r, g, b, Y, u, v);
  filt::YUVtoRGB(newY(Y), u, v, r, g, b);
}

// Stretch entry: (v - low) x 255 / (high - low), rounded and held to a byte.
Table StretchTable(int low, int high) {
  Table t;
  for (int v = 0; v < 256; ++v)
    t[static_cast<size_t>(v)] = filt::HoldByte(filt::RoundI((v - low) * 255.0 / (high - low)));
  return t;
}

// First bin from 0 up whose count exceeds t (255 when none of 0..254 does)
// and first from 255 down (0 when none of 255..1 does).
template <class T>
void Cuts(const int64_t (&h)[256], T t, int& low, int& high) {
  low = 255;
  // The upward search stops at 254 and the downward one at 1, so neither scan reaches the far end.
  for (int v = 0; v < 255; ++v)
    if (h[v] > t) {
      low = v;
      break;
    }
  high = 0;
  for (int v = 255; v > 0; --v)
    if (h[v] > t) {
      high = v;
      break;
    }
}

// Frame state of a two-pass member: clamped rectangle, ProgressBegin over
// both passes, ProgressEnd on every return.
struct TwoPass {
  cDIBFilterBase::Area a;
  cDIBFilterBase::Run run;
  int32_t mod, span;
  // The progress range covers span twice. The first pass reports rows from a.first and the second
  // pass is offset by span.
  TwoPass(cDIBFilterBase& f, cDIB& DIB) : a(f.ClampedArea(DIB.Width(), DIB.Height())), run(f), mod(f.ProMod) {
    span = a.last - a.first;
    run.Begin(a.first, a.first + 2 * span);
  }
  void Finish() {
    run.Close(a.first + 2 * span);
    run.End();
  }
};

}  // namespace

// ---- gamma, brightness and contrast ------------------------------------------------

bool cDIBFilter_histogram::GammaRGB(cDIB& DIB, float sGammaR, float sGammaG, float sGammaB) {
  // A negative gamma is rejected; zero is handled inside table.
  if (!filt::HasImage(DIB) || sGammaR < 0.0f || sGammaG < 0.0f || sGammaB < 0.0f) return false;
  auto table = [](float g) {
    Table t;
    if (g == 0.0f) {
      // The limit of the curve as the gamma goes to 0.
      t.fill(0);
      t[255] = 255;
      return t;
    }
    const float e = static_cast<float>(1.0 / g);
    // Each entry is 255 x (i / 255)^(1 / g), so 0 and 255 stay fixed. With g 2, entry 64 is about
    // 127.8 before FloatByte.
    const float k = static_cast<float>(std::pow(255.0, static_cast<double>(e)) / 255.0);
    for (int i = 0; i < 256; ++i)
      t[static_cast<size_t>(i)] = filt::FloatByte(static_cast<float>(std::pow(i, static_cast<double>(e)) / k));
    return t;
  };
  const Table r = table(sGammaR), g = table(sGammaG), b = table(sGammaB);
  return filt::TableFrame(fr, DIB, r, g, b, true);
}

bool cDIBFilter_histogram::Light(cDIB& DIB, int32_t Brightness, int32_t Contrast) {
  if (!filt::HasImage(DIB)) return false;
  // Contrast 0 gives c 1, -100 gives c 0 (every level 128 + Brightness), and 100 gives c 2.
  // Example: v 200, Contrast 50, Brightness 10 gives 72 x 1.5 + 138 = 246.
  const float c = static_cast<float>((Contrast + 100.0) / 100.0);
  Table t;
  for (int v = 0; v < 256; ++v)
    t[static_cast<size_t>(v)] = filt::FloatByte(std::nearbyint((v - 128) * static_cast<double>(c) + Brightness + 128.0));
  return filt::TableFrame(fr, DIB, t, t, t, true);
}

// Does nothing and always returns false.
bool cDIBFilter_histogram::Gamma(cDIB&, float) { return false; }

// ---- histogram stretch -------------------------------------------------------------

bool cDIBFilter_histogram::HistogramStretch(cDIB& DIB, uint8_t Method, float Threshold) {
  const int32_t bits = DIB.ColorBit();
  if (!filt::HasImage(DIB) || bits == 1) return false;
  TwoPass tp(fr, DIB);
  const cDIBFilterBase::Area& a = tp.a;
  // h[1] and h[2] are filled only by Method 2 on pixels or an ordinary palette.
  int64_t h[3][256] = {};  // one shared histogram in h[0], or red, green, blue
  // With a grey-ramp palette, the per-index counts of IndexHistogram take the place of the level
  // counts.
  const bool greyRamp = bits == 8 && fr.As<cDIBFilter_grey>().IsGreyPalette(DIB.PAL);
  const bool pixels = (bits == 24 || bits == 32) && DIB.lpBits() != nullptr;
  const PixelRows rows = DIB.Rows();
  const int32_t P = bits / 8;
  if (pixels) {
    filt::ForRows(fr, a, rows, P, tp.mod, 0, [&](const uint8_t* px, int32_t n) {
      for (; n > 0; --n, px += P) {
        // 32-bit pixels with alpha 0 are skipped here and in the second pass.
        if (P == 4 && px[3] == 0) continue;
        if (Method == 1) {
          ++h[0][px[2]];
          ++h[0][px[1]];
          ++h[0][px[0]];
        } else if (Method == 2) {
          ++h[0][px[2]];
          ++h[1][px[1]];
          ++h[2][px[0]];
        } else {
          // Any Method other than 1 or 2 counts luminance.
          ++h[0][filt::Luminance(px[2], px[1], px[0])];
        }
      }
    });
  } else if (greyRamp) {
    const std::array<int64_t, 256> count = filt::IndexHistogram(DIB, nullptr);
    std::copy(count.begin(), count.end(), h[0]);
  } else if (bits == 8) {
    const cDIBPal& pal = DIB.PAL;
    for (int32_t i = 0; i < std::min(pal.Count(), 256); ++i) {
      const uint8_t e = static_cast<uint8_t>(i);
      const int r = pal.rgbR(e), g = pal.rgbG(e), b = pal.rgbB(e);
      if (Method == 1) {
        ++h[0][r];
        ++h[0][g];
        ++h[0][b];
      } else if (Method == 2) {
        ++h[0][r];
        ++h[1][g];
        ++h[2][b];
      } else {
        ++h[0][filt::RoundI((9798 * r + 19235 * g + 3735 * b) / 32768.0)];
      }
    }
  }
  // Marks the end of the first pass.
  fr.RaiseProgress(a.last);

  const int32_t offset = tp.span;
  // A grey-ramp palette takes the shared path even with Method 2.
  if (greyRamp || Method != 2) {
    const int64_t peak = *std::max_element(std::begin(h[0]), std::end(h[0]));
    // The cut count is a fraction of the tallest bin. With peak 1000 and Threshold 0.05, a bin
    // needs more than 50 counts.
    const float t = static_cast<float>(Threshold * static_cast<double>(peak));
    int low, high;
    Cuts(h[0], static_cast<double>(t), low, high);
    // Returns false without Finish, which leaves the end of progress to Run.
    if ((low == 0 && high == 255) || low >= high) return false;  // nothing to stretch; Run ends
    const Table s = StretchTable(low, high);
    // Palette entries map all three channels through s, even for the luminance method.
    if (bits == 8) {
      MapPalette(DIB, [&](uint8_t& r, uint8_t& g, uint8_t& b) {
        r = s[r];
        g = s[g];
        b = s[b];
      });
    } else if (pixels && Method == 1) {
      filt::ForRows(fr, a, rows, P, tp.mod, offset,
                    [&](uint8_t* px, int32_t n) { filt::MapPixels(px, n, P, s, s, s, true); });
    } else if (pixels) {
      filt::ForRows(fr, a, rows, P, tp.mod, offset, [&](uint8_t* px, int32_t n) {
        for (; n > 0; --n, px += P) {
          if (P == 4 && px[3] == 0) continue;
          NewLuminance(px[2], px[1], px[0], [&](float Y) { return static_cast<float>(s[static_cast<size_t>(Level(Y))]); });
        }
      });
    }
  } else {
    Table t[3];
    for (int c = 0; c < 3; ++c) {
      const int64_t peak = *std::max_element(std::begin(h[c]), std::end(h[c]));
      int low, high;
      // The per-channel cut count is rounded, unlike the float count of the shared path.
      Cuts(h[c], std::nearbyint(Threshold * static_cast<double>(peak)), low, high);
      // A channel with nothing to stretch keeps the identity table, where the shared path returns
      // false instead.
      t[c] = (low == 0 && high == 255) || low >= high ? filt::IdentityTable() : StretchTable(low, high);
    }
    if (bits == 8) {
      MapPalette(DIB, [&](uint8_t& r, uint8_t& g, uint8_t& b) {
        r = t[0][r];
        g = t[1][g];
        b = t[2][b];
      });
    } else if (pixels) {
      filt::ForRows(fr, a, rows, P, tp.mod, offset,
                    [&](uint8_t* px, int32_t n) { filt::MapPixels(px, n, P, t[0], t[1], t[2], true); });
    }
  }
  tp.Finish();
  return true;
}

// ---- luminance curves ----------------------------------------------------------------

bool cDIBFilter_histogram::HistogramNormalize(cDIB& DIB) {
  const int32_t bits = DIB.ColorBit();
  if (!filt::HasImage(DIB) || bits == 1) return false;
  TwoPass tp(fr, DIB);
  const cDIBFilterBase::Area& a = tp.a;
  const bool pixels = (bits == 24 || bits == 32) && DIB.lpBits() != nullptr;
  // For example, 4 or 16-bit images get a progress-only pass and return true.
  if (!pixels && bits != 8) {  // other depths: no cut point, nothing changes
    fr.RaiseProgress(a.last);
    tp.Finish();
    return true;
  }
  int64_t h[256] = {};
  int64_t N = 0;
  const PixelRows rows = DIB.Rows();
  const int32_t P = bits / 8;
  if (pixels) {
    filt::ForRows(fr, a, rows, P, tp.mod, 0, [&](const uint8_t* px, int32_t n) {
      for (; n > 0; --n, px += P) ++h[filt::Luminance(px[2], px[1], px[0])];
    });
    // N counts every pixel of the rectangle, including alpha 0, because this pass skips none.
    N = int64_t{a.w()} * a.h();
  } else {
    const std::array<int64_t, 256> count = filt::IndexHistogram(DIB, nullptr);
    const cDIBPal& pal = DIB.PAL;
    for (int32_t i = 0; i < std::min(pal.Count(), 256); ++i) {
      const uint8_t e = static_cast<uint8_t>(i);
      h[filt::Luminance(pal.rgbR(e), pal.rgbG(e), pal.rgbB(e))] += count[i];
    }
    // The palette path counts the whole image, not just the rectangle.
    N = int64_t{DIB.Width()} * DIB.Height();
  }
  fr.RaiseProgress(a.last);

  // The 1 % cut points; when they meet, the first and last used levels.
  const double c = std::nearbyint(N / 100.0);
  int low = -1, high = -1;
  int64_t sum = 0;
  // low is the first level at which the running count from the bottom exceeds c. With N 10000, c
  // is 100.
  for (int v = 0; v < 256 && low < 0; ++v)
    if ((sum += h[v]) > c) low = v;
  sum = 0;
  for (int v = 255; v >= 0 && high < 0; --v)
    if ((sum += h[v]) > c) high = v;
  // If either cut is missing or both meet, the first and last used levels are taken instead.
  if (low < 0 || high < 0 || low == high) {
    low = high = -1;
    for (int v = 0; v < 256; ++v)
      if (h[v] > 0) {
        if (low < 0) low = v;
        high = v;
      }
  }
  if (low < 0 || low >= high) return false;  // one flat level: nothing changes; Run ends

  Table t;
  for (int v = 0; v < 256; ++v) {
    if (v < low) t[static_cast<size_t>(v)] = 0;
    else if (v > high) t[static_cast<size_t>(v)] = 255;
    else t[static_cast<size_t>(v)] = filt::HoldByte(filt::RoundI((v - low) * 254.0 / (high - low)));
  }
  auto newY = [&](float Y) { return static_cast<float>(t[static_cast<size_t>(Level(Y))]); };
  if (pixels) {
    filt::ForRows(fr, a, rows, P, tp.mod, tp.span, [&](uint8_t* px, int32_t n) {
      for (; n > 0; --n, px += P) {
        if (P == 4 && px[3] == 0) continue;
        NewLuminance(px[2], px[1], px[0], newY);
      }
    });
  } else {
    MapPalette(DIB, [&](uint8_t& r, uint8_t& g, uint8_t& b) { NewLuminance(r, g, b, newY); });
  }
  tp.Finish();
  return true;
}

namespace {

// The logarithm (root false) or square-root curve of the luminance.
bool LuminanceCurve(cDIBFilterBase& f, cDIB& DIB, bool root) {
  const int32_t bits = DIB.ColorBit();
  if (!filt::HasImage(DIB) || bits == 1) return false;
  TwoPass tp(f, DIB);
  const cDIBFilterBase::Area& a = tp.a;
  const bool pixels = (bits == 24 || bits == 32) && DIB.lpBits() != nullptr;
  const PixelRows rows = DIB.Rows();
  const int32_t P = bits / 8;
  // maxY starts at 1, so log(maxY + 1) is at least log 2 and the divisor below is never zero.
  int maxY = 1;
  if (pixels) {
    filt::ForRows(f, a, rows, P, tp.mod, 0, [&](const uint8_t* px, int32_t n) {
      for (; n > 0; --n, px += P) {
        if (P == 4 && px[3] == 0) continue;
        maxY = std::max(maxY, filt::Luminance(px[2], px[1], px[0]));
      }
    });
  } else if (bits == 8) {
    const cDIBPal& pal = DIB.PAL;
    for (int32_t i = 0; i < std::min(pal.Count(), 256); ++i) {
      const uint8_t e = static_cast<uint8_t>(i);
      maxY = std::max(maxY, filt::Luminance(pal.rgbR(e), pal.rgbG(e), pal.rgbB(e)));
    }
  }
  f.RaiseProgress(a.last);
  // For the logarithm, k x log(maxY + 1) = 255, so the brightest level maps to 255. Example: maxY
  // 255 gives k about 46.0, and Y 15 maps to about 127.5.
  const float k = static_cast<float>((root ? 128.0 : 255.0) / std::log(maxY + 1.0));
  auto newY = [&](float Y) {
    // With root and maxY 255, k is about 23.1, so Y 255 gives about 368, which is clamped to 255.
    const double v = root ? k * std::sqrt(static_cast<double>(Y)) : k * std::log(Y + 1.0);
    return static_cast<float>(v < 0.0 ? 0.0 : (v > 255.0 ? 255.0 : v));
  };
  if (pixels) {
    filt::ForRows(f, a, rows, P, tp.mod, tp.span, [&](uint8_t* px, int32_t n) {
      for (; n > 0; --n, px += P) {
        if (P == 4 && px[3] == 0) continue;
        NewLuminance(px[2], px[1], px[0], newY);
      }
    });
  } else if (bits == 8) {
    MapPalette(DIB, [&](uint8_t& r, uint8_t& g, uint8_t& b) { NewLuminance(r, g, b, newY); });
  }
  tp.Finish();
  return true;
}

}  // namespace

// The logarithm variant of LuminanceCurve.
bool cDIBFilter_histogram::HistogramLog(cDIB& DIB) { return LuminanceCurve(fr, DIB, false); }

// The square-root variant of LuminanceCurve.
bool cDIBFilter_histogram::HistogramRoot(cDIB& DIB) { return LuminanceCurve(fr, DIB, true); }
