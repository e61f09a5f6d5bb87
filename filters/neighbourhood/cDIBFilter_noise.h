// Noise looks: fog bands, rain streaks, sine speckle, uniform noise and
// scatter, all from the run time's random numbers.
#pragma once

#include <cstdint>

#include "filters/frame/cDIBFilterBase.h"

class cDIBFilter_noise : public cDIBFilterFamily {
 public:
  bool FogPic(cDIB& DIB, int32_t pStyle);
  bool RainPic(cDIB& DIB, int32_t pStyle);
  bool 斑点(cDIB& DIB, int32_t pDV, bool pStyle);
  bool 斑点RND(cDIB& DIB, int16_t pDV, bool pStyle);
  bool 点化(cDIB& DIB, int32_t pDV);

 protected:
  using cDIBFilterFamily::cDIBFilterFamily;
};
