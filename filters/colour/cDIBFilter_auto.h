// Automatic levels, contrast and tone: measured from the image, then applied.
#pragma once

#include <cstdint>

#include "filters/frame/cDIBFilterBase.h"

class cDIBFilter_auto : public cDIBFilterFamily {
 public:
  bool 自动色阶(cDIB& DIB, float LevelPercent);
  bool 自动对比度(cDIB& DIB);
  bool 自动色调(cDIB& DIB, float pColor);
  bool 自动调整(cDIB& DIB, float pColor);

 protected:
  using cDIBFilterFamily::cDIBFilterFamily;
};
