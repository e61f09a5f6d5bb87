/*
 * A scrollable list control showing one row per colour: a colour cell followed by the colour's
 * name, inside a framed picture with a vertical scroll bar. Items live in `items_`, with the name
 * as the item and the colour, written as a decimal number, as the key. The scroll bar's value is
 * copied into `itemTop_` and every change repaints `picShow` through `Redraw`, which composes the
 * visible rows off screen. Pressing or dragging a mouse button over rows selects the row under the
 * pointer and raises `ItemClick`. `Initialize` hooks the wheel on both windows, and
 * `InitProperties` or `ReadProperties` must build the device font before rows draw text with it.
 */
#include "Controls/widgets/QColorList.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Controls/widgets/mWidgetKit.h"
#include "Controls/shared/qMacDraw.h"
#include "image/cDIB.h"
#include "platform/base/vbmath.h"
#include "platform/gdi/gdi_core.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_text.h"

using namespace plat;
using namespace plat::rt;

// `picShow` and `SB` sit inside `picFrame`, with `picShow` on the left and the bar on its right;
// `lblTest` stays hidden and is read only for its height, to centre row text.
QColorList::QColorList() {
  ScaleMode(3);
  Layout({
      Row("picFrame", picFrame, px(0, 0, 120, 86), "BorderStyle = 0  ScaleMode = 3"),
      Row("picShow", picShow, px(3, 3, 98, 81), "BorderStyle = 0  ScaleMode = 3  AutoRedraw = True").In(picFrame),
      Row("SB", SB, px(101, 3, 17, 81), "Enabled = False").In(picFrame),
      Row("lblTest", lblTest, px(0, 0), R"(Caption = "文字Ag"  AutoSize = True  Visible = False)"),
  });
  // Change and Scroll do the same thing, so dragging the thumb repaints while it moves, not only
  // when it is let go.
  SB.Events.Change = [this] {
    itemTop_ = SB.Value();
    Redraw();
  };
  SB.Events.Scroll = [this] {
    itemTop_ = SB.Value();
    Redraw();
  };
  // Both handlers go through `PickAt`, which ignores button 0: hovering selects nothing, while
  // moving with a button held selects each row passed over.
  picShow.Events.MouseMove = [this](int16_t b, int16_t, float, float y) { PickAt(b, y); };
  picShow.Events.MouseUp = [this](int16_t b, int16_t, float, float y) { PickAt(b, y); };
}

QColorList::~QColorList() {
  if (font_) DeleteObject(font_);
}

uint32_t QColorList::TranslateColour(uint32_t v) { return mWidgetKit::TranslateColor(v); }

// The wheel is hooked on the control's own window and on `picShow`, so it scrolls wherever the
// pointer is over the control.
void QColorList::Initialize() {
  InitCommonControls();
  subUser_ = std::make_unique<cSubclass>();
  subUser_->Events.MouseWheel = [this](bool& up) { Wheel(up); };
  subUser_->AddSubclass(hWnd());
  subShow_ = std::make_unique<cSubclass>();
  subShow_->Events.MouseWheel = [this](bool& up) { Wheel(up); };
  subShow_->AddSubclass(picShow.hWnd());
}

int32_t QColorList::ShowCount() const {
  // A zero or negative item height would divide by zero below; it counts as no visible rows, which
  // also stops `Redraw` and `PickAt`.
  if (itemHeight_ <= 0) return 0;
  RECT r = picShow.PixelRect();
  // One pixel is kept back for the bottom frame line of the last row, e.g. a height of 81 with
  // rows of 20 gives 80 / 20 = 4 rows.
  return CLng((static_cast<double>(r.bottom - r.top) - 1) / itemHeight_);
}

void QColorList::MakeDeviceFont() {
  // The previous font is released before the new one replaces it, so `font_` owns at most one GDI
  // font.
  if (font_) DeleteObject(font_);
  auto f = picShow.Font();
  LOGFONT lf{};
  double size = f ? f->Size().ToDouble() : 9;
  // Points become pixels at 96 per inch, and a negative height asks for character height, e.g. 9
  // pt gives MulDiv(9, 96, 72) = 12, so -12.
  lf.lfHeight = -MulDiv(CLng(size), 96, 72);
  lf.lfWeight = f ? f->Weight() : 400;
  lf.lfItalic = f && f->Italic();
  lf.lfUnderline = f && f->Underline();
  lf.lfStrikeOut = f && f->Strikethrough();
  lf.lfCharSet = static_cast<uint8_t>(f ? f->Charset() : 134);
  lf.lfQuality = PROOF_QUALITY;
  std::string face = f ? f->Name() : "宋体";
  // `snprintf` cuts a long face name to the buffer and always terminates it.
  std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", face.c_str());
  font_ = CreateFontIndirect(&lf);
}

