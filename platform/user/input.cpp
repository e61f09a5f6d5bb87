// Input: hit testing, mouse messages, capture, tracking, double clicks,
// keyboard, input-method text, focus, activation and cursors.
#include <algorithm>
#include <cstdlib>

#include "platform/base/trace.h"
#include "platform/user/input.h"
#include "platform/user/user_internal.h"

namespace plat {
namespace user {

namespace {

// Text the display supplied for the last press of each virtual key, kept until TranslateMessage
// uses it. g_keyTextSet tells "no text recorded" apart from a recorded empty text, so
// DefaultKeyText is used only in the first case.
std::u16string g_keyText[256];
bool g_keyTextSet[256] = {};

// A cursor handle's object, carrying the standard id it was loaded for. StandardCursorId reads it
// back.
struct CursorObj : Object {
  uintptr_t id = 0;
};

bool InRegion(const WindowObj* w, POINT screen) {
  // A window without a region accepts its whole rectangle.
  if (!w->region) return true;
  POINT o = WindowOrigin(w);
  // Region rectangles are in window coordinates, so the point is shifted by the window origin.
  // Right and bottom edges are exclusive.
  int x = screen.x - o.x, y = screen.y - o.y;
  for (const RECT& r : w->region->rects)
    if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return true;
  return false;
}

}  // namespace
bool InWindow(const WindowObj* w, POINT screen) {
  POINT o = WindowOrigin(w);
  // The test is half-open: a window 100 wide at x = 0 covers x 0..99.
  return screen.x >= o.x && screen.y >= o.y && screen.x < o.x + (w->rect.right - w->rect.left) &&
         screen.y < o.y + (w->rect.bottom - w->rect.top) && InRegion(w, screen);
}

bool InClient(const WindowObj* w, POINT screen) {
  POINT o = ClientOrigin(w);
  return screen.x >= o.x && screen.y >= o.y && screen.x < o.x + (w->client.right - w->client.left) &&
         screen.y < o.y + (w->client.bottom - w->client.top);
}

LPARAM ScreenLParam(POINT p) {
  // Each coordinate is cut to 16 bits. x = -1 becomes 0xFFFF, which reads back as -1 when taken as
  // a signed 16-bit value.
  return MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y));
}

// The window under a screen point, asking WM_NCHITTEST (HTTRANSPARENT passes
// the point on to what lies below). Disabled children are skipped (their
// parent gets the point); a disabled top-level window takes it and keeps it.
HWND HitIn(HWND parent, POINT pt, int* hit, bool ask) {
  WindowObj* p = Win(parent);
  if (!p) return HWND();
  // The child list is copied because the WM_NCHITTEST sent below runs window code that may change
  // the list.
  std::vector<HWND> kids = p->children;
  for (HWND k : kids) {
    WindowObj* w = Win(k);
    if (!w || !(w->style & WS_VISIBLE) || !InWindow(w, pt)) continue;
    // A disabled top-level window blocks the point instead of letting it through to windows below.
    // It reports HTERROR with no window, which stops every caller up the recursion.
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
      // Alpha is byte 3 of each 4-byte pixel. A zero alpha lets the point fall to lower windows.
      // Points beyond the surface size are not checked and count as hits.
      if (x < L.width && y < L.height && L.Row(y)[x * 4 + 3] == 0) continue;
    }
    if (InClient(w, pt)) {
      // Children are searched only when the point is in the client area, so a point on a border or
      // caption belongs to this window.
      HWND inner = HitIn(k, pt, hit, ask);
      if (inner) return inner;
      if (*hit == HTERROR) return HWND();
    }
    int h = HTCLIENT;
    if (ask) {
      h = static_cast<int>(Send(k, WM_NCHITTEST, 0, ScreenLParam(pt)));
      // The WM_NCHITTEST handler may destroy the window. In that case the search moves on to the
      // next sibling.
      if (!Win(k)) continue;
    }
    if (h == HTTRANSPARENT) continue;
    *hit = h;
    return k;
  }
  return HWND();
}

