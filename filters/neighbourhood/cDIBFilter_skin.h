// Skin-tone smoothing: skin-coloured pixels blended with a blurred copy.
#pragma once

#include <cstdint>

#include "filters/frame/cDIBFilterBase.h"

class cDIBFilter_skin : public cDIBFilterFamily {
 public:
  bool 正规化RGB(cDIB& DIB, float pStyle);
  bool 正规化RGB2(cDIB& DIB, float pStyle);
  bool 去噪点(cDIB& DIB, int32_t Tolerance);

 protected:
  using cDIBFilterFamily::cDIBFilterFamily;
};
