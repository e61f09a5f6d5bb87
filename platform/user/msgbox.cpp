// MessageBox: our own modal dialog with the Chinese button captions.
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

struct Box {
  std::string text;
  UINT flags = 0;
  std::vector<std::pair<int, const char*>> buttons;  // result, caption
  std::vector<RECT> rects;
  int focus = 0;
  int pressed = -1;
  int result = 0;
  bool done = false;
  RECT textRect{};
  UINT icon = 0;  // MB_ICONHAND, MB_ICONQUESTION, MB_ICONEXCLAMATION, MB_ICONINFORMATION
};

Box* BoxOf(HWND h) { return reinterpret_cast<Box*>(GetWindowLong(h, GWL_USERDATA)); }

int CancelResult(const Box& b) {
  for (auto& [r, c] : b.buttons)
    if (r == IDCANCEL) return IDCANCEL;
  if (b.buttons.size() == 1) return b.buttons[0].first;
  return 0;  // MB_YESNO: Esc and closing do nothing
}

void Finish(HWND h, int result) {
  Box* b = BoxOf(h);
  if (!b || result == 0) return;
  b->result = result;
  b->done = true;
}

void DrawIcon(HDC dc, UINT kind, int x, int y) {
  COLORREF fill = kind == MB_ICONHAND          ? RGB(200, 30, 30)
                  : kind == MB_ICONEXCLAMATION ? RGB(240, 200, 20)
                                               : RGB(30, 80, 200);
  HBRUSH br = CreateSolidBrush(fill);
  HPEN pen = CreatePen(0, 1, RGB(60, 60, 60));
  HGDIOBJ ob = SelectObject(dc, br), op = SelectObject(dc, pen);
  if (kind == MB_ICONEXCLAMATION) {
    POINT tri[3] = {{x + kIcon / 2, y + 1}, {x + kIcon - 1, y + kIcon - 2}, {x + 1, y + kIcon - 2}};
    Polygon(dc, tri, 3);
  } else {
    Ellipse(dc, x, y, x + kIcon, y + kIcon);
  }
  SelectObject(dc, ob);
  SelectObject(dc, op);
  DeleteObject(br);
  DeleteObject(pen);
  const char* sign = kind == MB_ICONHAND          ? "X"
                     : kind == MB_ICONQUESTION    ? "?"
                     : kind == MB_ICONEXCLAMATION ? "!"
                                                  : "i";
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, kind == MB_ICONEXCLAMATION ? RGB(0, 0, 0) : RGB(255, 255, 255));
  RECT r{x, y + (kind == MB_ICONEXCLAMATION ? 6 : 0), x + kIcon, y + kIcon};
  DrawText(dc, sign, -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

void Paint(HWND h, HDC dc) {
  Box* b = BoxOf(h);
  if (!b) return;
  RECT all;
  GetClientRect(h, &all);
  HBRUSH face = CreateSolidBrush(gdi::SysColor(COLOR_BTNFACE));
  FillRect(dc, &all, face);
  DeleteObject(face);
  HGDIOBJ oldFont = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  if (b->icon) DrawIcon(dc, b->icon, kMargin, kMargin);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, gdi::SysColor(COLOR_WINDOWTEXT));
  RECT tr = b->textRect;
  DrawText(dc, b->text.c_str(), -1, &tr, DT_WORDBREAK | DT_NOPREFIX | DT_EDITCONTROL);
  for (size_t i = 0; i < b->buttons.size(); ++i) {
    RECT r = b->rects[i];
    bool down = b->pressed == static_cast<int>(i);
    HBRUSH edge = CreateSolidBrush(i == static_cast<size_t>(b->focus) ? RGB(0, 0, 0) : gdi::SysColor(COLOR_BTNSHADOW));
    FrameRect(dc, &r, edge);
    DeleteObject(edge);
    RECT in{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
    DrawEdge(dc, &in, down ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT | BF_ADJUST);
    SetTextColor(dc, gdi::SysColor(COLOR_BTNTEXT));
    RECT cr = r;
    if (down) cr = RECT{cr.left + 1, cr.top + 1, cr.right + 1, cr.bottom + 1};
    DrawText(dc, b->buttons[i].second, -1, &cr, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    if (i == static_cast<size_t>(b->focus)) {
      RECT f{r.left + 4, r.top + 4, r.right - 4, r.bottom - 4};
      DrawFocusRect(dc, &f);
    }
  }
  SelectObject(dc, oldFont);
}

int ButtonAt(const Box& b, int x, int y) {
  for (size_t i = 0; i < b.rects.size(); ++i) {
    const RECT& r = b.rects[i];
    if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return static_cast<int>(i);
  }
  return -1;
}

LRESULT CALLBACK_Proc(HWND h, UINT m, WPARAM w, LPARAM l) {
  Box* b = BoxOf(h);
  switch (m) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(h, &ps);
      Paint(h, dc);
      EndPaint(h, &ps);
      return 0;
    }
    case WM_ERASEBKGND: return 1;
    case WM_LBUTTONDOWN:
      if (b) {
        b->pressed = ButtonAt(*b, GET_X_LPARAM(l), GET_Y_LPARAM(l));
        if (b->pressed >= 0) b->focus = b->pressed;
        InvalidateRect(h, nullptr, FALSE);
      }
      return 0;
    case WM_LBUTTONUP:
      if (b) {
        int at = ButtonAt(*b, GET_X_LPARAM(l), GET_Y_LPARAM(l));
        int was = b->pressed;
        b->pressed = -1;
        InvalidateRect(h, nullptr, FALSE);
        if (at >= 0 && at == was) Finish(h, b->buttons[static_cast<size_t>(at)].first);
      }
      return 0;
    case WM_KEYDOWN:
      if (!b) return 0;
      switch (static_cast<int>(w)) {
        case VK_ESCAPE: Finish(h, CancelResult(*b)); return 0;
        case VK_RETURN:
        case VK_SPACE: Finish(h, b->buttons[static_cast<size_t>(b->focus)].first); return 0;
        case VK_TAB:
        case VK_RIGHT:
        case VK_LEFT: {
          int n = static_cast<int>(b->buttons.size());
          bool back = w == static_cast<WPARAM>(VK_LEFT) || (w == static_cast<WPARAM>(VK_TAB) && GetKeyState(VK_SHIFT) < 0);
          b->focus = (b->focus + (back ? n - 1 : 1)) % n;
          InvalidateRect(h, nullptr, FALSE);
          return 0;
        }
        case 'Y':
        case 'N':
          for (auto& [r, c] : b->buttons)
            if ((w == 'Y' && r == IDYES) || (w == 'N' && r == IDNO)) Finish(h, r);
          return 0;
      }
      return 0;
    case WM_CLOSE:
      if (b) Finish(h, CancelResult(*b));
      return 0;
  }
  return DefWindowProc(h, m, w, l);
}

