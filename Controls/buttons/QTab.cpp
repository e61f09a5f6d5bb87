/*
 * Turns the controls placed inside it into tab pages: each contained control's window is a page,
 * and a strip along the top shows one tab for each visible page, with the current tab drawn in
 * front. tabs_ holds each page's name, caption, visibility, window, left and width, in
 * contained-control order. ShowTabs merges stored captions and visibility into a fresh scan by
 * name, then runs Switch, CalcTabs and DrawFrame. DrawFrame paints the border from skin images
 * into canvas_, and Refresh draws the tabs over a copy of the strip and shows only the current
 * page's window. shown_ holds ShowTabs back until the first query or paint after a window exists.
 */
#include "Controls/buttons/QTab.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Controls/buttons/QImageList.h"
#include "image/cGDIplus_Draw.h"
#include "image/mdlRes.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/global.h"
#include "platform/runtime/core/stdpicture.h"
#include "platform/runtime/form.h"
#include "platform/user/user.h"

using namespace plat;
using plat::rt::Variant;

namespace {

// Trims spaces only, not tabs; input made only of spaces gives an empty string.
std::string Trim(const std::string& s) {
  const size_t a = s.find_first_not_of(' ');
  if (a == std::string::npos) return std::string();
  return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

// Width of a caption in pixels in the measuring font.
int32_t CaptionWidth(const std::string& s) {
  // Measures in a memory DC with DEFAULT_GUI_FONT selected, which is not the Tahoma font Refresh
  // draws captions with.
  HDC dc = CreateCompatibleDC(HDC());
  HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  SIZE sz{};
  GetTextExtentPoint32(dc, s.c_str(), static_cast<int>(s.size()), &sz);
  SelectObject(dc, old);
  DeleteDC(dc);
  return sz.cx;
}

void WindowSize(HWND h, int32_t& w, int32_t& ht) {
  w = WindowWidth(h);
  ht = WindowHeight(h);
}

}  // namespace

// Uses GetWindowRect, so borders are included. A null handle or a failed call gives 0.
int32_t WindowWidth(HWND hwnd) {
  RECT r{};
  if (!hwnd || !GetWindowRect(hwnd, &r)) return 0;
  return r.right - r.left;
}

int32_t WindowHeight(HWND hwnd) {
  RECT r{};
  if (!hwnd || !GetWindowRect(hwnd, &r)) return 0;
  return r.bottom - r.top;
}

QTab::QTab() {
  // Skins 0 to 3 come from resources 101 to 104 of type QTAB, each copied into a global block for
  // CreateFromPtr. A resource that fails to load leaves that skin without a handle, and Piece and
  // DrawTab then skip it.
  ScaleMode(3);
  AutoRedraw(true);
  ControlContainer(true);
  BackColor(RGB(243, 243, 243));
  MaskColor(RGB(255, 0, 255));
  for (int i = 0; i < 4; ++i) {
    try {
      const std::vector<uint8_t> b = mdlRes::LoadResBytes(101 + i, "QTAB");
      HGLOBAL g = GlobalAlloc(GHND, b.size());
      if (!g) continue;
      std::memcpy(GlobalBytes(g).data(), b.data(), b.size());
      skins_[static_cast<size_t>(i)].CreateFromPtr(g);
      GlobalFree(g);
    } catch (...) {
    }
  }
}

// ---- properties ----------------------------------------------------------------------

void QTab::ThinFrame(bool v) {
  ThinFrame_ = v;
  // The frame is redrawn at once because the border width, 1 thin or 3 thick, changes every page
  // and strip offset.
  DrawFrame();
  PropertyChanged("ThinFrame");
}

void QTab::AutoSize(bool v) {
  AutoSize_ = v;
  PropertyChanged("AutoSize");
}

int32_t QTab::TabCount() {
  // Getters call EnsureShown first, so a query made before the first paint still sees the merged
  // tab list.
  EnsureShown();
  return Count();
}

// Goes through Switch, so the value is clamped and a hidden tab is refused.
void QTab::TabCurrentIndex(int32_t v) { Switch(v); }

std::string QTab::TabCaption(int16_t i) {
  EnsureShown();
  return i >= 0 && i < Count() ? tabs_[static_cast<size_t>(i)].caption : std::string();
}

void QTab::TabCaption(int16_t i, const std::string& v) {
  // Blank or all-space captions are ignored. The width uses the CalcTabs formula, text width plus
  // 40 with a minimum of 50: a 30-pixel caption gives 70, a 5-pixel caption 50.
  const std::string t = Trim(v);
  if (t.empty() || i < 0 || i >= Count()) return;
  TabEntry& e = tabs_[static_cast<size_t>(i)];
  e.caption = t;
  e.width = std::max(CaptionWidth(t) + 40, 50);
  PropertyChanged("TabCaption");
}

std::string QTab::TabName(int16_t i) {
  EnsureShown();
  return i >= 0 && i < Count() ? tabs_[static_cast<size_t>(i)].name : std::string();
}

bool QTab::TabVisible(int16_t i) {
  EnsureShown();
  return i >= 0 && i < Count() && tabs_[static_cast<size_t>(i)].visible;
}

void QTab::TabVisible(int16_t i, bool v) {
  if (i < 0 || i >= Count()) return;
  TabEntry& e = tabs_[static_cast<size_t>(i)];
  e.visible = v;
  // Windows are shown or hidden only at run time; at design time only the flag changes.
  if (RunTime() && e.window) ShowWindow(e.window, v ? SW_SHOWNORMAL : SW_HIDE);
  PropertyChanged("TabVisible");
}

std::string QTab::TabHwnd(int16_t i) {
  EnsureShown();
  // Gives the window handle as decimal text cut to 32 bits, or 0 for a page without a window.
  return i >= 0 && i < Count() ? std::to_string(static_cast<uint32_t>(tabs_[static_cast<size_t>(i)].window.value()))
                               : std::string();
}

void QTab::ImageListName(const std::string& v) {
  ImageListName_ = Trim(v);
  // GetImgLst may replace ImageListName_ with the name of another image list.
  ImageList_ = GetImgLst(ImageListName_);
  PropertyChanged("ImageListName");
}

int32_t QTab::lWidth() const {
  RECT r{};
  GetClientRect(hWnd(), &r);
  return r.right;
}

int32_t QTab::lHeight() const {
  RECT r{};
  GetClientRect(hWnd(), &r);
  return r.bottom;
}

// Returns the first sibling QImageList with a matching name. Failing that, it returns the first
// QImageList found and adopts its name. It returns nullptr without a parent form or when no image
// list exists.
QImageList* QTab::GetImgLst(const std::string& sImgLst) {
  plat::rt::Form* f = ParentForm();
  if (!f) return nullptr;
  QImageList* first = nullptr;
  std::string firstName;
  for (plat::rt::Control* c : ParentControls()) {
    auto* il = dynamic_cast<QImageList*>(c);
    if (!il) continue;
    if (il->Name() == sImgLst) return il;
    if (!first) first = il, firstName = il->Name();
  }
  if (first) ImageListName_ = firstName;
  return first;
}

// ---- list ------------------------------------------------------------------------

void QTab::ScanTabs() {
  // Builds tabs_ from scratch. The caption is the trimmed Tag, or the control name when Tag is
  // blank. At run time each page is moved to (4, 28), the thick-frame position ShowTabs uses, and
  // hidden.
  tabs_.clear();
  for (plat::rt::Control* c : ContainedControls()) {
    TabEntry e;
    e.window = c->hWnd();
    e.name = c->Name();
    e.caption = Trim(c->Tag()).empty() ? c->Name() : Trim(c->Tag());
    e.visible = true;
    if (RunTime() && e.window) {
      int32_t w, h;
      WindowSize(e.window, w, h);
      MoveWindow(e.window, 4, 28, w, h, TRUE);
      ShowWindow(e.window, SW_HIDE);
    }
    tabs_.push_back(e);
  }
}

void QTab::EnsureShown() {
  // Runs ShowTabs once, and only after a window exists.
  if (!shown_ && hWnd()) ShowTabs();
}

void QTab::ShowTabs() {
  // Setting the name again resolves ImageList_, now that sibling controls can be reached.
  if (!ImageListName_.empty()) ImageListName(ImageListName_);
  if (Count() > 0) {
    struct Stored {
      std::string name, caption;
      bool visible, matched = false;
    };
    std::vector<Stored> stored;
    // Stored entries are matched to contained controls by name, each used at most once, so
    // controls that share a name take stored entries in order. An unmatched control gets a fresh
    // caption and is visible; a stored entry with no control is dropped.
    for (const TabEntry& e : tabs_) stored.push_back({e.name, e.caption, e.visible});
    std::vector<TabEntry> fresh;
    const int b = ThinFrame_ ? 1 : 3;
    for (plat::rt::Control* c : ContainedControls()) {
      TabEntry e;
      // A control without a window takes window 0.
      e.window = c->hWnd();
      e.name = c->Name();
      auto it = std::find_if(stored.begin(), stored.end(), [&](const Stored& s) { return !s.matched && s.name == e.name; });
      if (it != stored.end()) {
        e.caption = it->caption, e.visible = it->visible, it->matched = true;
      } else {
        e.caption = Trim(c->Tag()).empty() ? c->Name() : Trim(c->Tag());
        e.visible = true;
      }
      if (RunTime() && e.window) {
        int32_t w, h;
        WindowSize(e.window, w, h);
        // Places the page just inside the border and below the strip: (2, 26) for the thin frame,
        // (4, 28) for the thick one.
        MoveWindow(e.window, b + 1, b + 25, w, h, TRUE);
        ShowWindow(e.window, SW_HIDE);
      }
      fresh.push_back(e);
    }
    tabs_ = std::move(fresh);
    PropertyChanged("TabCount");
  }
  if (Count() <= 0) ScanTabs();
  // shown_ is set before DrawFrame so that DrawFrame ends with a Refresh.
  shown_ = true;
  Switch(TabCurrentIndex_);
  CalcTabs();
  DrawFrame();
}

// Tabs overlap by 20 pixels. With widths 70 and 90, the lefts are 0 and 50. Hidden tabs take no
// space and keep their old left and width.
void QTab::CalcTabs() {
  int32_t off = 0;
  for (TabEntry& e : tabs_) {
    if (!e.visible) continue;
    e.width = std::max(CaptionWidth(e.caption) + 40, 50);
    e.left = off;
    off += e.width - 20;
  }
}

void QTab::MoveTab(int32_t OldIndex, int32_t NewIndex) {
  // Equal or out-of-range indices do nothing. TabCurrentIndex_ keeps its number, so after a move
  // it refers to whichever tab now sits there.
  if (OldIndex == NewIndex || Count() <= 0 || OldIndex < 0 || OldIndex >= Count() || NewIndex < 0 ||
      NewIndex >= Count())
    return;
  TabEntry e = tabs_[static_cast<size_t>(OldIndex)];
  tabs_.erase(tabs_.begin() + OldIndex);
  tabs_.insert(tabs_.begin() + NewIndex, e);
  Refresh();
}

// ---- switch ----------------------------------------------------------------------

void QTab::Switch(int32_t v) {
  // An out-of-range request is clamped, so 9 with three tabs selects 2. A hidden target leaves the
  // selection and every window unchanged.
  if (Count() <= 0) return;
  v = std::clamp(v, 0, Count() - 1);
  TabEntry& e = tabs_[static_cast<size_t>(v)];
  if (!e.visible) return;
  if (RunTime() && TabCurrentIndex_ >= 0 && TabCurrentIndex_ < Count() && tabs_[static_cast<size_t>(TabCurrentIndex_)].window)
    ShowWindow(tabs_[static_cast<size_t>(TabCurrentIndex_)].window, SW_HIDE);
  TabCurrentIndex_ = v;
  // The page origin, and the margin AutoSize adds around the page, depend on the frame: thin uses
  // (3, 26) with 6 by 29 extra, thick uses (5, 28) with 10 by 33.
  const int ox = ThinFrame_ ? 3 : 5, oy = ThinFrame_ ? 26 : 28, mx = ThinFrame_ ? 6 : 10, my = ThinFrame_ ? 29 : 33;
  if (e.window) {
    int32_t w, h;
    WindowSize(e.window, w, h);
    MoveWindow(e.window, ox, oy, w, h, TRUE);
    if (AutoSize_) Size(static_cast<float>(w + mx) * 15.0f, static_cast<float>(h + my) * 15.0f);
    if (RunTime()) ShowWindow(e.window, SW_SHOWNORMAL);
  } else if (AutoSize_) {
    // A tab without a window keeps the inner width and shrinks the control to the strip height.
    Size(InnerWidth(), static_cast<float>(my) * 15.0f);
  }
  int16_t idx = static_cast<int16_t>(v);
  // In a control array the event carries this control's index_ before the tab index; otherwise it
  // carries only the tab index.
  if (arrayEvents_) {
    int16_t me = index_;
    RaiseEvent(*arrayEvents_, [](auto& ev) -> auto& { return ev.TabClick; }, me, idx);
  } else {
    RaiseEvent(Events, [](auto& ev) -> auto& { return ev.TabClick; }, idx);
  }
  // When SendHwnd_ is set, it receives WM_USER with this control's handle as wParam and the new
  // index as lParam.
  if (SendHwnd_) SendMessage(SendHwnd_, WM_USER, static_cast<WPARAM>(hWnd().value()), static_cast<LPARAM>(v));
  TabCurrentIndex_ = v;
  Refresh();
  PropertyChanged("TabCurrentIndex");
}

void QTab::MouseDown(int16_t, int16_t, float X, float Y) {
  // Strip coordinates are shifted by 6 pixels, and only y from 0 to 18 reacts. Tabs are scanned
  // from the last one back; the scan stops at the first visible tab that starts at or left of x
  // when x lies beyond its left plus width less 10.
  const int32_t x = static_cast<int32_t>(X) - 6, y = static_cast<int32_t>(Y) - 6;
  if (y < 0 || y > 18 || Count() <= 0) return;
  for (int32_t i = Count() - 1; i >= 0; --i) {
    const TabEntry& e = tabs_[static_cast<size_t>(i)];
    if (!e.visible || e.left > x) continue;
    if (x <= e.left + e.width - 10) {
      Switch(i);
    } else {
      break;
    }
  }
}

// ---- drawing ---------------------------------------------------------------------

void QTab::Piece(cDIB& skin, int dx, int dy, int dw, int dh, int sx, int sy, int sw, int sh) {
  // Draws the skin area (sx, sy, sw, sh) at (dx, dy, dw, dh) on canvas_, copying 1:1 when the
  // sizes match and stretching otherwise. An empty target, as a very small control produces, is
  // skipped.
  if (!skin.hDib() || dw <= 0 || dh <= 0) return;
  if (dw == sw && dh == sh) {
    skin.Paint(canvas_.hdc(), dx, dy, sx, sy, sw, sh);
  } else {
    skin.Stretch(canvas_.hdc(), dx, dy, sx, sy, sw, sh, dw, dh);
  }
}

void QTab::DrawFrame() {
  const int32_t W = lWidth(), H = lHeight();
  if (W < 1 || H < 1) return;
  // The canvas is recreated at the client size on every call, with a colour chosen by frame style,
  // so Resize always redraws from scratch.
  if (!canvas_.Create(W, H, 24, ThinFrame_ ? RGB(109, 109, 109) : RGB(255, 0, 255))) return;
  if (!ThinFrame_) {
    cDIB& s = skins_[0];
    // The thick frame is a nine-slice from skin 0: fixed corners, and edges stretched from short
    // strips. For example, the top edge fills W - 12 pixels from a 4-pixel strip at x 6. Rows 6 to
    // 26 are the strip band and the rows below are the page area.
    Piece(s, 0, 0, 6, 6, 0, 0, 6, 6);
    Piece(s, 6, 0, W - 12, 6, 6, 0, 4, 6);
    Piece(s, W - 6, 0, 6, 6, 10, 0, 6, 6);
    Piece(s, 0, 6, 5, 21, 0, 6, 5, 21);
    Piece(s, 0, 27, 5, H - 31, 0, 27, 5, 6);
    Piece(s, W - 5, 6, 5, 21, 11, 6, 5, 21);
    Piece(s, W - 5, 27, 5, H - 31, 11, 21, 5, 6);
    Piece(s, 5, 6, W - 10, 21, 5, 6, 5, 21);
    Piece(s, 5, 27, W - 10, H - 31, 5, 27, 6, 6);
    Piece(s, 0, H - 4, 4, 4, 0, 33, 4, 4);
    Piece(s, 4, H - 4, W - 8, 4, 4, 33, 8, 4);
    Piece(s, W - 4, H - 4, 4, 4, 12, 33, 4, 4);
  } else {
    cDIB& s = skins_[3];
    // The thin frame takes its edges from skin 3, and a GDI+ shape filled light grey covers the
    // page area.
    Piece(s, 1, 1, 3, 3, 1, 1, 3, 3);
    Piece(s, 4, 1, W - 8, 3, 4, 1, 1, 3);
    Piece(s, W - 4, 1, 3, 3, 6, 1, 3, 3);
    Piece(s, 1, 4, 2, 21, 1, 4, 2, 21);
    Piece(s, 1, 25, 2, H - 26, 1, 25, 2, 4);
    Piece(s, W - 3, 4, 2, 21, 7, 4, 2, 21);
    Piece(s, W - 3, 25, 2, H - 26, 7, 25, 2, 4);
    Piece(s, 3, 4, W - 6, 21, 5, 4, 3, 21);
    cGDIplus_Draw d;
    d.FillColor1(d.GdiRGB(241, 241, 241, 255));
    d.LineType(0);
    d.BrushType(0);
    d.gDrawShape(canvas_.hdc(), 3, 25, W - 6, H - 26, 0, 1);
  }
  canvas_.Paint(hDC());
  if (!ThinFrame_) {
    // The 24-bit canvas is turned into opaque ARGB pixels. Source row H - 1 - y gives output row
    // y, and the bytes are read as blue, green, red. The result becomes the mask picture with
    // BackStyle 0.
    std::vector<uint32_t> px(static_cast<size_t>(W) * H);
    const PixelRows rows = canvas_.Rows();
    for (int y = 0; y < H; ++y) {
      const uint8_t* r = rows.Row(H - 1 - y);
      for (int x = 0; x < W; ++x)
        px[static_cast<size_t>(y) * W + x] = 0xFF000000u | r[3 * x + 2] << 16 | r[3 * x + 1] << 8 | r[3 * x];
    }
    BackStyle(0);
    MaskPicture(plat::rt::StdPicture::FromPixels(W, H, px.data()));
  } else {
    BackStyle(1);
  }
  plat::rt::Control::Refresh();
  // Before ShowTabs has run, the strip is left to ShowTabs.
  if (shown_) Refresh();
}

int32_t QTab::DrawTab(HDC hdc, int32_t dLeft, int32_t dTop, int32_t dWidth, int32_t Index, int32_t AllWidth) {
  // Index 0 means the current tab: it uses skin 1 and draws two lines across AllWidth at y 24 and
  // 25. Any other index uses skin 2. The tab has a 9-pixel left cap, a middle stretched from a
  // 12-pixel strip to dWidth - 39, and a 30-pixel right part: for width 70 these are 0 to 9, 9 to
  // 40 and 40 to 70.
  cDIB& skin = skins_[Index == 0 ? 1 : 2];
  if (Index == 0) {
    const COLORREF cols[2] = {RGB(255, 255, 255), RGB(243, 243, 243)};
    for (int k = 0; k < 2; ++k) {
      HPEN p = CreatePen(PS_SOLID, 1, cols[k]);
      HGDIOBJ o = SelectObject(hdc, p);
      MoveToEx(hdc, 0, 24 + k, nullptr);
      plat::LineTo(hdc, AllWidth, 24 + k);
      SelectObject(hdc, o);
      DeleteObject(p);
    }
  }
  if (!skin.hDib()) return 0;
  skin.Paint(hdc, dLeft, dTop, 0, 0, 9, 25);
  if (dWidth - 39 > 0) skin.Stretch(hdc, dLeft + 9, dTop, 9, 0, 12, 25, dWidth - 39, 25);
  skin.Paint(hdc, dLeft + dWidth - 30, dTop, 20, 0, 30, 25);
  return 0;
}

void QTab::Refresh() {
  if (!hWnd()) return;
  if (Count() <= 0) {
    ScanTabs();
    if (Count() <= 0) return;
  }
  CalcTabs();
  HDC screen = CreateCompatibleDC(HDC());
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  DeleteDC(screen);
  // Caption height is 7.9 points at the screen DPI, negative so that it sets the character height.
  // At 96 DPI it is -10.53, which rounds to -11.
  HFONT font = CreateFontA(static_cast<int>(std::nearbyint(-(7.9 * dpi / 72.0))), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                           "Tahoma");
  // An out-of-range current index falls back to 0 here without raising TabClick.
  if (TabCurrentIndex_ < 0 || TabCurrentIndex_ >= Count()) TabCurrentIndex_ = 0;
  const int b = ThinFrame_ ? 1 : 3;
  // The buffer covers the strip inside the frame. It starts as a copy of the canvas at (b + 3, b),
  // so tabs are drawn over the frame background and pasted back at the same place.
  const int32_t bw = lWidth() - 2 * b - 6, bh = b + 22;
  cDIB buf;
  if (bw > 0 && canvas_.hdc() && buf.Create(bw, bh, 24)) {
    HDC dc = buf.hdc();
    BitBlt(dc, 0, 0, bw, bh, canvas_.hdc(), b + 3, b, SRCCOPY);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(100, 100, 100));
    HGDIOBJ oldFont = SelectObject(dc, font);
    // Other tabs are drawn from last to first, so with the 20-pixel overlap each earlier tab
    // covers the later one. The current tab is drawn last, over all of them, in black, and its
    // window is the only one shown.
    for (int32_t i = Count() - 1; i >= 0; --i) {
      const TabEntry& e = tabs_[static_cast<size_t>(i)];
      if (i == TabCurrentIndex_ || !e.visible) continue;
      DrawTab(dc, e.left, 0, e.width, 1, 0);
      TextOutA(dc, e.left + 12, 7, e.caption.c_str(), static_cast<int>(e.caption.size()));
      if (RunTime() && e.window) ShowWindow(e.window, SW_HIDE);
    }
    const TabEntry& cur = tabs_[static_cast<size_t>(TabCurrentIndex_)];
    if (cur.visible) {
      DrawTab(dc, cur.left, 0, cur.width, 0, bw);
      SetTextColor(dc, RGB(0, 0, 0));
      TextOutA(dc, cur.left + 12, 7, cur.caption.c_str(), static_cast<int>(cur.caption.size()));
      if (RunTime() && cur.window) ShowWindow(cur.window, SW_SHOWNORMAL);
    }
    SelectObject(dc, oldFont);
    buf.Paint(hDC(), b + 3, b);
  }
  plat::rt::Control::Refresh();
  DeleteObject(font);
}

