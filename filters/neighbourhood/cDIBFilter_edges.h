// Edge detection and enhancement with 24 fixed 3 x 3 operators.
#pragma once

#include <cstdint>

#include "filters/frame/cDIBFilterBase.h"

class cDIBFilter_edges : public cDIBFilterFamily {
 public:
  // EdgeType 1..25 (not 18); EdgeV 0 detect, 1 blend, 2 add; Strength 0..100.
  bool 边缘增强(cDIB& DIB, int32_t EdgeType, uint8_t EdgeV, uint8_t Strength);

 protected:
  using cDIBFilterFamily::cDIBFilterFamily;
};