void QColorList::Font(const std::shared_ptr<StdFont>& f) {
  // `picShow` holds the font the control reports; the GDI font used for drawing is rebuilt from it
  // right after.
  picShow.Font(f);
  MakeDeviceFont();
  PropertyChanged("Font");
}

void QColorList::ItemIndex(int32_t v) {
  // There is no range check here; an index outside the visible rows just draws no highlight.
  itemIndex_ = v;
  Redraw();
  PropertyChanged("ItemIndex");
}

// ---- items --------------------------------------------------------------------------

void QColorList::AddItem(const std::string& iText, uint32_t iColor, int32_t Index) {
  // The colour goes through `int32_t`, so high values survive as negative text, e.g. 0x80000005 is
  // stored as "-2147483643" and `stol` in `DrawItem` gives back the same bits. Each add also
  // resets the scroll bar to the top.
  items_.AddItem(iText, std::to_string(static_cast<int32_t>(iColor)), Index);
  SetUpScrollBar();
}

void QColorList::Clear() {
  items_.Clear();
  // Nothing is left to scroll to: back to the top.
  itemTop_ = 0;
  SB.Value(0);
  SB.Enabled(false);
  Redraw();
}

void QColorList::RemoveItem(int32_t Index) {
  // `Index == ColorCount()` removes nothing but still runs the scroll bar and redraw steps below.
  if (Index < 0 || Index > ColorCount()) return;
  if (Index < ColorCount()) items_.RemoveItem(Index);
  // While rows still outnumber the visible space, the bar is rebuilt for the new count and set
  // back to its first position.
  if (ShowCount() < ColorCount()) {
    SetUpScrollBar();
  } else {
    // The rest fits: top of the list, scroll bar off.
    itemTop_ = 0;
    SB.Value(0);
    SB.Enabled(false);
  }
  Redraw();
}

void QColorList::SetUpScrollBar() {
  // When every row fits, the bar is left as it is; callers that shrink the list turn it off
  // themselves.
  int32_t sc = ShowCount(), cc = ColorCount();
  if (sc >= cc) return;
  // The bar's range is the number of top positions beyond the first, capped to its 16-bit range,
  // e.g. 10 items with 4 shown give Max 6, so the last page shows items 6 to 9.
  int16_t mx = static_cast<int16_t>(std::min(cc - sc, 32767));
  SB.Min(0);
  SB.Max(mx);
  SB.SmallChange(1);
  // One page per large step, at least 1 so a list too small to show a row still steps.
  SB.LargeChange(static_cast<int16_t>(std::clamp(sc, 1, 32767)));
  SB.Value(0);
  SB.Enabled(true);
}

void QColorList::Wheel(bool up) {
  if (!SB.Enabled()) return;  // nothing to scroll
  int32_t v = SB.Value();
  // One row per wheel notch, kept inside the bar's range; the new position goes through
  // `SB.Value`.
  if (up) v = std::max<int32_t>(v - 1, SB.Min());
  else v = std::min<int32_t>(v + 1, SB.Max());
  SB.Value(static_cast<int16_t>(v));
}

// ---- layout and drawing --------------------------------------------------------------

void QColorList::Resize() {
  // Inner sizes are in twips; dividing by 15 gives pixels.
  int32_t W = static_cast<int32_t>(InnerWidth() / 15), H = static_cast<int32_t>(InnerHeight() / 15);
  // The height is snapped so that H - 6 is a whole number of rows. For example, with rows of 20
  // and H = 90, 84 is not a multiple, so the height becomes 90 - Mod(85, 20) + 1 = 86 and 80 is.
  // Resizing raises `Resize` again, so this call stops and lets that one lay out.
  if (itemHeight_ > 0 && Mod(H - 6, itemHeight_) != 0) {
    Size(InnerWidth(), static_cast<float>((H - Mod(H - 5, itemHeight_) + 1) * 15));
    return;
  }
  picFrame.Move(0, 0, static_cast<float>(W), static_cast<float>(H));
  FrameResized();
  if (itemHeight_ > 0) Redraw();
}