// ---- life ------------------------------------------------------------------------

void QTab::InitProperties() { ScanTabs(); }

void QTab::ReadProperties(plat::rt::PropertyBag& b) {
  // At most 4096 stored entries are read. Entries hold only name, caption and visibility; ShowTabs
  // attaches windows later by name. ThinFrame_ is set directly, so loading draws no frame.
  AutoSize(b.ReadProperty("AutoSize", Variant(false)).ToBool());
  const int32_t n = b.ReadProperty("TabCount", Variant(int32_t{0})).ToLong();
  tabs_.clear();
  for (int32_t i = 0; i < n && i < 4096; ++i) {
    const std::string s = std::to_string(i);
    TabEntry e;
    e.name = b.ReadProperty("TabPro_Name" + s, Variant("")).ToString();
    e.caption = b.ReadProperty("TabPro_Caption" + s, Variant("")).ToString();
    e.visible = b.ReadProperty("TabPro_Visible" + s, Variant(true)).ToBool();
    tabs_.push_back(e);
  }
  ImageListName(b.ReadProperty("ImageListName", Variant("")).ToString());
  TabCurrentIndex(b.ReadProperty("TabCurrentIndex", Variant(int32_t{0})).ToLong());
  ThinFrame_ = b.ReadProperty("ThinFrame", Variant(false)).ToBool();
}

