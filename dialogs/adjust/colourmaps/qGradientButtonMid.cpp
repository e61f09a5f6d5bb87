/*
 * Paints a fixed 7 x 7 marker picture over BackColor, chosen by ButtonFocus, holds that size
 * against any resize, saves both properties and passes its mouse input on as events. Each property
 * setter repaints at once, so the picture always shows the latest BackColor and ButtonFocus.
 */
#include "dialogs/adjust/colourmaps/qGradientButtonMid.h"

#include "dialogs/adjust/colourmaps/mGradientMarkers.h"

using namespace plat;
using namespace plat::rt;

namespace {
// Marker size; Resize multiplies each side by 15, so the enforced inner size is 105 by 105.
constexpr int32_t kW = 7, kH = 7;  // pixels
}

qGradientButtonMid::qGradientButtonMid() {
  AutoRedraw(true);
  ScaleMode(3);
}

void qGradientButtonMid::Repaint() {
  mGradientMarkers::PaintMarker(hDC(), PictureId(), kW, kH, BackColor_);
  Refresh();
}

void qGradientButtonMid::BackColor(uint32_t v) {
  BackColor_ = v;
  Repaint();
  PropertyChanged("BackColor");
}

void qGradientButtonMid::ButtonFocus(bool v) {
  ButtonFocus_ = v;
  Repaint();
  PropertyChanged("ButtonFocus");
}

void qGradientButtonMid::InitProperties() { BackColor(0xFFFFFF); }

void qGradientButtonMid::ReadProperties(PropertyBag& b) {
  // Each setter repaints, so the second call draws with both loaded values.
  BackColor(static_cast<uint32_t>(b.ReadProperty("BackColor", Variant(int32_t{0xFFFFFF})).ToLong()));
  ButtonFocus(b.ReadProperty("ButtonFocus", Variant(false)).ToBool());
}

void qGradientButtonMid::WriteProperties(PropertyBag& b) {
  b.WriteProperty("BackColor", Variant(static_cast<int32_t>(BackColor_)), Variant(int32_t{0xFFFFFF}));
  b.WriteProperty("ButtonFocus", Variant(ButtonFocus_), Variant(false));
}

// The marker keeps its size whatever it is given.
void qGradientButtonMid::Resize() {
  // Size is called only on a mismatch, so a resize that already matches 105 by 105 does nothing.
  if (InnerWidth() != kW * 15.0f || InnerHeight() != kH * 15.0f) Size(kW * 15.0f, kH * 15.0f);
}

void qGradientButtonMid::MouseDown(int16_t Button, int16_t Shift, float X, float Y) {
  if (Button == 2) RightPressed_ = true;
  Raise([](auto& e) -> auto& { return e.MouseDown; }, Button, Shift, X, Y);
}

void qGradientButtonMid::MouseMove(int16_t Button, int16_t Shift, float X, float Y) {
  Raise([](auto& e) -> auto& { return e.MouseMove; }, Button, Shift, X, Y);
}

void qGradientButtonMid::MouseUp(int16_t Button, int16_t Shift, float X, float Y) {
  Raise([](auto& e) -> auto& { return e.MouseUp; }, Button, Shift, X, Y);
  // RClick follows MouseUp; RightPressed_ is not cleared here, so every right release after the
  // first right press raises it.
  if (Button == 2 && RightPressed_) Raise([](auto& e) -> auto& { return e.RClick; });
}

void qGradientButtonMid::Click() { Raise([](auto& e) -> auto& { return e.LClick; }); }

void qGradientButtonMid::DblClick() { Raise([](auto& e) -> auto& { return e.DblClick; }); }
