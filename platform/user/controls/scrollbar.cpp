// "ScrollBar" controls and the scroll bars of windows with WS_HSCROLL or
// WS_VSCROLL: one model (range, page, position, the thumb while dragged),
// one painter and one mouse tracker. A press on an arrow or on the track
// notifies at once and repeats (400 ms, then every 50 ms) while the button
// is held; dragging the thumb sends SB_THUMBTRACK, the release
// SB_THUMBPOSITION, and every tracking ends with SB_ENDSCROLL. The position
// moves only when the owner sets it.
#include <algorithm>
#include <unordered_map>

#include "platform/base/rect.h"
#include "platform/gdi/gdi_shared.h"
#include "platform/user/controls/controls_internal.h"

namespace plat::user::ctl {
namespace {

// Keeps a Bar model for each scroll bar control and a pair for each window's own bars, in two
// static maps keyed by handle value, plus one global Track for the single press in progress.
// Measure turns a model and a rectangle into a Layout of arrow, track and thumb sizes, which both
// Paint and PartAt use, so drawing and hit testing agree. Press captures the mouse and sends the
// first code, Move follows the pointer, RepeatTick resends line and page codes from a timer, and
// EndTrack releases the capture and sends the closing codes. Window bars reach the same path
// through NcScrollHit, NcScrollPress and NcScrollMouse, while the plat functions send SBM_
// messages for SB_CTL and change window bars' models directly.
constexpr int kBar = 16;          // SM_CXVSCROLL, SM_CYHSCROLL
// A track shorter than this leaves the bar inactive, and no proportional thumb is made smaller.
constexpr int kMinThumb = 8;
// Milliseconds before the first repeat and between later repeats.
constexpr UINT kFirstRepeat = 400, kRepeat = 50;
// Id of the repeat timer on the tracking window; StartRepeat, RepeatTick and EndTrack all use this
// same id.
constexpr uintptr_t kRepeatTimer = 0xFFF1;

// Parts in order along the axis; kNone means outside the bar, or on the track of an inactive bar.
enum Part { kNone, kLineUp, kPageUp, kThumb, kPageDown, kLineDown };

// max is inclusive; page 0 means no proportional thumb; pos always lies between min and MaxPos
// after SetInfo or SBM_SETPOS.
struct Bar {
  int min = 0, max = 100;
  UINT page = 0;
  int pos = 0;
  int trackPos = 0;
  UINT disabled = 0;  // ESB_DISABLE_LTUP / _RTDN
};

// Only one press is tracked at a time across every bar. It is reset to its defaults when tracking
// ends or the tracked window is destroyed.
struct Track {
  HWND hwnd;        // the window that owns the bar (the control itself for SB_CTL)
  int bar = SB_CTL;
  Part part = kNone;
  bool inside = true;   // the pointer still over the pressed part
  int grab = 0;         // pointer offset within the thumb
  // The position the thumb is drawn at while dragged, sent with SB_THUMBTRACK and SB_THUMBPOSITION
  // and reported as nTrackPos.
  int dragPos = 0;
};

struct Layout {
  RECT r{};       // the bar, in the coordinates it is drawn in
  bool vert = true;
  int len = 0, arrow = 0, thumb = 0, thumbAt = 0;  // along the axis, from r's start
  // False hides the thumb, greys both arrows and leaves the whole track unthumbed.
  bool active = false;
};

struct WindowBars {
  Bar bars[2];  // SB_HORZ, SB_VERT
};

// Control entries are made on WM_NCCREATE and erased on WM_NCDESTROY.
std::unordered_map<uint32_t, Bar>& Controls() {
  static std::unordered_map<uint32_t, Bar> m;
  return m;
}
// Entries are made on demand by BarOf and erased by DropWindowScroll.
std::unordered_map<uint32_t, WindowBars>& Windows() {
  static std::unordered_map<uint32_t, WindowBars> m;
  return m;
}
Track g_track;

// SB_HORZ and SB_VERT index the window's pair; any other value but SB_CTL gives null. With make, a
// missing bar is created with the defaults 0..100 at position 0; without it, null is returned.
// Pointers into these node-based maps stay valid as other entries are added, but not once their
// own entry is erased.
Bar* BarOf(HWND h, int which, bool make) {
  if (which == SB_CTL) {
    auto& m = Controls();
    auto it = m.find(h.v);
    if (it != m.end()) return &it->second;
    return make ? &m[h.v] : nullptr;
  }
  if (which != SB_HORZ && which != SB_VERT) return nullptr;
  auto& m = Windows();
  auto it = m.find(h.v);
  if (it == m.end()) {
    if (!make) return nullptr;
    it = m.emplace(h.v, WindowBars{}).first;
  }
  return &it->second.bars[which];
}

// The last reachable position is max minus (page - 1): 0..100 with page 10 gives 91, and page 0
// gives 100. It never goes below min.
int MaxPos(const Bar& b) {
  int span = b.page > 0 ? static_cast<int>(b.page) - 1 : 0;
  return std::max(b.min, b.max - span);
}

int Clamp(const Bar& b, int p) { return std::clamp(p, b.min, MaxPos(b)); }

// Arrows take kBar each, or half the length on a short bar. The thumb is the track scaled by
// page/range, at least kMinThumb and at most the track, or kBar when page is 0. thumbAt is linear
// in the position. For a 116-pixel bar, range 0..99 and page 20, the track is 84, the thumb is 16,
// MaxPos is 80, and position 40 gives thumbAt 16 + 68 * 40 / 80 = 50.
Layout Measure(const Bar& b, RECT r, bool vert, int shownPos) {
  Layout L;
  L.r = r;
  L.vert = vert;
  L.len = vert ? r.bottom - r.top : r.right - r.left;
  L.arrow = std::min(kBar, L.len / 2);
  int track = L.len - 2 * L.arrow;
  // Active requires MaxPos above min, so span below is never zero.
  L.active = MaxPos(b) > b.min && b.disabled != ESB_DISABLE_BOTH && track >= kMinThumb;
  if (!L.active) return L;
  long long range = static_cast<long long>(b.max) - b.min + 1;
  L.thumb = b.page ? static_cast<int>(std::max<long long>(kMinThumb, track * static_cast<long long>(b.page) / range))
                   : kBar;
  L.thumb = std::min(L.thumb, track);
  int span = MaxPos(b) - b.min;
  L.thumbAt = L.arrow + static_cast<int>(static_cast<long long>(track - L.thumb) * (Clamp(b, shownPos) - b.min) / span);
  return L;
}

Part PartAt(const Layout& L, POINT p) {
  if (p.x < L.r.left || p.x >= L.r.right || p.y < L.r.top || p.y >= L.r.bottom) return kNone;
  int a = L.vert ? p.y - L.r.top : p.x - L.r.left;
  // Arrows are found even on an inactive bar; Press refuses them there.
  if (a < L.arrow) return kLineUp;
  if (a >= L.len - L.arrow) return kLineDown;
  if (!L.active) return kNone;
  if (a < L.thumbAt) return kPageUp;
  if (a < L.thumbAt + L.thumb) return kThumb;
  return kPageDown;
}

// The rectangle between from and to along the axis, taking the bar's full thickness across it.
RECT Sub(const Layout& L, int from, int to) {
  return L.vert ? RECT{L.r.left, L.r.top + from, L.r.right, L.r.top + to}
                : RECT{L.r.left + from, L.r.top, L.r.left + to, L.r.bottom};
}

// Empty rectangles are skipped; the brush is created and deleted on every call.
void FillColor(HDC dc, const RECT& r, COLORREF c) {
  if (r.right <= r.left || r.bottom <= r.top) return;
  HBRUSH b = CreateSolidBrush(c);
  FillRect(dc, &r, b);
  DeleteObject(b);
}

// The classic track: a one-pixel checker of button highlight and face.
void FillTrack(HDC dc, const RECT& r, bool pressed) {
  COLORREF a = gdi::SysColor(COLOR_BTNHIGHLIGHT), f = gdi::SysColor(COLOR_BTNFACE);
  // A pressed page area is filled solid dark instead of checkered.
  if (pressed) {
    FillColor(dc, r, gdi::SysColor(COLOR_3DDKSHADOW));
    return;
  }
  FillColor(dc, r, f);
  // The parity of x + y picks every second pixel, shifting by one on each row, with one SetPixel
  // per highlighted pixel.
  for (LONG y = r.top; y < r.bottom; ++y)
    for (LONG x = r.left + ((r.left + y) & 1); x < r.right; x += 2) SetPixel(dc, x, y, a);
}

void DrawButton(HDC dc, RECT r, bool pushed) {
  FillColor(dc, r, gdi::SysColor(COLOR_BTNFACE));
  // A pushed button is flat with a shadow frame; otherwise it gets a raised edge.
  if (pushed) {
    HBRUSH b = CreateSolidBrush(gdi::SysColor(COLOR_BTNSHADOW));
    FrameRect(dc, &r, b);
    DeleteObject(b);
  } else {
    DrawEdge(dc, &r, EDGE_RAISED, BF_RECT);
  }
}

// shownPos places the thumb, so a drag shows dragPos before the owner moves pos. A track brush
// fills page areas that are not pressed, and without one the checker is drawn. Vertical bars pass
// directions 0 and 1 to DrawArrow, horizontal bars 2 and 3.
void Paint(HDC dc, const Bar& b, RECT r, bool vert, Part pressed, int shownPos, HBRUSH track) {
  Layout L = Measure(b, r, vert, shownPos);
  // An arrow is drawn enabled only on an active bar whose own ESB_ bit is clear.
  bool upOk = L.active && !(b.disabled & ESB_DISABLE_LTUP);
  bool dnOk = L.active && !(b.disabled & ESB_DISABLE_RTDN);
  RECT up = Sub(L, 0, L.arrow), dn = Sub(L, L.len - L.arrow, L.len);
  DrawButton(dc, up, pressed == kLineUp);
  DrawButton(dc, dn, pressed == kLineDown);
  int off = 0;
  auto arrow = [&](RECT a, int dir, bool ok, bool p) {
    // A pushed arrow's glyph moves one pixel down and right.
    if (p) off = 1; else off = 0;
    RECT q{a.left + off, a.top + off, a.right + off, a.bottom + off};
    // A disabled glyph gets a highlight copy one pixel further down and right, under the grey one.
    if (!ok) DrawArrow(dc, RECT{q.left + 1, q.top + 1, q.right + 1, q.bottom + 1}, dir, gdi::SysColor(COLOR_BTNHIGHLIGHT));
    DrawArrow(dc, q, dir, ok ? gdi::SysColor(COLOR_BTNTEXT) : gdi::SysColor(COLOR_GRAYTEXT));
  };
  arrow(up, vert ? 0 : 2, upOk, pressed == kLineUp);
  arrow(dn, vert ? 1 : 3, dnOk, pressed == kLineDown);
  RECT all = Sub(L, L.arrow, L.len - L.arrow);
  if (!L.active) {
    if (track) FillRect(dc, &all, track); else FillTrack(dc, all, false);
    return;
  }
  RECT before = Sub(L, L.arrow, L.thumbAt), after = Sub(L, L.thumbAt + L.thumb, L.len - L.arrow);
  auto fill = [&](const RECT& x, bool p) {
    if (x.right <= x.left || x.bottom <= x.top) return;
    if (track && !p) FillRect(dc, &x, track); else FillTrack(dc, x, p);
  };
  fill(before, pressed == kPageUp);
  fill(after, pressed == kPageDown);
  // The thumb is never drawn pushed.
  DrawButton(dc, Sub(L, L.thumbAt, L.thumbAt + L.thumb), false);
}

// Where a window's bar lies, in window coordinates.
bool WindowBarRect(HWND h, int which, RECT* out) {
  // The client rectangle must already have been narrowed by NcScrollInsets: the vertical bar sits
  // right of it and the horizontal one below it, and the corner between them is left to
  // PaintWindowScrollBars. Returns false when the style lacks the bar or its rectangle is empty.
  WindowObj* w = Win(h);
  if (!w) return false;
  DWORD bit = which == SB_VERT ? WS_VSCROLL : WS_HSCROLL;
  if (!(w->style & bit)) return false;
  const RECT& c = w->client;
  if (which == SB_VERT) *out = RECT{c.right, c.top, c.right + kBar, c.bottom};
  else *out = RECT{c.left, c.bottom, c.right, c.bottom + kBar};
  return out->right > out->left && out->bottom > out->top;
}

void Redraw(HWND h, int which) {
  // A control is redrawn through its client area; window bars lie in the frame, so the frame is
  // invalidated.
  if (which == SB_CTL) InvalidateRect(h, nullptr, FALSE);
  else RedrawWindow(h, nullptr, HRGN(), RDW_FRAME | RDW_INVALIDATE);
}

// The message a bar sends, and to whom.
void Scroll(HWND h, int which, WORD code, int pos) {
  // A control reports to its parent, with SBS_VERT choosing WM_VSCROLL, and passes its own handle
  // in lParam; a window bar reports to the window itself. The position travels in wParam's high
  // word, cut to 16 bits.
  bool vert;
  HWND to, from;
  if (which == SB_CTL) {
    vert = (StyleOf(h) & SBS_VERT) != 0;
    to = ParentOf(h);
    from = h;
  } else {
    vert = which == SB_VERT;
    to = h;
  }
  // A control without a parent sends nothing.
  if (!to) return;
  Send(to, vert ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, static_cast<WORD>(pos)),
       static_cast<LPARAM>(from.v));
}

WORD CodeOf(Part p) {
  switch (p) {
    case kLineUp: return SB_LINEUP;
    case kLineDown: return SB_LINEDOWN;
    case kPageUp: return SB_PAGEUP;
    case kPageDown: return SB_PAGEDOWN;
    // Press and RepeatTick call this only for arrow and page parts.
    default: return SB_ENDSCROLL;
  }
}

// The bar's layout in the coordinates of the mouse messages it receives
// (the control's client area, or the window's own area for window bars).
bool LayoutFor(HWND h, int which, Layout* L, int shownPos) {
  // Creates the model if missing. For window bars it returns false while the style hides the bar.
  Bar* b = BarOf(h, which, true);
  if (which == SB_CTL) {
    RECT r;
    GetClientRect(h, &r);
    *L = Measure(*b, r, (StyleOf(h) & SBS_VERT) != 0, shownPos);
    return true;
  }
  RECT r;
  if (!WindowBarRect(h, which, &r)) return false;
  *L = Measure(*b, r, which == SB_VERT, shownPos);
  return true;
}

// The pointer in the bar's coordinates, from screen coordinates.
POINT BarPoint(HWND h, int which, POINT screen) {
  // A control's mouse points are relative to its client origin, and window bars to the window
  // origin; an unknown window returns the point unchanged.
  WindowObj* w = Win(h);
  if (!w) return screen;
  POINT o = which == SB_CTL ? ClientOrigin(w) : WindowOrigin(w);
  return POINT{screen.x - o.x, screen.y - o.y};
}

void RepeatTick(HWND h, UINT, uintptr_t id, DWORD);

// SetTimer with an id that already exists replaces that timer, which is how the first 400 ms
// interval becomes 50 ms.
void StartRepeat(HWND h, UINT ms) { SetTimer(h, kRepeatTimer, ms, RepeatTick); }

void RepeatTick(HWND h, UINT, uintptr_t, DWORD) {
  // Stops the timer once tracking has ended, moved to another window or turned into a thumb drag.
  if (g_track.hwnd != h || g_track.part == kNone || g_track.part == kThumb) {
    KillTimer(h, kRepeatTimer);
    return;
  }
  Bar* b = BarOf(h, g_track.bar, false);
  if (!b) return;
  // Page repeats stop once the thumb reaches the pointer.
  if (g_track.inside) {
    if (g_track.part == kPageUp || g_track.part == kPageDown) {
      Layout L;
      LayoutFor(h, g_track.bar, &L, b->pos);
      POINT p{};
      GetCursorPos(&p);
      p = BarPoint(h, g_track.bar, p);
      // Once the thumb has reached the pointer, the part under it is no longer the pressed page
      // part; the timer keeps running but sends nothing until the owner's position moves.
      if (PartAt(L, p) != g_track.part) {
        StartRepeat(h, kRepeat);
        return;
      }
    }
    Scroll(h, g_track.bar, CodeOf(g_track.part), 0);
  }
  // The owner's handler may have ended tracking or destroyed the window, so the timer is re-armed
  // only if neither happened.
  if (IsWindow(h) && g_track.hwnd == h) StartRepeat(h, kRepeat);
}

void Press(HWND h, int which, POINT barPt) {
  Bar* b = BarOf(h, which, true);
  Layout L;
  if (!LayoutFor(h, which, &L, b->pos)) return;
  Part p = PartAt(L, barPt);
  if (p == kNone) return;
  // Arrows that are disabled, or sit on an inactive bar, do not start tracking.
  if ((p == kLineUp && (b->disabled & ESB_DISABLE_LTUP)) || (p == kLineDown && (b->disabled & ESB_DISABLE_RTDN)) ||
      ((p == kLineUp || p == kLineDown) && !L.active))
    return;
  g_track = Track{};
  g_track.hwnd = h;
  g_track.bar = which;
  g_track.part = p;
  SetCapture(h);
  if (p == kThumb) {
    // Offset of the press inside the thumb, so the thumb does not jump: thumbAt 50 and a press at
    // 58 give grab 8.
    g_track.grab = (L.vert ? barPt.y - L.r.top : barPt.x - L.r.left) - L.thumbAt;
    g_track.dragPos = b->pos;
    b->trackPos = b->pos;
    Redraw(h, which);
    return;
  }
  // Arrow and page presses notify at once, and the first repeat comes 400 ms later if the owner
  // left tracking in place.
  Redraw(h, which);
  Scroll(h, which, CodeOf(p), 0);
  if (IsWindow(h) && g_track.hwnd == h) StartRepeat(h, kFirstRepeat);
}

void EndTrack(HWND h, bool notify) {
  if (g_track.hwnd != h) return;
  Track t = g_track;
  // g_track is cleared before ReleaseCapture, whose WM_CAPTURECHANGED calls EndTrack again; that
  // call then returns at the first check, so the closing notices are sent once.
  g_track = Track{};
  KillTimer(h, kRepeatTimer);
  if (GetCapture() == h) ReleaseCapture();
  Redraw(h, t.bar);
  if (!notify) return;
  // A thumb drag reports where it was dropped; SB_ENDSCROLL follows if the window survived.
  if (t.part == kThumb) Scroll(h, t.bar, SB_THUMBPOSITION, t.dragPos);
  if (IsWindow(h)) Scroll(h, t.bar, SB_ENDSCROLL, 0);
}

void Move(HWND h, POINT barPt) {
  Bar* b = BarOf(h, g_track.bar, false);
  if (!b) return;
  Layout L;
  // While dragging, the layout uses dragPos so the thumb tested is the thumb drawn.
  if (!LayoutFor(h, g_track.bar, &L, g_track.part == kThumb ? g_track.dragPos : b->pos)) return;
  if (g_track.part != kThumb) {
    // Arrows count as held only while the pointer is over them; page parts count anywhere on the
    // bar, and RepeatTick stops sending once the thumb meets the pointer.
    bool in = PartAt(L, barPt) == g_track.part ||
              ((g_track.part == kPageUp || g_track.part == kPageDown) && PartAt(L, barPt) != kNone);
    if (in != g_track.inside) {
      g_track.inside = in;
      Redraw(h, g_track.bar);
    }
    return;
  }
  // Free travel of the thumb, in pixels.
  int track = L.len - 2 * L.arrow - L.thumb;
  int at = (L.vert ? barPt.y - L.r.top : barPt.x - L.r.left) - g_track.grab - L.arrow;
  at = std::clamp(at, 0, std::max(0, track));
  int span = MaxPos(*b) - b->min;
  // Rounds to the nearest position: with travel 68, span 80, pointer 58 and grab 8, at is 34 and
  // (34 * 80 + 34) / 68 gives 40.
  int pos = b->min + (track > 0 ? static_cast<int>((static_cast<long long>(at) * span + track / 2) / track) : 0);
  // SB_THUMBTRACK is sent only when the position changes.
  if (pos == g_track.dragPos) return;
  g_track.dragPos = pos;
  b->trackPos = pos;
  Redraw(h, g_track.bar);
  Scroll(h, g_track.bar, SB_THUMBTRACK, pos);
}

int SetInfo(HWND h, int which, const SCROLLINFO* si, BOOL redraw) {
  Bar* b = BarOf(h, which, true);
  if (si->fMask & SIF_RANGE) {
    b->min = si->nMin;
    // A max below min is raised to min.
    b->max = std::max(si->nMin, si->nMax);
  }
  // The page is capped at the range size, e.g. 101 for 0..100.
  if (si->fMask & SIF_PAGE) b->page = std::min<UINT>(si->nPage, static_cast<UINT>(b->max - b->min + 1));
  if (si->fMask & SIF_POS) b->pos = si->nPos;
  // The position is clamped even without SIF_POS, so a new range or page pulls it in: pos 95 with
  // page 10 on 0..100 becomes 91.
  b->pos = Clamp(*b, b->pos);
  if (redraw) Redraw(h, which);
  return b->pos;
}

LRESULT CALLBACK_ScrollBar(HWND h, UINT m, WPARAM w, LPARAM l) {
  switch (m) {
    case WM_NCCREATE: BarOf(h, SB_CTL, true); break;
    case WM_NCDESTROY:
      // Drops tracking for this control so later timer ticks and mouse messages do not act on its
      // handle.
      if (g_track.hwnd == h) g_track = Track{};
      Controls().erase(h.v);
      break;
    case WM_ERASEBKGND: return 1;
    case WM_PAINT:
    case WM_PRINTCLIENT: {
      PaintScope ps(h, m, w);
      Bar* b = BarOf(h, SB_CTL, true);
      // The brush comes from the parent's WM_CTLCOLORSCROLLBAR handling.
      HBRUSH br = CtlColor(h, ps.dc, WM_CTLCOLORSCROLLBAR);
      // The parent's own brush fills the track; the system's gives the classic checker.
      auto* bo = registry::Get<gdi::BrushObj>(br.v, ObjKind::Brush);
      // A brush of plain button-face color is dropped so Paint draws the checker.
      if (bo && bo->color == gdi::SysColor(COLOR_BTNFACE)) br = HBRUSH();
      // Fetched again because the parent's handler has run in between.
      b = BarOf(h, SB_CTL, true);
      Part pressed = g_track.hwnd == h && g_track.inside ? g_track.part : kNone;
      int shown = g_track.hwnd == h && g_track.part == kThumb ? g_track.dragPos : b->pos;
      // A disabled control paints a copy with both arrows disabled, leaving the model unchanged.
      if (!IsWindowEnabled(h)) {
        Bar off = *b;
        off.disabled = ESB_DISABLE_BOTH;
        Paint(ps.dc, off, ps.client, (StyleOf(h) & SBS_VERT) != 0, kNone, shown, br);
      } else {
        Paint(ps.dc, *b, ps.client, (StyleOf(h) & SBS_VERT) != 0, pressed == kThumb ? kNone : pressed, shown, br);
      }
      return 0;
    }
    case WM_LBUTTONDOWN:
    // A double click counts as another press, so quick clicks each scroll.
    case WM_LBUTTONDBLCLK:
      Press(h, SB_CTL, POINT{GET_X_LPARAM(l), GET_Y_LPARAM(l)});
      return 0;
    case WM_MOUSEMOVE:
      if (g_track.hwnd == h) Move(h, POINT{GET_X_LPARAM(l), GET_Y_LPARAM(l)});
      return 0;
    case WM_LBUTTONUP:
      EndTrack(h, true);
      return 0;
    case WM_CAPTURECHANGED:
      // lParam is the window gaining the capture. Losing it to another window ends tracking with
      // the closing notices.
      if (g_track.hwnd == h && HWND(static_cast<uint32_t>(l)) != h) EndTrack(h, true);
      return 0;
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    // Keys on the wrong axis are ignored. Each key sends its code and then SB_ENDSCROLL, and the
    // owner moves the position.
    case WM_KEYDOWN: {
      WORD code;
      bool vert = (StyleOf(h) & SBS_VERT) != 0;
      switch (static_cast<int>(w)) {
        case VK_UP: if (!vert) return 0; code = SB_LINEUP; break;
        case VK_LEFT: if (vert) return 0; code = SB_LINEUP; break;
        case VK_DOWN: if (!vert) return 0; code = SB_LINEDOWN; break;
        case VK_RIGHT: if (vert) return 0; code = SB_LINEDOWN; break;
        case VK_PRIOR: code = SB_PAGEUP; break;
        case VK_NEXT: code = SB_PAGEDOWN; break;
        case VK_HOME: code = SB_TOP; break;
        case VK_END: code = SB_BOTTOM; break;
        default: return 0;
      }
      Scroll(h, SB_CTL, code, 0);
      if (IsWindow(h)) Scroll(h, SB_CTL, SB_ENDSCROLL, 0);
      return 0;
    }
    case WM_ENABLE: InvalidateRect(h, nullptr, FALSE); return 0;
    case SBM_SETPOS: {
      Bar* b = BarOf(h, SB_CTL, true);
      int old = b->pos;
      // Clamped to the reachable range: 200 on 0..100 with page 10 becomes 91. The previous
      // position is returned.
      b->pos = Clamp(*b, static_cast<int>(w));
      if (l) Redraw(h, SB_CTL);
      return old;
    }
    case SBM_GETPOS: return BarOf(h, SB_CTL, true)->pos;
    case SBM_SETRANGE:
    case SBM_SETRANGEREDRAW: {
      SCROLLINFO si;
      si.fMask = SIF_RANGE;
      si.nMin = static_cast<int>(w);
      si.nMax = static_cast<int>(l);
      int old = BarOf(h, SB_CTL, true)->pos;
      // The previous position is returned; SetInfo may clamp the position into the new range.
      SetInfo(h, SB_CTL, &si, m == SBM_SETRANGEREDRAW);
      return old;
    }
    case SBM_GETRANGE: {
      Bar* b = BarOf(h, SB_CTL, true);
      if (auto* p = reinterpret_cast<int*>(w)) *p = b->min;
      if (auto* p = reinterpret_cast<int*>(l)) *p = b->max;
      return 0;
    }
    case SBM_SETSCROLLINFO: {
      auto* si = reinterpret_cast<const SCROLLINFO*>(l);
      if (!si) return 0;
      return SetInfo(h, SB_CTL, si, static_cast<BOOL>(w));
    }
    case SBM_GETSCROLLINFO: {
      auto* si = reinterpret_cast<SCROLLINFO*>(l);
      if (!si) return FALSE;
      Bar* b = BarOf(h, SB_CTL, true);
      if (si->fMask & SIF_RANGE) { si->nMin = b->min; si->nMax = b->max; }
      if (si->fMask & SIF_PAGE) si->nPage = b->page;
      if (si->fMask & SIF_POS) si->nPos = b->pos;
      if (si->fMask & SIF_TRACKPOS) si->nTrackPos = g_track.hwnd == h ? g_track.dragPos : b->pos;
      return TRUE;
    }
    case SBM_ENABLE_ARROWS:
      // Only the two arrow bits are kept.
      BarOf(h, SB_CTL, true)->disabled = static_cast<UINT>(w) & ESB_DISABLE_BOTH;
      Redraw(h, SB_CTL);
      return TRUE;
  }
  return DefWindowProc(h, m, w, l);
}

}  // namespace

