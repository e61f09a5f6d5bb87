// Photo looks with random grain: LOMO and rock black-red.
// 24 and 32-bit images; others: false.
#pragma once

#include <cstdint>

#include "filters/frame/cDIBFilterBase.h"

class cDIBFilter_grainlooks : public cDIBFilterFamily {
 public:
  // Grain of amplitude pPoint, the same for the three channels of a pixel;
  // seeded from the clock, or from NoiseSeed when set.
  bool LOMO图效(cDIB& DIB, uint8_t pPoint);
  // Luminance posterised to SplitRGB levels and burnt into red, with grain
  // of amplitude pPoint (held to -255..255) and an optional sharpening pass.
  bool 摇滚黑红效果(cDIB& DIB, int16_t MinusR, uint8_t SplitRGB, int16_t pPoint, bool USM, bool Invert);

 protected:
  using cDIBFilterFamily::cDIBFilterFamily;
};
