// Layout and painting of menus: the bar in a window's non-client area and
// the items of popup menus, plain ones in the system colours and menu font,
// owner-drawn ones through WM_MEASUREITEM and WM_DRAWITEM to the owner.
#include <algorithm>

#include "platform/gdi/gdi.h"
#include "platform/user/menu/menu_internal.h"

namespace plat {
namespace user {
namespace menu {

namespace {

constexpr int kBarPad = 6;        // each side of a bar item's text
constexpr int kPopupItemH = 19;   // a plain popup item
constexpr int kSeparatorH = 9;    // a plain separator
// A plain popup item keeps one such column on each side of its text, so it is at least 40 pixels
// wide.
constexpr int kColumn = 20;       // check column, and the arrow column
constexpr int kShortcutGap = 24;  // between a label and its shortcut

// One memory DC is built on first use with the menu font selected, and it serves every
// measurement, so sizes match the font DrawItem paints with.
HDC MeasureDC() {
  static HDC dc = [] {
    HDC d = CreateCompatibleDC(HDC());
    SelectObject(d, MenuFont());
    return d;
  }();
  return dc;
}

// Empty text is 0 by 0 without calling DrawText. DT_CALCRECT only grows r from the origin, so its
// right and bottom give the size.
SIZE TextSize(const std::string& text) {
  if (text.empty()) return SIZE{0, 0};
  RECT r{0, 0, 0, 0};
  DrawText(MeasureDC(), text.c_str(), -1, &r, DT_CALCRECT | DT_SINGLELINE);
  return SIZE{r.right - r.left, r.bottom - r.top};
}

// The text before the first tab is the label and the rest is the shortcut: "Open\tCtrl+O" splits
// into "Open" and "Ctrl+O". With no tab, the label is the whole text and the shortcut is empty.
std::string Label(const std::string& t) { return t.substr(0, t.find('\t')); }
std::string Shortcut(const std::string& t) {
  size_t p = t.find('\t');
  return p == std::string::npos ? std::string() : t.substr(p + 1);
}

void Fill(HDC dc, const RECT& r, int colour) {
  if (r.right > r.left && r.bottom > r.top) FillRect(dc, &r, GetSysColorBrush(colour));
}

void Line(HDC dc, int x0, int y0, int x1, int y1, COLORREF c) {
  HPEN pen = CreatePen(PS_SOLID, 1, c);
  HGDIOBJ old = SelectObject(dc, pen);
  MoveToEx(dc, x0, y0, nullptr);
  LineTo(dc, x1, y1);
  SelectObject(dc, old);
  DeleteObject(pen);
}

// A right-pointing triangle whose tip is at (x, yc).
void Arrow(HDC dc, int x, int yc, COLORREF c) {
  // Each of the four columns is one pixel further right and one pixel shorter at each end. LineTo
  // leaves out its end point, so the columns are 7, 5, 3 and 1 pixels tall.
  for (int n = 0; n <= 3; ++n) Line(dc, x - 3 + n, yc - 3 + n, x - 3 + n, yc + 4 - n, c);
}

void CheckMark(HDC dc, const RECT& r, bool radio, COLORREF c) {
  // The mark centres on the check column, kColumn / 2 = 10 pixels in from the item's left edge.
  int cx = r.left + kColumn / 2, cy = (r.top + r.bottom) / 2;
  if (radio) {
    HBRUSH b = CreateSolidBrush(c);
    HPEN p = CreatePen(PS_SOLID, 1, c);
    HGDIOBJ ob = SelectObject(dc, b), op = SelectObject(dc, p);
    // A small disc is drawn with pen and brush in the text colour; both are swapped out again
    // before they are deleted.
    Ellipse(dc, cx - 3, cy - 3, cx + 3, cy + 3);
    SelectObject(dc, ob);
    SelectObject(dc, op);
    DeleteObject(b);
    DeleteObject(p);
    return;
  }
  // Two strokes, three pixels thick: down to the corner, then up.
  for (int i = 0; i < 3; ++i) {
    Line(dc, cx - 3, cy - 1 + i, cx - 1, cy + 1 + i, c);
    Line(dc, cx - 1, cy + 1 + i, cx + 4, cy - 4 + i, c);
  }
}

}  // namespace

HFONT MenuFont() { return HFONT(GetStockObject(DEFAULT_GUI_FONT).v); }

// The owner is asked for an owner-drawn item's size only once (the measured flag), with
// kPopupItemH as the starting height. Plain items and missing ones are left alone.
void Measure(HWND owner, HMENU menu, int pos) {
  Item* it = Find(menu, static_cast<UINT>(pos), true);
  if (!it || !(it->type & MFT_OWNERDRAW) || it->measured) return;
  MEASUREITEMSTRUCT mis;
  mis.CtlType = ODT_MENU;
  mis.itemID = it->id;
  mis.itemHeight = static_cast<UINT>(kPopupItemH);
  mis.itemData = it->data;
  if (owner && Win(owner)) Send(owner, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&mis));
  // The item is looked up again because the owner may change or destroy the menu during
  // WM_MEASUREITEM. The answer is clamped to kMaxWindowSize.
  it = Find(menu, static_cast<UINT>(pos), true);
  if (!it) return;
  it->measured = true;
  it->size = SIZE{static_cast<LONG>(std::min<UINT>(mis.itemWidth, kMaxWindowSize)),
                  static_cast<LONG>(std::min<UINT>(mis.itemHeight, kMaxWindowSize))};
}

// Places the bar's items in rows starting at (left, top) and returns the bar's height, never less
// than kMenuBarHeight, even with no items.
int LayoutBar(HWND hwnd, HMENU h, int left, int top, int width) {
  MenuObj* m = Get(h);
  if (!m) return 0;
  for (size_t i = 0; i < m->items.size(); ++i) {
    Measure(hwnd, h, static_cast<int>(i));
    // Each WM_MEASUREITEM may destroy the menu, so it is fetched again; a vanished menu gives a
    // height of 0.
    if (!(m = Get(h))) return 0;
  }
  int x = left, y = top, rowH = kMenuBarHeight, total = 0;
  size_t rowStart = 0, justify = SIZE_MAX;
  auto endRow = [&](size_t end) {
    // Right-justified items of the row go to its right end.
    if (justify != SIZE_MAX && justify < end) {
      // The shift is the space left after the row's last item. With items ending at 180 in a
      // 300-wide bar, the justified items move 120 to the right; a full row moves nothing.
      int shift = left + width - x;
      if (shift > 0)
        for (size_t k = justify; k < end; ++k) {
          m->items[k].rect.left += shift;
          m->items[k].rect.right += shift;
        }
    }
    // Every item of the row ends at the row's bottom, so shorter items take the tallest item's
    // height.
    for (size_t k = rowStart; k < end; ++k) m->items[k].rect.bottom = y + rowH;
    total += rowH;
    justify = SIZE_MAX;
  };
  for (size_t i = 0; i < m->items.size(); ++i) {
    Item& it = m->items[i];
    int w, ih;
    if (it.type & MFT_OWNERDRAW) {
      w = it.size.cx;
      ih = it.size.cy;
    } else {
      w = TextSize(it.text).cx + 2 * kBarPad;
      ih = kMenuBarHeight;
    }
    // A row wraps when the item would pass the right edge or asks for a break, but only after the
    // row holds an item, so an item wider than the bar still gets a row to itself.
    if (x > left && (x + w > left + width || (it.type & MFT_MENUBREAK))) {
      endRow(i);
      y += rowH;
      x = left;
      rowH = kMenuBarHeight;
      rowStart = i;
    }
    // Only the row's first right-justified item counts; the items after it move with it.
    if ((it.type & MFT_RIGHTJUSTIFY) && justify == SIZE_MAX) justify = i;
    rowH = std::max(rowH, ih);
    it.rect = RECT{x, y, x + w, y + ih};
    x += w;
  }
  endRow(m->items.size());
  return std::max(total, static_cast<int>(kMenuBarHeight));
}

// Returns the items' extent without the frame: the columns side by side, as tall as the tallest
// one.
SIZE LayoutPopup(HWND owner, HMENU h) {
  MenuObj* m = Get(h);
  if (!m) return SIZE{0, 0};
  for (size_t i = 0; i < m->items.size(); ++i) {
    Measure(owner, h, static_cast<int>(i));
    if (!(m = Get(h))) return SIZE{0, 0};
  }
  SIZE total{0, 0};
  int x = 0;
  size_t start = 0;
  auto column = [&](size_t end) {
    int label = 0, shortcut = 0, od = 0, y = 0;
    for (size_t k = start; k < end; ++k) {
      Item& it = m->items[k];
      if (it.type & MFT_OWNERDRAW) {
        // A popup gives an owner-drawn item the width of a check mark beyond
        // what WM_MEASUREITEM asked, as the platform does.
        od = std::max<int>(od, it.size.cx + GetSystemMetrics(SM_CXMENUCHECK) - 1);
      } else if (!IsSeparator(it)) {
        label = std::max<int>(label, TextSize(Label(it.text)).cx);
        shortcut = std::max<int>(shortcut, TextSize(Shortcut(it.text)).cx);
      }
    }
    // Width is check column, label, gap, shortcut and arrow column. Labels up to 60 and shortcuts
    // up to 40 give 20 + 60 + 24 + 40 + 20 = 164, unless an owner-drawn item is wider.
    int w = std::max(od, 2 * kColumn + label + (shortcut ? kShortcutGap + shortcut : 0));
    for (size_t k = start; k < end; ++k) {
      Item& it = m->items[k];
      int ih = (it.type & MFT_OWNERDRAW) ? it.size.cy : IsSeparator(it) ? kSeparatorH : kPopupItemH;
      it.rect = RECT{x, y, x + w, y + ih};
      y += ih;
    }
    total.cx = x + w;
    total.cy = std::max<LONG>(total.cy, y);
    x += w;
  };
  for (size_t i = 0; i < m->items.size(); ++i) {
    // A break on the column's first item starts no empty column.
    if (i > start && (m->items[i].type & (MFT_MENUBREAK | MFT_MENUBARBREAK))) {
      column(i);
      start = i;
    }
  }
  column(m->items.size());
  return total;
}

void DrawItem(HWND owner, HMENU h, int pos, HDC dc, bool bar, UINT action, bool selected, bool open) {
  Item* found = Find(h, static_cast<UINT>(pos), true);
  if (!found || !dc) return;
  Item it = *found;  // the owner may change the menu while it draws
  const RECT r = it.rect;
  bool flat = Settings().flatMenu;
  SelectObject(dc, MenuFont());
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_MENUTEXT));
  SetBkColor(dc, GetSysColor(COLOR_MENU));
  if (it.type & MFT_OWNERDRAW) {
    DRAWITEMSTRUCT dis;
    dis.CtlType = ODT_MENU;
    dis.itemID = it.id;
    dis.itemAction = action;
    // A bar item that is hot but not open is hot-lit; an open bar item, or a popup item, is marked
    // selected.
    if (selected) dis.itemState |= bar && !open ? ODS_HOTLIGHT : ODS_SELECTED;
    if (it.state & MF_GRAYED) dis.itemState |= ODS_GRAYED;
    if (it.state & MF_DISABLED) dis.itemState |= ODS_DISABLED;
    if (it.state & MF_CHECKED) dis.itemState |= ODS_CHECKED;
    dis.hwndItem = HWND(h.v);
    dis.hDC = dc;
    dis.rcItem = r;
    dis.itemData = it.data;
    if (owner && Win(owner)) Send(owner, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&dis));
    // Our arrow only where the owner left the item in the clip region.
    if (!bar && it.sub) Arrow(dc, r.right - 8, (r.top + r.bottom - 1) / 2, GetSysColor(COLOR_MENUTEXT));
    return;
  }
  bool grey = Disabled(it);
  int back = bar ? (flat ? COLOR_MENUBAR : COLOR_MENU) : COLOR_MENU;
  int text = grey ? COLOR_GRAYTEXT : COLOR_MENUTEXT;
  // Separators never highlight, and disabled items keep grey text when selected.
  if (selected && !IsSeparator(it)) {
    back = flat ? COLOR_MENUHILIGHT : COLOR_HIGHLIGHT;
    if (!grey) text = COLOR_HIGHLIGHTTEXT;
  }
  Fill(dc, r, back);
  COLORREF tc = GetSysColor(text);
  SetTextColor(dc, tc);
  if (bar) {
    RECT tr = r;
    // Bar text is centred in the whole item, with no check column or shortcut split.
    DrawText(dc, it.text.c_str(), -1, &tr, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
    return;
  }
  if (IsSeparator(it)) {
    int y = (r.top + r.bottom) / 2;
    Fill(dc, RECT{r.left + 1, y, r.right - 1, y + 1}, COLOR_BTNSHADOW);
    return;
  }
  if (it.state & MF_CHECKED) CheckMark(dc, r, (it.type & MFT_RADIOCHECK) != 0, tc);
  // The check mark sits in the left kColumn and the arrow in the right one. Label and shortcut
  // share the space between, the label left-aligned and the shortcut right-aligned.
  RECT tr{r.left + kColumn, r.top, r.right - kColumn, r.bottom};
  std::string label = Label(it.text), shortcut = Shortcut(it.text);
  DrawText(dc, label.c_str(), -1, &tr, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
  if (!shortcut.empty()) DrawText(dc, shortcut.c_str(), -1, &tr, DT_SINGLELINE | DT_VCENTER | DT_RIGHT);
  if (it.sub) Arrow(dc, r.right - 8, (r.top + r.bottom - 1) / 2, tc);
}

void DrawPopupFrame(HWND popup, HDC dc) {
  RECT wr;
  if (!GetWindowRect(popup, &wr)) return;
  RECT r{0, 0, wr.right - wr.left, wr.bottom - wr.top};
  // A ring of width n inside r, in four bands.
  auto ring = [&](const RECT& o, int n, int colour) {
    Fill(dc, RECT{o.left, o.top, o.right, o.top + n}, colour);
    Fill(dc, RECT{o.left, o.bottom - n, o.right, o.bottom}, colour);
    Fill(dc, RECT{o.left, o.top + n, o.left + n, o.bottom - n}, colour);
    Fill(dc, RECT{o.right - n, o.top + n, o.right, o.bottom - n}, colour);
  };
  if (Settings().flatMenu) {
    ring(r, 1, COLOR_BTNSHADOW);
    // Flat menus get a one-pixel shadow outline, then menu colour for the rest of the kPopupFrame
    // border.
    ring(RECT{1, 1, r.right - 1, r.bottom - 1}, kPopupFrame - 1, COLOR_MENU);
  } else {
    // BF_ADJUST shrinks r to the inside of the raised edge, so the menu-coloured ring lies within
    // that edge.
    DrawEdge(dc, &r, EDGE_RAISED, BF_RECT | BF_ADJUST);
    ring(r, 1, COLOR_MENU);
  }
}

}  // namespace menu

