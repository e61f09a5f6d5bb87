// The popup menu window, class "#32768": sized by MN_SIZEWINDOW, a 3-pixel
// frame of our own (unless WM_NCCALCSIZE says otherwise), its items painted
// in WM_PAINT and WM_PRINTCLIENT; it never takes the activation.
#include <algorithm>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/user/menu/menu_internal.h"

namespace plat {
namespace user {
namespace menu {

namespace {

// Paints every item of the popup's menu into dc, looking each one up as selected or open. The item
// count is read once before the loop. DrawItem is given the owner window and may run code that
// destroys the popup or the menu, so both are checked again after each item and painting stops if
// either is gone.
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
    // LayoutPopup returns the client size. Adding kPopupFrame on each side makes the window just
    // large enough that the WM_NCCALCSIZE case below gives back exactly that client size.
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
      // A nonzero wp means lp points to NCCALCSIZE_PARAMS, whose first rectangle is the proposed
      // window rectangle. A zero wp means lp is a plain RECT.
      RECT* r = wp ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(lp)->rgrc[0] : reinterpret_cast<RECT*>(lp);
      if (!r) return 0;
      r->left += kPopupFrame;
      r->top += kPopupFrame;
      // The max keeps the client rectangle from turning inside out when the window is narrower
      // than two frames. For example, with a frame of 3 and a window 4 wide, left becomes 3 and
      // right becomes 1, so right is raised to 3 and the client width is 0.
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
      // wp carries the DC to erase. Returning 1 reports the background as erased.
      FillRect(HDC(static_cast<uint32_t>(wp)), &r, GetSysColorBrush(COLOR_MENU));
      return 1;
    }
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      if (dc) PaintItems(hwnd, dc);
      // Painting may destroy the popup, so EndPaint is only called on a window that still exists.
      if (Win(hwnd)) EndPaint(hwnd, &ps);
      return 0;
    }
    // wp is the caller's DC. The items are drawn into it without BeginPaint, so no update region
    // is validated.
    case WM_PRINTCLIENT: PaintItems(hwnd, HDC(static_cast<uint32_t>(wp))); return 0;
    // Clicks never activate the popup. When CookMouse gets this answer on a press, it skips
    // Activate but still delivers the press.
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    case WM_SETCURSOR: SetCursor(LoadCursor(HINSTANCE(), IDC_ARROW)); return TRUE;
  }
  return DefWindowProc(hwnd, msg, wp, lp);
}

LRESULT ShadowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    // Each shadow band answers every hit test with HTTRANSPARENT and never takes the activation on
    // a click.
    case WM_NCHITTEST: return HTTRANSPARENT;
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
  }
  return DefWindowProc(hwnd, msg, wp, lp);
}

}  // namespace

namespace {

// One band of the shadow: the part `part` (screen) of the shadow rectangle
// `full`, premultiplied black whose alpha fades in over the last pixels of
// each edge.
HWND ShadowBand(HWND popup, const RECT& full, const RECT& part) {
  int w = part.right - part.left, h = part.bottom - part.top;
  // An empty band makes no window. The null return is skipped by MakeShadow.
  if (w <= 0 || h <= 0) return HWND();
  HWND s = CreateWindowEx(WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE,
                          kShadowClass, "", WS_POPUP, part.left, part.top, w, h, GetParent(popup), HMENU(),
                          HINSTANCE(), nullptr);
  if (!s) return HWND();
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = 40;
  bi.bmiHeader.biWidth = w;
  // A negative height makes the DIB top-down, so row y of px is screen row part.top + y.
  bi.bmiHeader.biHeight = -h;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP bmp = CreateDIBSection(HDC(), &bi, DIB_RGB_COLORS, &bits, HANDLE(), 0);
  if (!bmp) {
    DestroyWindow(s);
    return HWND();
  }
  // The fade is measured against the whole shadow rectangle, not the band, so the two bands blend
  // into one shadow.
  int fw = full.right - full.left, fh = full.bottom - full.top;
  // The ramp runs from 1 on an edge pixel up to kShadow once a pixel is kShadow - 1 or more pixels
  // inside the edge.
  auto ramp = [](int d) { return std::min(d + 1, kShadow); };
  auto* px = static_cast<uint32_t*>(bits);
  for (int y = 0; y < h; ++y) {
    int sy = part.top - full.top + y;
    int ry = ramp(std::min(sy, fh - 1 - sy));
    for (int x = 0; x < w; ++x) {
      int sx = part.left - full.left + x;
      // The alpha is 72 times both ramps over kShadow squared. An inner pixel gets 72, a corner
      // pixel on the outermost row and column gets 72 / (kShadow * kShadow), and edge pixels fall
      // in between. The colour bytes stay 0, so the pixel is black and already premultiplied.
      uint32_t a = static_cast<uint32_t>(72 * ramp(std::min(sx, fw - 1 - sx)) * ry / (kShadow * kShadow));
      px[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] = a << 24;
    }
  }
  HDC mem = CreateCompatibleDC(HDC());
  HGDIOBJ old = SelectObject(mem, bmp);
  POINT pos{part.left, part.top}, src{0, 0};
  SIZE size{w, h};
  BLENDFUNCTION bf;
  bf.AlphaFormat = AC_SRC_ALPHA;
  // ULW_ALPHA with AC_SRC_ALPHA composites the band with its per-pixel alpha at pos.
  UpdateLayeredWindow(s, HDC(), &pos, &size, mem, &src, 0, &bf, ULW_ALPHA);
  // The bitmap is selected out of the memory DC before the DC and the bitmap are deleted.
  SelectObject(mem, old);
  DeleteDC(mem);
  DeleteObject(bmp);
  // Shown before its popup, so that the popup is shown above it on every
  // display.
  SetWindowPos(s, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  return s;
}

}  // namespace

// The returned vector is empty when registration or GetWindowRect fails, or when the popup is no
// more than kShadow wide or high. Otherwise it holds up to two band windows. Only the popup's size
// is taken from its window rectangle; the bands are placed from `at`.
std::vector<HWND> MakeShadow(HWND popup, POINT at) {
  // The flag is only set on success, so a failed registration is tried again on the next call.
  static bool registered = false;
  if (!registered) {
    WNDCLASSEX wc;
    wc.lpfnWndProc = ShadowProc;
    wc.lpszClassName = kShadowClass;
    registered = RegisterClassEx(&wc) != 0;
    if (!registered) return {};
  }
  RECT r;
  if (!GetWindowRect(popup, &r)) return {};
  int w = r.right - r.left, h = r.bottom - r.top;
  if (w <= kShadow || h <= kShadow) return {};
  // The shadow is the popup's rectangle moved right and down; only the
  // bands the popup does not cover are windows.
  RECT full{at.x + kShadow, at.y + kShadow, at.x + w + kShadow, at.y + h + kShadow};
  std::vector<HWND> bands;
  // The right band spans from the popup's right edge to the shadow's right edge, between the
  // shadow's top and the popup's bottom. The bottom band spans the shadow's full width below the
  // popup. The two bands do not overlap.
  for (RECT part : {RECT{at.x + w, full.top, full.right, at.y + h}, RECT{full.left, at.y + h, full.right, full.bottom}})
    if (HWND b = ShadowBand(popup, full, part)) bands.push_back(b);
  return bands;
}

bool EnsurePopupClass() {
  static bool done = false;
  // As in MakeShadow, done stays false after a failed registration, so the next call tries again.
  if (done) return true;
  WNDCLASSEX wc;
  // CS_DBLCLKS lets CookMouse turn a quick second press on the popup into a double-click message.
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
