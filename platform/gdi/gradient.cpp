// GradientFill with horizontal and vertical rectangles (D13).
#include "platform/base/trace.h"
#include "platform/gdi/blit_internal.h"
#include "platform/gdi/gdi_core.h"

namespace plat {
using namespace gdi;

namespace {

// c0 + (c1 - c0) * i / (n - 1), rounded half up, as the high byte.
inline uint32_t Channel(int64_t c0, int64_t c1, int64_t i, int64_t n) {
  // With one position or none there is nothing to interpolate, and n - 1 would be zero, so the
  // start channel's high byte is used as is.
  if (n <= 1) return static_cast<uint32_t>(c0 >> 8);
  // Doubling the numerator and adding n - 1 turns floor division by 2(n - 1) into rounding half
  // up: c0 = 0, c1 = 0xFF00, i = 1, n = 3 gives 130562 / 4, floor 32640 = 0x7F80, so the byte is
  // 0x7F.
  int64_t num = 2 * (c1 - c0) * i + (n - 1), den = 2 * (n - 1);
  // C++ division truncates toward zero, so a negative numerator (a falling channel) is floored by
  // hand: num = -3, den = 4 gives -1.
  int64_t q = num >= 0 ? num / den : -((-num + den - 1) / den);  // floor
  return static_cast<uint32_t>((c0 + q) >> 8) & 0xFF;
}

// Channels are packed blue in the low byte, then green, red and alpha.
inline uint32_t Mix(const TRIVERTEX& a, const TRIVERTEX& b, int64_t i, int64_t n) {
  return Channel(a.Blue, b.Blue, i, n) | (Channel(a.Green, b.Green, i, n) << 8) |
         (Channel(a.Red, b.Red, i, n) << 16) | (Channel(a.Alpha, b.Alpha, i, n) << 24);
}

}  // namespace

BOOL GradientFill(HDC dc, const TRIVERTEX* vertices, ULONG_PTR nVertices, const void* mesh, ULONG_PTR nMesh,
                  ULONG_PTR mode) {
  DCObj* d = GetDCObj(dc);
  if (!d) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (mode != GRADIENT_FILL_RECT_H && mode != GRADIENT_FILL_RECT_V) {
    if (mode == 2) NotBuilt("GradientFill triangles");
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (!vertices || !mesh) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const auto* rects = static_cast<const GRADIENT_RECT*>(mesh);
  // Every rectangle's indices are checked before any pixel is written, so one bad index fails the
  // whole call with nothing drawn.
  for (ULONG_PTR m = 0; m < nMesh; ++m)
    if (rects[m].UpperLeft >= nVertices || rects[m].LowerRight >= nVertices) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
    }
  Surface* s = DCSurface(d);
  // A DC without writable pixels fails without setting an error code.
  if (!s || d->readOnly) return FALSE;
  RegionData clip = DCClip(d);
  if (clip.rects.empty()) return TRUE;
  RECT box = RegionBox(clip);
  POINT o = DCOffset(d);
  PixelPacker pack(*s);
  // Vertex alpha reaches the surface only on 32-bit surfaces that carry alpha; elsewhere the top
  // byte is cleared.
  const uint32_t keep = (s->bpp == 32 && s->hasAlpha) ? 0xFFFFFFFFu : 0x00FFFFFFu;
  std::vector<uint32_t> row;
  for (ULONG_PTR m = 0; m < nMesh; ++m) {
    const TRIVERTEX& v0 = vertices[rects[m].UpperLeft];
    const TRIVERTEX& v1 = vertices[rects[m].LowerRight];
    int64_t x0 = std::min(v0.x, v1.x), x1 = std::max(v0.x, v1.x);
    int64_t y0 = std::min(v0.y, v1.y), y1 = std::max(v0.y, v1.y);
    // Corners may come in either order. n counts pixels along the gradient; the right or bottom
    // edge is exclusive, so the last pixel gets index n - 1, where Channel yields exactly v1's
    // colour.
    const int64_t n = mode == GRADIENT_FILL_RECT_H ? x1 - x0 : y1 - y0;
    // Position 0 lies on v0's side.
    const bool fromLow = mode == GRADIENT_FILL_RECT_H ? v0.x <= v1.x : v0.y <= v1.y;
    const int64_t base = mode == GRADIENT_FILL_RECT_H ? x0 : y0;
    // The offset is added only after base is taken, because pos works on logical coordinates.
    x0 += o.x, x1 += o.x, y0 += o.y, y1 += o.y;
    // Clipping here is to the region's bounding box; ForEachSpan then keeps just the pixels inside
    // the region's rectangles.
    int colLo = static_cast<int>(std::max<int64_t>(x0, box.left));
    int colHi = static_cast<int>(std::min<int64_t>(x1, box.right));
    int rowLo = static_cast<int>(std::max<int64_t>(y0, box.top));
    int rowHi = static_cast<int>(std::min<int64_t>(y1, box.bottom));
    if (colLo >= colHi || rowLo >= rowHi) continue;
    // pos reverses the index when v0 is the right or bottom corner: with v0.x = 10 and v1.x = 0 (n
    // = 10), x = 9 maps to 0 and x = 0 to 9.
    auto pos = [&](int64_t logical) { return fromLow ? logical - base : n - 1 - (logical - base); };
    if (mode == GRADIENT_FILL_RECT_H) {
      // In horizontal mode the colour depends only on x, so one row is packed once and stored on
      // every visible row.
      row.resize(static_cast<size_t>(colHi - colLo));
      for (int x = colLo; x < colHi; ++x)
        row[static_cast<size_t>(x - colLo)] = pack(Mix(v0, v1, pos(x - o.x), n) & keep);
      for (int y = rowLo; y < rowHi; ++y)
        ForEachSpan(clip, y, colLo, colHi, [&](int a, int b) { StoreRow(*s, y, a, b - a, row.data() + (a - colLo)); });
    } else {
      for (int y = rowLo; y < rowHi; ++y) {
        // In vertical mode each row is a single packed colour.
        uint32_t p = pack(Mix(v0, v1, pos(y - o.y), n) & keep);
        ForEachSpan(clip, y, colLo, colHi, [&](int a, int b) { FillRow(*s, y, a, b - a, p); });
      }
    }
  }
  return TRUE;
}

}  // namespace plat
