// Canvas size (ResizeMap) and frame expansion (ExpandFrame).
#include "filters/frame/cDIBFilter_canvas.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "filters/frame/FilterFrame.h"

namespace {

// Pixels of alpha 0 become all zero (what alpha painting onto a transparent
// image leaves of them).
void ZeroClear32(uint8_t* p, int32_t n) {
  for (int32_t k = 0; k < n; ++k, p += 4)
    if (p[3] == 0) std::memset(p, 0, 4);
}

}  // namespace

bool cDIBFilter_canvas::ResizeMap(cDIB& DIB, int32_t& outMode, int32_t& OutWidth, int32_t& OutHeight,
                           int32_t& OutLeft, int32_t& OutTop, int32_t& OutBkClr) {
  const int64_t W = DIB.Width(), H = DIB.Height();
  const int64_t dW = W - OutWidth, dH = H - OutHeight;
  auto half = [](int64_t d) { return static_cast<int32_t>(filt::RoundI(d / 2.0)); };
  auto clamp32 = [](int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
  };
  switch (outMode) {
    case Anchors::Centre: OutLeft = half(dW); OutTop = half(dH); break;
    case Anchors::TopLeft: OutLeft = 0; OutTop = 0; break;
    case Anchors::Top: OutLeft = half(dW); OutTop = 0; break;
    case Anchors::TopRight: OutLeft = clamp32(dW); OutTop = 0; break;
    case Anchors::Right: OutLeft = clamp32(dW); OutTop = half(dH); break;
    case Anchors::BottomRight: OutLeft = clamp32(dW); OutTop = clamp32(dH); break;
    case Anchors::Bottom: OutLeft = half(dW); OutTop = clamp32(dH); break;
    case Anchors::BottomLeft: OutLeft = 0; OutTop = clamp32(dH); break;
    case Anchors::Left: OutLeft = 0; OutTop = half(dH); break;
    case Anchors::Offset:
      if (OutLeft < 0) OutLeft = 0;
      if (OutTop < 0) OutTop = 0;
      break;
    default: break;
  }

  // The old picture at (-OutLeft, -OutTop), cut to the new canvas, on the
  // background (a 32-bit canvas stays transparent). An image without
  // pixels gives the plain canvas.
  const int32_t bits = DIB.ColorBit();
  filt::NewImage n;
  n.W = OutWidth;
  n.H = OutHeight;
  n.BackColor = bits == 32 ? -1 : OutBkClr;
  n.events = filt::kEnd;
  n.acceptEmpty = true;
  const int64_t left = OutLeft, top = OutTop;
  const int32_t H2 = OutHeight, W2 = OutWidth;
  return filt::NewImageRows(fr, DIB, n, [=](int32_t y, uint8_t* d, const PixelRows& src) {
    const int64_t sy = (H2 - 1 - y) + top;  // the source picture row
    if (!src || sy < 0 || sy >= src.height) return;
    const int64_t x0 = std::max<int64_t>(0, -left);
    const int64_t x1 = std::min<int64_t>(W2, src.width - left);
    if (x1 <= x0) return;
    const int32_t k = static_cast<int32_t>(x1 - x0);
    filt::CopyRun(d, static_cast<int32_t>(x0), src.PicRow(static_cast<int32_t>(sy)),
                  static_cast<int32_t>(x0 + left), k, src.BytesPerPixel(), bits);
    if (bits == 32) ZeroClear32(d + x0 * 4, k);
  });
}

void cDIBFilter_canvas::ExpandFrame(cDIB& DIB, bool bCopyEdge, int32_t iLeft, int32_t iTop, int32_t iRight,
                             int32_t iBottom) {
  if (!filt::HasBits(DIB)) return;
  const int32_t W = DIB.Width(), H = DIB.Height(), bits = DIB.ColorBit();
  // A negative width cuts that side of the picture off.
  filt::NewImage n;
  n.W = int64_t{iLeft} + W + iRight;
  n.H = int64_t{iTop} + H + iBottom;
  n.events = 0;
  const int32_t W2 = static_cast<int32_t>(std::clamp<int64_t>(n.W, 0, INT32_MAX));
  const int32_t H2 = static_cast<int32_t>(std::clamp<int64_t>(n.H, 0, INT32_MAX));
  // New columns [a, b) show the picture; left of a the border repeats
  // column 0, from b on column W - 1.
  const int32_t a = static_cast<int32_t>(std::clamp<int64_t>(iLeft, 0, W2));
  const int32_t b = static_cast<int32_t>(std::clamp<int64_t>(int64_t{iLeft} + W, a, W2));
  filt::NewImageRows(fr, DIB, n, [=](int32_t y, uint8_t* d, const PixelRows& src) {
    const int32_t P = src.BytesPerPixel(), depth = bits, left = a, right = b, w2 = W2, last = W - 1;
    const int64_t sy = int64_t{H2 - 1 - y} - iTop;
    const bool inside = sy >= 0 && sy < H;
    if (!inside && !bCopyEdge) return;
    const uint8_t* s = src.PicRow(static_cast<int32_t>(std::clamp<int64_t>(sy, 0, H - 1)));
    filt::CopyRun(d, left, s, left - iLeft, right - left, P, depth);
    if (bCopyEdge) {
      for (int32_t x = 0; x < left; ++x) filt::CopyPixel(d, x, s, 0, P, depth);
      for (int32_t x = right; x < w2; ++x) filt::CopyPixel(d, x, s, last, P, depth);
    }
    if (depth == 32) ZeroClear32(d, w2);
  });
}
