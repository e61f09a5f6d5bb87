/*
 * Draws and drives the angle dial. Resize squares the control, turns a hard-edged red disc into
 * its mask and paints the face into the bitmap face_. DrawNeedle clears the canvas, copies that
 * face back and draws the needle from the rim to the centre. Mouse presses start a drag, and Track
 * turns each pointer position into a direction with GetRadius and stores it through the Radius
 * setter, so every change redraws.
 */
#include "dialogs/effects/radius/QMacRadius.h"

#include <cmath>

#include "image/cDIB.h"
#include "image/cGDIplus_Draw.h"
#include "platform/base/vbmath.h"

using namespace plat;
using namespace plat::rt;

namespace {

// GDI+ smoothing modes: 3 none, 4 anti-alias.
constexpr int32_t kSmoothNone = 3, kSmoothAntiAlias = 4;

cGDIplus_Draw::ARGB Opaque(uint8_t r, uint8_t g, uint8_t b) { return cGDIplus_Draw::GdiRGB(r, g, b, 255); }

}  // namespace

// AutoRedraw keeps drawings in the persistent image that Resize passes on as the mask, and scale
// mode 3 makes every coordinate below a pixel.
QMacRadius::QMacRadius() {
  AutoRedraw(true);
  ScaleMode(3);
  // Magenta is what a designer sees until the first resize paints the disc.
  Canvas::BackColor(0xFF00FF);
  BackStyle(0);
}

QMacRadius::~QMacRadius() = default;

void QMacRadius::Initialize() {
  if (!draw_) draw_ = std::make_unique<cGDIplus_Draw>();
}

// ---- geometry -----------------------------------------------------------------------

double QMacRadius::GetRadius(float x, float y) const {
  const float c = Centre();
  double a = kPi / 2;
  if (x != c) a = std::atan(static_cast<double>((c - y) / (c - x)));
  // The branches add a multiple of pi to the arctangent to give 0 to 2 pi. A point left of the
  // centre gives atan 0 = 0, one straight above keeps pi/2, and one to the right gives -0 + pi,
  // which is 180 degrees. One straight below gives pi/2 + pi, which is 270 degrees, and one 45
  // degrees below-left gives -pi/4 + 2 pi, which is 315 degrees. The centre itself gives pi/2.
  if (x <= c && y <= c) return a;
  if (x >= c && y <= c) return a + kPi;
  if (x >= c && y >= c) return a + kPi;
  return a + 2 * kPi;
}

void QMacRadius::LetRadius(double radius, float& x, float& y) const {
  const float c = Centre();
  // Inverse of GetRadius on the inscribed circle: 0 gives (0, c), the left edge, and pi/2 gives
  // (c, 0), the top.
  x = static_cast<float>(c - c * std::cos(radius));
  y = static_cast<float>(c - c * std::sin(radius));
}

double QMacRadius::SnapTo45(double radius) {
  // Works in multiples of 45 degrees, so 350 degrees gives 7.78, which rounds to 8: the result is
  // 2 pi, not 0.
  const double n = std::nearbyint(radius / kPi * 180 / 45);
  return n * 45 * kPi / 180;
}

// ---- properties ---------------------------------------------------------------------

void QMacRadius::Radius(double v) {
  radius_ = v;
  DrawNeedle();
  PropertyChanged("Radius");
}

float QMacRadius::Angle() const {
  const float a = static_cast<float>(radius_ * 180 / kPi);
  if (numDigits_ < 0) return a;
  // NumDigits 1 gives the pattern "0.0", so 57.29578 degrees is written as 57.3 and read back as
  // that number.
  std::string pattern = numDigits_ == 0 ? "0" : "0." + std::string(static_cast<size_t>(numDigits_), '0');
  return static_cast<float>(Val(Format(a, pattern)));
}

void QMacRadius::Angle(float v) {
  Radius(static_cast<double>(v) / 180 * kPi);
  // Raised after Radius so the handler already reads the new direction.
  RaiseEvent(Events, [](EventsT& e) -> auto& { return e.RadiusChangeDone; });
}

void QMacRadius::NumDigits(int16_t v) {
  if (v < 0) v = -1;
  if (v == numDigits_) return;
  numDigits_ = v;
  PropertyChanged("NumDigits");
}

void QMacRadius::BackColor(uint32_t v) {
  backColor_ = v;
  PropertyChanged("BackColor");
}

// ---- persistence --------------------------------------------------------------------

void QMacRadius::InitProperties() {
  numDigits_ = 0;
  backColor_ = 0xFFFFFF;
  Radius(0);
}