const char* kClassName = "LumoraMessageBox";

bool EnsureClass() {
  static bool done = false;
  if (done) return true;
  WNDCLASSEX wc;
  wc.lpfnWndProc = CALLBACK_Proc;
  wc.lpszClassName = kClassName;
  wc.hCursor = LoadCursor(HINSTANCE(), IDC_ARROW);
  done = RegisterClassEx(&wc) != 0;
  return done;
}

}  // namespace
}  // namespace user

using namespace user;

int MessageBox(HWND owner, const char* text, const char* caption, UINT flags) {
  if (owner && !IsWindow(owner)) return Fail(ERROR_INVALID_WINDOW_HANDLE, 0);
  if (!EnsureClass()) return 0;
  Box box;
  box.text = text ? text : "";
  box.flags = flags;
  switch (flags & MB_TYPEMASK) {
    case MB_OK: box.buttons = {{IDOK, "确定"}}; break;
    case MB_OKCANCEL: box.buttons = {{IDOK, "确定"}, {IDCANCEL, "取消"}}; break;
    case MB_YESNOCANCEL: box.buttons = {{IDYES, "是(&Y)"}, {IDNO, "否(&N)"}, {IDCANCEL, "取消"}}; break;
    case MB_YESNO: box.buttons = {{IDYES, "是(&Y)"}, {IDNO, "否(&N)"}}; break;
    default: return Fail(ERROR_INVALID_PARAMETER, 0);
  }
  int def = (flags & MB_DEFBUTTON3) ? 2 : (flags & MB_DEFBUTTON2) ? 1 : 0;
  box.focus = std::min(def, static_cast<int>(box.buttons.size()) - 1);
  box.icon = flags & MB_ICONMASK;
  if (box.icon > MB_ICONINFORMATION) box.icon = 0;

  // Measure: text wraps at two thirds of the screen width.
  WindowObj* desk = Win(S().desktop);
  SIZE scr{desk->rect.right, desk->rect.bottom};
  HDC mdc = CreateCompatibleDC(HDC());
  SelectObject(mdc, GetStockObject(DEFAULT_GUI_FONT));
  RECT tr{0, 0, std::max<LONG>(100, scr.cx * 2 / 3), 0};
  DrawText(mdc, box.text.c_str(), -1, &tr, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_EDITCONTROL);
  DeleteDC(mdc);
  int textX = kMargin + (box.icon ? kIcon + kMargin : 0);
  int textH = std::max<int>(tr.bottom - tr.top, box.icon ? kIcon : 0);
  int nb = static_cast<int>(box.buttons.size());
  int buttonsW = nb * kButtonW + (nb - 1) * kGap;
  int cw = std::max<int>(textX + (tr.right - tr.left) + kMargin, buttonsW + 2 * kMargin);
  int ch = kMargin + textH + kMargin + kButtonH + kMargin;
  int textTop = kMargin + (textH - (tr.bottom - tr.top)) / 2;
  box.textRect = RECT{textX, textTop, textX + (tr.right - tr.left), textTop + (tr.bottom - tr.top)};
  int bx = (cw - buttonsW) / 2, by = ch - kMargin - kButtonH;
  for (int i = 0; i < nb; ++i)
    box.rects.push_back(RECT{bx + i * (kButtonW + kGap), by, bx + i * (kButtonW + kGap) + kButtonW, by + kButtonH});

  // Centred on the owner, or on the screen.
  HWND top = owner ? TopLevelOf(owner) : HWND();
  RECT around{0, 0, scr.cx, scr.cy};
  if (top) GetWindowRect(top, &around);
  int x = around.left + ((around.right - around.left) - cw) / 2;
  int y = around.top + ((around.bottom - around.top) - ch) / 2;
  x = std::clamp(x, 0, std::max(0, static_cast<int>(scr.cx) - cw));
  y = std::clamp(y, 0, std::max(0, static_cast<int>(scr.cy) - ch));

  bool ownerWasEnabled = top && IsWindowEnabled(top);
  HWND h = CreateWindowEx(WS_EX_DLGMODALFRAME | WS_EX_TOPMOST, kClassName, caption ? caption : "错误",
                          WS_POPUP | WS_CAPTION | WS_SYSMENU, x, y, cw, ch, top, HMENU(), HINSTANCE(),
                          nullptr);
  if (!h) return 0;
  SetWindowLong(h, GWL_USERDATA, reinterpret_cast<LONG_PTR>(&box));
  if (ownerWasEnabled) EnableWindow(top, FALSE);
  ShowWindow(h, SW_SHOW);
  SetFocus(h);
  MSG m;
  while (!box.done && IsWindow(h)) {
    BOOL r = GetMessage(&m, HWND(), 0, 0);
    if (r == 0) {
      PostQuitMessage(static_cast<int>(m.wParam));
      break;
    }
    if (r < 0) break;
    TranslateMessage(&m);
    DispatchMessage(&m);
  }
  if (ownerWasEnabled && IsWindow(top)) EnableWindow(top, TRUE);
  if (IsWindow(h)) {
    SetWindowLong(h, GWL_USERDATA, 0);
    DestroyWindow(h);
  }
  if (top && IsWindow(top)) SetActiveWindow(top);
  return box.result;
}

}  // namespace plat
