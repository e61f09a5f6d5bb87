// Histogram equalisation and two piecewise-linear tone tables.
#include "filters/colour/cDIBFilter_equalize.h"

#include <algorithm>
#include <cmath>

#include "filters/colour/ColourTables.h"
#include "image/mMisc.h"

namespace {

using filt::Table;

// The table frame of the linear tone tables: palette entries (1 and 8 bits)
// of pal, or every pixel of the rectangle whatever its alpha, with row
// progress but no closing Progress.
bool LinearFrame(cDIBFilterBase& f, cDIB& DIB, const Table& t, cDIBPal& pal) {
  if (!filt::HasImage(DIB)) return false;
  const cDIBFilterBase::Area a = f.ClampedArea(DIB.Width(), DIB.Height());
  cDIBFilterBase::Run run(f);
  run.Begin(a.first, a.last);
  const int32_t bits = DIB.ColorBit();
  if (bits == 1 || bits == 8) {
    const int32_t n = bits == 1 ? 2 : std::min(pal.Count(), 256);
    for (int32_t i = 0; i < n; ++i) {
      const uint8_t e = static_cast<uint8_t>(i);
      pal.rgbR(e, t[pal.rgbR(e)]);
      pal.rgbG(e, t[pal.rgbG(e)]);
      pal.rgbB(e, t[pal.rgbB(e)]);
    }
    plat::HDC dc = DIB.hdc();
    pal.SetToHDC(dc);
  } else if ((bits == 24 || bits == 32) && DIB.lpBits() != nullptr) {
    const PixelRows rows = DIB.Rows();
    const int32_t P = bits / 8;
    for (int32_t m = a.first; m <= a.last; ++m) {
      filt::MapPixels(rows.Row(m) + static_cast<ptrdiff_t>(a.L) * P, a.w(), P, t, t, t, false);
      run.Row(m);
    }
  }
  run.End();
  return true;
}

}  // namespace

bool cDIBFilter_equalize::色调均化(cDIB& DIB, int32_t pMode, int32_t hMode) {
  const int32_t bits = DIB.ColorBit();
  if (!filt::HasImage(DIB) || bits == 1) return false;
  const Area a = fr.ClampedArea(DIB.Width(), DIB.Height());
  Run run(fr);
  const int32_t span = a.last - a.first, mod = fr.ProMod;
  run.Begin(a.first, a.first + 2 * span);
  int64_t h[4][256] = {};  // red, green, blue, luminance
  const int64_t N = filt::ChannelHistograms<true>(fr, a, DIB, &fr, h);
  const PixelRows rows = DIB.Rows();
  const int32_t P = bits / 8;
  fr.RaiseProgress(a.last);
  if (N == 0) {
    run.Close(a.first + 2 * span);
    return true;  // Run ends
  }

  Table t[3] = {};
  // Cumulative distribution of a histogram (sum of the given ones) over
  // divisor x N, times 255.
  auto cumulative = [&](std::initializer_list<int> hs, double parts) {
    Table out;
    int64_t S = 0;
    for (int v = 0; v < 256; ++v) {
      for (int k : hs) S += h[k][v];
      out[static_cast<size_t>(v)] = filt::HoldByte(filt::RoundI(static_cast<double>(S) / N / parts * 255.0));
    }
    return out;
  };
  // Stretch from level l to 255; entries 0..l stay 0.
  auto stretch = [](int l) {
    Table out{};
    for (int v = l + 1; v < 256; ++v)
      out[static_cast<size_t>(v)] = filt::HoldByte(filt::RoundI((v - l) * 255.0 / (255 - l)));
    return out;
  };
  auto firstUsed = [&](std::initializer_list<int> hs) {
    for (int v = 0; v < 256; ++v)
      for (int k : hs)
        if (h[k][v] > 0) return v;
    return 255;
  };
  if (pMode == 1 && hMode == 1) {
    t[0] = t[1] = t[2] = cumulative({0, 1, 2}, 3.0);
  } else if (pMode == 1 && hMode == 2) {
    for (int c = 0; c < 3; ++c) t[c] = cumulative({c}, 1.0);
  } else if (pMode == 1 && hMode == 3) {
    t[0] = t[1] = t[2] = cumulative({3}, 1.0);
  } else if (pMode == 2 && hMode == 1) {
    t[0] = t[1] = t[2] = stretch(firstUsed({0, 1, 2}));
  } else if (pMode == 2 && hMode == 2) {
    for (int c = 0; c < 3; ++c) t[c] = stretch(firstUsed({c}));
  } else if (pMode == 2 && hMode == 3) {
    t[0] = t[1] = t[2] = stretch(firstUsed({3}));
  }

  if (bits == 8) {
    cDIBPal& pal = DIB.PAL;
    for (int32_t i = 0; i < std::min(pal.Count(), 256); ++i) {
      const uint8_t e = static_cast<uint8_t>(i);
      pal.rgbR(e, t[0][pal.rgbR(e)]);
      pal.rgbG(e, t[1][pal.rgbG(e)]);
      pal.rgbB(e, t[2][pal.rgbB(e)]);
    }
    plat::HDC dc = DIB.hdc();
    pal.SetToHDC(dc);
  } else {
    filt::ForRows(fr, a, rows, P, mod, span,
                  [&](uint8_t* px, int32_t n) { filt::MapPixels(px, n, P, t[0], t[1], t[2], true); });
  }
  run.Close(a.first + 2 * span);
  run.End();
  return true;
}

