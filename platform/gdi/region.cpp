// Regions (banded rectangle sets), region handles and DC clipping.
#include <algorithm>
#include <climits>
#include <cstdint>

#include "platform/gdi/draw_internal.h"
#include "platform/gdi/gdi.h"

namespace plat::gdi {
namespace {

// Decides whether a strip belongs to the result from whether it lies in a and in b. Unknown modes
// keep a.
bool Op(int mode, bool a, bool b) {
  switch (mode) {
    case RGN_AND: return a && b;
    case RGN_OR: return a || b;
    case RGN_XOR: return a != b;
    case RGN_DIFF: return a && !b;
    default: return a;
  }
}

// A band: rects [begin, end) of a region share top and bottom, sorted by left
// and apart (touching spans are merged).
struct Band {
  int top, bottom;
  // Half-open index range into the region's rects vector.
  size_t begin, end;
};

// Groups runs of consecutive rects with equal top and bottom, so it relies on rects being stored
// band by band.
void ToBands(const RegionData& r, std::vector<Band>& out) {
  out.clear();
  const std::vector<RECT>& v = r.rects;
  for (size_t i = 0; i < v.size(); ++i) {
    if (out.empty() || out.back().top != v[i].top || out.back().bottom != v[i].bottom)
      out.push_back(Band{v[i].top, v[i].bottom, i, i});
    out.back().end = i + 1;
  }
}

// Reused between calls: the window manager combines regions for every
// paint and clip, and most of them are a handful of rectangles.
struct Scratch {
  std::vector<Band> ba, bb;
  std::vector<int> ys, xs;
};

// One Scratch per thread, so combines on different threads never share buffers. Each use
// overwrites the contents.
Scratch& Work() {
  thread_local Scratch s;
  return s;
}

// The sorted, distinct values of two sorted sequences of na and nb values,
// read through at(k) and bt(k).
template <class A, class B>
void MergeDistinct(size_t na, A at, size_t nb, B bt, std::vector<int>& out) {
  out.clear();
  size_t i = 0, j = 0;
  while (i < na || j < nb) {
    // Two-way merge that takes from a on ties and skips a value equal to the last one kept. For
    // example, {1,3,5} and {3,4} give {1,3,4,5}.
    const int v = (j >= nb || (i < na && at(i) <= bt(j))) ? at(i++) : bt(j++);
    if (out.empty() || out.back() != v) out.push_back(v);
  }
}

// The edges of a band's spans in order: left, right, left, right ...
auto Edges(const RECT* s) {
  // Even k gives span k/2's left edge and odd k its right. For example, k = 3 gives s[1].right.
  return [s](size_t k) { return k & 1 ? s[k >> 1].right : s[k >> 1].left; };
}

// Appends the combined spans of one band to out (rows y0..y1).
void CombineSpans(const RECT* a, size_t na, const RECT* b, size_t nb, int mode, int y0, int y1,
                  std::vector<int>& xs, std::vector<RECT>& out) {
  // Consecutive values in xs bound strips across which neither input's membership changes.
  MergeDistinct(na * 2, Edges(a), nb * 2, Edges(b), xs);
  size_t ia = 0, ib = 0;
  const size_t first = out.size();
  for (size_t i = 0; i + 1 < xs.size(); ++i) {
    int x0 = xs[i], x1 = xs[i + 1];
    while (ia < na && a[ia].right <= x0) ++ia;
    while (ib < nb && b[ib].right <= x0) ++ib;
    // After spans ending at or before x0 are skipped, the strip lies inside the next span exactly
    // when that span starts at or before x0.
    bool ina = ia < na && a[ia].left <= x0;
    bool inb = ib < nb && b[ib].left <= x0;
    if (!Op(mode, ina, inb)) continue;
    // Touching included strips are joined. Comparing against first stops a strip from joining the
    // previous band's last rect.
    if (out.size() > first && out.back().right == x0)
      out.back().right = x1;
    else
      out.push_back(RECT{x0, y0, x1, y1});
  }
}

// Open-interval overlap, so rects that only share an edge do not meet.
bool Meets(const RECT& a, const RECT& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

bool Holds(const RECT& outer, const RECT& inner) {
  return outer.left <= inner.left && outer.top <= inner.top && outer.right >= inner.right &&
         outer.bottom >= inner.bottom;
}

int Clamp32(int64_t v) {
  return static_cast<int>(std::clamp<int64_t>(v, INT_MIN, INT_MAX));
}

RegionObj* RegionOf(HRGN h) { return registry::Get<RegionObj>(h.v, ObjKind::Region); }

HRGN AddRegion(RegionData d) {
  auto obj = std::make_unique<RegionObj>();
  obj->data = std::move(d);
  return HRGN(registry::Add(ObjKind::Region, std::move(obj)));
}

}  // namespace

// Swapped corners are put in order, and a zero-area rect gives an empty region. For example,
// (10,5,2,8) becomes (2,5,10,8).
RegionData RegionFromRect(const RECT& r) {
  RegionData d;
  RECT n{std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
         std::max(r.top, r.bottom)};
  if (n.left < n.right && n.top < n.bottom) d.rects.push_back(n);
  return d;
}

// Every region here is kept in one form (bands by top, spans by left, no
// touching spans, no two touching bands alike), so the shortcuts below give
// the same rectangles as the sweep.
RegionData CombineRegions(const RegionData& a, const RegionData& b, int mode) {
  // RGN_COPY returns a and ignores b.
  if (mode == RGN_COPY) return a;
  const bool ea = a.rects.empty(), eb = b.rects.empty();
  if (ea || eb) {
    // With an empty side, AND is empty and DIFF from an empty a is empty. OR, XOR, and DIFF with
    // an empty b return the non-empty side.
    if (mode == RGN_AND || (ea && mode == RGN_DIFF)) return RegionData{};
    return ea ? b : a;
  }
  const RECT boxA = RegionBox(a), boxB = RegionBox(b);
  // When the boxes are disjoint, AND is empty and DIFF leaves a unchanged. OR and XOR still go
  // through the sweep.
  if (!Meets(boxA, boxB)) {
    if (mode == RGN_AND) return RegionData{};
    if (mode == RGN_DIFF) return a;
  } else if (mode == RGN_AND) {
    // A single rect covering the other region's box leaves that other region unchanged under AND.
    if (b.rects.size() == 1 && Holds(b.rects[0], boxA)) return a;
    if (a.rects.size() == 1 && Holds(a.rects[0], boxB)) return b;
  } else if (mode == RGN_DIFF && b.rects.size() == 1 && Holds(b.rects[0], boxA)) {
    return RegionData{};
  }

  Scratch& w = Work();
  ToBands(a, w.ba);
  ToBands(b, w.bb);
  // Band edges of each region are already in order: merge them.
  auto rows = [](const std::vector<Band>& v) {
    return [&v](size_t k) { return k & 1 ? v[k >> 1].bottom : v[k >> 1].top; };
  };
  std::vector<int>& ys = w.ys;
  // ys holds the distinct band edges of both regions. Between neighbours, neither region changes
  // band.
  MergeDistinct(w.ba.size() * 2, rows(w.ba), w.bb.size() * 2, rows(w.bb), ys);

  RegionData out;
  out.rects.reserve(a.rects.size() + b.rects.size());
  // INT_MIN matches no real band edge, so the first emitted band is never folded.
  int prevBottom = INT_MIN;
  size_t prevStart = 0, prevEnd = 0;
  size_t ia = 0, ib = 0;
  for (size_t i = 0; i + 1 < ys.size(); ++i) {
    int y0 = ys[i], y1 = ys[i + 1];
    while (ia < w.ba.size() && w.ba[ia].bottom <= y0) ++ia;
    while (ib < w.bb.size() && w.bb[ib].bottom <= y0) ++ib;
    // Null when that region has a gap at row y0. CombineSpans then treats it as having no spans.
    const Band* sa = ia < w.ba.size() && w.ba[ia].top <= y0 ? &w.ba[ia] : nullptr;
    const Band* sb = ib < w.bb.size() && w.bb[ib].top <= y0 ? &w.bb[ib] : nullptr;
    const size_t start = out.rects.size();
    CombineSpans(sa ? a.rects.data() + sa->begin : nullptr, sa ? sa->end - sa->begin : 0,
                 sb ? b.rects.data() + sb->begin : nullptr, sb ? sb->end - sb->begin : 0, mode, y0, y1, w.xs,
                 out.rects);
    const size_t n = out.rects.size() - start;
    if (n == 0) continue;
    // A band that starts where the previous one ended, with identical spans, is folded into it by
    // extending bottoms. For example, (0,0,10,5) OR (0,5,10,10) ends as the single rect
    // (0,0,10,10).
    bool same = prevBottom == y0 && n == prevEnd - prevStart;
    for (size_t k = 0; same && k < n; ++k)
      same = out.rects[start + k].left == out.rects[prevStart + k].left &&
             out.rects[start + k].right == out.rects[prevStart + k].right;
    if (same) {
      out.rects.resize(start);
      for (size_t k = prevStart; k < prevEnd; ++k) out.rects[k].bottom = y1;
    } else {
      prevStart = start;
      prevEnd = out.rects.size();
    }
    prevBottom = y1;
  }
  return out;
}

// Each edge is shifted in 64 bits and clamped to int. Rects squeezed to zero width or height at
// the limits are dropped.
void OffsetRegion(RegionData& r, int dx, int dy) {
  std::vector<RECT> kept;
  kept.reserve(r.rects.size());
  for (const RECT& rc : r.rects) {
    RECT n{Clamp32(int64_t{rc.left} + dx), Clamp32(int64_t{rc.top} + dy),
           Clamp32(int64_t{rc.right} + dx), Clamp32(int64_t{rc.bottom} + dy)};
    if (n.left < n.right && n.top < n.bottom) kept.push_back(n);
  }
  r.rects = std::move(kept);
}

// Rects are half-open. The scan stops at the first rect starting below y, relying on rects sorted
// by top.
bool RegionContains(const RegionData& r, int x, int y) {
  for (const RECT& rc : r.rects) {
    if (rc.top > y) break;
    if (y < rc.bottom && x >= rc.left && x < rc.right) return true;
  }
  return false;
}

// Bounding box of all rects; an empty region gives an all-zero RECT.
RECT RegionBox(const RegionData& r) {
  if (r.rects.empty()) return RECT{};
  RECT b = r.rects.front();
  for (const RECT& rc : r.rects) {
    b.left = std::min(b.left, rc.left);
    b.top = std::min(b.top, rc.top);
    b.right = std::max(b.right, rc.right);
    b.bottom = std::max(b.bottom, rc.bottom);
  }
  return b;
}

int RegionType(const RegionData& r) {
  if (r.rects.empty()) return NULLREGION;
  return r.rects.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

// Null removes the clip and reports SIMPLEREGION. Otherwise the region is copied into dc.clip.
int SelectClipRegion(DCObj& dc, const RegionData* r) {
  if (!r) {
    dc.clip.reset();
    return SIMPLEREGION;
  }
  dc.clip = *r;
  return RegionType(*r);
}

}  // namespace plat::gdi

namespace plat {
using namespace plat::gdi;

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
  return AddRegion(RegionFromRect(RECT{left, top, right, bottom}));
}

HRGN CreateRectRgnIndirect(const RECT* rect) {
  if (!rect) return HRGN();
  return CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom);
}

// The result is built before d->data is replaced, so dst may be the same handle as a or b. b is
// looked up only when mode is not RGN_COPY.
int CombineRgn(HRGN dst, HRGN a, HRGN b, int mode) {
  RegionObj* d = RegionOf(dst);
  RegionObj* ra = RegionOf(a);
  if (!d || !ra || mode < RGN_AND || mode > RGN_COPY) return ERROR;
  RegionObj* rb = nullptr;
  if (mode != RGN_COPY) {
    rb = RegionOf(b);
    if (!rb) return ERROR;
  }
  // With RGN_COPY an empty region is passed for b, which CombineRegions ignores.
  RegionData result = CombineRegions(ra->data, rb ? rb->data : RegionData{}, mode);
  d->data = std::move(result);
  return RegionType(d->data);
}

int OffsetRgn(HRGN rgn, int dx, int dy) {
  RegionObj* r = RegionOf(rgn);
  if (!r) return ERROR;
  OffsetRegion(r->data, dx, dy);
  return RegionType(r->data);
}

BOOL PtInRegion(HRGN rgn, int x, int y) {
  RegionObj* r = RegionOf(rgn);
  return r && RegionContains(r->data, x, y) ? TRUE : FALSE;
}

int GetRgnBox(HRGN rgn, RECT* box) {
  RegionObj* r = RegionOf(rgn);
  if (!r || !box) return ERROR;
  *box = RegionBox(r->data);
  return RegionType(r->data);
}

int SelectClipRgn(HDC dc, HRGN rgn) {
  DCObj* d = GetDCObj(dc);
  if (!d) return ERROR;
  if (!rgn) return SelectClipRegion(*d, nullptr);
  RegionObj* r = RegionOf(rgn);
  if (!r) return ERROR;
  return SelectClipRegion(*d, &r->data);
}

namespace {

// The DC's clip region in device coordinates, or everything when it has none.
RegionData CurrentClip(DCObj* d) {
  // An existing clip wins. Otherwise the surface's extent is shifted by the device origin; with no
  // surface a very large rect is used.
  if (d->clip) return *d->clip;
  if (Surface* s = DCSurface(d)) {
    POINT o = d->deviceOrigin;
    return RegionFromRect(RECT{-o.x, -o.y, Clamp32(int64_t{s->width} - o.x),
                               Clamp32(int64_t{s->height} - o.y)});
  }
  return RegionFromRect(RECT{INT_MIN / 2, INT_MIN / 2, INT_MAX / 2, INT_MAX / 2});
}

int ClipWithRect(HDC dc, int left, int top, int right, int bottom, int mode) {
  DCObj* d = GetDCObj(dc);
  if (!d) return ERROR;
  // The rect is shifted by the viewport origin in 64 bits and clamped. For example, left = INT_MAX
  // - 5 with origin 10 becomes INT_MAX.
  int64_t ox = d->viewportOrg.x, oy = d->viewportOrg.y;
  RECT r{Clamp32(left + ox), Clamp32(top + oy), Clamp32(right + ox), Clamp32(bottom + oy)};
  // Replaces the clip with the combination, so repeated calls narrow or cut the clip further.
  d->clip = CombineRegions(CurrentClip(d), RegionFromRect(r), mode);
  return RegionType(DCClip(d));
}

}  // namespace

int ExcludeClipRect(HDC dc, int left, int top, int right, int bottom) {
  return ClipWithRect(dc, left, top, right, bottom, RGN_DIFF);
}

int IntersectClipRect(HDC dc, int left, int top, int right, int bottom) {
  return ClipWithRect(dc, left, top, right, bottom, RGN_AND);
}

// Reports the clip box shifted back by DCOffset. An empty clip gives an all-zero box and
// NULLREGION.
int GetClipBox(HDC dc, RECT* box) {
  DCObj* d = GetDCObj(dc);
  if (!d || !box) return ERROR;
  RegionData c = DCClip(d);
  RECT b = RegionBox(c);
  if (!c.rects.empty()) {
    POINT o = DCOffset(d);
    b = RECT{Clamp32(int64_t{b.left} - o.x), Clamp32(int64_t{b.top} - o.y),
             Clamp32(int64_t{b.right} - o.x), Clamp32(int64_t{b.bottom} - o.y)};
  }
  *box = b;
  return RegionType(c);
}

}  // namespace plat
