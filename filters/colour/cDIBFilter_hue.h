// Hue, saturation and lightness adjustments in the HLS model, the hue of one
// colour for all, and the complementary colour.
#pragma once

#include <cstdint>

#include "filters/frame/cDIBFilterBase.h"

class cDIBFilter_hue : public cDIBFilterFamily {
 public:
  // Adds the amounts to hue (sextants), saturation and lightness of every
  // colour. 1-bit images are refused.
  bool 调整色相(cDIB& DIB, float addH, float addS, float addL);
  // The same with extra amounts for the colours whose largest or smallest
  // channel places them in the red, yellow, green, cyan, blue or magenta range.
  bool 调整色相_多通道(cDIB& DIB, float hAll, float sAll, float lAll, float hRed, float sRed,
                       float lRed, float hYellow, float sYellow, float lYellow, float hGreen,
                       float sGreen, float lGreen, float hCyan, float sCyan, float lCyan,
                       float hBlue, float sBlue, float lBlue, float hMagenta, float sMagenta,
                       float lMagenta);
  // Every colour takes the hue of pColor (0x00BBGGRR).
  bool 色调3(cDIB& DIB, int32_t pColor);
  // Every channel c becomes max + min - c of its colour.
  bool 补色(cDIB& DIB);

 protected:
  using cDIBFilterFamily::cDIBFilterFamily;
};