void RegisterScrollBar() { RegisterControlClass("ScrollBar", CALLBACK_ScrollBar, CS_DBLCLKS); }

// Each bar the style asks for takes kBar pixels from the client rectangle, but only when that side
// is at least kBar long.
void NcScrollInsets(HWND, DWORD style, RECT* c) {
  if ((style & WS_VSCROLL) && c->right - c->left >= kBar) c->right -= kBar;
  if ((style & WS_HSCROLL) && c->bottom - c->top >= kBar) c->bottom -= kBar;
}

// SB_HORZ and SB_VERT are 0 and 1, so they serve as the array indices.
void PaintWindowScrollBars(HWND h, HDC dc) {
  Bar* bars[2] = {BarOf(h, SB_HORZ, true), BarOf(h, SB_VERT, true)};
  RECT r[2];
  bool has[2] = {WindowBarRect(h, SB_HORZ, &r[0]), WindowBarRect(h, SB_VERT, &r[1])};
  for (int i = 0; i < 2; ++i) {
    if (!has[i]) continue;
    bool tracked = g_track.hwnd == h && g_track.bar == i;
    Part pressed = tracked && g_track.inside && g_track.part != kThumb ? g_track.part : kNone;
    int shown = tracked && g_track.part == kThumb ? g_track.dragPos : bars[i]->pos;
    Paint(dc, *bars[i], r[i], i == SB_VERT, pressed, shown, HBRUSH());
  }
  // Where both bars meet, the square right of the horizontal bar and below the vertical one is
  // filled with button face.
  if (has[0] && has[1]) FillColor(dc, RECT{r[1].left, r[0].top, r[1].right, r[0].bottom}, gdi::SysColor(COLOR_BTNFACE));
}

