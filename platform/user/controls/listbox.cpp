// "ListBox" and "ComboLBox" (the list of a combo box). Single selection,
// LBS_MULTIPLESEL (a click or the space bar toggles) and LBS_EXTENDEDSEL
// (Shift extends from the anchor, Ctrl toggles); owner-drawn fixed items
// reach the parent as WM_MEASUREITEM once and WM_DRAWITEM per item (a
// combo's list draws through the combo: ODT_COMBOBOX to the combo's
// parent). Texts are compared without regard to ASCII case; lengths and
// copied texts follow D17. LBN_ notices go out only with LBS_NOTIFY and only
// for the user's actions.
#include <algorithm>
#include <cstring>

#include "platform/gdi/gdi_shared.h"
#include "platform/user/controls/controls_internal.h"
#include "platform/user/controls/listbox_internal.h"

namespace plat::user::ctl {
namespace {

struct Item {
  std::string text;
  uintptr_t data = 0;
  bool sel = false;
};

// Per-window state, made at WM_NCCREATE and dropped at WM_NCDESTROY. cur counts only for single
// selection, while caret and anchor index into items and are shifted or clamped when items are
// inserted or deleted.
struct ListData {
  FontSlot font;
  std::vector<Item> items;
  int cur = -1;      // single selection: the selected item
  int caret = 0;     // the focus item
  int anchor = 0;    // extended selection: where Shift ranges start
  // Index of the first shown row; SetTop keeps it between 0 and the item count minus the visible
  // rows, with a floor of 0.
  int top = 0;
  int itemHeight = 0;  // 0: not measured yet
  bool mouseDown = false;
  bool autoBar = false;  // made with WS_VSCROLL: the bar shows only while the items overflow
  // Set from the create parameters of a "ComboLBox"; each combo-specific choice in this file tests
  // it for truth.
  HWND combo;          // the combo box a "ComboLBox" belongs to
};

// A function-local static, so the map exists on first use and is shared by both window classes.
PerWindow<ListData>& Data() {
  static PerWindow<ListData> d;
  return d;
}

DWORD Style(HWND h) { return StyleOf(h); }
bool MultiSel(HWND h) { return (Style(h) & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0; }
// A combo's list is owner-drawn when either the list's own style or the combo's style asks for it.
bool OwnerDraw(HWND h, const ListData& d) {
  if (Style(h) & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) return true;
  return d.combo && (StyleOf(d.combo) & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE));
}
// Lists that are not owner-drawn always keep strings; owner-drawn ones keep them only with
// LBS_HASSTRINGS on the list or CBS_HASSTRINGS on the combo. Without strings the inserted value is
// stored as item data.
bool HasStrings(HWND h, const ListData& d) {
  if (!OwnerDraw(h, d)) return true;
  if (Style(h) & LBS_HASSTRINGS) return true;
  return d.combo && (StyleOf(d.combo) & CBS_HASSTRINGS);
}
bool Sorted(HWND h, const ListData& d) {
  return (Style(h) & LBS_SORT) || (d.combo && (StyleOf(d.combo) & CBS_SORT));
}

// Whom the list notifies and asks to draw: its parent, or for a combo's
// list the combo's parent (as the combo).
HWND Owner(HWND h, const ListData& d) { return d.combo ? ParentOf(d.combo) : ParentOf(h); }
// The handle the owner sees as the control: the combo for a combo's list, else the list itself.
HWND Face(HWND h, const ListData& d) { return d.combo ? d.combo : h; }

// Measured lazily and cached. The default is the font height, plus 2 for owner-drawn lists; an
// owner-drawn list offers that to the owner in WM_MEASUREITEM. Example: a 13-pixel font gives 15,
// and a reply of 0 is raised to 1.
int ItemHeight(HWND h, ListData& d) {
  if (d.itemHeight > 0) return d.itemHeight;
  int def = FontHeight(d.font.Get()) + (OwnerDraw(h, d) ? 2 : 0);
  // Cached before the message is sent, so a call made while the owner handles WM_MEASUREITEM
  // returns the default instead of asking again.
  d.itemHeight = def;
  if (OwnerDraw(h, d)) {
    MEASUREITEMSTRUCT mi;
    mi.CtlType = d.combo ? ODT_COMBOBOX : ODT_LISTBOX;
    mi.CtlID = static_cast<UINT>(CtrlId(Face(h, d)));
    mi.itemID = 0;
    mi.itemHeight = static_cast<UINT>(def);
    if (HWND o = Owner(h, d)) Send(o, WM_MEASUREITEM, mi.CtlID, reinterpret_cast<LPARAM>(&mi));
    // The owner may destroy the list while it handles the message, so the data is looked up again
    // rather than written through d.
    if (ListData* again = Data().Get(h)) again->itemHeight = std::max<int>(1, static_cast<int>(mi.itemHeight));
    return std::max<int>(1, static_cast<int>(mi.itemHeight));
  }
  return def;
}

// Whole rows that fit the client height, never fewer than 1: a 100-pixel client with 16-pixel
// items gives 6.
int Visible(HWND h, ListData& d) {
  RECT r;
  GetClientRect(h, &r);
  return std::max(1, static_cast<int>(r.bottom / ItemHeight(h, d)));
}

void UpdateScroll(HWND h, ListData& d) {
  // An auto bar is shown while the items exceed the visible rows and hidden otherwise. With
  // LBS_DISABLENOSCROLL it stays as created.
  if (d.autoBar && !(Style(h) & LBS_DISABLENOSCROLL)) {
    const bool overflow = static_cast<int>(d.items.size()) > Visible(h, d);
    if (((Style(h) & WS_VSCROLL) != 0) != overflow) {
      ShowScrollBar(h, SB_VERT, overflow);
      // Showing or hiding the bar changes the client area and may run the list's own handlers, so
      // the window's data is checked before going on.
      if (!Data().Get(h)) return;
    }
  }
  if (!(Style(h) & WS_VSCROLL)) return;
  SCROLLINFO si;
  si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  si.nMin = 0;
  // The range is 0 to count-1 and the page is the visible rows, so the thumb position is the top
  // index itself.
  si.nMax = std::max(0, static_cast<int>(d.items.size()) - 1);
  si.nPage = static_cast<UINT>(Visible(h, d));
  si.nPos = d.top;
  SetScrollInfo(h, SB_VERT, &si, TRUE);
}

// Clamped so the last page stays full: with 10 items and 4 visible rows, top stays within 0..6. A
// top that is already current causes no redraw.
void SetTop(HWND h, ListData& d, int top) {
  int n = static_cast<int>(d.items.size());
  top = std::clamp(top, 0, std::max(0, n - Visible(h, d)));
  if (top == d.top) return;
  d.top = top;
  UpdateScroll(h, d);
  InvalidateRect(h, nullptr, FALSE);
}

// Scrolls as little as needed. An item above the view becomes the top row; one below becomes the
// last visible row. Example: top 0, 4 rows, i 7 gives top 4.
void EnsureVisible(HWND h, ListData& d, int i) {
  if (i < 0) return;
  int vis = Visible(h, d);
  if (i < d.top) SetTop(h, d, i);
  else if (i >= d.top + vis) SetTop(h, d, i - vis + 1);
}

// An index out of range reads as unselected. Multiple-selection lists read the item's flag; single
// lists compare with cur.
bool IsSel(const ListData& d, HWND h, int i) {
  if (i < 0 || i >= static_cast<int>(d.items.size())) return false;
  return MultiSel(h) ? d.items[static_cast<size_t>(i)].sel : d.cur == i;
}

// A combo's list passes every code to its combo whatever its style; a plain list notifies only
// with LBS_NOTIFY.
void NotifyOwner(HWND h, WORD code) {
  ListData* d = Data().Get(h);
  if (!d) return;
  if (d->combo) {
    ComboListNotice(d->combo, code);
    return;
  }
  if (!(Style(h) & LBS_NOTIFY)) return;
  Notify(h, code);
}

// Owner-drawn items go to the owner with the whole-item action and the selected, focus and
// disabled bits. Other items are drawn here: a highlight fill for selected items and a focus
// rectangle on the caret while the list has focus.
void DrawItem(HWND h, ListData& d, HDC dc, int i, const RECT& r, bool focus) {
  bool sel = IsSel(d, h, i);
  bool isFocus = focus && i == d.caret;
  if (OwnerDraw(h, d)) {
    DRAWITEMSTRUCT di;
    di.CtlType = d.combo ? ODT_COMBOBOX : ODT_LISTBOX;
    di.CtlID = static_cast<UINT>(CtrlId(Face(h, d)));
    di.itemID = static_cast<UINT>(i);
    di.itemAction = ODA_DRAWENTIRE;
    di.itemState = (sel ? ODS_SELECTED : 0) | (isFocus ? ODS_FOCUS : 0) | (IsWindowEnabled(h) ? 0 : ODS_DISABLED);
    di.hwndItem = Face(h, d);
    di.hDC = dc;
    di.rcItem = r;
    di.itemData = i < static_cast<int>(d.items.size()) ? d.items[static_cast<size_t>(i)].data : 0;
    if (HWND o = Owner(h, d)) Send(o, WM_DRAWITEM, di.CtlID, reinterpret_cast<LPARAM>(&di));
    return;
  }
  if (sel) {
    FillRect(dc, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
    SetTextColor(dc, gdi::SysColor(COLOR_HIGHLIGHTTEXT));
  }
  // The text starts 2 pixels in from the row's left edge.
  RECT tr{r.left + 2, r.top, r.right, r.bottom};
  UINT fmt = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
  if (Style(h) & LBS_USETABSTOPS) fmt |= DT_EXPANDTABS;
  DrawText(dc, d.items[static_cast<size_t>(i)].text.c_str(), -1, &tr, fmt);
  if (isFocus) DrawFocusRect(dc, &r);
}

// Takes colors from the owner, fills the background, then draws rows from top until a row starts
// below the paint rectangle. Each message sent to the owner may destroy the list, so the data is
// fetched again after each one.
void Paint(HWND h, HDC dc, RECT rc) {
  ListData* d = Data().Get(h);
  if (!d) return;
  COLORREF text;
  HBRUSH bg;
  {
    // the combo's list asks the combo's parent with the combo's handle
    HWND o = Owner(h, *d);
    LRESULT r = o ? Send(o, WM_CTLCOLORLISTBOX, static_cast<WPARAM>(dc.v), static_cast<LPARAM>(h.v)) : 0;
    bg = HBRUSH(static_cast<uint32_t>(r));
    // The reply is used only if it names a live brush object; otherwise the default window colors
    // and brush apply.
    if (!bg || !registry::Get<gdi::BrushObj>(bg.v, ObjKind::Brush)) {
      SetTextColor(dc, gdi::SysColor(COLOR_WINDOWTEXT));
      SetBkColor(dc, gdi::SysColor(COLOR_WINDOW));
      bg = GetSysColorBrush(COLOR_WINDOW);
    }
  }
  d = Data().Get(h);
  if (!d) return;
  if (!IsWindowEnabled(h)) SetTextColor(dc, gdi::SysColor(COLOR_GRAYTEXT));
  // Saved so each row starts from the base color after a selected row switched to highlight text.
  text = GetTextColor(dc);
  FillRect(dc, &rc, bg);
  HGDIOBJ of = SelectObject(dc, d->font.Get());
  SetBkMode(dc, TRANSPARENT);
  int ih = ItemHeight(h, *d);
  d = Data().Get(h);
  if (!d) return;
  bool focus = HasFocus(h);
  int n = static_cast<int>(d->items.size());
  for (int i = d->top; i < n; ++i) {
    // Rows are placed relative to top: with 16-pixel rows and top 3, item 5 spans y 32 to 48.
    RECT r{rc.left, (i - d->top) * ih, rc.right, (i - d->top + 1) * ih};
    if (r.top >= rc.bottom) break;
    SetTextColor(dc, text);
    DrawItem(h, *d, dc, i, r, focus);
    d = Data().Get(h);
    if (!d) return;
  }
  // A focused empty list still shows focus as a rectangle on the first row, unless it is
  // owner-drawn.
  if (focus && n == 0 && !OwnerDraw(h, *d)) {
    RECT r{rc.left, 0, rc.right, ih};
    DrawFocusRect(dc, &r);
  }
  SelectObject(dc, of);
}

// Searches in a circle starting after the given index, so each item is checked once: with 5 items
// and after 3, the order is 4, 0, 1, 2, 3. An index below -1 or past the end starts at item 0.
// Matching ignores case and needs a prefix; exact also needs equal length.
int FindItem(const ListData& d, int after, const std::string& s, bool exact) {
  int n = static_cast<int>(d.items.size());
  if (n == 0) return LB_ERR;
  std::u32string want = U32(s);
  int start = (after < -1 || after >= n) ? -1 : after;
  for (int k = 1; k <= n; ++k) {
    int i = (start + k) % n;
    std::u32string t = U32(d.items[static_cast<size_t>(i)].text);
    bool ok = exact ? (t.size() == want.size() && StartsWithNoCase(t, want)) : StartsWithNoCase(t, want);
    if (ok) return i;
  }
  return LB_ERR;
}

// Returns the index where the item landed. A null text pointer becomes an empty string. Sorted
// lists with strings ignore the requested position and place the item after every item that is not
// greater under case folding, so equal texts keep the order they were added in.
int Insert(HWND h, ListData& d, int at, LPARAM l) {
  Item it;
  if (HasStrings(h, d)) {
    const char* t = reinterpret_cast<const char*>(l);
    it.text = t ? t : "";
  } else {
    it.data = static_cast<uintptr_t>(l);
  }
  int n = static_cast<int>(d.items.size());
  // A negative or too-large position appends.
  if (at < 0 || at > n) at = n;
  if (Sorted(h, d) && HasStrings(h, d)) {
    std::u32string k = U32(it.text);
    for (auto& c : k) c = FoldCase(c);
    at = 0;
    while (at < n) {
      std::u32string o = U32(d.items[static_cast<size_t>(at)].text);
      for (auto& c : o) c = FoldCase(c);
      if (k < o) break;
      ++at;
    }
  }
  d.items.insert(d.items.begin() + at, it);
  // Selection and caret indices at or after the insertion point move down by one. In an empty list
  // the caret stays 0, since it already names the new item.
  if (d.cur >= at) ++d.cur;
  if (d.caret >= at && n > 0) ++d.caret;
  UpdateScroll(h, d);
  InvalidateRect(h, nullptr, FALSE);
  return at;
}

// Selection by the user: single lists select i; extended lists select i
// alone, the range from the anchor (shift) or toggle it (ctrl); multiple
// lists toggle i.
void UserSelect(HWND h, int i, bool shift, bool ctrl, bool toggleOnly = false) {
  ListData* d = Data().Get(h);
  if (!d) return;
  int n = static_cast<int>(d->items.size());
  if (i < 0 || i >= n) return;
  bool changed = false;
  DWORD s = Style(h);
  if (!MultiSel(h)) {
    changed = d->cur != i;
    d->cur = i;
  } else if (s & LBS_EXTENDEDSEL) {
    // A snapshot of the flags, so LBN_SELCHANGE goes out only when some flag really changed.
    std::vector<bool> before(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k) before[static_cast<size_t>(k)] = d->items[static_cast<size_t>(k)].sel;
    if (ctrl && !shift) {
      d->items[static_cast<size_t>(i)].sel = !d->items[static_cast<size_t>(i)].sel;
      d->anchor = i;
    } else if (shift) {
      if (!ctrl)
        for (auto& it : d->items) it.sel = false;
      // Shift selects from the anchor to i inclusive and leaves the anchor in place, so repeated
      // Shift-clicks pivot on the same item. Ctrl+Shift adds the range without clearing.
      for (int k = std::min(d->anchor, i); k <= std::max(d->anchor, i); ++k) d->items[static_cast<size_t>(k)].sel = true;
    } else if (!toggleOnly) {
      for (auto& it : d->items) it.sel = false;
      d->items[static_cast<size_t>(i)].sel = true;
      d->anchor = i;
    }
    for (int k = 0; k < n; ++k) changed |= before[static_cast<size_t>(k)] != d->items[static_cast<size_t>(k)].sel;
  } else {
    // In a multiple-selection list, Shift without toggleOnly leaves the selection as it is.
    if (toggleOnly || !shift) {
      d->items[static_cast<size_t>(i)].sel = !d->items[static_cast<size_t>(i)].sel;
      changed = true;
    }
  }
  // The caret follows i in every mode, even when no selection changed.
  d->caret = i;
  EnsureVisible(h, *d, i);
  InvalidateRect(h, nullptr, FALSE);
  if (changed) NotifyOwner(h, LBN_SELCHANGE);
}

// Finds the row under a point. The result is clamped to 0..count-1, or 0 when the list is empty.
// outside is set when the point lies outside the client area or below the last item.
int ItemAt(HWND h, ListData& d, POINT p, bool* outside) {
  RECT r;
  GetClientRect(h, &r);
  int ih = ItemHeight(h, d);
  // Negative y rounds down, not toward zero: with 16-pixel rows and top 2, y -1 gives item 1 and y
  // 20 gives item 3.
  int i = d.top + (p.y >= 0 ? p.y / ih : -1 - (-p.y - 1) / ih);
  int n = static_cast<int>(d.items.size());
  bool out = p.x < 0 || p.x >= r.right || p.y < 0 || p.y >= r.bottom || i >= n;
  if (outside) *outside = out;
  return std::clamp(i, 0, std::max(0, n - 1));
}

// d may be null, and then the count is 0. index takes the low 32 bits as signed, so -1 passed in
// wParam stays -1.
LRESULT ListProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  ListData* d = Data().Get(h);
  int n = d ? static_cast<int>(d->items.size()) : 0;
  auto index = [&](WPARAM v) { return static_cast<int>(static_cast<int32_t>(v)); };
  switch (m) {
    case WM_NCDESTROY: Data().Drop(h); break;
    // Paint fills the background itself, so erasing is reported as done.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT:
    case WM_PRINTCLIENT: {
      PaintScope ps(h, m, w);
      Paint(h, ps.dc, ps.client);
      return 0;
    }
    case WM_SIZE:
      if (d) {
        UpdateScroll(h, *d);
        InvalidateRect(h, nullptr, FALSE);
      }
      return 0;
    case WM_SETFONT:
      if (d) {
        d->font.font = HFONT(static_cast<uint32_t>(w));
        // Lists that are not owner-drawn measure again from the new font on next use; owner-drawn
        // lists keep their measured height.
        if (!OwnerDraw(h, *d)) d->itemHeight = 0;
      }
      // A nonzero lParam asks for an immediate redraw.
      if (l) InvalidateRect(h, nullptr, FALSE);
      return 0;
    case WM_GETFONT: return d ? static_cast<LRESULT>(d->font.font.v) : 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      InvalidateRect(h, nullptr, FALSE);
      // A combo's list sends no focus notices.
      if (d && !d->combo) NotifyOwner(h, m == WM_SETFOCUS ? LBN_SETFOCUS : LBN_KILLFOCUS);
      return 0;
    case WM_ENABLE: InvalidateRect(h, nullptr, FALSE); return 0;
    // Asks a dialog to pass arrow keys and characters to the list.
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      if (!d) return 0;
      // A combo's list does not take focus on a click. SetFocus sends focus messages that may
      // destroy the list, so the data is fetched again.
      if (!d->combo && !HasFocus(h)) SetFocus(h);
      d = Data().Get(h);
      if (!d) return 0;
      bool out = false;
      int i = ItemAt(h, *d, POINT{GET_X_LPARAM(l), GET_Y_LPARAM(l)}, &out);
      // Clicks and double clicks below the last item or outside the client area are ignored.
      if (out) return 0;
      if (m == WM_LBUTTONDBLCLK) {
        NotifyOwner(h, LBN_DBLCLK);
        return 0;
      }
      // toggleOnly makes each click toggle in a multiple-selection list. A plain list then
      // captures the mouse to follow drags; a combo's list leaves capture to its combo.
      UserSelect(h, i, (w & MK_SHIFT) != 0, (w & MK_CONTROL) != 0, (Style(h) & LBS_MULTIPLESEL) != 0);
      if ((d = Data().Get(h)) && !d->combo) {
        d->mouseDown = true;
        SetCapture(h);
      }
      return 0;
    }
    case WM_MOUSEMOVE:
      // While the scroll bar is being tracked, these messages go to default handling.
      if (TrackingScroll(h)) break;
      // Dragging moves the selection in single lists and extends it from the anchor in extended
      // lists; multiple-selection lists do not select by dragging.
      if (d && d->mouseDown && !(Style(h) & LBS_MULTIPLESEL)) {
        bool out = false;
        POINT p{GET_X_LPARAM(l), GET_Y_LPARAM(l)};
        int i = ItemAt(h, *d, p, &out);
        if (i != d->caret) UserSelect(h, i, (Style(h) & LBS_EXTENDEDSEL) != 0, false);
      }
      return 0;
    case WM_LBUTTONUP:
      if (TrackingScroll(h)) break;
      if (d && d->mouseDown) {
        d->mouseDown = false;
        if (GetCapture() == h) ReleaseCapture();
      }
      return 0;
    case WM_CAPTURECHANGED:
      if (TrackingScroll(h)) break;
      if (d) d->mouseDown = false;
      return 0;
    case WM_KEYDOWN: {
      if (!d || n == 0) return 0;
      bool shift = GetKeyState(VK_SHIFT) < 0, ctrl = GetKeyState(VK_CONTROL) < 0;
      // Moves start from the caret in multi lists and from cur in single lists. With no selection
      // c is -1, so Down selects item 0 and Up is clamped to 0.
      int c = MultiSel(h) ? d->caret : (d->cur < 0 ? -1 : d->cur);
      int to;
      switch (static_cast<int>(w)) {
        case VK_UP: to = c - 1; break;
        case VK_DOWN: to = c + 1; break;
        // Pages move one row fewer than the visible rows, keeping one row in view: 6 rows move by
        // 5.
        case VK_PRIOR: to = c - (Visible(h, *d) - 1); break;
        case VK_NEXT: to = c + (Visible(h, *d) - 1); break;
        case VK_HOME: to = 0; break;
        case VK_END: to = n - 1; break;
        case VK_SPACE:
          // Space toggles the caret item in multiple-selection lists. In extended lists it acts as
          // a Ctrl-click on the caret, or with Shift as a Ctrl+Shift click that adds the range.
          if (Style(h) & LBS_MULTIPLESEL) UserSelect(h, d->caret, false, false, true);
          else if (Style(h) & LBS_EXTENDEDSEL) UserSelect(h, d->caret, shift, true);
          return 0;
        default: return 0;
      }
      to = std::clamp(to, 0, n - 1);
      // Multiple-selection lists, and extended lists with Ctrl alone, move only the caret; the
      // selection waits for Space.
      if (Style(h) & LBS_MULTIPLESEL) {
        d->caret = to;
        EnsureVisible(h, *d, to);
        InvalidateRect(h, nullptr, FALSE);
      } else if ((Style(h) & LBS_EXTENDEDSEL) && ctrl && !shift) {
        d->caret = to;
        EnsureVisible(h, *d, to);
        InvalidateRect(h, nullptr, FALSE);
      } else {
        // Otherwise the move selects, and Shift extends from the anchor in extended lists.
        UserSelect(h, to, shift, false);
      }
      return 0;
    }
    case WM_CHAR: {
      // Control characters are ignored. Each character searches as a one-letter prefix starting
      // after the current item, so repeated presses cycle through items that begin with it.
      if (!d || n == 0 || w < 0x20 || !HasStrings(h, *d)) return 0;
      std::u32string s(1, static_cast<char32_t>(w));
      int from = MultiSel(h) ? d->caret : d->cur;
      int i = FindItem(*d, from, U8(s), false);
      if (i >= 0) UserSelect(h, i, false, false);
      return 0;
    }
    case WM_VSCROLL: {
      if (!d) return 0;
      int t = d->top;
      switch (LOWORD(w)) {
        case SB_LINEUP: --t; break;
        case SB_LINEDOWN: ++t; break;
        case SB_PAGEUP: t -= Visible(h, *d); break;
        case SB_PAGEDOWN: t += Visible(h, *d); break;
        case SB_THUMBTRACK:
        // The thumb position is read as a signed 16-bit value.
        case SB_THUMBPOSITION: t = static_cast<int16_t>(HIWORD(w)); break;
        case SB_TOP: t = 0; break;
        // Uses the count as the target; SetTop clamps it to the last full page.
        case SB_BOTTOM: t = n; break;
        default: return 0;
      }
      SetTop(h, *d, t);
      return 0;
    }
    case WM_MOUSEWHEEL:
      if (d) {
        // Three rows per wheel notch, with partial notches dropped: a delta of 240 moves up 6
        // rows, and 60 moves none.
        SetTop(h, *d, d->top - 3 * (static_cast<int16_t>(HIWORD(w)) / WHEEL_DELTA));
        return 0;
      }
      break;
    case LB_ADDSTRING: return d ? Insert(h, *d, -1, l) : LB_ERR;
    // An index past the count fails; -1 or any other negative value appends.
    case LB_INSERTSTRING: return d ? (index(w) > n ? LB_ERR : Insert(h, *d, index(w), l)) : LB_ERR;
    case LB_DELETESTRING: {
      int i = index(w);
      if (!d || i < 0 || i >= n) return LB_ERR;
      d->items.erase(d->items.begin() + i);
      // Deleting the selected item clears a single selection, and later selections shift up. The
      // caret is clamped to the new last item.
      if (d->cur == i) d->cur = -1;
      else if (d->cur > i) --d->cur;
      if (d->caret >= static_cast<int>(d->items.size())) d->caret = std::max(0, static_cast<int>(d->items.size()) - 1);
      // Top is clamped again, since the last page may now be short. The remaining count is
      // returned.
      SetTop(h, *d, d->top);
      UpdateScroll(h, *d);
      InvalidateRect(h, nullptr, FALSE);
      return static_cast<LRESULT>(d->items.size());
    }
    case LB_RESETCONTENT:
      if (d) {
        d->items.clear();
        d->cur = -1;
        d->caret = d->anchor = d->top = 0;
        UpdateScroll(h, *d);
        InvalidateRect(h, nullptr, FALSE);
      }
      return 0;
    case LB_GETCOUNT: return n;
    case LB_SETCURSEL: {
      // Single-selection lists only. wParam -1 clears and returns -1; any other index out of range
      // also clears but returns LB_ERR.
      if (!d || MultiSel(h)) return LB_ERR;
      int i = index(w);
      if (i < -1 || i >= n) i = -1;
      d->cur = i;
      if (i >= 0) {
        d->caret = i;
        EnsureVisible(h, *d, i);
      }
      InvalidateRect(h, nullptr, FALSE);
      return i < 0 && index(w) != -1 ? LB_ERR : i;
    }
    case LB_GETCURSEL:
      if (!d) return LB_ERR;
      // Multi lists report the caret, or LB_ERR when empty.
      return MultiSel(h) ? (n ? d->caret : LB_ERR) : d->cur;
    case LB_SETSEL: {
      if (!d || !MultiSel(h)) return LB_ERR;
      // The index is in lParam. -1 sets or clears every item and leaves caret and anchor where
      // they are.
      int i = index(l);
      if (i < -1 || i >= n) return LB_ERR;
      for (int k = (i < 0 ? 0 : i); k < (i < 0 ? n : i + 1); ++k) d->items[static_cast<size_t>(k)].sel = w != 0;
      if (i >= 0) d->caret = d->anchor = i;
      InvalidateRect(h, nullptr, FALSE);
      return 0;
    }
    case LB_SELITEMRANGE: {
      if (!d || !MultiSel(h)) return LB_ERR;
      // The range ends are the low and high words, in either order, clipped at the count:
      // MAKELPARAM(5, 2) sets items 2 to 5.
      int a = LOWORD(static_cast<uintptr_t>(l)), b = HIWORD(static_cast<uintptr_t>(l));
      for (int k = std::min(a, b); k <= std::max(a, b) && k < n; ++k) d->items[static_cast<size_t>(k)].sel = w != 0;
      InvalidateRect(h, nullptr, FALSE);
      return 0;
    }
    case LB_GETSEL: return d && index(w) >= 0 && index(w) < n ? (IsSel(*d, h, index(w)) ? 1 : 0) : LB_ERR;
    case LB_GETSELCOUNT: {
      if (!d || !MultiSel(h)) return LB_ERR;
      return std::count_if(d->items.begin(), d->items.end(), [](const Item& it) { return it.sel; });
    }
    case LB_GETSELITEMS: {
      if (!d || !MultiSel(h)) return LB_ERR;
      // Writes at most w indexes in order. A null buffer still counts, and the result is the
      // number found, capped at w.
      auto* out = reinterpret_cast<int*>(l);
      int k = 0;
      for (int i = 0; i < n && k < static_cast<int>(w); ++i)
        if (d->items[static_cast<size_t>(i)].sel) {
          if (out) out[k] = i;
          ++k;
        }
      return k;
    }
    case LB_SETCARETINDEX:
      if (!d || index(w) < 0 || index(w) >= n) return LB_ERR;
      d->caret = index(w);
      EnsureVisible(h, *d, d->caret);
      InvalidateRect(h, nullptr, FALSE);
      return 0;
    case LB_GETCARETINDEX: return d ? d->caret : LB_ERR;
    case LB_GETTEXT: {
      int i = index(w);
      auto* out = reinterpret_cast<TextOutBuf*>(l);
      if (!d || i < 0 || i >= n || !out || !out->buf) return LB_ERR;
      if (!HasStrings(h, *d)) {
        // the item data, as the platform copies it for lists without strings
        if (out->cap < sizeof(uintptr_t)) return LB_ERR;
        std::memcpy(out->buf, &d->items[static_cast<size_t>(i)].data, sizeof(uintptr_t));
        return sizeof(uintptr_t);
      }
      // Strings go out through CopyToBuffer, whose result is the return value.
      return CopyToBuffer(d->items[static_cast<size_t>(i)].text, out);
    }
    case LB_GETTEXTLEN: {
      int i = index(w);
      if (!d || i < 0 || i >= n) return LB_ERR;
      // Lists with strings report GbkLength of the text; lists without report the size of the
      // stored data.
      return HasStrings(h, *d) ? static_cast<LRESULT>(GbkLength(d->items[static_cast<size_t>(i)].text))
                               : static_cast<LRESULT>(sizeof(uintptr_t));
    }
    case LB_FINDSTRING:
    case LB_FINDSTRINGEXACT:
      if (!d || !l) return LB_ERR;
      // wParam is the item to start after; -1 searches from item 0.
      return FindItem(*d, index(w), reinterpret_cast<const char*>(l), m == LB_FINDSTRINGEXACT);
    case LB_SELECTSTRING: {
      if (!d || !l || MultiSel(h)) return LB_ERR;
      int i = FindItem(*d, index(w), reinterpret_cast<const char*>(l), false);
      if (i < 0) return LB_ERR;
      // Selects through LB_SETCURSEL so the caret and scrolling follow; no notice is sent.
      return ListProc(h, LB_SETCURSEL, static_cast<WPARAM>(i), 0);
    }
    case LB_GETTOPINDEX: return d ? d->top : 0;
    case LB_SETTOPINDEX:
      // An empty list accepts any index of 0 or more, which SetTop clamps to 0.
      if (!d || index(w) < 0 || (n && index(w) >= n)) return LB_ERR;
      SetTop(h, *d, index(w));
      return 0;
    case LB_GETITEMRECT: {
      auto* r = reinterpret_cast<RECT*>(l);
      int i = index(w);
      // Index 0 is accepted in an empty list and gives the first row.
      if (!d || !r || i < 0 || (i >= n && i != 0)) return LB_ERR;
      RECT c;
      GetClientRect(h, &c);
      int ih = ItemHeight(h, *d);
      *r = RECT{0, (i - d->top) * ih, c.right, (i - d->top + 1) * ih};
      return 1;
    }
    case LB_GETITEMDATA: return d && index(w) >= 0 && index(w) < n ? static_cast<LRESULT>(d->items[static_cast<size_t>(index(w))].data) : LB_ERR;
    case LB_SETITEMDATA:
      if (!d || index(w) < 0 || index(w) >= n) return LB_ERR;
      d->items[static_cast<size_t>(index(w))].data = static_cast<uintptr_t>(l);
      return 0;
    case LB_SETITEMHEIGHT: {
      // Only the low word is read; heights 1 to 255 apply to every item. The next WM_SETFONT
      // resets the height of a list that is not owner-drawn.
      int v = static_cast<int>(LOWORD(static_cast<uintptr_t>(l)));
      if (!d || v <= 0 || v > 255) return LB_ERR;
      d->itemHeight = v;
      UpdateScroll(h, *d);
      InvalidateRect(h, nullptr, FALSE);
      return 0;
    }
    case LB_GETITEMHEIGHT: return d ? ItemHeight(h, *d) : LB_ERR;
    case LB_ITEMFROMPOINT: {
      if (!d) return 0;
      bool out = false;
      int i = ItemAt(h, *d, POINT{GET_X_LPARAM(l), GET_Y_LPARAM(l)}, &out);
      // An empty list answers item 0 with the outside flag set.
      if (n == 0) return MAKELPARAM(0, 1);
      // The low word is the clamped item; the high word is 1 when the point is outside.
      return MAKELPARAM(static_cast<WORD>(i), static_cast<WORD>(out ? 1 : 0));
    }
  }
  return DefWindowProc(h, m, w, l);
}

// A list made with WS_VSCROLL starts without its bar; the items bring it.
void TakeAutoBar(HWND h, LPARAM l) {
  // With LBS_DISABLENOSCROLL the bar stays as created. Otherwise WS_VSCROLL is cleared in both the
  // create parameters and the stored window style, and UpdateScroll later shows the bar when the
  // items overflow.
  auto* cs = reinterpret_cast<CREATESTRUCT*>(l);
  ListData* d = Data().Get(h);
  if (!cs || !d || !(cs->style & WS_VSCROLL)) return;
  d->autoBar = true;
  if (!(cs->style & LBS_DISABLENOSCROLL)) {
    cs->style &= ~WS_VSCROLL;
    if (WindowObj* w = Win(h)) w->style &= ~WS_VSCROLL;
  }
}

// The data must exist before the shared handler and TakeAutoBar run, so it is made first at
// WM_NCCREATE.
LRESULT CALLBACK_ListBox(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_NCCREATE) {
    Data().Make(h);
    TakeAutoBar(h, l);
  }
  return ListProc(h, m, w, l);
}

