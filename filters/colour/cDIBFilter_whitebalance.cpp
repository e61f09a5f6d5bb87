// White balance: grey world, near-white average, and one picked colour.
#include "filters/colour/cDIBFilter_whitebalance.h"

#include <algorithm>
#include <cmath>

#include "filters/colour/ColourTables.h"

namespace {

using filt::Table;

// Entry v = v + Y - c, held to 0..255.
Table Shift(int Y, int c) {
  // Example: Y = 120 and c = 100 make entry v equal v + 20, so 240 becomes 255 after holding; the
  // entry for v = c is always Y, before holding.
  Table t;
  for (int v = 0; v < 256; ++v) t[static_cast<size_t>(v)] = filt::HoldByte(v + Y - c);
  return t;
}

// Entry v = gain x v rounded, at most 255. A gain that is not a finite
// number of 0 or more leaves the channel as it is.
Table Gain(double k) {
  // The -1 that 自动白平衡2 passes for a zero denominator lands here, so that channel gets the identity
  // table.
  if (!std::isfinite(k) || k < 0.0) return filt::IdentityTable();
  Table t;
  // Example: k = 1.1 maps 200 to 220 and 240 to 264, which is held at 255.
  for (int v = 0; v < 256; ++v) t[static_cast<size_t>(v)] = filt::FloatByte(std::nearbyint(k * v));
  return t;
}

}  // namespace

bool cDIBFilter_whitebalance::手动白平衡(cDIB& DIB, int32_t wbRGB) {
  if (!filt::HasImage(DIB) || DIB.ColorBit() == 1) return false;
  const uint32_t c = static_cast<uint32_t>(wbRGB);
  // wbRGB is read as 0x00BBGGRR, so the low byte is red.
  const int R = c & 0xFF, G = c >> 8 & 0xFF, B = c >> 16 & 0xFF;
  const int Y = filt::Luminance(R, G, B);
  // Each table sends the picked channel value to Y, so the picked colour becomes (Y, Y, Y); pixels
  // with alpha 0 are kept.
  return filt::TableFrame(fr, DIB, Shift(Y, R), Shift(Y, G), Shift(Y, B), true);
}

bool cDIBFilter_whitebalance::自动白平衡(cDIB& DIB) {
  const int32_t bits = DIB.ColorBit();
  if (!filt::HasImage(DIB) || bits == 1) return false;
  const Area a = fr.ClampedArea(DIB.Width(), DIB.Height());
  Run run(fr);
  const int32_t span = a.last - a.first, mod = fr.ProMod;
  // The progress range covers two passes of span rows each: the histogram pass, then the mapping
  // pass, whose rows ForRows offsets by span.
  run.Begin(a.first, a.first + 2 * span);
  int64_t h[3][256] = {};
  // N is the number of samples counted into the histograms. When it is 0 the image stays as it is,
  // but progress is still closed and true returned.
  const int64_t N = filt::ChannelHistograms<false>(fr, a, DIB, nullptr, h);
  const bool pixels = (bits == 24 || bits == 32) && DIB.lpBits() != nullptr;
  const PixelRows rows = DIB.Rows();
  const int32_t P = bits / 8;
  // Marks the end of the first pass before any mapping starts.
  fr.RaiseProgress(a.last);
  if (N > 0) {
    int mean[3];
    for (int c = 0; c < 3; ++c) {
      int64_t S = 0;  // 64 bits: no limit on the rectangle's size
      for (int v = 0; v < 256; ++v) S += v * h[c][v];
      // Each mean is rounded with halves to even, as RoundI does.
      mean[c] = filt::RoundI(static_cast<double>(S) / N);
    }
    const int Y = filt::Luminance(mean[0], mean[1], mean[2]);
    const Table r = Shift(Y, mean[0]), g = Shift(Y, mean[1]), b = Shift(Y, mean[2]);
    if (bits == 8) {
      cDIBPal& pal = DIB.PAL;
      // At most 256 palette entries are mapped, whatever Count reports.
      for (int32_t i = 0; i < std::min(pal.Count(), 256); ++i) {
        const uint8_t e = static_cast<uint8_t>(i);
        pal.rgbR(e, r[pal.rgbR(e)]);
        pal.rgbG(e, g[pal.rgbG(e)]);
        pal.rgbB(e, b[pal.rgbB(e)]);
      }
      plat::HDC dc = DIB.hdc();
      // The changed palette only reaches the section through this write to the device context.
      pal.SetToHDC(dc);
    } else if (pixels) {
      filt::ForRows(fr, a, rows, P, mod, span,
                    [&](uint8_t* px, int32_t n) { filt::MapPixels(px, n, P, r, g, b, true); });
    }
  }
  run.Close(a.first + 2 * span);
  run.End();
  return true;
}

