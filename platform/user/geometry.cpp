// Window geometry, stacking, showing and enabling.
#include <algorithm>

#include "platform/base/trace.h"
#include "platform/user/user_internal.h"

namespace plat {
using namespace user;

namespace {

void Restack(WindowObj* w, HWND after) {
  WindowObj* p = Win(w->parent);
  if (!p) return;
  // HWND_TOPMOST and HWND_NOTOPMOST set or clear the topmost style before the window is placed in
  // its parent's order.
  if (after == HWND_TOPMOST) w->exStyle |= WS_EX_TOPMOST;
  if (after == HWND_NOTOPMOST) w->exStyle &= ~WS_EX_TOPMOST;
  PlaceInZOrder(p, w->self, after);
}

}  // namespace

BOOL SetWindowPos(HWND hwnd, HWND after, int x, int y, int cx, int cy, UINT flags) {
  State& s = S();
  WindowObj* w = WinArg(hwnd, Desk::Refused);
  if (!w) return FALSE;
  // A top-level window about to move or size is asked its sizes.
  if (IsTopLevel(w) && s.placing != hwnd && (flags & (SWP_NOSIZE | SWP_NOMOVE)) != (SWP_NOSIZE | SWP_NOMOVE)) {
    QueryMinMax(hwnd);
    if (!(w = Win(hwnd))) return FALSE;
  }
  WINDOWPOS wp;
  wp.hwnd = hwnd;
  wp.hwndInsertAfter = after;
  // Fields covered by SWP_NOMOVE or SWP_NOSIZE hold the current values, so WM_WINDOWPOSCHANGING
  // handlers see real geometry.
  wp.x = (flags & SWP_NOMOVE) ? w->rect.left : x;
  wp.y = (flags & SWP_NOMOVE) ? w->rect.top : y;
  wp.cx = (flags & SWP_NOSIZE) ? w->rect.right - w->rect.left : cx;
  wp.cy = (flags & SWP_NOSIZE) ? w->rect.bottom - w->rect.top : cy;
  wp.flags = flags;
  // A hide request on a window that is already hidden is dropped unless a show is requested in the
  // same call.
  if (!(w->style & WS_VISIBLE) && !(flags & SWP_SHOWWINDOW)) wp.flags &= ~SWP_HIDEWINDOW;
  Send(hwnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&wp));
  w = Win(hwnd);
  if (!w) return FALSE;
  // Flags and values changed by the WM_WINDOWPOSCHANGING handler are the ones applied, after
  // clamping.
  flags = wp.flags;
  wp.x = ClampPos(wp.x);
  wp.y = ClampPos(wp.y);
  wp.cx = ClampSize(wp.cx, IsTopLevel(w));
  wp.cy = ClampSize(wp.cy, IsTopLevel(w));
  RECT oldRect = w->rect;
  RECT oldClient = w->client;
  bool wasVisible = Visible(w);
  RECT newRect = oldRect;
  if (!(flags & SWP_NOMOVE)) {
    // A move keeps the size: {10,10,110,60} moved to (30,40) becomes {30,40,130,90}.
    newRect.right = wp.x + (newRect.right - newRect.left);
    newRect.bottom = wp.y + (newRect.bottom - newRect.top);
    newRect.left = wp.x;
    newRect.top = wp.y;
  }
  if (!(flags & SWP_NOSIZE)) {
    newRect.right = newRect.left + wp.cx;
    newRect.bottom = newRect.top + wp.cy;
  }
  bool sized = newRect.right - newRect.left != oldRect.right - oldRect.left ||
               newRect.bottom - newRect.top != oldRect.bottom - oldRect.top;
  bool moved = newRect.left != oldRect.left || newRect.top != oldRect.top;
  RECT newClient = oldClient;
  // WM_NCCALCSIZE is sent only for a size or frame change; a pure move keeps the window-relative
  // client rect.
  if (sized || moved || (flags & SWP_FRAMECHANGED)) {
    NCCALCSIZE_PARAMS p;
    p.rgrc[0] = newRect;
    p.rgrc[1] = oldRect;
    // rgrc[2] is the old client rect in parent coordinates.
    p.rgrc[2] = RECT{oldRect.left + oldClient.left, oldRect.top + oldClient.top,
                     oldRect.left + oldClient.right, oldRect.top + oldClient.bottom};
    p.lppos = &wp;
    if (sized || (flags & SWP_FRAMECHANGED)) {
      Send(hwnd, WM_NCCALCSIZE, TRUE, reinterpret_cast<LPARAM>(&p));
      w = Win(hwnd);
      if (!w) return FALSE;
      RECT c = p.rgrc[0];
      // The answer is made window-relative again, and the max calls prevent negative sizes: window
      // {30,40,…} with client {34,60,126,86} gives {4,20,96,46}.
      newClient = RECT{c.left - newRect.left, c.top - newRect.top,
                       std::max(c.left, c.right) - newRect.left,
                       std::max(c.top, c.bottom) - newRect.top};
    }
  }
  w->rect = newRect;
  w->client = newClient;
  if (!(flags & SWP_NOZORDER)) Restack(w, wp.hwndInsertAfter);
  if (flags & SWP_SHOWWINDOW) w->style |= WS_VISIBLE;
  if (flags & SWP_HIDEWINDOW) w->style &= ~WS_VISIBLE;
  bool nowVisible = Visible(w);
  bool top = IsTopLevel(w);
  bool clientChanged = !(newClient == oldClient) || sized;
  if (top) {
    // A top-level window's store is ensured after a resize, before the backend update.
    if (sized) EnsureStore(w);
    if (s.backend) s.backend->Update(hwnd);
  }
  OnGeometryChanged();
  if (!(flags & SWP_NOREDRAW)) {
    // A visible child that moved, resized, hid or changed stacking exposes its old area in the
    // parent.
    if (!top && wasVisible && (moved || sized || !nowVisible || !(flags & SWP_NOZORDER)))
      ExposeArea(w->parent, oldRect);
    if (nowVisible && (!wasVisible || moved || sized || !(flags & SWP_NOZORDER) ||
                       (flags & SWP_FRAMECHANGED))) {
      RedrawWindow(hwnd, nullptr, HRGN(),
                   RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    }
  } else if (top && sized) {
    RedrawWindow(hwnd, nullptr, HRGN(), RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
  }
  (void)clientChanged;
  // A top-level window shown for the first time is activated unless SWP_NOACTIVATE is set.
  if (top && nowVisible && !wasVisible && !(flags & SWP_NOACTIVATE) &&
      !(w->style & WS_CHILD))
    SetActiveWindow(hwnd);
  // Hiding the active top-level window passes activation to the next candidate.
  if (wasVisible && !nowVisible && top && s.active == hwnd) ActivateNext(hwnd);
  // WM_WINDOWPOSCHANGED carries the final values; the default handler turns them into WM_SIZE and
  // WM_MOVE.
  if (Win(hwnd)) Send(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&wp));
  return Win(hwnd) ? TRUE : FALSE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int w, int h, BOOL repaint) {
  return SetWindowPos(hwnd, HWND(), x, y, w, h,
                      SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0u : SWP_NOREDRAW));
}

