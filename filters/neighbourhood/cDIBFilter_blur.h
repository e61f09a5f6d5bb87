// The box blur: a vertical and a horizontal pass of running sums, so that
// the cost per pixel does not grow with the radius.
#pragma once

#include <cstdint>

#include "filters/frame/cDIBFilterBase.h"

class cDIBFilter_blur : public cDIBFilterFamily {
 public:
  // Mean of the pixels within pStyle of each pixel of the rectangle (windows
  // cut to the image); 24 and 32 bits, pStyle >= 1.
  bool 模糊(cDIB& DIB, int32_t pStyle);

 protected:
  using cDIBFilterFamily::cDIBFilterFamily;
};
