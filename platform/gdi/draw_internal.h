// Private helpers of the drawing files (region.cpp, lines.cpp, shapes.cpp,
// fill.cpp, floodfill.cpp, edge.cpp): the drawing target fetched once per
// call, ROP2 and span writers.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/gdi/gdi_internal.h"
#include "platform/gdi/pixel_format.h"

namespace plat::gdi::draw {

// What one drawing call works on: the DC, its surface, the clip in surface
// coordinates and the logical-to-surface offset.
struct DrawTarget {
  DCObj* dc = nullptr;
  Surface* s = nullptr;
  RegionData clip;
  RECT box{};          // bounds of clip
  bool simple = true;  // clip is one rectangle (or empty)
  POINT off{};

  // False for a bad handle, a read-only DC or a DC without pixels.
  bool Begin(HDC h);
  bool Inside(int x, int y) const {
    if (x < box.left || x >= box.right || y < box.top || y >= box.bottom) return false;
    return simple || RegionContains(clip, x, y);
  }
};

// Mask of the bits one pixel value holds on surface s.
inline uint32_t PixelMask(const Surface& s) {
  return s.bpp >= 32 ? 0xFFFFFFFFu : ((1u << s.bpp) - 1u);
}

// R2_BLACK 1 .. R2_WHITE 16: the code minus one is the truth table, bit
// (P * 2 + D) giving the result for pen bit P and destination bit D.
inline uint32_t Rop2(int rop, uint32_t p, uint32_t d) {
  unsigned t = static_cast<unsigned>(rop - 1) & 15u;
  uint32_t r = 0;
  if (t & 8) r |= p & d;
  if (t & 4) r |= p & ~d;
  if (t & 2) r |= ~p & d;
  if (t & 1) r |= ~p & ~d;
  return r;
}

inline uint32_t GetPx(const Surface& s, const uint8_t* row, int x) {
  switch (s.bpp) {
    case 32: { uint32_t v; std::memcpy(&v, row + x * 4, 4); return v; }
    case 24: return pixel::Load24(row + x * 3);
    case 16: return row[x * 2] | (row[x * 2 + 1] << 8);
    case 8: return row[x];
    case 4:
    case 1: return pixel::GetSub(row, x, s.bpp);
  }
  return 0;
}

inline void PutPx(const Surface& s, uint8_t* row, int x, uint32_t v) {
  switch (s.bpp) {
    case 32: std::memcpy(row + x * 4, &v, 4); return;
    case 24: pixel::Store24(row + x * 3, v); return;
    case 16: row[x * 2] = v & 0xFF; row[x * 2 + 1] = (v >> 8) & 0xFF; return;
    case 8: row[x] = static_cast<uint8_t>(v); return;
    case 4:
    case 1: pixel::SetSub(row, x, s.bpp, v); return;
  }
}

// Writes pixel value v over [x0, x1) of row y, no clipping.
void CopySpan(const Surface& s, int y, int x0, int x1, uint32_t v);
// Combines pen value p into [x0, x1) of row y with a ROP2 code.
void RopSpan(const Surface& s, int y, int x0, int x1, uint32_t p, int rop);
// Clipped versions of the two (surface coordinates).
void PaintSpan(const DrawTarget& t, int y, int x0, int x1, uint32_t p, int rop);
inline void PaintPixel(const DrawTarget& t, int x, int y, uint32_t p, int rop) {
  if (!t.Inside(x, y)) return;
  uint8_t* row = t.s->Row(y);
  uint32_t v = rop == R2_COPYPEN ? p : (Rop2(rop, p, GetPx(*t.s, row, x)) & PixelMask(*t.s));
  PutPx(*t.s, row, x, v);
}

// Paints [x0, x1) of surface row y with brush b (pattern aligned per D11,
// transparent hatch gaps left alone), clipped, through a ROP2 (R2_COPYPEN copies).
// Scratch vectors are reused between rows.
struct BrushPainter {
  const DrawTarget* t = nullptr;
  const BrushObj* b = nullptr;
  bool solid = false;
  bool hollow = false;
  bool allOpaque = true;
  uint32_t pixel = 0;
  std::vector<uint32_t> buf;
  std::vector<uint8_t> opaque;

  BrushPainter(const DrawTarget& target, const BrushObj* brush);
  void Span(int y, int x0, int x1, int rop);
};

// Row spans [x0, x1) of surface row y.
struct RowSpan {
  int y, x0, x1;
};
// Sorts spans by row and merges overlapping or touching spans of a row.
void NormaliseSpans(std::vector<RowSpan>& spans);
// a minus b, both normalised; the result is normalised.
std::vector<RowSpan> SubtractSpans(const std::vector<RowSpan>& a, const std::vector<RowSpan>& b);

inline BrushObj* BrushOf(uint32_t v) { return registry::Get<BrushObj>(v, ObjKind::Brush); }
inline PenObj* PenOf(uint32_t v) { return registry::Get<PenObj>(v, ObjKind::Pen); }

}  // namespace plat::gdi::draw

namespace plat::gdi::draw {

// The DC's pen resolved for one call.
struct PenState {
  bool null = false;    // PS_NULL: draws nothing
  bool wide = false;    // width > 1: solid, round caps and joins
  bool inside = false;  // PS_INSIDEFRAME
  int width = 1;
  uint32_t pixel = 0;   // pen colour on the surface
  uint32_t gap = 0;     // background colour, for gaps in OPAQUE mode
  bool paintGaps = false;
  int rop = R2_COPYPEN;
  const uint8_t* dash = nullptr;  // on/off per pixel of the period; null: solid
  int period = 1;

  // False when the DC has no valid pen.
  bool Init(const DrawTarget& t);
};

// Draws a one-pixel line from (x0, y0) to (x1, y1), surface coordinates,
// end point excluded (D10); phase counts the pixels of the dash pattern and
// runs on.
// With collect given, the pixels are listed there instead of painted.
void ThinLine(const DrawTarget& t, const PenState& p, int64_t x0, int64_t y0, int64_t x1,
              int64_t y1, int64_t& phase, std::vector<RowSpan>* collect = nullptr);
// Paints one pixel of a styled outline at position phase of the pattern.
void StyledPixel(const DrawTarget& t, const PenState& p, int x, int y, int64_t phase);

// A point in doubled surface coordinates: pixel (x, y) has its centre at
// (2x + 1, 2y + 1).
struct P2 {
  int64_t x, y;
};
// The pixels (normalised row spans, inside the clip box) within width / 2 of
// the path through pts, in doubled coordinates: round caps and joins.
void StrokeSpans(const DrawTarget& t, const std::vector<P2>& pts, bool closed, int width,
                 std::vector<RowSpan>& out);
// The doubled coordinate of the centre line of a pen of the given width
// through pixel coordinate v (even widths sit half a pixel up and left).
inline int64_t PenCentre(int64_t v, int width) { return 2 * v + (width & 1); }

}  // namespace plat::gdi::draw
