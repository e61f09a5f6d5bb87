// The item painter: one menu-bar or popup item into an off-screen bitmap,
// copied onto the menu's DC in one blit; picture preparation per state.
#include <cmath>

#include "Controls/HookMenu/ctxHookMenu.h"
#include "platform/base/vbmath.h"

using namespace plat;

namespace {

// The background of every prepared picture canvas, and the colour TransBlt leaves out when a
// picture is copied onto an item, so a picture pixel of exactly this colour also shows through.
constexpr int32_t kMagenta = 0xFF00FF;
// Used as the flat bar-item shadow in plain-colours mode, as the ink of a disabled picture and as
// the base of a hot picture's shadow.
constexpr int32_t kBtnShadow = static_cast<int32_t>(0x80000010u);

// Splits at every tab and always returns at least one part: "&Open\tCtrl+O" gives {"&Open",
// "Ctrl+O"}, and "" gives {""}. DrawMenuItem uses only parts 0 and 1, so any text after a second
// tab is never drawn.
std::vector<std::string> SplitTabs(const std::string& s) {
  std::vector<std::string> r(1);
  for (char c : s) {
    if (c == '\t') r.emplace_back();
    else r.back() += c;
  }
  return r;
}

// Drops one leading '&' and collapses each "&&" to a single '&'; any other '&' stays. So "&Save &&
// Exit" becomes "Save & Exit", while "Fi&le" is unchanged.
std::string EventCaption(std::string label) {
  if (!label.empty() && label[0] == '&') label.erase(0, 1);
  std::string r;
  for (size_t i = 0; i < label.size(); ++i) {
    r += label[i];
    if (label[i] == '&' && i + 1 < label.size() && label[i + 1] == '&') ++i;
  }
  return r;
}

int32_t Div(int32_t a, int32_t b) { return IntDiv(a, b); }

}  // namespace

// Himetric to twips (1440/2540), then twips to pixels at a fixed 15 twips per pixel: 2540 himetric
// (one inch) gives 96 pixels.
double ctxHookMenu::HimetricToPixels(double Value) { return Value * 1440.0 / 2540.0 / 15.0; }

