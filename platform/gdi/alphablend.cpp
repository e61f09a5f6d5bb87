// AlphaBlend (GdiAlphaBlend): constant and per-pixel premultiplied blending (D4).
#include <cstring>

#include "platform/base/trace.h"
#include "platform/gdi/blit_internal.h"
#include "platform/gdi/gdi_core.h"

namespace plat {
using namespace gdi;

namespace {

// Rounded division of a byte product by 255: 127 gives 0, 128 gives 1, and 255*128 = 32640 gives
// 128.
inline uint32_t Div255(uint32_t x) { return (x + 127) / 255; }

}  // namespace

// Blends with one constant alpha, or with per-pixel premultiplied source alpha scaled by that
// constant; mapping M scales when sizes differ. Negative extents are rejected rather than
// mirrored, and the source rectangle must lie wholly inside the source surface.
BOOL AlphaBlend(HDC dst, int x, int y, int w, int h, HDC src, int xs, int ys, int ws, int hs, BLENDFUNCTION fn) {
  DCObj* d = GetDCObj(dst);
  DCObj* sd = GetDCObj(src);
  if (!d || !sd) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  Surface* ds = DCSurface(d);
  const Surface* ss = DCSurface(sd);
  // A read-only destination fails without setting an error.
  if (!ds || !ss || d->readOnly) return FALSE;
  const bool perPixel = fn.AlphaFormat & AC_SRC_ALPHA;
  if (fn.BlendOp != AC_SRC_OVER || w < 0 || h < 0 || ws < 0 || hs < 0 || (perPixel && ss->bpp != 32)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  POINT so = DCOffset(sd);
  int64_t sx0 = int64_t{xs} + so.x, sy0 = int64_t{ys} + so.y;
  // 64-bit so xs plus the DC offset cannot overflow: xs 10 and ws 20 on a 25-wide source gives 30
  // > 25, which is rejected.
  if (sx0 < 0 || sy0 < 0 || sx0 + ws > ss->width || sy0 + hs > ss->height) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // Zero extents succeed only after all validation has passed.
  if (w == 0 || h == 0 || ws == 0 || hs == 0) return TRUE;
  POINT o = DCOffset(d);
  int64_t dx0 = int64_t{x} + o.x, dy0 = int64_t{y} + o.y;
  RegionData clip = DCClip(d);
  RECT vis;
  // Nothing inside the clip still counts as success.
  if (!VisibleRect(clip, dx0, dy0, dx0 + w, dy0 + h, vis)) return TRUE;
  const int colLo = vis.left, colHi = vis.right, rowLo = vis.top, rowHi = vis.bottom;

  // Same pixels on both sides: read the source rows first.
  std::vector<uint8_t> snapshot;
  Surface snap;
  // The copy covers all stride*height bytes, and ss points at it from here on, so blended writes
  // never feed later reads.
  if (ss->bits == ds->bits) {
    snap = *ss;
    snapshot.assign(ss->bits, ss->bits + static_cast<size_t>(ss->stride) * static_cast<size_t>(ss->height));
    snap.bits = snapshot.data();
    ss = &snap;
  }

  const uint32_t c = fn.SourceConstantAlpha;
  // When false, the fourth byte of every result is forced to 0.
  const bool dstAlpha = ds->bpp == 32 && ds->hasAlpha;
  // The fast path needs both surfaces at 32 bpp and no scaling; every other case takes the general
  // path below.
  if (ds->bpp == 32 && ss->bpp == 32 && ws == w && hs == h) {
    // Unscaled 32 -> 32: straight on the rows.
    const bool srcAlpha = ss->hasAlpha;
    std::vector<uint8_t> sbytes;
    for (int yy = rowLo; yy < rowHi; ++yy) {
      const uint8_t* srow = ss->Row(static_cast<int>(sy0 + (yy - dy0)));
      uint8_t* drow = ds->Row(yy);
      ForEachSpan(clip, yy, colLo, colHi, [&](int a, int b) {
        const int cnt = b - a;
        const uint8_t* sp = srow + (sx0 + (a - dx0)) * 4;
        if (!srcAlpha) {
          sbytes.assign(sp, sp + static_cast<size_t>(cnt) * 4);
          // A source without alpha contributes 0 as its fourth byte; the bytes are copied to
          // sbytes so the source surface is not written.
          for (int i = 0; i < cnt; ++i) sbytes[static_cast<size_t>(i) * 4 + 3] = 0;
          sp = sbytes.data();
        }
        uint8_t* dp = drow + static_cast<ptrdiff_t>(a) * 4;
        if (!perPixel) {
          // 16-bit lanes: v = s*c + d*(255-c) + 127 <= 65152, and v / 255 is
          // (v + 1 + (v >> 8)) >> 8 exactly below 65535.
          const uint16_t c16 = static_cast<uint16_t>(c), ic16 = static_cast<uint16_t>(255 - c);
          for (int k = 0; k < cnt * 4; ++k) {
            // c 128, s 200, d 100: v = 25600 + 12700 + 127 = 38427, and (38427 + 1 + 150) >> 8 =
            // 150.
            uint16_t v = static_cast<uint16_t>(sp[k] * c16 + dp[k] * ic16 + 127);
            dp[k] = static_cast<uint8_t>(static_cast<uint16_t>(v + 1 + (v >> 8)) >> 8);
          }
        } else {
          for (int i = 0; i < cnt; ++i) {
            const uint8_t* q = sp + i * 4;
            uint8_t* e = dp + i * 4;
            // The destination is weighted by 255 minus the scaled source alpha; min caps channels
            // at 255 when a source colour exceeds its alpha. Source alpha 255 with c 255 gives inv
            // 0, which replaces the destination.
            uint32_t s0 = Div255(q[0] * c), s1 = Div255(q[1] * c), s2 = Div255(q[2] * c), s3 = Div255(q[3] * c);
            uint32_t inv = 255 - s3;
            e[0] = static_cast<uint8_t>(std::min<uint32_t>(255, s0 + Div255(e[0] * inv)));
            e[1] = static_cast<uint8_t>(std::min<uint32_t>(255, s1 + Div255(e[1] * inv)));
            e[2] = static_cast<uint8_t>(std::min<uint32_t>(255, s2 + Div255(e[2] * inv)));
            e[3] = static_cast<uint8_t>(std::min<uint32_t>(255, s3 + Div255(e[3] * inv)));
          }
        }
        if (!dstAlpha)
          for (int i = 0; i < cnt; ++i) dp[i * 4 + 3] = 0;
      });
    }
    return TRUE;
  }

  // Source columns of the visible destination columns (mapping M).
  const int n = colHi - colLo;
  std::vector<int> colMap(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    int64_t k = colLo + i - dx0;
    // Identity when widths match; otherwise MapM picks the source column, offset by sx0.
    colMap[static_cast<size_t>(i)] = static_cast<int>(sx0 + (ws == w ? k : MapM(k, ws, w)));
  }
  std::vector<uint32_t> line(static_cast<size_t>(n)), drow(static_cast<size_t>(n));
  MappedRow fetch;
  PixelPacker pack(*ds);
  int lastRow = -1;
  for (int yy = rowLo; yy < rowHi; ++yy) {
    int64_t k = yy - dy0;
    int sr = static_cast<int>(sy0 + (hs == h ? k : MapM(k, hs, h)));
    // Destination rows that map to the same source row, as when enlarging, reuse the fetched line.
    if (sr != lastRow) {
      fetch.Colors(*ss, sr, colMap.data(), n, line.data());
      lastRow = sr;
    }
    ForEachSpan(clip, yy, colLo, colHi, [&](int a, int b) {
      uint32_t* dv = drow.data() + (a - colLo);
      LoadColors(*ds, yy, a, b - a, dv);
      for (int i = 0; i < b - a; ++i) {
        uint32_t s = line[static_cast<size_t>(a - colLo + i)];
        uint32_t dd = dv[i], out = 0;
        if (!perPixel) {
          for (int sh = 0; sh < 32; sh += 8) {
            uint32_t sc = (s >> sh) & 0xFF, dc = (dd >> sh) & 0xFF;
            out |= Div255(sc * c + dc * (255 - c)) << sh;
          }
        } else {
          // The source alpha scaled by c weights the destination in all four channels, including
          // alpha.
          uint32_t sa = Div255((s >> 24) * c);
          for (int sh = 0; sh < 32; sh += 8) {
            uint32_t sc = Div255(((s >> sh) & 0xFF) * c), dc = (dd >> sh) & 0xFF;
            out |= std::min<uint32_t>(255, sc + Div255(dc * (255 - sa))) << sh;
          }
        }
        if (!dstAlpha) out &= 0xFFFFFF;
        // pack turns the blended colour into what StoreRow writes for the destination format.
        dv[i] = pack(out);
      }
      StoreRow(*ds, yy, a, b - a, dv);
    });
  }
  return TRUE;
}

// Same behaviour as AlphaBlend.
BOOL GdiAlphaBlend(HDC dst, int x, int y, int w, int h, HDC src, int xs, int ys, int ws, int hs, BLENDFUNCTION fn) {
  return AlphaBlend(dst, x, y, w, h, src, xs, ys, ws, hs, fn);
}

}  // namespace plat
