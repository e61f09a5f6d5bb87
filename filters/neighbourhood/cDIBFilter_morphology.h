// Grey-level dilation and erosion over a 2 x 2 window, and the two
// exclusive-or looks.
#pragma once

#include <cstdint>

#include "filters/frame/cDIBFilterBase.h"

class cDIBFilter_morphology : public cDIBFilterFamily {
 public:
  bool Dilate(cDIB& DIB, int32_t pStyle);
  bool Erode(cDIB& DIB, int32_t pStyle);
  bool ErodePic(cDIB& DIB, int32_t pStyle);
  bool BlowPic(cDIB& DIB, int32_t pStyle);

 protected:
  using cDIBFilterFamily::cDIBFilterFamily;
};
