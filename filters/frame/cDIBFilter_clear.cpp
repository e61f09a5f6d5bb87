// Rectangle clearing and alpha painting.
#include "filters/frame/cDIBFilter_clear.h"

#include <algorithm>
#include <cstring>

#include "filters/frame/FilterFrame.h"
#include "platform/gdi/gdi_core.h"
#include "platform/gdi/gdi_draw.h"

// Clears the clamped process area. At 32 bits the bytes are zeroed, giving transparent black, and
// BKColor is ignored. At 1 to 24 bits the area is filled with BKColor through a GDI brush. Other
// depths are left as they are, but run.End still runs.
void cDIBFilter_clear::ClearRECT(cDIB& DIB, int32_t BKColor) {
  if (!filt::HasImage(DIB)) return;
  const Area a = fr.ClampedArea(DIB.Width(), DIB.Height());
  Run run(fr);
  const int32_t bits = DIB.ColorBit();
  if (bits == 32) {
    const PixelRows rows = DIB.Rows();
    // The span is capped at a.W, the image width, so the memset never runs past the end of a row.
    const int32_t n = std::min(a.R - a.L + 1, a.W);
    if (rows && n > 0) {
      for (int32_t i = a.first; i <= a.last; ++i)
        std::memset(rows.Row(i) + static_cast<ptrdiff_t>(a.L) * 4, 0, static_cast<size_t>(n) * 4);
    }
  } else if (bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24) {
    plat::HBRUSH br = plat::CreateSolidBrush(static_cast<plat::COLORREF>(BKColor));
    // The area's R and B are inclusive, while RECT's right and bottom are exclusive, hence the +1.
    const plat::RECT rc{a.L, a.T, a.R + 1, a.B + 1};
    plat::FillRect(DIB.hdc(), &rc, br);
    // The brush is deleted straight after the fill so no GDI object is left behind.
    plat::DeleteObject(br);
  }
  run.End();
}

// Only 32-bit images change, and no progress events are raised. tR and tB are exclusive: tL 2 and
// tR 5 clear columns 2 to 4.
void cDIBFilter_clear::ClearCustomRECT(cDIB& DIB, int32_t tL, int32_t tt, int32_t tR, int32_t tB) {
  if (!filt::HasBits(DIB) || DIB.ColorBit() != 32) return;
  const int32_t W = DIB.Width(), H = DIB.Height();
  if (tL < 0) tL = 0;
  if (tt < 0) tt = 0;
  // Working in 64 bits keeps tR - 1 from overflowing when tR is INT32_MIN.
  int64_t right = int64_t{tR} - 1, bottom = int64_t{tB} - 1;
  if (right >= W) right = W - 1;
  if (bottom >= H) bottom = H - 1;
  // A left edge past the image gives n <= 0: with W 10 and tL 12, right is 9 and n is -2, so
  // nothing is written.
  const int64_t n = std::min<int64_t>(right - tL + 1, W);
  if (n <= 0 || bottom < tt) return;
  const PixelRows rows = DIB.Rows();
  for (int64_t y = tt; y <= bottom; ++y)
    std::memset(rows.PicRow(static_cast<int32_t>(y)) + static_cast<ptrdiff_t>(tL) * 4, 0,
                static_cast<size_t>(n) * 4);
}

void cDIBFilter_clear::AlphaPaintPicture(cDIB& dDIB, plat::HDC lHDC, int32_t lDestLeft, int32_t lDestTop,
                                   int32_t lDestWidth, int32_t lDestHeight, int32_t lSrcLeft,
                                   int32_t lSrcTop, uint8_t lConstantAlpha) {
  if (!filt::HasImage(dDIB)) return;
  if (lDestWidth < 0) lDestWidth = dDIB.Width();
  if (lDestHeight < 0) lDestHeight = dDIB.Height();
  plat::BLENDFUNCTION bf;
  bf.BlendOp = plat::AC_SRC_OVER;
  bf.BlendFlags = 0;
  bf.SourceConstantAlpha = lConstantAlpha;
  // With AC_SRC_ALPHA, AlphaBlend uses each source pixel's alpha as premultiplied, scaled by
  // SourceConstantAlpha.
  bf.AlphaFormat = plat::AC_SRC_ALPHA;
  plat::AlphaBlend(dDIB.hdc(), lDestLeft, lDestTop, lDestWidth, lDestHeight, lHDC, lSrcLeft, lSrcTop,
                   lDestWidth, lDestHeight, bf);
}
