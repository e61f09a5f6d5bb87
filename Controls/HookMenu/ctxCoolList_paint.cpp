// Rows of ctxCoolList and their painting: seven looks of selected rows,
// icons, plain, wrapped and column text, separators, the focus rectangle.
#include <cmath>

#include "Controls/HookMenu/ctxCoolList.h"
#include "platform/base/vbmath.h"

using namespace plat;

namespace {

// Splits at every tab and always returns at least one part: "a\tb\t" gives "a", "b" and an empty
// third part, and an empty text gives one empty part.
std::vector<std::string> SplitTabs(const std::string& s) {
  std::vector<std::string> r(1);
  for (char c : s) {
    if (c == '\t') r.emplace_back();
    else r.back() += c;
  }
  return r;
}

}  // namespace

// Binds the list to a caller's device context of the given pixel size. Colours and font are set
// before SizeRows runs, because the row height comes from the selected font.
void ctxCoolList::SetSurface(HDC dc, int32_t width, int32_t height) {
  dc_ = dc;
  width_ = width;
  height_ = height;
  SetBkColor(dc_, rBackNormal_);
  SetTextColor(dc_, rFontNormal_);
  SetBkMode(dc_, TRANSPARENT);
  SelectFont(false);
  SizeRows();
}

void ctxCoolList::SetImageList(ICoolListImages* images) {
  images_ = images;
  Repaint();
}

// Keeps one created font in font_. A new font is made only when the underline state changes or
// force is set; otherwise the existing font is only selected again.
void ctxCoolList::SelectFont(bool underline, bool force) {
  if (!dc_) return;
  if (font_ && underline == fontUnderlined_ && !force) {
    SelectObject(dc_, font_);  // the surface may have taken its own font meanwhile
    return;
  }
  LOGFONT lf{};
  // A negative height asks for a character height in pixels at 96 per inch: 8 points gives 8 * 96
  // / 72 = 10.67 before CLng.
  lf.lfHeight = -static_cast<LONG>(CLng(m_Font.Size * 96.0 / 72.0));
  lf.lfWeight = m_Font.Bold ? 700 : m_Font.Weight;
  lf.lfItalic = m_Font.Italic;
  lf.lfUnderline = underline;
  lf.lfStrikeOut = m_Font.Strikethrough;
  lf.lfCharSet = static_cast<BYTE>(m_Font.Charset);
  std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", m_Font.Name.c_str());
  HFONT f = CreateFontIndirect(&lf);
  HGDIOBJ old = SelectObject(dc_, f);
  // The previous font is deleted only after the new one is selected, so the DC never holds a
  // deleted font.
  if (font_) DeleteObject(font_);
  else (void)old;
  font_ = f;
  fontUnderlined_ = underline;
}

// In a shell control Resize does the sizing. Otherwise the row height is the text line or
// ItemHeight_, as the auto flag and the larger value decide.
void ctxCoolList::SizeRows() {
  if (shell_) {
    Resize();
    return;
  }
  if (!dc_) return;
  SIZE sz{};
  GetTextExtentPoint32(dc_, "", 0, &sz);
  const int32_t t = sz.cy;
  // With ItemHeightAuto_ off, ItemHeight_ 20 and a 13-pixel line, the row is 20 pixels; a 24-pixel
  // line wins over 20.
  m_lRowHeight = (ItemHeightAuto_ || t > ItemHeight_) ? t : ItemHeight_;
  // A zero or negative height would divide by zero below, so the layout is left as it was.
  if (m_lRowHeight <= 0) return;
  // Partial rows are dropped: 100 pixels at 16 per row gives 6 visible rows.
  m_lVisibleRows = height_ / m_lRowHeight;
  // m_bResizing keeps PaintItem and PaintVisible from drawing while the rectangles are rebuilt.
  m_bResizing = true;
  const bool shown = m_bScrollBarShown;
  // The flag is cleared so UpdateScrollBar decides afresh whether the bar is needed.
  m_bScrollBarShown = false;
  m_aRowRects.assign(static_cast<size_t>(m_lVisibleRows), RECT{});
  m_aTextRects.assign(static_cast<size_t>(m_lVisibleRows), RECT{});
  BuildRowRects();
  (void)shown;
  UpdateScrollBar();
  m_bResizing = false;
}

// Row k spans the full width. Its text rectangle is inset by ItemOffset_ on every side and by
// ItemTextLeft_ more on the left. With h 16, width 200, offset 2 and text left 2, row 2 is
// 0,32,200,48 and its text 4,34,198,46.
void ctxCoolList::BuildRowRects() {
  const int32_t W = width_, h = m_lRowHeight, o = ItemOffset_;
  for (size_t i = 0; i < m_aRowRects.size(); ++i) {
    const int32_t k = static_cast<int32_t>(i);
    m_aRowRects[i] = RECT{0, k * h, W, (k + 1) * h};
    m_aTextRects[i] = RECT{o + ItemTextLeft_, o + k * h, W - o, (k + 1) * h - o};
  }
}

