// ctxCoolList as a user control: its child controls (drawing surface,
// scroll bar, edit box), the sizing of rows and control, the two drawing
// modes of the surface, in-place editing, the persisted properties and the
// preview in the form designer.
#include <algorithm>

#include "Controls/HookMenu/ctxCoolList.h"
#include "Controls/shared/FontConvert.h"
#include "platform/base/errors.h"
#include "platform/runtime/core/stdfont.h"
#include "platform/runtime/core/stdpicture.h"
#include "platform/runtime/form.h"
#include "platform/user/user.h"

using namespace plat;
using namespace plat::rt;

namespace {

// Defaults of the colour properties, passed both when reading and when writing so the two agree.
// The G1 and G2 gradient colours reuse the selected and normal back defaults.
constexpr uint32_t kFontNormal = 0x80000008u, kFontSelected = 0x8000000Eu, kBackNormal = 0x80000005u,
                   kBackSelected = 0x8000000Du, kBoxBorder = 0x8000000Eu;

}  // namespace

// Marks the list as hosted in its own control, so sizing goes through Resize and drawing through
// the picDC surface. The scroll bar takes the system width before it is attached to m_olSB.
void ctxCoolList::Initialize() {
  shell_ = true;
  AttachWindow(hWnd());
  sbScroll.Width(static_cast<float>(GetSystemMetrics(SM_CXVSCROLL)));
  m_olSB.Client(&sbScroll);
  UseSurface();
}

// Leaves one empty item and one selection flag, with no count and no index. The subclass is
// removed first, and the DC is dropped because the surface goes away.
void ctxCoolList::Terminate() {
  thunk_.Unsubclass();
  m_aItems.assign(1, CoolListItem{});
  m_aSelected.assign(1, false);
  ListCount_ = 0;
  ListIndex_ = -1;
  m_lPrevIndex = -1;
  images_ = nullptr;
  editOpen_ = false;
  shell_ = false;
  dc_ = HDC();
}

// The surface's current device context with the list's font and colours.
void ctxCoolList::UseSurface() {
  // picDC's DC is fetched each time because it may change, for example after Cls or an AutoRedraw
  // switch. force makes SelectFont create a new font for it rather than select the old one again.
  if (!shell_) return;
  dc_ = picDC.hDC();
  if (!dc_) return;
  SetBkColor(dc_, rBackNormal_);
  SetTextColor(dc_, rFontNormal_);
  SetBkMode(dc_, TRANSPARENT);
  SelectFont(false, true);
}

// Direct mode turns AutoRedraw off so drawing reaches the window at once. In the designer the mode
// never changes.
void ctxCoolList::SetDirect(bool direct) {
  if (!shell_ || design_ || direct == direct_) return;
  direct_ = direct;
  picDC.AutoRedraw(!direct);
  UseSurface();
}

void ctxCoolList::Shown() {
  // Outside direct mode the drawing went to the surface's own DC, so the window is invalidated,
  // without erasing, to show it.
  if (shell_ && !direct_ && !design_ && picDC.hWnd()) InvalidateRect(picDC.hWnd(), nullptr, FALSE);
}

// The shell clears through picDC and then binds the DC again, since Cls may leave a different one.
// Without a shell the whole area is filled with the normal back colour.
void ctxCoolList::ClearSurface() {
  if (shell_) {
    picDC.Cls();
    UseSurface();
  } else if (dc_) {
    FillRectColor(RECT{0, 0, width_, height_}, rBackNormal_);
  }
}

// The extent of an empty string gives the height of one line in the current font; the result is 0
// when no DC is bound.
int32_t ctxCoolList::TextLineHeight() {
  if (!dc_) return 0;
  SelectFont(false);
  SIZE sz{};
  GetTextExtentPoint32(dc_, "", 0, &sz);
  return sz.cy;
}

// ---- sizing ----------------------------------------------------------------------------

