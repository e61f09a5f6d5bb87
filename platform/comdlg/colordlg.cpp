// ChooseColor: basic and custom colour cells, the spectrum of hue and
// saturation, the luminosity bar, the sample and the six number boxes,
// with the hook seeing every message first.
#include <algorithm>
#include <map>

#include "platform/base/vbmath.h"
#include "platform/comdlg/comdlg_internal.h"
#include "platform/comdlg/models.h"

namespace plat {
namespace comdlg {
namespace {

// The cells and the spectrum send this message to the dialog. The spectrum's position is packed
// with MAKELPARAM and read back with GET_X_LPARAM and GET_Y_LPARAM.
constexpr UINT kPickMsg = 0xB3F2;    // wParam: the control id, lParam: cell index or position
// Posted from WM_INITDIALOG, so the boxes and the sample are first filled from the message loop.
constexpr UINT kUpdateMsg = 0xB3F3;  // the first repaint sequence, once the dialog shows

// The 48 basic colours, row by row (RGB).
constexpr COLORREF kBasic[48] = {
    RGB(255, 128, 128), RGB(255, 255, 128), RGB(128, 255, 128), RGB(0, 255, 128), RGB(128, 255, 255), RGB(0, 128, 255), RGB(255, 128, 192), RGB(255, 128, 255),
    RGB(255, 0, 0),     RGB(255, 255, 0),   RGB(128, 255, 0),   RGB(0, 255, 64),  RGB(0, 255, 255),   RGB(0, 128, 192), RGB(128, 128, 192), RGB(255, 0, 255),
    RGB(128, 64, 64),   RGB(255, 128, 64),  RGB(0, 255, 0),     RGB(0, 128, 128), RGB(0, 64, 128),    RGB(128, 128, 255), RGB(128, 0, 64), RGB(255, 0, 128),
    RGB(128, 0, 0),     RGB(255, 128, 0),   RGB(0, 128, 0),     RGB(0, 128, 64),  RGB(0, 0, 255),     RGB(0, 0, 160),   RGB(128, 0, 128), RGB(128, 0, 255),
    RGB(64, 0, 0),      RGB(128, 64, 0),    RGB(0, 64, 0),      RGB(0, 64, 64),   RGB(0, 0, 128),     RGB(0, 0, 64),    RGB(64, 0, 64),   RGB(64, 0, 128),
    RGB(0, 0, 0),       RGB(128, 128, 0),   RGB(128, 128, 64),  RGB(128, 128, 128), RGB(64, 128, 128), RGB(192, 192, 192), RGB(64, 0, 64), RGB(255, 255, 255),
};

struct ColorDlg {
  // The caller's structure. ChooseColor's stack frame owns this ColorDlg for as long as
  // DialogBoxIndirectParam runs.
  CHOOSECOLOR* cc = nullptr;
  HWND dlg;
  COLORREF rgb = 0;
  // Always derived together with rgb by SetRgb or SetHls, so that the two agree.
  Hls hls;
  COLORREF custom[16] = {};
  // The custom cell that "Add" writes to next. Clicking a custom cell moves it there.
  int customNext = 0;
  int typing = 0;  // the id of the edit being typed into, 0 when none
  // Set while the code itself writes the boxes, so the EN_CHANGE those writes raise is not taken
  // as typing.
  bool settingTexts = false;
};

// Maps each open dialog's window to its state, so the child controls can reach it through their
// parent. The entry is erased at WM_NCDESTROY, after which Of returns null.
std::map<uint32_t, ColorDlg*>& Dialogs() {
  static std::map<uint32_t, ColorDlg*> m;
  return m;
}
ColorDlg* Of(HWND h) {
  auto it = Dialogs().find(h.v);
  return it == Dialogs().end() ? nullptr : it->second;
}

// ---- painted parts ----------------------------------------------------------------------------
// Cells: the colours come from the dialog (by the window's id).
void CellGeometry(int id, int* cols, int* rows) {
  *cols = 8;
  *rows = id == COLOR_BOX1 ? 6 : 2;
}

COLORREF CellColour(HWND parent, int id, int i) {
  if (id == COLOR_BOX1) return kBasic[i];
  ColorDlg* d = Of(parent);
  return d ? d->custom[i] : 0;
}

LRESULT Cells(HWND h, UINT m, WPARAM w, LPARAM l) {
  int id = GetDlgCtrlID(h), cols, rows;
  CellGeometry(id, &cols, &rows);
  RECT c;
  GetClientRect(h, &c);
  // std::max guards only the click division; when the window is too narrow, painting uses cells of
  // zero size.
  int cw = c.right / cols, ch = c.bottom / rows;
  switch (m) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(h, &ps);
      FillRect(dc, &c, GetSysColorBrush(COLOR_BTNFACE));
      for (int i = 0; i < cols * rows; ++i) {
        // Each cell is inset by 3 pixels for its sunken edge, and the colour fills 2 pixels inside
        // that edge.
        RECT r{(i % cols) * cw + 3, (i / cols) * ch + 3, (i % cols + 1) * cw - 3, (i / cols + 1) * ch - 3};
        DrawEdge(dc, &r, EDGE_SUNKEN, BF_RECT);
        RECT in{r.left + 2, r.top + 2, r.right - 2, r.bottom - 2};
        HBRUSH b = CreateSolidBrush(CellColour(GetParent(h), id, i));
        FillRect(dc, &in, b);
        DeleteObject(b);
      }
      EndPaint(h, &ps);
      return 0;
    }
    case WM_LBUTTONDOWN: {
      int x = GET_X_LPARAM(l) / std::max(1, cw), y = GET_Y_LPARAM(l) / std::max(1, ch);
      // The cell index is row*8+column. A click in the leftover strip past the last whole cell
      // gives x == cols and is ignored.
      if (x >= 0 && x < cols && y >= 0 && y < rows) SendMessage(GetParent(h), kPickMsg, static_cast<WPARAM>(id), y * cols + x);
      return 0;
    }
    // WM_PAINT fills the whole client area itself, so background erasing is skipped to avoid
    // flicker.
    case WM_ERASEBKGND: return 1;
  }
  return DefWindowProc(h, m, w, l);
}

// The spectrum (hue across, saturation upward) and the luminosity bar.
LRESULT Spectrum(HWND h, UINT m, WPARAM w, LPARAM l) {
  int id = GetDlgCtrlID(h);
  RECT c;
  GetClientRect(h, &c);
  switch (m) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(h, &ps);
      ColorDlg* d = Of(GetParent(h));
      int wd = std::max<LONG>(1, c.right), ht = std::max<LONG>(1, c.bottom);
      BITMAPINFO bi{};
      bi.bmiHeader.biWidth = wd;
      // A negative height makes the DIB top-down, so row y of px is screen row y.
      bi.bmiHeader.biHeight = -ht;
      bi.bmiHeader.biBitCount = 32;
      void* bits = nullptr;
      HBITMAP bmp = CreateDIBSection(dc, &bi, 0, &bits, HANDLE(), 0);
      if (bmp && bits) {
        auto* px = static_cast<uint32_t*>(bits);
        for (int y = 0; y < ht; ++y)
          for (int x = 0; x < wd; ++x) {
            COLORREF col;
            // The spectrum maps hue from 0 to kHlsMax-1 across and saturation from 0 at the bottom
            // to kHlsMax at the top, at a fixed luminosity of 120. The bar uses the current hue
            // and saturation, with luminosity rising upward.
            if (id == COLOR_RAINBOW) col = HlsToRgb(x * (kHlsMax - 1) / std::max(1, wd - 1), 120, (ht - 1 - y) * kHlsMax / std::max(1, ht - 1));
            else col = HlsToRgb(d ? d->hls.h : 0, (ht - 1 - y) * kHlsMax / std::max(1, ht - 1), d ? d->hls.s : 0);
            // Pixels are stored blue in the low byte, then green, then red, which is the reverse
            // of COLORREF's byte order.
            px[static_cast<size_t>(y) * wd + x] = GetBValue(col) | (GetGValue(col) << 8) | (GetRValue(col) << 16);
          }
        HDC mem = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(mem, bmp);
        BitBlt(dc, 0, 0, wd, ht, mem, 0, 0, SRCCOPY);
        SelectObject(mem, old);
        DeleteDC(mem);
        DeleteObject(bmp);
      }
      if (d) {
        // The marker of the current colour.
        HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
        HGDIOBJ op = SelectObject(dc, pen);
        if (id == COLOR_RAINBOW) {
          // The inverse of the mapping that OwnProc uses for picks, so the marker lands where the
          // click was. The four strokes leave a gap around the point itself.
          int x = d->hls.h * (wd - 1) / (kHlsMax - 1), y = ht - 1 - d->hls.s * (ht - 1) / kHlsMax;
          MoveToEx(dc, x - 6, y, nullptr);
          LineTo(dc, x - 2, y);
          MoveToEx(dc, x + 3, y, nullptr);
          LineTo(dc, x + 7, y);
          MoveToEx(dc, x, y - 6, nullptr);
          LineTo(dc, x, y - 2);
          MoveToEx(dc, x, y + 3, nullptr);
          LineTo(dc, x, y + 7);
        } else {
          int y = ht - 1 - d->hls.l * (ht - 1) / kHlsMax;
          MoveToEx(dc, 0, y, nullptr);
          LineTo(dc, wd, y);
        }
        SelectObject(dc, op);
        DeleteObject(pen);
      }
      EndPaint(h, &ps);
      return 0;
    }
    case WM_LBUTTONDOWN:
      // Capture keeps drags going outside the control, and positions are clamped to the client
      // area before they are sent.
      SetCapture(h);
      [[fallthrough]];
    case WM_MOUSEMOVE:
      if (m == WM_LBUTTONDOWN || (w & MK_LBUTTON)) {
        int x = std::clamp<int>(GET_X_LPARAM(l), 0, std::max<LONG>(0, c.right - 1));
        int y = std::clamp<int>(GET_Y_LPARAM(l), 0, std::max<LONG>(0, c.bottom - 1));
        SendMessage(GetParent(h), kPickMsg, static_cast<WPARAM>(id), MAKELPARAM(x, y));
      }
      return 0;
    case WM_LBUTTONUP: ReleaseCapture(); return 0;
    case WM_ERASEBKGND: return 1;
  }
  return DefWindowProc(h, m, w, l);
}

