// Photo looks chained from the colour members: alternative beautify, warm
// wedding photo, and the two Hunter Lab looks.
// 24 and 32-bit images; others: false.
#pragma once

#include <cstdint>

#include "filters/frame/cDIBFilterBase.h"

class cDIBFilter_chainlooks : public cDIBFilterFamily {
 public:
  bool 非主流美化(cDIB& DIB);
  bool 暖色婚照(cDIB& DIB);
  bool 非主流Lab蓝色(cDIB& DIB);
  bool 柔软的淡色调(cDIB& DIB, uint8_t Alpha);  // strength in percent

 protected:
  using cDIBFilterFamily::cDIBFilterFamily;
};
