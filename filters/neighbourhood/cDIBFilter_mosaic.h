// Mosaic: the rectangle as a grid of flat square cells anchored at its
// top-left corner, coloured from a sample pixel, a sample blended with its
// neighbours, or the mean of the painted area.
#pragma once

#include <cstdint>

#include "filters/frame/cDIBFilterBase.h"

class cDIBFilter_mosaic : public cDIBFilterFamily {
 public:
  bool Mozaic(cDIB& DIB, int32_t pStyle, int32_t pDis);
  bool MozaicDIB(cDIB& DIB, int32_t pStyle, int32_t pDis);
  bool MozaicDIBAdv(cDIB& DIB, int32_t pStyle, int32_t pDis);

 protected:
  using cDIBFilterFamily::cDIBFilterFamily;
};