namespace {

// The MK_ flags come from s.keys, the state as of the message being cooked, not from asyncKeys.
WPARAM KeyFlags() {
  State& s = S();
  WPARAM f = 0;
  if (s.keys[VK_LBUTTON] & 0x80) f |= MK_LBUTTON;
  if (s.keys[VK_RBUTTON] & 0x80) f |= MK_RBUTTON;
  if (s.keys[VK_MBUTTON] & 0x80) f |= MK_MBUTTON;
  if (s.keys[VK_SHIFT] & 0x80) f |= MK_SHIFT;
  if (s.keys[VK_CONTROL] & 0x80) f |= MK_CONTROL;
  return f;
}

// Bit 0x80 means down and bit 0x01 is the toggle. The toggle flips only on a press while the key
// was up, so auto-repeat presses leave it alone. Keys outside 1..255 are ignored.
void SetKey(uint8_t* table, int vk, bool down, bool toggle) {
  if (vk <= 0 || vk > 255) return;
  if (down && toggle && !(table[vk] & 0x80)) table[vk] ^= 0x01;
  if (down) table[vk] |= 0x80;
  else table[vk] &= static_cast<uint8_t>(~0x80);
}

int ButtonVk(int b) { return b == 0 ? VK_LBUTTON : b == 1 ? VK_RBUTTON : VK_MBUTTON; }

MSG Make(HWND h, UINT m, WPARAM w, LPARAM l) {
  MSG x;
  x.hwnd = h;
  x.message = m;
  x.wParam = w;
  x.lParam = l;
  // time and pt are taken when the message is built, not when the input was injected.
  x.time = TickNow();
  x.pt = S().cursorPos;
  return x;
}

void EndLeave(std::vector<MSG>* before) {
  State& s = S();
  // Only leave tracking ends here; hover-only tracking stays.
  if (!s.track.hwnd || !(s.track.flags & TME_LEAVE)) return;
  HWND h = s.track.hwnd;
  // Tracking is cleared before the message is sent or posted, so a handler that calls
  // TrackMouseEvent again starts from an empty state.
  s.track = Tracking{};
  if (!Win(h)) return;
  // Cooked input collects WM_MOUSELEAVE in the caller's before list, next to the current entry.
  // Without a list it is posted.
  if (before) before->push_back(Make(h, WM_MOUSELEAVE, 0, 0));
  else PostMessage(h, WM_MOUSELEAVE, 0, 0);
}

HWND Activate(HWND h, WORD how);

bool CookMouse(QueueEntry& e, std::vector<MSG>& before) {
  State& s = S();
  RawInput& in = e.in;
  // A leave event carries no point of its own and keeps the last cursor position.
  if (in.outside) in.pt = s.cursorPos;
  s.cursorPos = in.pt;
  if (in.kind == RawInput::Kind::Down || in.kind == RawInput::Kind::Up)
    SetKey(s.keys, ButtonVk(in.button), in.kind == RawInput::Kind::Down, false);

  // Explicit capture wins over the implicit capture taken by a client-area press. Either one is
  // ignored once its window is gone.
  HWND cap = s.capture && Win(s.capture) ? s.capture
             : (s.implicitCapture && Win(s.implicitCapture) ? s.implicitCapture : HWND());
  // While captured, hit testing only serves leave tracking and the wheel.
  bool need = !cap || in.kind == RawInput::Kind::Wheel || (s.track.hwnd && (s.track.flags & TME_LEAVE));
  int hit = HTNOWHERE;
  HWND under = (in.outside || !need) ? HWND() : HitIn(s.desktop, in.pt, &hit, true);
  // The real hit code is kept apart, because capture overwrites hit with HTCLIENT below and leave
  // tracking needs the real one.
  int underHit = hit;
  if (in.kind == RawInput::Kind::Wheel) {
    // The wheel goes to the window under the cursor even during capture. With no window there, it
    // is dropped.
    if (!under) return false;
    e.msg = Make(under, WM_MOUSEWHEEL,
                 MAKEWPARAM(static_cast<WORD>(KeyFlags()), static_cast<WORD>(in.delta)),
                 ScreenLParam(in.pt));
    e.raw = false;
    return true;
  }
  HWND target = under;
  if (cap) {
    target = cap;
    hit = HTCLIENT;
  }
  // Tracking: leaving the client area of the tracked window, hover restart.
  if (s.track.hwnd) {
    // Leave fires when the cursor is over another window or over the tracked window's non-client
    // area.
    if ((s.track.flags & TME_LEAVE) && (under != s.track.hwnd || underHit != HTCLIENT))
      EndLeave(&before);
    // The hover timer restarts only after a move of more than 2 pixels on either axis. With an
    // origin of (10,10), the point (12,13) restarts it because dy is 3.
    if (s.track.hwnd && (std::abs(in.pt.x - s.track.hoverOrigin.x) > 2 ||
                         std::abs(in.pt.y - s.track.hoverOrigin.y) > 2)) {
      s.track.hoverOrigin = in.pt;
      s.track.hoverStart = TickNow();
    }
  }
  if (!target) {
    // When the last button is released outside every window, implicit capture ends. KeyFlags
    // already reflects this release because SetKey ran above.
    if (in.kind == RawInput::Kind::Up && !(KeyFlags() & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)))
      s.implicitCapture = HWND();
    return false;
  }
  static const UINT downMsg[3] = {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN};
  static const UINT upMsg[3] = {WM_LBUTTONUP, WM_RBUTTONUP, WM_MBUTTONUP};
  static const UINT dblMsg[3] = {WM_LBUTTONDBLCLK, WM_RBUTTONDBLCLK, WM_MBUTTONDBLCLK};
  int b = std::clamp(in.button, 0, 2);
  UINT msg = WM_MOUSEMOVE;
  // Moves stay WM_MOUSEMOVE. Presses and releases pick the message for button b, and a press may
  // become a double click below.
  if (in.kind == RawInput::Kind::Down) msg = downMsg[b];
  if (in.kind == RawInput::Kind::Up) msg = upMsg[b];