void ctxCoolList::Resize() {
  // Makes the client height a whole number of rows, then lays out the surface, the scroll bar and
  // the rows.
  if (!shell_ || !hWnd()) return;
  RECT cr;
  GetClientRect(hWnd(), &cr);
  int32_t innerW = cr.right, innerH = cr.bottom;
  const int32_t t = TextLineHeight();
  // The same choice as in SizeRows: ItemHeightAuto_ or a taller line wins over ItemHeight_.
  m_lRowHeight = (ItemHeightAuto_ || t > ItemHeight_) ? t : ItemHeight_;
  if (m_lRowHeight <= 0) return;
  m_lVisibleRows = innerH / m_lRowHeight;
  // The inner height becomes a whole number of rows; the border stays.
  const int32_t want = m_lVisibleRows * m_lRowHeight;
  if (want != innerH) {
    const RECT outer = PixelRect();
    // With a 103-pixel client and 16-pixel rows, 6 rows want 96 pixels, so the outer height
    // shrinks by 7 and the border keeps its size. Size is given the pixel height times 15.
    const int32_t outerH = outer.bottom - outer.top + want - innerH;
    Size(InnerWidth(), static_cast<float>(std::max(outerH, 0)) * 15.0f);
    // The client size is read again so the layout below uses the area the resize actually
    // produced.
    GetClientRect(hWnd(), &cr);
    innerW = cr.right;
    innerH = cr.bottom;
  }
  m_bResizing = true;
  const int32_t sbw = GetSystemMetrics(SM_CXVSCROLL);
  // The surface leaves room for the scroll bar only if the bar was shown. The bar is then hidden
  // and its flag cleared, so UpdateScrollBar shows it again when needed.
  picDC.Move(0, 0, static_cast<float>(std::max(innerW - (m_bScrollBarShown ? sbw : 0), 0)),
             static_cast<float>(innerH));
  sbScroll.Move(static_cast<float>(innerW - sbw), 0, static_cast<float>(sbw), static_cast<float>(innerH));
  sbScroll.Visible(false);
  m_bScrollBarShown = false;
  width_ = innerW;
  height_ = innerH;
  UseSurface();
  m_aRowRects.assign(static_cast<size_t>(m_lVisibleRows), RECT{});
  m_aTextRects.assign(static_cast<size_t>(m_lVisibleRows), RECT{});
  BuildRowRects();
  UpdateScrollBar();
  m_bResizing = false;
  // The designer runs with AutoRedraw off, so the surface is refreshed explicitly.
  if (design_) picDC.Refresh();
}

// ---- appearance of the control itself -------------------------------------------------