bool ctxHookMenu::DrawMenuItem(const DRAWITEMSTRUCT* lpDrawItemStruct) {
  const DRAWITEMSTRUCT dis = *lpDrawItemStruct;
  if (dis.CtlType != ODT_MENU) return false;
  UINT itemID = dis.itemID;
  // Off NT, only the low 16 bits of the item ID are compared with the stored command ID.
  if (!IsNT()) itemID &= 0xFFFF;
  HMENU hMenu;
  std::string caption;
  uint32_t type = 0, id = 0;
  bool top = false;
  // itemData is used as the position of the record that conversion stored for this item. A record
  // whose command ID or menu differs from the item being drawn is rejected, the Highlight event
  // gets an empty caption, and the call returns false.
  GetItemRecord(static_cast<int32_t>(dis.itemData), hMenu, caption, type, top, id);
  // For ODT_MENU items, hwndItem carries the menu handle, not a window.
  if (id != itemID || hMenu.value() != dis.hwndItem.value()) {
    RaiseHighlight("");
    return false;
  }
  const UINT state = GetMenuState(hMenu, itemID, MF_BYCOMMAND);
  const bool selected = (dis.itemState & ODS_SELECTED) != 0;
  const bool hot = (dis.itemState & ODS_HOTLIGHT) != 0;
  const bool custom = DrawStyle_ == 2;
  // Mirrored items keep the picture column on the right, and the text alignment swaps.
  const bool mirrored = RightToLeft_ || (type & MFT_RIGHTJUSTIFY);
  const int32_t H = m_lItemHeight, S = BitmapSize_;
  const int32_t L = dis.rcItem.left, T = dis.rcItem.top, R = dis.rcItem.right, B = dis.rcItem.bottom;
  const auto parts = caption.empty() ? std::vector<std::string>{} : SplitTabs(caption);
  const std::string label = parts.empty() ? "" : parts[0];
  const bool hasShortcut = parts.size() > 1;
  std::string evCaption = EventCaption(label);
  // Any colour an event sets is written back to m_lTextColour at the end, so it also becomes the
  // starting colour for the next item drawn.
  int32_t textColour = m_lTextColour;  // the working copy the events may change
  // Picks the Custom-style user colour when DrawStyle is Custom, else the colour from the computed
  // scheme.
  auto pair = [custom](int32_t a, int32_t b) { return custom ? b : a; };

  cMemDC mem;
  // The buffer is 3 pixels wider and 1 taller than the item, and it is first loaded from the
  // target DC. The extra columns, which hold the bar item's shadow, then start from what is
  // already on screen.
  mem.Init(R - L + 3, B - T + 1, dis.hDC);
  mem.LoadBlt(dis.hDC, L, T, 0, 0, R - L + 3, B - T + 1);
  // Shifting the origin by (-L, -T) lets all drawing below use the item's own coordinates.
  SetViewportOrgEx(mem.hdc(), -L, -T, nullptr);
  SetBkMode(mem.hdc(), TRANSPARENT);

  FontObject font;
  // Starts from the DC's current font and takes the name and size from m_oFont. Style flags are
  // ORed, so a flag set on either side stays set, and bold forces a weight of at least 700.
  if (!UseSystemFont_) {
    font = mem.Font().value_or(FontObject{});
    font.Name = m_oFont.Name;
    font.Size = m_oFont.Size;
    font.Bold = m_oFont.Bold || font.Bold;
    font.Italic = m_oFont.Italic || font.Italic;
    font.Underline = m_oFont.Underline || font.Underline;
    font.Strikethrough = m_oFont.Strikethrough || font.Strikethrough;
    if (font.Bold && font.Weight < 700) font.Weight = 700;
    // The event gets a copy of the caption, so only its changes to the font and the text colour
    // take effect.
    if (custom && !label.empty())
      if (auto f = Events.CustomDrawItemFont) {
        std::string c = evCaption;
        f(font, c, textColour);
      }
    mem.Font(font);
  }
  int32_t colour = textColour;  // what the text is drawn in
  bool arrow = false;

  // Menu-bar item: the background runs to R+3 so the shadow columns are covered too.
  if (top) {
    mem.FillRect(L, T, R + 3, B, pair(m_lMenuBarColour, UserTopMenuBackColour_));
    if (custom && UserUseTopMenuGradient_) mem.FillGradient(L, T, R + 4, B, UserGradientOne_, UserGradientTwo_, true);
    if (state & MF_GRAYED) {
      colour = m_lDisabledTextColour;
    } else {
      colour = textColour;
      // Selected (open) items get the side-bar fill; hot-only items get the selection fill and
      // border.
      if (selected || hot) {
        if (selected)
          mem.Rectangle(L, T, R, B, pair(m_lSideBarColour, UserTopMenuSelectedColour_), HBRUSH(),
                        pair(m_lMenuBorderColour, UserMenuBorderColour_));
        else
          mem.Rectangle(L, T, R, B, pair(m_lSelBackColour, UserTopMenuHotColour_), HBRUSH(),
                        pair(m_lSelBorderColour, UserTopMenuHotBorderColour_));
        if (custom && UserUseTopMenuGradient_)
          mem.FillGradient(L + 1, T + 1, R - 1, B - 1, selected ? UserGradientOne_ : UserGradientTwo_,
                           selected ? UserGradientTwo_ : UserGradientOne_, true);
        colour = pair(m_lSelForeColour, UserSelectedItemForeColour_);
      }
    }
    mem.ForeColor(colour);
    int32_t l = L, t = T, r = R, b = B;
    mem.DrawText(caption, l, t, r, b, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
    // The shadow is three columns from R to R+2, starting 3 pixels below the top. Each column
    // blends black into the pixels already there, with weights 64, 43 and 21 (nearbyint of 64,
    // 42.67 and 21.33).
    if (DisplayShadow_ && selected) {
      if (m_bPlainColours) {
        mem.FillRect(R, T + 3, R + 2, B, kBtnShadow);
      } else {
        for (int i = 0; i < 3; ++i) {
          const int32_t w = static_cast<int32_t>(std::nearbyint(64.0 - 64.0 / 3.0 * i));
          for (int32_t y = T + 3; y <= B - 1; ++y) mem.SetPixel(R + i, y, Blend(0, mem.GetPixel(R + i, y), w));
        }
      }
    }
  } else {
    const bool separator = (type & MFT_SEPARATOR) != 0;
    std::unique_ptr<cMemDC> pic;
    // One picture per item, chosen by the first matching state: disabled, then checked, then
    // selected, else plain.
    if (!separator && !label.empty()) {
      if (const BitmapEntry* e = FindItemPicture(label); e && e->Pic) {
        if (state & MF_DISABLED) {
          int32_t lum = 0;
          // The side-bar luminance is the threshold: in style 2, picture pixels darker than the
          // column become ink and the rest become transparent.
          GetLuminance(m_lSideBarColour, lum);
          pic = PrepareDisabledPicture(e->Pic, e->Mask, lum);
        } else if (state & MF_CHECKED) {
          pic = PrepareCheckedPicture(e->Pic, e->Mask);
        } else if (selected) {
          pic = PrepareHotPicture(e->Pic, e->Mask);
        } else {
          pic = PreparePicture(e->Pic, e->Mask);
        }
      }
    }
    // Picture column.
    int32_t cl = mirrored ? R - H - 4 : L, cr = mirrored ? R - 1 : L + H + 3;
    if (custom && UserUseGradient_) mem.FillGradient(cl, T, cr, B, UserGradientOne_, UserGradientTwo_, false);
    else mem.FillRect(cl, T, cr, B, pair(m_lSideBarColour, UserSideBarColour_));
    // Column ends: the last item of the menu, or the item before a break.
    {
      // Compares by ID with the menu's last item, and looks up, by command ID rather than by
      // position, the item whose ID is one higher, to check it for a column break. If either
      // matches, the item's bottom pixel row is repainted in the menu background.
      bool end = false;
      MENUITEMINFO mii;
      mii.cbSize = MenuItemInfoSize();
      mii.fMask = MIIM_ID;
      if (GetMenuItemInfoA(hMenu, static_cast<UINT>(GetMenuItemCount(hMenu) - 1), TRUE, &mii) && mii.wID == id)
        end = true;
      MENUITEMINFO next;
      next.cbSize = MenuItemInfoSize();
      char buf[1024];
      // A 44-byte MENUITEMINFO has no MIIM_STRING or MIIM_FTYPE, so the older MIIM_TYPE mask is
      // used with it.
      if (next.cbSize == 44) next.fMask = MIIM_ID | MIIM_TYPE | MIIM_DATA;
      else next.fMask = MIIM_ID | MIIM_DATA | MIIM_STRING | MIIM_FTYPE;
      next.dwTypeData = buf;
      next.cch = sizeof buf;
      if (GetMenuItemInfoA(hMenu, itemID + 1, FALSE, &next) && (next.fType & MFT_MENUBREAK)) end = true;
      if (end) mem.FillRect(L, B - 1, R - 1, B, m_lMenuBackColour);
    }
    // Text area and column border.
    if (mirrored) mem.FillRect(L, T, R - H - 4, B, m_lMenuBackColour);
    else mem.FillRect(L + H + 3, T, R - 1, B, m_lMenuBackColour);
    // With AutoColumn on, each item paints a one-pixel border line down its right edge.
    if (AutoColumn_ > 0) mem.FillRect(R - 1, T, R, B, pair(m_lMenuBorderColour, UserMenuBorderColour_));
    if (separator) {
      // The separator is one pixel high, just above the item's middle, starting 7 pixels past the
      // picture column.
      const int32_t y = Div(T + B, 2) - 1;
      if (mirrored) mem.FillRect(L, y, R - H - 11, y + 1, pair(m_lMenuBorderColour, UserMenuBorderColour_));
      else mem.FillRect(L + H + 10, y, R, y + 1, pair(m_lMenuBorderColour, UserMenuBorderColour_));
    } else {
      if (state & MF_GRAYED) {
        colour = m_lDisabledTextColour;
        // Disabled items get a box only when SelectDisabled is set and the item is selected.
        if (SelectDisabled_ && selected)
          mem.Rectangle(L + 1, T, R - 2, B - 1, m_lCheckDisabledBackColour, HBRUSH(), m_lCheckDisabledBorderColour);
      } else if (selected) {
        // The hover event may change the font, the text colour and the box's back and border
        // colours. The font is applied again even when no handler is assigned.
        if (custom && !UseSystemFont_ && !label.empty()) {
          int32_t back = UserSelectedMenuBackColour_, border = UserSelectedMenuBorderColour_;
          if (auto f = Events.CustomDrawItemHoverFont) {
            std::string c = evCaption;
            f(font, c, textColour, back, border);
          }
          mem.Font(font);
          colour = textColour;
          mem.Rectangle(L + 1, T, R - 2, B - 1, back, HBRUSH(), border);
        } else {
          colour = pair(m_lSelForeColour, UserSelectedItemForeColour_);
          mem.Rectangle(L + 1, T, R - 2, B - 1, pair(m_lSelBackColour, UserSelectedMenuBackColour_), HBRUSH(),
                        pair(m_lSelBorderColour, UserSelectedMenuBorderColour_));
        }
        // Only enabled, selected items with a label raise Highlight.
        if (!label.empty()) RaiseHighlight(evCaption);
      } else {
        colour = textColour;
      }
      // Check box, then the picture or the check mark.
      if (state & MF_CHECKED) {
        // Centres an (S+4)-square box in the column. With H=22 and S=16: a=2 and b=0, so the box
        // spans L+2..L+22 and T..T+20.
        const int32_t a = Div(H - S - 1, 2), b = Div(H - S - 5, 2);
        int32_t fill, border;
        if (custom) {
          fill = UserCheckBackColour_;
          border = UserCheckBorderColour_;
        } else if (state & MF_DISABLED) {
          fill = m_lCheckDisabledBackColour;
          border = m_lCheckDisabledBorderColour;
        } else {
          fill = selected ? m_lCheckSelBackColour : m_lCheckBackColour;
          border = m_lSelBorderColour;
        }
        if (mirrored) mem.Rectangle(R + a - H - 4, T + b, R + a - H + S, T + b + S + 4, fill, HBRUSH(), border);
        else mem.Rectangle(L + a, T + b, L + a + S + 4, T + b + S + 4, fill, HBRUSH(), border);
      }
      if (pic) {
        // With H=22 and S=16, c=1, so the S+2 square of the prepared canvas lands at (L+3, T+1).
        const int32_t c = Div(H - S - 1, 2) - 1;
        const int32_t x = mirrored ? R + c - H - 2 : L + c + 2;
        pic->TransBlt(mem.hdc(), x, T + c, S + 2, S + 2, 0, 0, kMagenta);
      } else if (state & MF_CHECKED) {
        // Drawn check mark: three 2-pixel steps going down, then four going up. With H=22 these
        // start at L+9 and L+11, around row T+11.
        const int32_t p = mirrored ? R - H / 2 - 6 : L + H / 2 - 2;
        const int32_t q = mirrored ? R - H / 2 - 4 : L + H / 2;
        const int32_t ym = T + H / 2;
        for (int i = 0; i <= 2; ++i)
          mem.FillRect(p + i, ym + i - 1, p + i + 1, ym + i + 1, m_lCheckMarkColour);
        for (int i = 1; i <= 4; ++i)
          mem.FillRect(q + i, ym - i + 1, q + i + 1, ym - i + 3, m_lCheckMarkColour);
      }
      mem.ForeColor(colour);
      if (!label.empty()) {
        // Label and shortcut share one rectangle: the label is aligned to the start side and the
        // shortcut to the far side, with H pixels left free for the submenu arrow.
        int32_t l = mirrored ? L + H : L + H + 10, t = T, r = mirrored ? R - H - 11 : R - H, b = B - 1;
        mem.DrawText(label, l, t, r, b, mirrored ? (DT_SINGLELINE | DT_VCENTER | DT_RIGHT)
                                                 : (DT_SINGLELINE | DT_VCENTER));
      }
      if (hasShortcut) {
        int32_t l = mirrored ? L + H : L + H + 10, t = T, r = mirrored ? R - H - 11 : R - H, b = B - 1;
        mem.DrawText(parts[1], l, t, r, b, mirrored ? (DT_SINGLELINE | DT_VCENTER)
                                                    : (DT_SINGLELINE | DT_VCENTER | DT_RIGHT));
      }
      if (state & MF_POPUP) {
        arrow = true;
        const int32_t xt = mirrored ? L + (2 * H) / 3 - 4 : R - H / 3 - 4;
        const int32_t yc = Div(T + B - 1, 2);
        // The arrow is drawn one column at a time with half-heights n down to 0. With a text
        // height of 13, n starts at 2, giving columns 5, 3 and 1 pixels tall that narrow to a tip
        // at xt.
        for (int32_t n = (m_lTextItemHeight + 3) / 8; n >= 0; --n) {
          const int32_t x = mirrored ? xt + n : xt - n;
          mem.FillRect(x, yc - n, x + 1, yc + n + 1, colour);
        }
      }
    }
  }
  if (mem.IsMemoryDC()) {
    // The origin is reset before the blit, because the copy uses buffer coordinates from (0, 0),
    // including the shadow columns.
    SetViewportOrgEx(mem.hdc(), 0, 0, nullptr);
    mem.BitBlt(dis.hDC, L, T, R - L + 3, B - T + 1, 0, 0);
  }
  // Clips the item's rectangle out of the menu's DC, so later drawing on that DC leaves the
  // painted item and its arrow alone.
  if (arrow) ExcludeClipRect(dis.hDC, L, T, R, B);
  m_lTextColour = textColour;
  return true;
}

namespace {

// A (size x size) canvas cleared to magenta with the picture drawn at its
// natural size, centred, moved by (shift, shift).
std::unique_ptr<cMemDC> PictureCanvas(const cMemDC::Picture& pic, int32_t mask, int32_t size, int32_t shift) {
  // Example: size 18 and a 16-pixel picture give dx=dy=1; a shift of -1 draws it at (0, 0).
  auto dc = std::make_unique<cMemDC>();
  dc->Init(size, size);
  dc->FillRect(0, 0, size, size, kMagenta);
  if (!pic) return dc;
  const int32_t w = CLng(ctxHookMenu::HimetricToPixels(pic->Width()));
  const int32_t h = CLng(ctxHookMenu::HimetricToPixels(pic->Height()));
  const int32_t dx = IntDiv(size - w, 2), dy = IntDiv(size - h, 2);
  dc->PaintPicture(pic, dx + shift, dy + shift, w, h, 0, 0, SRCCOPY, mask);
  return dc;
}

}  // namespace

std::unique_ptr<cMemDC> ctxHookMenu::PreparePicture(const cMemDC::Picture& Picture, int32_t MaskColour) {
  auto dc = PictureCanvas(Picture, MaskColour, BitmapSize_ + 2, 0);
  // Style 2 blends each opaque pixel with the side-bar colour at weight 70. The loops run from 0
  // to BitmapSize inclusive, so the canvas's last row and column are left as drawn.
  if (MenuDrawStyle_ == 2)
    for (int32_t y = 0; y <= BitmapSize_; ++y)
      for (int32_t x = 0; x <= BitmapSize_; ++x) {
        const int32_t p = dc->GetPixel(x, y);
        if (p != kMagenta) dc->SetPixel(x, y, Blend(m_lSideBarColour, p, 70));
      }
  return dc;
}

std::unique_ptr<cMemDC> ctxHookMenu::PrepareDisabledPicture(const cMemDC::Picture& Picture, int32_t MaskColour,
                                                            int32_t Threshold) {
  const int32_t size = BitmapSize_ + 2;
  auto dc = PictureCanvas(Picture, MaskColour, size, -1);
  if (MenuDrawStyle_ == 2)
    for (int32_t y = 0; y < size; ++y)
      for (int32_t x = 0; x < size; ++x) {
        const int32_t p = dc->GetPixel(x, y);
        if (p == kMagenta) continue;
        int32_t lum = 0;
        GetLuminance(p, lum);
        // Style 2 turns the picture into a one-colour silhouette: dark pixels become ink and all
        // others become transparent. In other styles the disabled picture keeps its colours.
        dc->SetPixel(x, y, lum < Threshold ? kBtnShadow : kMagenta);
      }
  return dc;
}

std::unique_ptr<cMemDC> ctxHookMenu::PrepareCheckedPicture(const cMemDC::Picture& Picture, int32_t MaskColour) {
  // Checked pictures are only centred, with no colour change; the check box behind them marks the
  // state.
  return PictureCanvas(Picture, MaskColour, BitmapSize_ + 2, 0);
}

std::unique_ptr<cMemDC> ctxHookMenu::PrepareHotPicture(const cMemDC::Picture& Picture, int32_t MaskColour) {
  // The canvas is S+2 in style 2 and S+4 otherwise; the painter copies only its top-left S+2
  // square.
  const int32_t size = MenuDrawStyle_ == 2 ? BitmapSize_ + 2 : BitmapSize_ + 4;
  auto dc = PictureCanvas(Picture, MaskColour, size, -1);
  if (MenuDrawStyle_ == 2) {
    const int32_t shadow = Blend(m_lSelBackColour, kBtnShadow, 70);
    // Each transparent pixel whose pixel two up and two left is opaque becomes shadow. The scan
    // runs from the bottom right to the top left, so each source read is still the original
    // picture and shadow pixels never spread further.
    for (int32_t y = size; y >= 2; --y)
      for (int32_t x = size; x >= 2; --x)
        if (dc->GetPixel(x, y) == kMagenta && dc->GetPixel(x - 2, y - 2) != kMagenta) dc->SetPixel(x, y, shadow);
  }
  return dc;
}