// The sample: its colour is in the DC before its colour request goes out.
LRESULT Sample(HWND h, UINT m, WPARAM w, LPARAM l, uintptr_t, uintptr_t) {
  if (m == WM_PAINT || m == WM_ERASEBKGND) {
    if (m == WM_ERASEBKGND) return 1;
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(h, &ps);
    ColorDlg* d = Of(GetParent(h));
    RECT c;
    GetClientRect(h, &c);
    HBRUSH b = CreateSolidBrush(d ? d->rgb : 0);
    FillRect(dc, &c, b);
    DeleteObject(b);
    // Sent after the fill, so whoever handles the colour request, the hook included, draws on a
    // sample that already shows the colour.
    SendMessage(GetParent(h), WM_CTLCOLORSTATIC, static_cast<WPARAM>(dc.v), static_cast<LPARAM>(h.v));
    EndPaint(h, &ps);
    return 0;
  }
  return DefSubclassProc(h, m, w, l);
}

void RegisterPainted() {
  // The classes are registered once per process; both share wc except for the name, the procedure
  // and the cursor.
  static bool done = false;
  if (done) return;
  done = true;
  WNDCLASSEX wc;
  wc.hCursor = LoadCursor(HINSTANCE(), IDC_ARROW);
  wc.lpszClassName = "LumoraColorCells";
  wc.lpfnWndProc = Cells;
  RegisterClassEx(&wc);
  wc.lpszClassName = "LumoraColorSpectrum";
  wc.lpfnWndProc = Spectrum;
  wc.hCursor = LoadCursor(HINSTANCE(), IDC_CROSS);
  RegisterClassEx(&wc);
}

