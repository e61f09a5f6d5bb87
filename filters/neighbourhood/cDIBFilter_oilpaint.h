// Oil paint (the colour of the most frequent grey level in a window) and
// video scan lines (one channel doubled by a repeating pattern).
#pragma once

#include <cstdint>

#include "filters/frame/cDIBFilterBase.h"

class cDIBFilter_oilpaint : public cDIBFilterFamily {
 public:
  bool OilPaint(cDIB& DIB, int32_t nRadius);
  bool Video(cDIB& DIB, int32_t VIDEO_TYPE);

 protected:
  using cDIBFilterFamily::cDIBFilterFamily;
};
