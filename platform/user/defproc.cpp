// DefWindowProc: the default behaviour callers rely on, our own non-client
// frames and the caption move loop.
#include <algorithm>
#include <cstring>

#include "platform/base/trace.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_shared.h"
#include "platform/user/controls/controls_internal.h"
#include "platform/user/user_internal.h"

namespace plat {
namespace user {

namespace {

// System colour brushes handed out by WM_CTLCOLOR*: permanent, like stock objects.
HBRUSH SysBrush(int index) {
  // One cached handle per system colour index 0..30; an index outside that range yields a null
  // brush.
  static HBRUSH cache[31];
  if (index < 0 || index > 30) return HBRUSH();
  COLORREF want = gdi::SysColor(index);
  // Get yields null for a never-filled slot or a handle that is no longer a brush, so the first
  // call for an index creates the brush.
  auto* b = registry::Get<gdi::BrushObj>(cache[index].v, ObjKind::Brush);
  if (b && b->color != want) {
    // The table changed (tests): a fresh brush; the old one stays valid for
    // whoever still holds it.
    b = nullptr;
  }
  if (!b) {
    // The new handle replaces the cached one; the replaced brush is not deleted here.
    cache[index] = CreateSolidBrush(want);
    if (auto* nb = registry::Get<gdi::BrushObj>(cache[index].v, ObjKind::Brush)) nb->stock = true;
  }
  return cache[index];
}

// WM_CTLCOLOR*: window text on the given system colour, and its brush.
LRESULT CtlColor(WPARAM dcArg, int background) {
  // wParam carries the device context's handle value, narrowed to 32 bits.
  HDC dc(static_cast<uint32_t>(dcArg));
  SetTextColor(dc, gdi::SysColor(COLOR_WINDOWTEXT));
  SetBkColor(dc, gdi::SysColor(background));
  // The brush's handle value is returned as the LRESULT, which is how WM_CTLCOLOR* answers hand
  // back the background brush.
  return static_cast<LRESULT>(SysBrush(background).v);
}

// A window is treated as drawing its own caption when its top frame inset exceeds its left inset,
// the extra height being the caption band.
bool HasOwnCaption(const WindowObj* w) {
  RECT ins = FrameInsets(w->style, w->exStyle, (w->style & WS_CHILD) != 0);
  return ins.top > ins.left;
}

void FillSys(HDC dc, const RECT& r, int color) {
  // Empty or inverted rectangles are skipped, so a band wider than the frame paints nothing.
  if (r.right > r.left && r.bottom > r.top) FillRect(dc, &r, SysBrush(color));
}

// A raised edge with a band of button face of the given width inside it;
// returns what lies within.
RECT RaisedFrame(HDC dc, RECT r, int band) {
  // BF_ADJUST shrinks r to the inside of the edge before the bands are filled; if the edge leaves
  // {2,2,98,48}, a band of 2 returns {4,4,96,46}.
  DrawEdge(dc, &r, EDGE_RAISED, BF_RECT | BF_ADJUST);
  FillSys(dc, RECT{r.left, r.top, r.right, r.top + band}, COLOR_BTNFACE);
  FillSys(dc, RECT{r.left, r.bottom - band, r.right, r.bottom}, COLOR_BTNFACE);
  FillSys(dc, RECT{r.left, r.top, r.left + band, r.bottom}, COLOR_BTNFACE);
  FillSys(dc, RECT{r.right - band, r.top, r.right, r.bottom}, COLOR_BTNFACE);
  return RECT{r.left + band, r.top + band, r.right - band, r.bottom - band};
}

void PaintFrame(HWND hwnd, HDC dc) {
  WindowObj* w = Win(hwnd);
  if (!w) return;
  bool child = (w->style & WS_CHILD) != 0;
  DWORD style = w->style, ex = w->exStyle;
  // For top-level windows with a full caption or a thick frame, no frame or caption is painted
  // here; only the client and static edges at the end are drawn.
  bool decorated = !child && ((style & WS_CAPTION) == WS_CAPTION || (style & WS_THICKFRAME));
  // Coordinates are window-relative, with the origin at the window's top-left, to match the window
  // DC.
  RECT r{0, 0, w->rect.right - w->rect.left, w->rect.bottom - w->rect.top};
  if (!decorated) {
    // The style picks the frame: a thick frame gets a 2-pixel face band, a dialog frame a 1-pixel
    // band, and a plain border a single 1-pixel line.
    if (style & WS_THICKFRAME) {
      r = RaisedFrame(dc, r, 2);
    } else if ((style & WS_DLGFRAME) || (ex & WS_EX_DLGMODALFRAME)) {
      r = RaisedFrame(dc, r, 1);
    } else if (style & WS_BORDER) {
      FrameRect(dc, &r, SysBrush(COLOR_WINDOWFRAME));
      r = RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
    }
    if ((style & WS_CAPTION) == WS_CAPTION) {
      // The comparison is with the top-level window, so a captioned child takes the activation
      // colour of the top-level window it sits in.
      bool active = S().active == TopLevelOf(hwnd);
      RECT cap{r.left, r.top, r.right, r.top + kCaptionHeight};
      FillSys(dc, cap, active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
      SetBkMode(dc, TRANSPARENT);
      SetTextColor(dc, gdi::SysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
      // The title is inset 4 pixels from the left and 2 from the right, and ends in an ellipsis if
      // it does not fit.
      RECT tr{cap.left + 4, cap.top, cap.right - 2, cap.bottom};
      std::string text = w->text;
      DrawText(dc, text.c_str(), -1, &tr, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
      // The caption band is consumed, so any client edge is drawn below it.
      r.top += kCaptionHeight;
    }
  }
  if (ex & WS_EX_CLIENTEDGE) DrawEdge(dc, &r, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
  if (ex & WS_EX_STATICEDGE) DrawEdge(dc, &r, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
}

void MoveLoop(HWND hwnd) {
  State& s = S();
  // GetKeyState is negative while the key is down, so the loop runs only while the left button is
  // still held.
  if (GetKeyState(VK_LBUTTON) >= 0) return;  // the button is up
  WindowObj* w = Win(hwnd);
  if (!w) return;
  // Each mouse message places the window at its starting origin plus the cursor's travel: origin
  // (100,50), start (120,60) and cursor (130,75) give (110,65).
  POINT start = s.cursorPos;
  POINT origin{w->rect.left, w->rect.top};
  SetCapture(hwnd);
  Send(hwnd, WM_ENTERSIZEMOVE, 0, 0);
  MSG m;
  for (;;) {
    // The loop ends as soon as the window is destroyed or something else takes the capture.
    if (!Win(hwnd) || GetCapture() != hwnd) break;
    BOOL r = GetMessage(&m, HWND(), 0, 0);
    if (r <= 0) {
      // A WM_QUIT taken here is posted again, so the outer message loop still sees it and exits
      // with the same code.
      if (r == 0) PostQuitMessage(static_cast<int>(m.wParam));
      break;
    }
    if (!Win(hwnd)) break;
    // Mouse moves and the button release are consumed here and not dispatched; the release applies
    // the final position and ends the loop.
    if (m.message == WM_MOUSEMOVE || m.message == WM_LBUTTONUP) {
      POINT p = s.cursorPos;
      SetWindowPos(hwnd, HWND(), origin.x + p.x - start.x, origin.y + p.y - start.y, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      if (m.message == WM_LBUTTONUP) break;
      continue;
    }
    // Escape puts the window back at its starting origin and ends the move.
    if (m.message == WM_KEYDOWN && m.wParam == static_cast<WPARAM>(VK_ESCAPE)) {
      SetWindowPos(hwnd, HWND(), origin.x, origin.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      break;
    }
    TranslateMessage(&m);
    DispatchMessage(&m);
  }
  if (Win(hwnd)) {
    // The capture is released only if this window still holds it.
    if (GetCapture() == hwnd) ReleaseCapture();
    Send(hwnd, WM_EXITSIZEMOVE, 0, 0);
  }
}

}  // namespace
}  // namespace user

using namespace user;

LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  WindowObj* w = Win(hwnd);
  if (!w) return 0;
  // The menu handling gets the first chance at every message; it can destroy the window, so the
  // window is looked up again afterwards.
  if (LRESULT r = 0; MenuDefProc(hwnd, msg, wp, lp, &r)) return r;
  w = Win(hwnd);
  if (!w) return 0;
  switch (msg) {
    case WM_NCCREATE: return TRUE;
    case WM_NCCALCSIZE: {
      RECT ins = FrameInsets(w->style, w->exStyle, (w->style & WS_CHILD) != 0);
      // With wParam TRUE, lParam is NCCALCSIZE_PARAMS whose rgrc[0] (the proposed window rect) is
      // turned into the client rect in place; with FALSE it is a plain RECT.
      RECT* r = wp ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(lp)->rgrc[0] : reinterpret_cast<RECT*>(lp);
      if (!r) return 0;
      r->left += ins.left;
      r->top += ins.top;
      // The max and min calls keep the client rect from inverting: a 10-pixel-wide window with
      // 8-pixel side insets gets a zero-width client area.
      r->right = std::max(r->left, r->right - ins.right);
      r->bottom = std::max(r->top, r->bottom - ins.bottom);
      // The menu bar height is asked for the client width, since a narrower bar can need more
      // height, and is clamped to the bottom edge.
      r->top = std::min(r->bottom, r->top + MenuBarHeight(hwnd, r->right - r->left));
      ctl::NcScrollInsets(hwnd, w->style, r);
      return 0;
    }
    case WM_NCHITTEST: {
      // lParam holds screen coordinates, which are made window-relative before the tests.
      POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
      POINT o = WindowOrigin(w);
      int x = p.x - o.x, y = p.y - o.y;
      if (x < 0 || y < 0 || x >= w->rect.right - w->rect.left || y >= w->rect.bottom - w->rect.top)
        return HTNOWHERE;
      // The client rect is stored relative to the window, so it compares directly with x and y.
      if (x >= w->client.left && x < w->client.right && y >= w->client.top && y < w->client.bottom)
        return HTCLIENT;
      if (int bar = ctl::NcScrollHit(hwnd, p)) return bar;
      if (HasOwnCaption(w)) {
        RECT ins = FrameInsets(w->style, w->exStyle, (w->style & WS_CHILD) != 0);
        // The caption is the band of rows between the side inset and the top inset, across the
        // columns inside both side borders; anything else outside the client area counts as
        // border.
        if (y >= ins.left && y < ins.top && x >= ins.left && x < w->rect.right - w->rect.left - ins.left)
          return HTCAPTION;
      }
      return HTBORDER;
    }
    case WM_NCPAINT: {
      HDC dc = GetWindowDC(hwnd);
      PaintFrame(hwnd, dc);
      PaintMenuBar(hwnd, dc);
      ctl::PaintWindowScrollBars(hwnd, dc);
      ReleaseDC(hwnd, dc);
      return 0;
    }
    case WM_NCACTIVATE:
      // Only windows that paint their own caption are redrawn, so that the caption switches
      // between its active and inactive colours.
      if (HasOwnCaption(w)) RedrawWindow(hwnd, nullptr, HRGN(), RDW_FRAME | RDW_INVALIDATE);
      return TRUE;
    case WM_ERASEBKGND: {
      HBRUSH b = w->cls->brush;
      if (!b) return 0;
      // Class brush values 1..31 stand for system colour index plus one, so they are swapped for
      // the cached system colour brush; 0 was already refused above.
      if (b.v <= 31) b = SysBrush(static_cast<int>(b.v) - 1);  // COLOR_x + 1
      RECT r;
      GetClientRect(hwnd, &r);
      FillRect(HDC(static_cast<uint32_t>(wp)), &r, b);
      return 1;
    }
    case WM_PAINT: {
      PAINTSTRUCT ps;
      // Begin and end paint with no drawing so that the update region is validated and WM_PAINT
      // stops arriving.
      if (BeginPaint(hwnd, &ps)) EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_PRINT: {
      HDC dc(static_cast<uint32_t>(wp));
      if (lp & PRF_NONCLIENT) {
        PaintFrame(hwnd, dc);
        PaintMenuBar(hwnd, dc);
      }
      w = Win(hwnd);
      if (!w) return 0;
      POINT old;
      GetViewportOrgEx(dc, &old);
      // The viewport is moved to the client origin so that WM_ERASEBKGND and WM_PRINTCLIENT draw
      // in client coordinates, then restored.
      SetViewportOrgEx(dc, old.x + w->client.left, old.y + w->client.top, nullptr);
      if (lp & PRF_ERASEBKGND) Send(hwnd, WM_ERASEBKGND, wp, 0);
      if ((lp & PRF_CLIENT) && Win(hwnd)) Send(hwnd, WM_PRINTCLIENT, wp, lp);
      SetViewportOrgEx(dc, old.x, old.y, nullptr);
      return 0;
    }
    case WM_SETTEXT: {
      const char* t = reinterpret_cast<const char*>(lp);
      w->text = t ? t : "";
      // Top-level windows pass their new title to the backend.
      if (IsTopLevel(w) && S().backend) S().backend->Update(hwnd);
      if (HasOwnCaption(w)) RedrawWindow(hwnd, nullptr, HRGN(), RDW_FRAME | RDW_INVALIDATE);
      return TRUE;
    }
    case WM_GETTEXT: return CopyWindowText(w->text, wp, reinterpret_cast<std::string*>(lp));
    // The length is measured by GbkLength on the stored text, not by the string's size.
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(GbkLength(w->text));
    case WM_CLOSE: DestroyWindow(hwnd); return 0;
    case WM_SETCURSOR: {
      // A child first asks its parent; a TRUE answer from the parent ends handling, and the
      // parent's handler may destroy this window.
      if ((w->style & WS_CHILD) && Win(w->parent)) {
        if (Send(w->parent, WM_SETCURSOR, wp, lp)) return TRUE;
        w = Win(hwnd);
        if (!w) return FALSE;
      }
      // The low word of lParam is the hit-test code, sign-extended so that negative codes such as
      // HTERROR keep their value.
      int hit = static_cast<int16_t>(LOWORD(static_cast<uintptr_t>(lp)));
      if (hit == HTCLIENT) {
        if (w->cls->cursor) {
          SetCursor(w->cls->cursor);
          return TRUE;
        }
        // With no class cursor, FALSE is returned and the cursor is left unchanged.
        return FALSE;
      }
      // Over the non-client area of a top-level window the arrow is shown; error and nowhere hits
      // change nothing.
      if (hit != HTERROR && hit != HTNOWHERE && !(w->style & WS_CHILD)) SetCursor(LoadCursor(HINSTANCE(), IDC_ARROW));
      return FALSE;
    }
    case WM_MOUSEACTIVATE:
      if ((w->style & WS_CHILD) && Win(w->parent)) {
        // A nonzero answer from the parent is used as it stands; only 0 falls back to MA_ACTIVATE.
        LRESULT r = Send(w->parent, WM_MOUSEACTIVATE, wp, lp);
        if (r) return r;
      }
      return MA_ACTIVATE;
    case WM_MOUSEWHEEL:
    case WM_CONTEXTMENU:
      if ((w->style & WS_CHILD) && Win(w->parent)) return Send(w->parent, msg, wp, lp);
      return 0;
    case WM_ACTIVATE:
      if (LOWORD(wp) != WA_INACTIVE) {
        HWND f = GetFocus();
        // On activation, focus moves to the window itself unless it is already on the window or
        // one of its descendants.
        if (!f || (f != hwnd && !IsChild(hwnd, f))) SetFocus(hwnd);
      }
      return 0;
    case WM_WINDOWPOSCHANGED: {
      auto* pos = reinterpret_cast<WINDOWPOS*>(lp);
      if (!pos) return 0;
      UINT f = pos->flags;
      // WM_SIZE follows a size or frame change and reports the client size as low and high words,
      // with a kind taken from the minimise and maximise styles.
      if (!(f & SWP_NOSIZE) || (f & SWP_FRAMECHANGED)) {
        LONG cw = w->client.right - w->client.left, ch = w->client.bottom - w->client.top;
        WPARAM kind = (w->style & WS_MINIMIZE) ? SIZE_MINIMIZED : (w->style & WS_MAXIMIZE) ? SIZE_MAXIMIZED : SIZE_RESTORED;
        Send(hwnd, WM_SIZE, kind, MAKELPARAM(static_cast<WORD>(cw), static_cast<WORD>(ch)));
        w = Win(hwnd);
        if (!w) return 0;
      }
      if (!(f & SWP_NOMOVE) || (f & SWP_FRAMECHANGED)) {
        // WM_MOVE reports the client origin in parent coordinates, the window's position plus the
        // client offset.
        LONG x = w->rect.left + w->client.left, y = w->rect.top + w->client.top;
        Send(hwnd, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)));
      }
      return 0;
    }
    case WM_IME_CHAR: return Send(hwnd, WM_CHAR, wp, lp);
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX: return CtlColor(wp, COLOR_WINDOW);
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORSCROLLBAR: return CtlColor(wp, COLOR_BTNFACE);
    case WM_NCLBUTTONDOWN:
      // A press on the caption runs the modal move loop, which returns once the button is released
      // or Escape is pressed.
      if (wp == static_cast<WPARAM>(HTCAPTION)) MoveLoop(hwnd);
      if (wp == static_cast<WPARAM>(HTVSCROLL) || wp == static_cast<WPARAM>(HTHSCROLL))
        ctl::NcScrollPress(hwnd, static_cast<int>(wp), POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)});
      return 0;
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED:
      ctl::NcScrollMouse(hwnd, msg, lp);
      return 0;
    case WM_SYSCOLORCHANGE: return 0;
  }
  return 0;
}

}  // namespace plat
