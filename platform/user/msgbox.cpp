// MessageBox: a modal "#32770" dialog of "Static" text, our own icon
// pictures and "Button"s with the Chinese captions; Enter, Esc, Tab,
// arrows and the mnemonics Y and N work through the dialog manager.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_shared.h"
#include "platform/user/user_internal.h"

namespace plat {
namespace user {
namespace {

constexpr int kMargin = 12, kButtonW = 75, kButtonH = 23, kGap = 6, kIcon = 32;
// The buttons use their result codes as control ids, so a click's id is the answer returned.
constexpr int kTextId = 0xFFFF, kIconId = 20;

struct Box {
  // Buttons are in display order, and def indexes this vector.
  std::vector<std::pair<int, const char*>> buttons;  // result, caption
  int def = 0;
  HBITMAP icon;
};

bool HasButton(const Box& b, int id) {
  for (auto& [r, c] : b.buttons)
    if (r == id) return true;
  return false;
}

// Our own pictures of the four icons on the button face.
HBITMAP MakeIcon(UINT kind) {
  HDC screen = GetDC(HWND());
  HBITMAP bm = CreateCompatibleBitmap(screen, kIcon, kIcon);
  ReleaseDC(HWND(), screen);
  // A null bitmap is returned as is, and MessageBox then passes it on to the dialog.
  if (!bm) return bm;
  HDC dc = CreateCompatibleDC(HDC());
  HGDIOBJ old = SelectObject(dc, bm);
  RECT all{0, 0, kIcon, kIcon};
  FillRect(dc, &all, GetSysColorBrush(COLOR_BTNFACE));
  // The hand gets red, the exclamation gets yellow, and every other kind gets blue. The
  // exclamation is drawn as a triangle, the rest as a circle.
  COLORREF fill = kind == MB_ICONHAND          ? RGB(200, 30, 30)
                  : kind == MB_ICONEXCLAMATION ? RGB(240, 200, 20)
                                               : RGB(30, 80, 200);
  HBRUSH br = CreateSolidBrush(fill);
  HPEN pen = CreatePen(0, 1, RGB(60, 60, 60));
  HGDIOBJ ob = SelectObject(dc, br), op = SelectObject(dc, pen);
  if (kind == MB_ICONEXCLAMATION) {
    POINT tri[3] = {{kIcon / 2, 1}, {kIcon - 1, kIcon - 2}, {1, kIcon - 2}};
    Polygon(dc, tri, 3);
  } else {
    Ellipse(dc, 0, 0, kIcon, kIcon);
  }
  SelectObject(dc, ob);
  SelectObject(dc, op);
  DeleteObject(br);
  DeleteObject(pen);
  const char* sign = kind == MB_ICONHAND          ? "X"
                     : kind == MB_ICONQUESTION    ? "?"
                     : kind == MB_ICONEXCLAMATION ? "!"
                                                  : "i";
  HGDIOBJ of = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, kind == MB_ICONEXCLAMATION ? RGB(0, 0, 0) : RGB(255, 255, 255));
  // The exclamation sign is moved 6 pixels down into the wider lower part of the triangle.
  RECT r{0, kind == MB_ICONEXCLAMATION ? 6 : 0, kIcon, kIcon};
  DrawText(dc, sign, -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  SelectObject(dc, of);
  SelectObject(dc, old);
  DeleteDC(dc);
  return bm;
}

INT_PTR BoxProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  switch (m) {
    case WM_INITDIALOG: {
      // lParam is the Box passed to DialogBoxIndirectParam, kept in the user data so WM_COMMAND
      // can find it.
      SetWindowLong(h, GWL_USERDATA, l);
      auto* b = reinterpret_cast<Box*>(l);
      if (b->icon) SendDlgItemMessage(h, kIconId, STM_SETIMAGE, IMAGE_BITMAP, static_cast<LPARAM>(b->icon.v));
      int id = b->buttons[static_cast<size_t>(b->def)].first;
      SendMessage(h, DM_SETDEFID, static_cast<WPARAM>(id), 0);
      SetFocus(GetDlgItem(h, id));
      // FALSE, because focus was already set to the default button.
      return FALSE;
    }
    case WM_COMMAND: {
      auto* b = reinterpret_cast<Box*>(GetWindowLong(h, GWL_USERDATA));
      // Commands before initialisation and notifications other than clicks are ignored.
      if (!b || HIWORD(w) != BN_CLICKED) return FALSE;
      int id = LOWORD(w);
      // The dialog manager sends IDCANCEL for Esc and for closing. A Yes/No box has no cancel
      // button, so the command is ignored and the box stays open.
      if (id == IDCANCEL && !HasButton(*b, IDCANCEL)) {
        // Esc and closing answer OK for a lone OK button, and nothing for Yes/No.
        if (b->buttons.size() == 1) EndDialog(h, b->buttons[0].first);
        return TRUE;
      }
      if (HasButton(*b, id)) EndDialog(h, id);
      return TRUE;
    }
  }
  return FALSE;
}

}  // namespace
}  // namespace user

