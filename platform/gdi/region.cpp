// Regions (banded rectangle sets), region handles and DC clipping.
#include <algorithm>
#include <climits>
#include <cstdint>

#include "platform/gdi/draw_internal.h"
#include "platform/gdi/gdi.h"

namespace plat::gdi {
namespace {

struct Span {
  int l, r;
};
struct Band {
  int top, bottom;
  std::vector<Span> xs;
};

std::vector<Band> ToBands(const RegionData& r) {
  std::vector<Band> out;
  for (const RECT& rc : r.rects) {
    if (out.empty() || out.back().top != rc.top || out.back().bottom != rc.bottom)
      out.push_back(Band{rc.top, rc.bottom, {}});
    out.back().xs.push_back(Span{rc.left, rc.right});
  }
  return out;
}

bool Op(int mode, bool a, bool b) {
  switch (mode) {
    case RGN_AND: return a && b;
    case RGN_OR: return a || b;
    case RGN_XOR: return a != b;
    case RGN_DIFF: return a && !b;
    default: return a;
  }
}

// Combines two sorted, disjoint span lists.
void CombineSpans(const std::vector<Span>* a, const std::vector<Span>* b, int mode,
                  std::vector<int>& xs, std::vector<Span>& out) {
  out.clear();
  xs.clear();
  if (a) for (const Span& s : *a) xs.push_back(s.l), xs.push_back(s.r);
  if (b) for (const Span& s : *b) xs.push_back(s.l), xs.push_back(s.r);
  std::sort(xs.begin(), xs.end());
  xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
  size_t ia = 0, ib = 0;
  for (size_t i = 0; i + 1 < xs.size(); ++i) {
    int x0 = xs[i], x1 = xs[i + 1];
    if (a) while (ia < a->size() && (*a)[ia].r <= x0) ++ia;
    if (b) while (ib < b->size() && (*b)[ib].r <= x0) ++ib;
    bool ina = a && ia < a->size() && (*a)[ia].l <= x0;
    bool inb = b && ib < b->size() && (*b)[ib].l <= x0;
    if (!Op(mode, ina, inb)) continue;
    if (!out.empty() && out.back().r == x0)
      out.back().r = x1;
    else
      out.push_back(Span{x0, x1});
  }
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

RegionData RegionFromRect(const RECT& r) {
  RegionData d;
  RECT n{std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
         std::max(r.top, r.bottom)};
  if (n.left < n.right && n.top < n.bottom) d.rects.push_back(n);
  return d;
}

RegionData CombineRegions(const RegionData& a, const RegionData& b, int mode) {
  if (mode == RGN_COPY) return a;
  std::vector<Band> ba = ToBands(a), bb = ToBands(b);
  std::vector<int> ys;
  for (const Band& x : ba) ys.push_back(x.top), ys.push_back(x.bottom);
  for (const Band& x : bb) ys.push_back(x.top), ys.push_back(x.bottom);
  std::sort(ys.begin(), ys.end());
  ys.erase(std::unique(ys.begin(), ys.end()), ys.end());

  RegionData out;
  std::vector<int> xs;
  std::vector<Span> spans, prev;
  int prevBottom = INT_MIN;
  size_t prevStart = 0;
  size_t ia = 0, ib = 0;
  for (size_t i = 0; i + 1 < ys.size(); ++i) {
    int y0 = ys[i], y1 = ys[i + 1];
    while (ia < ba.size() && ba[ia].bottom <= y0) ++ia;
    while (ib < bb.size() && bb[ib].bottom <= y0) ++ib;
    const std::vector<Span>* sa = ia < ba.size() && ba[ia].top <= y0 ? &ba[ia].xs : nullptr;
    const std::vector<Span>* sb = ib < bb.size() && bb[ib].top <= y0 ? &bb[ib].xs : nullptr;
    CombineSpans(sa, sb, mode, xs, spans);
    if (spans.empty()) continue;
    bool same = prevBottom == y0 && spans.size() == prev.size() &&
                std::equal(spans.begin(), spans.end(), prev.begin(),
                           [](const Span& p, const Span& q) { return p.l == q.l && p.r == q.r; });
    if (same) {
      for (size_t k = prevStart; k < out.rects.size(); ++k) out.rects[k].bottom = y1;
    } else {
      prevStart = out.rects.size();
      for (const Span& s : spans) out.rects.push_back(RECT{s.l, y0, s.r, y1});
      prev = spans;
    }
    prevBottom = y1;
  }
  return out;
}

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

bool RegionContains(const RegionData& r, int x, int y) {
  for (const RECT& rc : r.rects) {
    if (rc.top > y) break;
    if (y < rc.bottom && x >= rc.left && x < rc.right) return true;
  }
  return false;
}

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

int CombineRgn(HRGN dst, HRGN a, HRGN b, int mode) {
  RegionObj* d = RegionOf(dst);
  RegionObj* ra = RegionOf(a);
  if (!d || !ra || mode < RGN_AND || mode > RGN_COPY) return ERROR;
  RegionObj* rb = nullptr;
  if (mode != RGN_COPY) {
    rb = RegionOf(b);
    if (!rb) return ERROR;
  }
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
  int64_t ox = d->viewportOrg.x, oy = d->viewportOrg.y;
  RECT r{Clamp32(left + ox), Clamp32(top + oy), Clamp32(right + ox), Clamp32(bottom + oy)};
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