// The vertical bar is tested first; 0 means neither bar was hit.
int NcScrollHit(HWND h, POINT screen) {
  WindowObj* w = Win(h);
  if (!w) return 0;
  POINT o = WindowOrigin(w);
  POINT p{screen.x - o.x, screen.y - o.y};
  RECT r;
  if (WindowBarRect(h, SB_VERT, &r) && PtInRect(&r, p)) return HTVSCROLL;
  if (WindowBarRect(h, SB_HORZ, &r) && PtInRect(&r, p)) return HTHSCROLL;
  return 0;
}

void NcScrollPress(HWND h, int hit, POINT screen) {
  // Any hit other than HTVSCROLL is treated as the horizontal bar.
  int which = hit == HTVSCROLL ? SB_VERT : SB_HORZ;
  Press(h, which, BarPoint(h, which, screen));
}

// Returns true when the message belongs to a press on one of h's window bars, so the caller skips
// its own handling.
bool NcScrollMouse(HWND h, UINT msg, LPARAM l) {
  if (g_track.hwnd != h || g_track.bar == SB_CTL) return false;
  if (msg == WM_CAPTURECHANGED) {
    if (HWND(static_cast<uint32_t>(l)) != h) EndTrack(h, true);
    return true;
  }
  WindowObj* w = Win(h);
  if (!w) return false;
  // Client coordinates to window coordinates.
  POINT p{GET_X_LPARAM(l) + w->client.left, GET_Y_LPARAM(l) + w->client.top};
  if (msg == WM_MOUSEMOVE) Move(h, p);
  else if (msg == WM_LBUTTONUP) EndTrack(h, true);
  return true;
}