// ---- the colour and its boxes -------------------------------------------------------------------
void SetBox(ColorDlg* d, int id, int v) {
  // Leaves the box being typed into alone, so its text and caret are not replaced while the user
  // types.
  if (id == d->typing) return;
  SetDlgItemInt(d->dlg, id, static_cast<UINT>(v), FALSE);
}

// The repaint sequence after every change of the colour.
void Changed(ColorDlg* d) {
  // Each SetDlgItemInt raises EN_CHANGE, and settingTexts keeps those back out of Typed.
  d->settingTexts = true;
  SetBox(d, COLOR_HUE, d->hls.h);
  SetBox(d, COLOR_SAT, d->hls.s);
  SetBox(d, COLOR_LUM, d->hls.l);
  SetBox(d, COLOR_RED, GetRValue(d->rgb));
  SetBox(d, COLOR_GREEN, GetGValue(d->rgb));
  SetBox(d, COLOR_BLUE, GetBValue(d->rgb));
  d->settingTexts = false;
  HWND dlg = d->dlg;
  for (int id : {COLOR_CURRENT, COLOR_HUE, COLOR_SAT, COLOR_LUM, COLOR_RED, COLOR_GREEN, COLOR_BLUE}) {
    HWND c = GetDlgItem(dlg, id);
    // RDW_UPDATENOW paints each control at once. The sample's paint sends WM_CTLCOLORSTATIC to the
    // hook, which may end the dialog, so the dialog is checked again after each control before d
    // is used further.
    if (c) RedrawWindow(c, nullptr, HRGN(), RDW_INVALIDATE | RDW_UPDATENOW);
    if (!IsWindow(dlg) || !Of(dlg)) return;
  }
  // The spectrum and the bar are only invalidated, and they repaint later from the message loop.
  InvalidateRect(GetDlgItem(dlg, COLOR_RAINBOW), nullptr, FALSE);
  InvalidateRect(GetDlgItem(dlg, COLOR_LUMSCROLL), nullptr, FALSE);
}