BOOL BringWindowToTop(HWND hwnd) {
  return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

BOOL GetWindowRect(HWND hwnd, RECT* r) {
  WindowObj* w = WinArg(hwnd);
  if (!w) return FALSE;
  if (!r) return Fail(ERROR_INVALID_PARAMETER, FALSE);
  POINT o = WindowOrigin(w);
  *r = RECT{o.x, o.y, o.x + (w->rect.right - w->rect.left), o.y + (w->rect.bottom - w->rect.top)};
  return TRUE;
}

BOOL GetClientRect(HWND hwnd, RECT* r) {
  WindowObj* w = WinArg(hwnd);
  if (!w) return FALSE;
  if (!r) return Fail(ERROR_INVALID_PARAMETER, FALSE);
  *r = RECT{0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top};
  return TRUE;
}

BOOL ClientToScreen(HWND hwnd, POINT* p) {
  WindowObj* w = Win(hwnd);
  if (!w || !p) return FALSE;
  POINT o = ClientOrigin(w);
  p->x += o.x;
  p->y += o.y;
  return TRUE;
}

BOOL ScreenToClient(HWND hwnd, POINT* p) {
  WindowObj* w = Win(hwnd);
  if (!w || !p) return FALSE;
  POINT o = ClientOrigin(w);
  p->x -= o.x;
  p->y -= o.y;
  return TRUE;
}

int MapWindowPoints(HWND from, HWND to, POINT* pts, UINT count) {
  // 0 is the desktop.
  WindowObj* a = WinArg(from ? from : S().desktop);
  WindowObj* b = WinArg(to ? to : S().desktop);
  if (!a || !b) return 0;
  POINT oa = ClientOrigin(a), ob = ClientOrigin(b);
  // The return value packs the offset as low and high words; dx = -5 appears as 0xFFFB in the low
  // word.
  int dx = oa.x - ob.x, dy = oa.y - ob.y;
  for (UINT i = 0; pts && i < count; ++i) {
    pts[i].x += dx;
    pts[i].y += dy;
  }
  return MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy));
}

