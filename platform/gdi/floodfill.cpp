// ExtFloodFill: iterative scanline fill over a bitmap of blocked pixels.
#include <algorithm>
#include <cstdint>
#include <new>
#include <vector>

#include "platform/base/trace.h"
#include "platform/gdi/draw_internal.h"
#include "platform/gdi/gdi.h"

namespace plat {
using namespace plat::gdi;
using namespace plat::gdi::draw;

namespace {

// Pixels outside the clip or already filled are blocked (one bit each, over
// the clip box).
struct Blocked {
  std::vector<uint64_t> bits;
  int bx, by;
  int64_t bw;
  size_t Index(int x, int y) const { return static_cast<size_t>((int64_t{y} - by) * bw + (x - bx)); }
  bool Get(size_t i) const { return (bits[i >> 6] >> (i & 63)) & 1; }
  void Set(size_t i) { bits[i >> 6] |= uint64_t{1} << (i & 63); }
  void Clear(size_t i) { bits[i >> 6] &= ~(uint64_t{1} << (i & 63)); }
};

// Stored value -> fills (true) or stops the fill.
struct Match32 {
  uint32_t key;
  bool surface;
  bool operator()(const uint8_t* row, int x) const {
    uint32_t v;
    std::memcpy(&v, row + static_cast<size_t>(x) * 4, 4);
    return ((v & 0xFFFFFF) == key) == surface;
  }
};
struct Match24 {
  uint32_t key;
  bool surface;
  bool operator()(const uint8_t* row, int x) const {
    return (pixel::Load24(row + static_cast<size_t>(x) * 3) == key) == surface;
  }
};
struct MatchTable {
  const Surface* s;
  const uint8_t* table;
  bool operator()(const uint8_t* row, int x) const { return table[GetPx(*s, row, x)] != 0; }
};

// Every pixel of the clip box blocked except those inside the clip.
void InitBlocked(const DrawTarget& t, Blocked& blk) {
  blk.bx = t.box.left, blk.by = t.box.top;
  blk.bw = int64_t{t.box.right} - t.box.left;
  int64_t bh = int64_t{t.box.bottom} - t.box.top;
  blk.bits.assign(static_cast<size_t>((blk.bw * bh + 63) / 64), t.simple ? 0 : ~uint64_t{0});
  if (!t.simple)
    for (const RECT& rc : t.clip.rects)
      for (int py = rc.top; py < rc.bottom; ++py)
        for (int px = rc.left; px < rc.right; ++px) blk.Clear(blk.Index(px, py));
}

template <class M>
bool Fill(const DrawTarget& t, const M& match, int x0, int y0) {
  const Surface& s = *t.s;
  if (!match(s.Row(y0), x0)) return false;
  Blocked blk;
  InitBlocked(t, blk);
  BrushPainter bp(t, BrushOf(t.dc->brush));
  struct Seed {
    int x, y;
  };
  std::vector<Seed> stack;
  stack.push_back(Seed{x0, y0});
  const int left = t.box.left, right = t.box.right;
  while (!stack.empty()) {
    Seed sd = stack.back();
    stack.pop_back();
    const uint8_t* row = s.Row(sd.y);
    auto free = [&](size_t b, const uint8_t* r, int x) {
      return !blk.Get(b + static_cast<size_t>(x - blk.bx)) && match(r, x);
    };
    size_t base = blk.Index(blk.bx, sd.y);
    if (!free(base, row, sd.x)) continue;
    int l = sd.x, r = sd.x + 1;
    while (l > left && free(base, row, l - 1)) --l;
    while (r < right && free(base, row, r)) ++r;
    for (int px = l; px < r; ++px) blk.Set(base + static_cast<size_t>(px - blk.bx));
    // Neighbour rows are scanned before this row is painted.
    for (int ny : {sd.y - 1, sd.y + 1}) {
      if (ny < t.box.top || ny >= t.box.bottom) continue;
      const uint8_t* nrow = s.Row(ny);
      size_t nbase = blk.Index(blk.bx, ny);
      bool inRun = false;
      for (int px = l; px < r; ++px) {
        bool ok = free(nbase, nrow, px);
        if (ok && !inRun) stack.push_back(Seed{px, ny});
        inRun = ok;
      }
    }
    bp.Span(sd.y, l, r, R2_COPYPEN);
  }
  return true;
}

bool FillFrom(const DrawTarget& t, COLORREF key, bool surface, int x0, int y0);

}  // namespace

BOOL ExtFloodFill(HDC dc, int x, int y, COLORREF color, UINT type) {
  DrawTarget t;
  if ((type != FLOODFILLBORDER && type != FLOODFILLSURFACE) || !t.Begin(dc)) return FALSE;
  int64_t sx = int64_t{x} + t.off.x, sy = int64_t{y} + t.off.y;
  if (sx < t.box.left || sx >= t.box.right || sy < t.box.top || sy >= t.box.bottom ||
      !t.Inside(static_cast<int>(sx), static_cast<int>(sy)))
    return FALSE;
  COLORREF key = color & 0xFFFFFF;
  bool surface = type == FLOODFILLSURFACE;
  int x0 = static_cast<int>(sx), y0 = static_cast<int>(sy);

  // Out of memory for the blocked bits or the seeds fails the call.
  try {
    return FillFrom(t, key, surface, x0, y0) ? TRUE : FALSE;
  } catch (const std::bad_alloc&) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return FALSE;
  }
}

namespace {

bool FillFrom(const DrawTarget& t, COLORREF key, bool surface, int x0, int y0) {
  const Surface& s = *t.s;
  // The colour test on stored values: the RGB bytes at 24 and 32 bits (the
  // fourth byte ignored), a table of every value below that.
  uint32_t rawKey = pixel::ColorToBgra(key);
  if (s.bpp == 32) return Fill(t, Match32{rawKey, surface}, x0, y0);
  if (s.bpp == 24) return Fill(t, Match24{rawKey, surface}, x0, y0);
  std::vector<uint8_t> table(size_t{1} << s.bpp);
  for (size_t v = 0; v < table.size(); ++v)
    table[v] = ((PixelToColor(s, static_cast<uint32_t>(v)) & 0xFFFFFF) == key) == surface;
  return Fill(t, MatchTable{&s, table.data()}, x0, y0);
}

}  // namespace

}  // namespace plat