void SetRgb(ColorDlg* d, COLORREF c) {
  d->rgb = c & 0xFFFFFF;
  d->hls = RgbToHls(d->rgb);
  Changed(d);
}

void SetHls(ColorDlg* d, int h, int l, int s) {
  d->hls = Hls{std::clamp(h, 0, kHlsMax - 1), std::clamp(l, 0, kHlsMax), std::clamp(s, 0, kHlsMax)};
  d->rgb = HlsToRgb(d->hls.h, d->hls.l, d->hls.s);
  Changed(d);
}

void Typed(ColorDlg* d, int id) {
  BOOL ok = FALSE;
  int v = static_cast<int>(GetDlgItemInt(d->dlg, id, &ok, FALSE));
  // Empty or non-numeric text leaves the colour unchanged.
  if (!ok) return;
  // Hue goes up to kHlsMax-1, saturation and luminosity up to kHlsMax, and the RGB boxes up to
  // 255. This relies on the ids from COLOR_HUE to COLOR_LUM coming before the RGB ids. Example:
  // typing 300 into red is rewritten as 255.
  int hi = id == COLOR_HUE ? kHlsMax - 1 : id <= COLOR_LUM ? kHlsMax : 255;
  int clamped = std::clamp(v, 0, hi);
  if (clamped != v) {
    d->settingTexts = true;
    SetDlgItemInt(d->dlg, id, static_cast<UINT>(clamped), FALSE);
    d->settingTexts = false;
  }
  d->typing = id;
  int r = GetRValue(d->rgb), g = GetGValue(d->rgb), b = GetBValue(d->rgb);
  switch (id) {
    case COLOR_HUE: SetHls(d, clamped, d->hls.l, d->hls.s); break;
    case COLOR_SAT: SetHls(d, d->hls.h, d->hls.l, clamped); break;
    case COLOR_LUM: SetHls(d, d->hls.h, clamped, d->hls.s); break;
    case COLOR_RED: SetRgb(d, RGB(clamped, g, b)); break;
    case COLOR_GREEN: SetRgb(d, RGB(r, clamped, b)); break;
    case COLOR_BLUE: SetRgb(d, RGB(r, g, clamped)); break;
  }
  // Looked up again because the repaint may have destroyed the dialog and dropped its entry.
  if (ColorDlg* again = Of(d->dlg)) again->typing = 0;
}

