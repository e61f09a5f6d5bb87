// Sketch, watercolour, colour outline, charcoal and black-and-white outline:
// looks from the four opposite neighbour pairs of each pixel.
#pragma once

#include <cstdint>

#include "filters/frame/cDIBFilterBase.h"

class cDIBFilter_sketch : public cDIBFilterFamily {
 public:
  bool 素描(cDIB& DIB, int32_t pDV);
  bool 轮廓线_水彩(cDIB& DIB, int32_t pDV, uint8_t pStyle);
  bool 轮廓线_炭笔画(cDIB& DIB, int32_t pDV, uint8_t pStyle);

 protected:
  using cDIBFilterFamily::cDIBFilterFamily;
};