BOOL AdjustWindowRectEx(RECT* r, DWORD style, BOOL menu, DWORD ex) {
  if (!r) return FALSE;
  RECT ins = FrameInsets(style, ex, (style & WS_CHILD) != 0);
  r->left -= ins.left;
  // The menu adds kMenuBarHeight above the frame only, as a single bar height.
  r->top -= ins.top + (menu ? kMenuBarHeight : 0);
  r->right += ins.right;
  r->bottom += ins.bottom;
  return TRUE;
}

BOOL ShowWindow(HWND hwnd, int cmd) {
  State& s = S();
  WindowObj* w = WinArg(hwnd, Desk::Refused);
  if (!w) return FALSE;
  bool was = (w->style & WS_VISIBLE) != 0;
  bool show = cmd != SW_HIDE;
  // The state asked: 1 minimised, 2 maximised, 0 restored, -1 unchanged.
  int want = -1;
  if (cmd == SW_MINIMIZE || cmd == SW_SHOWMINIMIZED || cmd == SW_SHOWMINNOACTIVE) want = 1;
  else if (cmd == SW_MAXIMIZE) want = 2;
  else if (cmd == SW_RESTORE || cmd == SW_SHOWNORMAL) want = 0;
  if (want >= 0 && IsTopLevel(w)) {
    int old = ShowState(w);
    // Restoring a window that was minimised from a maximised state returns it to maximised.
    if (cmd == SW_RESTORE && old == 1 && w->restoreToMax) want = 2;
    if (!was) {
      Send(hwnd, WM_SHOWWINDOW, TRUE, 0);
      if (!Win(hwnd)) return FALSE;
    }
    // The state first (while hidden the display shows nothing), then the window.
    if (want != old) Place(hwnd, want, nullptr);
    if (!Win(hwnd)) return was ? TRUE : FALSE;
    if (!was)
      SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW | (want == 1 ? SWP_NOACTIVATE | SWP_NOZORDER : 0u));
    // Any target state other than minimised activates the window, except for SW_SHOWMINNOACTIVE.
    if (want != 1 && Win(hwnd) && s.active != hwnd && cmd != SW_SHOWMINNOACTIVE) SetActiveWindow(hwnd);
    return was ? TRUE : FALSE;
  }
  if (show == was) {
    // A show command on an already visible, non-minimised top-level window still activates it.
    if (show && (cmd == SW_SHOW || cmd == SW_SHOWNORMAL || cmd == SW_RESTORE) && IsTopLevel(w) &&
        s.active != hwnd && !(w->style & WS_MINIMIZE))
      SetActiveWindow(hwnd);
    return was ? TRUE : FALSE;
  }
  Send(hwnd, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
  if (!Win(hwnd)) return was;
  UINT flags = SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER;
  if (show) flags |= SWP_SHOWWINDOW;
  else flags |= SWP_HIDEWINDOW | SWP_NOACTIVATE;
  if (cmd == SW_SHOWNA || cmd == SW_SHOWNOACTIVATE) flags |= SWP_NOACTIVATE;
  // A window shown minimised is not activated.
  if (show && (Win(hwnd)->style & WS_MINIMIZE)) flags |= SWP_NOACTIVATE;  // shown as an icon
  // A top-level window shown with activation is also raised to the top.
  if (show && IsTopLevel(Win(hwnd)) && !(flags & SWP_NOACTIVATE)) flags &= ~SWP_NOZORDER;
  SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, flags);
  if (!show && Win(hwnd)) {
    // Focus leaves a hidden window.
    HWND f = s.focus;
    if (f && (f == hwnd || IsChild(hwnd, f))) {
      WindowObj* ww = Win(hwnd);
      // Focus inside a hidden child moves to the child's parent; for a hidden top-level window it
      // is cleared.
      if (ww && (ww->style & WS_CHILD)) SetFocus(ww->parent);
      else SetFocus(HWND());
    }
  }
  return was ? TRUE : FALSE;
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
  State& s = S();
  WindowObj* w = WinArg(hwnd, Desk::Refused);
  if (!w) return FALSE;
  bool wasDisabled = (w->style & WS_DISABLED) != 0;
  if (enable && wasDisabled) {
    w->style &= ~WS_DISABLED;
    Send(hwnd, WM_ENABLE, TRUE, 0);
  } else if (!enable && !wasDisabled) {
    w->style |= WS_DISABLED;
    // Disabling takes the focus from the window and its descendants and releases its capture
    // before WM_ENABLE is sent.
    if (s.focus && (s.focus == hwnd || IsChild(hwnd, s.focus))) SetFocus(HWND());
    if (s.capture == hwnd) ReleaseCapture();
    Send(hwnd, WM_ENABLE, FALSE, 0);
  }
  // The result is the previous disabled state, so TRUE means the window was disabled before the
  // call.
  return wasDisabled ? TRUE : FALSE;
}

}  // namespace plat