void QColorList::FrameResized() {
  // Frame and layout work in pixels of `picFrame`.
  RECT fr = picFrame.PixelRect();
  int32_t fw = fr.right - fr.left, fh = fr.bottom - fr.top;
  picFrame.Cls();
  qMacDraw::DrawMacFrame(picFrame.hDC(), fw, fh);
  picFrame.Refresh();
  int32_t sbw = SB.PixelRect().right - SB.PixelRect().left;
  // `picShow` keeps 3 pixels of frame on the left and top and 2 on the right and bottom; a height
  // of 86 gives 81, which is four rows of 20 plus the last frame line. The sizes are clamped so a
  // tiny control never gets negative sizes.
  picShow.Move(3, 3, static_cast<float>(std::max(fw - sbw - 5, 0)), static_cast<float>(std::max(fh - 5, 0)));
  RECT sr = picShow.PixelRect();
  // The scroll bar starts where `picShow` ends and keeps its own width.
  SB.Move(static_cast<float>(sr.right), 3, static_cast<float>(sbw), static_cast<float>(std::max(fh - 5, 0)));
}

void QColorList::DrawItem(HDC dc, int32_t i, int32_t y, int32_t W, bool sel) {
  // `a` and `b` are the vertical insets that centre the colour cell and the text in the row, e.g.
  // row 20 and cell 10 give a = 5, so the cell spans y + 5 to y + 15.
  int32_t ih = itemHeight_;
  int32_t t = static_cast<int32_t>(lblTest.Height());
  int32_t a = CLng((ih - colorHeight_) / 2.0), b = CLng((ih - t) / 2.0);
  // Each fill and frame creates a brush and deletes it straight after, so no GDI brush outlives
  // the call.
  auto fill = [&](RECT r, uint32_t c) {
    HBRUSH br = CreateSolidBrush(c);
    FillRect(dc, &r, br);
    DeleteObject(br);
  };
  auto frame = [&](RECT r, uint32_t c) {
    HBRUSH br = CreateSolidBrush(c);
    FrameRect(dc, &r, br);
    DeleteObject(br);
  };
  // Only unselected rows paint their own background and frame. A selected row is drawn on a
  // surface already filled with the selection colour, and `Redraw` frames it.
  if (!sel) {
    fill(RECT{0, y, W, y + ih}, back_);
    // The frame reaches one pixel past the row, so neighbouring rows share a border line instead
    // of doubling it.
    frame(RECT{0, y, W, y + ih + 1}, frame_);
  }
  // An item with no key draws as colour 0.
  std::string key = items_.GetKey(i).value_or("0");
  uint32_t colour = mWidgetKit::TranslateColor(static_cast<uint32_t>(std::stol(key)));
  fill(RECT{5, y + a, colorWidth_ + 5, y + ih - a}, colour);
  frame(RECT{5, y + a, colorWidth_ + 5, y + ih - a + 1}, sel ? selColorFrame_ : colorFrame_);
  // The previous font is selected back at the end, leaving the DC as it was found.
  HGDIOBJ of = SelectObject(dc, font_);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, sel ? selFore_ : fore_);
  // The text starts 7 pixels right of the colour cell and is cut with an ellipsis at the right
  // margin.
  RECT tr{colorWidth_ + 12, y + b, W - 3, y + ih - b};
  std::string text = items_.GetItem(i).value_or("");
  DrawText(dc, text.c_str(), -1, &tr, DT_SINGLELINE | DT_LEFT | DT_TOP | DT_END_ELLIPSIS | DT_NOPREFIX);
  SelectObject(dc, of);
}

void QColorList::Redraw() {
  // Nothing is drawn until rows have a height and `picShow` has a size.
  if (itemHeight_ <= 0) return;
  RECT sr = picShow.PixelRect();
  int32_t W = sr.right - sr.left, H = sr.bottom - sr.top;
  if (W <= 0 || H <= 0) return;
  // `last` is one past the last visible row, bounded by the item count.
  int32_t last = std::min(itemTop_ + ShowCount(), ColorCount());
  cDIB img;
  // The whole view is composed in a 24-bit bitmap filled with the background colour and copied to
  // `picShow` in one step.
  if (!img.Create(W, H, 24, static_cast<int32_t>(back_))) return;
  for (int32_t i = std::max(itemTop_, 0); i < last; ++i) DrawItem(img.hdc(), i, (i - itemTop_) * itemHeight_, W, false);
  // The selected row is drawn only while it is in view, into its own row-high bitmap one pixel
  // taller for the shared frame line, then copied over its place.
  if (itemIndex_ >= itemTop_ && itemIndex_ < last) {
    cDIB row;
    if (row.Create(W, itemHeight_ + 1, 24, static_cast<int32_t>(selBack_))) {
      DrawItem(row.hdc(), itemIndex_, 0, W, true);
      RECT o{0, 0, W, itemHeight_ + 1};
      HBRUSH br = CreateSolidBrush(selFrame_);
      FrameRect(row.hdc(), &o, br);
      DeleteObject(br);
      BitBlt(img.hdc(), 0, (itemIndex_ - itemTop_) * itemHeight_, W, itemHeight_ + 1, row.hdc(), 0, 0, SRCCOPY);
    }
  }
  BitBlt(picShow.hDC(), 0, 0, W, H, img.hdc(), 0, 0, SRCCOPY);
  picShow.Refresh();
}