INT_PTR OwnProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (RunTestIfAsked(h, m)) return TRUE;
  ColorDlg* d = Of(h);
  if (!d) return FALSE;
  switch (m) {
    case kUpdateMsg: Changed(d); return TRUE;
    case kPickMsg: {
      int id = static_cast<int>(w);
      // The index is range-checked because it comes from a message any code could send.
      if (id == COLOR_BOX1 && l >= 0 && l < 48) SetRgb(d, kBasic[l]);
      else if (id == COLOR_CUSTOM1 && l >= 0 && l < 16) {
        d->customNext = static_cast<int>(l);
        SetRgb(d, d->custom[l]);
      } else if (id == COLOR_RAINBOW) {
        RECT c;
        GetClientRect(GetDlgItem(h, COLOR_RAINBOW), &c);
        int x = GET_X_LPARAM(l), y = GET_Y_LPARAM(l);
        SetHls(d, x * (kHlsMax - 1) / std::max<LONG>(1, c.right - 1), d->hls.l,
               (c.bottom - 1 - y) * kHlsMax / std::max<LONG>(1, c.bottom - 1));
      } else if (id == COLOR_LUMSCROLL) {
        RECT c;
        GetClientRect(GetDlgItem(h, COLOR_LUMSCROLL), &c);
        SetHls(d, d->hls.h, (c.bottom - 1 - GET_Y_LPARAM(l)) * kHlsMax / std::max<LONG>(1, c.bottom - 1), d->hls.s);
      }
      return TRUE;
    }
    case WM_COMMAND: {
      int id = LOWORD(w);
      if (id >= COLOR_HUE && id <= COLOR_BLUE) {
        if (HIWORD(w) == EN_CHANGE && !d->settingTexts) Typed(d, id);
        return TRUE;
      }
      if (id == COLOR_ADD) {
        d->custom[d->customNext] = d->rgb;
        if (d->cc->lpCustColors) d->cc->lpCustColors[d->customNext] = d->rgb;
        // Add fills the custom cells cyclically, wrapping from 15 back to 0. It writes both the
        // dialog's copy and the caller's array when one is given.
        d->customNext = (d->customNext + 1) % 16;
        InvalidateRect(GetDlgItem(h, COLOR_CUSTOM1), nullptr, FALSE);
        return TRUE;
      }
      if (id == IDOK) {
        // Only OK stores the result, and it ends the dialog with 1, which ChooseColor turns into
        // TRUE.
        d->cc->rgbResult = d->rgb;
        EndDialog(h, 1);
        return TRUE;
      }
      if (id == IDCANCEL) {
        EndDialog(h, 0);
        return TRUE;
      }
      return FALSE;
    }
    case WM_NCDESTROY: Dialogs().erase(h.v); return FALSE;
  }
  return FALSE;
}

INT_PTR ColorDlgProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_INITDIALOG) {
    auto* d = reinterpret_cast<ColorDlg*>(l);
    d->dlg = h;
    // Registered first, so the child controls painted during creation can already find their
    // state.
    Dialogs()[h.v] = d;
    SetWindowSubclass(GetDlgItem(h, COLOR_CURRENT), Sample, 1, 0);
    EnableWindow(GetDlgItem(h, COLOR_MIX), FALSE);
    // Three characters are enough for the largest value, 255. The loop assumes the ids from
    // COLOR_HUE to COLOR_BLUE are contiguous.
    for (int id = COLOR_HUE; id <= COLOR_BLUE; ++id) SendDlgItemMessage(h, id, EM_LIMITTEXT, 3, 0);
    d->hls = RgbToHls(d->rgb);  // the boxes are filled when the dialog shows
    PostMessage(h, kUpdateMsg, 0, 0);
    OnDialogInit(h);
    // At WM_INITDIALOG the hook receives the CHOOSECOLOR structure as lParam.
    if (d->cc->Flags & CC_ENABLEHOOK && d->cc->lpfnHook) d->cc->lpfnHook(h, m, w, reinterpret_cast<LPARAM>(d->cc));
    return TRUE;
  }
  ColorDlg* d = Of(h);
  if (d && (d->cc->Flags & CC_ENABLEHOOK) && d->cc->lpfnHook && m != kRunTestMsg) {
    CommDlgHook hook = d->cc->lpfnHook;
    UINT_PTR r = hook(h, m, w, l);
    // If the hook destroyed the dialog, the dialog's own handling is skipped. A nonzero hook
    // result counts as handled.
    if (!IsWindow(h)) return 0;
    if (r) return static_cast<INT_PTR>(r);
  }
  return OwnProc(h, m, w, l);
}

}  // namespace
}  // namespace comdlg

