// Channel exchange and greyscale: swapping and rotating channels, luminance
// grey, the grey-palette test and the weighted black and white.
#pragma once

#include <cstdint>

#include "filters/frame/cDIBFilterBase.h"

class cDIBFilter_grey : public cDIBFilterFamily {
 public:
  // pStyle 0: red and green, 1: red and blue, 2: green and blue.
  bool 颜色互换(cDIB& DIB, int32_t pStyle);
  // pStyle 1: (R, G, B) = old (B, R, G); otherwise old (G, B, R).
  bool 颜色轮换(cDIB& DIB, int32_t pStyle);
  // Luminance grey of 24 and 32-bit images (false for other depths).
  bool 黑白(cDIB& DIB);
  // True for 256 grey entries holding every level 0..255 once.
  bool IsGreyPalette(const cDIBPal& PAL) const;
  // Grey from the channel extremes, one weight per colour range (1.0 =
  // 100 percent); with AddHS tinted with hue h (sextants) and saturation s.
  bool 黑白Mk3(cDIB& DIB, float bRed, float bYellow, float bGreen, float bCyan, float bBlue,
               float bMagenta, bool AddHS, float h, float s);

 protected:
  using cDIBFilterFamily::cDIBFilterFamily;
};
