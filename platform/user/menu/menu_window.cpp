// The popup menu window, class "#32768": sized by MN_SIZEWINDOW, a 3-pixel
// frame of our own (unless WM_NCCALCSIZE says otherwise), its items painted
// in WM_PAINT and WM_PRINTCLIENT; it never takes the activation.
#include "platform/gdi/gdi.h"
#include "platform/user/menu/menu_internal.h"

namespace plat {
namespace user {
namespace menu {

namespace {

void PaintItems(HWND hwnd, HDC dc) {
  HWND owner;
  HMENU h = MenuOfPopup(hwnd, &owner);
  MenuObj* m = Get(h);
  if (!m) return;
  int n = static_cast<int>(m->items.size());
  for (int i = 0; i < n; ++i) {
    bool open = false;
    bool sel = IsSelected(h, i, &open);
    DrawItem(owner, h, i, dc, false, ODA_DRAWENTIRE, sel, open);
    if (!Win(hwnd) || !Get(h)) return;
  }
}

LRESULT PopupProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case MN_SIZEWINDOW: {
      HWND owner;
      HMENU h = MenuOfPopup(hwnd, &owner);
      if (!Get(h)) return 0;
      SIZE s = LayoutPopup(owner, h);
      SetWindowPos(hwnd, HWND(), 0, 0, s.cx + 2 * kPopupFrame, s.cy + 2 * kPopupFrame,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
      return 0;
    }
    case WM_NCCALCSIZE: {
      RECT* r = wp ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(lp)->rgrc[0] : reinterpret_cast<RECT*>(lp);
      if (!r) return 0;
      r->left += kPopupFrame;
      r->top += kPopupFrame;
      r->right = std::max(r->left, r->right - kPopupFrame);
      r->bottom = std::max(r->top, r->bottom - kPopupFrame);
      return 0;
    }
    case WM_NCPAINT: {
      HDC dc = GetWindowDC(hwnd);
      DrawPopupFrame(hwnd, dc);
      ReleaseDC(hwnd, dc);
      return 0;
    }
    case WM_ERASEBKGND: {
      RECT r;
      GetClientRect(hwnd, &r);
      FillRect(HDC(static_cast<uint32_t>(wp)), &r, GetSysColorBrush(COLOR_MENU));
      return 1;
    }
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      if (dc) PaintItems(hwnd, dc);
      if (Win(hwnd)) EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_PRINTCLIENT: PaintItems(hwnd, HDC(static_cast<uint32_t>(wp))); return 0;
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    case WM_SETCURSOR: SetCursor(LoadCursor(HINSTANCE(), IDC_ARROW)); return TRUE;
  }
  return DefWindowProc(hwnd, msg, wp, lp);
}

}  // namespace

bool EnsurePopupClass() {
  static bool done = false;
  if (done) return true;
  WNDCLASSEX wc;
  wc.style = CS_DROPSHADOW | CS_DBLCLKS;
  wc.lpfnWndProc = PopupProc;
  wc.lpszClassName = kPopupClass;
  wc.hCursor = LoadCursor(HINSTANCE(), IDC_ARROW);
  done = RegisterClassEx(&wc) != 0;
  return done;
}

}  // namespace menu
}  // namespace user
}  // namespace plat
