// Input as the display hands it over (mouse, wheel, keys, input-method
// text, activation and geometry changes): queued raw, turned into messages by
// CookInput when the queue reaches it. Also each window's input-method state.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/base/trace.h"
#include "platform/user/input.h"
#include "platform/user/user_internal.h"

namespace plat {
namespace user {

// Only raw input is queued here. cursorPos and the target window are decided in CookMouse when the
// entry is reached.
void InjectMouseMove(POINT p) {
  RawInput in;
  in.kind = RawInput::Kind::Move;
  in.pt = p;
  PostRaw(in);
}

// With outside set and no point, CookMouse reuses the last cursor position and skips hit testing,
// so only leave tracking reacts.
void InjectMouseLeave() {
  RawInput in;
  in.kind = RawInput::Kind::Move;
  in.outside = true;
  PostRaw(in);
}

void InjectMouseButton(POINT p, int button, bool down) {
  State& s = S();
  // asyncKeys changes at once, so GetAsyncKeyState sees the button before the queue is processed.
  // s.keys changes only when CookMouse cooks the entry. Buttons are clamped to 0..2, so 5 is
  // treated as 2.
  SetKey(s.asyncKeys, ButtonVk(std::clamp(button, 0, 2)), down, false);
  RawInput in;
  in.kind = down ? RawInput::Kind::Down : RawInput::Kind::Up;
  in.pt = p;
  in.button = std::clamp(button, 0, 2);
  PostRaw(in);
}

void InjectWheel(POINT p, int delta) {
  RawInput in;
  in.kind = RawInput::Kind::Wheel;
  in.pt = p;
  in.delta = delta;
  PostRaw(in);
}

void InjectKey(int vk, int scan, bool extended, bool down, const std::u16string& text) {
  State& s = S();
  // Only the low byte is kept so vk can index the 256-entry key tables; 0x141 becomes 0x41.
  vk &= 0xFF;
  SetKey(s.asyncKeys, vk, down, false);
  // Side-specific modifiers also set the generic VK_SHIFT, VK_CONTROL or VK_MENU entry, which
  // KeyFlags and CookKey read.
  if (vk == VK_LSHIFT || vk == VK_RSHIFT) SetKey(s.asyncKeys, VK_SHIFT, down, false);
  if (vk == VK_LCONTROL || vk == VK_RCONTROL) SetKey(s.asyncKeys, VK_CONTROL, down, false);
  if (vk == VK_LMENU || vk == VK_RMENU) SetKey(s.asyncKeys, VK_MENU, down, false);
  RawInput in;
  in.kind = RawInput::Kind::Key;
  in.vk = vk;
  in.scan = scan;
  in.extended = extended;
  in.down = down;
  in.text = text;
  PostRaw(in);
}

void InjectImeCommit(const std::u16string& text) {
  // Empty commits are dropped before queueing.
  if (text.empty()) return;
  RawInput in;
  in.kind = RawInput::Kind::Ime;
  in.text = text;
  PostRaw(in);
}

void DisplayClose(HWND top) {
  // Closing is posted as WM_CLOSE, so the window procedure decides what happens.
  if (Win(top)) PostMessage(top, WM_CLOSE, 0, 0);
}

void DisplayActivated(HWND top, bool active) {
  if (!active || !Win(top)) return;
  // Popups that never take the activation (lists of combo boxes, tips).
  if (Win(top)->exStyle & WS_EX_NOACTIVATE) return;
  RawInput in;
  in.kind = RawInput::Kind::Activate;
  in.hwnd = top;
  in.down = true;
  PostRaw(in);
}

void DisplayModifiers(int down) {
  // Only the low three bits are passed on. The async table is synced now, and s.keys only when the
  // KeyState entry is cooked.
  SyncKeys(S().asyncKeys, down & 7);
  RawInput in;
  in.kind = RawInput::Kind::KeyState;
  in.state = down & 7;
  PostRaw(in);
}

void DisplayDeactivated() {
  // This is the same two-step sync as DisplayModifiers, using the state -1.
  SyncKeys(S().asyncKeys, -1);
  RawInput in;
  in.kind = RawInput::Kind::KeyState;
  in.state = -1;
  PostRaw(in);
}

void DisplayMoved(HWND top, POINT p) {
  RawInput in;
  in.kind = RawInput::Kind::Geometry;
  in.hwnd = top;
  in.pt = p;
  // A size of -1 marks a move-only Geometry entry. CookInput then calls SetWindowPos with
  // SWP_NOSIZE.
  in.size = SIZE{-1, -1};
  PostRaw(in);
}

void DisplayPlaced(HWND top, const RECT& r, int state) {
  RawInput in;
  in.kind = RawInput::Kind::Placed;
  in.hwnd = top;
  in.pt = POINT{r.left, r.top};
  // An inverted rectangle gets a width or height of 0 rather than a negative one.
  in.size = SIZE{std::max<LONG>(0, r.right - r.left), std::max<LONG>(0, r.bottom - r.top)};
  in.state = state;
  PostRaw(in);
}

void DisplayResized(HWND top, SIZE sz) {
  RawInput in;
  in.kind = RawInput::Kind::Geometry;
  in.hwnd = top;
  // A non-negative size makes CookInput resize with SWP_NOMOVE. The size is raised to at least the
  // window's minTrack.
  in.size = sz;
  PostRaw(in);
}

// The visible, enabled top-level window highest in the z-order that h owns,
// directly or through other owned windows.
HWND EnabledPopupOf(HWND h) {
  // The desktop's children are in z-order front first, which is the order Restack maintains, so
  // the first match is the highest.
  for (HWND t : Win(S().desktop)->children) {
    WindowObj* w = Win(t);
    if (!w || t == h || !(w->style & WS_VISIBLE) || (w->style & WS_DISABLED) || w->destroying) continue;
    for (WindowObj* o = Win(w->owner); o; o = Win(o->owner))
      if (o->self == h) return t;
  }
  return HWND();
}

bool CookInput(QueueEntry& e, std::vector<MSG>& before) {
  switch (e.in.kind) {
    case RawInput::Kind::Move:
    case RawInput::Kind::Down:
    case RawInput::Kind::Up:
    case RawInput::Kind::Wheel: return CookMouse(e, before);
    case RawInput::Kind::Key:
    case RawInput::Kind::Ime: return CookKey(e, before);
    case RawInput::Kind::Activate: {
      // Windows that never take the activation (menus) ignore the display's.
      WindowObj* w = Win(e.in.hwnd);
      // Only entries with down set activate anything. DisplayActivated always sets it.
      if (!w || !e.in.down || (w->exStyle & WS_EX_NOACTIVATE)) return false;
      HWND h = e.in.hwnd;
      if (w->style & WS_DISABLED) {
        // A disabled window (the owner of a modal dialog or message box)
        // hands the activation to the enabled window it owns.
        h = EnabledPopupOf(h);
        // With no enabled owned window, the active window stays and the backend is told to
        // activate it again, so the display agrees with s.active.
        if (!h) h = S().active;
        if (h && S().backend) S().backend->Activate(h);
        if (!h) return false;
      }
      // Activate runs only on a change, so reactivating the active window sends no messages.
      if (S().active != h) Activate(h, WA_ACTIVE);
      return false;
    }
    case RawInput::Kind::Placed: return CookPlaced(e.in);
    case RawInput::Kind::KeyState:
      SyncKeys(S().keys, e.in.state);
      return false;
    case RawInput::Kind::Geometry:
      if (WindowObj* w = Win(e.in.hwnd)) {
        // A negative cx marks a move from DisplayMoved. Any other size is a resize.
        if (e.in.size.cx < 0)
          SetWindowPos(e.in.hwnd, HWND(), e.in.pt.x, e.in.pt.y, 0, 0,
                       SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        else
          SetWindowPos(e.in.hwnd, HWND(), 0, 0, std::max<LONG>(e.in.size.cx, w->minTrack.x),
                       std::max<LONG>(e.in.size.cy, w->minTrack.y),
                       SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
      }
      return false;
  }
  return false;
}

BOOL SetImeEnabled(HWND hwnd, bool enabled) {
  WindowObj* w = WinArg(hwnd);
  if (!w) return FALSE;
  w->imeOff = !enabled;
  // The backend hears of the change only for the focused window, since FocusImeState reports only
  // that window.
  if (S().backend && S().focus == hwnd) S().backend->ImeChanged();
  return TRUE;
}

BOOL SetImeCaret(HWND hwnd, const RECT& caret) {
  WindowObj* w = WinArg(hwnd);
  if (!w) return FALSE;
  w->imeCaret = caret;
  if (S().backend && S().focus == hwnd) S().backend->ImeChanged();
  return TRUE;
}

bool FocusImeState(RECT* caretScreen) {
  State& s = S();
  WindowObj* w = Win(s.focus);
  if (!w) return false;
  if (caretScreen) {
    // imeCaret is in client coordinates. A client origin of (100,50) and a caret left of 10 give a
    // screen left of 110.
    POINT o = ClientOrigin(w);
    *caretScreen = RECT{o.x + w->imeCaret.left, o.y + w->imeCaret.top, o.x + w->imeCaret.right,
                        o.y + w->imeCaret.bottom};
  }
  // The result says whether input-method text is accepted. It is also false when nothing has
  // focus.
  return !w->imeOff;
}

}  // namespace user

}  // namespace plat
