// "tooltips_class32": a topmost popup that shows a tool's text after the
// initial delay while the pointer rests over the tool, and hides on leave,
// on a press or after the auto-pop delay. Tools added with TTF_SUBCLASS are
// watched through the window subclass chain; others take TTM_RELAYEVENT.
// The tip sits below the pointer, or centred below the tool with
// TTF_CENTERTIP; text wraps at TTM_SETMAXTIPWIDTH when one is set.
#include <algorithm>

#include "platform/gdi/gdi_shared.h"
#include "platform/user/controls/controls_internal.h"

namespace plat::user::ctl {
namespace {

// kShowTimer fires after the initial or reshow delay to open the tip; kPopTimer fires after the
// auto-pop delay to close it.
constexpr uintptr_t kShowTimer = 1, kPopTimer = 2;
// Inner margin between the one-pixel frame and the text; Show and Paint both add it on every side.
constexpr int kPad = 3;
constexpr int kDefaultInitial = 500;  // GetDoubleClickTime()
// Upper bound, in milliseconds, for any delay set through TTM_SETDELAYTIME.
constexpr LRESULT kMaxDelay = 32767;

// A tool is keyed by the pair hwnd and id. With TTF_IDISHWND the id holds a window handle whose
// whole client area is the tool, and rect is ignored.
struct Tool {
  UINT flags = 0;
  HWND hwnd;
  uintptr_t id = 0;
  RECT rect{};
  std::string text;
};

struct TipData {
  std::vector<Tool> tools;
  int initial = kDefaultInitial, autopop = kDefaultInitial * 10, reshow = kDefaultInitial / 5;
  // -1 means no width limit, so text is drawn on a single line.
  int maxWidth = -1;
  bool active = true;
  // Index into tools, or -1; Relay, Hide, TTM_DELTOOL and the pop timer keep it in range as tools
  // are added and removed.
  int current = -1;  // the tool under the pointer
  bool shown = false;
  HFONT font;
};

PerWindow<TipData>& Data() {
  static PerWindow<TipData> d;
  return d;
}

// Tool windows added with TTF_SUBCLASS pass their mouse messages on here.
LRESULT CALLBACK_ToolHook(HWND h, UINT m, WPARAM w, LPARAM l, uintptr_t, uintptr_t ref);

// The tool's area in screen coordinates.
RECT ToolRect(const Tool& t) {
  RECT r = t.rect;
  // rect is in the client coordinates of the tool window, so both corners are mapped to the screen
  // through that same window.
  HWND win = (t.flags & TTF_IDISHWND) ? HWND(static_cast<uint32_t>(t.id)) : t.hwnd;
  if (t.flags & TTF_IDISHWND) {
    GetClientRect(win, &r);
  }
  POINT a{r.left, r.top}, b{r.right, r.bottom};
  ClientToScreen(win, &a);
  ClientToScreen(win, &b);
  return RECT{a.x, a.y, b.x, b.y};
}

HWND ToolWindow(const Tool& t) { return (t.flags & TTF_IDISHWND) ? HWND(static_cast<uint32_t>(t.id)) : t.hwnd; }

int FindTool(const TipData& d, HWND hwnd, uintptr_t id) {
  for (size_t i = 0; i < d.tools.size(); ++i)
    if (d.tools[i].hwnd == hwnd && d.tools[i].id == id) return static_cast<int>(i);
  return -1;
}

// A set maximum width switches the text to word wrapping; otherwise it stays on one line.
UINT TextFormat(HWND tip, const TipData& d) {
  UINT f = (StyleOf(tip) & TTS_NOPREFIX) ? DT_NOPREFIX : 0;
  return f | (d.maxWidth >= 0 ? DT_WORDBREAK : DT_SINGLELINE);
}

void Hide(HWND tip) {
  TipData* d = Data().Get(tip);
  if (!d) return;
  KillTimer(tip, kShowTimer);
  KillTimer(tip, kPopTimer);
  // Clearing current makes the next mouse move over any tool count as a change, so a new show
  // timer starts.
  d->current = -1;
  if (d->shown) {
    d->shown = false;
    ShowWindow(tip, SW_HIDE);
  }
}

void Show(HWND tip) {
  TipData* d = Data().Get(tip);
  if (!d || d->current < 0 || d->current >= static_cast<int>(d->tools.size())) return;
  const Tool& t = d->tools[static_cast<size_t>(d->current)];
  if (t.text.empty()) return;
  // Unless TTS_ALWAYSTIP is set, nothing is shown while the tool's top-level window is inactive.
  if (!(StyleOf(tip) & TTS_ALWAYSTIP)) {
    HWND top = TopLevelOf(ToolWindow(t));
    if (GetActiveWindow() != top) return;
  }
  HDC dc = CreateCompatibleDC(HDC());
  HGDIOBJ of = SelectObject(dc, d->font ? d->font : HFONT(GetStockObject(DEFAULT_GUI_FONT).v));
  // The text is measured against the wrap width minus padding and frame; with a maximum width of
  // 200 that gives 200 - 6 - 2 = 192, and never less than 1. With no limit, 10000 stands in as an
  // unbounded line.
  RECT r{0, 0, d->maxWidth >= 0 ? std::max(1, d->maxWidth - 2 * kPad - 2) : 10000, 0};
  DrawText(dc, t.text.c_str(), -1, &r, TextFormat(tip, *d) | DT_CALCRECT);
  SelectObject(dc, of);
  DeleteDC(dc);
  // Adds back the padding and one-pixel frame on each side, matching the inset Paint uses.
  int w = (r.right - r.left) + 2 * kPad + 2, hgt = (r.bottom - r.top) + 2 * kPad + 2;
  RECT tool = ToolRect(t);
  POINT p{};
  GetCursorPos(&p);
  // By default the tip sits 20 pixels below the pointer; TTF_CENTERTIP instead centres it under
  // the tool, two pixels below its bottom edge.
  int x = p.x, y = p.y + 20;
  if (t.flags & TTF_CENTERTIP) {
    x = (tool.left + tool.right) / 2 - w / 2;
    y = tool.bottom + 2;
  }
  WindowObj* desk = Win(S().desktop);
  // Keeps the tip horizontally on the desktop. If it would run off the bottom, it flips to sit
  // above the pointer or the tool.
  x = std::clamp(x, 0, std::max(0, static_cast<int>(desk->rect.right) - w));
  if (y + hgt > desk->rect.bottom) y = (t.flags & TTF_CENTERTIP ? tool.top : p.y) - hgt - 2;
  d->shown = true;
  SetWindowPos(tip, HWND_TOPMOST, x, y, w, hgt, SWP_NOACTIVATE | SWP_SHOWWINDOW);
  InvalidateRect(tip, nullptr, FALSE);
  // The data is looked up again rather than reusing d, so no pop timer is set if the tip's data is
  // gone after the window calls.
  if ((d = Data().Get(tip))) SetTimer(tip, kPopTimer, static_cast<UINT>(d->autopop), nullptr);
}

// The pointer over a tool window (screen point): start, keep or end a tip.
void Relay(HWND tip, HWND window, UINT msg, POINT screen) {
  TipData* d = Data().Get(tip);
  if (!d || !d->active) return;
  // Any press, wheel or leave closes the tip and cancels a pending show.
  if (msg == WM_LBUTTONDOWN || msg == WM_RBUTTONDOWN || msg == WM_MBUTTONDOWN || msg == WM_MOUSELEAVE ||
      msg == WM_LBUTTONDBLCLK || msg == WM_MOUSEWHEEL) {
    Hide(tip);
    return;
  }
  if (msg != WM_MOUSEMOVE) return;
  int over = -1;
  for (size_t i = 0; i < d->tools.size(); ++i) {
    if (ToolWindow(d->tools[i]) != window) continue;
    RECT r = ToolRect(d->tools[i]);
    // With overlapping tools, the last one added that contains the point wins.
    if (PtInRect(&r, screen)) over = static_cast<int>(i);
  }
  // Staying over the same tool, or over no tool as before, leaves the timers untouched, so small
  // moves do not restart the delay.
  if (over == d->current) return;
  bool wasShown = d->shown;
  Hide(tip);
  d = Data().Get(tip);
  if (!d || over < 0) return;
  d->current = over;
  // If a tip was already up, the shorter reshow delay applies: with defaults, 100 ms instead of
  // 500 ms.
  SetTimer(tip, kShowTimer, static_cast<UINT>(wasShown ? d->reshow : d->initial), nullptr);
  TRACKMOUSEEVENT tme;
  tme.dwFlags = TME_LEAVE;
  tme.hwndTrack = window;
  // Requests WM_MOUSELEAVE from the tool window so leaving it hides the tip, even if no further
  // move reaches a tool.
  TrackMouseEvent(&tme);
}

LRESULT CALLBACK_ToolHook(HWND h, UINT m, WPARAM w, LPARAM l, uintptr_t, uintptr_t ref) {
  // The subclass reference data carries the tooltip window handle set in TTM_ADDTOOL.
  HWND tip(static_cast<uint32_t>(ref));
  switch (m) {
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_MOUSELEAVE: {
      POINT p{GET_X_LPARAM(l), GET_Y_LPARAM(l)};
      // Mouse coordinates arrive in the tool window's client space and Relay compares in screen
      // space.
      ClientToScreen(h, &p);
      if (IsWindow(tip)) Relay(tip, h, m, p);
      break;
    }
    // Unhooks as the tool window goes away, so the chain no longer routes to this tooltip.
    case WM_NCDESTROY: RemoveWindowSubclass(h, CALLBACK_ToolHook, tip.v); break;
  }
  return DefSubclassProc(h, m, w, l);
}

void Paint(HWND h, HDC dc, RECT rc) {
  TipData* d = Data().Get(h);
  if (!d) return;
  HBRUSH bg = CreateSolidBrush(gdi::SysColor(COLOR_INFOBK));
  FillRect(dc, &rc, bg);
  DeleteObject(bg);
  FrameRect(dc, &rc, GetSysColorBrush(COLOR_WINDOWFRAME));
  // The frame and background are still painted with no current tool, and only the text is skipped.
  if (d->current < 0 || d->current >= static_cast<int>(d->tools.size())) return;
  HGDIOBJ of = SelectObject(dc, d->font ? d->font : HFONT(GetStockObject(DEFAULT_GUI_FONT).v));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, gdi::SysColor(COLOR_INFOTEXT));
  RECT tr{rc.left + 1 + kPad, rc.top + 1 + kPad, rc.right - 1 - kPad, rc.bottom - 1 - kPad};
  DrawText(dc, d->tools[static_cast<size_t>(d->current)].text.c_str(), -1, &tr, TextFormat(h, *d));
  SelectObject(dc, of);
}

LRESULT CALLBACK_Tooltip(HWND h, UINT m, WPARAM w, LPARAM l) {
  TipData* d = Data().Get(h);
  switch (m) {
    case WM_NCCREATE: {
      // Always a topmost popup, whatever the creator asked.
      if (WindowObj* o = Win(h)) {
        // Child and visible styles are stripped and the window is made a topmost, non-activating
        // tool popup before the rest of creation uses its style.
        o->style = (o->style & ~(WS_CHILD | WS_VISIBLE)) | WS_POPUP;
        o->exStyle |= WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE;
      }
      Data().Make(h);
      return TRUE;
    }
    case WM_NCDESTROY:
      if (d)
        for (const Tool& t : d->tools)
          if (t.flags & TTF_SUBCLASS) RemoveWindowSubclass(ToolWindow(t), CALLBACK_ToolHook, h.v);
      Data().Drop(h);
      break;
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    // The tip never takes the mouse, so the pointer over the tip still reaches the tool window
    // below it.
    case WM_NCHITTEST: return HTTRANSPARENT;
    case WM_ERASEBKGND: return 1;
    case WM_PAINT:
    case WM_PRINTCLIENT: {
      PaintScope ps(h, m, w);
      Paint(h, ps.dc, ps.client);
      return 0;
    }
    case WM_TIMER:
      if (w == kShowTimer) {
        KillTimer(h, kShowTimer);
        // The pointer may have left the tool without a mouse message reaching the tool window, so
        // it is checked again when the timer fires.
        if (d && d->current >= 0) {
          // still over the tool?
          POINT p{};
          GetCursorPos(&p);
          RECT r = ToolRect(d->tools[static_cast<size_t>(d->current)]);
          if (PtInRect(&r, p)) Show(h);
          else Hide(h);
        }
      } else if (w == kPopTimer) {
        Hide(h);
        // stays hidden until the pointer moves to another tool
        if ((d = Data().Get(h)) && d->current < 0) {
          POINT p{};
          GetCursorPos(&p);
          for (size_t i = 0; i < d->tools.size(); ++i) {
            RECT r = ToolRect(d->tools[i]);
            if (PtInRect(&r, p)) d->current = static_cast<int>(i);
          }
        }
      }
      return 0;
    case WM_SETFONT:
      if (d) d->font = HFONT(static_cast<uint32_t>(w));
      return 0;
    case WM_GETFONT: return d ? static_cast<LRESULT>(d->font.v) : 0;
    case TTM_ADDTOOL: {
      auto* ti = reinterpret_cast<const TOOLINFO*>(l);
      if (!d || !ti) return FALSE;
      HWND win = (ti->uFlags & TTF_IDISHWND) ? HWND(static_cast<uint32_t>(ti->uId)) : ti->hwnd;
      // The window that will receive the tip's mouse messages must exist before the tool is
      // stored.
      if (!IsWindow(win)) return FALSE;
      Tool t;
      t.flags = ti->uFlags;
      t.hwnd = ti->hwnd;
      t.id = ti->uId;
      t.rect = ti->rect;
      t.text = ti->lpszText ? ti->lpszText : "";
      int at = FindTool(*d, t.hwnd, t.id);
      // Adding a tool with an existing hwnd and id replaces that entry in place instead of
      // duplicating it.
      if (at >= 0) d->tools[static_cast<size_t>(at)] = t;
      else d->tools.push_back(t);
      if (t.flags & TTF_SUBCLASS) SetWindowSubclass(win, CALLBACK_ToolHook, h.v, h.v);
      return TRUE;
    }
    case TTM_DELTOOL: {
      auto* ti = reinterpret_cast<const TOOLINFO*>(l);
      if (!d || !ti) return 0;
      int at = FindTool(*d, ti->hwnd, ti->uId);
      if (at < 0) return 0;
      if (d->current == at) Hide(h);
      if ((d = Data().Get(h))) {
        Tool t = d->tools[static_cast<size_t>(at)];
        d->tools.erase(d->tools.begin() + at);
        // Later tools shift down one slot, so current follows: with current at 3, deleting tool 1
        // leaves current at 2.
        if (d->current > at) --d->current;
        if (t.flags & TTF_SUBCLASS) RemoveWindowSubclass(ToolWindow(t), CALLBACK_ToolHook, h.v);
      }
      return 0;
    }
    case TTM_NEWTOOLRECT:
    case TTM_UPDATETIPTEXT: {
      auto* ti = reinterpret_cast<const TOOLINFO*>(l);
      if (!d || !ti) return 0;
      int at = FindTool(*d, ti->hwnd, ti->uId);
      if (at < 0) return 0;
      if (m == TTM_NEWTOOLRECT) d->tools[static_cast<size_t>(at)].rect = ti->rect;
      else d->tools[static_cast<size_t>(at)].text = ti->lpszText ? ti->lpszText : "";
      // A visible tip for this tool is shown again, which measures and places it anew with the
      // changed text or rectangle.
      if (d->shown && d->current == at) Show(h);
      return 0;
    }
    case TTM_GETTOOLCOUNT: return d ? static_cast<LRESULT>(d->tools.size()) : 0;
    case TTM_RELAYEVENT: {
      auto* msg = reinterpret_cast<const MSG*>(l);
      if (!msg) return 0;
      POINT p{GET_X_LPARAM(msg->lParam), GET_Y_LPARAM(msg->lParam)};
      // The relayed message's point is in client coordinates of msg->hwnd, and Relay works in
      // screen coordinates.
      ClientToScreen(msg->hwnd, &p);
      Relay(h, msg->hwnd, msg->message, p);
      return 0;
    }
    case TTM_ACTIVATE:
      if (d) {
        d->active = w != 0;
        if (!d->active) Hide(h);
      }
      return 0;
    case TTM_POP: Hide(h); return 0;
    case TTM_SETDELAYTIME: {
      if (!d) return 0;
      // The low 32 bits of lParam are read as signed; any negative value restores the default for
      // the chosen delay, and other values are capped at kMaxDelay.
      long long v0 = static_cast<int32_t>(l);
      bool reset = v0 < 0;
      int v = static_cast<int>(std::min<long long>(v0, kMaxDelay));
      v = std::clamp(v, 0, static_cast<int>(kMaxDelay));
      switch (w) {
        case TTDT_AUTOMATIC:
          if (reset) v = kDefaultInitial;
          d->initial = v;
          // TTDT_AUTOMATIC derives all three delays from one value: 500 gives initial 500,
          // auto-pop 5000 and reshow 100.
          d->autopop = v * 10;
          d->reshow = v / 5;
          break;
        case TTDT_INITIAL: d->initial = reset ? kDefaultInitial : v; break;
        case TTDT_AUTOPOP: d->autopop = reset ? kDefaultInitial * 10 : v; break;
        case TTDT_RESHOW: d->reshow = reset ? kDefaultInitial / 5 : v; break;
      }
      return 0;
    }
    case TTM_GETDELAYTIME:
      if (!d) return 0;
      switch (w) {
        case TTDT_INITIAL:
        case TTDT_AUTOMATIC: return d->initial;
        case TTDT_AUTOPOP: return d->autopop;
        case TTDT_RESHOW: return d->reshow;
      }
      return 0;
    case TTM_SETMAXTIPWIDTH: {
      if (!d) return 0;
      int old = d->maxWidth;
      // Returns the previous width; a negative value turns wrapping off again.
      d->maxWidth = static_cast<int>(static_cast<int32_t>(l));
      return old;
    }
    case TTM_GETMAXTIPWIDTH: return d ? d->maxWidth : -1;
  }
  return DefWindowProc(h, m, w, l);
}

}  // namespace

void RegisterTooltip() { RegisterControlClass("tooltips_class32", CALLBACK_Tooltip, CS_DROPSHADOW); }

}  // namespace plat::user::ctl