bool cDIBFilter_equalize::线性变换(cDIB& DIB, float fA, float fB) {
  Table t;
  for (int v = 0; v < 256; ++v)
    t[static_cast<size_t>(v)] = filt::FloatByte(std::nearbyint(v * static_cast<double>(fA) + fB));
  return LinearFrame(fr, DIB, t, DIB.PAL);
}

bool cDIBFilter_equalize::灰度拉伸(cDIB& DIB, uint8_t x1, uint8_t x2, uint8_t y1, uint8_t y2, cDIBPal& PAL) {
  if (!filt::HasImage(DIB) || x2 < x1 || y2 < y1 || y1 == x1 || y2 == x2) return false;
  Table t;
  auto put = [&](int v, double y) { t[static_cast<size_t>(v)] = filt::HoldByte(filt::RoundI(y)); };
  for (int v = 0; v < x1; ++v) put(v, static_cast<double>(y1) / x1 * v);
  // With x1 = x2 the middle segment is the single entry y1.
  for (int v = x1; v <= x2; ++v)
    put(v, x2 == x1 ? y1 : static_cast<double>(y2 - y1) / (x2 - x1) * (v - x1) + y1);
  for (int v = x2 + 1; v < 256; ++v) put(v, static_cast<double>(255 - y2) / (255 - x2) * (v - x2) + y2);
  return LinearFrame(fr, DIB, t, PAL);
}

bool cDIBFilter_equalize::MapArr2D示范(cDIB& DIB) {
  const int32_t W = DIB.Width(), H = DIB.Height();
  DIB.ChangeBitMode(32, 0);
  // Only a picture that really is in 32-bit storage of that size is walked.
  if (DIB.ColorBit() != 32 || !DIB.lpBits() || W <= 0 || H <= 0 || DIB.Width() != W || DIB.Height() != H)
    return false;
  Array2D<uint32_t> px;
  SafeArray2D sa;
  int32_t rows = H, cols = W, size = 4;
  SafeArray2D* saved = mMisc::MapArray2D(&px, sa, DIB.lpBits(), rows, cols, size);
  // Stored rows 0..9 are the bottom ten picture rows; they stay.
  for (int32_t m = 10; m < H; ++m)
    for (int32_t x = 0; x < W; ++x) px(x, m) ^= 0x00FFFFFFu;  // 255 - v on blue, green, red
  mMisc::PokeLong(&px, saved);
  return false;
}