void QColorList::PickAt(int16_t button, float y) {
  if (ColorCount() == 0 || button == 0 || itemHeight_ <= 0) return;
  // `y` is in `picShow`'s pixels, e.g. y = 45 with rows of 20 is row 2, so item `itemTop_` + 2.
  int32_t row = static_cast<int32_t>(std::trunc(y / itemHeight_));
  int32_t index = row + itemTop_;
  // Pointer positions below the last item, or above the view while dragging, select nothing.
  if (index < 0 || index > ColorCount() - 1) return;
  itemIndex_ = index;
  Redraw();
  std::string text = items_.GetItem(index).value_or("");
  uint32_t colour = mWidgetKit::TranslateColor(static_cast<uint32_t>(std::stol(items_.GetKey(index).value_or("0"))));
  // The event passes its arguments by reference, so they are local copies a handler may change
  // freely.
  int16_t b = button;
  RaiseEvent(Events, [](EventsT& e) -> auto& { return e.ItemClick; }, text, colour, b);
}

// ---- properties --------------------------------------------------------------------

void QColorList::InitProperties() { MakeDeviceFont(); }

void QColorList::ReadProperties(PropertyBag& b) {
  // Stored colours pass through `TranslateColour` as they are read, so the fields hold translated
  // values; the defaults match the field initialisers.
  auto colour = [&](const char* key, uint32_t def) {
    return TranslateColour(static_cast<uint32_t>(b.ReadProperty(key, Variant(static_cast<int32_t>(def))).ToLong()));
  };
  back_ = colour("BackColor", 0x00EEEEEE);
  selBack_ = colour("SelBKColor", 0x00FFD9B4);
  fore_ = colour("ForeColor", 0);
  selFore_ = colour("SelForeColor", 0);
  frame_ = colour("FrameColor", 0x00BF6924);
  selFrame_ = colour("SelFrameColor", 0x00BF6924);
  colorFrame_ = colour("ColorFrameColor", 0x00C0C0C0);
  selColorFrame_ = colour("SelColorFrameColor", 0x00643232);
  itemHeight_ = b.ReadProperty("ItemHeight", Variant(int32_t{20})).ToLong();
  colorWidth_ = b.ReadProperty("ColorWidth", Variant(int32_t{16})).ToLong();
  colorHeight_ = b.ReadProperty("ColorHeight", Variant(int32_t{10})).ToLong();
  Variant f = b.ReadProperty("Font", Variant(picShow.Font()));
  // A font in the bag replaces `picShow`'s font; `lblTest` then takes the same font so its height
  // measures the text the rows draw.
  if (f.ToFont()) picShow.Font(f.ToFont());
  lblTest.Font(picShow.Font());
  MakeDeviceFont();
}

void QColorList::WriteProperties(PropertyBag& b) {
  // The defaults here must match those in `ReadProperties`, so that reading back what was written
  // gives the same values.
  auto colour = [&](const char* key, uint32_t v, uint32_t def) {
    b.WriteProperty(key, Variant(static_cast<int32_t>(v)), Variant(static_cast<int32_t>(def)));
  };
  colour("BackColor", back_, 0x00EEEEEE);
  colour("SelBKColor", selBack_, 0x00FFD9B4);
  colour("ForeColor", fore_, 0);
  colour("SelForeColor", selFore_, 0);
  colour("FrameColor", frame_, 0x00BF6924);
  colour("SelFrameColor", selFrame_, 0x00BF6924);
  colour("ColorFrameColor", colorFrame_, 0x00C0C0C0);
  colour("SelColorFrameColor", selColorFrame_, 0x00643232);
  b.WriteProperty("ItemHeight", Variant(itemHeight_), Variant(int32_t{20}));
  b.WriteProperty("ColorWidth", Variant(colorWidth_), Variant(int32_t{16}));
  b.WriteProperty("ColorHeight", Variant(colorHeight_), Variant(int32_t{10}));
  b.WriteProperty("Font", Variant(picShow.Font()));
}
