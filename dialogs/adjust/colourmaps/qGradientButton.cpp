/*
 * A gradient marker that paints a 7 x 7 square of its ForeColor over the marker picture. Setting
 * ForeColor repaints the square, refreshes the control and reports the property change. Property
 * bags store it with a default of 0.
 */
#include "dialogs/adjust/colourmaps/qGradientButton.h"

#include "platform/gdi/gdi.h"

using namespace plat;
using namespace plat::rt;

qGradientButton::qGradientButton() : qGradientMarker(11, 20, 101, 102) {}

void qGradientButton::DrawOver() {
  // Covers x 2..8 and y 11..17, since FillRect excludes the right and bottom edges.
  const RECT r{2, 11, 9, 18};
  HBRUSH b = CreateSolidBrush(ForeColor_);
  FillRect(hDC(), &r, b);
  DeleteObject(b);
}

void qGradientButton::ForeColor(uint32_t v) {
  ForeColor_ = v;
  DrawOver();
  Refresh();
  PropertyChanged("ForeColor");
}

void qGradientButton::ReadProperties(PropertyBag& b) {
  qGradientMarker::ReadProperties(b);
  // Goes through the setter so that the square is drawn as soon as the property is read.
  ForeColor(static_cast<uint32_t>(b.ReadProperty("ForeColor", Variant(int32_t{0})).ToLong()));
}

void qGradientButton::WriteProperties(PropertyBag& b) {
  qGradientMarker::WriteProperties(b);
  b.WriteProperty("ForeColor", Variant(static_cast<int32_t>(ForeColor_)), Variant(int32_t{0}));
}
