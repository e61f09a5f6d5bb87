// Emboss at an angle: each selected channel against its neighbour in the
// light's direction (two neighbours mixed inside a 45-degree sector), then
// turned to grey.
#pragma once

#include <cstdint>

#include "filters/frame/cDIBFilterBase.h"

class cDIBFilter_emboss_angle : public cDIBFilterFamily {
 public:
  bool 浮雕_角度(cDIB& DIB, int32_t pStyle = 30, int32_t iRotateAngle = 0, int32_t Level = 100);

 protected:
  using cDIBFilterFamily::cDIBFilterFamily;
};