using namespace user;

int MessageBox(HWND owner, const char* text, const char* caption, UINT flags) {
  if (owner && !IsWindow(owner)) return Fail(ERROR_INVALID_WINDOW_HANDLE, 0);
  Box box;
  switch (flags & MB_TYPEMASK) {
    case MB_OK: box.buttons = {{IDOK, "确定"}}; break;
    case MB_OKCANCEL: box.buttons = {{IDOK, "确定"}, {IDCANCEL, "取消"}}; break;
    case MB_YESNOCANCEL: box.buttons = {{IDYES, "是(&Y)"}, {IDNO, "否(&N)"}, {IDCANCEL, "取消"}}; break;
    case MB_YESNO: box.buttons = {{IDYES, "是(&Y)"}, {IDNO, "否(&N)"}}; break;
    default: return Fail(ERROR_INVALID_PARAMETER, 0);
  }
  // MB_DEFBUTTON3 is tested first. The index is then clamped to the buttons present, so MB_OK with
  // MB_DEFBUTTON3 gives min(2, 0) = 0.
  int def = (flags & MB_DEFBUTTON3) ? 2 : (flags & MB_DEFBUTTON2) ? 1 : 0;
  box.def = std::min(def, static_cast<int>(box.buttons.size()) - 1);
  UINT icon = flags & MB_ICONMASK;
  // Icon values past MB_ICONINFORMATION leave the box without an icon.
  if (icon > MB_ICONINFORMATION) icon = 0;
  std::string body = text ? text : "";

  // Measure: text wraps at two thirds of the screen width.
  WindowObj* desk = Win(S().desktop);
  SIZE scr{desk->rect.right, desk->rect.bottom};
  HDC mdc = CreateCompatibleDC(HDC());
  SelectObject(mdc, GetStockObject(DEFAULT_GUI_FONT));
  // The wrap width is two thirds of the screen but at least 100. A 1024-wide screen gives 682, and
  // DT_CALCRECT then sets the text's actual size.
  RECT tr{0, 0, std::max<LONG>(100, scr.cx * 2 / 3), 0};
  DrawText(mdc, body.c_str(), -1, &tr, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_EDITCONTROL);
  DeleteDC(mdc);
  int textX = kMargin + (icon ? kIcon + kMargin : 0);
  int textW = tr.right - tr.left, textH0 = tr.bottom - tr.top;
  int textH = std::max<int>(textH0, icon ? kIcon : 0);
  int nb = static_cast<int>(box.buttons.size());
  // For example, three buttons give 3 * 75 + 2 * 6 = 237.
  int buttonsW = nb * kButtonW + (nb - 1) * kGap;
  int cw = std::max<int>(textX + textW + kMargin, buttonsW + 2 * kMargin);
  int ch = kMargin + textH + kMargin + kButtonH + kMargin;
  // Text shorter than the icon is centred against it. For example, text 13 high next to the
  // 32-pixel icon starts (32 - 13) / 2 = 9 below the margin.
  int textTop = kMargin + (textH - textH0) / 2;

  DlgTemplate tpl;
  tpl.title = caption ? caption : "错误";
  tpl.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER;
  tpl.exStyle = WS_EX_TOPMOST;
  tpl.cx = cw;
  tpl.cy = ch;
  HBITMAP iconBitmap;
  if (icon) {
    iconBitmap = MakeIcon(icon);
    tpl.items.push_back({"Static", "", SS_BITMAP, 0, kMargin, kMargin, kIcon, kIcon, kIconId});
  }
  tpl.items.push_back({"Static", body, SS_LEFT | SS_NOPREFIX, 0, textX, textTop, textW + 1, textH0, kTextId});
  int bx = (cw - buttonsW) / 2, by = ch - kMargin - kButtonH;
  for (int i = 0; i < nb; ++i) {
    // WS_GROUP on the first button starts the group in which the arrow keys move.
    DWORD s = WS_TABSTOP | (i == box.def ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) | (i == 0 ? WS_GROUP : 0);
    tpl.items.push_back({"Button", box.buttons[static_cast<size_t>(i)].second, s, 0, bx + i * (kButtonW + kGap), by,
                         kButtonW, kButtonH, box.buttons[static_cast<size_t>(i)].first});
  }
  HWND top = owner ? TopLevelOf(owner) : HWND();
  box.icon = iconBitmap;
  // The Box lives on this stack frame for the whole modal loop that BoxProc reads it from.
  INT_PTR r = DialogBoxIndirectParam(HINSTANCE(), &tpl, top, BoxProc, reinterpret_cast<LPARAM>(&box));
  if (iconBitmap) DeleteObject(iconBitmap);
  // A failed dialog is reported as 0.
  return r < 0 ? 0 : static_cast<int>(r);
}

}  // namespace plat
