// Rich colour: a blurred, more saturated copy laid over the image in soft
// light.
#pragma once

#include <cstdint>

#include "filters/frame/cDIBFilterBase.h"

class cDIBFilter_richcolour : public cDIBFilterFamily {
 public:
  // Blurs a copy by pStyle, raises its saturation by pLight / 100 and lays it
  // over the image in soft light with opacity pAlpha (low byte).
  bool 浓郁色彩(cDIB& DIB, int32_t pStyle, int32_t pLight, int16_t pAlpha);

 protected:
  using cDIBFilterFamily::cDIBFilterFamily;
};
