// Fragment: the mean of several copies of the image displaced by one
// distance in evenly spaced directions.
#pragma once

#include <cstdint>

#include "filters/frame/cDIBFilterBase.h"

class cDIBFilter_fragment : public cDIBFilterFamily {
 public:
  bool Fragment(cDIB& DIB, int32_t Fragments = 4, int32_t Distance = 8, int32_t Rotation = 0);

 protected:
  using cDIBFilterFamily::cDIBFilterFamily;
};
