// Brightness and contrast, keeping and inverting channels, desaturation.
#pragma once

#include <cstdint>

#include "filters/frame/cDIBFilterBase.h"

class cDIBFilter_brightness : public cDIBFilterFamily {
 public:
  // Channel codes: red when even, green when a multiple of 3, blue when a
  // multiple of 5; 0 selects all three.
  bool 亮度_对比度(cDIB& DIB, float RedOffset, float GreenOffset, float BlueOffset, float RedContrast,
                 float GreenContrast, float BlueContrast);
  bool 亮度_对比度2(cDIB& DIB, float RedOffset, float GreenOffset, float BlueOffset, float RedContrast,
                  float GreenContrast, float BlueContrast);
  bool 单色(cDIB& DIB, uint8_t pStyle);
  bool 去色(cDIB& DIB);
  bool 反色(cDIB& DIB, int32_t pStyle);

 protected:
  using cDIBFilterFamily::cDIBFilterFamily;
};
