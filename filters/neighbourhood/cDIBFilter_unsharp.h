// Unsharp mask: the box blur in place, then every byte pushed away from its
// blurred value through a 256 x 256 table.
#pragma once

#include <cstdint>

#include "filters/frame/cDIBFilterBase.h"

class cDIBFilter_unsharp : public cDIBFilterFamily {
 public:
  bool UnsharpMask(cDIB& DIB, int32_t Radius = 5, int32_t Amount = 50, int32_t Threshold = 0);

 protected:
  using cDIBFilterFamily::cDIBFilterFamily;
};
