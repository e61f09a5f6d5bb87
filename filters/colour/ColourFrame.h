// Helpers of the colour members: the point frame with its per-depth choices,
// the two-pass progress numbering, table lookups over pixel rows, channel
// statistics and the luminance measures. Not for use outside filters/.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>

#include "filters/frame/FilterFrame.h"
#include "image/mLuminance.h"

namespace filt {

using ByteTable = std::array<uint8_t, 256>;

// What a point member does at each storage depth besides 24 and 32 bits.
// Depths it refuses are tested by the member before the frame runs.
struct PointOpts {
  bool pal1 = false;        // 1 bit: palette entries 0 and 1 (else unchanged)
  bool pal8 = false;        // 8 bits: entries 0..Count-1 (else unchanged)
  bool keepClear = false;   // 32 bits: pixels whose alpha is 0 stay unchanged
  bool close = true;        // closing Progress (last) after the walk
};

inline int32_t PaletteEntries(const cDIB& DIB) {
  return DIB.ColorBit() == 1 ? 2 : DIB.PAL.Count();
}

// The point frame: clamp, ProgressBegin (first, last), then the palette path
// or row(px, n, P) on the n pixels of each storage row inside the rectangle
// (P bytes each) with Progress per ProMod, the closing Progress (last) when
// asked, ProgressEnd, true. False, with no event, without an image.
template <class PalFn, class RowFn>
bool PointFrame(cDIBFilterBase& f, cDIB& DIB, const PointOpts& o, PalFn&& pal, RowFn&& row) {
  if (!HasImage(DIB)) return false;
  const cDIBFilterBase::Area a = f.ClampedArea(DIB.Width(), DIB.Height());
  cDIBFilterBase::Run run(f);
  run.Begin(a.first, a.last);
  const int32_t bits = DIB.ColorBit();
  if ((bits == 1 && o.pal1) || (bits == 8 && o.pal8)) {
    MapPaletteIn(DIB, PaletteEntries(DIB), a, pal);
  } else if ((bits == 24 || bits == 32) && DIB.lpBits() != nullptr) {
    const PixelRows rows = DIB.Rows();
    const int32_t P = bits / 8;
    for (int32_t i = a.first; i <= a.last; ++i) {
      row(rows.Row(i) + static_cast<ptrdiff_t>(a.L) * P, a.w(), P);
      run.Row(i);
    }
  }
  if (o.close) run.Close(a.last);
  run.End();
  return true;
}

// fn(r, g, b) on every pixel of a row; with keepClear 32-bit pixels whose
// alpha is 0 are left out.
template <class Fn>
inline void ForPixels(uint8_t* px, int32_t n, int32_t P, bool keepClear, Fn&& fn) {
  if (P == 4) {
    if (keepClear) {
      for (int32_t k = 0; k < n; ++k, px += 4)
        if (px[3] != 0) fn(px[2], px[1], px[0]);
    } else {
      for (int32_t k = 0; k < n; ++k, px += 4) fn(px[2], px[1], px[0]);
    }
  } else {
    for (int32_t k = 0; k < n; ++k, px += 3) fn(px[2], px[1], px[0]);
  }
}

// The same frame with one function on every pixel and palette entry.
template <class Fn>
bool PointPixels(cDIBFilterBase& f, cDIB& DIB, const PointOpts& o, Fn&& fn) {
  return PointFrame(
      f, DIB, o, [&](uint8_t& r, uint8_t& g, uint8_t& b) { fn(r, g, b); },
      [&](uint8_t* px, int32_t n, int32_t P) { ForPixels(px, n, P, o.keepClear, fn); });
}

// Three byte tables on the n pixels at px (P bytes each): blue through tb,
// green through tg, red through tr; alpha is never written.
void LutRow(uint8_t* px, int32_t n, int32_t P, bool keepClear, const uint8_t* tr, const uint8_t* tg,
            const uint8_t* tb);

// The frame with three tables, on pixels and palette entries alike.
bool PointTables(cDIBFilterBase& f, cDIB& DIB, const PointOpts& o, const ByteTable& tr, const ByteTable& tg,
                 const ByteTable& tb);

// Tables indexed by a per-pixel key: red = tr[key], green = tg[key],
// blue = tb[key], where key = luminance index (LumaRow) or the channel sum
// (SumRow, tables of 766 entries).
void LumaRow(uint8_t* px, int32_t n, int32_t P, bool keepClear, const uint8_t* tr, const uint8_t* tg,
             const uint8_t* tb);
// Ramps by the channel sum S: channel c (red, green, blue) is
// base[c] + S step[c] rounded and clamped, as the tables hold it.
struct SumRamps {
  uint8_t r[766], g[766], b[766];
  double base[3], step[3];
  SumRamps(const double* base, const double* step);
};
void SumRow(uint8_t* px, int32_t n, int32_t P, bool keepClear, const SumRamps& t);

// ---- numbers ---------------------------------------------------------------------------
// Rounded half to even and clamped to 0..255; NaN gives 0.
inline uint8_t SatByte(double x) {
  if (!(x > 0.0)) return 0;
  if (x >= 255.0) return 255;
  return static_cast<uint8_t>(std::nearbyint(x));
}

// The luminance 0.299 R + 0.587 G + 0.114 B in double precision, and its
// index (rounded half to even).
using Luma = mLuminance::Table;
inline const Luma& LumaTables() { return mLuminance::Luma(); }

// ---- statistics --------------------------------------------------------------------------
// How many pixels of the whole 8-bit image use each palette index. With an
// engine to report to, raises its Progress (y) after the image rows
// y = 1..Height that are multiples of ProMod.
std::array<int64_t, 256> IndexHistogram(const cDIB& DIB, cDIBFilterBase* report);

// The two-pass progress of members that measure the rectangle before they
// change it: ProgressBegin (first, first + 2 (last - first)), Progress (m)
// after measured rows, Progress (m + (last - first)) after changed rows, and
// the closing Progress (first + 2 (last - first)).
class TwoPass {
 public:
  TwoPass(cDIBFilterBase& f, const cDIBFilterBase::Area& a)
      : f_(f), run_(f), first_(a.first), last_(a.last), mod_(f.ProMod) {}
  void Begin() { run_.Begin(first_, first_ + 2 * (last_ - first_)); }
  void Measured(int32_t m) {
    if (mod_ > 0 && m % mod_ == 0) f_.RaiseProgress(m);
  }
  void Between() { f_.RaiseProgress(last_); }
  void Changed(int32_t m) {
    if (mod_ > 0 && m % mod_ == 0) f_.RaiseProgress(m + (last_ - first_));
  }
  void Close() { f_.RaiseProgress(first_ + 2 * (last_ - first_)); }
  void End() { run_.End(); }
  cDIBFilterBase::Run& run() { return run_; }

 private:
  cDIBFilterBase& f_;
  cDIBFilterBase::Run run_;
  int32_t first_, last_, mod_;
};

}  // namespace filt
