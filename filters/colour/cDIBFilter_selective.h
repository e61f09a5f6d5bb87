// Selective colour: cyan, magenta, yellow and black amounts per colour range.
#pragma once

#include <cstdint>

#include "filters/frame/cDIBFilterBase.h"

class cDIBFilter_selective : public cDIBFilterFamily {
 public:
  // Cyan, magenta, yellow and black amounts (1 = 100 %) for the reds,
  // yellows, greens, cyans, blues, magentas, whites, neutrals and blacks;
  // SelColorMode 0 relative, 1 absolute, other values change nothing.
  bool 可选颜色_多通道(cDIB& DIB, int32_t SelColorMode, float bCyan1, float bMagenta1,
                       float bYellow1, float bBlack1, float bCyan2, float bMagenta2,
                       float bYellow2, float bBlack2, float bCyan3, float bMagenta3,
                       float bYellow3, float bBlack3, float bCyan4, float bMagenta4,
                       float bYellow4, float bBlack4, float bCyan5, float bMagenta5,
                       float bYellow5, float bBlack5, float bCyan6, float bMagenta6,
                       float bYellow6, float bBlack6, float bCyan7, float bMagenta7,
                       float bYellow7, float bBlack7, float bCyan8, float bMagenta8,
                       float bYellow8, float bBlack8, float bCyan9, float bMagenta9,
                       float bYellow9, float bBlack9);
  // One range: SelColor 0 reds .. 5 magentas, 6 blacks, 7 neutrals.
  bool 可选颜色(cDIB& DIB, int32_t SelColor, int32_t SelColorMode, float bCyan, float bMagenta,
                float bYellow, float bBlack);

 protected:
  using cDIBFilterFamily::cDIBFilterFamily;
};
