// The angle dial: a round control with a needle from the rim to the centre,
// turned by dragging (Shift alone snaps to 45 degree steps). Direction 0
// points left of the centre and grows clockwise on the screen: 90 up, 180
// right, 270 down. Outside the inscribed circle the control is not there:
// its mask picture is its window region, for painting and hit testing.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/runtime/usercontrol.h"

class cDIB;
class cGDIplus_Draw;

class QMacRadius : public plat::rt::UserControl {
 public:
  // Events, in their declared order.
  struct EventsT {
    std::function<void()> RadiusChange;      // the needle moved under the mouse
    std::function<void()> RadiusChangeDone;  // released after a press, or Angle set
  } Events;

  // Pi as every conversion of the dial writes it.
  static constexpr double kPi = 3.14159265358979;

  QMacRadius();
  ~QMacRadius() override;

  // The direction in radians; setting it redraws the needle and raises nothing.
  double Radius() const { return radius_; }
  void Radius(double v);
  // The direction in degrees, NumDigits decimals (all of the Single at -1);
  // setting it sets Radius and raises RadiusChangeDone.
  float Angle() const;
  void Angle(float v);
  // Decimals Angle reports; a negative value is kept as -1.
  int16_t NumDigits() const { return numDigits_; }
  void NumDigits(int16_t v);
  // The colour under the disc; the face is rebuilt with it at the next resize.
  uint32_t BackColor() const { return backColor_; }
  void BackColor(uint32_t v);

  // The direction of (x, y) seen from the centre (c, c), c = ScaleWidth / 2.
  double GetRadius(float x, float y) const;
  // The needle's end on the rim for a direction.
  void LetRadius(double radius, float& x, float& y) const;
  // A direction taken to the nearest multiple of 45 degrees, halves to even
  // (112.5 degrees gives 90).
  static double SnapTo45(double radius);

  bool Dragging() const { return dragging_; }

 protected:
  void Initialize() override;
  void InitProperties() override;
  void ReadProperties(plat::rt::PropertyBag& PropBag) override;
  void WriteProperties(plat::rt::PropertyBag& PropBag) override;
  void Resize() override;
  void MouseDown(int16_t Button, int16_t Shift, float X, float Y) override;
  void MouseMove(int16_t Button, int16_t Shift, float X, float Y) override;
  void MouseUp(int16_t Button, int16_t Shift, float X, float Y) override;

 private:
  void Track(int16_t Shift, float X, float Y);
  void DrawNeedle();
  float Centre() const { return ScaleWidth() / 2.0f; }

  double radius_ = 0;
  int16_t numDigits_ = 0;
  uint32_t backColor_ = 0xFFFFFF;
  bool dragging_ = false;
  std::unique_ptr<cDIB> face_;
  std::unique_ptr<cGDIplus_Draw> draw_;
};