void DropWindowScroll(HWND h) {
  Windows().erase(h.v);
  if (g_track.hwnd == h) g_track = Track{};
}

// True while any press on h's bars, or on h as a control, is tracked.
bool TrackingScroll(HWND h) { return g_track.hwnd == h; }

}  // namespace plat::user::ctl

namespace plat {

using namespace user;

int SetScrollInfo(HWND hwnd, int bar, const SCROLLINFO* si, BOOL redraw) {
  if (!WinArg(hwnd, Desk::Refused)) return 0;
  if (!si) return Fail(ERROR_INVALID_PARAMETER, 0);
  // Controls get SBM_SETSCROLLINFO; window bars are changed directly. The result is the clamped
  // position.
  if (bar == SB_CTL) return static_cast<int>(SendMessage(hwnd, SBM_SETSCROLLINFO, redraw, reinterpret_cast<LPARAM>(si)));
  if (bar != SB_HORZ && bar != SB_VERT) return Fail(ERROR_INVALID_PARAMETER, 0);
  return ctl::SetInfo(hwnd, bar, si, redraw);
}

BOOL GetScrollInfo(HWND hwnd, int bar, SCROLLINFO* si) {
  if (!WinArg(hwnd, Desk::Refused)) return FALSE;
  if (!si) return Fail(ERROR_INVALID_PARAMETER, FALSE);
  if (bar == SB_CTL) return static_cast<BOOL>(SendMessage(hwnd, SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(si)));
  if (bar != SB_HORZ && bar != SB_VERT) return Fail(ERROR_INVALID_PARAMETER, FALSE);
  // A missing model is created, so an untouched bar reports 0..100 at position 0.
  ctl::Bar* b = ctl::BarOf(hwnd, bar, true);
  if (si->fMask & SIF_RANGE) { si->nMin = b->min; si->nMax = b->max; }
  if (si->fMask & SIF_PAGE) si->nPage = b->page;
  if (si->fMask & SIF_POS) si->nPos = b->pos;
  if (si->fMask & SIF_TRACKPOS)
    si->nTrackPos = ctl::g_track.hwnd == hwnd && ctl::g_track.bar == bar ? ctl::g_track.dragPos : b->pos;
  return TRUE;
}

int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw) {
  SCROLLINFO si;
  si.fMask = SIF_POS;
  // Reads the old position first, because SetScrollInfo returns the new one.
  if (!GetScrollInfo(hwnd, bar, &si)) return 0;
  int old = si.nPos;
  si.nPos = pos;
  SetScrollInfo(hwnd, bar, &si, redraw);
  return old;
}

