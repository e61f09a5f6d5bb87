// Window DCs: GetDC, GetWindowDC, ReleaseDC, WindowFromDC and BeginPaint's
// DC, drawing straight into the top-level backing store, clipped to what of
// the window is visible (less covering siblings and children) and kept
// current as windows move; CS_OWNDC windows keep one DC for life. Also the
// read-only screen DC of D20.
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/base/trace.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_shared.h"
#include "platform/user/user_internal.h"

namespace plat {
namespace user {

namespace {

using gdi::RegionData;

enum class DCUse : uint8_t { Client, Window, Paint, Screen };

struct LiveDC {
  uint32_t dc = 0;
  HWND hwnd;
  DCUse use = DCUse::Client;
  bool own = false;                  // CS_OWNDC: lives as long as the window
  std::optional<RegionData> paint;   // BeginPaint's update region (client coords)
  std::unique_ptr<gdi::PixelBuffer> screenMem;  // screen DC composition
  std::unique_ptr<gdi::Surface> screen;
};

std::vector<std::unique_ptr<LiveDC>>& DCs() {
  static std::vector<std::unique_ptr<LiveDC>> v;
  return v;
}

LiveDC* FindLive(uint32_t dc) {
  for (auto& l : DCs())
    if (l->dc == dc) return l.get();
  return nullptr;
}

// Offset of a window's origin inside its top-level window.
POINT InTop(const WindowObj* w) {
  HWND top = TopLevelOf(w->self);
  POINT a = WindowOrigin(w), b = WindowOrigin(Win(top));
  return POINT{a.x - b.x, a.y - b.y};
}

// The window's area (window or client) as a region in top-level coordinates,
// with its window region applied.
RegionData OwnArea(const WindowObj* w, bool client) {
  POINT o = InTop(w);
  LONG wd = w->rect.right - w->rect.left, ht = w->rect.bottom - w->rect.top;
  RegionData r = client ? RectRegion(o.x + w->client.left, o.y + w->client.top, o.x + w->client.right,
                               o.y + w->client.bottom)
                        : RectRegion(o.x, o.y, o.x + wd, o.y + ht);
  if (w->region) {
    RegionData g = *w->region;
    gdi::OffsetRegion(g, o.x, o.y);
    r = gdi::CombineRegions(r, g, RGN_AND);
  }
  return r;
}

// What of a window can be drawn on: its area less its visible children, less
// the siblings above it and above each ancestor, inside each ancestor's client
// area (top-level coordinates).
RegionData VisibleRgn(const WindowObj* w, bool client) {
  if (!w || w->desktop || !Visible(w)) return RegionData{};
  RegionData r = OwnArea(w, client);
  for (HWND c : w->children) {
    WindowObj* cw = Win(c);
    if (cw && (cw->style & WS_VISIBLE)) r = gdi::CombineRegions(r, OwnArea(cw, false), RGN_DIFF);
  }
  const WindowObj* a = w;
  while (!IsTopLevel(a)) {
    WindowObj* p = Win(a->parent);
    if (!p) return RegionData{};
    r = gdi::CombineRegions(r, OwnArea(p, true), RGN_AND);
    for (HWND sib : p->children) {
      if (sib == a->self) break;
      WindowObj* sw = Win(sib);
      if (sw && (sw->style & WS_VISIBLE)) r = gdi::CombineRegions(r, OwnArea(sw, false), RGN_DIFF);
    }
    a = p;
  }
  return r;
}

gdi::DCObj* WindowDCObj(uint32_t dc) { return registry::Get<gdi::DCObj>(dc, ObjKind::DC); }

void Refresh(LiveDC& l) {
  gdi::DCObj* dc = WindowDCObj(l.dc);
  if (!dc || l.use == DCUse::Screen) return;
  dc->clipStale = false;
  WindowObj* w = Win(l.hwnd);
  WindowObj* top = w ? Win(TopLevelOf(l.hwnd)) : nullptr;
  if (!w || !top || !top->store) {
    dc->surfaceOverride = nullptr;
    dc->systemClip = RegionData{};
    return;
  }
  dc->surfaceOverride = &top->store->surface;
  POINT o = InTop(w);
  bool client = l.use != DCUse::Window;
  if (client) o = POINT{o.x + w->client.left, o.y + w->client.top};
  dc->deviceOrigin = o;
  RegionData vis = VisibleRgn(w, client);
  if (l.paint) {
    RegionData p = *l.paint;
    gdi::OffsetRegion(p, o.x, o.y);
    vis = gdi::CombineRegions(vis, p, RGN_AND);
  }
  dc->systemClip = std::move(vis);
}

void RefreshById(uint32_t dc) {
  if (LiveDC* l = FindLive(dc)) Refresh(*l);
}

// Marks what a DC may have drawn as waiting for the screen.
void DirtyFromDC(const LiveDC& l) {
  if (l.use == DCUse::Screen) return;
  // A DC whose pixels nobody took since the last look changed nothing.
  gdi::DCObj* unrefreshed = WindowDCObj(l.dc);
  if (!unrefreshed || !unrefreshed->touched) return;
  unrefreshed->touched = false;
  gdi::DCObj* dc = gdi::GetDCObj(HDC(l.dc));
  if (!dc || !dc->systemClip || dc->systemClip->rects.empty()) return;
  MarkDirty(TopLevelOf(l.hwnd), gdi::RegionBox(*dc->systemClip));
}

HDC MakeDC(HWND hwnd, DCUse use) {
  WindowObj* w = Win(hwnd);
  if (!w) return HDC();
  if (use != DCUse::Window && (w->cls->style & CS_OWNDC)) {
    if (LiveDC* l = FindLive(w->ownDC)) {
      l->use = use;
      l->paint.reset();
      Refresh(*l);
      return HDC(l->dc);
    }
  }
  auto d = std::make_unique<gdi::DCObj>();
  d->kind = gdi::DCObj::Kind::Window;
  d->window = hwnd.v;
  d->refreshClip = RefreshById;
  gdi::InitDCDefaults(*d);
  auto l = std::make_unique<LiveDC>();
  l->dc = registry::Add(ObjKind::DC, std::move(d));
  l->hwnd = hwnd;
  l->use = use;
  if (use != DCUse::Window && (w->cls->style & CS_OWNDC)) {
    l->own = true;
    w->ownDC = l->dc;
  }
  Refresh(*l);
  HDC h(l->dc);
  DCs().push_back(std::move(l));
  return h;
}

void DropDC(uint32_t dc) {
  auto& v = DCs();
  for (auto it = v.begin(); it != v.end(); ++it)
    if ((*it)->dc == dc) {
      DirtyFromDC(**it);
      if (gdi::DCObj* d = gdi::GetDCObj(HDC(dc))) gdi::ReleaseDCObjects(*d);
      registry::Remove(dc);
      v.erase(it);
      return;
    }
}

HDC MakeScreenDC() {
  SIZE sz{Win(S().desktop)->rect.right, Win(S().desktop)->rect.bottom};
  auto l = std::make_unique<LiveDC>();
  l->use = DCUse::Screen;
  l->screenMem = std::make_unique<gdi::PixelBuffer>();
  l->screen = std::make_unique<gdi::Surface>();
  gdi::Surface& s = *l->screen;
  s.width = sz.cx;
  s.height = sz.cy;
  s.bpp = 32;
  s.stride = sz.cx * 4;
  s.topDown = true;
  s.hasAlpha = false;
  auto d = std::make_unique<gdi::DCObj>();
  d->kind = gdi::DCObj::Kind::Screen;
  d->readOnly = true;
  d->surfaceOverride = l->screen.get();
  // Most screen DCs are asked only for sizes, depths and fonts: the picture
  // of the screen is composed when a pixel is first read.
  d->composeOnUse = [mem = l->screenMem.get(), surf = l->screen.get()] {
    const size_t bytes = static_cast<size_t>(surf->stride) * static_cast<size_t>(surf->height);
    if (!mem->Allocate(bytes)) {
      surf->width = surf->height = 0;
      return;
    }
    surf->bits = mem->data.get();
    ComposeScreen(*surf);
  };
  gdi::InitDCDefaults(*d);
  l->dc = registry::Add(ObjKind::DC, std::move(d));
  HDC h(l->dc);
  DCs().push_back(std::move(l));
  return h;
}

}  // namespace

RegionData RectRegion(LONG l, LONG t, LONG r, LONG b) { return gdi::RegionFromRect(RECT{l, t, r, b}); }

HDC MakePaintDC(HWND hwnd, const RegionData& update) {
  HDC dc = MakeDC(hwnd, DCUse::Paint);
  if (LiveDC* l = FindLive(dc.v)) {
    l->paint = update;
    Refresh(*l);
  }
  return dc;
}

void MarkWindowDCsDirty() {
  for (auto& l : DCs()) DirtyFromDC(*l);
}

// A dialog's load moves and shapes each of its controls: the live DCs'
// clips are worked out again when next used, not after every change.
void OnGeometryChanged() {
  for (auto& l : DCs())
    if (l->use != DCUse::Screen)
      if (gdi::DCObj* dc = WindowDCObj(l->dc)) dc->clipStale = true;
}

void ReleaseWindowDCs(HWND hwnd) {
  if (!hwnd) {
    OnGeometryChanged();
    return;
  }
  std::vector<uint32_t> mine;
  for (auto& l : DCs())
    if (l->hwnd == hwnd) mine.push_back(l->dc);
  for (uint32_t d : mine) DropDC(d);
}

}  // namespace user

using namespace user;

HDC GetDC(HWND hwnd) {
  if (!hwnd || hwnd == S().desktop) return MakeScreenDC();
  if (!WinArg(hwnd)) return HDC();
  return MakeDC(hwnd, DCUse::Client);
}

HDC GetWindowDC(HWND hwnd) {
  if (!hwnd || hwnd == S().desktop) return MakeScreenDC();
  if (!WinArg(hwnd)) return HDC();
  return MakeDC(hwnd, DCUse::Window);
}

int ReleaseDC(HWND, HDC dc) {
  LiveDC* l = FindLive(dc.v);
  if (!l) return 0;
  if (l->own) {
    DirtyFromDC(*l);
    if (l->paint) {
      l->paint.reset();
      l->use = DCUse::Client;
      Refresh(*l);
    }
    return 1;
  }
  DropDC(dc.v);
  return 1;
}

HWND WindowFromDC(HDC dc) {
  LiveDC* l = FindLive(dc.v);
  if (!l) return HWND();
  if (l->use == DCUse::Screen) return S().desktop;
  return Win(l->hwnd) ? l->hwnd : HWND();
}

}  // namespace plat
