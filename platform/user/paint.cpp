// Painting: backing stores, window DCs and their visible regions, update
// regions and WM_PAINT, window regions, layered windows and the read-only
// screen DC.
#include <algorithm>
#include <cstring>

#include "platform/base/trace.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_internal.h"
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

RegionData Rect(LONG l, LONG t, LONG r, LONG b) { return gdi::RegionFromRect(RECT{l, t, r, b}); }

bool Empty(const RegionData& r) { return r.rects.empty(); }

RECT Box(const RegionData& r) { return gdi::RegionBox(r); }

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
  RegionData r = client ? Rect(o.x + w->client.left, o.y + w->client.top, o.x + w->client.right,
                               o.y + w->client.bottom)
                        : Rect(o.x, o.y, o.x + wd, o.y + ht);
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

void Refresh(LiveDC& l) {
  gdi::DCObj* dc = gdi::GetDCObj(HDC(l.dc));
  if (!dc || l.use == DCUse::Screen) return;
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

// Marks what a DC may have drawn as waiting for the screen.
void DirtyFromDC(const LiveDC& l) {
  if (l.use == DCUse::Screen) return;
  gdi::DCObj* dc = gdi::GetDCObj(HDC(l.dc));
  if (!dc || !dc->systemClip || Empty(*dc->systemClip)) return;
  MarkDirty(TopLevelOf(l.hwnd), Box(*dc->systemClip));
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

void AddUpdate(WindowObj* w, const RegionData& clientRgn, bool erase) {
  RegionData c = Rect(0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top);
  RegionData r = gdi::CombineRegions(clientRgn, c, RGN_AND);
  if (Empty(r)) return;
  w->update = Empty(w->update) ? r : gdi::CombineRegions(w->update, r, RGN_OR);
  if (erase) w->erase = true;
}

// Region in the window's client coordinates from an optional rectangle or
// region handle (both client coordinates).
RegionData ClientRegion(WindowObj* w, const RECT* r, HRGN rgn) {
  if (rgn) {
    auto* ro = registry::Get<gdi::RegionObj>(rgn.v, ObjKind::Region);
    return ro ? ro->data : RegionData{};
  }
  if (r) return gdi::RegionFromRect(*r);
  return Rect(0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top);
}

void Redraw(HWND hwnd, const RegionData& rgn, UINT flags, bool children) {
  WindowObj* w = Win(hwnd);
  if (!w || w->desktop) return;
  if (flags & RDW_INVALIDATE) {
    AddUpdate(w, rgn, (flags & RDW_ERASE) != 0);
    if (flags & RDW_FRAME) w->ncPaint = true;
  }
  if (flags & RDW_INTERNALPAINT) w->internalPaint = true;
  if (flags & RDW_VALIDATE) {
    if (!Empty(w->update)) w->update = gdi::CombineRegions(w->update, rgn, RGN_DIFF);
    if (Empty(w->update) || (flags & RDW_NOERASE)) w->erase = false;
    if (flags & RDW_NOFRAME) w->ncPaint = false;
  }
  if (flags & RDW_NOINTERNALPAINT) w->internalPaint = false;
  if (!children) return;
  std::vector<HWND> kids = w->children;
  for (HWND k : kids) {
    WindowObj* cw = Win(k);
    w = Win(hwnd);
    if (!cw || !w) continue;
    // The part of rgn over the child, in the child's client coordinates.
    RegionData part = rgn;
    gdi::OffsetRegion(part, -(cw->rect.left + cw->client.left), -(cw->rect.top + cw->client.top));
    RegionData inKid = gdi::CombineRegions(
        part, Rect(-cw->client.left, -cw->client.top, cw->rect.right - cw->rect.left - cw->client.left,
                   cw->rect.bottom - cw->rect.top - cw->client.top),
        RGN_AND);
    if (Empty(inKid)) continue;
    Redraw(k, inKid, flags, true);
  }
}

void PaintNow(HWND hwnd, bool children, bool eraseOnly) {
  WindowObj* w = Win(hwnd);
  if (!w || !Visible(w)) return;
  if (eraseOnly) {
    if (w->ncPaint) {
      w->ncPaint = false;
      Send(hwnd, WM_NCPAINT, 1, 0);
    }
    w = Win(hwnd);
    if (w && w->erase && !Empty(w->update)) {
      w->erase = false;
      HDC dc = MakeDC(hwnd, DCUse::Paint);
      if (LiveDC* l = FindLive(dc.v)) {
        l->paint = w->update;
        Refresh(*l);
      }
      Send(hwnd, WM_ERASEBKGND, static_cast<WPARAM>(dc.v), 0);
      ReleaseDC(hwnd, dc);
    }
  } else if (!Empty(w->update) || w->ncPaint || w->internalPaint) {
    Send(hwnd, WM_PAINT, 0, 0);
    if (WindowObj* ww = Win(hwnd)) ww->internalPaint = false;
  }
  if (!children) return;
  w = Win(hwnd);
  if (!w) return;
  std::vector<HWND> kids = w->children;
  for (HWND k : kids) PaintNow(k, true, eraseOnly);
}

bool FindPaint(HWND h, HWND filter, MSG* out) {
  WindowObj* w = Win(h);
  if (!w || !(w->style & WS_VISIBLE)) return false;
  bool match = !filter || h == filter || IsChild(filter, h);
  if (match && (!Empty(w->update) || w->ncPaint || w->internalPaint)) {
    out->hwnd = h;
    out->message = WM_PAINT;
    out->wParam = 0;
    out->lParam = 0;
    return true;
  }
  for (HWND k : w->children)
    if (FindPaint(k, filter, out)) return true;
  return false;
}

void FillScreenBackground(const gdi::Surface& s) {
  COLORREF c = gdi::SysColor(COLOR_DESKTOP);
  uint32_t px = static_cast<uint32_t>(GetBValue(c)) | (static_cast<uint32_t>(GetGValue(c)) << 8) |
                (static_cast<uint32_t>(GetRValue(c)) << 16);
  for (int y = 0; y < s.height; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(s.Row(y));
    std::fill(row, row + s.width, px);
  }
}

// Our visible top-level windows composed bottom to top (D20).
void ComposeScreen(const gdi::Surface& dst) {
  FillScreenBackground(dst);
  WindowObj* d = Win(S().desktop);
  for (auto it = d->children.rbegin(); it != d->children.rend(); ++it) {
    WindowObj* w = Win(*it);
    if (!w || !(w->style & WS_VISIBLE) || !w->store) continue;
    const TopStore& st = *w->store;
    bool layered = (w->exStyle & WS_EX_LAYERED) && st.layered.bits;
    const gdi::Surface& src = layered ? st.layered : st.surface;
    RegionData area = Rect(0, 0, src.width, src.height);
    if (w->region) area = gdi::CombineRegions(area, *w->region, RGN_AND);
    int ox = w->rect.left, oy = w->rect.top;
    uint32_t ca = layered ? st.layeredAlpha : 255;
    for (int y = 0; y < src.height; ++y) {
      int dy = y + oy;
      if (dy < 0 || dy >= dst.height) continue;
      const uint8_t* srow = src.Row(y);
      uint8_t* drow = dst.Row(dy);
      gdi::ForEachSpan(area, y, std::max(0, -ox), std::min(src.width, dst.width - ox), [&](int a, int b) {
        if (!layered) {
          std::memcpy(drow + (a + ox) * 4, srow + a * 4, static_cast<size_t>(b - a) * 4);
          for (int x = a; x < b; ++x) drow[(x + ox) * 4 + 3] = 0;
          return;
        }
        for (int x = a; x < b; ++x) {
          const uint8_t* sp = srow + x * 4;
          uint8_t* dp = drow + (x + ox) * 4;
          uint32_t sa = (sp[3] * ca + 127) / 255;
          for (int k = 0; k < 3; ++k) {
            uint32_t sv = (sp[k] * ca + 127) / 255;
            uint32_t v = sv + (dp[k] * (255 - sa) + 127) / 255;
            dp[k] = static_cast<uint8_t>(std::min<uint32_t>(255, v));
          }
          dp[3] = 0;
        }
      });
    }
  }
}

HDC MakeScreenDC() {
  SIZE sz{Win(S().desktop)->rect.right, Win(S().desktop)->rect.bottom};
  auto l = std::make_unique<LiveDC>();
  l->use = DCUse::Screen;
  l->screenMem = std::make_unique<gdi::PixelBuffer>();
  size_t bytes = static_cast<size_t>(sz.cx) * static_cast<size_t>(sz.cy) * 4;
  if (!l->screenMem->Allocate(bytes)) return Fail(ERROR_NOT_ENOUGH_MEMORY, HDC());
  l->screen = std::make_unique<gdi::Surface>();
  gdi::Surface& s = *l->screen;
  s.width = sz.cx;
  s.height = sz.cy;
  s.bpp = 32;
  s.stride = sz.cx * 4;
  s.topDown = true;
  s.bits = l->screenMem->data.get();
  s.hasAlpha = false;
  ComposeScreen(s);
  auto d = std::make_unique<gdi::DCObj>();
  d->kind = gdi::DCObj::Kind::Screen;
  d->readOnly = true;
  d->surfaceOverride = l->screen.get();
  gdi::InitDCDefaults(*d);
  l->dc = registry::Add(ObjKind::DC, std::move(d));
  HDC h(l->dc);
  DCs().push_back(std::move(l));
  return h;
}

}  // namespace

void OnGeometryChanged() {
  for (auto& l : DCs()) Refresh(*l);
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

void EnsureStore(WindowObj* w) {
  if (!w->store) w->store = std::make_unique<TopStore>();
  TopStore& st = *w->store;
  int wd = std::max<int>(0, w->rect.right - w->rect.left);
  int ht = std::max<int>(0, w->rect.bottom - w->rect.top);
  if (st.surface.bits && st.surface.width == wd && st.surface.height == ht) return;
  gdi::PixelBuffer mem;
  size_t bytes = static_cast<size_t>(wd) * static_cast<size_t>(ht) * 4;
  if (!mem.Allocate(bytes)) {
    Trace("backing store: out of memory");
    wd = ht = 0;
    mem.Allocate(0);
  }
  gdi::Surface ns;
  ns.width = wd;
  ns.height = ht;
  ns.bpp = 32;
  ns.stride = wd * 4;
  ns.topDown = true;
  ns.bits = mem.data.get();
  ns.hasAlpha = false;
  // Keep what was painted where the old and new areas overlap.
  if (st.surface.bits) {
    int cw = std::min(wd, st.surface.width), ch = std::min(ht, st.surface.height);
    for (int y = 0; y < ch; ++y) std::memcpy(ns.Row(y), st.surface.Row(y), static_cast<size_t>(cw) * 4);
  }
  st.mem = std::move(mem);
  st.surface.width = ns.width;
  st.surface.height = ns.height;
  st.surface.bpp = 32;
  st.surface.stride = ns.stride;
  st.surface.topDown = true;
  st.surface.bits = ns.bits;
  st.surface.hasAlpha = false;
  st.dirty = RECT{0, 0, wd, ht};
}

void MarkDirty(HWND top, const RECT& r) {
  WindowObj* w = Win(top);
  if (!w || !w->store || r.right <= r.left || r.bottom <= r.top) return;
  RECT& d = w->store->dirty;
  if (d.right <= d.left || d.bottom <= d.top) d = r;
  else d = RECT{std::min(d.left, r.left), std::min(d.top, r.top), std::max(d.right, r.right),
                std::max(d.bottom, r.bottom)};
}

void FlushScreen() {
  State& s = S();
  for (auto& l : DCs()) DirtyFromDC(*l);
  std::vector<HWND> tops = Win(s.desktop)->children;
  for (HWND h : tops) {
    WindowObj* w = Win(h);
    if (!w || !w->store) continue;
    RECT d = w->store->dirty;
    if (d.right <= d.left || d.bottom <= d.top) continue;
    w->store->dirty = RECT{};
    d.left = std::max<LONG>(0, d.left);
    d.top = std::max<LONG>(0, d.top);
    d.right = std::min<LONG>(w->store->surface.width, d.right);
    d.bottom = std::min<LONG>(w->store->surface.height, d.bottom);
    if (s.backend && (w->style & WS_VISIBLE) && d.right > d.left && d.bottom > d.top)
      s.backend->Present(h, d);
  }
}

bool NextPaint(MSG* out, HWND filter) {
  WindowObj* d = Win(S().desktop);
  for (HWND h : d->children)
    if (FindPaint(h, filter, out)) return true;
  return false;
}

void ExposeArea(HWND parent, const RECT& r) {
  WindowObj* p = Win(parent);
  if (!p || p->desktop) return;
  Redraw(parent, gdi::RegionFromRect(r), RDW_INVALIDATE | RDW_ERASE, true);
}

// The client-area DC of a window during BeginPaint.
const gdi::Surface* BackingStore(HWND top) {
  WindowObj* w = Win(top);
  return w && w->store ? &w->store->surface : nullptr;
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

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps) {
  WindowObj* w = WinArg(hwnd);
  if (!w) return HDC();
  if (!ps) return Fail(ERROR_INVALID_PARAMETER, HDC());
  if (w->ncPaint) {
    w->ncPaint = false;
    Send(hwnd, WM_NCPAINT, 1, 0);
    w = Win(hwnd);
    if (!w) return HDC();
  }
  gdi::RegionData upd = w->update;
  bool erase = w->erase;
  w->update = gdi::RegionData{};
  w->erase = false;
  w->internalPaint = false;
  HDC dc = MakeDC(hwnd, DCUse::Paint);
  if (LiveDC* l = FindLive(dc.v)) {
    l->paint = upd;
    Refresh(*l);
  }
  ps->hdc = dc;
  ps->rcPaint = upd.rects.empty() ? RECT{} : gdi::RegionBox(upd);
  ps->fErase = TRUE;
  if (erase && Visible(w)) {
    LRESULT r = Send(hwnd, WM_ERASEBKGND, static_cast<WPARAM>(dc.v), 0);
    ps->fErase = r ? FALSE : TRUE;
  } else {
    ps->fErase = FALSE;
  }
  return dc;
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* ps) {
  if (!ps) return FALSE;
  ReleaseDC(hwnd, ps->hdc);
  return TRUE;
}

BOOL InvalidateRect(HWND hwnd, const RECT* r, BOOL erase) {
  return RedrawWindow(hwnd, r, HRGN(), RDW_INVALIDATE | (erase ? RDW_ERASE : 0u));
}

BOOL InvalidateRgn(HWND hwnd, HRGN rgn, BOOL erase) {
  if (rgn && !registry::Get<gdi::RegionObj>(rgn.v, ObjKind::Region))
    return Fail(ERROR_INVALID_HANDLE, FALSE);
  return RedrawWindow(hwnd, nullptr, rgn, RDW_INVALIDATE | (erase ? RDW_ERASE : 0u));
}

BOOL ValidateRect(HWND hwnd, const RECT* r) {
  return RedrawWindow(hwnd, r, HRGN(), RDW_VALIDATE);
}

BOOL ValidateRgn(HWND hwnd, HRGN rgn) { return RedrawWindow(hwnd, nullptr, rgn, RDW_VALIDATE); }

BOOL RedrawWindow(HWND hwnd, const RECT* r, HRGN rgn, UINT flags) {
  State& s = S();
  if (!hwnd || hwnd == s.desktop) {
    std::vector<HWND> tops = Win(s.desktop)->children;
    for (HWND t : tops)
      if (Win(t)) RedrawWindow(t, r, rgn, flags);
    return TRUE;
  }
  WindowObj* w = WinArg(hwnd);
  if (!w) return FALSE;
  bool children = (flags & RDW_ALLCHILDREN) != 0;
  Redraw(hwnd, ClientRegion(w, r, rgn), flags, children);
  if (flags & (RDW_UPDATENOW | RDW_ERASENOW)) {
    PaintNow(hwnd, children || !(flags & RDW_NOCHILDREN), !(flags & RDW_UPDATENOW));
    FlushScreen();
  }
  return TRUE;
}

BOOL UpdateWindow(HWND hwnd) {
  if (!WinArg(hwnd)) return FALSE;
  PaintNow(hwnd, false, false);
  FlushScreen();
  return TRUE;
}

BOOL GetUpdateRect(HWND hwnd, RECT* r, BOOL erase) {
  WindowObj* w = WinArg(hwnd);
  if (!w) return FALSE;
  bool any = !w->update.rects.empty();
  if (r) *r = any ? gdi::RegionBox(w->update) : RECT{};
  if (erase && any && w->erase) PaintNow(hwnd, false, true);
  return any ? TRUE : FALSE;
}

int SetWindowRgn(HWND hwnd, HRGN rgn, BOOL redraw) {
  WindowObj* w = WinArg(hwnd, Desk::Refused);
  if (!w) return 0;
  std::optional<gdi::RegionData> data;
  if (rgn) {
    auto* ro = registry::Get<gdi::RegionObj>(rgn.v, ObjKind::Region);
    if (!ro) return Fail(ERROR_INVALID_HANDLE, 0);
    data = ro->data;
    registry::Remove(rgn.v);  // the window owns the region now
  }
  RECT old = w->rect;
  bool top = IsTopLevel(w);
  HWND parent = w->parent;
  w->region = std::move(data);
  OnGeometryChanged();
  if (top && S().backend) S().backend->Update(hwnd);
  if (redraw && Visible(w)) {
    if (!top) ExposeArea(parent, old);
    RedrawWindow(hwnd, nullptr, HRGN(), RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
  }
  return 1;
}

int GetWindowRgn(HWND hwnd, HRGN rgn) {
  WindowObj* w = Win(hwnd);
  auto* ro = registry::Get<gdi::RegionObj>(rgn.v, ObjKind::Region);
  if (!w || !ro || !w->region) return ERROR;
  ro->data = *w->region;
  return gdi::RegionType(ro->data);
}

BOOL UpdateLayeredWindow(HWND hwnd, HDC, const POINT* pos, const SIZE* size, HDC src,
                         const POINT* srcPos, COLORREF, const BLENDFUNCTION* blend, DWORD flags) {
  WindowObj* w = WinArg(hwnd);
  if (!w) return FALSE;
  if (!IsTopLevel(w) || !(w->exStyle & WS_EX_LAYERED)) return Fail(ERROR_INVALID_PARAMETER, FALSE);
  if (flags & ULW_COLORKEY) {
    NotBuilt("UpdateLayeredWindow(ULW_COLORKEY)");
    return Fail(ERROR_INVALID_PARAMETER, FALSE);
  }
  SIZE sz{w->rect.right - w->rect.left, w->rect.bottom - w->rect.top};
  if (size) sz = *size;
  if (sz.cx <= 0 || sz.cy <= 0) return Fail(ERROR_INVALID_PARAMETER, FALSE);
  const gdi::Surface* ss = nullptr;
  if (src) {
    gdi::DCObj* sdc = gdi::GetDCObj(src);
    ss = sdc ? gdi::DCSurface(sdc) : nullptr;
    POINT sp = srcPos ? *srcPos : POINT{0, 0};
    if (!ss || ss->bpp != 32 || sp.x < 0 || sp.y < 0 || sp.x + sz.cx > ss->width ||
        sp.y + sz.cy > ss->height)
      return Fail(ERROR_INVALID_PARAMETER, FALSE);
  }
  UINT swp = SWP_NOZORDER | SWP_NOACTIVATE;
  if (!pos) swp |= SWP_NOMOVE;
  if (!size) swp |= SWP_NOSIZE;
  if (pos || size)
    SetWindowPos(hwnd, HWND(), pos ? pos->x : 0, pos ? pos->y : 0, sz.cx, sz.cy, swp);
  w = Win(hwnd);
  if (!w) return FALSE;
  TopStore& st = *w->store;
  if (ss) {
    POINT sp = srcPos ? *srcPos : POINT{0, 0};
    size_t bytes = static_cast<size_t>(sz.cx) * static_cast<size_t>(sz.cy) * 4;
    if (st.layered.width != sz.cx || st.layered.height != sz.cy || !st.layered.bits) {
      if (!st.layeredMem.Allocate(bytes)) return Fail(ERROR_NOT_ENOUGH_MEMORY, FALSE);
      st.layered.width = sz.cx;
      st.layered.height = sz.cy;
      st.layered.bpp = 32;
      st.layered.stride = sz.cx * 4;
      st.layered.topDown = true;
      st.layered.bits = st.layeredMem.data.get();
      st.layered.hasAlpha = true;
    }
    bool opaque = (flags & ULW_OPAQUE) || !blend || blend->AlphaFormat != AC_SRC_ALPHA;
    for (int y = 0; y < sz.cy; ++y) {
      uint8_t* d = st.layered.Row(y);
      std::memcpy(d, ss->Row(sp.y + y) + sp.x * 4, static_cast<size_t>(sz.cx) * 4);
      if (opaque)
        for (int x = 0; x < sz.cx; ++x) d[x * 4 + 3] = 255;
    }
  }
  st.layeredAlpha = blend ? blend->SourceConstantAlpha : 255;
  MarkDirty(hwnd, RECT{0, 0, sz.cx, sz.cy});
  FlushScreen();
  return TRUE;
}

}  // namespace plat
