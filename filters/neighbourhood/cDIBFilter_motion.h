// Motion blur: clipped running means along rows or columns, from a copy.
#pragma once

#include <cstdint>

#include "filters/frame/cDIBFilterBase.h"

class cDIBFilter_motion : public cDIBFilterFamily {
 public:
  // pPOS 0 along rows, 1 along columns, other values blur nothing.
  bool 运动模糊(cDIB& DIB, int16_t pStyle, int16_t pPOS);

 protected:
  using cDIBFilterFamily::cDIBFilterFamily;
};
