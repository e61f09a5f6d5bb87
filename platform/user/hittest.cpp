// Hit testing: the window under a screen point (WM_NCHITTEST, HTTRANSPARENT,
// window regions, clear pixels of layered windows, disabled windows),
// WindowFromPoint and ChildWindowFromPoint(Ex).
#include <vector>

#include "platform/user/user_internal.h"

namespace plat {
namespace user {

namespace {

bool InRegion(const WindowObj* w, POINT screen) {
  if (!w->region) return true;
  POINT o = WindowOrigin(w);
  int x = screen.x - o.x, y = screen.y - o.y;
  for (const RECT& r : w->region->rects)
    if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return true;
  return false;
}

}  // namespace

bool InWindow(const WindowObj* w, POINT screen) {
  POINT o = WindowOrigin(w);
  return screen.x >= o.x && screen.y >= o.y && screen.x < o.x + (w->rect.right - w->rect.left) &&
         screen.y < o.y + (w->rect.bottom - w->rect.top) && InRegion(w, screen);
}

bool InClient(const WindowObj* w, POINT screen) {
  POINT o = ClientOrigin(w);
  return screen.x >= o.x && screen.y >= o.y && screen.x < o.x + (w->client.right - w->client.left) &&
         screen.y < o.y + (w->client.bottom - w->client.top);
}

LPARAM ScreenLParam(POINT p) {
  return MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y));
}

// The window under a screen point, asking WM_NCHITTEST (HTTRANSPARENT passes
// the point on to what lies below). Disabled children are skipped (their
// parent gets the point); a disabled top-level window takes it and keeps it.
HWND HitIn(HWND parent, POINT pt, int* hit, bool ask) {
  WindowObj* p = Win(parent);
  if (!p) return HWND();
  std::vector<HWND> kids = p->children;
  for (HWND k : kids) {
    WindowObj* w = Win(k);
    if (!w || !(w->style & WS_VISIBLE) || !InWindow(w, pt)) continue;
    if (p->desktop && (w->style & WS_DISABLED)) {
      *hit = HTERROR;
      return HWND();
    }
    if (w->style & WS_DISABLED) continue;
    if (w->exStyle & WS_EX_LAYERED && w->store && w->store->layered.bits) {
      // Layered windows take the point where their pixels are not clear.
      POINT o = WindowOrigin(w);
      int x = pt.x - o.x, y = pt.y - o.y;
      const gdi::Surface& L = w->store->layered;
      if (x < L.width && y < L.height && L.Row(y)[x * 4 + 3] == 0) continue;
    }
    if (InClient(w, pt)) {
      HWND inner = HitIn(k, pt, hit, ask);
      if (inner) return inner;
      if (*hit == HTERROR) return HWND();
    }
    int h = HTCLIENT;
    if (ask) {
      h = static_cast<int>(Send(k, WM_NCHITTEST, 0, ScreenLParam(pt)));
      if (!Win(k)) continue;
    }
    if (h == HTTRANSPARENT) continue;
    *hit = h;
    return k;
  }
  return HWND();
}

}  // namespace user

using namespace user;

HWND WindowFromPoint(POINT screen) {
  int hit = HTNOWHERE;
  return HitIn(S().desktop, screen, &hit, true);
}

HWND ChildWindowFromPointEx(HWND parent, POINT pt, UINT flags) {
  WindowObj* p = WinArg(parent);
  if (!p) return HWND();
  if (!p->desktop && (pt.x < 0 || pt.y < 0 || pt.x >= p->client.right - p->client.left ||
                      pt.y >= p->client.bottom - p->client.top))
    return HWND();
  POINT screen = ClientOrigin(p);
  screen.x += pt.x;
  screen.y += pt.y;
  for (HWND k : p->children) {
    WindowObj* w = Win(k);
    if (!w) continue;
    if ((flags & CWP_SKIPINVISIBLE) && !(w->style & WS_VISIBLE)) continue;
    if ((flags & CWP_SKIPDISABLED) && (w->style & WS_DISABLED)) continue;
    if ((flags & CWP_SKIPTRANSPARENT) && (w->exStyle & WS_EX_TRANSPARENT)) continue;
    if (InWindow(w, screen)) return k;
  }
  return parent;
}

HWND ChildWindowFromPoint(HWND parent, POINT pt) {
  return ChildWindowFromPointEx(parent, pt, CWP_SKIPINVISIBLE);
}

}  // namespace plat