  if (in.kind == RawInput::Kind::Down) {
    // Activation first, then the cursor, then the press.
    HWND top = TopLevelOf(target);
    // A press in a window whose top-level window is inactive first sends WM_MOUSEACTIVATE. The hit
    // code and the pending mouse message are packed in lParam.
    if (top && top != s.active) {
      LRESULT r = Send(target, WM_MOUSEACTIVATE, static_cast<WPARAM>(top.v),
                       MAKELPARAM(static_cast<WORD>(hit), static_cast<WORD>(msg)));
      // Every reply except the two NOACTIVATE values activates. Both *ANDEAT replies drop the
      // press entirely.
      if (r != MA_NOACTIVATE && r != MA_NOACTIVATEANDEAT && Win(top)) Activate(top, WA_CLICKACTIVE);
      if (r == MA_ACTIVATEANDEAT || r == MA_NOACTIVATEANDEAT) return false;
      // Activation handlers may destroy the target, in which case the press is dropped.
      if (!Win(target)) return false;
    }
  }
  if (!cap) {
    // WM_SETCURSOR is sent only when nothing holds capture. A handler may destroy the window,
    // which ends cooking.
    Send(target, WM_SETCURSOR, static_cast<WPARAM>(target.v),
         MAKELPARAM(static_cast<WORD>(hit), static_cast<WORD>(msg)));
    if (!Win(target)) return false;
  }
  if (in.kind == RawInput::Kind::Down) {
    WindowObj* w = Win(target);
    bool dbl = false;
    // An entry that already carries a time uses it; otherwise the current tick is used.
    uint32_t now = e.msg.time ? e.msg.time : TickNow();
    // A double click needs CS_DBLCLKS, the same button and window, at most 500 ms (as
    // GetDoubleClickTime reports) and at most 2 pixels. A press at t=1000 at (50,50) followed by
    // one at t=1400 at (52,51) qualifies.
    if (w && (w->cls->style & CS_DBLCLKS) && s.lastClick.button == b &&
        s.lastClick.hwnd == target && now - s.lastClick.time <= 500 &&
        std::abs(in.pt.x - s.lastClick.pt.x) <= 2 && std::abs(in.pt.y - s.lastClick.pt.y) <= 2) {
      dbl = true;
      // Setting the button to -1 makes a third quick press start a new pair instead of another
      // double click.
      s.lastClick.button = -1;
    } else {
      s.lastClick.hwnd = target;
      s.lastClick.button = b;
      s.lastClick.time = now;
      s.lastClick.pt = in.pt;
    }
    if (dbl) msg = dblMsg[b];
    // A client-area press without explicit capture takes implicit capture, so later moves and the
    // release reach this window even outside it.
    if (hit == HTCLIENT && !s.capture) s.implicitCapture = target;
  }
  if (in.kind == RawInput::Kind::Up && !(KeyFlags() & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)))
    s.implicitCapture = HWND();
  WindowObj* w = Win(target);
  if (!w) return false;
  if (hit == HTCLIENT) {
    POINT o = ClientOrigin(w);
    // The point becomes client-relative: cursor (300,200) with a client origin of (250,150) gives
    // (50,50).
    e.msg = Make(target, msg, KeyFlags(),
                 MAKELPARAM(static_cast<WORD>(in.pt.x - o.x), static_cast<WORD>(in.pt.y - o.y)));
  } else {
    // Non-client messages: WM_NCMOUSEMOVE and the WM_NC*BUTTON* family.
    UINT nc = msg - WM_MOUSEMOVE + WM_NCMOUSEMOVE;
    e.msg = Make(target, nc, static_cast<WPARAM>(hit), ScreenLParam(in.pt));
  }
  e.msg.pt = in.pt;
  e.raw = false;
  // lastMouseWindow records the window this mouse message was made for.
  s.lastMouseWindow = target;
  return true;
}