LRESULT CALLBACK_ComboLBox(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_NCCREATE) {
    ListData* d = Data().Make(h);
    auto* cs = reinterpret_cast<const CREATESTRUCT*>(l);
    // The combo's handle comes from the create parameters, narrowed to 32 bits.
    if (cs) d->combo = HWND(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(cs->lpCreateParams)));
    TakeAutoBar(h, l);
  }
  // Clicking the dropped list does not activate it.
  if (m == WM_MOUSEACTIVATE) return MA_NOACTIVATE;
  LRESULT r = ListProc(h, m, w, l);
  if (m == WM_LBUTTONUP || m == WM_CAPTURECHANGED) {
    ListData* d = Data().Get(h);
    // While the combo is dropped, capture goes back to the combo after a release or a capture
    // change, unless the scroll bar is being tracked, so the combo keeps getting the mouse.
    if (d && ComboDropped(d->combo) && !TrackingScroll(h) && GetCapture() != d->combo) SetCapture(d->combo);
  }
  return r;
}

}  // namespace

void RegisterListBox() {
  RegisterControlClass("ListBox", CALLBACK_ListBox, CS_DBLCLKS);
  RegisterControlClass("ComboLBox", CALLBACK_ComboLBox, CS_DBLCLKS | CS_DROPSHADOW);
}

