// The drawing target, ROP2 span writers, the brush painter and span sets
// shared by the drawing files.
#include <algorithm>

#include "platform/gdi/draw_internal.h"

namespace plat::gdi::draw {

// Caches the DC, surface, clip, its box, whether it has at most one rect, and the offset. Returns
// false for read-only DCs or surfaces without bits or area; fields set before the failure stay
// set.
bool DrawTarget::Begin(HDC h) {
  dc = GetDCObj(h);
  if (!dc || dc->readOnly) return false;
  s = DCSurface(dc);
  if (!s || !s->bits || s->width <= 0 || s->height <= 0) return false;
  clip = DCClip(dc);
  box = RegionBox(clip);
  simple = clip.rects.size() <= 1;
  off = DCOffset(dc);
  return true;
}

// Writes the stored value v over [x0, x1) of row y without a ROP. Empty or reversed ranges do
// nothing.
void CopySpan(const Surface& s, int y, int x0, int x1, uint32_t v) {
  if (x0 >= x1) return;
  uint8_t* row = s.Row(y);
  size_t n = static_cast<size_t>(x1 - x0);
  switch (s.bpp) {
    case 32:
      std::fill_n(reinterpret_cast<uint32_t*>(row) + x0, n, v);
      return;
    case 16:
      std::fill_n(reinterpret_cast<uint16_t*>(row) + x0, n, static_cast<uint16_t>(v));
      return;
    case 8:
      std::memset(row + x0, static_cast<int>(v & 0xFF), n);
      return;
    case 24: {
      uint8_t b0 = v & 0xFF, b1 = (v >> 8) & 0xFF, b2 = (v >> 16) & 0xFF;
      uint8_t* p = row + static_cast<size_t>(x0) * 3;
      // Writes the value's three low bytes, lowest first.
      for (size_t i = 0; i < n; ++i, p += 3) p[0] = b0, p[1] = b1, p[2] = b2;
      return;
    }
    default:
      // Other depths write pixel by pixel through PutPx.
      for (int x = x0; x < x1; ++x) PutPx(s, row, x, v);
  }
}

void RopSpan(const Surface& s, int y, int x0, int x1, uint32_t p, int rop) {
  if (rop == R2_COPYPEN) return CopySpan(s, y, x0, x1, p);
  // The no-op mode returns before touching the row.
  if (rop == 11) return;  // R2_NOP
  uint8_t* row = s.Row(y);
  uint32_t mask = PixelMask(s);
  // At 32 bpp the Rop2 result is stored unmasked. Other depths mask it to the pixel's bits.
  if (s.bpp == 32) {
    uint32_t* q = reinterpret_cast<uint32_t*>(row);
    for (int x = x0; x < x1; ++x) q[x] = Rop2(rop, p, q[x]);
    return;
  }
  for (int x = x0; x < x1; ++x) PutPx(s, row, x, Rop2(rop, p, GetPx(s, row, x)) & mask);
}

// Rows outside the clip box return early; otherwise each clip piece of the row gets the ROP.
void PaintSpan(const DrawTarget& t, int y, int x0, int x1, uint32_t p, int rop) {
  if (y < t.box.top || y >= t.box.bottom) return;
  ForEachSpan(t.clip, y, x0, x1, [&](int a, int b) { RopSpan(*t.s, y, a, b, p, rop); });
}

// A null or hollow brush paints nothing. A solid brush converts its colour once. Patterns are
// generated per piece by BrushRow.
BrushPainter::BrushPainter(const DrawTarget& target, const BrushObj* brush) : t(&target), b(brush) {
  if (!b || b->style == BS_HOLLOW) {
    hollow = true;
  } else if (b->style == BS_SOLID) {
    solid = true;
    pixel = ColorToPixel(*t->s, b->color & 0xFFFFFF);
  } else {
    // Only hatches in TRANSPARENT mode leave pixels alone.
    allOpaque = !(b->style == BS_HATCHED && t->dc->bkMode == TRANSPARENT);
  }
}

void BrushPainter::Span(int y, int x0, int x1, int rop) {
  if (hollow || x0 >= x1 || y < t->box.top || y >= t->box.bottom) return;
  if (solid) return PaintSpan(*t, y, x0, x1, pixel, rop);
  const Surface& s = *t->s;
  ForEachSpan(t->clip, y, x0, x1, [&](int a, int e) {
    size_t n = static_cast<size_t>(e - a);
    // Buffers only grow and are reused across spans.
    if (buf.size() < n) buf.resize(n), opaque.resize(n);
    std::fill_n(opaque.data(), n, uint8_t{1});
    // When BrushRow returns false, that piece is left unpainted.
    if (!BrushRow(*b, *t->dc, s, y, a, e, buf.data(), opaque.data())) return;
    uint8_t* row = s.Row(y);
    // Copy mode at 32 bpp writes the buffer directly, skipping non-opaque pixels only when some
    // can exist.
    if (rop == R2_COPYPEN && s.bpp == 32) {
      uint32_t* q = reinterpret_cast<uint32_t*>(row) + a;
      if (allOpaque)
        std::memcpy(q, buf.data(), n * 4);
      else
        for (size_t i = 0; i < n; ++i)
          if (opaque[i]) q[i] = buf[i];
      return;
    }
    uint32_t mask = PixelMask(s);
    for (int x = a; x < e; ++x) {
      size_t i = static_cast<size_t>(x - a);
      if (!opaque[i]) continue;
      uint32_t v = rop == R2_COPYPEN ? buf[i] : (Rop2(rop, buf[i], GetPx(s, row, x)) & mask);
      PutPx(s, row, x, v);
    }
  });
}

// Sorts by row, then start. Drops empty spans and merges overlapping or touching spans on a row;
// for example, [2,5) and [4,8) on one row become [2,8).
void NormaliseSpans(std::vector<RowSpan>& spans) {
  std::sort(spans.begin(), spans.end(), [](const RowSpan& a, const RowSpan& b) {
    return a.y != b.y ? a.y < b.y : a.x0 < b.x0;
  });
  size_t w = 0;
  for (size_t i = 0; i < spans.size(); ++i) {
    const RowSpan& s = spans[i];
    if (s.x0 >= s.x1) continue;
    if (w > 0 && spans[w - 1].y == s.y && spans[w - 1].x1 >= s.x0) {
      spans[w - 1].x1 = std::max(spans[w - 1].x1, s.x1);
    } else {
      spans[w++] = s;
    }
  }
  spans.resize(w);
}

// Both lists must be normalised. For each span of a, emits the parts not covered by b on that row;
// for example, [0,10) minus [2,4) and [6,8) gives [0,2), [4,6) and [8,10).
std::vector<RowSpan> SubtractSpans(const std::vector<RowSpan>& a, const std::vector<RowSpan>& b) {
  std::vector<RowSpan> out;
  size_t j = 0;
  for (const RowSpan& s : a) {
    while (j < b.size() && (b[j].y < s.y || (b[j].y == s.y && b[j].x1 <= s.x0))) ++j;
    int x = s.x0;
    for (size_t k = j; k < b.size() && b[k].y == s.y && b[k].x0 < s.x1; ++k) {
      if (b[k].x0 > x) out.push_back(RowSpan{s.y, x, b[k].x0});
      x = std::max(x, b[k].x1);
    }
    if (x < s.x1) out.push_back(RowSpan{s.y, x, s.x1});
  }
  return out;
}

}  // namespace plat::gdi::draw