void ctxCoolList::ApplyBorder() {
  if (!hWnd()) return;
  // Both border bits are cleared first, so at most one is set. BorderStyle 1 with Appearance 1
  // gives the client edge, BorderStyle 1 with Appearance 0 gives a plain border, and BorderStyle 0
  // gives neither.
  DWORD style = static_cast<DWORD>(GetWindowLong(hWnd(), GWL_STYLE)) & ~WS_BORDER;
  DWORD ex = static_cast<DWORD>(GetWindowLong(hWnd(), GWL_EXSTYLE)) & ~WS_EX_CLIENTEDGE;
  if (BorderStyle_ == 1) {
    if (Appearance_ == 1) ex |= WS_EX_CLIENTEDGE;
    else style |= WS_BORDER;
  }
  SetWindowLong(hWnd(), GWL_STYLE, static_cast<LONG_PTR>(style));
  SetWindowLong(hWnd(), GWL_EXSTYLE, static_cast<LONG_PTR>(ex));
  // SWP_FRAMECHANGED makes the new styles take effect. The client area changes with them, so
  // Resize follows.
  SetWindowPos(hWnd(), HWND(), 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  Resize();
}

void ctxCoolList::Appearance(int16_t v) {
  // Values other than 0 and 1 raise error 380.
  if (v != 0 && v != 1) RaiseError(380);
  Appearance_ = v;
  ApplyBorder();
  PropertyChanged("Appearance");
}

void ctxCoolList::BorderStyle(int16_t v) {
  if (v != 0 && v != 1) RaiseError(380);
  BorderStyle_ = v;
  ApplyBorder();
  PropertyChanged("BorderStyle");
}

// The scroll bar follows the control's enabled state.
void ctxCoolList::Enabled(bool v) {
  UserControl::Enabled(v);
  sbScroll.Enabled(v);
}

void ctxCoolList::FontNormal(int32_t c) {
  // The property keeps the colour code as given. The resolved colour goes to the surface and to
  // the bound DC at once.
  FontNormal_ = c;
  rFontNormal_ = ResolveColor(c);
  if (shell_) picDC.ForeColor(rFontNormal_);
  if (dc_) SetTextColor(dc_, rFontNormal_);
  Repaint();
}

// The raw codes stay in the properties and are written to the bag, while painting uses only the
// resolved r fields. Run this after codes are set together.
void ctxCoolList::ResolveColors() {
  rBackNormal_ = ResolveColor(BackNormal_);
  rBackSelected_ = ResolveColor(BackSelected_);
  rBoxBorder_ = ResolveColor(BoxBorder_);
  rFontNormal_ = ResolveColor(FontNormal_);
  rFontSelected_ = ResolveColor(FontSelected_);
  rG1_ = ResolveColor(BackSelectedG1_);
  rG2_ = ResolveColor(BackSelectedG2_);
}

// ---- keys of the control (the surface's keys come here too) ------------------------------

void ctxCoolList::KeyDown(int16_t& KeyCode, int16_t Shift) {
  // keyPreview_ is off while the edit box is open, so the list ignores keys typed into the box. A
  // key down switches to direct drawing, and KeyUp switches back.
  if (!keyPreview_) return;
  SetDirect(true);
  UserControl_KeyDown(KeyCode, Shift);
}

void ctxCoolList::KeyPress(int16_t& KeyAscii) {
  if (keyPreview_) UserControl_KeyPress(KeyAscii);
}

void ctxCoolList::KeyUp(int16_t& KeyCode, int16_t Shift) {
  if (!keyPreview_) return;
  SetDirect(false);
  UserControl_KeyUp(KeyCode, Shift);
}

// ---- in-place editing -----------------------------------------------------------------

void ctxCoolList::StartEdit() {
  if (ListIndex_ < 0) return;
  // r is the visible slot of the selected row. A row scrolled out of view raises SubscriptRange,
  // and wrapped text with an alignment outside 0 to 2 raises error 94; both checks run even
  // without a shell.
  const int32_t r = ListIndex_ - m_olSB.Value();
  if (r < 0 || r >= static_cast<int32_t>(m_aRowRects.size())) RaiseError(err::SubscriptRange);
  if (WordWrap_ && (Alignment_ < 0 || Alignment_ > 2)) RaiseError(94);
  if (!shell_) return;
  keyPreview_ = false;
  txtEdit.Font(ToStdFont(m_Font));
  // Style 5 marks selection by underlining on the normal background, so the edit box keeps the
  // normal colours there.
  const bool selected = m_aSelected[static_cast<size_t>(ListIndex_)] && SelectModeStyle_ != 5;
  txtEdit.BackColor(selected ? rBackSelected_ : rBackNormal_);
  txtEdit.ForeColor(selected ? rFontSelected_ : rFontNormal_);
  const RECT R = m_aRowRects[static_cast<size_t>(r)];
  const int32_t o = ItemOffset_, L = ItemTextLeft_, h = m_lRowHeight;
  if (WordWrap_) {
    txtEdit.Alignment(static_cast<int16_t>(Alignment_));
    // For wrapped text the box fills the row inside ItemOffset_ on each side and starts at the
    // text's left edge.
    txtEdit.Move(static_cast<float>(o + L), static_cast<float>(o + r * h),
                 static_cast<float>(std::max(R.right - L - 2 * o, 0)), static_cast<float>(std::max(h - 2 * o, 0)));
  } else {
    const int32_t line = TextLineHeight();
    txtEdit.Alignment(0);
    // For a single line the box is one line tall and centred: a 20-pixel row with a 13-pixel line
    // puts it 3 pixels into the row.
    txtEdit.Move(static_cast<float>(o + L), static_cast<float>(r * h + (h - line) / 2),
                 static_cast<float>(std::max(R.right - 2 * o - L, 0)), static_cast<float>(line));
  }
  const std::string& text = m_aItems[static_cast<size_t>(ListIndex_)].Text;
  txtEdit.Text(text);
  txtEdit.SelStart(0);
  int32_t chars = 0;  // the length in characters, as the edit box counts
  // Counts UTF-8 lead bytes, with four-byte sequences counted as 2 so the count matches UTF-16
  // units. "a", "é" and a four-byte character give 1 + 1 + 2 = 4, which selects the whole text.
  for (unsigned char ch : text) chars += (ch & 0xC0) != 0x80 ? (ch >= 0xF0 ? 2 : 1) : 0;
  txtEdit.SelLength(chars);
  editOpen_ = true;
  txtEdit.ZOrder(0);
  txtEdit.Visible(true);
  txtEdit.SetFocus();
}

void ctxCoolList::CancelEdit() {
  if (!editOpen_) return;
  editOpen_ = false;
  keyPreview_ = true;
  // Focus is checked before hiding, since hiding the box moves focus away. Focus returns to the
  // surface only if the box had it.
  const bool hadFocus = GetFocus() == txtEdit.hWnd();
  txtEdit.Visible(false);
  if (hadFocus && picDC.hWnd()) picDC.SetFocus();
}

void ctxCoolList::CommitEdit() {
  if (!editOpen_) return;
  // The text is read before CancelEdit hides the box; if the index is outside the list, the text
  // is dropped.
  const std::string text = txtEdit.Text();
  if (ListIndex_ >= 0 && ListIndex_ < ListCount_) m_aItems[static_cast<size_t>(ListIndex_)].Text = text;
  CancelEdit();
  // Repaints the row with its new text.
  PaintItem(ListIndex_);
}

void ctxCoolList::EndEdit(bool Modify) {
  if (Modify) CommitEdit();
  else CancelEdit();
}

// ---- the designer's preview -------------------------------------------------------------

void ctxCoolList::DrawPreview() {
  // Draws the control's display name on the first row with a focus rectangle round it. The name
  // starts at the text left for Alignment 0, is centred for 1 and is right-aligned for 2.
  if (!dc_) return;
  FillRectColor(RECT{0, 0, width_, height_}, rBackNormal_);
  SelectFont(false);
  SetTextColor(dc_, rFontNormal_);
  const std::string name = Ambient().DisplayName;
  SIZE sz{};
  GetTextExtentPoint32(dc_, name.c_str(), static_cast<int>(name.size()), &sz);
  int32_t x = ItemOffset_ + ItemTextLeft_;
  if (Alignment_ == 1) x = (width_ - sz.cx) / 2;
  else if (Alignment_ == 2) x = width_ - ItemOffset_ - sz.cx;
  TextOut(dc_, x, ItemOffset_, name.c_str(), static_cast<int>(name.size()));
  RECT r{0, 0, width_, m_lRowHeight};
  DrawFocusRect(dc_, &r);
}

// ---- properties in the property bag ---------------------------------------------------

void ctxCoolList::InitProperties() {
  // A new instance takes the parent form's font, or a new font if there is no form, and its item
  // height starts at one text line.
  design_ = !Ambient().UserMode;
  if (design_) picDC.AutoRedraw(false);
  Form* f = ParentForm();
  auto font = f && f->Font() ? f->Font()->Clone() : StdFont::New();
  picDC.Font(font);
  m_Font = FromStdFont(*font);
  UseSurface();
  ItemHeight_ = TextLineHeight();
  ApplyBorder();
  ListIndex(-1);
  ResolveColors();
}

void ctxCoolList::ReadProperties(PropertyBag& b) {
  // The order matters here. The font is set and bound by UseSurface before TextLineHeight, and
  // ApplyBorder, which resizes, runs only after every size property is known.
  design_ = !Ambient().UserMode;
  if (design_) picDC.AutoRedraw(false);
  auto l = [&](const char* k, int32_t def) { return b.ReadProperty(k, Variant(def)).ToLong(); };
  auto c = [&](const char* k, uint32_t def) {
    return b.ReadProperty(k, Variant(static_cast<int32_t>(def))).ToLong();
  };
  auto t = [&](const char* k, bool def) { return b.ReadProperty(k, Variant(def)).ToBool(); };
  Appearance_ = b.ReadProperty("Appearance", Variant(int16_t{1})).ToInteger();
  BorderStyle_ = b.ReadProperty("BorderStyle", Variant(int16_t{1})).ToInteger();
  UserControl::Enabled(t("Enabled", true));
  sbScroll.Enabled(UserControl::Enabled());
  Form* f = ParentForm();
  auto containerFont = f && f->Font() ? f->Font()->Clone() : StdFont::New();
  Variant fv = b.ReadProperty("Font", Variant(containerFont));
  auto font = fv.ToFont() ? fv.ToFont()->Clone() : containerFont;
  picDC.Font(font);
  m_Font = FromStdFont(*font);
  FontNormal_ = c("FontNormal", kFontNormal);
  FontSelected_ = c("FontSelected", kFontSelected);
  BackNormal_ = c("BackNormal", kBackNormal);
  picDC.BackColor(ResolveColor(BackNormal_));
  BackSelected_ = c("BackSelected", kBackSelected);
  BackSelectedG1_ = c("BackSelectedG1", kBackSelected);
  BackSelectedG2_ = c("BackSelectedG2", kBackNormal);
  BoxBorder_ = c("BoxBorder", kBoxBorder);
  BoxOffset_ = l("BoxOffset", 1);
  BoxRadius_ = l("BoxRadius", 0);
  Alignment_ = l("Alignment", 0);
  Focus_ = t("Focus", true);
  HoverSelection_ = t("HoverSelection", false);
  WordWrap_ = t("WordWrap", true);
  UseSurface();
  const int32_t line = TextLineHeight();
  const int32_t h = l("ItemHeight", 0);
  // A stored height below one line is raised to the line: a stored 0 with a 13-pixel line gives
  // 13.
  ItemHeight_ = h >= line ? h : line;
  ItemHeightAuto_ = t("ItemHeightAuto", true);
  ItemOffset_ = l("ItemOffset", 0);
  ItemTextLeft_ = l("ItemTextLeft", 2);
  OrderType_ = l("OrderType", 0);
  SelectionPicture_ = {};
  // A picture of type 0 counts as none, so SelectionPicture_ stays empty.
  if (auto p = b.ReadProperty("SelectionPicture", Variant(rt::Picture())).ToPicture(); p && p->Type() != 0)
    SelectionPicture_ = p->Ole();
  SelectMode_ = l("SelectMode", 0);
  SelectModeStyle_ = l("SelectModeStyle", 0);
  picDC.MousePointer(b.ReadProperty("MousePointer", Variant(int16_t{0})).ToInteger());
  picDC.MouseIcon(b.ReadProperty("MouseIcon", Variant(rt::Picture())).ToPicture());
  ApplyBorder();
  ListIndex(-1);
  ResolveColors();
  DrawStyle_ = l("DrawStyle", 1);
}

// Writes the same names with the same defaults that ReadProperties reads; the font's default is
// the parent form's font.
void ctxCoolList::WriteProperties(PropertyBag& b) {
  auto l = [&](const char* k, int32_t v, int32_t def) { b.WriteProperty(k, Variant(v), Variant(def)); };
  auto c = [&](const char* k, int32_t v, uint32_t def) {
    b.WriteProperty(k, Variant(v), Variant(static_cast<int32_t>(def)));
  };
  auto t = [&](const char* k, bool v, bool def) { b.WriteProperty(k, Variant(v), Variant(def)); };
  b.WriteProperty("Appearance", Variant(Appearance_), Variant(int16_t{1}));
  b.WriteProperty("BorderStyle", Variant(BorderStyle_), Variant(int16_t{1}));
  t("Enabled", UserControl::Enabled(), true);
  Form* f = ParentForm();
  b.WriteProperty("Font", Variant(picDC.Font()), Variant(f && f->Font() ? f->Font() : StdFont::New()));
  c("FontNormal", FontNormal_, kFontNormal);
  c("FontSelected", FontSelected_, kFontSelected);
  c("BackNormal", BackNormal_, kBackNormal);
  c("BackSelected", BackSelected_, kBackSelected);
  c("BackSelectedG1", BackSelectedG1_, kBackSelected);
  c("BackSelectedG2", BackSelectedG2_, kBackNormal);
  c("BoxBorder", BoxBorder_, kBoxBorder);
  l("BoxOffset", BoxOffset_, 1);
  l("BoxRadius", BoxRadius_, 0);
  l("Alignment", Alignment_, 0);
  t("Focus", Focus_, true);
  t("HoverSelection", HoverSelection_, false);
  t("WordWrap", WordWrap_, true);
  l("ItemHeight", ItemHeight_, 0);
  t("ItemHeightAuto", ItemHeightAuto_, true);
  l("ItemOffset", ItemOffset_, 0);
  l("ItemTextLeft", ItemTextLeft_, 2);
  l("OrderType", OrderType_, 0);
  b.WriteProperty("SelectionPicture",
                  Variant(SelectionPicture_ ? std::make_shared<StdPicture>(SelectionPicture_) : rt::Picture()),
                  Variant(rt::Picture()));
  l("SelectMode", SelectMode_, 0);
  l("SelectModeStyle", SelectModeStyle_, 0);
  b.WriteProperty("MousePointer", Variant(picDC.MousePointer()), Variant(int16_t{0}));
  b.WriteProperty("MouseIcon", Variant(picDC.MouseIcon()), Variant(rt::Picture()));
  l("DrawStyle", DrawStyle_, 1);
}
