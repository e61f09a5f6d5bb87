// The mouse: mouse messages from raw input (capture, implicit capture,
// double clicks, non-client messages, the wheel), SetCapture, TrackMouseEvent
// (leave and hover) and the cursor position.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/base/trace.h"
#include "platform/user/user_internal.h"

namespace plat {
namespace user {

// Ends leave tracking and resets the whole tracking state, which drops any pending hover too. When
// before is given, WM_MOUSELEAVE goes into the list that CookInput places ahead of the current
// mouse message. Otherwise it is posted to the end of the queue. Nothing is sent if the window is
// already gone.
void EndLeave(std::vector<MSG>* before) {
  State& s = S();
  if (!s.track.hwnd || !(s.track.flags & TME_LEAVE)) return;
  HWND h = s.track.hwnd;
  s.track = Tracking{};
  if (!Win(h)) return;
  if (before) before->push_back(MakeMsg(h, WM_MOUSELEAVE, 0, 0));
  else PostMessage(h, WM_MOUSELEAVE, 0, 0);
}

// Turns one raw mouse entry into a message in place. It returns true when e now holds that
// message, and false when the input is dropped. Messages pushed to before are queued ahead of it.
bool CookMouse(QueueEntry& e, std::vector<MSG>& before) {
  State& s = S();
  RawInput& in = e.in;
  // Input from outside keeps the last known cursor position.
  if (in.outside) in.pt = s.cursorPos;
  s.cursorPos = in.pt;
  // The button state is updated first, so KeyFlags below already reflects this press or release.
  if (in.kind == RawInput::Kind::Down || in.kind == RawInput::Kind::Up)
    SetKey(s.keys, ButtonVk(in.button), in.kind == RawInput::Kind::Down, false);

  // An explicit capture wins over the implicit one; a capture on a destroyed window is ignored.
  HWND cap = s.capture && Win(s.capture) ? s.capture
             : (s.implicitCapture && Win(s.implicitCapture) ? s.implicitCapture : HWND());
  // While captured, hit testing only serves leave tracking and the wheel.
  bool need = !cap || in.kind == RawInput::Kind::Wheel || (s.track.hwnd && (s.track.flags & TME_LEAVE));
  int hit = HTNOWHERE;
  HWND under = (in.outside || !need) ? HWND() : HitIn(s.desktop, in.pt, &hit, true);
  int underHit = hit;
  // The wheel goes to the window under the pointer even during capture. Key flags go in the low
  // word, the delta in the high word, and the position in screen coordinates.
  if (in.kind == RawInput::Kind::Wheel) {
    if (!under) return false;
    e.msg = MakeMsg(under, WM_MOUSEWHEEL,
                 MAKEWPARAM(static_cast<WORD>(KeyFlags()), static_cast<WORD>(in.delta)),
                 ScreenLParam(in.pt));
    e.raw = false;
    return true;
  }
  HWND target = under;
  if (cap) {
    target = cap;
    // A captured window gets client messages even when the pointer is outside it.
    hit = HTCLIENT;
  }
  // Tracking: leaving the client area of the tracked window, hover restart.
  if (s.track.hwnd) {
    if ((s.track.flags & TME_LEAVE) && (under != s.track.hwnd || underHit != HTCLIENT))
      EndLeave(&before);
    // The tracked window is checked again because EndLeave may have cleared it. Moving more than
    // kHoverSize / 2 on either axis restarts the hover timer from the new point.
    if (s.track.hwnd && (std::abs(in.pt.x - s.track.hoverOrigin.x) > kHoverSize / 2 ||
                         std::abs(in.pt.y - s.track.hoverOrigin.y) > kHoverSize / 2)) {
      s.track.hoverOrigin = in.pt;
      s.track.hoverStart = TickNow();
    }
  }
  if (!target) {
    // Nothing is under the pointer. The implicit capture still ends once the last button is up.
    if (in.kind == RawInput::Kind::Up && !(KeyFlags() & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)))
      s.implicitCapture = HWND();
    return false;
  }
  static const UINT downMsg[3] = {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN};
  static const UINT upMsg[3] = {WM_LBUTTONUP, WM_RBUTTONUP, WM_MBUTTONUP};
  static const UINT dblMsg[3] = {WM_LBUTTONDBLCLK, WM_RBUTTONDBLCLK, WM_MBUTTONDBLCLK};
  // Any other button index falls back to the nearest of left, right or middle.
  int b = std::clamp(in.button, 0, 2);
  UINT msg = WM_MOUSEMOVE;
  if (in.kind == RawInput::Kind::Down) msg = downMsg[b];
  if (in.kind == RawInput::Kind::Up) msg = upMsg[b];