int GetScrollPos(HWND hwnd, int bar) {
  SCROLLINFO si;
  si.fMask = SIF_POS;
  return GetScrollInfo(hwnd, bar, &si) ? si.nPos : 0;
}

BOOL SetScrollRange(HWND hwnd, int bar, int min, int max, BOOL redraw) {
  SCROLLINFO si;
  // SetInfo raises a max below min to min.
  si.fMask = SIF_RANGE;
  si.nMin = min;
  si.nMax = max;
  if (!WinArg(hwnd, Desk::Refused)) return FALSE;
  SetScrollInfo(hwnd, bar, &si, redraw);
  return TRUE;
}

BOOL GetScrollRange(HWND hwnd, int bar, int* min, int* max) {
  SCROLLINFO si;
  si.fMask = SIF_RANGE;
  if (!GetScrollInfo(hwnd, bar, &si)) return FALSE;
  if (min) *min = si.nMin;
  if (max) *max = si.nMax;
  return TRUE;
}

BOOL ShowScrollBar(HWND hwnd, int bar, BOOL show) {
  WindowObj* w = WinArg(hwnd, Desk::Refused);
  if (!w) return FALSE;
  // A control is simply shown or hidden.
  if (bar == SB_CTL) return ShowWindow(hwnd, show ? SW_SHOW : SW_HIDE), TRUE;
  DWORD bits = bar == SB_HORZ ? WS_HSCROLL : bar == SB_VERT ? WS_VSCROLL : bar == SB_BOTH ? WS_HSCROLL | WS_VSCROLL : 0;
  if (!bits) return Fail(ERROR_INVALID_PARAMETER, FALSE);
  DWORD style = show ? (w->style | bits) : (w->style & ~bits);
  // Nothing changes when the style already matches.
  if (style == w->style) return TRUE;
  w->style = style;
  // SWP_FRAMECHANGED makes the window recompute its frame, so the client area grows or shrinks for
  // the bar.
  SetWindowPos(hwnd, HWND(), 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  return TRUE;
}

BOOL EnableScrollBar(HWND hwnd, UINT bar, UINT arrows) {
  if (!WinArg(hwnd, Desk::Refused)) return FALSE;
  // Only the two arrow bits are kept.
  arrows &= ESB_DISABLE_BOTH;
  if (bar == static_cast<UINT>(SB_CTL)) return static_cast<BOOL>(SendMessage(hwnd, SBM_ENABLE_ARROWS, arrows, 0));
  for (int b : {SB_HORZ, SB_VERT}) {
    if (bar != static_cast<UINT>(b) && bar != static_cast<UINT>(SB_BOTH)) continue;
    ctl::BarOf(hwnd, b, true)->disabled = arrows;
    ctl::Redraw(hwnd, b);
  }
  // Bar values above SB_BOTH change nothing and fail.
  return bar <= static_cast<UINT>(SB_BOTH) ? TRUE : Fail(ERROR_INVALID_PARAMETER, FALSE);
}

}  // namespace plat
