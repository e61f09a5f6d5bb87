// Likeness of two images: the share of their common area whose colours lie
// within a U*V*W* distance of 85, scaled by the second image's area.
#pragma once

#include <cstdint>

#include "filters/frame/cDIBFilterBase.h"

class cDIBFilter_compare : public cDIBFilterFamily {
 public:
  float 比较图像(cDIB& sDIB, cDIB& dDIB);

 protected:
  using cDIBFilterFamily::cDIBFilterFamily;
};