  if (in.kind == RawInput::Kind::Down) {
    // Activation first, then the cursor, then the press.
    HWND top = TopLevelOf(target);
    // For example, MA_ACTIVATEANDEAT activates the top-level window but swallows the press, while
    // MA_NOACTIVATE leaves the activation alone and still delivers it.
    if (top && top != s.active) {
      LRESULT r = Send(target, WM_MOUSEACTIVATE, static_cast<WPARAM>(top.v),
                       MAKELPARAM(static_cast<WORD>(hit), static_cast<WORD>(msg)));
      if (r != MA_NOACTIVATE && r != MA_NOACTIVATEANDEAT && Win(top)) Activate(top, WA_CLICKACTIVE);
      if (r == MA_ACTIVATEANDEAT || r == MA_NOACTIVATEANDEAT) return false;
      if (!Win(target)) return false;
    }
  }
  // Under capture, no WM_SETCURSOR is sent.
  if (!cap) {
    Send(target, WM_SETCURSOR, static_cast<WPARAM>(target.v),
         MAKELPARAM(static_cast<WORD>(hit), static_cast<WORD>(msg)));
    if (!Win(target)) return false;
  }
  if (in.kind == RawInput::Kind::Down) {
    WindowObj* w = Win(target);
    bool dbl = false;
    // The queued entry's time is preferred, so the double-click interval is measured between
    // arrivals, not between cookings.
    uint32_t now = e.msg.time ? e.msg.time : TickNow();
    if (w && (w->cls->style & CS_DBLCLKS) && s.lastClick.button == b &&
        s.lastClick.hwnd == target && now - s.lastClick.time <= kDoubleClickTime &&
        std::abs(in.pt.x - s.lastClick.pt.x) <= kDoubleClickSize / 2 &&
        std::abs(in.pt.y - s.lastClick.pt.y) <= kDoubleClickSize / 2) {
      dbl = true;
      // Clearing the button means a third quick press starts a new pair instead of making another
      // double-click.
      s.lastClick.button = -1;
    } else {
      s.lastClick.hwnd = target;
      s.lastClick.button = b;
      s.lastClick.time = now;
      s.lastClick.pt = in.pt;
    }
    if (dbl) msg = dblMsg[b];
    // Only a client-area press without explicit capture starts the implicit capture that keeps
    // later moves and the release on this window.
    if (hit == HTCLIENT && !s.capture) s.implicitCapture = target;
  }
  if (in.kind == RawInput::Kind::Up && !(KeyFlags() & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)))
    s.implicitCapture = HWND();
  WindowObj* w = Win(target);
  if (!w) return false;
  if (hit == HTCLIENT) {
    // Coordinates are relative to the client origin. The WORD casts keep negative offsets, which
    // occur under capture, as 16-bit values.
    POINT o = ClientOrigin(w);
    e.msg = MakeMsg(target, msg, KeyFlags(),
                 MAKELPARAM(static_cast<WORD>(in.pt.x - o.x), static_cast<WORD>(in.pt.y - o.y)));
  } else {
    // Non-client messages: WM_NCMOUSEMOVE and the WM_NC*BUTTON* family.
    UINT nc = msg - WM_MOUSEMOVE + WM_NCMOUSEMOVE;
    e.msg = MakeMsg(target, nc, static_cast<WPARAM>(hit), ScreenLParam(in.pt));
  }
  e.msg.pt = in.pt;
  e.raw = false;
  return true;
}

void CheckHover(uint32_t now) {
  State& s = S();
  Tracking& t = s.track;
  if (!t.hwnd || !(t.flags & TME_HOVER)) return;
  WindowObj* w = Win(t.hwnd);
  if (!w) {
    t = Tracking{};
    return;
  }
  // The signed difference survives tick wraparound. For example, a start of 0xFFFFFFF0 and a now
  // of 0x10 give 32 elapsed.
  if (static_cast<int32_t>(now - t.hoverStart) < static_cast<int32_t>(t.hoverTime)) return;
  POINT o = ClientOrigin(w);
  HWND h = t.hwnd;
  // Hover fires once. Tracking is dropped entirely when no leave request remains.
  t.flags &= ~TME_HOVER;
  if (!t.flags) t = Tracking{};
  PostMessage(h, WM_MOUSEHOVER, KeyFlags(),
              MAKELPARAM(static_cast<WORD>(s.cursorPos.x - o.x), static_cast<WORD>(s.cursorPos.y - o.y)));
}

}  // namespace user

