// Polar coordinates: the process rectangle mapped between rectangular and
// polar form, with the clamped bilinear or the nearest sample.
#pragma once

#include <cstdint>

#include "filters/frame/cDIBFilterBase.h"

class cDIBFilter_polar : public cDIBFilterFamily {
 public:
  // pMode 0: rectangular to polar, 1: polar to rectangular (other values:
  // nothing changes). 24 and 32 bits only. Bilinear and nearest sampling.
  bool 极坐标_双线性插值(cDIB& DIB, int32_t pMode);
  bool 极坐标(cDIB& DIB, int32_t pMode);

 protected:
  using cDIBFilterFamily::cDIBFilterFamily;
};
