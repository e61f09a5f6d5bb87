// Thinning of 1-bit images: the iterated parallel thinning, the two-pass
// thinning by the deletion table of resource 444, and the single sweep.
#pragma once

#include <cstdint>

#include "filters/frame/cDIBFilterBase.h"

class cDIBFilter_thin : public cDIBFilterFamily {
 public:
  // Thinning of 1-bit images (PAL is not used).
  bool 细化(cDIB& DIB, cDIBPal& PAL, uint8_t BlackIndex = 0);
  bool 细化2(cDIB& DIB, cDIBPal& PAL, uint8_t BlackIndex = 0);
  bool 细化3(cDIB& DIB, cDIBPal& PAL, uint8_t BlackIndex = 0);

 protected:
  using cDIBFilterFamily::cDIBFilterFamily;
};
