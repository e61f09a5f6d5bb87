// 3-D edges (DrawEdge) and the push-button face of DrawFrameControl.
#include "platform/gdi/draw_internal.h"
#include "platform/gdi/gdi.h"

namespace plat {
using namespace plat::gdi;
using namespace plat::gdi::draw;

namespace {

constexpr int kHighlight = COLOR_BTNHIGHLIGHT, kLight = COLOR_3DLIGHT, kShadow = COLOR_BTNSHADOW,
              kDarkShadow = COLOR_3DDKSHADOW, kFace = COLOR_BTNFACE;

void Fill(const DrawTarget& t, int64_t l, int64_t tp, int64_t r, int64_t b, uint32_t px) {
  l += t.off.x, r += t.off.x, tp += t.off.y, b += t.off.y;
  l = std::max<int64_t>(l, t.box.left), r = std::min<int64_t>(r, t.box.right);
  tp = std::max<int64_t>(tp, t.box.top), b = std::min<int64_t>(b, t.box.bottom);
  if (l >= r) return;
  for (int64_t y = tp; y < b; ++y) PaintSpan(t, int(y), int(l), int(r), px, R2_COPYPEN);
}

// One ring of an edge: top and left in colour tl, then bottom and right in
// colour br (which take the bottom-left and top-right corners).
void Ring(const DrawTarget& t, const RECT& r, UINT flags, int tl, int br) {
  uint32_t a = ColorToPixel(*t.s, SysColor(tl) & 0xFFFFFF), b = ColorToPixel(*t.s, SysColor(br) & 0xFFFFFF);
  if (flags & BF_TOP) Fill(t, r.left, r.top, r.right, int64_t{r.top} + 1, a);
  if (flags & BF_LEFT) Fill(t, r.left, r.top, int64_t{r.left} + 1, r.bottom, a);
  if (flags & BF_BOTTOM) Fill(t, r.left, int64_t{r.bottom} - 1, r.right, r.bottom, b);
  if (flags & BF_RIGHT) Fill(t, int64_t{r.right} - 1, r.top, r.right, r.bottom, b);
}

// One pixel in from each side named; the edges of the coordinate range are
// as far as a side goes.
void Shrink(RECT& r, UINT flags) {
  if ((flags & BF_LEFT) && r.left < INT32_MAX) ++r.left;
  if ((flags & BF_TOP) && r.top < INT32_MAX) ++r.top;
  if ((flags & BF_RIGHT) && r.right > INT32_MIN) --r.right;
  if ((flags & BF_BOTTOM) && r.bottom > INT32_MIN) --r.bottom;
}

}  // namespace

BOOL DrawEdge(HDC dc, RECT* rect, UINT edge, UINT flags) {
  DrawTarget t;
  if (!rect || !t.Begin(dc)) return FALSE;
  RECT r = *rect;
  if (r.right <= r.left || r.bottom <= r.top) return TRUE;
  UINT outer = edge & BDR_OUTER, inner = edge & BDR_INNER;
  if (outer == BDR_RAISEDOUTER) Ring(t, r, flags, kLight, kDarkShadow);
  if (outer == BDR_SUNKENOUTER) Ring(t, r, flags, kShadow, kHighlight);
  if (outer) Shrink(r, flags);
  if (r.right > r.left && r.bottom > r.top) {
    if (inner == BDR_RAISEDINNER) Ring(t, r, flags, kHighlight, kShadow);
    if (inner == BDR_SUNKENINNER) Ring(t, r, flags, kDarkShadow, kLight);
  }
  if (inner) Shrink(r, flags);
  if ((flags & BF_MIDDLE) && r.right > r.left && r.bottom > r.top)
    Fill(t, r.left, r.top, r.right, r.bottom, ColorToPixel(*t.s, SysColor(kFace) & 0xFFFFFF));
  if (flags & BF_ADJUST) *rect = r;
  return TRUE;
}

BOOL DrawFrameControl(HDC dc, RECT* rect, UINT type, UINT state) {
  if (type != DFC_BUTTON || (state & 0xFF & ~DFCS_BUTTONPUSH) != 0 || !(state & DFCS_BUTTONPUSH))
    return FALSE;
  if (!rect) return FALSE;
  RECT r = *rect;
  UINT edge = (state & DFCS_PUSHED) ? EDGE_SUNKEN : EDGE_RAISED;
  return DrawEdge(dc, &r, edge, BF_RECT | BF_MIDDLE);
}

}  // namespace plat