// ---- the bar in DefWindowProc's non-client handling ------------------------------

int MenuBarHeight(HWND hwnd, int width) {
  WindowObj* w = Win(hwnd);
  // Child windows and windows without a live menu have no bar. The layout below also sets each
  // item's rectangle, where PaintMenuBar later draws it.
  if (!w || (w->style & WS_CHILD) || !menu::Get(w->menu)) return 0;
  RECT ins = FrameInsets(w->style, w->exStyle, false);
  return menu::LayoutBar(hwnd, w->menu, ins.left, ins.top, std::max(0, width));
}

void PaintMenuBar(HWND hwnd, HDC dc) {
  WindowObj* w = Win(hwnd);
  if (!w || (w->style & WS_CHILD)) return;
  HMENU h = w->menu;
  menu::MenuObj* m = menu::Get(h);
  if (!m) return;
  RECT ins = FrameInsets(w->style, w->exStyle, false);
  // The band runs from inside the frame down to the top of the client area.
  RECT band{ins.left, ins.top, w->rect.right - w->rect.left - ins.right, w->client.top};
  FillRect(dc, &band, GetSysColorBrush(Settings().flatMenu ? COLOR_MENUBAR : COLOR_MENU));
  int n = static_cast<int>(m->items.size());
  for (int i = 0; i < n; ++i) {
    bool open = false;
    bool sel = menu::IsSelected(h, i, &open);
    menu::DrawItem(hwnd, h, i, dc, true, ODA_DRAWENTIRE, sel, open);
    // Drawing sends WM_DRAWITEM, which may destroy the window or the menu; painting stops if it
    // does.
    if (!Win(hwnd) || !menu::Get(h)) return;
  }
}

}  // namespace user
}  // namespace plat
