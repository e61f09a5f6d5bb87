// ExtFloodFill: iterative scanline fill over a bitmap of blocked pixels.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/gdi/draw_internal.h"
#include "platform/gdi/gdi.h"

namespace plat {
using namespace plat::gdi;
using namespace plat::gdi::draw;

BOOL ExtFloodFill(HDC dc, int x, int y, COLORREF color, UINT type) {
  DrawTarget t;
  if ((type != FLOODFILLBORDER && type != FLOODFILLSURFACE) || !t.Begin(dc)) return FALSE;
  int64_t sx = int64_t{x} + t.off.x, sy = int64_t{y} + t.off.y;
  if (sx < t.box.left || sx >= t.box.right || sy < t.box.top || sy >= t.box.bottom ||
      !t.Inside(static_cast<int>(sx), static_cast<int>(sy)))
    return FALSE;
  const Surface& s = *t.s;
  COLORREF key = color & 0xFFFFFF;
  bool surface = type == FLOODFILLSURFACE;

  // Colour test on stored values: a table for depths up to 16 bits, the
  // stored RGB bytes above.
  std::vector<uint8_t> table;
  uint32_t rawKey = 0;
  if (s.bpp <= 16) {
    table.resize(size_t{1} << s.bpp);
    for (size_t v = 0; v < table.size(); ++v)
      table[v] = ((PixelToColor(s, static_cast<uint32_t>(v)) & 0xFFFFFF) == key) == surface;
  } else {
    rawKey = (key >> 16 & 0xFF) | (key & 0xFF00) | ((key & 0xFF) << 16);  // B G R in memory order
  }
  auto matches = [&](const uint8_t* row, int px) -> bool {
    uint32_t v = GetPx(s, row, px);
    if (s.bpp <= 16) return table[v] != 0;
    return ((v & 0xFFFFFF) == rawKey) == surface;
  };

  // Pixels outside the clip or already filled are blocked.
  const int bx = t.box.left, by = t.box.top;
  const int64_t bw = int64_t{t.box.right} - bx, bh = int64_t{t.box.bottom} - by;
  std::vector<uint64_t> blocked(static_cast<size_t>((bw * bh + 63) / 64), ~uint64_t{0});
  auto bitIndex = [&](int px, int py) { return static_cast<size_t>((int64_t{py} - by) * bw + (px - bx)); };
  auto isBlocked = [&](int px, int py) {
    size_t i = bitIndex(px, py);
    return (blocked[i >> 6] >> (i & 63)) & 1;
  };
  auto setBlocked = [&](int px, int py, bool on) {
    size_t i = bitIndex(px, py);
    if (on)
      blocked[i >> 6] |= uint64_t{1} << (i & 63);
    else
      blocked[i >> 6] &= ~(uint64_t{1} << (i & 63));
  };
  if (t.simple) {
    std::fill(blocked.begin(), blocked.end(), 0);
  } else {
    for (const RECT& rc : t.clip.rects)
      for (int py = rc.top; py < rc.bottom; ++py)
        for (int px = rc.left; px < rc.right; ++px) setBlocked(px, py, false);
  }

  int x0 = static_cast<int>(sx), y0 = static_cast<int>(sy);
  if (!matches(s.Row(y0), x0)) return FALSE;

  BrushPainter bp(t, BrushOf(t.dc->brush));
  struct Seed { int x, y; };
  std::vector<Seed> stack;
  stack.push_back(Seed{x0, y0});
  const int left = t.box.left, right = t.box.right;
  while (!stack.empty()) {
    Seed sd = stack.back();
    stack.pop_back();
    const uint8_t* row = s.Row(sd.y);
    if (isBlocked(sd.x, sd.y) || !matches(row, sd.x)) continue;
    int l = sd.x, r = sd.x + 1;
    while (l > left && !isBlocked(l - 1, sd.y) && matches(row, l - 1)) --l;
    while (r < right && !isBlocked(r, sd.y) && matches(row, r)) ++r;
    for (int px = l; px < r; ++px) setBlocked(px, sd.y, true);
    // Neighbour rows first (they are read before this row is painted).
    for (int ny : {sd.y - 1, sd.y + 1}) {
      if (ny < t.box.top || ny >= t.box.bottom) continue;
      const uint8_t* nrow = s.Row(ny);
      bool inRun = false;
      for (int px = l; px < r; ++px) {
        bool ok = !isBlocked(px, ny) && matches(nrow, px);
        if (ok && !inRun) stack.push_back(Seed{px, ny});
        inRun = ok;
      }
    }
    bp.Span(sd.y, l, r, R2_COPYPEN);
  }
  return TRUE;
}

}  // namespace plat
