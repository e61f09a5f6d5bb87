// Rectangle fills: FillRect, FrameRect, InvertRect, DrawFocusRect.
#include <algorithm>
#include <climits>

#include "platform/gdi/draw_internal.h"
#include "platform/gdi/gdi.h"

namespace plat {
using namespace plat::gdi;
using namespace plat::gdi::draw;

namespace {

// A logical rectangle shifted to surface coordinates and cut to the clip
// box; false when nothing of it is left.
bool SurfaceRect(const DrawTarget& t, const RECT& r, int& x0, int& y0, int& x1, int& y1) {
  // An empty or inverted rectangle (right <= left or bottom <= top) is rejected before any
  // arithmetic, so a zero-width rectangle gives false.
  if (r.right <= r.left || r.bottom <= r.top) return false;
  // The DC offset is added in 64 bits so that a coordinate near INT_MAX cannot overflow; after the
  // clamp below every value lies inside the box's int bounds, so the narrowing on the last line
  // keeps it unchanged.
  int64_t l = int64_t{r.left} + t.off.x, tp = int64_t{r.top} + t.off.y;
  int64_t rt = int64_t{r.right} + t.off.x, b = int64_t{r.bottom} + t.off.y;
  l = std::max<int64_t>(l, t.box.left), tp = std::max<int64_t>(tp, t.box.top);
  rt = std::min<int64_t>(rt, t.box.right), b = std::min<int64_t>(b, t.box.bottom);
  // Example: r = {-10, 0, 5, 3}, offset 0, box {0, 0, 100, 100} gives x0 = 0, x1 = 5, y0 = 0, y1 =
  // 3, half-open.
  if (l >= rt || tp >= b) return false;
  x0 = static_cast<int>(l), y0 = static_cast<int>(tp), x1 = static_cast<int>(rt), y1 = static_cast<int>(b);
  return true;
}

// Paints row by row with R2_COPYPEN, whatever mix mode the DC holds.
void FillWithBrush(const DrawTarget& t, BrushPainter& bp, const RECT& r) {
  int x0, y0, x1, y1;
  if (!SurfaceRect(t, r, x0, y0, x1, y1)) return;
  for (int y = y0; y < y1; ++y) bp.Span(y, x0, x1, R2_COPYPEN);
}

}  // namespace

// Returns 0 for a null rectangle, a handle BrushOf does not accept or a DC that Begin refuses; a
// rectangle that is empty or fully clipped still returns 1.
int FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
  DrawTarget t;
  BrushObj* b = BrushOf(brush.v);
  if (!rect || !b || !t.Begin(dc)) return 0;
  BrushPainter bp(t, b);
  FillWithBrush(t, bp, *rect);
  return 1;
}

int FrameRect(HDC dc, const RECT* rect, HBRUSH brush) {
  DrawTarget t;
  BrushObj* b = BrushOf(brush.v);
  if (!rect || !b || !t.Begin(dc)) return 0;
  const RECT& r = *rect;
  // Unlike FillRect, this check guards the edge arithmetic below, which assumes at least one row
  // and one column.
  if (r.right <= r.left || r.bottom <= r.top) return 1;
  BrushPainter bp(t, b);
  FillWithBrush(t, bp, RECT{r.left, r.top, r.right, r.top + 1});
  // With a height of 1 the bottom row is the top row, so it is skipped rather than painted twice.
  if (r.bottom - 1 > r.top) FillWithBrush(t, bp, RECT{r.left, r.bottom - 1, r.right, r.bottom});
  // The sides cover only the rows between top and bottom, so they exist from a height of 3:
  // {0,0,5,2} gets two rows and no sides, {0,0,5,3} gets sides on row 1. The height is taken in 64
  // bits so the subtraction cannot overflow.
  if (int64_t{r.bottom} - r.top > 2) {
    FillWithBrush(t, bp, RECT{r.left, r.top + 1, r.left + 1, r.bottom - 1});
    // With a width of 1 the right side is the left side.
    if (r.right - 1 > r.left) FillWithBrush(t, bp, RECT{r.right - 1, r.top + 1, r.right, r.bottom - 1});
  }
  return 1;
}

BOOL InvertRect(HDC dc, const RECT* rect) {
  DrawTarget t;
  if (!rect || !t.Begin(dc)) return FALSE;
  int x0, y0, x1, y1;
  // An empty or fully clipped rectangle is no error: TRUE without painting.
  if (!SurfaceRect(t, *rect, x0, y0, x1, y1)) return TRUE;
  for (int y = y0; y < y1; ++y) PaintSpan(t, y, x0, x1, 0, R2_NOT);
  return TRUE;
}

BOOL DrawFocusRect(HDC dc, const RECT* rect) {
  DrawTarget t;
  if (!rect || !t.Begin(dc)) return FALSE;
  const RECT& r = *rect;
  if (r.right <= r.left || r.bottom <= r.top) return TRUE;
  // Every dot is XORed with white, so drawing the same focus rectangle twice restores the pixels.
  uint32_t white = ColorToPixel(*t.s, 0xFFFFFF);
  // Logical pixel (x, y) of the frame is inverted when x + y is even.
  auto dot = [&](int64_t x, int64_t y) {
    if (((x + y) & 1) != 0) return;
    int64_t sx = x + t.off.x, sy = y + t.off.y;
    if (sx < t.box.left || sx >= t.box.right || sy < t.box.top || sy >= t.box.bottom) return;
    PaintPixel(t, static_cast<int>(sx), static_cast<int>(sy), white, R2_XORPEN);
  };
  // The loops below are bounded to one pixel beyond each side of the clip box in logical
  // coordinates, so a huge rectangle does not iterate far outside it; dot still drops what lies
  // outside. Example: box 0..100, offset 0, left -1e9 gives a first x of -1.
  auto clampX = [&](int64_t v) { return std::clamp<int64_t>(v, int64_t{t.box.left} - t.off.x - 1, int64_t{t.box.right} - t.off.x); };
  auto clampY = [&](int64_t v) { return std::clamp<int64_t>(v, int64_t{t.box.top} - t.off.y - 1, int64_t{t.box.bottom} - t.off.y); };
  // Right and bottom become inclusive edge coordinates here.
  int64_t l = r.left, tp = r.top, rt = int64_t{r.right} - 1, b = int64_t{r.bottom} - 1;
  for (int64_t x = clampX(l), xe = clampX(rt); x <= xe; ++x) {
    dot(x, tp);
    // A one-row frame would XOR the same row twice and cancel, so the bottom row is only drawn
    // when it differs.
    if (b != tp) dot(x, b);
  }
  // The sides start one row below the top and end one row above the bottom, because the corners
  // were already XORed by the row loop.
  for (int64_t y = clampY(tp + 1), ye = clampY(b - 1); y <= ye; ++y) {
    dot(l, y);
    // As for the rows, a one-column frame is XORed only once.
    if (rt != l) dot(rt, y);
  }
  return TRUE;
}

}  // namespace plat
