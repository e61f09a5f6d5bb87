// Sharpening against three neighbours, and the custom 5 x 5 kernel.
#pragma once

#include <array>
#include <cstdint>

#include "filters/frame/cDIBFilterBase.h"

class cDIBFilter_sharpen : public cDIBFilterFamily {
 public:
  // 25 weights, k (memory rows, -2..2, upward) outer, l (columns) inner.
  using Kernel5x5 = std::array<int16_t, 25>;
  bool 锐化(cDIB& DIB, float pDV);
  bool 自定(cDIB& DIB, const Kernel5x5& InArr, int16_t iScale, int32_t iOffset);

 protected:
  using cDIBFilterFamily::cDIBFilterFamily;
};
