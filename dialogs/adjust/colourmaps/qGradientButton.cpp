#include "dialogs/adjust/colourmaps/qGradientButton.h"

#include "dialogs/adjust/colourmaps/mGradientMarkers.h"
#include "platform/gdi/gdi.h"

using namespace plat;
using namespace plat::rt;

namespace {
constexpr int32_t kW = 11, kH = 20;  // pixels
}

qGradientButton::qGradientButton() {
  AutoRedraw(true);
  ScaleMode(3);
}

void qGradientButton::Repaint() {
  mGradientMarkers::PaintMarker(hDC(), PictureId(), kW, kH, BackColor_);
  FillSwatch();
}

void qGradientButton::FillSwatch() {
  const RECT r{2, 11, 9, 18};
  HBRUSH b = CreateSolidBrush(ForeColor_);
  FillRect(hDC(), &r, b);
  DeleteObject(b);
  Refresh();
}

void qGradientButton::ForeColor(uint32_t v) {
  ForeColor_ = v;
  FillSwatch();
  PropertyChanged("ForeColor");
}

void qGradientButton::BackColor(uint32_t v) {
  BackColor_ = v;
  Repaint();
  PropertyChanged("BackColor");
}

void qGradientButton::ButtonFocus(bool v) {
  ButtonFocus_ = v;
  Repaint();
  PropertyChanged("ButtonFocus");
}

void qGradientButton::InitProperties() { BackColor(0xFFFFFF); }

void qGradientButton::ReadProperties(PropertyBag& b) {
  BackColor(static_cast<uint32_t>(b.ReadProperty("BackColor", Variant(int32_t{0xFFFFFF})).ToLong()));
  ButtonFocus(b.ReadProperty("ButtonFocus", Variant(false)).ToBool());
  ForeColor(static_cast<uint32_t>(b.ReadProperty("ForeColor", Variant(int32_t{0})).ToLong()));
}

void qGradientButton::WriteProperties(PropertyBag& b) {
  b.WriteProperty("BackColor", Variant(static_cast<int32_t>(BackColor_)), Variant(int32_t{0xFFFFFF}));
  b.WriteProperty("ButtonFocus", Variant(ButtonFocus_), Variant(false));
  b.WriteProperty("ForeColor", Variant(static_cast<int32_t>(ForeColor_)), Variant(int32_t{0}));
}

// The marker keeps its size whatever it is given.
void qGradientButton::Resize() {
  if (InnerWidth() != kW * 15.0f || InnerHeight() != kH * 15.0f) Size(kW * 15.0f, kH * 15.0f);
}

void qGradientButton::MouseDown(int16_t Button, int16_t Shift, float X, float Y) {
  if (Button == 2) RightPressed_ = true;
  Raise([](auto& e) -> auto& { return e.MouseDown; }, Button, Shift, X, Y);
}

void qGradientButton::MouseMove(int16_t Button, int16_t Shift, float X, float Y) {
  Raise([](auto& e) -> auto& { return e.MouseMove; }, Button, Shift, X, Y);
}

void qGradientButton::MouseUp(int16_t Button, int16_t Shift, float X, float Y) {
  Raise([](auto& e) -> auto& { return e.MouseUp; }, Button, Shift, X, Y);
  if (Button == 2 && RightPressed_) Raise([](auto& e) -> auto& { return e.RClick; });
}

void qGradientButton::Click() { Raise([](auto& e) -> auto& { return e.LClick; }); }

void qGradientButton::DblClick() { Raise([](auto& e) -> auto& { return e.DblClick; }); }
