// Rotation: any angle (nearest or bilinear), quarter and half turns, and
// the older rotation members.
#pragma once

#include <cstdint>

#include "filters/frame/cDIBFilterBase.h"

class cDIBFilter_rotate : public cDIBFilterFamily {
 public:
  bool DIBRotate(cDIB& DIB, bool RotateMode, float Angle, uint32_t rBkClr);
  bool DIBRotate90(cDIB& DIB, bool CCW);
  bool DIBRotate180Self(cDIB& DIB);
  void picRotate(cDIB& DIB, int32_t Degrees);
  bool 旋转(cDIB& DIB, int16_t iRotateAngle, uint32_t iBkClr);
  bool 旋转_双线性插值(cDIB& DIB, int16_t iRotateAngle, uint32_t iBkClr);
  static double Max(double a, double b) { return a > b ? a : b; }
  static int32_t Max(int32_t a, int32_t b) { return a > b ? a : b; }

 protected:
  using cDIBFilterFamily::cDIBFilterFamily;
};
