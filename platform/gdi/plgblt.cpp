// PlgBlt for quarter and half turns and mirrors: an exact permutation of
// the source pixels onto an axis-aligned parallelogram of the source's size.
#include "platform/base/trace.h"
#include "platform/gdi/blit_internal.h"
#include "platform/gdi/gdi_core.h"

namespace plat {
using namespace gdi;

BOOL PlgBlt(HDC dst, const POINT* points, HDC src, int xs, int ys, int ws, int hs, HBITMAP mask, int, int) {
  if (mask) {
    NotBuilt("PlgBlt with a mask");
    return FALSE;
  }
  DCObj* d = GetDCObj(dst);
  DCObj* sd = GetDCObj(src);
  if (!d || !sd || !points) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  Surface* ds = DCSurface(d);
  const Surface* ss = DCSurface(sd);
  if (!ds || !ss || d->readOnly || ws <= 0 || hs <= 0) return FALSE;
  // The three points: where the source's top-left, top-right and bottom-left
  // corners go. Only axis-aligned parallelograms of the source's size (quarter
  // and half turns, mirrors) are taken.
  const int64_t ux = int64_t{points[1].x} - points[0].x, uy = int64_t{points[1].y} - points[0].y;
  const int64_t vx = int64_t{points[2].x} - points[0].x, vy = int64_t{points[2].y} - points[0].y;
  int sxi, syi, sxj, syj;  // unit steps of source i (column) and j (row) in the destination
  if (uy == 0 && vx == 0 && (ux == ws || ux == -ws) && (vy == hs || vy == -hs)) {
    sxi = ux > 0 ? 1 : -1, syi = 0, sxj = 0, syj = vy > 0 ? 1 : -1;
  } else if (ux == 0 && vy == 0 && (uy == ws || uy == -ws) && (vx == hs || vx == -hs)) {
    sxi = 0, syi = uy > 0 ? 1 : -1, sxj = vx > 0 ? 1 : -1, syj = 0;
  } else {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  POINT so = DCOffset(sd);
  int64_t sx0 = int64_t{xs} + so.x, sy0 = int64_t{ys} + so.y;
  // Source pixels outside the bitmap leave their destination alone.
  int64_t cx0 = std::max<int64_t>(sx0, 0), cy0 = std::max<int64_t>(sy0, 0);
  int64_t cx1 = std::min<int64_t>(sx0 + ws, ss->width), cy1 = std::min<int64_t>(sy0 + hs, ss->height);
  if (cx0 >= cx1 || cy0 >= cy1) return TRUE;
  // 32-bit to 32-bit from another surface reads the source rows in place;
  // everything else goes through a converted copy.
  const bool direct32 = ss->bpp == 32 && ds->bpp == 32 && (ss->hasAlpha || !ds->hasAlpha) && ss->bits != ds->bits;
  std::vector<uint32_t> px;
  if (!direct32)
    px = ConvertedRect(*ss, sd->bkColor, *ds, d, static_cast<int>(cx0), static_cast<int>(cy0),
                       static_cast<int>(cx1 - cx0), static_cast<int>(cy1 - cy0));
  const int64_t pw = cx1 - cx0;
  POINT o = DCOffset(d);
  const int64_t p0x = int64_t{points[0].x} + o.x, p0y = int64_t{points[0].y} + o.y;
  // Source pixel (i, j) lands on p0 + i*u1 + j*v1, a step of -1 landing one pixel lower.
  auto coord = [](int64_t p0, int step, int64_t k) { return step > 0 ? p0 + k : (step < 0 ? p0 - 1 - k : p0); };
  RegionData clip = DCClip(d);
  // Destination rectangle covered, and the inverse mapping per pixel.
  int64_t xA = coord(p0x, sxi, 0) + coord(0, sxj, 0), xB = coord(p0x, sxi, ws - 1) + coord(0, sxj, hs - 1);
  int64_t yA = coord(p0y, syi, 0) + coord(0, syj, 0), yB = coord(p0y, syi, ws - 1) + coord(0, syj, hs - 1);
  RECT vis;
  if (!VisibleRect(clip, std::min(xA, xB), std::min(yA, yB), std::max(xA, xB) + 1, std::max(yA, yB) + 1, vis))
    return TRUE;
  const int colLo = vis.left, colHi = vis.right, rowLo = vis.top, rowHi = vis.bottom;
  auto inv = [](int64_t p0, int step, int64_t c) { return step > 0 ? c - p0 : p0 - 1 - c; };
  // 64 x 64 tiles keep the turned reads within the cache.
  constexpr int kTile = 64;
  const int n = colHi - colLo;
  std::vector<uint32_t> buf(static_cast<size_t>(n) * kTile);
  std::vector<uint8_t> has(static_cast<size_t>(n) * kTile);
  for (int g0 = rowLo; g0 < rowHi; g0 += kTile) {
    const int rows = std::min(kTile, rowHi - g0);
    for (int xb = colLo; xb < colHi; xb += kTile) {
      const int xe = std::min(colHi, xb + kTile);
      for (int y = g0; y < g0 + rows; ++y) {
        uint32_t* br = buf.data() + static_cast<size_t>(y - g0) * static_cast<size_t>(n);
        uint8_t* hr = has.data() + static_cast<size_t>(y - g0) * static_cast<size_t>(n);
        for (int x = xb; x < xe; ++x) {
          int64_t i = sxi ? inv(p0x, sxi, x) : inv(p0y, syi, y);
          int64_t j = sxj ? inv(p0x, sxj, x) : inv(p0y, syj, y);
          int64_t si = sx0 + i - cx0, sj = sy0 + j - cy0;
          bool ok = si >= 0 && si < pw && sj >= 0 && sj < cy1 - cy0;
          hr[x - colLo] = ok;
          if (!ok) continue;
          br[x - colLo] = direct32 ? reinterpret_cast<const uint32_t*>(ss->Row(static_cast<int>(cy0 + sj)))[cx0 + si]
                                   : px[static_cast<size_t>(sj * pw + si)];
        }
      }
    }
    for (int y = g0; y < g0 + rows; ++y) {
      const uint32_t* br = buf.data() + static_cast<size_t>(y - g0) * static_cast<size_t>(n);
      const uint8_t* hr = has.data() + static_cast<size_t>(y - g0) * static_cast<size_t>(n);
      ForEachSpan(clip, y, colLo, colHi, [&](int a, int b) {
        // Runs of pixels that have a source.
        for (int x = a; x < b;) {
          if (!hr[x - colLo]) {
            ++x;
            continue;
          }
          int e = x;
          while (e < b && hr[e - colLo]) ++e;
          StoreRow(*ds, y, x, e - x, br + (x - colLo));
          x = e;
        }
      });
    }
  }
  return TRUE;
}

}  // namespace plat
