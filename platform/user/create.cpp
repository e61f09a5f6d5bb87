// Window creation and destruction: CreateWindowEx and its messages,
// DestroyWindow (owned windows first, then WM_DESTROY parent first and
// WM_NCDESTROY children first), IsWindow.
#include <algorithm>
#include <vector>

#include "platform/base/trace.h"
#include "platform/user/controls/controls_internal.h"
#include "platform/user/user_internal.h"

namespace plat {
using namespace user;

HWND CreateWindowEx(DWORD exStyle, const char* className, const char* title, DWORD style, int x,
                    int y, int cx, int cy, HWND parentArg, HMENU menuOrId, HINSTANCE inst,
                    void* param) {
  State& s = S();
  auto cls = FindClass(className);
  if (!cls) return Fail(ERROR_CANNOT_FIND_WND_CLASS, HWND());
  // A child's parent is parentArg; any other window has the desktop as parent and, when given a
  // non-desktop parentArg, is owned by that window's top-level ancestor.
  HWND parent = s.desktop, owner;
  if (style & WS_CHILD) {
    if (!parentArg) return Fail(ERROR_TLW_WITH_WSCHILD, HWND());
    if (!WinArg(parentArg, Desk::Refused)) return HWND();
    parent = parentArg;
  } else if (parentArg && parentArg != s.desktop) {
    if (!WinArg(parentArg)) return HWND();
    owner = TopLevelOf(parentArg);
  }
  bool child = (style & WS_CHILD) != 0;
  SIZE scr{Win(s.desktop)->rect.right, Win(s.desktop)->rect.bottom};
  // A top-level window placed by default goes to one eighth of the screen in both axes, overriding
  // any y given; a default size is three quarters of the screen, and a child gets 0 for both. On a
  // 1024x768 screen that is 128,96 with size 768x576.
  if (x == CW_USEDEFAULT) {
    x = child ? 0 : scr.cx / 8;
    if (!child) y = scr.cy / 8;
    else if (y == CW_USEDEFAULT) y = 0;
  }
  if (y == CW_USEDEFAULT) y = 0;
  if (cx == CW_USEDEFAULT) {
    cx = child ? 0 : scr.cx * 3 / 4;
    cy = child ? 0 : scr.cy * 3 / 4;
  }
  // cy is defaulted only together with cx; a lone CW_USEDEFAULT in cy becomes 0.
  if (cy == CW_USEDEFAULT) cy = 0;
  x = ClampPos(x);
  y = ClampPos(y);
  cx = ClampSize(cx, !child);
  cy = ClampSize(cy, !child);

  auto obj = std::make_unique<WindowObj>();
  WindowObj* w = obj.get();
  w->cls = cls;
  // WS_VISIBLE is held back and applied through ShowWindow at the end, once all creation messages
  // have been handled.
  w->style = style & ~WS_VISIBLE;
  if (!child && !(style & WS_POPUP)) w->style |= WS_CLIPSIBLINGS;
  w->exStyle = exStyle;
  w->proc = cls->proc;
  w->inst = inst;
  w->extra.assign(static_cast<size_t>(cls->wndExtra), 0);
  w->text = title ? title : "";
  w->parent = parent;
  w->owner = owner;
  // For a child the menu argument is its control id. A top-level window keeps it as a menu only if
  // it is a valid menu handle.
  w->id = child ? static_cast<LONG_PTR>(menuOrId.v) : 0;
  if (!child && IsMenu(menuOrId)) w->menu = menuOrId;
  w->rect = RECT{x, y, x + cx, y + cy};
  RECT ins = FrameInsets(w->style, exStyle, child);
  // A first client rectangle from the frame insets, clamped so it is never negative; WM_NCCALCSIZE
  // replaces it below.
  w->client = RECT{ins.left, ins.top, std::max<LONG>(ins.left, cx - ins.right),
                   std::max<LONG>(ins.top, cy - ins.bottom)};
  HWND h(registry::Add(ObjKind::Window, std::move(obj)));
  w->self = h;
  cls->windows++;
  PlaceInZOrder(Win(parent), h, child ? HWND_BOTTOM : HWND_TOP);
  if (!child && owner) KeepOwnedAbove(owner);
  if (IsTopLevel(w)) EnsureStore(w);
  if (s.backend && IsTopLevel(w)) s.backend->Create(h);

  CREATESTRUCT cs;
  cs.lpCreateParams = param;
  cs.hInstance = inst;
  cs.hMenu = menuOrId;
  cs.hwndParent = parentArg;
  cs.cx = cx;
  cs.cy = cy;
  cs.x = x;
  cs.y = y;
  cs.style = static_cast<LONG>(style);
  cs.lpszName = title;
  cs.lpszClass = className;
  cs.dwExStyle = exStyle;

  if (!child) QueryMinMax(h);
  // Each sent message can destroy the window, so Win(h) is checked again after every step and
  // creation stops with a null handle once it is gone.
  if (!Win(h)) return HWND();
  // A zero reply to WM_NCCREATE aborts creation: the window is destroyed and
  // ERROR_INVALID_PARAMETER is set.
  if (!Send(h, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
    if (Win(h)) DestroyWindow(h);
    return Fail(ERROR_INVALID_PARAMETER, HWND());
  }
  if (WindowObj* ww = Win(h)) ww->created = true;
  else return HWND();
  {
    WindowObj* ww = Win(h);
    RECT r{ww->rect.left, ww->rect.top, ww->rect.right, ww->rect.bottom};
    Send(h, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&r));
    if ((ww = Win(h))) {
      // r is the client area in parent coordinates.
      LONG wl = ww->rect.left, wt = ww->rect.top;
      // The returned client rectangle is in parent coordinates and is stored relative to the
      // window: with the window at left 100 and r.left 104, client.left becomes 4.
      ww->client = RECT{r.left - wl, r.top - wt, std::max(r.left, r.right) - wl,
                        std::max(r.top, r.bottom) - wt};
    }
  }
  if (!Win(h)) return HWND();
  if (Send(h, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
    if (Win(h)) DestroyWindow(h);
    return HWND();
  }
  if (!Win(h)) return HWND();
  {
    WindowObj* ww = Win(h);
    LONG cw = ww->client.right - ww->client.left, ch = ww->client.bottom - ww->client.top;
    // WM_SIZE carries the client width and height; WM_MOVE carries the client origin in parent
    // coordinates.
    Send(h, WM_SIZE, SIZE_RESTORED, MAKELPARAM(static_cast<WORD>(cw), static_cast<WORD>(ch)));
  }
  if (WindowObj* ww = Win(h)) {
    POINT co{ww->rect.left + ww->client.left, ww->rect.top + ww->client.top};
    Send(h, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(co.x), static_cast<WORD>(co.y)));
  }
  if (child && !(exStyle & WS_EX_NOPARENTNOTIFY) && Win(h) && Win(parent)) {
    Send(parent, WM_PARENTNOTIFY, MAKEWPARAM(WM_CREATE, static_cast<WORD>(menuOrId.v)),
         static_cast<LPARAM>(h.v));
  }
  if (!Win(h)) return HWND();
  InvalidateRect(h, nullptr, TRUE);
  // Invalidating both client and frame ensures the first paint covers the whole window.
  if (WindowObj* ww = Win(h)) ww->ncPaint = true;
  if (style & WS_VISIBLE) ShowWindow(h, SW_SHOW);
  return Win(h) ? h : HWND();
}

BOOL IsWindow(HWND hwnd) {
  WindowObj* w = Win(hwnd);
  return w && !w->desktop ? TRUE : (w ? TRUE : FALSE);
}

namespace {

void SendDestroy(HWND h) {
  WindowObj* w = Win(h);
  // The destroyed flag keeps a window from getting WM_DESTROY twice when destruction re-enters.
  // The parent gets it before its children, and the child list is copied because handlers may
  // change it.
  if (!w || w->destroyed) return;
  w->destroyed = true;
  Send(h, WM_DESTROY, 0, 0);
  w = Win(h);
  if (!w) return;
  std::vector<HWND> kids = w->children;
  for (HWND k : kids) SendDestroy(k);
}

void FreeWindow(HWND h) {
  State& s = S();
  WindowObj* w = Win(h);
  if (!w) return;
  std::vector<HWND> kids = w->children;
  // Children are freed first, so each child gets WM_NCDESTROY before its parent does.
  for (HWND k : kids) FreeWindow(k);
  w = Win(h);
  if (!w) return;
  // WM_NCDESTROY to the children first, then to the window.
  Send(h, WM_NCDESTROY, 0, 0);
  w = Win(h);
  if (!w) return;
  KillTimersOf(h);
  MenuWindowGone(h);
  // Queued messages for the window are dropped so none is delivered to a freed handle.
  s.queue.erase(std::remove_if(s.queue.begin(), s.queue.end(),
                               [&](const QueueEntry& e) { return e.msg.hwnd == h; }),
                s.queue.end());
  OnWindowGone(h);
  ctl::DropWindowScroll(h);
  ReleaseWindowDCs(h);
  if (IsTopLevel(w) && s.backend) s.backend->Destroy(h);
  RemoveFromZOrder(w);
  w->cls->windows--;
  // The handle leaves the registry last, after every cleanup step that still looks it up.
  registry::Remove(h.v);
}

}  // namespace

BOOL DestroyWindow(HWND hwnd) {
  State& s = S();
  WindowObj* w = WinArg(hwnd, Desk::Refused);
  if (!w) return FALSE;
  // A nested call on a window already being destroyed reports success without starting over.
  if (w->destroying) return TRUE;
  w->destroying = true;
  // Owned windows first.
  if (IsTopLevel(w)) {
    std::vector<HWND> owned;
    // Owned windows are top-level, so they are found among the desktop's children.
    for (HWND h : Win(s.desktop)->children)
      if (WindowObj* o = Win(h); o && o->owner == hwnd) owned.push_back(h);
    for (HWND h : owned) DestroyWindow(h);
  }
  w = Win(hwnd);
  if (!w) return TRUE;
  if ((w->style & WS_CHILD) && !(w->exStyle & WS_EX_NOPARENTNOTIFY) && Win(w->parent)) {
    HWND p = w->parent;
    WORD id = static_cast<WORD>(w->id);
    Send(p, WM_PARENTNOTIFY, MAKEWPARAM(WM_DESTROY, id), static_cast<LPARAM>(hwnd.v));
  }
  w = Win(hwnd);
  if (!w) return TRUE;
  // The window is hidden before teardown, and the area it covered is repainted: through the
  // backend for a top-level window, or by exposing it in the parent otherwise.
  if (w->style & WS_VISIBLE) {
    bool wasVisible = Visible(w);
    RECT r = w->rect;
    HWND p = w->parent;
    w->style &= ~WS_VISIBLE;
    if (wasVisible) {
      if (IsTopLevel(w)) {
        if (s.backend) s.backend->Update(hwnd);
      } else {
        ExposeArea(p, r);
      }
      OnGeometryChanged();
    }
  }
  OnWindowGone(hwnd);
  SendDestroy(hwnd);
  FreeWindow(hwnd);
  OnGeometryChanged();
  return TRUE;
}

}  // namespace plat