void QTab::WriteProperties(plat::rt::PropertyBag& b) {
  b.WriteProperty("AutoSize", Variant(AutoSize_), Variant(false));
  // Names end in the tab's position, matching ReadProperties. Windows and widths are not stored.
  b.WriteProperty("TabCount", Variant(Count()), Variant(int32_t{0}));
  for (int32_t i = 0; i < Count(); ++i) {
    const std::string s = std::to_string(i);
    const TabEntry& e = tabs_[static_cast<size_t>(i)];
    b.WriteProperty("TabPro_Name" + s, Variant(e.name), Variant(""));
    b.WriteProperty("TabPro_Caption" + s, Variant(e.caption), Variant(""));
    b.WriteProperty("TabPro_Visible" + s, Variant(e.visible), Variant(true));
  }
  b.WriteProperty("TabCurrentIndex", Variant(TabCurrentIndex_), Variant(int32_t{0}));
  b.WriteProperty("ImageListName", Variant(ImageListName_), Variant(""));
  b.WriteProperty("ThinFrame", Variant(ThinFrame_), Variant(false));
}

// The frame is rebuilt at the new client size.
void QTab::Resize() { DrawFrame(); }

void QTab::Show() { ShowTabs(); }

// Painting only triggers the one-time ShowTabs; all drawing happens in DrawFrame and Refresh.
void QTab::Paint() { EnsureShown(); }
