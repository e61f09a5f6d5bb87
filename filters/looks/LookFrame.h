// The frames of the looks: the colour looks' frame (pixels of the rectangle
// or palette entries, depths other than 1, 8, 24 and 32 left alone) and the
// photo looks' frame (24 and 32-bit pixels only), and the blend formulas the
// photo looks build their tables from. Not for use outside filters/looks/.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "filters/frame/FilterFrame.h"
#include "image/cDIBPal.h"

namespace looks {

using filt::RoundI;

// Rounded (halves to even) and clamped to 0..255.
inline uint8_t Clamp(double v) { return filt::ClampByte(v); }
inline uint8_t Clamp(int32_t v) { return static_cast<uint8_t>(std::clamp(v, 0, 255)); }

// ---- the colour looks' frame -------------------------------------------------------------
// Check, clamp, ProgressBegin (first, last); make() builds the look's tables
// and returns its rule fn(r, g, b) on byte references; then every palette
// entry (8 bits; entries 0 and 1 at 1 bit) or every pixel of the rectangle
// (24, 32 bits; with keepTransparent 32-bit pixels whose alpha is 0 stay),
// Progress per ProMod row, closing Progress (last) when close, ProgressEnd,
// true. Other depths stay unchanged.
template <class Make>
bool ColourLook(cDIBFilterBase& f, cDIB& DIB, bool keepTransparent, bool close, Make&& make) {
  if (!filt::HasImage(DIB)) return false;
  const cDIBFilterBase::Area a = f.ClampedArea(DIB.Width(), DIB.Height());
  cDIBFilterBase::Run run(f);
  run.Begin(a.first, a.last);
  auto fn = make();
  const int32_t bits = DIB.ColorBit();
  if (bits == 1 || bits == 8) {
    filt::MapPaletteIn(DIB, std::min(bits == 1 ? 2 : 256, DIB.PAL.Count()), a, fn);
  } else if ((bits == 24 || bits == 32) && DIB.lpBits() != nullptr) {
    const PixelRows rows = DIB.Rows();
    const int32_t P = bits / 8;
    for (int32_t i = a.first; i <= a.last; ++i) {
      uint8_t* px = rows.Row(i) + static_cast<ptrdiff_t>(a.L) * P;
      if (P == 4) {
        for (int32_t k = 0; k < a.w(); ++k, px += 4) {
          if (keepTransparent && px[3] == 0) continue;
          fn(px[2], px[1], px[0]);
        }
      } else {
        for (int32_t k = 0; k < a.w(); ++k, px += 3) fn(px[2], px[1], px[0]);
      }
      run.Row(i);
    }
  }
  if (close) run.Close(a.last);
  run.End();
  return true;
}

// ---- the photo looks' frame --------------------------------------------------------------
// 24 and 32-bit images with pixels only (others: false, nothing changed, no
// event).
inline bool PhotoDepth(const cDIB& DIB) {
  return filt::HasBits(DIB) && (DIB.ColorBit() == 24 || DIB.ColorBit() == 32);
}

// The rows of the rectangle through fn(r, g, b) (32-bit pixels whose alpha is
// 0 skipped when keepTransparent), Progress (row + offset) per ProMod row.
template <class Fn>
void PixelPass(cDIBFilterBase::Run& run, cDIB& DIB, const cDIBFilterBase::Area& a, bool keepTransparent,
               int32_t offset, Fn&& fn) {
  const PixelRows rows = DIB.Rows();
  const int32_t P = DIB.ColorBit() / 8;
  for (int32_t i = a.first; i <= a.last; ++i) {
    uint8_t* px = rows.Row(i) + static_cast<ptrdiff_t>(a.L) * P;
    if (P == 4) {
      for (int32_t k = 0; k < a.w(); ++k, px += 4) {
        if (keepTransparent && px[3] == 0) continue;
        fn(px[2], px[1], px[0]);
      }
    } else {
      for (int32_t k = 0; k < a.w(); ++k, px += 3) fn(px[2], px[1], px[0]);
    }
    run.Row(i, offset);
  }
}

// Check, clamp, ProgressBegin (first, last); make() builds the tables and
// returns fn(r, g, b); one pass over the rectangle; closing Progress (last),
// ProgressEnd, true.
template <class Make>
bool PhotoLook(cDIBFilterBase& f, cDIB& DIB, bool keepTransparent, Make&& make) {
  if (!PhotoDepth(DIB)) return false;
  const cDIBFilterBase::Area a = f.ClampedArea(DIB.Width(), DIB.Height());
  cDIBFilterBase::Run run(f);
  run.Begin(a.first, a.last);
  auto fn = make();
  PixelPass(run, DIB, a, keepTransparent, 0, fn);
  run.Close(a.last);
  run.End();
  return true;
}

// PhotoLook with a rule over a row: make() returns rows(px, n, P), which
// changes the n pixels of P bytes at px in place and leaves 32-bit pixels
// whose alpha is 0 as they are.
template <class Make>
bool PhotoLookRows(cDIBFilterBase& f, cDIB& DIB, Make&& make) {
  if (!PhotoDepth(DIB)) return false;
  const cDIBFilterBase::Area a = f.ClampedArea(DIB.Width(), DIB.Height());
  cDIBFilterBase::Run run(f);
  run.Begin(a.first, a.last);
  auto rows = make();
  const PixelRows px = DIB.Rows();
  const int32_t P = DIB.ColorBit() / 8;
  for (int32_t i = a.first; i <= a.last; ++i) {
    rows(px.Row(i) + static_cast<ptrdiff_t>(a.L) * P, a.w(), P);
    run.Row(i);
  }
  run.Close(a.last);
  run.End();
  return true;
}

// ---- blend formulas (doubles; a and b are channel values) -----------------------------------
inline double Multiply(int32_t a, int32_t b) { return (a * b) / 255.0; }
inline double Screen(int32_t a, int32_t b) { return 255 - ((255 - a) * (255 - b)) / 255.0; }
inline double SoftLight(int32_t a, int32_t b) {
  const double m = Multiply(a, b);
  return ((Screen(a, b) - m) * b) / 255 + m;
}
// Colour burn by a constant, for a from 1 up (the table entry for 0 is 0).
inline double Burn(int32_t a, int32_t c) { return 255 - ((255 - a) * 255) / static_cast<double>(c); }
// Levels with an output floor.
inline double Lev(int32_t a, int32_t o) { return (a + o) - (o * a) / 128.0; }
// Half-strength difference with a constant.
inline double Diff(int32_t a, int32_t c) { return std::abs(a - c) * 0.5 + a * 0.5; }

}  // namespace looks