BOOL ChooseColor(CHOOSECOLOR* cc) {
  using namespace comdlg;
  // The error code is cleared first, so it is non-zero only after a failure in this call.
  SetError(0);
  if (!cc) return FALSE;
  if (!OwnerOk(cc->hwndOwner)) return FALSE;
  RegisterPainted();
  ColorDlg d;
  d.cc = cc;
  // Without CC_RGBINIT the dialog starts from black; either way only the 24 colour bits are kept.
  d.rgb = (cc->Flags & CC_RGBINIT) ? (cc->rgbResult & 0xFFFFFF) : 0;
  // When given, the caller's array is read as 16 colours.
  if (cc->lpCustColors) std::copy(cc->lpCustColors, cc->lpCustColors + 16, d.custom);
  DlgTemplate t;
  t.title = "颜色";
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER;
  t.cx = 480;
  t.cy = 330;
  const DWORD ts = WS_TABSTOP;
  const DWORD num = ES_AUTOHSCROLL | ES_NUMBER | WS_BORDER | ts;
  t.items = {
      {"Static", "基本颜色(&B):", SS_LEFT, 0, 8, 6, 208, 16, 0xFFFF},
      {"LumoraColorCells", "", ts, 0, 8, 24, 208, 132, COLOR_BOX1},
      {"Static", "自定义颜色(&C):", SS_LEFT, 0, 8, 164, 208, 16, 0xFFFF},
      {"LumoraColorCells", "", ts, 0, 8, 182, 208, 44, COLOR_CUSTOM1},
      {"Button", "规定自定义颜色(&D) >>", BS_PUSHBUTTON | ts, 0, 8, 296, 208, 24, COLOR_MIX},
      {"LumoraColorSpectrum", "", 0, WS_EX_CLIENTEDGE, 228, 8, 204, 170, COLOR_RAINBOW},
      {"LumoraColorSpectrum", "", 0, WS_EX_CLIENTEDGE, 444, 8, 24, 170, COLOR_LUMSCROLL},
      {"Static", "", SS_LEFT, 0, 228, 186, 60, 39, COLOR_CURRENT},
      {"Static", "颜色|纯色(&O)", SS_LEFT, 0, 228, 228, 76, 16, 0xFFFF},
      {"Static", "色调(&E):", SS_RIGHT, 0, 304, 188, 66, 16, 0xFFFF},
      {"Edit", "", num, 0, 372, 186, 27, 18, COLOR_HUE},
      {"Static", "饱和度(&S):", SS_RIGHT, 0, 304, 209, 66, 16, 0xFFFF},
      {"Edit", "", num, 0, 372, 207, 27, 18, COLOR_SAT},
      {"Static", "亮度(&L):", SS_RIGHT, 0, 304, 230, 66, 16, 0xFFFF},
      {"Edit", "", num, 0, 372, 228, 27, 18, COLOR_LUM},
      {"Static", "红(&R):", SS_RIGHT, 0, 402, 188, 37, 16, 0xFFFF},
      {"Edit", "", num, 0, 441, 186, 27, 18, COLOR_RED},
      {"Static", "绿(&G):", SS_RIGHT, 0, 402, 209, 37, 16, 0xFFFF},
      {"Edit", "", num, 0, 441, 207, 27, 18, COLOR_GREEN},
      {"Static", "蓝(&U):", SS_RIGHT, 0, 402, 230, 37, 16, 0xFFFF},
      {"Edit", "", num, 0, 441, 228, 27, 18, COLOR_BLUE},
      {"Button", "添加到自定义颜色(&A)", BS_PUSHBUTTON | ts, 0, 228, 256, 240, 24, COLOR_ADD},
      {"Button", "确定", BS_DEFPUSHBUTTON | ts, 0, 300, 296, 80, 24, IDOK},
      {"Button", "取消", BS_PUSHBUTTON | ts, 0, 388, 296, 80, 24, IDCANCEL},
  };
  INT_PTR r = DialogBoxIndirectParam(HINSTANCE(), &t, cc->hwndOwner, ColorDlgProc, reinterpret_cast<LPARAM>(&d));
  // A negative result means the dialog could not be created. Otherwise 1 comes from OK and 0 from
  // Cancel.
  if (r < 0) {
    SetError(CDERR_DIALOGFAILURE);
    return FALSE;
  }
  return r == 1 ? TRUE : FALSE;
}

}  // namespace plat
