// Offset (OffsetXY) and shear (切变) inside the process rectangle.
#pragma once

#include <cstdint>
#include <vector>

#include "filters/frame/cDIBFilterBase.h"
#include "filters/frame/cDIBFilter_modes.h"

class cDIBFilter_offset : public cDIBFilterFamily {
 public:
  void OffsetXY(cDIB& DIB, int32_t oX, int32_t oY, uint8_t bRepeat, uint32_t bColor);  // OffsetFills
  // One shift per row of the rectangle, entry 0 for its bottom row; FillMode:
  // ShearFills.
  bool 切变(cDIB& DIB, const std::vector<int32_t>& arrShear, uint8_t FillMode);

 protected:
  using cDIBFilterFamily::cDIBFilterFamily;
};