// For the combo's tracking: the item under a point in the list's client coordinates. Without list
// data it returns -1 and sets outside.
int ListTrackItem(HWND list, POINT client, bool* outside) {
  ListData* d = Data().Get(list);
  if (!d) {
    if (outside) *outside = true;
    return -1;
  }
  return ItemAt(list, *d, client, outside);
}

// Hot tracking moves cur and the caret together without LBN_SELCHANGE. An index out of range or
// the current item does nothing.
void ListHotSelect(HWND list, int i) {
  ListData* d = Data().Get(list);
  if (!d || i < 0 || i >= static_cast<int>(d->items.size()) || d->cur == i) return;
  d->cur = d->caret = i;
  EnsureVisible(list, *d, i);
  InvalidateRect(list, nullptr, FALSE);
}

// Draws item i with a state chosen by the caller. Owner-drawn lists always report ODT_COMBOBOX.
// Otherwise an index out of range draws empty text, tabs are not expanded, and the list's font is
// selected for the text and then restored.
void ListDrawFor(HWND list, HDC dc, int i, const RECT& r, UINT state) {
  ListData* d = Data().Get(list);
  if (!d) return;
  if (OwnerDraw(list, *d)) {
    DRAWITEMSTRUCT di;
    di.CtlType = ODT_COMBOBOX;
    di.CtlID = static_cast<UINT>(CtrlId(Face(list, *d)));
    di.itemID = static_cast<UINT>(i);
    di.itemAction = ODA_DRAWENTIRE;
    di.itemState = state;
    di.hwndItem = Face(list, *d);
    di.hDC = dc;
    di.rcItem = r;
    di.itemData = i >= 0 && i < static_cast<int>(d->items.size()) ? d->items[static_cast<size_t>(i)].data : 0;
    if (HWND o = Owner(list, *d)) Send(o, WM_DRAWITEM, di.CtlID, reinterpret_cast<LPARAM>(&di));
    return;
  }
  std::string t = i >= 0 && i < static_cast<int>(d->items.size()) ? d->items[static_cast<size_t>(i)].text : "";
  if (state & ODS_SELECTED) {
    FillRect(dc, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
    SetTextColor(dc, gdi::SysColor(COLOR_HIGHLIGHTTEXT));
  }
  SetBkMode(dc, TRANSPARENT);
  HGDIOBJ of = SelectObject(dc, d->font.Get());
  RECT tr{r.left + 2, r.top, r.right, r.bottom};
  DrawText(dc, t.c_str(), -1, &tr, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  SelectObject(dc, of);
  if (state & ODS_FOCUS) DrawFocusRect(dc, &r);
}

// Empty for a missing list or an index out of range.
std::string ListItemText(HWND list, int i) {
  ListData* d = Data().Get(list);
  if (!d || i < 0 || i >= static_cast<int>(d->items.size())) return std::string();
  return d->items[static_cast<size_t>(i)].text;
}

// Stores the font without a redraw and without resetting the cached item height.
void ListSetFont(HWND list, HFONT f) {
  if (ListData* d = Data().Get(list)) d->font.font = f;
}

// 0 without list data. Otherwise the height is measured on first use, which may send
// WM_MEASUREITEM.
int ListMeasuredHeight(HWND list) {
  ListData* d = Data().Get(list);
  return d ? ItemHeight(list, *d) : 0;
}

}  // namespace plat::user::ctl
