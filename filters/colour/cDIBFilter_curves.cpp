// Curves and colour replacement.
#include "filters/colour/cDIBFilter_curves.h"

#include <cstdlib>

#include "filters/colour/ColourFrame.h"
#include "filters/colour/ColourWide.h"

namespace {
bool NoPixels24or32(const cDIB& DIB) {
  return !filt::HasImage(DIB) || (DIB.ColorBit() != 24 && DIB.ColorBit() != 32);
}
}  // namespace

// AdjustChanel 0 sends all three channels through AdjustArr, while 1, 2 and 3 send only red, green
// or blue through it. Every other channel, and every channel for any other value, gets the
// identity table and keeps its bytes.
bool cDIBFilter_curves::曲线(cDIB& DIB, const CurveTable& AdjustArr, int32_t AdjustChanel) {
  if (NoPixels24or32(DIB)) return false;
  filt::ByteTable id;
  for (int v = 0; v < 256; ++v) id[v] = static_cast<uint8_t>(v);
  const bool all = AdjustChanel == 0;
  const filt::ByteTable& tr = all || AdjustChanel == 1 ? AdjustArr : id;
  const filt::ByteTable& tg = all || AdjustChanel == 2 ? AdjustArr : id;
  const filt::ByteTable& tb = all || AdjustChanel == 3 ? AdjustArr : id;
  filt::PointOpts o;
  o.close = false;
  return filt::PointTables(fr, DIB, o, tr, tg, tb);
}

bool cDIBFilter_curves::曲线_多通道(cDIB& DIB, const CurveTable& AdjustGrey, const CurveTable& AdjustR,
                          const CurveTable& AdjustG, const CurveTable& AdjustB) {
  // Only 1-bit images are refused; the pal8 option lets paletted images through as well.
  if (!filt::HasImage(DIB) || DIB.ColorBit() == 1) return false;
  filt::ByteTable tr, tg, tb;
  for (int v = 0; v < 256; ++v) {
    // Each channel curve runs first and the grey curve runs on its output. For example,
    // AdjustR[10] = 20 and AdjustGrey[20] = 30 give tr[10] = 30.
    tr[v] = AdjustGrey[AdjustR[v]];
    tg[v] = AdjustGrey[AdjustG[v]];
    tb[v] = AdjustGrey[AdjustB[v]];
  }
  filt::PointOpts o;
  o.pal8 = true;
  o.keepClear = true;
  return filt::PointTables(fr, DIB, o, tr, tg, tb);
}

bool cDIBFilter_curves::替换颜色(cDIB& DIB, uint32_t pColor, uint32_t bColor, uint8_t pTolerance) {
  if (NoPixels24or32(DIB)) return false;
  const int32_t pc[3] = {static_cast<int32_t>(pColor & 255), static_cast<int32_t>((pColor >> 8) & 255),
                         static_cast<int32_t>(pColor >> 16)};
  const int32_t bc[3] = {static_cast<int32_t>(bColor % 256), static_cast<int32_t>((bColor >> 8) % 256),
                         static_cast<int32_t>(bColor >> 16)};
  // Per channel (red, green, blue): whether a value lies within the
  // tolerance of the colour, and what it becomes then.
  uint8_t match[3][256], to[3][256];
  for (int c = 0; c < 3; ++c) {
    for (int v = 0; v < 256; ++v) {
      // A matched value keeps its offset from the searched colour, clamped to 0..255. With pc =
      // 100, bc = 50 and v = 103, d is 3, so it becomes 53.
      const int32_t d = v - pc[c];
      match[c][v] = std::abs(d) <= pTolerance ? 1 : 0;
      const int32_t n = bc[c] + d;
      to[c][v] = static_cast<uint8_t>(n < 0 ? 0 : n > 255 ? 255 : n);
    }
  }
  auto px = [&](uint8_t& r, uint8_t& g, uint8_t& b) {
    // The flags are 0 or 1, so the AND replaces a pixel only when all three channels match.
    if (match[0][r] & match[1][g] & match[2][b]) {
      r = to[0][r];
      g = to[1][g];
      b = to[2][b];
    }
  };
  filt::PointOpts o;
  o.close = false;
  return filt::PointFrame(fr, DIB, o, px, [&](uint8_t* row, int32_t n, int32_t P) {
    // ReplaceRow returns how many leading pixels it handled, and px does the remaining n - done.
    const int32_t done = filt::wide::ReplaceRow(row, n, P, pc, bc, pTolerance);
    filt::ForPixels(row + static_cast<ptrdiff_t>(done) * P, n - done, P, false, px);
  });
}