using namespace user;

// Returns the previous explicit capture. Any implicit capture ends, and leave tracking for another
// window ends at once. The old holder is told through WM_CAPTURECHANGED, with the new window in
// lParam.
HWND SetCapture(HWND hwnd) {
  State& s = S();
  if (hwnd && !WinArg(hwnd)) return HWND();
  HWND old = s.capture;
  s.capture = hwnd;
  s.implicitCapture = HWND();
  if (s.track.hwnd && s.track.hwnd != hwnd) EndLeave(nullptr);
  if (old && old != hwnd && Win(old))
    Send(old, WM_CAPTURECHANGED, 0, static_cast<LPARAM>(hwnd.v));
  return old;
}

BOOL ReleaseCapture() {
  State& s = S();
  HWND old = s.capture;
  s.capture = HWND();
  s.implicitCapture = HWND();
  // This always succeeds, even when nothing was captured.
  if (old && Win(old)) Send(old, WM_CAPTURECHANGED, 0, 0);
  return TRUE;
}

HWND GetCapture() {
  State& s = S();
  // Only an explicit capture is reported; the implicit one is not.
  return Win(s.capture) ? s.capture : HWND();
}

BOOL TrackMouseEvent(TRACKMOUSEEVENT* t) {
  State& s = S();
  if (!t) return Fail(ERROR_INVALID_PARAMETER, FALSE);
  if (t->dwFlags & TME_QUERY) {
    t->dwFlags = s.track.hwnd ? s.track.flags : 0;
    t->hwndTrack = s.track.hwnd;
    t->dwHoverTime = s.track.hoverTime;
    return TRUE;
  }
  if (!WinArg(t->hwndTrack)) return FALSE;
  DWORD f = t->dwFlags & (TME_HOVER | TME_LEAVE);
  // Cancelling only affects tracking of the same window; otherwise it is a successful no-op.
  if (t->dwFlags & TME_CANCEL) {
    if (s.track.hwnd == t->hwndTrack) {
      s.track.flags &= ~f;
      if (!s.track.flags) s.track = Tracking{};
    }
    return TRUE;
  }
  int hit = HTNOWHERE;
  HWND under = HitIn(s.desktop, s.cursorPos, &hit, true);
  HWND cap = s.capture ? s.capture : s.implicitCapture;
  bool over = (under == t->hwndTrack && hit == HTCLIENT) || cap == t->hwndTrack;
  // A leave request while the pointer is not over the window's client area is answered at once and
  // is not tracked.
  if ((f & TME_LEAVE) && !over) {
    PostMessage(t->hwndTrack, WM_MOUSELEAVE, 0, 0);
    f &= ~TME_LEAVE;
    if (s.track.hwnd == t->hwndTrack) s.track.flags &= ~TME_LEAVE;
  }
  if (!f) return TRUE;
  // Tracking a different window discards the earlier window's requests.
  if (s.track.hwnd != t->hwndTrack) s.track = Tracking{};
  s.track.hwnd = t->hwndTrack;
  s.track.flags |= f;
  if (f & TME_HOVER) {
    s.track.hoverTime = (t->dwHoverTime == HOVER_DEFAULT || t->dwHoverTime == 0) ? kHoverTime : t->dwHoverTime;
    s.track.hoverOrigin = s.cursorPos;
    s.track.hoverStart = TickNow();
  }
  return TRUE;
}

BOOL GetCursorPos(POINT* p) {
  if (!p) return FALSE;
  *p = S().cursorPos;
  return TRUE;
}

BOOL SetCursorPos(int x, int y) {
  State& s = S();
  // The pointer stays on the screen.
  const RECT& scr = Win(s.desktop)->rect;
  // The position is clamped to the desktop. For a screen 1024 wide, x = 5000 becomes 1023 and x =
  // -3 becomes 0. No mouse message is made here.
  s.cursorPos = POINT{std::clamp<LONG>(x, 0, std::max<LONG>(0, scr.right - 1)),
                      std::clamp<LONG>(y, 0, std::max<LONG>(0, scr.bottom - 1))};
  if (s.backend) s.backend->MoveCursor(s.cursorPos);
  return TRUE;
}

UINT GetDoubleClickTime() { return kDoubleClickTime; }

}  // namespace plat
