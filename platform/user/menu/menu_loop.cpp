// The menu loop: the bar (mouse, Alt and F10, arrows, Enter, Esc, mnemonics)
// and TrackPopupMenu(Ex). The loop pumps messages like any modal loop; while
// it runs, DispatchMessage hands mouse and keyboard input to MenuFilter, so
// nested pumps drive the menu too. Messages to the owner follow the
// owner-draw protocol: WM_ENTERMENULOOP, WM_INITMENU (bar), WM_MENUSELECT,
// WM_INITMENUPOPUP before each popup, the popup window's creation,
// WM_MEASUREITEM and WM_DRAWITEM, WM_MENUCHAR, then WM_MENUSELECT(0xFFFF, 0),
// the popups' hiding and destruction, WM_EXITMENULOOP and WM_COMMAND.
#include <algorithm>

#include "platform/gdi/gdi.h"
#include "platform/user/menu/menu_internal.h"

namespace plat {
namespace user {
namespace menu {

namespace {

// Local rectangle shift used to turn layout rectangles (window or client coordinates) into screen
// coordinates.
void OffsetRect(RECT* r, LONG dx, LONG dy) {
  r->left += dx;
  r->right += dx;
  r->top += dy;
  r->bottom += dy;
}

// One open menu. In a bar loop, level 0 is the bar itself. Each later level is the popup opened
// from the previous level's selected item. sel is -1 for no selection.
struct Level {
  HMENU menu;
  HWND wnd;  // the popup window; 0 for the bar
  int sel = -1;
  std::vector<HWND> shadow;
};

// All state of the single menu loop. done and the result are set only through End. The loop
// unwinds later, in Run.
struct Loop {
  bool active = false, done = false;
  HWND owner;
  bool bar = false;
  UINT flags = 0;
  bool notify = true;
  std::vector<Level> levels;
  bool chose = false;
  UINT chosen = 0;
};
Loop g;

LRESULT Notify(UINT msg, WPARAM w, LPARAM l) {
  // With TPM_NONOTIFY, or once the owner is gone, nothing is sent and the answer reads as 0.
  if (!g.notify || !Win(g.owner)) return 0;
  return Send(g.owner, msg, w, l);
}

RECT ScreenRect() { return Win(S().desktop)->rect; }

bool Selectable(const Item& it) { return !IsSeparator(it); }

void Redraw(size_t L, int pos) {
  if (L >= g.levels.size() || pos < 0) return;
  // The level is copied, because drawing may send WM_DRAWITEM to the owner and g.levels may change
  // meanwhile. An item draws as open when it is the selected one and a deeper level exists.
  Level lv = g.levels[L];
  bool open = L + 1 < g.levels.size() && g.levels[L].sel == pos;
  bool sel = lv.sel == pos;
  if (!lv.wnd) {
    if (!Win(g.owner)) return;
    HDC dc = GetWindowDC(g.owner);
    DrawItem(g.owner, lv.menu, pos, dc, true, ODA_SELECT, sel, open);
    ReleaseDC(g.owner, dc);
  } else if (Win(lv.wnd) && IsWindowVisible(lv.wnd)) {
    HDC dc = GetDC(lv.wnd);
    DrawItem(g.owner, lv.menu, pos, dc, false, ODA_SELECT, sel, open);
    ReleaseDC(lv.wnd, dc);
  }
}

// Keeps MF_HILITE in the item's state in step with the loop's selection, so GetMenuState and
// drawing see it.
void SetHilite(HMENU h, int pos, bool on) {
  if (Item* it = Find(h, static_cast<UINT>(pos), true)) {
    if (on) it->state |= MF_HILITE;
    else it->state &= ~MF_HILITE;
  }
}

void CloseFrom(size_t L) {
  // Pops levels from the deepest upward until only L remain. It stops at the bar level, whose wnd
  // is 0, so the bar itself never closes.
  while (g.levels.size() > L && g.levels.size() > 0) {
    Level lv = g.levels.back();
    if (!lv.wnd) break;  // the bar stays
    if (lv.sel >= 0) SetHilite(lv.menu, lv.sel, false);
    g.levels.pop_back();
    // The shadow bands go first. The popup is hidden before it is destroyed.
    for (HWND sh : lv.shadow)
      if (Win(sh)) DestroyWindow(sh);
    if (Win(lv.wnd)) {
      ShowWindow(lv.wnd, SW_HIDE);
      if (Win(lv.wnd)) DestroyWindow(lv.wnd);
    }
    // The parent item no longer shows its popup.
    if (!g.levels.empty()) Redraw(g.levels.size() - 1, g.levels.back().sel);
  }
}

// Moves the selection of level L. Any deeper popups close first. Selecting -1 only clears the old
// selection and sends no WM_MENUSELECT. The old item is redrawn before the new one.
void Select(size_t L, int pos, bool mouse) {
  if (L >= g.levels.size()) return;
  Level& lv = g.levels[L];
  if (lv.sel == pos) return;
  CloseFrom(L + 1);
  // CloseFrom may have emptied the list below L, so the level is checked again.
  if (L >= g.levels.size()) return;
  int old = g.levels[L].sel;
  if (old >= 0) SetHilite(g.levels[L].menu, old, false);
  g.levels[L].sel = pos;
  Redraw(L, old);
  if (pos < 0) return;
  SetHilite(g.levels[L].menu, pos, true);
  Redraw(L, pos);
  HMENU h = g.levels[L].menu;
  Item* it = Find(h, static_cast<UINT>(pos), true);
  if (!it) return;
  UINT flags = MF_HILITE | (it->state & (MF_GRAYED | MF_DISABLED | MF_CHECKED)) |
               (it->type & (MF_OWNERDRAW | MF_SEPARATOR)) | (mouse ? MF_MOUSESELECT : 0);
  UINT item = it->id;
  // For a popup item, WM_MENUSELECT carries the position instead of the id and adds MF_POPUP.
  // lParam is the menu that holds the item.
  if (it->sub) {
    flags |= MF_POPUP;
    item = static_cast<UINT>(pos);
  }
  Notify(WM_MENUSELECT, MAKEWPARAM(static_cast<WORD>(item), static_cast<WORD>(flags)),
         static_cast<LPARAM>(h.v));
}

// The keyboard's next item from `from` (-1: the first or the last): separators
// are passed over, and on the bar disabled menus too (they cannot open).
int NextSelectable(size_t L, int from, int step) {
  const bool bar = !g.levels[L].wnd;
  MenuObj* m = Get(g.levels[L].menu);
  if (!m || m->items.empty()) return -1;
  int n = static_cast<int>(m->items.size());
  int p = from;
  for (int k = 0; k < n; ++k) {
    // The probe wraps both ways. With 4 items, starting at 0 and stepping -1 gives ((0-1)%4+4)%4 =
    // 3. At most n probes are made, so a menu with nothing selectable returns -1.
    p = from < 0 && k == 0 ? (step > 0 ? 0 : n - 1) : ((p + step) % n + n) % n;
    const Item& it = m->items[static_cast<size_t>(p)];
    if (Selectable(it) && !(bar && Disabled(it))) return p;
  }
  return -1;
}

// Shows a popup of menu h at a place worked out from its size.
template <class Place>
bool OpenPopup(HMENU h, Place place) {
  if (!EnsurePopupClass() || !Win(g.owner)) return false;
  HWND top = TopLevelOf(g.owner);
  // The popup is a topmost, non-activating tool window owned by the owner's top-level window. It
  // starts at zero size, and MN_SIZEWINDOW sizes it before it is placed.
  HWND p = CreateWindowEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE | WS_EX_NOACTIVATE,
                          kPopupClass, "", WS_POPUP | WS_BORDER | WS_CLIPSIBLINGS, 0, 0, 0, 0, top,
                          HMENU(), HINSTANCE(), nullptr);
  if (!p) return false;
  // The level is pushed before MN_SIZEWINDOW is sent, so MenuOfPopup finds this menu for p from
  // then on.
  g.levels.push_back(Level{h, p, -1, {}});
  Send(p, MN_SIZEWINDOW, 0, 0);
  RECT wr;
  if (!Win(p) || !GetWindowRect(p, &wr)) return false;
  // The place callback picks the top-left corner from the popup's real size.
  POINT at = place(SIZE{wr.right - wr.left, wr.bottom - wr.top});
  std::vector<HWND> shadow;
  // A shadow is made only when the class asks for one and the drop-shadow setting is on. Its bands
  // are created before the popup shows.
  if ((GetClassLong(p, GCL_STYLE) & CS_DROPSHADOW) && Settings().dropShadow) {
    shadow = MakeShadow(p, at);
    g.levels.back().shadow = shadow;
  }
  SetWindowPos(p, HWND_TOPMOST, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  if (Win(p)) UpdateWindow(p);
  // The shadow follows where the popup went (WM_WINDOWPOSCHANGING may move
  // it) and stays just below it.
  if (Win(p) && GetWindowRect(p, &wr))
    for (HWND sh : shadow) {
      RECT sr;
      if (!GetWindowRect(sh, &sr)) continue;
      // Each band moves by the difference between where the popup landed and where it was asked to
      // go. Passing p as the insert-after window puts the band right below the popup in z-order.
      SetWindowPos(sh, p, sr.left + wr.left - at.x, sr.top + wr.top - at.y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
    }
  return Win(p) != nullptr;
}

// Opens the popup of the selected item of level L.
void OpenSub(size_t L, bool selectFirst) {
  // Only the deepest level may open a popup, so the selected item must be on the last level.
  if (L >= g.levels.size() || L + 1 != g.levels.size()) return;
  Level lv = g.levels[L];
  Item* it = Find(lv.menu, static_cast<UINT>(lv.sel), true);
  if (!it || !Get(it->sub) || Disabled(*it)) return;
  HMENU sub = it->sub;
  // The owner may change or destroy menus, or end the loop, while handling WM_INITMENUPOPUP.
  // Everything is checked again afterwards, and the item is looked up anew because the old pointer
  // may be stale.
  Notify(WM_INITMENUPOPUP, static_cast<WPARAM>(sub.v), MAKELPARAM(static_cast<WORD>(lv.sel), 0));
  if (g.done || !Get(sub) || !Win(g.owner)) return;
  it = Find(lv.menu, static_cast<UINT>(lv.sel), true);
  if (!it) return;
  RECT ir = it->rect;
  RECT scr = ScreenRect();
  bool ok;
  if (!lv.wnd) {
    POINT o = WindowOrigin(Win(g.owner));
    OffsetRect(&ir, o.x, o.y);
    ok = OpenPopup(sub, [&](SIZE s) {
      LONG x = ir.left, y = ir.bottom;
      // Below the bar item by default. It flips above only when the popup overflows the screen
      // bottom and fits above. For example, with screen bottom 768, item 730–750 and popup height
      // 200: 950 exceeds 768 and 530 fits, so y is 530.
      if (y + s.cy > scr.bottom && ir.top - s.cy >= scr.top) y = ir.top - s.cy;
      if (x + s.cx > scr.right) x = scr.right - s.cx;
      // A right-edge overflow shifts the popup left. The final max keeps its corner on screen, at
      // the cost of overflowing right or bottom.
      return POINT{std::max(x, scr.left), std::max(y, scr.top)};
    });
  } else {
    RECT pw;
    GetWindowRect(lv.wnd, &pw);
    POINT o = ClientOrigin(Win(lv.wnd));
    OffsetRect(&ir, o.x, o.y);
    ok = OpenPopup(sub, [&](SIZE s) {
      // To the right of the parent popup, overlapping by the frame width, so the first item lines
      // up with the parent item. It goes to the parent's left if it would pass the screen's right
      // edge.
      LONG x = pw.right - kPopupFrame, y = ir.top - kPopupFrame;
      if (x + s.cx > scr.right) x = pw.left - s.cx + kPopupFrame;
      if (y + s.cy > scr.bottom) y = scr.bottom - s.cy;
      return POINT{std::max(x, scr.left), std::max(y, scr.top)};
    });
  }
  Redraw(L, lv.sel);  // a bar item turns from hot to open
  if (ok && selectFirst && !g.done)
    Select(g.levels.size() - 1, NextSelectable(g.levels.size() - 1, -1, 1), false);
}

// The first end holds: an EndMenu (a timer, a nested pump) after an item was
// chosen, before the loop has unwound, does not take the choice back.
void End(bool chose, UINT id) {
  // Only the first call records anything. Later calls leave done and the choice as they are.
  if (g.done) return;
  g.done = true;
  g.chose = chose;
  g.chosen = id;
}

// A chosen item: its popup opens, a command ends the loop.
void Execute(size_t L, int pos) {
  Item* it = Find(g.levels[L].menu, static_cast<UINT>(pos), true);
  if (!it || !Selectable(*it)) return;
  // A popup item is selected and opened, with its first item selected, rather than chosen. A
  // separator does nothing at all.
  if (it->sub) {
    Select(L, pos, false);
    if (L + 1 == g.levels.size()) OpenSub(L, true);
    return;
  }
  // A disabled command ends nothing. The loop keeps running.
  if (Disabled(*it)) return;
  End(true, it->id);
}

// The level and item under a screen point: false when it is on no menu.
bool HitTest(POINT pt, size_t* level, int* pos) {
  // Levels are tested from the deepest one up, so an overlapping child popup wins over its parent.
  for (size_t L = g.levels.size(); L-- > 0;) {
    Level& lv = g.levels[L];
    MenuObj* m = Get(lv.menu);
    if (!m) continue;
    POINT o;
    if (lv.wnd) {
      WindowObj* w = Win(lv.wnd);
      if (!w || !InWindow(w, pt)) continue;
      o = ClientOrigin(w);
    } else {
      WindowObj* w = Win(g.owner);
      if (!w) continue;
      POINT wo = WindowOrigin(w);
      RECT ins = FrameInsets(w->style, w->exStyle, false);
      int x = pt.x - wo.x, y = pt.y - wo.y;
      // The bar band runs between the side insets and from the top inset down to the client top,
      // in window coordinates. This is the same band that WM_NCHITTEST reports as HTMENU.
      if (x < ins.left || x >= w->rect.right - w->rect.left - ins.right || y < ins.top || y >= w->client.top)
        continue;
      o = wo;
    }
    *level = L;
    *pos = -1;
    // Being on a menu with no item under the point still returns true, with pos -1. The loop does
    // not break, so the last matching rectangle wins.
    for (size_t i = 0; i < m->items.size(); ++i) {
      const RECT& r = m->items[i].rect;
      if (pt.x - o.x >= r.left && pt.x - o.x < r.right && pt.y - o.y >= r.top && pt.y - o.y < r.bottom)
        *pos = static_cast<int>(i);
    }
    return true;
  }
  return false;
}

void Mouse(const MSG& m) {
  POINT pt = m.pt;
  size_t L = 0;
  int pos = -1;
  bool on = HitTest(pt, &L, &pos);
  UINT msg = m.message;
  bool move = msg == WM_MOUSEMOVE || msg == WM_NCMOUSEMOVE;
  bool down = msg == WM_LBUTTONDOWN || msg == WM_RBUTTONDOWN || msg == WM_MBUTTONDOWN ||
              msg == WM_LBUTTONDBLCLK || msg == WM_RBUTTONDBLCLK || msg == WM_NCLBUTTONDOWN ||
              msg == WM_NCRBUTTONDOWN || msg == WM_NCLBUTTONDBLCLK;
  bool up = msg == WM_LBUTTONUP || msg == WM_NCLBUTTONUP ||
            ((g.flags & TPM_RIGHTBUTTON) && (msg == WM_RBUTTONUP || msg == WM_NCRBUTTONUP));
  // Tells whether the hit is on the bar level rather than in a popup.
  bool barLevel = on && !g.levels[L].wnd;
  if (move) {
    if (!on) {
      // Off the menus: the deepest popup loses its highlight.
      size_t d = g.levels.size() - 1;
      if (g.levels[d].wnd) Select(d, -1, true);
      return;
    }
    if (pos < 0) return;
    if (barLevel) {
      // Hovering along the bar switches items only while a popup is already open.
      if (pos != g.levels[0].sel && g.levels.size() > 1) {
        Select(0, pos, true);
        OpenSub(0, false);
      }
      return;
    }
    if (pos != g.levels[L].sel) {
      Select(L, pos, true);
      Item* it = Find(g.levels[L].menu, static_cast<UINT>(pos), true);
      // Hovering a popup item opens its submenu at once, without selecting inside it.
      if (it && it->sub && !Disabled(*it)) OpenSub(L, false);
    }
    return;
  }
  if (down) {
    // A press off every menu, or on an empty part of the bar, cancels the loop.
    if (!on) {
      End(false, 0);
      return;
    }
    if (barLevel) {
      if (pos < 0) {
        End(false, 0);
      } else if (pos == g.levels[0].sel && g.levels.size() > 1) {
        End(false, 0);  // the open item again: the menu closes
      } else {
        Select(0, pos, true);
        OpenSub(0, false);
      }
    }
    return;
  }
  // Release chooses only an enabled command item in a popup. The right button counts only with
  // TPM_RIGHTBUTTON, and releasing over a submenu item does nothing.
  if (up && on && !barLevel && pos >= 0) {
    Item* it = Find(g.levels[L].menu, static_cast<UINT>(pos), true);
    if (it && !it->sub && Selectable(*it) && !Disabled(*it)) End(true, it->id);
  }
}

void Key(int vk) {
  size_t d = g.levels.size() - 1;
  bool deepIsBar = !g.levels[d].wnd;
  switch (vk) {
    case VK_ESCAPE:
      // Escape closes the deepest popup and keeps the loop running. With only one level left,
      // whether that is the bar or a single tracked popup, it ends the loop.
      if (g.levels.size() > 1 && !(d == 0)) {
        CloseFrom(d);
        if (g.levels.empty()) End(false, 0);
      } else {
        End(false, 0);
      }
      return;
    case VK_MENU:
    case VK_F10: End(false, 0); return;
    case VK_UP:
    case VK_DOWN:
      // On the bar, Up and Down open the selected item's popup with its first item selected.
      // Inside a popup they move and wrap.
      if (deepIsBar) {
        if (g.levels[0].sel >= 0) OpenSub(0, true);
      } else {
        Select(d, NextSelectable(d, g.levels[d].sel, vk == VK_DOWN ? 1 : -1), false);
      }
      return;
    case VK_LEFT:
    case VK_RIGHT: {
      if (!deepIsBar && vk == VK_RIGHT && g.levels[d].sel >= 0) {
        Item* it = Find(g.levels[d].menu, static_cast<UINT>(g.levels[d].sel), true);
        if (it && it->sub && !Disabled(*it)) {
          OpenSub(d, true);
          return;
        }
      }
      // Left closes the deepest popup while more than one popup is open in a bar loop, or any
      // nested popup of a tracked popup. Beyond that, in a bar loop it moves along the bar.
      if (!deepIsBar && vk == VK_LEFT && d > (g.bar ? 1u : 0u)) {
        CloseFrom(d);
        return;
      }
      if (!g.bar) return;
      bool wasOpen = g.levels.size() > 1;
      int next = NextSelectable(0, g.levels[0].sel, vk == VK_RIGHT ? 1 : -1);
      if (next < 0) return;
      Select(0, next, false);
      // Moving along the bar keeps a popup open if one was open before.
      if (wasOpen) OpenSub(0, true);
      return;
    }
    case VK_RETURN:
      if (g.levels[d].sel >= 0) {
        if (deepIsBar) OpenSub(0, true);
        else Execute(d, g.levels[d].sel);
      }
      return;
  }
}

void Char(char32_t c) {
  size_t d = g.levels.size() - 1;
  HMENU h = g.levels[d].menu;
  MenuObj* m = Get(h);
  if (!m) return;
  // Typed letters are lowered like Mnemonic's result, so Alt+F and Alt+f match "&File" alike.
  char32_t want = (c >= U'A' && c <= U'Z') ? c - U'A' + U'a' : c;
  std::vector<int> hits;
  for (size_t i = 0; i < m->items.size(); ++i) {
    const Item& it = m->items[i];
    if (!(it.type & MFT_OWNERDRAW) && Selectable(it) && Mnemonic(it.text) == want)
      hits.push_back(static_cast<int>(i));
  }
  if (!hits.empty()) {
    int pick = hits[0];
    // The first match after the current selection is picked, wrapping to the first match. With
    // hits {1, 4}, a selection of 2 picks 4, and a selection of 5 picks 1.
    for (int p : hits)
      if (p > g.levels[d].sel) {
        pick = p;
        break;
      }
    // A unique mnemonic acts at once: on the bar it opens the popup, in a popup it executes the
    // item. Several matches only cycle the selection.
    if (hits.size() == 1) {
      Select(d, pick, false);
      if (d == 0 && g.bar) OpenSub(0, true);
      else Execute(d, pick);
    } else {
      Select(d, pick, false);
    }
    return;
  }
  // With no match, the owner decides. The low word of its answer is a position and the high word
  // is MNC_CLOSE, MNC_EXECUTE or MNC_SELECT. Any other answer, including 0, is ignored.
  LRESULT r = Notify(WM_MENUCHAR, MAKEWPARAM(static_cast<WORD>(c), static_cast<WORD>(g.levels[d].wnd ? MF_POPUP : 0)),
                     static_cast<LPARAM>(h.v));
  // The owner may have ended the loop or closed levels while handling WM_MENUCHAR.
  if (g.done || d >= g.levels.size()) return;
  int pos = static_cast<int>(LOWORD(static_cast<uintptr_t>(r)));
  MenuObj* mm = Get(h);
  bool valid = mm && pos < static_cast<int>(mm->items.size());
  switch (HIWORD(static_cast<uintptr_t>(r))) {
    case MNC_CLOSE: End(false, 0); break;
    case MNC_EXECUTE:
      if (valid) {
        Select(d, pos, false);
        if (d == 0 && g.bar) OpenSub(0, true);
        else Execute(d, pos);
      }
      break;
    case MNC_SELECT:
      if (valid) Select(d, pos, false);
      break;
  }
}

// Pumps until the loop ends, then closes everything in the protocol's order.
void Run() {
  while (!g.done) {
    if (!Win(g.owner)) {
      End(false, 0);
      break;
    }
    MSG m;
    // GetMessage returns 0 for WM_QUIT. The quit is posted again so the pump outside the menu
    // still sees it.
    BOOL r = GetMessage(&m, HWND(), 0, 0);
    if (r == 0) {
      PostQuitMessage(static_cast<int>(m.wParam));
      End(false, 0);
      break;
    }
    if (r < 0) {
      End(false, 0);
      break;
    }
    TranslateMessage(&m);
    DispatchMessage(&m);
  }
  // After the loop, the order is: the close notification, popups hidden and destroyed, the bar
  // unselected, then WM_EXITMENULOOP. Callers send WM_COMMAND only after Run returns.
  Notify(WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
  CloseFrom(g.bar ? 1 : 0);
  if (g.bar && !g.levels.empty()) Select(0, -1, false);
  // wParam is TRUE for a tracked popup and FALSE for the bar.
  Notify(WM_EXITMENULOOP, g.bar ? FALSE : TRUE, 0);
  g.active = false;
  g.levels.clear();
}

void Begin(HWND owner, bool bar, UINT flags) {
  // All state from an earlier loop is wiped, including its result.
  g = Loop{};
  g.active = true;
  g.owner = owner;
  g.bar = bar;
  g.flags = flags;
  g.notify = !(flags & TPM_NONOTIFY);
}

enum class Start { Mouse, Keyboard, Char };

void SetHot(HWND hwnd, int pos);

void RunBar(HWND hwnd, Start how, int pos, char32_t c) {
  HMENU bar = GetMenu(hwnd);
  // A second loop never starts while one is active.
  if (!bar || g.active) return;
  // The hot bar item is cleared, because the loop's own selection takes over its drawing.
  SetHot(HWND(), -1);
  Begin(hwnd, true, 0);
  g.levels.push_back(Level{bar, HWND(), -1, {}});
  Notify(WM_ENTERMENULOOP, FALSE, 0);
  Notify(WM_INITMENU, static_cast<WPARAM>(bar.v), 0);
  if (!Win(hwnd) || !Get(bar)) End(false, 0);
  if (!g.done) {
    if (how == Start::Mouse) {
      Select(0, pos, true);
      OpenSub(0, false);
    } else if (how == Start::Keyboard) {
      Select(0, NextSelectable(0, -1, 1), false);
    } else {
      Char(c);
      // An Alt+letter that selected nothing ends the loop at once, before any pump.
      if (g.levels.size() == 1 && g.levels[0].sel < 0) End(false, 0);
    }
  }
  // The owner and the result are read after Run, which clears the levels but leaves the other
  // fields of g as they are.
  HWND owner = g.owner;
  bool chose = (Run(), g.chose);
  UINT id = g.chosen;
  if (chose && Win(owner)) Send(owner, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), 0), 0);
}

// Converts the screen point to window coordinates, where bar item rectangles live. Returns -1 off
// every item.
int BarItemAt(HWND hwnd, POINT screen) {
  WindowObj* w = Win(hwnd);
  MenuObj* m = w ? Get(w->menu) : nullptr;
  if (!m) return -1;
  POINT o = WindowOrigin(w);
  for (size_t i = 0; i < m->items.size(); ++i) {
    const RECT& r = m->items[i].rect;
    if (screen.x - o.x >= r.left && screen.x - o.x < r.right && screen.y - o.y >= r.top && screen.y - o.y < r.bottom)
      return static_cast<int>(i);
  }
  return -1;
}

// The bar item under the pointer while no menu is open (drawn hot).
HWND g_hotWnd;
// Valid only while no loop runs. The pair is reset together with g_hotWnd.
int g_hotPos = -1;

void DrawBarItem(HWND hwnd, int pos, bool hot) {
  WindowObj* w = Win(hwnd);
  if (!w || !Get(w->menu) || pos < 0) return;
  HDC dc = GetWindowDC(hwnd);
  DrawItem(hwnd, w->menu, pos, dc, true, ODA_SELECT, hot, false);
  ReleaseDC(hwnd, dc);
}

void SetHot(HWND hwnd, int pos) {
  // The old item is drawn plain before the new one is drawn hot. Setting the same pair again draws
  // nothing.
  if (hwnd == g_hotWnd && pos == g_hotPos) return;
  HWND oldWnd = g_hotWnd;
  int oldPos = g_hotPos;
  g_hotWnd = hwnd;
  g_hotPos = pos;
  if (oldWnd) DrawBarItem(oldWnd, oldPos, false);
  if (hwnd) DrawBarItem(hwnd, pos, true);
}

void TrackHot(const MSG& m) {
  UINT msg = m.message;
  bool mouse = (msg >= WM_MOUSEMOVE && msg <= WM_MBUTTONDBLCLK) || (msg >= WM_NCMOUSEMOVE && msg <= WM_NCMBUTTONDBLCLK);
  if (!mouse) return;
  int pos = -1;
  // Only a non-client move over HTMENU, onto an enabled non-separator item, keeps an item hot.
  // Every other mouse message clears it.
  if (msg == WM_NCMOUSEMOVE && m.wParam == static_cast<WPARAM>(HTMENU)) {
    pos = BarItemAt(m.hwnd, m.pt);
    Item* it = pos >= 0 ? Find(GetMenu(m.hwnd), static_cast<UINT>(pos), true) : nullptr;
    if (it && (Disabled(*it) || IsSeparator(*it))) pos = -1;
  }
  if (pos >= 0) SetHot(m.hwnd, pos);
  else SetHot(HWND(), -1);
}

}  // namespace

HWND PopupOf(HMENU h) {
  if (!g.active) return HWND();
  for (auto& lv : g.levels)
    if (lv.menu == h && lv.wnd && Win(lv.wnd)) return lv.wnd;
  return HWND();
}

HMENU MenuOfPopup(HWND popup, HWND* owner) {
  // owner is filled in even when popup is not found, in which case the result is 0.
  if (owner) *owner = g.owner;
  for (auto& lv : g.levels)
    if (lv.wnd == popup) return lv.menu;
  return HMENU();
}

bool IsSelected(HMENU h, int pos, bool* open) {
  // Outside a loop, the hot bar item counts as selected but not open.
  if (!g.active && g_hotWnd && pos == g_hotPos && GetMenu(g_hotWnd) == h) {
    if (open) *open = false;
    return true;
  }
  for (size_t L = 0; L < g.levels.size(); ++L)
    if (g.levels[L].menu == h && g.levels[L].sel == pos) {
      if (open) *open = L + 1 < g.levels.size();
      return true;
    }
  return false;
}

HWND LoopOwner() { return g.active ? g.owner : HWND(); }

}  // namespace menu

bool MenuFilter(const MSG& m) {
  using namespace menu;
  // With no loop, messages only feed hot tracking and are never consumed.
  if (!g.active) {
    TrackHot(m);
    return false;
  }
  if (g.done || g.levels.empty()) return false;
  UINT msg = m.message;
  // While the loop runs, every mouse message is consumed, so the windows under the menus get no
  // mouse input.
  if ((msg >= WM_MOUSEMOVE && msg <= WM_MBUTTONDBLCLK) || (msg >= WM_NCMOUSEMOVE && msg <= WM_NCMBUTTONDBLCLK)) {
    Mouse(m);
    return true;
  }
  // The wheel is swallowed, and key-ups are swallowed below, whatever the key.
  if (msg == WM_MOUSEWHEEL) return true;
  if (msg == WM_KEYDOWN || msg == WM_SYSKEYDOWN) {
    int vk = static_cast<int>(m.wParam & 0xFF);
    bool nav = vk == VK_ESCAPE || vk == VK_MENU || vk == VK_F10 || vk == VK_UP || vk == VK_DOWN ||
               vk == VK_LEFT || vk == VK_RIGHT || vk == VK_RETURN;
    if (nav) {
      // The character TranslateMessage made of the key is not a mnemonic.
      TakeKeyChars(m);
      // Bit 30 of lParam marks an auto-repeated key, so holding Alt does not close the menu it
      // just opened.
      if (!(vk == VK_MENU && (m.lParam & (1 << 30)))) Key(vk);
    }
    return true;
  }
  if (msg == WM_KEYUP || msg == WM_SYSKEYUP) return true;
  if (msg == WM_CHAR || msg == WM_SYSCHAR || msg == WM_IME_CHAR) {
    // Only the low 16 bits of the character are used.
    Char(static_cast<char32_t>(m.wParam & 0xFFFF));
    return true;
  }
  return false;
}

void MenuWindowGone(HWND h) {
  using namespace menu;
  if (g.active && !g.done) {
    if (g.owner == h) End(false, 0);
    for (auto& lv : g.levels)
      if (lv.wnd == h) {
        // A popup destroyed by someone else keeps its level. The non-zero marker stops CloseFrom
        // from taking this level for the bar, and the loop ends.
        lv.wnd = HWND(0xFFFFFFFFu);  // keeps its place; it is no longer the bar
        End(false, 0);
      }
  }
  if (g_hotWnd == h) {
    g_hotWnd = HWND();
    g_hotPos = -1;
  }
  WindowObj* w = Win(h);
  if (w && w->menu) {
    HMENU m = w->menu;
    w->menu = HMENU();
    // A bar menu still attached to the dying window is destroyed with it. A menu already handed to
    // another window survives.
    if (MenuObj* mo = Get(m); mo && mo->bar == h) DestroyMenu(m);
  }
}

bool MenuDefProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, LRESULT* res) {
  using namespace menu;
  switch (msg) {
    case WM_NCHITTEST: {
      WindowObj* w = Win(hwnd);
      if (!w || (w->style & WS_CHILD) || !Get(w->menu)) return false;
      POINT o = WindowOrigin(w);
      int x = GET_X_LPARAM(lp) - o.x, y = GET_Y_LPARAM(lp) - o.y;
      RECT ins = FrameInsets(w->style, w->exStyle, false);
      // The bar band is the same one HitTest uses.
      if (x >= ins.left && x < w->rect.right - w->rect.left - ins.right && y >= ins.top && y < w->client.top) {
        *res = HTMENU;
        return true;
      }
      return false;
    }
    case WM_NCLBUTTONDOWN: {
      if (wp != static_cast<WPARAM>(HTMENU)) return false;
      int pos = BarItemAt(hwnd, POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)});
      // The bar loop runs modally inside this message. A click on an empty part of the bar is
      // consumed without opening anything.
      if (pos >= 0) RunBar(hwnd, Start::Mouse, pos, 0);
      *res = 0;
      return true;
    }
    case WM_SYSKEYUP: {
      // The keyboard tracks whether another key came between (a window that
      // takes Alt+letter itself still leaves the bar closed).
      bool go = (wp == static_cast<WPARAM>(VK_MENU) || wp == static_cast<WPARAM>(VK_F10)) && S().menuKeyAlone;
      S().menuKeyAlone = false;
      HWND top = TopLevelOf(hwnd);
      if (!go || !top || !GetMenu(top)) return false;
      RunBar(top, Start::Keyboard, -1, 0);
      *res = 0;
      return true;
    }
    case WM_SYSCHAR: {
      HWND top = TopLevelOf(hwnd);
      // Alt+Space is left for the system menu.
      if (!top || !GetMenu(top) || wp == static_cast<WPARAM>(' ')) return false;
      RunBar(top, Start::Char, -1, static_cast<char32_t>(wp & 0xFFFF));
      *res = 0;
      return true;
    }
  }
  return false;
}

}  // namespace user

