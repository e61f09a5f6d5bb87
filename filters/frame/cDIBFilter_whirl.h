// Whirl and pinch: the ellipse inscribed in the process rectangle twisted
// about its centre and pulled in or pushed out, with the clamped bilinear
// sample of the rectangle as drawn before the call.
#pragma once

#include <cstdint>

#include "filters/frame/cDIBFilterBase.h"

class cDIBFilter_whirl : public cDIBFilterFamily {
 public:
  // fWhirl in degrees (-360..360), fPinch in percent (-100..100).
  bool WhirlPinch(cDIB& DIB, int32_t fWhirl, int32_t fPinch);

 protected:
  using cDIBFilterFamily::cDIBFilterFamily;
};
