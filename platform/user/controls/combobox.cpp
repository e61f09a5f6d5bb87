// "ComboBox": a selection field over a "ComboLBox" list, made while the
// combo handles its own WM_CREATE. CBS_DROPDOWNLIST shows the chosen item
// in the field, CBS_DROPDOWN an "Edit" child (id 1001), CBS_SIMPLE the edit
// with the list always shown below it. The height a combo is given (at
// creation or by MoveWindow) is the height with the list dropped; its window
// keeps the field's height (D29). While dropped, the combo holds the mouse:
// passing over the list selects, a release on an item chooses it
// (CBN_SELENDOK, CBN_CLOSEUP, CBN_SELCHANGE), a press elsewhere closes the
// list (CBN_SELENDCANCEL, CBN_CLOSEUP). F4 and Alt+Down open and close it;
// Up, Down, PgUp, PgDn, Home, End and letters choose without opening.
#include <algorithm>

#include "platform/gdi/gdi_shared.h"
#include "platform/user/controls/controls_internal.h"
#include "platform/user/controls/listbox_internal.h"

namespace plat::user::ctl {
namespace {

// Runs the combo's window procedure and its helpers over per-window ComboData, which is made at
// WM_NCCREATE and dropped at WM_NCDESTROY. Most helpers fetch that data again after any call that
// sends a message out, because the parent's handler may destroy the combo meanwhile. Mouse and key
// input reach ShowList, which opens or closes the list and raises the notices. Select, SyncEdit
// and NotifySel keep the list selection, the edit text and the parent's last-heard selection in
// step. CB_ item messages pass through to the list by ToList, and ComboListNotice takes the list's
// own LBN_ notices back into the combo.
constexpr int kButton = 16;  // SM_CXVSCROLL
constexpr int kEditId = 1001;

// Per-combo state; `notified` lets NotifySel send CBN_SELCHANGE only when the selection really
// moved.
struct ComboData {
  FontSlot font;
  HWND list, edit;
  int dropHeight = 0;    // the whole height with the list shown
  int fieldHeight = 0;   // CB_SETITEMHEIGHT -1; 0: not measured yet
  bool dropped = false;
  bool pressedButton = false;
  // The selection ShowList puts back when the list closes without a choice.
  int selBeforeDrop = -1;
  int notified = -1;  // the selection the parent last heard of
  // Set while Resize sizes the combo itself, so WM_WINDOWPOSCHANGING does not take that size as a
  // new dropHeight and Resize does not recurse.
  bool inSetHeight = false;
  bool syncing = false;  // the edit takes the chosen item's text: no CBN_EDIT* notices
};

// A function-local static, built on first use.
PerWindow<ComboData>& Data() {
  static PerWindow<ComboData> d;
  return d;
}

// The low two style bits tell CBS_SIMPLE, CBS_DROPDOWN and CBS_DROPDOWNLIST apart.
DWORD Kind(HWND h) { return StyleOf(h) & 3; }
// Gives CB_ERR, without sending, when the combo has no data or its list window is gone.
LRESULT ToList(HWND h, UINT m, WPARAM w, LPARAM l) {
  ComboData* d = Data().Get(h);
  return d && IsWindow(d->list) ? SendMessage(d->list, m, w, l) : CB_ERR;
}
int CurSel(HWND h) { return static_cast<int>(ToList(h, LB_GETCURSEL, 0, 0)); }

// Cached once measured: the font height plus 2, or for owner-draw combos the height the parent
// puts in WM_MEASUREITEM for item -1, kept at 1 or more. A 13 px font gives 15.
int FieldHeight(HWND h, ComboData& d) {
  if (d.fieldHeight > 0) return d.fieldHeight;
  int def = FontHeight(d.font.Get()) + 2;
  d.fieldHeight = def;
  if (StyleOf(h) & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) {
    MEASUREITEMSTRUCT mi;
    mi.CtlType = ODT_COMBOBOX;
    mi.CtlID = static_cast<UINT>(CtrlId(h));
    mi.itemID = static_cast<UINT>(-1);
    mi.itemHeight = static_cast<UINT>(def);
    if (HWND p = ParentOf(h)) Send(p, WM_MEASUREITEM, mi.CtlID, reinterpret_cast<LPARAM>(&mi));
    // The data is fetched again because the parent's handler may have destroyed the combo.
    if (ComboData* again = Data().Get(h)) again->fieldHeight = std::max<int>(1, static_cast<int>(mi.itemHeight));
    return std::max<int>(1, static_cast<int>(mi.itemHeight));
  }
  return def;
}

// Field plus a 3 px inset on each side for the sunken edge, matching FieldRect; a 15 px field
// gives a 21 px window.
int WindowHeight(HWND h, ComboData& d) { return FieldHeight(h, d) + 6; }

// A kButton-wide strip inside the 2 px border on the right; with a 100 px client it spans 82 to
// 98, and its left is never under 2.
RECT ButtonRect(HWND h) {
  RECT c;
  GetClientRect(h, &c);
  return RECT{std::max<LONG>(2, c.right - 2 - kButton), 2, c.right - 2, c.bottom - 2};
}

int WindowHeight(HWND h, ComboData& d);

// The selection field (the edit's place); a simple combo's field is its top
// line, over the list.
RECT FieldRect(HWND h) {
  RECT c;
  GetClientRect(h, &c);
  RECT b = ButtonRect(h);
  LONG bottom = c.bottom - 3;
  // A simple combo has no button, so the field runs to the right border, and its bottom stops at
  // the field line because the client also holds the list.
  if (Kind(h) == CBS_SIMPLE) {
    b.left = c.right - 2;
    if (ComboData* d = Data().Get(h)) bottom = std::min<LONG>(bottom, WindowHeight(h, *d) - 3);
  }
  return RECT{3, 3, b.left - 1, bottom};
}

// The edit fills the field. A simple combo's list sits under the field line across the full width:
// dropHeight 120 with a 21 px field line puts it at y 21, 99 px tall.
void LayoutChildren(HWND h) {
  ComboData* d = Data().Get(h);
  if (!d) return;
  RECT f = FieldRect(h);
  if (IsWindow(d->edit)) MoveWindow(d->edit, f.left, f.top, f.right - f.left, f.bottom - f.top, TRUE);
  if (Kind(h) == CBS_SIMPLE && IsWindow(d->list)) {
    RECT c;
    GetClientRect(h, &c);
    int top = WindowHeight(h, *d);
    MoveWindow(d->list, 0, top, c.right, std::max<int>(0, d->dropHeight - top), TRUE);
  }
}

// Copies the chosen item's text into the edit and selects all of it. `syncing` is set around this
// so the EN_UPDATE and EN_CHANGE it causes raise no CBN_EDIT* notices.
void SyncEdit(HWND h) {
  ComboData* d = Data().Get(h);
  if (!d || !IsWindow(d->edit)) return;
  std::string t = ListItemText(d->list, CurSel(h));
  d->syncing = true;
  SetWindowText(d->edit, t.c_str());
  SendMessage(d->edit, EM_SETSEL, 0, -1);
  if ((d = Data().Get(h))) d->syncing = false;
}

void ShowList(HWND h, bool show, bool chosen);

// CBN_SELCHANGE when the selection differs from what the parent last heard.
void NotifySel(HWND h) {
  ComboData* d = Data().Get(h);
  // A cleared selection counts too: going from an item to none notifies once.
  if (!d || CurSel(h) == d->notified) return;
  d->notified = CurSel(h);
  Notify(h, CBN_SELCHANGE);
}

// Without notify, the new selection is recorded as already heard, so a later NotifySel stays
// quiet.
void Select(HWND h, int i, bool notify) {
  ToList(h, LB_SETCURSEL, static_cast<WPARAM>(i), 0);
  SyncEdit(h);
  InvalidateRect(h, nullptr, FALSE);
  if (notify) NotifySel(h);
  else if (ComboData* d = Data().Get(h)) d->notified = CurSel(h);
}

// Does nothing for simple combos, when the list is already in the asked state, or when it has no
// list window; `chosen` only matters on closing.
void ShowList(HWND h, bool show, bool chosen) {
  ComboData* d = Data().Get(h);
  if (!d || Kind(h) == CBS_SIMPLE || d->dropped == show || !IsWindow(d->list)) return;
  if (show) {
    // Sent before measuring, so a parent that fills the list on CBN_DROPDOWN gets its items
    // counted.
    Notify(h, CBN_DROPDOWN);
    d = Data().Get(h);
    if (!d) return;
    d->selBeforeDrop = CurSel(h);
    RECT wr;
    GetWindowRect(h, &wr);
    int ih = ListMeasuredHeight(d->list);
    int n = static_cast<int>(ToList(h, LB_GETCOUNT, 0, 0));
    // Room is dropHeight less the field window, at least one item, rounded down to whole items
    // plus 2 for the border. With item height 15, 10 items, dropHeight 120 and a 21 px window:
    // room 99 becomes 92 (six items), want is 152, so the list is 92 tall with a scroll bar.
    int room = std::max(ih, d->dropHeight - (wr.bottom - wr.top));
    int want = std::max(1, n) * ih + 2;
    int height = std::min(want, std::max(ih + 2, room - (room - 2) % ih));
    WindowObj* lw = Win(d->list);
    if (lw) {
      // a vertical bar when the items do not all fit
      DWORD s = lw->style;
      lw->style = height < want ? (s | WS_VSCROLL) : (s & ~WS_VSCROLL);
    }
    // Below the field, or above it where the screen ends.
    int y = wr.bottom;
    // Opens above the combo only when it would pass the desktop's bottom and there is room above.
    if (WindowObj* desk = Win(S().desktop); desk && y + height > desk->rect.bottom && wr.top - height >= 0)
      y = wr.top - height;
    // Topmost and not activated, so keyboard focus stays with the combo or its edit.
    SetWindowPos(d->list, HWND_TOPMOST, wr.left, y, wr.right - wr.left, height,
                 SWP_NOACTIVATE | SWP_SHOWWINDOW | SWP_FRAMECHANGED);
    if ((d = Data().Get(h))) {
      d->dropped = true;
      int cur = CurSel(h);
      if (cur >= 0) SendMessage(d->list, LB_SETTOPINDEX, static_cast<WPARAM>(std::max(0, cur)), 0);
      // The combo takes the mouse so DroppedMouse sees moves and clicks over the list and
      // elsewhere.
      SetCapture(h);
    }
    InvalidateRect(h, nullptr, FALSE);
    return;
  }
  // State is cleared before any notice, so a handler that reenters sees the list closed, and the
  // WM_CAPTURECHANGED from ReleaseCapture does not close it again.
  d->dropped = false;
  d->pressedButton = false;
  ShowWindow(d->list, SW_HIDE);
  if (GetCapture() == h) ReleaseCapture();
  InvalidateRect(h, nullptr, FALSE);
  int before = d->selBeforeDrop;
  // A choice: CBN_SELENDOK then CBN_CLOSEUP, stopping if either destroys the combo, then the edit
  // takes the item and CBN_SELCHANGE goes out if it differs.
  if (chosen) {
    Notify(h, CBN_SELENDOK);
    if (!IsWindow(h)) return;
    Notify(h, CBN_CLOSEUP);
    if (!IsWindow(h)) return;
    SyncEdit(h);
    NotifySel(h);
  } else {
    // A cancel puts back the selection from before the drop, which hot tracking may have moved, so
    // NotifySel normally stays quiet.
    ToList(h, LB_SETCURSEL, static_cast<WPARAM>(before), 0);
    SyncEdit(h);
    Notify(h, CBN_SELENDCANCEL);
    if (IsWindow(h)) Notify(h, CBN_CLOSEUP);
    if (IsWindow(h)) NotifySel(h);
  }
}

void Paint(HWND h, HDC dc, RECT rc) {
  ComboData* d = Data().Get(h);
  if (!d) return;
  bool enabled = IsWindowEnabled(h) != FALSE;
  // The brush comes from the parent; a disabled drop-down list asks for static colours, any other
  // case edit colours.
  HBRUSH bg = CtlColor(h, dc, Kind(h) == CBS_DROPDOWNLIST && !enabled ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT);
  // CtlColor sends to the parent, so the data is fetched again.
  d = Data().Get(h);
  if (!d) return;
  RECT r = rc;
  // A simple combo paints only its field line; the list below is a child that paints itself.
  if (Kind(h) == CBS_SIMPLE) r.bottom = WindowHeight(h, *d);
  FillRect(dc, &r, bg);
  RECT edge = r;
  DrawEdge(dc, &edge, EDGE_SUNKEN, BF_RECT);
  if (Kind(h) != CBS_SIMPLE) {
    RECT b = ButtonRect(h);
    FillRect(dc, &b, GetSysColorBrush(COLOR_BTNFACE));
    // While dropped the button is drawn pressed: flat frame and arrow moved 1 px.
    bool pushed = d->dropped;
    if (pushed) FrameRect(dc, &b, GetSysColorBrush(COLOR_BTNSHADOW));
    else DrawEdge(dc, &b, EDGE_RAISED, BF_RECT);
    RECT a = b;
    if (pushed) OffsetRect(&a, 1, 1);
    DrawArrow(dc, a, 1, enabled ? gdi::SysColor(COLOR_BTNTEXT) : gdi::SysColor(COLOR_GRAYTEXT));
  }
  // Only a drop-down list draws its chosen item, through the list's own item drawing; the
  // highlight shows only when focused and closed.
  if (Kind(h) == CBS_DROPDOWNLIST) {
    RECT f = FieldRect(h);
    bool focus = HasFocus(h) && !d->dropped;
    int i = CurSel(h);
    UINT state = ODS_COMBOBOXEDIT | (focus ? ODS_SELECTED | ODS_FOCUS : 0) | (enabled ? 0 : ODS_DISABLED);
    if (!enabled) SetTextColor(dc, gdi::SysColor(COLOR_GRAYTEXT));
    ListDrawFor(d->list, dc, i, f, state);
  }
}

// While the list is open, Enter and Esc belong to the combo, not the dialog.
LRESULT WantKeysWhileDropped(HWND combo, LRESULT code, LPARAM l) {
  ComboData* d = Data().Get(combo);
  auto* m = reinterpret_cast<const MSG*>(l);
  // Asks for all keys only for a WM_KEYDOWN of Return or Esc while dropped; any other message
  // leaves the code unchanged.
  if (d && d->dropped && m && m->message == WM_KEYDOWN &&
      (m->wParam == static_cast<WPARAM>(VK_RETURN) || m->wParam == static_cast<WPARAM>(VK_ESCAPE)))
    code |= DLGC_WANTALLKEYS;
  return code;
}

// Subclass on the edit child; `ref` carries the combo's handle, set when MakeChildren subclasses
// it.
LRESULT CALLBACK_EditHook(HWND e, UINT m, WPARAM w, LPARAM l, uintptr_t, uintptr_t ref) {
  HWND combo(static_cast<uint32_t>(ref));
  if (m == WM_GETDLGCODE) return WantKeysWhileDropped(combo, DefSubclassProc(e, m, w, l), l);
  if (m == WM_KEYDOWN || m == WM_SYSKEYDOWN) {
    ComboData* d = Data().Get(combo);
    int vk = static_cast<int>(w);
    bool alt = m == WM_SYSKEYDOWN;
    if (d && (vk == VK_F4 || (alt && (vk == VK_DOWN || vk == VK_UP)))) {
      // Toggles the list; closing by key counts as a choice, since `chosen` is the dropped state
      // before the toggle.
      ShowList(combo, !d->dropped, d->dropped);
      return 0;
    }
    // Arrows and page keys go to the combo so they move the list selection; Home and End stay with
    // the edit, as do Return and Esc while closed.
    if (d && !alt && (vk == VK_UP || vk == VK_DOWN || vk == VK_PRIOR || vk == VK_NEXT ||
                      (d->dropped && (vk == VK_RETURN || vk == VK_ESCAPE)))) {
      return SendMessage(combo, WM_KEYDOWN, w, l);
    }
  }
  // While dropped, the Return and Esc characters stop here and never reach the edit.
  if (m == WM_CHAR && (w == '\r' || w == 0x1B)) {
    ComboData* d = Data().Get(combo);
    if (d && d->dropped) return 0;
  }
  return DefSubclassProc(e, m, w, l);
}

void MakeChildren(HWND h, const CREATESTRUCT* cs) {
  ComboData* d = Data().Get(h);
  if (!d) return;
  // The creation height is the dropped height; Resize then cuts the window down.
  d->dropHeight = cs ? cs->cy : 0;
  bool simple = Kind(h) == CBS_SIMPLE;
  // A simple combo's list is a visible child with a scroll bar; any other kind gets a popup list
  // owned by the top-level window, so it can reach past the parent's edges.
  DWORD ls = WS_BORDER | LBS_NOTIFY | (simple ? WS_CHILD | WS_VISIBLE | WS_VSCROLL : WS_POPUP);
  if (StyleOf(h) & CBS_OWNERDRAWFIXED) ls |= LBS_OWNERDRAWFIXED;
  if (StyleOf(h) & CBS_HASSTRINGS) ls |= LBS_HASSTRINGS;
  if (StyleOf(h) & CBS_SORT) ls |= LBS_SORT;
  HWND parent = simple ? h : HWND();
  HWND owner = simple ? h : TopLevelOf(h);
  // The list's creation parameter carries the combo's handle.
  HWND list = CreateWindowEx(simple ? 0 : WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE, "ComboLBox", "", ls, 0, 0, 0, 0,
                             simple ? parent : owner, HMENU(1000u), HINSTANCE(),
                             reinterpret_cast<void*>(static_cast<uintptr_t>(h.v)));
  if (!(d = Data().Get(h))) return;
  d->list = list;
  if (Kind(h) != CBS_DROPDOWNLIST) {
    DWORD es = WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL;
    // The edit starts with the combo's window name as its text.
    HWND e = CreateWindowEx(0, "Edit", cs && cs->lpszName ? cs->lpszName : "", es, 0, 0, 0, 0, h,
                            HMENU(static_cast<uint32_t>(kEditId)), HINSTANCE(), nullptr);
    if (!(d = Data().Get(h))) return;
    d->edit = e;
    if (e) SetWindowSubclass(e, CALLBACK_EditHook, 1, h.v);
  }
}

void Resize(HWND h) {
  ComboData* d = Data().Get(h);
  if (!d || d->inSetHeight) return;
  // Target height: the whole dropHeight for a simple combo, the field window for the others.
  int hgt = Kind(h) == CBS_SIMPLE ? d->dropHeight : WindowHeight(h, *d);
  RECT wr;
  GetWindowRect(h, &wr);
  if (wr.bottom - wr.top != hgt) {
    d->inSetHeight = true;
    SetWindowPos(h, HWND(), 0, 0, wr.right - wr.left, hgt, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    if ((d = Data().Get(h))) d->inSetHeight = false;
  }
  LayoutChildren(h);
}

// A press or release while the list is dropped (combo client coordinates).
void DroppedMouse(HWND h, UINT m, POINT p) {
  ComboData* d = Data().Get(h);
  if (!d) return;
  POINT s = p;
  ClientToScreen(h, &s);
  POINT lp = s;
  ScreenToClient(d->list, &lp);
  RECT lr;
  GetClientRect(d->list, &lr);
  bool inList = PtInRect(&lr, lp) != FALSE;
  RECT wr;
  GetWindowRect(d->list, &wr);
  bool onListWindow = PtInRect(&wr, s) != FALSE;
  RECT cr;
  GetClientRect(h, &cr);
  bool onCombo = PtInRect(&cr, p) != FALSE;
  bool outside = true;
  int i = inList ? ListTrackItem(d->list, lp, &outside) : -1;
  if (m == WM_MOUSEMOVE) {
    if (inList && !outside) ListHotSelect(d->list, i);
    return;
  }
  if (m == WM_LBUTTONDOWN || m == WM_LBUTTONDBLCLK) {
    if (onListWindow && !inList) {
      // the list's scroll bar
      if (int hit = NcScrollHit(d->list, s)) NcScrollPress(d->list, hit, s);
      return;
    }
    if (inList) {
      if (!outside) ListHotSelect(d->list, i);
      return;
    }
    // A press off the list and its scroll bar cancels; presses on the combo itself are handled
    // first in WM_LBUTTONDOWN.
    ShowList(h, false, false);
    return;
  }
  if (m == WM_LBUTTONUP) {
    if (inList && !outside) {
      ListHotSelect(d->list, i);
      ShowList(h, false, true);
    } else if (!onCombo && !onListWindow) {
      // released away from both after a press on the button: stays open
    }
  }
}

LRESULT CALLBACK_ComboBox(HWND h, UINT m, WPARAM w, LPARAM l) {
  ComboData* d = Data().Get(h);
  // Reads the low 32 bits as signed, so a WPARAM of -1 compares as -1.
  auto index = [&](WPARAM v) { return static_cast<int>(static_cast<int32_t>(v)); };
  switch (m) {
    // Data exists before WM_CREATE so MakeChildren can fill it; the message still goes on to
    // DefWindowProc.
    case WM_NCCREATE: Data().Make(h); break;
    case WM_CREATE:
      MakeChildren(h, reinterpret_cast<const CREATESTRUCT*>(l));
      Resize(h);
      return 0;
    case WM_DESTROY:
      // The popup list is no child of the combo, so it is destroyed here; a simple combo's list
      // goes with its parent.
      if (d && IsWindow(d->list) && Kind(h) != CBS_SIMPLE) DestroyWindow(d->list);
      return 0;
    case WM_NCDESTROY: Data().Drop(h); break;
    // Any size from outside becomes the dropped height, and a non-simple combo's window is kept at
    // the field height; Resize's own SetWindowPos is skipped by inSetHeight.
    case WM_WINDOWPOSCHANGING: {
      auto* pos = reinterpret_cast<WINDOWPOS*>(l);
      if (d && pos && !(pos->flags & SWP_NOSIZE) && !d->inSetHeight) {
        d->dropHeight = pos->cy;
        if (Kind(h) != CBS_SIMPLE) pos->cy = WindowHeight(h, *d);
      }
      return 0;
    }
    case WM_SIZE: LayoutChildren(h); return 0;
    // Nothing is erased; Paint fills the whole field itself.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT:
    case WM_PRINTCLIENT: {
      PaintScope ps(h, m, w);
      Paint(h, ps.dc, ps.client);
      return 0;
    }
    case WM_SETFONT:
      if (d) {
        d->font.font = HFONT(static_cast<uint32_t>(w));
        if (IsWindow(d->edit)) SendMessage(d->edit, WM_SETFONT, w, l);
        ListSetFont(d->list, d->font.font);
        // The field is measured again with the new font unless owner-draw fixed.
        if (!(StyleOf(h) & CBS_OWNERDRAWFIXED)) d->fieldHeight = 0;
        Resize(h);
      }
      if (l) InvalidateRect(h, nullptr, FALSE);
      return 0;
    case WM_GETFONT: return d ? static_cast<LRESULT>(d->font.font.v) : 0;
    case WM_SETTEXT:
      if (d && IsWindow(d->edit)) {
        // The window title is stored as well as the edit's text.
        DefWindowProc(h, m, w, l);
        return SendMessage(d->edit, WM_SETTEXT, w, l);
      }
      if (d && Kind(h) == CBS_DROPDOWNLIST) {
        const char* t = reinterpret_cast<const char*>(l);
        // A drop-down list takes the text only as an exact item match, selected with no notice; no
        // match gives CB_ERR.
        int i = static_cast<int>(ToList(h, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(t ? t : "")));
        if (i < 0) return CB_ERR;
        Select(h, i, false);
        return TRUE;
      }
      break;
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH:
      if (d && IsWindow(d->edit)) return SendMessage(d->edit, m, w, l);
      if (d && Kind(h) == CBS_DROPDOWNLIST) {
        std::string t = ListItemText(d->list, CurSel(h));
        // Without an edit, the text is the chosen item's.
        if (m == WM_GETTEXTLENGTH) return static_cast<LRESULT>(GbkLength(t));
        return CopyWindowText(t, w, reinterpret_cast<std::string*>(l));
      }
      break;
    case WM_SETFOCUS:
      if (d && IsWindow(d->edit)) {
        // The edit's EN_SETFOCUS then raises CBN_SETFOCUS through WM_COMMAND.
        SetFocus(d->edit);
        return 0;
      }
      InvalidateRect(h, nullptr, FALSE);
      Notify(h, CBN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS: {
      HWND to(static_cast<uint32_t>(w));
      // Focus moving to the list keeps it open; anywhere else cancels.
      if (d && d->dropped && to != d->list) ShowList(h, false, false);
      InvalidateRect(h, nullptr, FALSE);
      // With an edit, CBN_KILLFOCUS comes from its EN_KILLFOCUS instead.
      if (!d || !IsWindow(d->edit)) Notify(h, CBN_KILLFOCUS);
      return 0;
    }
    case WM_COMMAND:
      if (d && HWND(static_cast<uint32_t>(l)) == d->edit) {
        switch (HIWORD(w)) {
          case EN_SETFOCUS: Notify(h, CBN_SETFOCUS); break;
          case EN_KILLFOCUS:
            if (d->dropped) ShowList(h, false, false);
            Notify(h, CBN_KILLFOCUS);
            break;
          case EN_UPDATE:
            if (!d->syncing) Notify(h, CBN_EDITUPDATE);
            break;
          case EN_CHANGE:
            if (!d->syncing) Notify(h, CBN_EDITCHANGE);
            break;
        }
      }
      return 0;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORSTATIC:
      // the edit child's colours come from the combo's parent
      if (HWND p = ParentOf(h)) return Send(p, m, w, l);
      break;
    case WM_ENABLE:
      if (d && IsWindow(d->edit)) EnableWindow(d->edit, w != 0);
      InvalidateRect(h, nullptr, FALSE);
      return 0;
    case WM_GETDLGCODE: return WantKeysWhileDropped(h, DLGC_WANTARROWS | DLGC_WANTCHARS, l);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      if (!d) return 0;
      POINT p{GET_X_LPARAM(l), GET_Y_LPARAM(l)};
      if (d->dropped) {
        RECT b = ButtonRect(h);
        RECT c;
        GetClientRect(h, &c);
        // A press on the combo while dropped cancels: anywhere for a drop-down list, only on the
        // button when there is an edit.
        if (PtInRect(&c, p) && (Kind(h) == CBS_DROPDOWNLIST || PtInRect(&b, p))) {
          ShowList(h, false, false);
          return 0;
        }
        DroppedMouse(h, m, p);
        return 0;
      }
      if (Kind(h) == CBS_SIMPLE) return 0;
      RECT b = ButtonRect(h);
      if (Kind(h) == CBS_DROPDOWNLIST || PtInRect(&b, p)) {
        // Focus first, unless the combo or its edit has it; SetFocus sends messages, so the data
        // is fetched again.
        if (!HasFocus(h) && !(IsWindow(d->edit) && HasFocus(d->edit))) SetFocus(h);
        if ((d = Data().Get(h))) ShowList(h, true, false);
      }
      return 0;
    }
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
      if (d && d->dropped) DroppedMouse(h, m, POINT{GET_X_LPARAM(l), GET_Y_LPARAM(l)});
      return 0;
    case WM_CAPTURECHANGED:
      // Losing the mouse to another window closes the list, except while the list's scroll bar is
      // being tracked after NcScrollPress.
      if (d && d->dropped && HWND(static_cast<uint32_t>(l)) != h && !TrackingScroll(d->list)) ShowList(h, false, false);
      return 0;
    case WM_MOUSEWHEEL:
      if (d && d->dropped) return SendMessage(d->list, m, w, l);
      break;
    case WM_SYSKEYDOWN:
      if (d && (w == static_cast<WPARAM>(VK_DOWN) || w == static_cast<WPARAM>(VK_UP))) {
        ShowList(h, !d->dropped, d->dropped);
        return 0;
      }
      break;
    case WM_KEYDOWN: {
      if (!d) return 0;
      int vk = static_cast<int>(w);
      if (vk == VK_F4) {
        ShowList(h, !d->dropped, d->dropped);
        return 0;
      }
      if (d->dropped && (vk == VK_RETURN || vk == VK_ESCAPE)) {
        ShowList(h, false, vk == VK_RETURN);
        return 0;
      }
      int n = static_cast<int>(ToList(h, LB_GETCOUNT, 0, 0));
      if (n == 0) return 0;
      int c = CurSel(h), to;
      // A page is the dropped height in items less one, at least 1: dropHeight 120 with 15 px
      // items gives 7.
      int page = std::max(1, ListMeasuredHeight(d->list) ? d->dropHeight / std::max(1, ListMeasuredHeight(d->list)) - 1 : 1);
      switch (vk) {
        // Up with nothing chosen goes to the first item; every target is then clamped to the list.
        case VK_UP: to = c < 0 ? 0 : c - 1; break;
        case VK_DOWN: to = c + 1; break;
        case VK_PRIOR: to = c - page; break;
        case VK_NEXT: to = c + page; break;
        case VK_HOME: if (IsWindow(d->edit)) return 0; to = 0; break;
        case VK_END: if (IsWindow(d->edit)) return 0; to = n - 1; break;
        default: return 0;
      }
      to = std::clamp(to, 0, n - 1);
      if (to != c) Select(h, to, true);
      return 0;
    }
    case WM_CHAR: {
      // Only a drop-down list searches by letter, and only for printable characters, sent as
      // UTF-8.
      if (!d || Kind(h) != CBS_DROPDOWNLIST || w < 0x20) return 0;
      std::string s = U8(std::u32string(1, static_cast<char32_t>(w)));
      // LB_FINDSTRING starts after the current item, so pressing one letter again moves to the
      // next match.
      int i = static_cast<int>(ToList(h, LB_FINDSTRING, static_cast<WPARAM>(CurSel(h)), reinterpret_cast<LPARAM>(s.c_str())));
      if (i >= 0 && i != CurSel(h)) Select(h, i, true);
      return 0;
    }
    // items
    case CB_ADDSTRING: return ToList(h, LB_ADDSTRING, w, l);
    case CB_INSERTSTRING: return ToList(h, LB_INSERTSTRING, w, l);
    case CB_DELETESTRING: {
      LRESULT r = ToList(h, LB_DELETESTRING, w, l);
      // Items shifting can move the selection; it is recorded as heard, with no notice.
      if (d) d->notified = CurSel(h);
      InvalidateRect(h, nullptr, FALSE);
      return r;
    }
    case CB_RESETCONTENT:
      ToList(h, LB_RESETCONTENT, 0, 0);
      if (d) d->notified = -1;
      if (d && IsWindow(d->edit)) SetWindowText(d->edit, "");
      InvalidateRect(h, nullptr, FALSE);
      return CB_OKAY;
    case CB_GETCOUNT: return ToList(h, LB_GETCOUNT, 0, 0);
    case CB_GETCURSEL: return CurSel(h);
    case CB_SETCURSEL: {
      int i = index(w);
      // Sets the selection with no notice; a negative index clears it and returns CB_ERR.
      LRESULT r = ToList(h, LB_SETCURSEL, w, 0);
      if (d) d->notified = CurSel(h);
      SyncEdit(h);
      InvalidateRect(h, nullptr, FALSE);
      return i < 0 ? CB_ERR : r;
    }
    case CB_GETLBTEXT: return ToList(h, LB_GETTEXT, w, l);
    case CB_GETLBTEXTLEN: return ToList(h, LB_GETTEXTLEN, w, l);
    case CB_FINDSTRING: return ToList(h, LB_FINDSTRING, w, l);
    case CB_FINDSTRINGEXACT: return ToList(h, LB_FINDSTRINGEXACT, w, l);
    case CB_SELECTSTRING: {
      // Prefix search starting after item `w`; a match is chosen silently and its index returned.
      int i = static_cast<int>(ToList(h, LB_FINDSTRING, w, l));
      if (i < 0) return CB_ERR;
      Select(h, i, false);
      return i;
    }
    case CB_GETITEMDATA: return ToList(h, LB_GETITEMDATA, w, l);
    case CB_SETITEMDATA: return ToList(h, LB_SETITEMDATA, w, l);
    case CB_SETITEMHEIGHT: {
      int v = static_cast<int>(l);
      // Heights run from 1 to 255; index -1 sets the field, any other the list's items.
      if (!d || v <= 0 || v > 255) return CB_ERR;
      if (index(w) == -1) {
        d->fieldHeight = v;
        Resize(h);
        InvalidateRect(h, nullptr, FALSE);
        return CB_OKAY;
      }
      return ToList(h, LB_SETITEMHEIGHT, 0, v);
    }
    case CB_GETITEMHEIGHT:
      if (!d) return CB_ERR;
      if (index(w) == -1) return FieldHeight(h, *d);
      return ListMeasuredHeight(d->list);
    case CB_SHOWDROPDOWN:
      if (d) ShowList(h, w != 0, false);
      return TRUE;
    case CB_GETDROPPEDSTATE: return d && d->dropped;
    case CB_GETDROPPEDCONTROLRECT: {
      auto* r = reinterpret_cast<RECT*>(l);
      if (!d || !r) return CB_ERR;
      GetWindowRect(h, r);
      // The window rect stretched down to the dropped height, never shorter than the window.
      r->bottom = r->top + std::max<LONG>(d->dropHeight, r->bottom - r->top);
      return CB_OKAY;
    }
    case CB_LIMITTEXT:
      if (d && IsWindow(d->edit)) SendMessage(d->edit, EM_LIMITTEXT, w, 0);
      return TRUE;
    case CB_GETEDITSEL:
      if (d && IsWindow(d->edit)) return SendMessage(d->edit, EM_GETSEL, w, l);
      return CB_ERR;
    case CB_SETEDITSEL:
      if (d && IsWindow(d->edit)) {
        // Start and end are the low and high words of `l`, read as signed, so -1 reaches the edit
        // as -1.
        SendMessage(d->edit, EM_SETSEL, static_cast<WPARAM>(static_cast<int16_t>(LOWORD(static_cast<uintptr_t>(l)))),
                    static_cast<int16_t>(HIWORD(static_cast<uintptr_t>(l))));
        return TRUE;
      }
      return CB_ERR;
  }
  return DefWindowProc(h, m, w, l);
}

}  // namespace

// CS_DBLCLKS makes WM_LBUTTONDBLCLK reach the combo.
void RegisterComboBox() { RegisterControlClass("ComboBox", CALLBACK_ComboBox, CS_DBLCLKS); }

bool ComboDropped(HWND combo) {
  // A null handle reads as not dropped.
  ComboData* d = combo ? Data().Get(combo) : nullptr;
  return d && d->dropped;
}

void ComboListNotice(HWND combo, WORD code) {
  ComboData* d = Data().Get(combo);
  if (!d) return;
  // A simple combo's list is always shown: its selection changes go straight to the edit and the
  // parent, and double-clicks become CBN_DBLCLK.
  if (Kind(combo) == CBS_SIMPLE) {
    if (code == LBN_SELCHANGE) {
      SyncEdit(combo);
      NotifySel(combo);
    } else if (code == LBN_DBLCLK) {
      Notify(combo, CBN_DBLCLK);
    }
    return;
  }
  // While dropped, a selection change from the list itself chooses it and closes.
  if (code == LBN_SELCHANGE && d->dropped) {
    // a click on the list itself (the combo had lost the mouse)
    ShowList(combo, false, true);
    return;
  }
  // While closed, a change made in the list is shown in the field and edit, then notified if new.
  if (code == LBN_SELCHANGE && !d->dropped) {
    SyncEdit(combo);
    InvalidateRect(combo, nullptr, FALSE);
    NotifySel(combo);
  }
}

}  // namespace plat::user::ctl