bool CookKey(QueueEntry& e, std::vector<MSG>& before) {
  State& s = S();
  RawInput& in = e.in;
  if (in.kind == RawInput::Kind::Ime) {
    // Input-method text goes to the focus, or to the active window when nothing has focus.
    HWND t = s.focus && Win(s.focus) ? s.focus : s.active;
    if (!t || !Win(t) || in.text.empty() || Win(t)->imeOff) return false;
    // Every character but the last goes into before as its own WM_IME_CHAR, and the last becomes
    // this entry's message. "abc" gives a and b in before and c here.
    for (size_t i = 0; i + 1 < in.text.size(); ++i)
      before.push_back(Make(t, WM_IME_CHAR, in.text[i], 1));
    e.msg = Make(t, WM_IME_CHAR, in.text.back(), 1);
    e.raw = false;
    return true;
  }
  int vk = in.vk & 0xFF;
  // The old state is read before SetKey, so a repeated press can set the previous-state bit below.
  bool wasDown = (s.keys[vk] & 0x80) != 0;
  // The toggle is tracked in s.keys, so lock states such as caps lock reach GetKeyState and
  // DefaultKeyText.
  SetKey(s.keys, vk, in.down, true);
  if (vk == VK_LSHIFT || vk == VK_RSHIFT) SetKey(s.keys, VK_SHIFT, in.down, true);
  if (vk == VK_LCONTROL || vk == VK_RCONTROL) SetKey(s.keys, VK_CONTROL, in.down, true);
  if (vk == VK_LMENU || vk == VK_RMENU) SetKey(s.keys, VK_MENU, in.down, true);
  HWND t = s.focus && Win(s.focus) ? s.focus : s.active;
  if (!t || !Win(t)) return false;
  bool alt = (s.keys[VK_MENU] & 0x80) != 0;
  bool ctrl = (s.keys[VK_CONTROL] & 0x80) != 0;
  // Keys count as system keys while Alt is held without Ctrl, and for Alt or F10 themselves.
  // Ctrl+Alt combinations stay plain key messages.
  bool sys = (alt && !ctrl) || vk == VK_MENU || vk == VK_F10;
  // lParam holds a repeat count of 1, the scan code in bits 16-23, the extended flag in bit 24,
  // Alt in bit 29, the previous state in bit 30 and the release in bit 31. A first press with scan
  // 0x1E gives 0x001E0001.
  uint32_t lp = 1u | (static_cast<uint32_t>(in.scan & 0xFF) << 16) | (in.extended ? 1u << 24 : 0u);
  if (alt) lp |= 1u << 29;
  if (in.down) {
    if (wasDown) lp |= 1u << 30;
  } else {
    lp |= (1u << 30) | (1u << 31);
  }
  UINT m = in.down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
  if (in.down) {
    // Only presses store text, which TranslateMessage later reads for this key.
    g_keyText[vk] = in.text;
    g_keyTextSet[vk] = true;
  }
  e.msg = Make(t, m, static_cast<WPARAM>(vk), static_cast<LPARAM>(lp));
  e.raw = false;
  return true;
}

// Characters a key types when the display gave none (posted key messages).
std::u16string DefaultKeyText(int vk) {
  State& s = S();
  bool shift = (s.keys[VK_SHIFT] & 0x80) != 0;
  bool ctrl = (s.keys[VK_CONTROL] & 0x80) != 0;
  bool caps = (s.keys[VK_CAPITAL] & 0x01) != 0;
  if (vk >= 'A' && vk <= 'Z') {
    // Ctrl with a letter gives a control character: Ctrl+A is 1 and Ctrl+Z is 26.
    if (ctrl) return std::u16string(1, static_cast<char16_t>(vk - 'A' + 1));
    // Shift and caps lock cancel each other, so both together give lowercase.
    bool upper = shift != caps;
    return std::u16string(1, static_cast<char16_t>(upper ? vk : vk - 'A' + 'a'));
  }
  // Ctrl with any key that is not a letter types nothing.
  if (ctrl) return std::u16string();
  if (vk >= '0' && vk <= '9') {
    static const char16_t shifted[] = u")!@#$%^&*(";
    // The table is indexed by digit, so Shift+1 gives '!' and Shift+0 gives ')'.
    return std::u16string(1, shift ? shifted[vk - '0'] : static_cast<char16_t>(vk));
  }
  // Number-pad digits ignore Shift.
  if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD0 + 9)
    return std::u16string(1, static_cast<char16_t>('0' + vk - VK_NUMPAD0));
  switch (vk) {
    case VK_SPACE: return u" ";
    case VK_RETURN: return u"\r";
    case VK_BACK: return u"\b";
    case VK_TAB: return u"\t";
    case VK_ESCAPE: return u"\x1b";
    case VK_OEM_MINUS: return shift ? u"_" : u"-";
    case VK_OEM_PLUS: return shift ? u"+" : u"=";
    case VK_OEM_COMMA: return shift ? u"<" : u",";
    case VK_OEM_PERIOD: return shift ? u">" : u".";
    case VK_OEM_1: return shift ? u":" : u";";
    case VK_OEM_2: return shift ? u"?" : u"/";
    case VK_OEM_3: return shift ? u"~" : u"`";
    case VK_OEM_4: return shift ? u"{" : u"[";
    case VK_OEM_5: return shift ? u"|" : u"\\";
    case VK_OEM_6: return shift ? u"}" : u"]";
    case VK_OEM_7: return shift ? u"\"" : u"'";
    case VK_MULTIPLY: return u"*";
    case VK_ADD: return u"+";
    case VK_SUBTRACT: return u"-";
    case VK_DECIMAL: return u".";
    case VK_DIVIDE: return u"/";
  }
  return std::u16string();
}