// Moves the right edge of every row and text rectangle in by w; the text keeps its ItemOffset_
// margin.
void ctxCoolList::SetRowsRight(int32_t w) {
  const int32_t W = width_, o = ItemOffset_;
  for (size_t i = 0; i < m_aRowRects.size(); ++i) {
    m_aRowRects[i].right = W - w;
    m_aTextRects[i].right = W - o - w;
  }
}

// Paints every visible slot from the scroll position; PaintItem skips slots past the last item.
// The focus rectangle is drawn last so the row fills do not cover it.
void ctxCoolList::PaintVisible() {
  if (!m_bVisible || ListCount_ == 0 || !dc_ || m_bResizing) return;
  const int32_t top = m_olSB.Value();
  for (int32_t a = top; a <= top + m_lVisibleRows - 1; ++a) PaintItem(a);
  DrawFocusRow(ListIndex_);
}

void ctxCoolList::FillRectColor(const RECT& r, uint32_t colour) {
  HBRUSH b = CreateSolidBrush(colour);
  FillRect(dc_, &r, b);
  DeleteObject(b);
}

// Unlike FillRectColor, the brush is combined with the pixels already in r by the given raster
// operation.
void ctxCoolList::TintRect(const RECT& r, uint32_t colour) {
  HBRUSH b = CreateSolidBrush(colour);
  HGDIOBJ old = SelectObject(dc_, b);
  PatBlt(dc_, r.left, r.top, r.right - r.left, r.bottom - r.top, 0x00A000C9);
  SelectObject(dc_, old);
  DeleteObject(b);
}

// The box is shrunk by inset on each side, and corner is the width and height of the rounding. The
// old pen and brush are selected back before deleting, because a GDI object must not be deleted
// while it is selected.
void ctxCoolList::DrawSelectionBox(const RECT& r, int32_t inset, int32_t corner, uint32_t fill, uint32_t outline) {
  HPEN pen = CreatePen(PS_SOLID, 1, outline);
  HBRUSH brush = CreateSolidBrush(fill);
  HGDIOBJ oldPen = SelectObject(dc_, pen), oldBrush = SelectObject(dc_, brush);
  RoundRect(dc_, r.left + inset, r.top + inset, r.right - inset, r.bottom - inset, corner, corner);
  SelectObject(dc_, oldPen);
  SelectObject(dc_, oldBrush);
  DeleteObject(pen);
  DeleteObject(brush);
}

// Only the colours of v1 and v2 are used; their positions are replaced by the corners of r. The
// gradient runs top to bottom when vertical and left to right otherwise.
void ctxCoolList::FillRowGradient(const RECT& r, const TRIVERTEX& v1, const TRIVERTEX& v2, bool vertical) {
  TRIVERTEX v[2] = {v1, v2};
  v[0].x = r.left;
  v[0].y = r.top;
  v[1].x = r.right;
  v[1].y = r.bottom;
  GRADIENT_RECT g;
  GradientFill(dc_, v, 2, &g, 1, vertical ? GRADIENT_FILL_RECT_V : GRADIENT_FILL_RECT_H);
}

