// "SysListView32" as our file dialog uses it: a list of texts, one row per
// item, with single (LVS_SINGLESEL) or extended selection (Shift, Ctrl),
// the item messages the dialog and its hook send, and WM_NOTIFY to the
// parent (LVN_ITEMCHANGED for every change of an item's state, NM_CLICK,
// NM_DBLCLK, LVN_ITEMACTIVATE on a double click or Enter).
#include <algorithm>
#include <cstring>

#include "platform/gdi/gdi_shared.h"
#include "platform/user/controls/controls_internal.h"

namespace plat::user::ctl {
namespace {

// Keeps, for each list view window, its items (text, state bits, lParam, picture) and the focus,
// anchor and first-shown row. It paints one row per item and turns clicks, double clicks and keys
// into selection changes and notices to the parent. Every change to an item's state goes through
// SetState, which keeps at most one focused item and, under LVS_SINGLESEL, one selected item, and
// sends LVN_ITEMCHANGED only when an item's bits really change. Click and SelectOnly are built on
// SetState. Because the parent's handler runs inside each notice and may destroy the control, the
// code fetches the per-window data again after any call that can notify and stops if it is gone.
struct LvItem {
  std::string text;
  // LVIS_ bits; only LVIS_SELECTED and LVIS_FOCUSED are acted on here, and any other bits given at
  // insertion or through LVM_SETITEMSTATE are only stored and reported back.
  UINT state = 0;
  // Handed back to the parent as nm.lParam in LVN_ITEMCHANGED.
  LPARAM param = 0;
  // Paint draws a picture for any value of 0 or more (the folder only for 1, the page otherwise)
  // and moves the text 18 pixels right; -1 leaves the row with no picture.
  int image = -1;  // LVIF_IMAGE: 0 a file, 1 a folder (small pictures of our own)
};

// A 16 x 16 picture at (x, y): a page with a folded corner, or a folder.
void DrawSmallIcon(HDC dc, int x, int y, int image) {
  // Each call creates its own pen and brush and deletes both before returning.
  HPEN pen = CreatePen(PS_SOLID, 1, image == 1 ? RGB(176, 128, 24) : RGB(110, 110, 110));
  HBRUSH fill = CreateSolidBrush(image == 1 ? RGB(252, 212, 100) : RGB(255, 255, 255));
  HGDIOBJ op = SelectObject(dc, pen), ob = SelectObject(dc, fill);
  if (image == 1) {
    Rectangle(dc, x + 1, y + 3, x + 7, y + 6);    // the tab
    Rectangle(dc, x + 1, y + 5, x + 16, y + 15);  // the body
  } else {
    // Five corners: the top right corner is cut off diagonally, and the lines below draw the fold
    // from that cut.
    POINT page[] = {{x + 3, y + 1}, {x + 10, y + 1}, {x + 13, y + 4}, {x + 13, y + 15}, {x + 3, y + 15}};
    Polygon(dc, page, 5);
    MoveToEx(dc, x + 10, y + 1, nullptr);
    LineTo(dc, x + 10, y + 4);
    LineTo(dc, x + 14, y + 4);
  }
  // The DC's previous pen and brush are put back before the new ones are deleted, because GDI
  // objects still selected into a DC should not be deleted.
  SelectObject(dc, op);
  SelectObject(dc, ob);
  DeleteObject(pen);
  DeleteObject(fill);
}

// focus is the index of the one item with LVIS_FOCUSED or -1; anchor is where Shift ranges start;
// top is the index of the first row drawn at the client's top edge.
struct LvData {
  FontSlot font;
  std::vector<LvItem> items;
  int focus = -1, anchor = -1, top = 0;
};

// One map for all list views, created on first use; entries are made on WM_NCCREATE and dropped on
// WM_NCDESTROY, and callers treat a null Get as the control being gone.
PerWindow<LvData>& Data() {
  static PerWindow<LvData> d;
  return d;
}

// Font height plus 4 pixels; for example a 13-pixel font gives 17-pixel rows. RowAt, EnsureVisible
// and Paint all use it, so hit testing matches drawing.
int RowHeight(const LvData& d) { return FontHeight(d.font.Get()) + 4; }

// The caller sets hdr.code and the item fields; this fills in the sender and its id. The notice is
// sent, so the parent's handler has finished before this returns; with no parent nothing is sent.
void NotifyParent(HWND h, NMLISTVIEW& nm) {
  HWND p = ParentOf(h);
  if (!p) return;
  nm.hdr.hwndFrom = h;
  nm.hdr.idFrom = static_cast<uintptr_t>(CtrlId(h));
  Send(p, WM_NOTIFY, nm.hdr.idFrom, reinterpret_cast<LPARAM>(&nm));
}

// The new state is the old one with the masked bits replaced: old SELECTED|FOCUSED, state 0, mask
// SELECTED gives FOCUSED. Out-of-range indices are ignored.
void SetState(HWND h, int i, UINT state, UINT mask) {
  LvData* d = Data().Get(h);
  if (!d || i < 0 || i >= static_cast<int>(d->items.size())) return;
  UINT old = d->items[static_cast<size_t>(i)].state;
  UINT now = (old & ~mask) | (state & mask);
  // A newly selected item in a single-selection list first clears every other selected item, each
  // through its own SetState call and LVN_ITEMCHANGED, so the parent sees the old selection leave
  // before the new one arrives.
  if ((StyleOf(h) & LVS_SINGLESEL) && (now & LVIS_SELECTED) && !(old & LVIS_SELECTED)) {
    for (int k = 0; k < static_cast<int>(d->items.size()); ++k)
      if (k != i && (d->items[static_cast<size_t>(k)].state & LVIS_SELECTED)) SetState(h, k, 0, LVIS_SELECTED);
    // The parent may have destroyed the control while handling those notices.
    if (!(d = Data().Get(h))) return;
  }
  // Moving the focus clears LVIS_FOCUSED on the previous item first; that recursive call resets
  // focus to -1, and it is then set to i.
  if ((now & LVIS_FOCUSED) && !(old & LVIS_FOCUSED)) {
    if (d->focus >= 0 && d->focus != i) SetState(h, d->focus, 0, LVIS_FOCUSED);
    if (!(d = Data().Get(h))) return;
    d->focus = i;
  }
  // Nothing changed: no repaint and no notice, although the focus index above may already point at
  // i.
  if (now == old) return;
  d->items[static_cast<size_t>(i)].state = now;
  // Keeps the focus index in step when this change removes the focus bit from the focused item.
  if (!(now & LVIS_FOCUSED) && d->focus == i) d->focus = -1;
  InvalidateRect(h, nullptr, FALSE);
  NMLISTVIEW nm;
  nm.hdr.code = LVN_ITEMCHANGED;
  nm.iItem = i;
  nm.uNewState = now;
  nm.uOldState = old;
  nm.uChanged = LVIF_STATE;
  nm.lParam = d->items[static_cast<size_t>(i)].param;
  NotifyParent(h, nm);
}

// Gives exactly the items from..to (inclusive, in either order) the selection bit and clears it on
// all others, calling SetState only for items whose bit differs, so only real changes are
// notified.
void SelectOnly(HWND h, int from, int to) {
  LvData* d = Data().Get(h);
  if (!d) return;
  int n = static_cast<int>(d->items.size());
  for (int k = 0; k < n; ++k) {
    bool want = k >= std::min(from, to) && k <= std::max(from, to);
    if (((d->items[static_cast<size_t>(k)].state & LVIS_SELECTED) != 0) != want) SetState(h, k, want ? LVIS_SELECTED : 0, LVIS_SELECTED);
    if (!(d = Data().Get(h))) return;
  }
}

// A plain click, or any click in a single-selection list, selects only i and makes it the anchor.
// Ctrl toggles i and makes it the anchor. Shift selects from the anchor to i and keeps the anchor,
// so repeated Shift clicks all extend from the same item: with anchor 2, Shift-clicking 5 selects
// 2 to 5 and clears the rest. The clicked item always ends up focused.
void Click(HWND h, int i, bool shift, bool ctrl) {
  LvData* d = Data().Get(h);
  if (!d) return;
  bool single = (StyleOf(h) & LVS_SINGLESEL) != 0;
  // A click below the last row with Shift or Ctrl held leaves both the selection and the focus as
  // they are.
  if (i < 0) {
    if (!ctrl && !shift) SelectOnly(h, 1, 0);  // an empty range: none selected
    return;
  }
  if (single || (!shift && !ctrl)) {
    SelectOnly(h, i, i);
    if ((d = Data().Get(h))) d->anchor = i;
  } else if (ctrl) {
    SetState(h, i, (d->items[static_cast<size_t>(i)].state & LVIS_SELECTED) ? 0 : LVIS_SELECTED, LVIS_SELECTED);
    if ((d = Data().Get(h))) d->anchor = i;
  } else {
    SelectOnly(h, d->anchor < 0 ? i : d->anchor, i);
  }
  SetState(h, i, LVIS_FOCUSED, LVIS_FOCUSED);
}

// y is in client coordinates. With 17-pixel rows and top 3, y 40 gives 3 + 2 = 5. Negative y and
// rows past the last item give -1.
int RowAt(HWND h, const LvData& d, int y) {
  if (y < 0) return -1;
  int i = d.top + y / RowHeight(d);
  (void)h;
  return i < static_cast<int>(d.items.size()) ? i : -1;
}

// Counts the rows that fit fully, at least 1, and scrolls as little as needed. With a client
// height of 100 and 17-pixel rows, vis is 5, so from top 0 item 7 sets top to 3.
void EnsureVisible(HWND h, LvData& d, int i) {
  RECT c;
  GetClientRect(h, &c);
  int vis = std::max(1, static_cast<int>(c.bottom / RowHeight(d)));
  if (i < d.top) d.top = i;
  else if (i >= d.top + vis) d.top = i - vis + 1;
  InvalidateRect(h, nullptr, FALSE);
}

// Rows are drawn from top down until one starts below the paint rectangle. Only the text cell is
// highlighted: it is the text width plus 4, placed after the picture and capped at the row's right
// edge. It uses the highlight color when the control has focus or LVS_SHOWSELALWAYS is set, and
// the button-face color otherwise.
void Paint(HWND h, HDC dc, RECT rc) {
  LvData* d = Data().Get(h);
  if (!d) return;
  // The whole rectangle is cleared here, because WM_ERASEBKGND returns 1 without erasing.
  FillRect(dc, &rc, GetSysColorBrush(COLOR_WINDOW));
  HGDIOBJ of = SelectObject(dc, d->font.Get());
  SetBkMode(dc, TRANSPARENT);
  int rh = RowHeight(*d);
  bool focus = HasFocus(h);
  for (int i = d->top; i < static_cast<int>(d->items.size()); ++i) {
    RECT r{rc.left, (i - d->top) * rh, rc.right, (i - d->top + 1) * rh};
    if (r.top >= rc.bottom) break;
    const LvItem& it = d->items[static_cast<size_t>(i)];
    bool sel = (it.state & LVIS_SELECTED) != 0;
    SIZE sz{};
    GetTextExtentPoint32(dc, it.text.c_str(), -1, &sz);
    int ix = it.image >= 0 ? 18 : 0;
    if (it.image >= 0) DrawSmallIcon(dc, r.left + 2, r.top + (rh - 16) / 2, it.image);
    RECT tr{r.left + 2 + ix, r.top, std::min<LONG>(r.right, r.left + 2 + ix + sz.cx + 4), r.bottom};
    if (sel) FillRect(dc, &tr, GetSysColorBrush(focus || (StyleOf(h) & LVS_SHOWSELALWAYS) ? COLOR_HIGHLIGHT : COLOR_BTNFACE));
    SetTextColor(dc, gdi::SysColor(sel && focus ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    RECT txt{tr.left + 2, tr.top, tr.right, tr.bottom};
    DrawText(dc, it.text.c_str(), -1, &txt, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    if (focus && (it.state & LVIS_FOCUSED)) DrawFocusRect(dc, &tr);
  }
  SelectObject(dc, of);
}

// d and n are read once on entry; cases that send notices fetch d again before using it.
LRESULT CALLBACK_ListView(HWND h, UINT m, WPARAM w, LPARAM l) {
  LvData* d = Data().Get(h);
  int n = d ? static_cast<int>(d->items.size()) : 0;
  switch (m) {
    // Both cases then fall through to DefWindowProc.
    case WM_NCCREATE: Data().Make(h); break;
    case WM_NCDESTROY: Data().Drop(h); break;
    case WM_ERASEBKGND: return 1;
    case WM_PAINT:
    case WM_PRINTCLIENT: {
      PaintScope ps(h, m, w);
      Paint(h, ps.dc, ps.client);
      return 0;
    }
    case WM_SETFONT:
      // The font handle is rebuilt from wParam's low 32 bits; a nonzero lParam asks for a repaint.
      if (d) d->font.font = HFONT(static_cast<uint32_t>(w));
      if (l) InvalidateRect(h, nullptr, FALSE);
      return 0;
    case WM_GETFONT: return d ? static_cast<LRESULT>(d->font.font.v) : 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
      InvalidateRect(h, nullptr, FALSE);
      NMLISTVIEW nm;
      nm.hdr.code = m == WM_SETFOCUS ? NM_SETFOCUS : NM_KILLFOCUS;
      NotifyParent(h, nm);
      return 0;
    }
    // Asks the dialog manager to pass arrow keys and characters here rather than use them for
    // navigation.
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      if (!d) return 0;
      // SetFocus sends WM_SETFOCUS, which sends NM_SETFOCUS to the parent, so the data is fetched
      // again below.
      if (!HasFocus(h)) SetFocus(h);
      if (!(d = Data().Get(h))) return 0;
      int i = RowAt(h, *d, GET_Y_LPARAM(l));
      // Only the press changes the selection; with CS_DBLCLKS the second press of a double click
      // arrives as WM_LBUTTONDBLCLK, and the first press has already selected the row.
      if (m == WM_LBUTTONDOWN) Click(h, i, (w & MK_SHIFT) != 0, (w & MK_CONTROL) != 0);
      NMLISTVIEW nm;
      nm.hdr.code = m == WM_LBUTTONDOWN ? NM_CLICK : NM_DBLCLK;
      nm.iItem = i;
      nm.ptAction = POINT{GET_X_LPARAM(l), GET_Y_LPARAM(l)};
      NotifyParent(h, nm);
      // Activation follows NM_DBLCLK only when a row was hit and the parent did not destroy the
      // control while handling NM_DBLCLK.
      if (m == WM_LBUTTONDBLCLK && i >= 0 && IsWindow(h)) {
        nm.hdr.code = LVN_ITEMACTIVATE;
        NotifyParent(h, nm);
      }
      return 0;
    }
    case WM_KEYDOWN: {
      if (!d || n == 0) return 0;
      bool shift = GetKeyState(VK_SHIFT) < 0;
      // With no focused item, the keys start from row 0, and Down goes to row 0 instead of row 1.
      int f = d->focus < 0 ? 0 : d->focus, to = f;
      switch (static_cast<int>(w)) {
        case VK_UP: to = f - 1; break;
        case VK_DOWN: to = d->focus < 0 ? 0 : f + 1; break;
        case VK_HOME: to = 0; break;
        case VK_END: to = n - 1; break;
        case VK_RETURN: {
          NMLISTVIEW nm;
          nm.hdr.code = LVN_ITEMACTIVATE;
          // The focused index, which is -1 when no item has the focus.
          nm.iItem = d->focus;
          NotifyParent(h, nm);
          return 0;
        }
        default: return 0;
      }
      // Targets are clamped to the rows: on 4 items with focus 3, Down asks for 4 and stays on 3.
      // The move then acts as a click with the current Shift state and never Ctrl, so plain arrows
      // select only the target.
      to = std::clamp(to, 0, n - 1);
      Click(h, to, shift, false);
      if ((d = Data().Get(h))) EnsureVisible(h, *d, to);
      return 0;
    }
    case WM_MOUSEWHEEL:
      if (d) {
        // The signed delta counts notches of WHEEL_DELTA and each notch moves 3 rows, so top 5
        // with delta -240 becomes 5 + 6 = 11. Integer division drops partial notches, and top
        // stays within 0..n-1.
        d->top = std::clamp(d->top - 3 * (static_cast<int16_t>(HIWORD(w)) / WHEEL_DELTA), 0, std::max(0, n - 1));
        InvalidateRect(h, nullptr, FALSE);
        return 0;
      }
      break;
    case LVM_GETITEMCOUNT: return n;
    case LVM_INSERTITEM: {
      auto* it = reinterpret_cast<const LVITEM*>(l);
      if (!d || !it) return -1;
      // Out-of-range positions clamp: iItem 99 on 3 items inserts at 3, and a negative one inserts
      // at 0.
      int at = std::clamp(it->iItem, 0, n);
      LvItem x;
      // Only the fields named in mask are taken; a null text is stored as empty.
      if (it->mask & LVIF_TEXT) x.text = it->pszText ? it->pszText : "";
      if (it->mask & LVIF_PARAM) x.param = it->lParam;
      if (it->mask & LVIF_IMAGE) x.image = it->iImage;
      if (it->mask & LVIF_STATE) x.state = it->state & it->stateMask;
      d->items.insert(d->items.begin() + at, x);
      // The focus index follows its item when the new one lands at or before it; a new item
      // inserted with LVIS_FOCUSED takes the focus index.
      if (d->focus >= at) ++d->focus;
      if (x.state & LVIS_FOCUSED) d->focus = at;
      InvalidateRect(h, nullptr, FALSE);
      return at;
    }
    case LVM_DELETEITEM: {
      int i = static_cast<int>(w);
      if (!d || i < 0 || i >= n) return FALSE;
      d->items.erase(d->items.begin() + i);
      // A deleted focused item leaves no focus; focus after it shifts down by one. No notice is
      // sent.
      if (d->focus == i) d->focus = -1;
      else if (d->focus > i) --d->focus;
      InvalidateRect(h, nullptr, FALSE);
      return TRUE;
    }
    case LVM_DELETEALLITEMS:
      if (d) {
        d->items.clear();
        d->focus = d->anchor = -1;
        d->top = 0;
        InvalidateRect(h, nullptr, FALSE);
      }
      return TRUE;
    case LVM_GETNEXTITEM: {
      if (!d) return -1;
      // Searches strictly after from, so -1 starts at item 0. Only LVNI_SELECTED and LVNI_FOCUSED
      // filter, and both must hold when both are given. With from 2, LVNI_SELECTED, and items 4
      // and 6 selected, the result is 4.
      int from = static_cast<int>(static_cast<int32_t>(w));
      UINT flags = static_cast<UINT>(LOWORD(static_cast<uintptr_t>(l)));
      for (int i = std::max(0, from + 1); i < n; ++i) {
        UINT s = d->items[static_cast<size_t>(i)].state;
        if ((flags & LVNI_SELECTED) && !(s & LVIS_SELECTED)) continue;
        if ((flags & LVNI_FOCUSED) && !(s & LVIS_FOCUSED)) continue;
        return i;
      }
      return -1;
    }
    case LVM_GETSELECTEDCOUNT:
      return d ? std::count_if(d->items.begin(), d->items.end(), [](const LvItem& it) { return (it.state & LVIS_SELECTED) != 0; }) : 0;
    case LVM_SETITEMSTATE: {
      auto* it = reinterpret_cast<const LVITEM*>(l);
      if (!d || !it) return FALSE;
      int i = static_cast<int>(static_cast<int32_t>(w));
      // Index -1 applies the change to every item, each through SetState, so each changed item
      // sends its own LVN_ITEMCHANGED.
      if (i == -1) {
        for (int k = 0; k < n; ++k) SetState(h, k, it->state, it->stateMask);
        return TRUE;
      }
      if (i < 0 || i >= n) return FALSE;
      SetState(h, i, it->state, it->stateMask);
      return TRUE;
    }
    case LVM_GETITEMSTATE: {
      int i = static_cast<int>(w);
      if (!d || i < 0 || i >= n) return 0;
      // Only the bits asked for in lParam are returned.
      return static_cast<LRESULT>(d->items[static_cast<size_t>(i)].state & static_cast<UINT>(l));
    }
    case LVM_GETITEMTEXT: {
      int i = static_cast<int>(w);
      auto* it = reinterpret_cast<LVITEM*>(l);
      if (!d || !it || i < 0 || i >= n) return 0;
      // pszText carries a TextOutBuf rather than characters; the usable size is its cap, lowered
      // to cchTextMax when that is positive.
      auto* out = reinterpret_cast<TextOutBuf*>(const_cast<char*>(it->pszText));
      if (!out || !out->buf || out->cap == 0) return 0;
      size_t cap = out->cap;
      if (it->cchTextMax > 0) cap = std::min(cap, static_cast<size_t>(it->cchTextMax));
      TextOutBuf limited{out->buf, cap};
      return CopyToBuffer(d->items[static_cast<size_t>(i)].text, &limited);
    }
    case LVM_SETITEMTEXT: {
      int i = static_cast<int>(w);
      auto* it = reinterpret_cast<const LVITEM*>(l);
      if (!d || !it || i < 0 || i >= n) return FALSE;
      // Replaces the text without sending a notice; a null text becomes empty.
      d->items[static_cast<size_t>(i)].text = it->pszText ? it->pszText : "";
      InvalidateRect(h, nullptr, FALSE);
      return TRUE;
    }
    case LVM_ENSUREVISIBLE:
      if (d && static_cast<int>(w) >= 0 && static_cast<int>(w) < n) EnsureVisible(h, *d, static_cast<int>(w));
      return TRUE;
  }
  return DefWindowProc(h, m, w, l);
}

}  // namespace

// CS_DBLCLKS is what makes WM_LBUTTONDBLCLK reach the window procedure.
void RegisterListView() { RegisterControlClass("SysListView32", CALLBACK_ListView, CS_DBLCLKS); }

}  // namespace plat::user::ctl
