// "Button": push and default push buttons, check boxes (two and three
// states, automatic or not), radio buttons, group boxes and owner-drawn
// buttons. Push buttons colour themselves with WM_CTLCOLORBTN, the others
// with WM_CTLCOLORSTATIC; a click is a release of the left button or of
// the space bar over the pressed button, or BM_CLICK, and reaches the
// parent as BN_CLICKED.
#include <algorithm>

#include "platform/gdi/gdi_shared.h"
#include "platform/user/controls/controls_internal.h"

namespace plat::user::ctl {
namespace {

// Per-window state, made on WM_NCCREATE and dropped on WM_NCDESTROY. check holds 0, 1 or 2.
// mouseDown and spaceDown record which input holds the button pressed, so that each release ends
// only its own press.
struct ButtonData {
  FontSlot font;
  int check = 0;        // BST_UNCHECKED, BST_CHECKED, BST_INDETERMINATE
  bool pushed = false;  // drawn pressed
  bool mouseDown = false, spaceDown = false;
  HBITMAP image;
};

PerWindow<ButtonData>& Data() {
  static PerWindow<ButtonData> d;
  return d;
}

DWORD Kind(HWND h) { return StyleOf(h) & BS_TYPEMASK; }
bool IsPush(DWORD k) { return k == BS_PUSHBUTTON || k == BS_DEFPUSHBUTTON; }
bool IsCheck(DWORD k) { return k == BS_CHECKBOX || k == BS_AUTOCHECKBOX || k == BS_3STATE || k == BS_AUTO3STATE; }
bool IsRadio(DWORD k) { return k == BS_RADIOBUTTON || k == BS_AUTORADIOBUTTON; }

// A disabled caption is drawn twice: first in the highlight colour one pixel down and to the
// right, then in gray on top, so it looks engraved. The earlier text colour is restored
// afterwards.
void DrawCaption(HDC dc, const std::string& text, RECT r, UINT fmt, bool enabled) {
  SetBkMode(dc, TRANSPARENT);
  if (!enabled) {
    COLORREF old = SetTextColor(dc, gdi::SysColor(COLOR_BTNHIGHLIGHT));
    RECT s{r.left + 1, r.top + 1, r.right + 1, r.bottom + 1};
    DrawText(dc, text.c_str(), -1, &s, fmt);
    SetTextColor(dc, gdi::SysColor(COLOR_GRAYTEXT));
    DrawText(dc, text.c_str(), -1, &r, fmt);
    SetTextColor(dc, old);
    return;
  }
  DrawText(dc, text.c_str(), -1, &r, fmt);
}

void PaintButton(HWND h, HDC dc, RECT rc) {
  ButtonData* d = Data().Get(h);
  if (!d) return;
  DWORD style = StyleOf(h), kind = style & BS_TYPEMASK;
  bool enabled = IsWindowEnabled(h) != FALSE, focus = HasFocus(h);
  std::string text = GetWindowText(h);
  // GetWindowText, and CtlColor below, may run other window procedures, so the data is looked up
  // again and painting stops if it is gone.
  d = Data().Get(h);
  if (!d) return;
  HGDIOBJ oldFont = SelectObject(dc, d->font.Get());

  if (kind == BS_OWNERDRAW) {
    DRAWITEMSTRUCT di;
    di.CtlType = ODT_BUTTON;
    di.CtlID = static_cast<UINT>(CtrlId(h));
    di.itemAction = ODA_DRAWENTIRE;
    // The parent draws the whole button from this state. di lives on the stack, so it is valid
    // only during the Send.
    di.itemState = (d->pushed ? ODS_SELECTED : 0) | (focus ? ODS_FOCUS : 0) | (enabled ? 0 : ODS_DISABLED);
    di.hwndItem = h;
    di.hDC = dc;
    di.rcItem = rc;
    if (HWND p = ParentOf(h)) Send(p, WM_DRAWITEM, static_cast<WPARAM>(di.CtlID), reinterpret_cast<LPARAM>(&di));
    SelectObject(dc, oldFont);
    return;
  }

  // The parent's brush fills check boxes, radio buttons and group boxes. Push buttons ask for it
  // but paint with the button face.
  HBRUSH bg = CtlColor(h, dc, IsPush(kind) ? WM_CTLCOLORBTN : WM_CTLCOLORSTATIC);
  d = Data().Get(h);
  if (!d) return;
  if (IsPush(kind)) {
    FillRect(dc, &rc, GetSysColorBrush(COLOR_BTNFACE));
    RECT r = rc;
    bool def = kind == BS_DEFPUSHBUTTON;
    if (def) {
      FrameRect(dc, &r, GetSysColorBrush(COLOR_WINDOWFRAME));
      // A default push button gets an extra one-pixel frame, and its edge is drawn inside that
      // frame.
      r = RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
    }
    if (d->pushed) {
      FrameRect(dc, &r, GetSysColorBrush(COLOR_BTNSHADOW));
    } else {
      DrawEdge(dc, &r, EDGE_RAISED, BF_RECT);
    }
    SetTextColor(dc, gdi::SysColor(COLOR_BTNTEXT));
    RECT tr = rc;
    if (d->pushed) OffsetRect(&tr, 1, 1);
    if ((style & BS_BITMAP) && d->image) {
      BITMAP bm{};
      if (GetObject(d->image, sizeof bm, &bm)) {
        HDC mem = CreateCompatibleDC(dc);
        HGDIOBJ ob = SelectObject(mem, d->image);
        // The bitmap is centred in the caption rectangle, which a press shifts by one pixel: a
        // 32-pixel bitmap in a 100-pixel button lands at x 34, or 35 when pressed.
        int x = (tr.left + tr.right - bm.bmWidth) / 2, y = (tr.top + tr.bottom - bm.bmHeight) / 2;
        BitBlt(dc, x, y, bm.bmWidth, bm.bmHeight, mem, 0, 0, SRCCOPY);
        SelectObject(mem, ob);
        DeleteDC(mem);
      }
    } else {
      DrawCaption(dc, text, tr, DT_CENTER | DT_VCENTER | DT_SINGLELINE, enabled);
    }
    if (focus) {
      RECT f{rc.left + 4, rc.top + 4, rc.right - 4, rc.bottom - 4};
      DrawFocusRect(dc, &f);
    }
  } else if (kind == BS_GROUPBOX) {
    FillRect(dc, &rc, bg);
    SIZE sz{};
    if (!text.empty()) GetTextExtentPoint32(dc, text.c_str(), -1, &sz);
    int fh = FontHeight(d->font.Get());
    // The frame starts half a font height down, so its top line runs through the caption. The
    // caption rectangle, 8 pixels in from the left and 4 pixels wider than the text, is filled
    // first to blank that line.
    RECT frame{rc.left, rc.top + fh / 2, rc.right, rc.bottom};
    DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
    if (!text.empty()) {
      RECT tr{rc.left + 8, rc.top, rc.left + 8 + sz.cx + 4, rc.top + fh};
      FillRect(dc, &tr, bg);
      tr.left += 2;
      DrawCaption(dc, text, tr, DT_LEFT | DT_TOP | DT_SINGLELINE, enabled);
    }
  } else {
    FillRect(dc, &rc, bg);
    // The 13-pixel box is centred vertically (top 0, bottom 20 gives y = 3), and the caption
    // starts 17 pixels to its right.
    int y = (rc.top + rc.bottom - 13) / 2;
    if (IsRadio(kind)) DrawRadioBox(dc, rc.left, y, d->check == BST_CHECKED, d->pushed, enabled);
    else DrawCheckBox(dc, rc.left, y, d->check, d->pushed, enabled);
    RECT tr{rc.left + 17, rc.top, rc.right, rc.bottom};
    DrawCaption(dc, text, tr, DT_LEFT | DT_VCENTER | DT_SINGLELINE, enabled);
    if (focus && !text.empty()) {
      RECT calc = tr;
      DrawText(dc, text.c_str(), -1, &calc, DT_LEFT | DT_SINGLELINE | DT_CALCRECT);
      int th = calc.bottom - calc.top;
      // The focus rectangle surrounds the measured caption with a one-pixel margin, centred the
      // way DT_VCENTER centres the text.
      RECT f{tr.left - 1, (rc.top + rc.bottom - th) / 2 - 1, tr.left + (calc.right - calc.left) + 1,
             (rc.top + rc.bottom - th) / 2 + th + 1};
      DrawFocusRect(dc, &f);
    }
  }
  SelectObject(dc, oldFont);
}

// A group box covers only its frame and caption, so the controls inside
// it show and take the mouse.
void UpdateGroupRegion(HWND h) {
  ButtonData* d = Data().Get(h);
  if (!d || Kind(h) != BS_GROUPBOX) return;
  RECT c;
  GetClientRect(h, &c);
  int band = FontHeight(d->font.Get());
  // With a 100 by 60 client and a 16-pixel font, the rectangle from (2, 16) to (98, 58) is cut
  // out, leaving only the frame band. The max calls keep the inner rectangle from turning inside
  // out in a tiny window.
  HRGN all = CreateRectRgn(0, 0, c.right, c.bottom);
  HRGN inner = CreateRectRgn(2, band, std::max<LONG>(2, c.right - 2), std::max<LONG>(band, c.bottom - 2));
  CombineRgn(all, all, inner, RGN_DIFF);
  DeleteObject(inner);
  SetWindowRgn(h, all, TRUE);
}

void SetChecked(HWND h, int v) {
  ButtonData* d = Data().Get(h);
  if (!d || d->check == v) return;
  d->check = v;
  InvalidateRect(h, nullptr, FALSE);
}

// The automatic kinds change their state, then BN_CLICKED goes out.
void Clicked(HWND h) {
  DWORD kind = Kind(h);
  ButtonData* d = Data().Get(h);
  if (!d) return;
  // An automatic check box turns indeterminate (2) off as well as toggling between 0 and 1; the
  // three-state kind cycles 0, 1, 2, 0.
  if (kind == BS_AUTOCHECKBOX) SetChecked(h, d->check ? 0 : 1);
  else if (kind == BS_AUTO3STATE) SetChecked(h, (d->check + 1) % 3);
  else if (kind == BS_AUTORADIOBUTTON) {
    SetChecked(h, BST_CHECKED);
    // The other automatic radio buttons of its group go off.
    HWND parent = GetParent(h);
    if (parent) {
      // The group starts at the nearest sibling at or before h that has WS_GROUP, or at the first
      // sibling when none has it.
      HWND first = h;
      for (HWND p = h; p;) {
        if (StyleOf(p) & WS_GROUP) { first = p; break; }
        HWND prev = GetWindow(p, GW_HWNDPREV);
        if (!prev) { first = p; break; }
        p = prev;
      }
      // The group ends before the next WS_GROUP sibling. Only siblings of class button with the
      // automatic radio style are cleared; other kinds in the group keep their state.
      for (HWND s = first; s; s = GetWindow(s, GW_HWNDNEXT)) {
        if (s != first && (StyleOf(s) & WS_GROUP)) break;
        if (s == h) continue;
        char cls[16] = {};
        GetClassName(s, cls, sizeof cls);
        if (SameName("button", cls) && (StyleOf(s) & BS_TYPEMASK) == BS_AUTORADIOBUTTON) SetChecked(s, 0);
      }
    }
  }
  if (IsWindow(h)) Notify(h, BN_CLICKED);
}

void SetPushed(HWND h, bool on) {
  ButtonData* d = Data().Get(h);
  if (!d || d->pushed == on) return;
  d->pushed = on;
  InvalidateRect(h, nullptr, FALSE);
}

LRESULT CALLBACK_Button(HWND h, UINT m, WPARAM w, LPARAM l) {
  ButtonData* d = Data().Get(h);
  switch (m) {
    case WM_NCCREATE: Data().Make(h); break;
    case WM_NCDESTROY: Data().Drop(h); break;
    case WM_ERASEBKGND: return 1;
    case WM_PAINT:
    case WM_PRINTCLIENT: {
      PaintScope ps(h, m, w);
      PaintButton(h, ps.dc, ps.client);
      return 0;
    }
    case WM_NCHITTEST:
      // Together with the window region, this lets clicks inside the frame reach the windows
      // beneath it.
      if (Kind(h) == BS_GROUPBOX) return HTTRANSPARENT;
      break;
    case WM_CREATE:
    case WM_SIZE:
      // The region depends on the client size, and also on the font height (see WM_SETFONT).
      UpdateGroupRegion(h);
      return 0;
    case WM_SETFONT:
      if (d) d->font.font = HFONT(static_cast<uint32_t>(w));
      UpdateGroupRegion(h);
      if (l) InvalidateRect(h, nullptr, FALSE);
      return 0;
    case WM_GETFONT: return d ? static_cast<LRESULT>(d->font.font.v) : 0;
    case WM_SETTEXT: {
      LRESULT r = DefWindowProc(h, m, w, l);
      InvalidateRect(h, nullptr, FALSE);
      return r;
    }
    case WM_ENABLE:
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      if (m == WM_KILLFOCUS && d) {
        // Losing focus cancels a space press. A press held by the mouse stays, governed by the
        // capture.
        d->spaceDown = false;
        if (!d->mouseDown) SetPushed(h, false);
      }
      InvalidateRect(h, nullptr, FALSE);
      return 0;
    case WM_GETDLGCODE: {
      DWORD k = Kind(h);
      if (k == BS_DEFPUSHBUTTON) return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
      if (k == BS_PUSHBUTTON || k == BS_OWNERDRAW) return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
      if (IsRadio(k)) return DLGC_BUTTON | DLGC_RADIOBUTTON;
      if (k == BS_GROUPBOX) return DLGC_STATIC;
      return DLGC_BUTTON;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      // A group box never presses. SetFocus sends focus messages, so the data is fetched again
      // before it is used.
      if (!d || Kind(h) == BS_GROUPBOX) return 0;
      SetFocus(h);
      d = Data().Get(h);
      if (!d) return 0;
      d->mouseDown = true;
      SetCapture(h);
      SetPushed(h, true);
      return 0;
    case WM_MOUSEMOVE:
      if (d && d->mouseDown) {
        RECT r;
        GetClientRect(h, &r);
        // The button shows pressed only while the pointer is over it, and WM_LBUTTONUP clicks only
        // if it is pressed then, so releasing outside cancels the click.
        SetPushed(h, PtInRect(&r, POINT{GET_X_LPARAM(l), GET_Y_LPARAM(l)}) != FALSE);
      }
      return 0;
    case WM_LBUTTONUP:
      if (d && d->mouseDown) {
        d->mouseDown = false;
        bool click = d->pushed;
        SetPushed(h, false);
        if (GetCapture() == h) ReleaseCapture();
        if (click) Clicked(h);
      }
      return 0;
    case WM_CAPTURECHANGED:
      // Capture taken by another window (named in lParam) cancels the press without a click.
      if (d && d->mouseDown && HWND(static_cast<uint32_t>(l)) != h) {
        d->mouseDown = false;
        SetPushed(h, false);
      }
      return 0;
    case WM_KEYDOWN:
      if (d && w == static_cast<WPARAM>(VK_SPACE) && Kind(h) != BS_GROUPBOX) {
        // Key repeats only keep the button pressed; the click waits for the release.
        d->spaceDown = true;
        SetPushed(h, true);
      }
      return 0;
    case WM_KEYUP:
      if (d && w == static_cast<WPARAM>(VK_SPACE) && d->spaceDown) {
        d->spaceDown = false;
        SetPushed(h, false);
        Clicked(h);
      }
      return 0;
    case WM_CHAR: return 0;
    case BM_GETCHECK: return d ? d->check : 0;
    case BM_SETCHECK: {
      DWORD k = Kind(h);
      int v = static_cast<int>(w);
      // Indeterminate counts as checked on the two-state kinds, and values are clamped to 0..2.
      // Kinds other than check boxes and radio buttons ignore the message.
      if (v == BST_INDETERMINATE && k != BS_3STATE && k != BS_AUTO3STATE) v = BST_CHECKED;
      if (IsCheck(k) || IsRadio(k)) SetChecked(h, std::clamp(v, 0, 2));
      return 0;
    }
    case BM_GETSTATE:
      return d ? static_cast<LRESULT>(d->check | (d->pushed ? BST_PUSHED : 0) | (HasFocus(h) ? BST_FOCUS : 0)) : 0;
    case BM_SETSTATE: SetPushed(h, w != 0); return 0;
    case BM_SETSTYLE: {
      WindowObj* o = Win(h);
      // Only the low 16 bits, the button type and BS_ flags, are replaced; the WS_ bits stay.
      if (o) o->style = (o->style & ~0xFFFFu) | static_cast<DWORD>(w & 0xFFFF);
      if (l) InvalidateRect(h, nullptr, FALSE);
      return 0;
    }
    case BM_SETIMAGE: {
      if (!d) return 0;
      HBITMAP old = d->image;
      d->image = HBITMAP(static_cast<uint32_t>(l));
      InvalidateRect(h, nullptr, FALSE);
      // The previous bitmap goes back to the caller; the button never deletes it.
      return static_cast<LRESULT>(old.v);
    }
    case BM_CLICK:
      if (IsWindowEnabled(h) && Kind(h) != BS_GROUPBOX) {
        // The button is pressed and released at once, then clicked. Disabled buttons and group
        // boxes ignore BM_CLICK.
        SetPushed(h, true);
        SetPushed(h, false);
        Clicked(h);
      }
      return 0;
  }
  return DefWindowProc(h, m, w, l);
}

}  // namespace

// CS_DBLCLKS delivers double clicks as WM_LBUTTONDBLCLK, which presses the button like a single
// click.
void RegisterButton() { RegisterControlClass("Button", CALLBACK_Button, CS_DBLCLKS); }

}  // namespace plat::user::ctl