bool cDIBFilter_whitebalance::自动白平衡2(cDIB& DIB, uint8_t Threshold) {
  const int32_t bits = DIB.ColorBit();
  if (!filt::HasImage(DIB) || bits == 1) return false;
  const Area a = fr.ClampedArea(DIB.Width(), DIB.Height());
  Run run(fr);
  const int32_t span = a.last - a.first, mod = fr.ProMod;
  run.Begin(a.first, a.first + 2 * span);
  int64_t count = 0;
  double sY = 0.0, sCb = 0.0, sCr = 0.0;
  auto candidate = [&](int R, int G, int B, double Y) {
    const float Cb = static_cast<float>(-0.1687 * R - 0.3313 * G + 0.5 * B);
    const float Cr = static_cast<float>(0.5 * R - 0.4187 * G - 0.0813 * B);
    // Example: a grey of 240 has Cb and Cr near 0, so its score of about 240 counts whenever
    // Threshold is below it.
    if (Y - std::fabs(Cb) - std::fabs(Cr) > Threshold) {
      ++count;
      sY += Y;
      sCb += Cb;
      sCr += Cr;
    }
  };
  const bool pixels = (bits == 24 || bits == 32) && DIB.lpBits() != nullptr;
  const PixelRows rows = DIB.Rows();
  const int32_t P = bits / 8;
  if (pixels) {
    filt::ForRows(fr, a, rows, P, mod, 0, [&](const uint8_t* px, int32_t n) {
      for (; n > 0; --n, px += P) {
        // Pixels with alpha 0 are left out of the averages.
        if (P == 4 && px[3] == 0) continue;
        candidate(px[2], px[1], px[0], 0.299 * px[2] + 0.587 * px[1] + 0.114 * px[0]);
      }
    });
  } else if (bits == 8) {
    const cDIBPal& pal = DIB.PAL;
    for (int32_t i = 0; i < std::min(pal.Count(), 256); ++i) {
      const uint8_t e = static_cast<uint8_t>(i);
      const int R = pal.rgbR(e), G = pal.rgbG(e), B = pal.rgbB(e);
      candidate(R, G, B, static_cast<float>(0.299 * R + 0.587 * G + 0.114 * B));
    }
  }
  // Progress is not closed on this path; the Run object ends it when it goes out of scope.
  if (count == 0) return true;  // nothing near white: unchanged; Run ends

  const float mY = static_cast<float>(sY / count), mCb = static_cast<float>(sCb / count),
              mCr = static_cast<float>(sCr / count);
  const double A = -0.1687 * mY - 0.2365 * mCr;
  const double B = 0.886 * mCb + 0.5 * mY;
  const double C = 0.701 * mCr + 0.5 * mY;
  const double D = -0.0813 * mY - 0.1441 * mCb;
  const double E = 0.3313 * mY - 0.114 * mCb - 0.2366 * mCr;
  const double F = 0.4187 * mY - 0.1441 * mCb - 0.299 * mCr;
  // A zero denominator (no red or no blue among the counted colours) gives
  // no gain; such a channel keeps its values.
  const double den = D * A - C * B;
  // kB's denominator C*B - D*A equals -den, so one zero test covers both gains.
  const double kR = den != 0.0 ? static_cast<float>((D * E - B * F) / den) : -1.0;
  const double kB = den != 0.0 ? static_cast<float>((C * E - A * F) / (C * B - D * A)) : -1.0;
  // Green gets the identity table, and the palette loop below writes only red and blue.
  const Table r = Gain(kR), b = Gain(kB), g = filt::IdentityTable();
  if (bits == 8) {
    cDIBPal& pal = DIB.PAL;
    for (int32_t i = 0; i < std::min(pal.Count(), 256); ++i) {
      const uint8_t e = static_cast<uint8_t>(i);
      pal.rgbR(e, r[pal.rgbR(e)]);
      pal.rgbB(e, b[pal.rgbB(e)]);
    }
    plat::HDC dc = DIB.hdc();
    pal.SetToHDC(dc);
  } else if (pixels) {
    // The second pass reports its own row numbers, as the first.
    filt::ForRows(fr, a, rows, P, mod, 0,
                  [&](uint8_t* px, int32_t n) { filt::MapPixels(px, n, P, r, g, b, true); });
  }
  // Unlike 自动白平衡, no closing Progress is raised before the end.
  run.End();
  return true;
}
