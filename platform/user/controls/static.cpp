// "Static": text (left, centred, right; "&" mnemonics unless SS_NOPREFIX),
// bitmaps and etched lines. Paints with the DC and brush of its
// WM_CTLCOLORSTATIC; transparent to the mouse unless SS_NOTIFY, which sends
// STN_CLICKED and STN_DBLCLK.
#include "platform/gdi/gdi_shared.h"
#include "platform/user/controls/controls_internal.h"

namespace plat::user::ctl {
namespace {

// Each static window's font and bitmap live here, created on WM_NCCREATE and dropped on
// WM_NCDESTROY; image stays null until STM_SETIMAGE sets it.
struct StaticData {
  FontSlot font;
  HBITMAP image;
};

PerWindow<StaticData>& Data() {
  static PerWindow<StaticData> d;
  return d;
}

// Asks the parent for the background brush through WM_CTLCOLORSTATIC before anything else, so the
// parent can also set text colour on the DC; every style then fills rc with that brush.
void PaintStatic(HWND h, HDC dc, RECT rc) {
  DWORD style = StyleOf(h), kind = style & SS_TYPEMASK;
  std::string text = GetWindowText(h);
  HBRUSH bg = CtlColor(h, dc, WM_CTLCOLORSTATIC);
  StaticData* d = Data().Get(h);
  if (!d) return;
  if (kind == SS_ETCHEDHORZ) {
    FillRect(dc, &rc, bg);
    // The etched line takes only the top two pixels of the client area, whatever the control's
    // height.
    RECT line{rc.left, rc.top, rc.right, rc.top + 2};
    DrawEdge(dc, &line, EDGE_ETCHED, BF_TOP);
    return;
  }
  if (kind == SS_BITMAP) {
    FillRect(dc, &rc, bg);
    BITMAP bm{};
    if (d->image && GetObject(d->image, sizeof bm, &bm)) {
      HDC mem = CreateCompatibleDC(dc);
      HGDIOBJ ob = SelectObject(mem, d->image);
      int x = 0, y = 0;
      // Centring uses rc.right and rc.bottom as the width and height, so it assumes rc starts at
      // 0,0; for a 100x60 client and a 40x20 bitmap, x = 30 and y = 20.
      if (style & SS_CENTERIMAGE) {
        x = (rc.right - bm.bmWidth) / 2;
        y = (rc.bottom - bm.bmHeight) / 2;
      }
      BitBlt(dc, x, y, bm.bmWidth, bm.bmHeight, mem, 0, 0, SRCCOPY);
      SelectObject(mem, ob);
      DeleteDC(mem);
    }
    return;
  }
  FillRect(dc, &rc, bg);
  HGDIOBJ of = SelectObject(dc, d->font.Get());
  UINT fmt = DT_WORDBREAK | DT_EXPANDTABS | DT_EDITCONTROL;
  if (kind == SS_CENTER) fmt |= DT_CENTER;
  else if (kind == SS_RIGHT) fmt |= DT_RIGHT;
  if (style & SS_NOPREFIX) fmt |= DT_NOPREFIX;
  // With SS_CENTERIMAGE, text drops word wrapping and is drawn on one line, centred vertically in
  // rc.
  if (style & SS_CENTERIMAGE) fmt = (fmt & ~(DT_WORDBREAK | DT_EDITCONTROL)) | DT_SINGLELINE | DT_VCENTER;
  SetBkMode(dc, TRANSPARENT);
  // A disabled control overrides whatever text colour the parent's WM_CTLCOLORSTATIC handler set.
  if (!IsWindowEnabled(h)) SetTextColor(dc, gdi::SysColor(COLOR_GRAYTEXT));
  DrawText(dc, text.c_str(), -1, &rc, fmt);
  SelectObject(dc, of);
}

LRESULT CALLBACK_Static(HWND h, UINT m, WPARAM w, LPARAM l) {
  StaticData* d = Data().Get(h);
  switch (m) {
    case WM_NCCREATE: Data().Make(h); break;
    case WM_NCDESTROY: Data().Drop(h); break;
    // Claims the erase as done because PaintStatic fills the whole client area itself, which
    // avoids a flicker from a second fill.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT:
    case WM_PRINTCLIENT: {
      PaintScope ps(h, m, w);
      PaintStatic(h, ps.dc, ps.client);
      return 0;
    }
    case WM_NCHITTEST:
      // HTTRANSPARENT lets clicks fall through to the window beneath, so the button cases below
      // are reached only with SS_NOTIFY.
      if (!(StyleOf(h) & SS_NOTIFY)) return HTTRANSPARENT;
      break;
    case WM_LBUTTONDOWN: Notify(h, STN_CLICKED); return 0;
    case WM_LBUTTONDBLCLK: Notify(h, STN_DBLCLK); return 0;
    case WM_GETDLGCODE: return DLGC_STATIC;
    case WM_SETFONT:
      if (d) d->font.font = HFONT(static_cast<uint32_t>(w));
      // A nonzero lParam asks for an immediate redraw with the new font; otherwise the font shows
      // on the next paint.
      if (l) InvalidateRect(h, nullptr, FALSE);
      return 0;
    case WM_GETFONT: return d ? static_cast<LRESULT>(d->font.font.v) : 0;
    case WM_SETTEXT: {
      LRESULT r = DefWindowProc(h, m, w, l);
      InvalidateRect(h, nullptr, FALSE);
      return r;
    }
    case WM_ENABLE: InvalidateRect(h, nullptr, FALSE); return 0;
    case STM_SETIMAGE: {
      // Only bitmaps are accepted; any other image type changes nothing and returns 0. On success
      // the previous bitmap is handed back to the caller.
      if (!d || w != IMAGE_BITMAP) return 0;
      HBITMAP old = d->image;
      d->image = HBITMAP(static_cast<uint32_t>(l));
      InvalidateRect(h, nullptr, FALSE);
      return static_cast<LRESULT>(old.v);
    }
    case STM_GETIMAGE: return d && w == IMAGE_BITMAP ? static_cast<LRESULT>(d->image.v) : 0;
  }
  return DefWindowProc(h, m, w, l);
}

}  // namespace

void RegisterStatic() { RegisterControlClass("Static", CALLBACK_Static, CS_DBLCLKS); }

}  // namespace plat::user::ctl