void QMacRadius::ReadProperties(PropertyBag& b) {
  numDigits_ = static_cast<int16_t>(b.ReadProperty("NumDigits", Variant(int16_t{0})).ToLong());
  if (numDigits_ < 0) numDigits_ = -1;
  backColor_ = static_cast<uint32_t>(b.ReadProperty("BackColor", Variant(int32_t{0xFFFFFF})).ToLong());
  Radius(b.ReadProperty("Radius", Variant(0.0)).ToDouble());
}

void QMacRadius::WriteProperties(PropertyBag& b) {
  b.WriteProperty("Radius", Variant(radius_), Variant(0.0));
  b.WriteProperty("NumDigits", Variant(numDigits_), Variant(int16_t{0}));
  b.WriteProperty("BackColor", Variant(static_cast<int32_t>(backColor_)), Variant(int32_t{0xFFFFFF}));
}

// ---- mouse ----------------------------------------------------------------------------

void QMacRadius::MouseDown(int16_t, int16_t Shift, float X, float Y) {
  // Set before Track, which ignores positions unless a drag is on; any button starts one.
  dragging_ = true;
  Track(Shift, X, Y);
}

void QMacRadius::MouseMove(int16_t, int16_t Shift, float X, float Y) { Track(Shift, X, Y); }

void QMacRadius::MouseUp(int16_t, int16_t Shift, float X, float Y) {
  Track(Shift, X, Y);
  // Only a release that ends a drag raises RadiusChangeDone; moves and releases without a press
  // raise nothing.
  if (dragging_) RaiseEvent(Events, [](EventsT& e) -> auto& { return e.RadiusChangeDone; });
  dragging_ = false;
}

void QMacRadius::Track(int16_t Shift, float X, float Y) {
  if (!dragging_) return;
  double v = GetRadius(X, Y);
  // Shift value 1 means Shift alone; with Ctrl or Alt held as well the value differs and no
  // snapping happens.
  if (Shift == 1) v = SnapTo45(v);
  // Changes under 0.0001 radians neither redraw nor raise RadiusChange.
  if (std::fabs(v - radius_) > 0.0001) {
    Radius(v);
    RaiseEvent(Events, [](EventsT& e) -> auto& { return e.RadiusChange; });
  }
}

// ---- drawing --------------------------------------------------------------------------

void QMacRadius::DrawNeedle() {
  // Until the first Resize with a window has built face_, setting Radius only stores the value.
  if (!hWnd() || !face_ || !draw_) return;
  float x, y;
  LetRadius(radius_, x, y);
  const float c = Centre();
  Cls();
  HDC dc = hDC();
  face_->Paint(dc, 0, 0);
  draw_->SmoothMode(kSmoothAntiAlias);
  draw_->LineType(0);
  draw_->DrawWidth(1);
  draw_->DrawColor1(Opaque(70, 70, 70));
  draw_->gDrawLineI(dc, x, y, c, c);
  UserControl::Refresh();
}

void QMacRadius::Resize() {
  // Square: the shorter side wins.
  const float w0 = InnerWidth(), h0 = InnerHeight();
  if (w0 > h0) Size(h0, h0);
  else if (h0 > w0) Size(w0, w0);
  if (!hWnd()) return;
  if (!draw_) draw_ = std::make_unique<cGDIplus_Draw>();
  const int w = static_cast<int>(ScaleWidth()), h = static_cast<int>(ScaleHeight());
  if (w <= 0 || h <= 0) return;

  // The mask: a red disc over the mask colour; what stays mask colour is outside the control.
  Canvas::BackColor(MaskColor());
  Cls();
  HDC dc = hDC();
  // Drawn without anti-aliasing so every pixel of the mask is either red or the mask colour.
  draw_->SmoothMode(kSmoothNone);
  draw_->BrushType(0);
  draw_->FillColor1(Opaque(255, 0, 0));
  draw_->gDrawShape(dc, 0, 0, w, h, 1, 1);
  MaskPicture(Image());

  // The face: a light disc with a grey rim and a dark centre dot.
  if (!face_) face_ = std::make_unique<cDIB>();
  if (face_->Create(w, h, 24, static_cast<int32_t>(DrawColor(backColor_)))) {
    draw_->SmoothMode(kSmoothAntiAlias);
    draw_->LineType(0);
    draw_->DrawWidth(1);
    draw_->DrawColor1(Opaque(100, 100, 100));
    draw_->FillColor1(Opaque(240, 240, 240));
    // The rim sits 1 pixel inside the edge, and the 3 by 3 dot starts one pixel before the centre:
    // for w = 100 it covers 49 to 51.
    draw_->gDrawShape(face_->hdc(), 1, 1, w - 2, h - 2, 1, 2);
    draw_->FillColor1(Opaque(50, 50, 50));
    draw_->gDrawShape(face_->hdc(), w / 2 - 1, h / 2 - 1, 3, 3, 1, 1);
  }
  Cls();
  face_->Paint(hDC(), 0, 0);
  UserControl::Refresh();
  Radius(radius_);
}