void Restack(HWND top) {
  // Activation raises the window (and its owned windows) to the top.
  State& s = S();
  WindowObj* d = Win(s.desktop);
  WindowObj* w = Win(top);
  if (!d || !w) return;
  auto& c = d->children;
  auto it = std::find(c.begin(), c.end(), top);
  if (it == c.end()) return;
  c.erase(it);
  size_t i = 0;
  // A non-topmost window goes after the run of topmost windows at the front, so those stay above
  // it. A topmost window goes to the very front.
  if (!(w->exStyle & WS_EX_TOPMOST))
    while (i < c.size() && Win(c[i]) && (Win(c[i])->exStyle & WS_EX_TOPMOST)) ++i;
  c.insert(c.begin() + static_cast<ptrdiff_t>(i), top);
  std::vector<HWND> owned;
  // Only windows owned directly by top are collected, in their current z-order.
  for (HWND o : c)
    if (WindowObj* ow = Win(o); ow && ow->owner == top) owned.push_back(o);
  // Each owned window is put back just in front of top. Owned A then B ends as B, A, top, so all
  // of them sit above their owner.
  for (auto oi = owned.rbegin(); oi != owned.rend(); ++oi) {
    c.erase(std::find(c.begin(), c.end(), *oi));
    c.insert(std::find(c.begin(), c.end(), top), *oi);
  }
  if (s.backend) {
    // Every top-level window is pushed to the backend, since the move can shift any of their
    // positions.
    for (HWND h : c) s.backend->Update(h);
  }
  OnGeometryChanged();
}

HWND Activate(HWND h, WORD how) {
  State& s = S();
  // Any window is mapped to its top-level window before the comparison, so activating a child
  // activates its top-level window.
  if (h) h = TopLevelOf(h);
  HWND old = s.active;
  if (old && !Win(old)) old = HWND();
  if (h == old) return old;
  // s.active is set before any message is sent. Each later step checks s.active == h, so a handler
  // that activates another window cuts this sequence short.
  s.active = h;
  if (old) {
    Send(old, WM_NCACTIVATE, FALSE, 0);
    if (Win(old)) Send(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), static_cast<LPARAM>(h.v));
  }
  if (s.active != h) return old;
  if (h && Win(h)) {
    Restack(h);
    Send(h, WM_NCACTIVATE, TRUE, 0);
    if (Win(h) && s.active == h)
      Send(h, WM_ACTIVATE, MAKEWPARAM(how, 0), static_cast<LPARAM>(old.v));
    if (Win(h) && s.active == h) {
      if (s.backend) s.backend->Activate(h);
      // Focus moves to the window itself only when it is not already inside it.
      if (!s.focus || TopLevelOf(s.focus) != h) SetFocus(h);
    }
  } else if (s.focus) {
    SetFocus(HWND());
  }
  return old;
}

}  // namespace

uintptr_t StandardCursorId(HCURSOR c) {
  // Only handles made by LoadCursor carry an id. Any other handle gives 0.
  auto* o = dynamic_cast<CursorObj*>(registry::Find(c.v, ObjKind::Other));
  return o ? o->id : 0;
}

