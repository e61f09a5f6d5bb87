/*
 * Paints a colour swatch and keeps its properties. The constructor builds a checkerboard brush.
 * Refresh repaints, in order, the background, the translucent colour, three grey frames and the
 * focus outline, while DrawFocus redraws only the outline. Setters store a value, repaint and
 * report the property change. A double-click opens the colour dialog and raises ColorChange only
 * when the dialog returns a colour.
 */
#include "Controls/widgets/ColorPad.h"

#include "Controls/widgets/mWidgetKit.h"
#include "Controls/shared/CommDlgs.h"
#include "image/cDIB.h"
#include "platform/gdi/gdi_core.h"
#include "platform/gdi/gdi_draw.h"

using namespace plat;
using namespace plat::rt;

ColorPad::ColorPad() {
  // 8 x 8 checkerboard of 4 x 4 squares: grey 204 at the top left and bottom right.
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bi.bmiHeader.biWidth = 8;
  // A negative height makes the DIB top-down, so p[y * 8 + x] is row y counted from the top.
  bi.bmiHeader.biHeight = -8;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP b = CreateDIBSection(HDC(), &bi, DIB_RGB_COLORS, &bits, HANDLE(), 0);
  // If this fails, checker_ stays null and Refresh leaves the background unfilled.
  if (b) {
    auto* p = static_cast<uint32_t*>(bits);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) p[y * 8 + x] = ((x / 4 + y / 4) % 2 == 0) ? 0x00CCCCCCu : 0x00FFFFFFu;
    checker_ = CreatePatternBrush(b);
    DeleteObject(b);
  }
  AutoRedraw(true);
  ScaleMode(3);
  BackColor(0x80000005);
}

ColorPad::~ColorPad() {
  if (checker_) DeleteObject(checker_);
}

// Pixels from the inner size at a fixed 15 twips per pixel: the default 540 twips gives 36.
int ColorPad::W() const { return static_cast<int>(InnerWidth() / 15); }
int ColorPad::H() const { return static_cast<int>(InnerHeight() / 15); }

void ColorPad::Refresh() {
  Cls();
  HDC dc = hDC();
  int w = W(), h = H();
  // The checkerboard and the colour fill the area inside the frames and the outline, which take
  // the rings 0 to 3 pixels in from the edge.
  RECT r{4, 4, w - 3, h - 3};
  if (checker_) FillRect(dc, &r, checker_);
  // Skipped when the control is 7 pixels or less in either direction, because no colour area is
  // left.
  if (w - 7 > 0 && h - 7 > 0) {
    cDIB d;
    if (d.Create(w - 7, h - 7, 32, static_cast<int32_t>(display_))) {
      d.Set32Alpha(0, alpha_);
      d.AlphaPaintPicture(dc, 4, 4);
    }
  }
  // Three boxes between two corner points, both corners included.
  const COLORREF greys[3] = {RGB(235, 235, 235), RGB(222, 222, 222), RGB(205, 203, 203)};
  HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
  for (int i = 0; i < 3; ++i) {
    HPEN pen = CreatePen(PS_SOLID, 1, greys[i]);
    HGDIOBJ old = SelectObject(dc, pen);
    Rectangle(dc, i, i, w - i + 1, h - i + 1);
    SelectObject(dc, old);
    DeleteObject(pen);
  }
  SelectObject(dc, oldBrush);
  // Cls wiped the outline, so a focused pad draws its dotted outline again.
  if (focus_) DrawFocus();
  UserControl::Refresh();
}

void ColorPad::DrawFocus() {
  HDC dc = hDC();
  int w = W(), h = H();
  // When unfocused, the ring is drawn in solid white, which erases a dotted outline left from
  // before.
  HPEN pen = focus_ ? CreatePen(PS_DOT, 1, focusDisplay_) : CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
  HGDIOBJ old = SelectObject(dc, pen);
  int bk = SetBkMode(dc, TRANSPARENT);
  plat::MoveToEx(dc, 3, 3, nullptr);
  plat::LineTo(dc, w - 3, 3);
  plat::LineTo(dc, w - 3, h - 3);
  plat::LineTo(dc, 3, h - 3);
  // The last segment returns to the start point to close the square, because LineTo leaves each
  // end point unpainted.
  plat::LineTo(dc, 3, 3);
  SetBkMode(dc, bk);
  SelectObject(dc, old);
  DeleteObject(pen);
  UserControl::Refresh();
}

void ColorPad::Alpha(uint8_t v) {
  alpha_ = v;
  Refresh();
  PropertyChanged("Alpha");
}

void ColorPad::Color(uint32_t v) {
  color_ = v;
  display_ = mWidgetKit::TranslateColor(v);
  Refresh();
  PropertyChanged("Color");
}

void ColorPad::Enabled(bool v) {
  UserControl::Enabled(v);
  PropertyChanged("Enabled");
}

void ColorPad::FocusColor(uint32_t v) {
  focusColor_ = v;
  focusDisplay_ = mWidgetKit::TranslateColor(v);
  // The two toggles leave focus_ as it was but redraw the outline in the new colour; each toggle
  // raises a Focus change.
  Focus(!focus_);
  Focus(!focus_);
  PropertyChanged("FocusColor");
}

void ColorPad::Focus(bool v) {
  focus_ = v;
  DrawFocus();
  PropertyChanged("Focus");
}

void ColorPad::InitProperties() {
  color_ = display_ = 0;
  alpha_ = 255;
  focus_ = false;
  focusColor_ = focusDisplay_ = 255;
  Size(36 * 15, 36 * 15);
}

void ColorPad::ReadProperties(PropertyBag& b) {
  color_ = static_cast<uint32_t>(b.ReadProperty("Color", Variant(int32_t{0})).ToLong());
  display_ = mWidgetKit::TranslateColor(color_);
  focus_ = b.ReadProperty("Focus", Variant(false)).ToBool();
  focusColor_ = static_cast<uint32_t>(b.ReadProperty("FocusColor", Variant(int32_t{255})).ToLong());
  focusDisplay_ = mWidgetKit::TranslateColor(focusColor_);
  // Only the low byte is kept, so a stored 300 reads as 44.
  alpha_ = static_cast<uint8_t>(b.ReadProperty("Alpha", Variant(int32_t{255})).ToLong() & 0xFF);
  Refresh();
}

void ColorPad::WriteProperties(PropertyBag& b) {
  b.WriteProperty("Color", Variant(static_cast<int32_t>(color_)), Variant(int32_t{0}));
  b.WriteProperty("Focus", Variant(focus_), Variant(false));
  b.WriteProperty("FocusColor", Variant(static_cast<int32_t>(focusColor_)), Variant(int32_t{255}));
  b.WriteProperty("Alpha", Variant(static_cast<int32_t>(alpha_)), Variant(int32_t{255}));
}

void ColorPad::Click() { RaiseEvent(Events, [](EventsT& e) -> auto& { return e.Click; }); }

void ColorPad::DblClick() {
  RaiseEvent(Events, [](EventsT& e) -> auto& { return e.DblClick; });
  // The dialog opens on the current colour; cancelling keeps that colour and raises no
  // ColorChange.
  uint32_t c = color_;
  if (CommDlgs::ShowColorDialog(hWnd(), c)) {
    Color(c);
    RaiseEvent(Events, [](EventsT& e) -> auto& { return e.ColorChange; });
  }
}
