/*
 * Implements the shared marker control. The constructor fixes the size and the picture ids.
 * Repaint draws the picture chosen by ButtonFocus over BackColor, lets a subclass draw on top
 * through DrawOver, then shows the result. Setters repaint and report the change, and Resize pins
 * the size. Mouse handlers forward to Raise, which reaches either the marker's own Events or its
 * control array's indexed events.
 */
#include "dialogs/adjust/colourmaps/qGradientMarker.h"

#include "dialogs/adjust/colourmaps/mGradientMarkers.h"

using namespace plat;
using namespace plat::rt;

qGradientMarker::qGradientMarker(int32_t w, int32_t h, int32_t plainId, int32_t selectedId)
    : w_(w), h_(h), plainId_(plainId), selectedId_(selectedId) {
  AutoRedraw(true);
  ScaleMode(3);
}

void qGradientMarker::Repaint() {
  mGradientMarkers::PaintMarker(hDC(), PictureId(), w_, h_, BackColor_);
  // DrawOver runs after the picture and before Refresh, so a subclass's drawing, such as the stop
  // colour swatch, sits on top and appears in the same refresh.
  DrawOver();
  Refresh();
}

void qGradientMarker::BackColor(uint32_t v) {
  BackColor_ = v;
  Repaint();
  PropertyChanged("BackColor");
}

void qGradientMarker::ButtonFocus(bool v) {
  ButtonFocus_ = v;
  Repaint();
  PropertyChanged("ButtonFocus");
}

void qGradientMarker::InitProperties() { BackColor(0xFFFFFF); }

void qGradientMarker::ReadProperties(PropertyBag& b) {
  BackColor(static_cast<uint32_t>(b.ReadProperty("BackColor", Variant(int32_t{0xFFFFFF})).ToLong()));
  ButtonFocus(b.ReadProperty("ButtonFocus", Variant(false)).ToBool());
}

void qGradientMarker::WriteProperties(PropertyBag& b) {
  b.WriteProperty("BackColor", Variant(static_cast<int32_t>(BackColor_)), Variant(int32_t{0xFFFFFF}));
  b.WriteProperty("ButtonFocus", Variant(ButtonFocus_), Variant(false));
}

// The marker keeps its size whatever it is given.
void qGradientMarker::Resize() {
  // The 11 x 20 stop marker is held at 165 by 300; only a mismatch calls Size.
  if (InnerWidth() != w_ * 15.0f || InnerHeight() != h_ * 15.0f) Size(w_ * 15.0f, h_ * 15.0f);
}

void qGradientMarker::MouseDown(int16_t Button, int16_t Shift, float X, float Y) {
  if (Button == 2) RightPressed_ = true;
  Raise([](auto& e) -> auto& { return e.MouseDown; }, Button, Shift, X, Y);
}

void qGradientMarker::MouseMove(int16_t Button, int16_t Shift, float X, float Y) {
  Raise([](auto& e) -> auto& { return e.MouseMove; }, Button, Shift, X, Y);
}

void qGradientMarker::MouseUp(int16_t Button, int16_t Shift, float X, float Y) {
  Raise([](auto& e) -> auto& { return e.MouseUp; }, Button, Shift, X, Y);
  if (Button == 2 && RightPressed_) Raise([](auto& e) -> auto& { return e.RClick; });
}

void qGradientMarker::Click() { Raise([](auto& e) -> auto& { return e.LClick; }); }

void qGradientMarker::DblClick() { Raise([](auto& e) -> auto& { return e.DblClick; }); }