bool CookInput(QueueEntry& e, std::vector<MSG>& before) {
  switch (e.in.kind) {
    case RawInput::Kind::Move:
    case RawInput::Kind::Down:
    case RawInput::Kind::Up:
    case RawInput::Kind::Wheel: return CookMouse(e, before);
    case RawInput::Kind::Key:
    case RawInput::Kind::Ime: return CookKey(e, before);
    case RawInput::Kind::Activate:
      // The display's window is activated only when it is not already active.
      if (Win(e.in.hwnd) && e.in.down && S().active != e.in.hwnd) Activate(e.in.hwnd, WA_ACTIVE);
      return false;
    case RawInput::Kind::Geometry:
      if (WindowObj* w = Win(e.in.hwnd)) {
        // A negative cx means move-only. Otherwise the new size is at least minTrack on each axis.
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

void CheckHover(uint32_t now) {
  State& s = S();
  Tracking& t = s.track;
  if (!t.hwnd || !(t.flags & TME_HOVER)) return;
  WindowObj* w = Win(t.hwnd);
  if (!w) {
    t = Tracking{};
    return;
  }
  // The signed difference stays right across tick wraparound: a start of 0xFFFFFF00 and now of
  // 0x100 give 512 ms elapsed.
  if (static_cast<int32_t>(now - t.hoverStart) < static_cast<int32_t>(t.hoverTime)) return;
  POINT o = ClientOrigin(w);
  HWND h = t.hwnd;
  // Hover fires once. Leave tracking, if requested, carries on.
  t.flags &= ~TME_HOVER;
  if (!t.flags) t = Tracking{};
  PostMessage(h, WM_MOUSEHOVER, KeyFlags(),
              MAKELPARAM(static_cast<WORD>(s.cursorPos.x - o.x), static_cast<WORD>(s.cursorPos.y - o.y)));
}

void OnWindowGone(HWND h) {
  State& s = S();
  // The check matches h or any descendant of it, so destroying a parent also clears state held by
  // its children.
  auto inside = [&](HWND x) { return x && (x == h || IsChild(h, x)); };
  if (inside(s.capture)) {
    HWND c = s.capture;
    // Capture is cleared before WM_CAPTURECHANGED, so the handler sees no capture.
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
    if (Win(f) && !(Win(f)->destroyed)) Send(f, WM_KILLFOCUS, 0, 0);
    // Focus inside a dying child goes back to the child's parent, unless that parent is being
    // destroyed too.
    if (w && (w->style & WS_CHILD) && Win(w->parent) && !Win(w->parent)->destroying)
      SetFocus(w->parent);
  }
  if (s.active == h) ActivateNext(h);
}

void ActivateNext(HWND leaving) {
  State& s = S();
  WindowObj* lw = Win(leaving);
  HWND next;
  // A visible, enabled owner that is not being destroyed comes first, so closing an owned window
  // returns activation to its owner.
  if (lw && lw->owner && Win(lw->owner) && Visible(Win(lw->owner)) && Enabled(Win(lw->owner)) &&
      !Win(lw->owner)->destroying)
    next = lw->owner;
  if (!next) {
    // Otherwise the first eligible top-level window in z-order is chosen.
    for (HWND h : Win(s.desktop)->children) {
      WindowObj* w = Win(h);
      if (h == leaving || !w || !Visible(w) || w->destroying || (w->style & WS_DISABLED)) continue;
      if (lw && IsChild(leaving, h)) continue;
      next = h;
      break;
    }
  }
  // When nothing qualifies, next stays empty and Activate clears both activation and focus.
  Activate(next, WA_ACTIVE);
}

// ---- injection ------------------------------------------------------------------
void InjectMouseMove(POINT p) {
  RawInput in;
  in.kind = RawInput::Kind::Move;
  in.pt = p;
  PostRaw(in);
}

void InjectMouseLeave() {
  RawInput in;
  in.kind = RawInput::Kind::Move;
  in.outside = true;
  PostRaw(in);
}

void InjectMouseButton(POINT p, int button, bool down) {
  State& s = S();
  // The async table is set now, and s.keys only when CookMouse handles the queued entry.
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
  vk &= 0xFF;
  // asyncKeys is updated without toggles. CookKey updates s.keys with toggles later.
  SetKey(s.asyncKeys, vk, down, false);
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
  if (text.empty()) return;
  RawInput in;
  in.kind = RawInput::Kind::Ime;
  in.text = text;
  PostRaw(in);
}

void DisplayClose(HWND top) {
  if (Win(top)) PostMessage(top, WM_CLOSE, 0, 0);
}

void DisplayActivated(HWND top, bool active) {
  if (!active || !Win(top)) return;
  RawInput in;
  in.kind = RawInput::Kind::Activate;
  in.hwnd = top;
  in.down = true;
  PostRaw(in);
}

void DisplayMoved(HWND top, POINT p) {
  RawInput in;
  in.kind = RawInput::Kind::Geometry;
  in.hwnd = top;
  in.pt = p;
  in.size = SIZE{-1, -1};
  PostRaw(in);
}

void DisplayResized(HWND top, SIZE sz) {
  RawInput in;
  in.kind = RawInput::Kind::Geometry;
  in.hwnd = top;
  in.size = sz;
  PostRaw(in);
}

BOOL SetImeEnabled(HWND hwnd, bool enabled) {
  WindowObj* w = Win(hwnd);
  if (!w) {
    // An unknown window fails with ERROR_INVALID_WINDOW_HANDLE and changes nothing.
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  w->imeOff = !enabled;
  if (S().backend && S().focus == hwnd) S().backend->ImeChanged();
  return TRUE;
}

BOOL SetImeCaret(HWND hwnd, const RECT& caret) {
  WindowObj* w = Win(hwnd);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  w->imeCaret = caret;
  if (S().backend && S().focus == hwnd) S().backend->ImeChanged();
  return TRUE;
}

bool FocusImeState(RECT* caretScreen) {
  State& s = S();
  WindowObj* w = Win(s.focus);
  if (!w) return false;
  if (caretScreen) {
    POINT o = ClientOrigin(w);
    *caretScreen = RECT{o.x + w->imeCaret.left, o.y + w->imeCaret.top, o.x + w->imeCaret.right,
                        o.y + w->imeCaret.bottom};
  }
  return !w->imeOff;
}

int ScanCodeOf(int vk) {
  static const char* row1 = "QWERTYUIOP";
  static const char* row2 = "ASDFGHJKL";
  static const char* row3 = "ZXCVBNM";
  if (vk >= 'A' && vk <= 'Z') {
    // Letters map by keyboard row, starting at 0x10, 0x1E and 0x2C, so 'W' gives 0x11 and 'A'
    // gives 0x1E.
    for (int i = 0; row1[i]; ++i) if (row1[i] == vk) return 0x10 + i;
    for (int i = 0; row2[i]; ++i) if (row2[i] == vk) return 0x1E + i;
    for (int i = 0; row3[i]; ++i) if (row3[i] == vk) return 0x2C + i;
  }
  // '1' to '9' give 0x02 to 0x0A, and '0' follows at 0x0B.
  if (vk >= '1' && vk <= '9') return 0x02 + (vk - '1');
  if (vk == '0') return 0x0B;
  // F1 to F10 are consecutive from 0x3B. F11 and F12 are handled in the switch.
  if (vk >= VK_F1 && vk <= VK_F1 + 9) return 0x3B + (vk - VK_F1);
  switch (vk) {
    case VK_ESCAPE: return 0x01;
    case VK_BACK: return 0x0E;
    case VK_TAB: return 0x0F;
    case VK_RETURN: return 0x1C;
    case VK_CONTROL: case VK_LCONTROL: case VK_RCONTROL: return 0x1D;
    case VK_SHIFT: case VK_LSHIFT: return 0x2A;
    case VK_RSHIFT: return 0x36;
    case VK_MENU: case VK_LMENU: case VK_RMENU: return 0x38;
    case VK_SPACE: return 0x39;
    case VK_CAPITAL: return 0x3A;
    case VK_F1 + 10: return 0x57;
    case VK_F1 + 11: return 0x58;
    case VK_HOME: return 0x47;
    case VK_UP: return 0x48;
    case VK_PRIOR: return 0x49;
    case VK_LEFT: return 0x4B;
    case VK_RIGHT: return 0x4D;
    case VK_END: return 0x4F;
    case VK_DOWN: return 0x50;
    case VK_NEXT: return 0x51;
    case VK_INSERT: return 0x52;
    case VK_DELETE: return 0x53;
    case VK_OEM_MINUS: return 0x0C;
    case VK_OEM_PLUS: return 0x0D;
    case VK_OEM_4: return 0x1A;
    case VK_OEM_6: return 0x1B;
    case VK_OEM_1: return 0x27;
    case VK_OEM_7: return 0x28;
    case VK_OEM_3: return 0x29;
    case VK_OEM_5: return 0x2B;
    case VK_OEM_COMMA: return 0x33;
    case VK_OEM_PERIOD: return 0x34;
    case VK_OEM_2: return 0x35;
  }
  // Unmapped keys give 0.
  return 0;
}

// These are the keys that carry the extended flag, which CookKey puts in lParam bit 24.
bool IsExtendedKey(int vk) {
  switch (vk) {
    case VK_HOME: case VK_UP: case VK_PRIOR: case VK_LEFT: case VK_RIGHT: case VK_END:
    case VK_DOWN: case VK_NEXT: case VK_INSERT: case VK_DELETE: case VK_RCONTROL: case VK_RMENU:
    case VK_DIVIDE:
      return true;
  }
  return false;
}

}  // namespace user

using namespace user;

BOOL TranslateMessage(const MSG* msg) {
  if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) return FALSE;
  int vk = static_cast<int>(msg->wParam & 0xFF);
  // The display's text for this key is used once and then cleared. A later TranslateMessage for
  // the same key without a new press falls back to DefaultKeyText.
  std::u16string text = g_keyTextSet[vk] ? g_keyText[vk] : DefaultKeyText(vk);
  g_keyTextSet[vk] = false;
  UINT m = msg->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
  auto& q = S().queue;
  // Characters are pushed to the front in reverse, so they come out in order ahead of everything
  // queued: "ab" pushes b and then a, leaving a first.
  for (size_t i = text.size(); i-- > 0;) {
    QueueEntry e;
    // Each character message reuses the key message's lParam.
    e.msg = Make(msg->hwnd, m, text[i], msg->lParam);
    q.push_front(e);
  }
  return TRUE;
}

HWND SetCapture(HWND hwnd) {
  State& s = S();
  if (hwnd && !Win(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return HWND();
  }
  HWND old = s.capture;
  s.capture = hwnd;
  // Explicit capture replaces any implicit capture.
  s.implicitCapture = HWND();
  // Leave tracking of another window ends at once with a posted WM_MOUSELEAVE.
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
  if (old && Win(old)) Send(old, WM_CAPTURECHANGED, 0, 0);
  return TRUE;
}

HWND GetCapture() {
  State& s = S();
  return Win(s.capture) ? s.capture : HWND();
}

BOOL TrackMouseEvent(TRACKMOUSEEVENT* t) {
  State& s = S();
  if (!t) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (t->dwFlags & TME_QUERY) {
    // Queries report the current tracking whether or not hwndTrack matches.
    t->dwFlags = s.track.hwnd ? s.track.flags : 0;
    t->hwndTrack = s.track.hwnd;
    t->dwHoverTime = s.track.hoverTime;
    return TRUE;
  }
  if (!Win(t->hwndTrack)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  // Only the hover and leave bits are kept; other bits are ignored.
  DWORD f = t->dwFlags & (TME_HOVER | TME_LEAVE);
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
  // The window counts as under the cursor when the cursor is in its client area or when it holds
  // capture.
  bool over = (under == t->hwndTrack && hit == HTCLIENT) || cap == t->hwndTrack;
  // Asking for leave tracking while the cursor is already outside posts WM_MOUSELEAVE right away
  // instead of tracking.
  if ((f & TME_LEAVE) && !over) {
    PostMessage(t->hwndTrack, WM_MOUSELEAVE, 0, 0);
    f &= ~TME_LEAVE;
    if (s.track.hwnd == t->hwndTrack) s.track.flags &= ~TME_LEAVE;
  }
  if (!f) return TRUE;
  // One window is tracked at a time, so a different window replaces the earlier tracking.
  if (s.track.hwnd != t->hwndTrack) s.track = Tracking{};
  s.track.hwnd = t->hwndTrack;
  s.track.flags |= f;
  if (f & TME_HOVER) {
    // HOVER_DEFAULT or 0 selects 400 ms.
    s.track.hoverTime = (t->dwHoverTime == HOVER_DEFAULT || t->dwHoverTime == 0) ? 400 : t->dwHoverTime;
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
  s.cursorPos = POINT{x, y};
  if (s.backend) s.backend->MoveCursor(s.cursorPos);
  return TRUE;
}

int16_t GetKeyState(int vk) {
  if (vk <= 0 || vk > 255) return 0;
  uint8_t k = S().keys[vk];
  // Bit 0x8000 means down and bit 0x0001 is the toggle. Caps lock up but toggled on gives 0x0001.
  return static_cast<int16_t>(((k & 0x80) ? 0x8000 : 0) | (k & 0x01));
}

int16_t GetAsyncKeyState(int vk) {
  if (vk <= 0 || vk > 255) return 0;
  // The async state has no toggle bit.
  return (S().asyncKeys[vk] & 0x80) ? static_cast<int16_t>(0x8000) : 0;
}

HWND SetFocus(HWND hwnd) {
  State& s = S();
  if (hwnd && !Win(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return HWND();
  }
  // A window being destroyed cannot take focus; the call returns an empty handle.
  if (hwnd && Win(hwnd)->destroying) return HWND();
  HWND old = s.focus;
  if (old && !Win(old)) old = HWND();
  if (hwnd == old) return old;
  if (hwnd) {
    HWND top = TopLevelOf(hwnd);
    // Focusing into another top-level window activates it first. Activation may move focus or
    // destroy hwnd, so both are checked again.
    if (top != s.active) {
      Activate(top, WA_ACTIVE);
      if (!Win(hwnd)) return HWND();
      old = s.focus;
      if (old && !Win(old)) old = HWND();
      if (old == hwnd) return old;
    }
  }
  s.focus = hwnd;
  // s.focus is set before the messages go out, so handlers see the new focus.
  if (s.backend) s.backend->ImeChanged();
  if (old) Send(old, WM_KILLFOCUS, static_cast<WPARAM>(hwnd.v), 0);
  // WM_SETFOCUS is skipped if a WM_KILLFOCUS handler moved focus elsewhere.
  if (hwnd && s.focus == hwnd && Win(hwnd)) Send(hwnd, WM_SETFOCUS, static_cast<WPARAM>(old.v), 0);
  return old;
}

HWND GetFocus() {
  State& s = S();
  return Win(s.focus) ? s.focus : HWND();
}

HWND SetActiveWindow(HWND hwnd) {
  if (hwnd && !Win(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return HWND();
  }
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

HCURSOR LoadCursor(HINSTANCE inst, uintptr_t id) {
  // The cache keeps one handle per cursor id, so repeated loads return the same handle.
  static std::vector<std::pair<uintptr_t, HCURSOR>> cache;
  static const uintptr_t known[] = {IDC_ARROW, IDC_IBEAM, IDC_WAIT, IDC_CROSS, IDC_UPARROW,
                                    IDC_SIZENWSE, IDC_SIZENESW, IDC_SIZEWE, IDC_SIZENS,
                                    IDC_SIZEALL, IDC_NO, IDC_HAND, IDC_APPSTARTING};
  // Only standard cursors without an instance can be loaded.
  if (inst || std::find(std::begin(known), std::end(known), id) == std::end(known)) {
    SetLastError(1813);  // ERROR_RESOURCE_TYPE_NOT_FOUND
    return HCURSOR();
  }
  for (auto& c : cache)
    if (c.first == id) return c.second;
  auto obj = std::make_unique<CursorObj>();
  obj->id = id;
  HCURSOR h(registry::Add(ObjKind::Other, std::move(obj)));
  cache.emplace_back(id, h);
  return h;
}


HCURSOR SetCursor(HCURSOR c) {
  State& s = S();
  HCURSOR old = s.cursor;
  // Setting the same cursor again does not contact the backend.
  if (c == old) return old;
  s.cursor = c;
  if (s.backend) s.backend->SetCursorShape(c, StandardCursorId(c));
  return old;
}

HCURSOR GetCursor() { return S().cursor; }

UINT GetDoubleClickTime() { return 500; }

}  // namespace plat

namespace plat {
using namespace user;

HWND WindowFromPoint(POINT screen) {
  int hit = HTNOWHERE;
  return HitIn(S().desktop, screen, &hit, true);
}

HWND ChildWindowFromPointEx(HWND parent, POINT pt, UINT flags) {
  WindowObj* p = Win(parent);
  if (!p) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return HWND();
  }
  // pt is relative to the parent's client area. Points outside it give no window, except on the
  // desktop, which has no such limit.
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
    // The first child in list order whose rectangle and region hold the point wins. When none
    // does, the parent itself is returned.
    if (InWindow(w, screen)) return k;
  }
  return parent;
}

HWND ChildWindowFromPoint(HWND parent, POINT pt) {
  return ChildWindowFromPointEx(parent, pt, CWP_SKIPINVISIBLE);
}

}  // namespace plat