using namespace user;
using namespace user::menu;
using user::menu::OffsetRect;

BOOL GetMenuItemRect(HWND hwnd, HMENU h, UINT pos, RECT* r) {
  if (!r) return Fail(ERROR_INVALID_PARAMETER, FALSE);
  if (!Get(h)) return Fail(ERROR_INVALID_MENU_HANDLE, FALSE);
  Item* it = Find(h, pos, true);
  if (!it) return Fail(ERROR_MENU_ITEM_NOT_FOUND, FALSE);
  RECT ir = it->rect;
  // A bar item is reported in screen coordinates from the window origin. A popup item is reported
  // only while its popup window is open, and otherwise FALSE is returned without setting an error.
  if (hwnd && Win(hwnd) && GetMenu(hwnd) == h) {
    POINT o = WindowOrigin(Win(hwnd));
    OffsetRect(&ir, o.x, o.y);
    *r = ir;
    return TRUE;
  }
  HWND p = PopupOf(h);
  if (!p) return FALSE;
  POINT o = ClientOrigin(Win(p));
  OffsetRect(&ir, o.x, o.y);
  *r = ir;
  return TRUE;
}

BOOL TrackPopupMenuEx(HMENU h, UINT flags, int x, int y, HWND owner, const TPMPARAMS*) {
  if (!Get(h)) return Fail(ERROR_INVALID_MENU_HANDLE, FALSE);
  if (!WinArg(owner, Desk::Refused)) return FALSE;
  // Only one menu loop at a time, whether bar or popup.
  if (g.active) return Fail(ERROR_POPUP_ALREADY_ACTIVE, FALSE);
  Begin(owner, false, flags);
  Notify(WM_ENTERMENULOOP, TRUE, 0);
  // WM_INITMENUPOPUP carries position 0 for the tracked menu.
  Notify(WM_INITMENUPOPUP, static_cast<WPARAM>(h.v), 0);
  bool ok = !g.done && Get(h) && Win(owner);
  if (ok) {
    RECT scr = ScreenRect();
    ok = OpenPopup(h, [&](SIZE s) {
      LONG px = x, py = y;
      // Alignment flags move the anchor, then the popup is kept on screen. For example, x 1000
      // with width 200 on a 1024-wide screen gives 824.
      if (flags & TPM_CENTERALIGN) px -= s.cx / 2;
      else if (flags & TPM_RIGHTALIGN) px -= s.cx;
      if (flags & TPM_BOTTOMALIGN) py -= s.cy;
      else if (flags & TPM_VCENTERALIGN) py -= s.cy / 2;
      px = std::min<LONG>(px, scr.right - s.cx);
      py = std::min<LONG>(py, scr.bottom - s.cy);
      return POINT{std::max(px, scr.left), std::max(py, scr.top)};
    });
  }
  // If the popup never opened, Run still performs the close-down notifications and the call
  // returns FALSE.
  if (!ok) End(false, 0);
  bool notify = g.notify;
  Run();
  bool chose = g.chose;
  UINT id = g.chosen;
  // With TPM_RETURNCMD, the chosen id is returned (0 for none) and no WM_COMMAND is sent.
  if (flags & TPM_RETURNCMD) return chose ? static_cast<BOOL>(id) : 0;
  if (chose && notify && Win(owner)) Send(owner, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), 0), 0);
  return ok ? TRUE : FALSE;
}

BOOL TrackPopupMenu(HMENU h, UINT flags, int x, int y, int, HWND owner, const RECT*) {
  // The reserved argument and the rectangle are ignored.
  return TrackPopupMenuEx(h, flags, x, y, owner, nullptr);
}

BOOL EndMenu() {
  if (!g.active) return FALSE;
  // Only marks the loop ended. The popups close when the pump in Run next checks done.
  End(false, 0);
  return TRUE;
}

}  // namespace plat