void ctxCoolList::PaintItem(int32_t a) {
  if (!dc_ || m_bResizing) return;
  const int32_t top = m_olSB.Value();
  // Indexes outside the visible window or the list are ignored, so callers may pass any index,
  // including -1.
  if (a < top || a > top + m_lVisibleRows - 1 || a > ListCount_ - 1 || a < 0) return;
  // k is the slot among the visible rows: item 12 with the list scrolled to 10 uses slot 2.
  const size_t k = static_cast<size_t>(a - top);
  const RECT R = m_aRowRects[k], T = m_aTextRects[k];
  const CoolListItem& item = m_aItems[static_cast<size_t>(a)];
  // Clears any underline that style 5 left from an earlier row.
  SelectFont(false);
  int16_t icon;
  if (m_aSelected[static_cast<size_t>(a)]) {
    switch (SelectModeStyle_) {
      case 0: FillRectColor(R, rBackSelected_); break;
      case 1: FillRectColor(R, rBackNormal_); break;
      case 2: FillRowGradient(R, ColorToVertex(rG1_), ColorToVertex(rG2_), true); break;
      case 3: FillRowGradient(R, ColorToVertex(rG1_), ColorToVertex(rG2_), false); break;
      case 4:
        FillRectColor(R, rBackNormal_);
        DrawSelectionBox(R, BoxOffset_, BoxRadius_, rBackSelected_, rBoxBorder_);
        break;
      case 5:
        FillRectColor(R, rBackNormal_);
        SelectFont(true);
        break;
      case 6:
        if (SelectionPicture_) {
          HDC mem = CreateCompatibleDC(dc_);
          HGDIOBJ old = SelectObject(mem, HGDIOBJ(SelectionPicture_->Handle()));
          BITMAP bm{};
          GetObject(HGDIOBJ(SelectionPicture_->Handle()), sizeof bm, &bm);
          // The picture is stretched over the whole row from the left edge.
          StretchBlt(dc_, 0, R.top, R.right, m_lRowHeight, mem, 0, 0, bm.bmWidth, bm.bmHeight, SRCCOPY);
          SelectObject(mem, old);
          DeleteDC(mem);
        } else {
          FillRectColor(R, rBackSelected_);
        }
        break;
      default: break;
    }
    // Only styles 0 to 6 switch the text colour; any other style keeps the colour already in the
    // DC.
    if (SelectModeStyle_ >= 0 && SelectModeStyle_ <= 6) SetTextColor(dc_, rFontSelected_);
    icon = item.IconSelected;
  } else {
    FillRectColor(R, rBackNormal_);
    SetTextColor(dc_, rFontNormal_);
    icon = item.Icon;
  }
  if (images_) {
    try {
      const int32_t x = ItemOffset_;
      // Wrapped rows put the icon at the top. Other rows centre it: a 20-pixel row with 16-pixel
      // images puts it 2 pixels below the row top.
      const int32_t y = WordWrap_ ? R.top + ItemOffset_ : R.top + (m_lRowHeight - images_->ImageHeight()) / 2;
      images_->Draw(icon, dc_, x, y);
    } catch (...) {
      // An icon the image list does not hold is not drawn.
    }
  }
  // Style 1 tints after the icon is drawn, so the tint covers the icon as well as the background.
  if (m_aSelected[static_cast<size_t>(a)] && SelectModeStyle_ == 1) TintRect(R, rBackSelected_);
  // Draw style 2 treats the text as tab-separated columns; the part before the first tab is never
  // drawn.
  if (DrawStyle_ == 2) {
    const auto parts = SplitTabs(item.Text);
    // A "-" in the first column marks the whole row as a separator, and its other columns are not
    // drawn.
    const bool separator = parts.size() > 1 && parts[1] == "-";
    for (size_t i = 1; i < parts.size(); ++i) {
      RECT C = T;
      // Column i starts at tab stop i-1; columns past the last tab stop start at the text
      // rectangle's left edge.
      if (i - 1 < m_aTabs.size()) C.left = m_aTabs[i - 1];
      // The row at ListIndex_ uses the selected colour in every column. Other rows use a resolved
      // system colour for the second column and the normal colour for the rest.
      uint32_t colour = a == ListIndex_ ? rFontSelected_ : (i == 2 ? ResolveColor(static_cast<int32_t>(0x8000000Cu)) : rFontNormal_);
      SetTextColor(dc_, colour);
      if (parts[i] == "-") {
        const int32_t t = T.top, r = T.right;
        const uint32_t face = ResolveColor(static_cast<int32_t>(0x8000000Fu));
        auto rule = [&](double x1, double x2) {
          const int32_t a1 = static_cast<int32_t>(x1), a2 = static_cast<int32_t>(x2);
          FillRectColor(RECT{a1, t + 6, a2, t + 7}, 0x808080);
          FillRectColor(RECT{a1, t + 7, a2, t + 8}, face);
        };
        // The rules scale with the right edge: at 280 the left rule spans 5 to 100 and the right
        // one 201 to 275, which leaves the middle for the centred label.
        rule(5, r / 2.8);
        rule(r / 1.3 - 13.5, r - 5);
        SetTextColor(dc_, a == ListIndex_ ? rFontSelected_ : ResolveColor(static_cast<int32_t>(0x8000000Cu)));
        RECT tr = T;
        DrawText(dc_, "( Seperator )", -1, &tr, DT_CENTER);
      } else if (!separator) {
        DrawText(dc_, parts[i].c_str(), -1, &C, static_cast<UINT>(Alignment_) | DT_WORDBREAK);
      }
    }
    if (item.Pic) {
      HDC mem = CreateCompatibleDC(dc_);
      HGDIOBJ old = SelectObject(mem, HGDIOBJ(item.Pic->Handle()));
      BITMAP bm{};
      GetObject(HGDIOBJ(item.Pic->Handle()), sizeof bm, &bm);
      // The item's picture is squeezed into 16 by 16 pixels at x 5, level with the text top.
      StretchBlt(dc_, 5, T.top, 16, 16, mem, 0, 0, bm.bmWidth, bm.bmHeight, SRCCOPY);
      SelectObject(mem, old);
      DeleteDC(mem);
    }
  } else {
    RECT tr = T;
    if (WordWrap_) DrawText(dc_, item.Text.c_str(), -1, &tr, static_cast<UINT>(Alignment_) | DT_WORDBREAK);
    else DrawText(dc_, item.Text.c_str(), -1, &tr, DT_SINGLELINE | DT_VCENTER);
  }
  // Lets the surface show what was drawn when it is not drawing directly.
  Shown();
}

// Draws only when the Focus property is on and the control has focus, and only for an index inside
// the visible window.
void ctxCoolList::DrawFocusRow(int32_t index) {
  if (!dc_ || !(Focus_ && m_bHasFocus)) return;
  const int32_t top = m_olSB.Value();
  if (index < top || index > top + m_lVisibleRows - 1 || index < 0) return;
  SetTextColor(dc_, rFontNormal_);
  RECT r = m_aRowRects[static_cast<size_t>(index - top)];
  DrawFocusRect(dc_, &r);
  Shown();
}
