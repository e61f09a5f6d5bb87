// Focus and activation: SetFocus, SetActiveWindow, SetForegroundWindow,
// WM_ACTIVATE/WM_NCACTIVATE, raising an activated window, and what happens
// when the focus or active window goes away.
#include <algorithm>
#include <vector>

#include "platform/base/trace.h"
#include "platform/user/user_internal.h"

namespace plat {
namespace user {

namespace {

// Activation raises the window (and its owned windows) to the top.
void Restack(HWND top) {
  State& s = S();
  WindowObj* d = Win(s.desktop);
  // Only direct children of the desktop are raised this way.
  if (!d || !Win(top) || std::find(d->children.begin(), d->children.end(), top) == d->children.end())
    return;
  PlaceInZOrder(d, top, HWND_TOP);
  if (s.backend) {
    // Every top-level window is updated, because the stacking change can affect all of them.
    for (HWND h : d->children) s.backend->Update(h);
  }
  OnGeometryChanged();
}

}  // namespace

HWND Activate(HWND h, WORD how) {
  State& s = S();
  // Activation always works on the top-level window of whatever is passed.
  if (h) h = TopLevelOf(h);
  HWND old = s.active;
  // A stale active handle is treated as no active window.
  if (old && !Win(old)) old = HWND();
  if (h == old) return old;
  s.active = h;
  if (old) {
    Send(old, WM_NCACTIVATE, FALSE, 0);
    if (Win(old)) Send(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), static_cast<LPARAM>(h.v));
  }
  // A deactivation handler may have activated another window; in that case the new activation
  // stands and this call stops.
  if (s.active != h) return old;
  if (h && Win(h)) {
    Restack(h);
    Send(h, WM_NCACTIVATE, TRUE, 0);
    // Each step checks again, because the handlers of the earlier message can destroy the window
    // or change the activation.
    if (Win(h) && s.active == h)
      Send(h, WM_ACTIVATE, MAKEWPARAM(how, 0), static_cast<LPARAM>(old.v));
    if (Win(h) && s.active == h) {
      if (s.backend) s.backend->Activate(h);
      // Focus moves into the activated window unless it already lies within that window.
      if (!s.focus || TopLevelOf(s.focus) != h) SetFocus(h);
    }
  } else if (s.focus) {
    // Activating no window clears the focus as well.
    SetFocus(HWND());
  }
  return old;
}

void OnWindowGone(HWND h) {
  State& s = S();
  // A handle counts as inside when it is the departing window or one of its descendants.
  auto inside = [&](HWND x) { return x && (x == h || IsChild(h, x)); };
  if (inside(s.capture)) {
    HWND c = s.capture;
    s.capture = HWND();
    if (Win(c)) Send(c, WM_CAPTURECHANGED, 0, 0);
  }
  if (inside(s.implicitCapture)) s.implicitCapture = HWND();
  if (inside(s.track.hwnd)) s.track = Tracking{};
  if (inside(s.lastClick.hwnd)) s.lastClick = State::Click{};
  if (inside(s.focus)) {
    WindowObj* w = Win(h);
    HWND f = s.focus;
    s.focus = HWND();
    // WM_KILLFOCUS goes only to a focus window that still exists and is not yet marked destroyed.
    if (Win(f) && !(Win(f)->destroyed)) Send(f, WM_KILLFOCUS, 0, 0);
    // When the focus was inside a departing child, focus moves to its parent unless the parent is
    // being torn down itself.
    if (w && (w->style & WS_CHILD) && Win(w->parent) && !Win(w->parent)->destroying)
      SetFocus(w->parent);
  }
  if (s.active == h) ActivateNext(h);
}

void ActivateNext(HWND leaving) {
  State& s = S();
  WindowObj* lw = Win(leaving);
  HWND next;
  // The owner is preferred when it is visible, enabled, not minimised and not being destroyed.
  if (lw && lw->owner && Win(lw->owner) && Visible(Win(lw->owner)) && Enabled(Win(lw->owner)) &&
      !(Win(lw->owner)->style & WS_MINIMIZE) &&
      !Win(lw->owner)->destroying)
    next = lw->owner;
  if (!next) {
    // Otherwise the first eligible top-level window in the desktop's child order is taken; if none
    // qualifies, next stays null and Activate clears the active window and the focus.
    for (HWND h : Win(s.desktop)->children) {
      WindowObj* w = Win(h);
      if (h == leaving || !w || !Visible(w) || w->destroying || (w->style & (WS_DISABLED | WS_MINIMIZE))) continue;
      if (lw && IsChild(leaving, h)) continue;
      bool ownerIconic = false;  // hidden with a minimised owner
      for (WindowObj* o = Win(w->owner); o && !ownerIconic; o = Win(o->owner)) ownerIconic = (o->style & WS_MINIMIZE) != 0;
      if (ownerIconic) continue;
      next = h;
      break;
    }
  }
  Activate(next, WA_ACTIVE);
}

}  // namespace user

using namespace user;

HWND SetFocus(HWND hwnd) {
  State& s = S();
  if (hwnd && !WinArg(hwnd)) return HWND();
  if (hwnd && Win(hwnd)->destroying) return HWND();
  HWND old = s.focus;
  if (old && !Win(old)) old = HWND();
  if (hwnd == old) return old;
  if (hwnd) {
    HWND top = TopLevelOf(hwnd);
    // Focusing a window in another top-level window activates that window first; activation can
    // set the focus itself, so the old focus is read again.
    if (top != s.active) {
      Activate(top, WA_ACTIVE);
      if (!Win(hwnd)) return HWND();
      old = s.focus;
      if (old && !Win(old)) old = HWND();
      if (old == hwnd) return old;
    }
  }
  s.focus = hwnd;
  // The backend is told of the change before either focus message is sent.
  if (s.backend) s.backend->ImeChanged();
  if (old) Send(old, WM_KILLFOCUS, static_cast<WPARAM>(hwnd.v), 0);
  // WM_SETFOCUS is sent only if the WM_KILLFOCUS handler did not move the focus elsewhere.
  if (hwnd && s.focus == hwnd && Win(hwnd)) Send(hwnd, WM_SETFOCUS, static_cast<WPARAM>(old.v), 0);
  return old;
}

HWND GetFocus() {
  State& s = S();
  return Win(s.focus) ? s.focus : HWND();
}

HWND SetActiveWindow(HWND hwnd) {
  if (hwnd && !WinArg(hwnd)) return HWND();
  return Activate(hwnd, WA_ACTIVE);
}

HWND GetActiveWindow() {
  State& s = S();
  return Win(s.active) ? s.active : HWND();
}

BOOL SetForegroundWindow(HWND hwnd) {
  if (!Win(hwnd)) return FALSE;
  Activate(hwnd, WA_ACTIVE);
  return TRUE;
}

HWND GetForegroundWindow() { return GetActiveWindow(); }

}  // namespace plat
