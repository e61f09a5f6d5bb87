// Colour balance: cyan-red, magenta-green and yellow-blue moves weighted by
// tonal range, optionally keeping each pixel's lightness.
#pragma once

#include <cstdint>

#include "filters/frame/cDIBFilterBase.h"

class cDIBFilter_balance : public cDIBFilterFamily {
 public:
  // Cyan-red, magenta-green and yellow-blue moves for the shadows (1),
  // midtones (2) and highlights (3); bPreserveLuminosity keeps the
  // lightness of every pixel.
  bool 色彩平衡(cDIB& DIB, bool bPreserveLuminosity, int16_t Cyan_Red1, int16_t Magenta_Green1,
                int16_t Yellow_Blue1, int16_t Cyan_Red2, int16_t Magenta_Green2,
                int16_t Yellow_Blue2, int16_t Cyan_Red3, int16_t Magenta_Green3,
                int16_t Yellow_Blue3);

 protected:
  using cDIBFilterFamily::cDIBFilterFamily;
};
