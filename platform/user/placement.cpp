// Minimised and maximised top-level windows: WM_GETMINMAXINFO, the states of
// ShowWindow (SW_MINIMIZE, SW_MAXIMIZE, SW_RESTORE), IsIconic, IsZoomed, and
// the states the desktop reports. The state is the style's WS_MINIMIZE and
// WS_MAXIMIZE; a minimised window keeps its rectangle and stays "visible" to
// the program, while the display shows it as an icon (or not at all).
#include <algorithm>

#include "platform/base/trace.h"
#include "platform/user/user_internal.h"

namespace plat {
namespace user {

namespace {

bool HasRect(const RECT& r) { return r.right > r.left && r.bottom > r.top; }

// What the display shows changes for h and for the windows it owns,
// directly or through other owned windows (a message box over a dialog).
void UpdateShown(HWND h) {
  State& s = S();
  if (!s.backend) return;
  s.backend->Update(h);
  for (HWND t : std::vector<HWND>(Win(s.desktop)->children)) {
    WindowObj* w = Win(t);
    if (!w || t == h) continue;
    for (WindowObj* o = Win(w->owner); o; o = Win(o->owner))
      if (o->self == h) {
        s.backend->Update(t);
        break;
      }
  }
}

}  // namespace

void QueryMinMax(HWND h) {
  WindowObj* w = Win(h);
  if (!w || (w->style & WS_CHILD)) return;
  const RECT scr = Win(S().desktop)->rect;
  const LONG cx = scr.right - scr.left, cy = scr.bottom - scr.top;
  MINMAXINFO mmi;
  mmi.ptMaxSize = POINT{cx, cy};
  mmi.ptMaxPosition = POINT{scr.left, scr.top};
  mmi.ptMaxTrackSize = POINT{cx + 12, cy + 12};
  mmi.ptMinTrackSize = POINT{112, 27};
  Send(h, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
  if (!(w = Win(h))) return;
  auto size = [](LONG v) { return std::clamp<LONG>(v, 0, kMaxTopLevelSize); };
  w->minTrack = POINT{size(mmi.ptMinTrackSize.x), size(mmi.ptMinTrackSize.y)};
  w->maxTrack = POINT{std::max(w->minTrack.x, size(mmi.ptMaxTrackSize.x)),
                      std::max(w->minTrack.y, size(mmi.ptMaxTrackSize.y))};
  w->maxSize = POINT{size(mmi.ptMaxSize.x), size(mmi.ptMaxSize.y)};
  w->maxPos = POINT{ClampPos(mmi.ptMaxPosition.x), ClampPos(mmi.ptMaxPosition.y)};
}

int ShowState(const WindowObj* w) {
  if (!w) return 0;
  if (w->style & WS_MINIMIZE) return 1;
  if (w->style & WS_MAXIMIZE) return 2;
  return 0;
}

void StyleStateChanging(WindowObj* w, DWORD newStyle) {
  if (!w || !IsTopLevel(w)) return;
  const bool wasNormal = !(w->style & (WS_MINIMIZE | WS_MAXIMIZE));
  if (wasNormal && (newStyle & (WS_MINIMIZE | WS_MAXIMIZE))) w->normalRect = w->rect;
}

void Place(HWND h, int state, const RECT* display) {
  State& s = S();
  WindowObj* w = Win(h);
  if (!w || !IsTopLevel(w)) return;
  const int old = ShowState(w);
  if (old == state && !display) return;
  if (old == 0 && state != 0) w->normalRect = w->rect;
  if (state == 1) w->restoreToMax = old == 2 || (old == 1 && w->restoreToMax);
  DWORD bits = state == 1 ? WS_MINIMIZE : state == 2 ? WS_MAXIMIZE : 0;
  w->style = (w->style & ~(WS_MINIMIZE | WS_MAXIMIZE)) | bits;

  // The rectangle: the display's, the maximised one, or the one kept.
  RECT r = w->rect;
  if (display && state != 1) {
    r = *display;
  } else if (state == 2) {
    QueryMinMax(h);
    if (!(w = Win(h))) return;
    r = RECT{w->maxPos.x, w->maxPos.y, w->maxPos.x + w->maxSize.x, w->maxPos.y + w->maxSize.y};
  } else if (state == 0 && old != 0 && HasRect(w->normalRect)) {
    r = w->normalRect;
  }
  if (display && state == 0 && old == 0) {
    // Sizing by the user stops at the window's smallest size.
    r.right = r.left + std::max<LONG>(r.right - r.left, w->minTrack.x);
    r.bottom = r.top + std::max<LONG>(r.bottom - r.top, w->minTrack.y);
  }
  const bool sameRect = r.left == w->rect.left && r.top == w->rect.top && r.right == w->rect.right &&
                        r.bottom == w->rect.bottom;
  HWND was = s.placing;
  if (display) s.placing = h;
  if (old != state || !sameRect) {
    // SWP_FRAMECHANGED makes DefWindowProc send WM_SIZE with the new state;
    // the display is told the state and the rectangle together.
    UINT flags = SWP_NOZORDER | SWP_NOACTIVATE | (old != state ? SWP_FRAMECHANGED : 0u);
    SetWindowPos(h, HWND(), r.left, r.top, r.right - r.left, r.bottom - r.top, flags);
  }
  if (old != state && Win(h)) UpdateShown(h);
  s.placing = was;
  if (!(w = Win(h))) return;
  // The display learns where we ended when that is not where it said.
  if (display && s.backend && !(w->rect.left == display->left && w->rect.top == display->top &&
                                w->rect.right == display->right && w->rect.bottom == display->bottom) &&
      state == 0)
    s.backend->Update(h);
  if (old == state) return;
  if (state == 1 && s.active == h) {
    ActivateNext(h);
  } else if (old == 1 && Visible(w)) {
    // A restored window takes the activation; a disabled one (the owner of
    // a modal dialog) hands it to the enabled window it owns, shown again
    // with it.
    HWND to = (w->style & WS_DISABLED) ? EnabledPopupOf(h) : h;
    if (to && s.active != to) SetActiveWindow(to);
    else if (to && to != h && s.backend) s.backend->Activate(to);
  }
}

bool CookPlaced(const RawInput& in) {
  WindowObj* w = Win(in.hwnd);
  if (!w || !IsTopLevel(w)) return false;
  RECT r{in.pt.x, in.pt.y, in.pt.x + in.size.cx, in.pt.y + in.size.cy};
  Place(in.hwnd, std::clamp(in.state, 0, 2), &r);
  return false;
}

}  // namespace user

using namespace user;

BOOL IsIconic(HWND hwnd) {
  WindowObj* w = WinArg(hwnd);
  return w && (w->style & WS_MINIMIZE) ? TRUE : FALSE;
}

BOOL IsZoomed(HWND hwnd) {
  WindowObj* w = WinArg(hwnd);
  return w && (w->style & WS_MAXIMIZE) ? TRUE : FALSE;
}

}  // namespace plat
