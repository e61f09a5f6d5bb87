// Diffuse glow and the soft-light blends: a luminance mask or a copy of the
// image, blurred and laid back over it.
#pragma once

#include <cstdint>

#include "filters/frame/cDIBFilterBase.h"

class cDIBFilter_glow : public cDIBFilterFamily {
 public:
  bool 扩散亮光(cDIB& DIB, int32_t pStyle, int32_t pPlus, int32_t pMinus, int32_t pDo, int32_t pColor);
  bool 柔光Test(cDIB& DIB, int32_t pStyle, int32_t pLight, int16_t pAlpha);
  bool 柔光Test1(cDIB& DIB, int32_t pStyle, int32_t pLight, int16_t pAlpha);
  bool 柔光Test2(cDIB& DIB, int32_t pStyle, int32_t pPlus, int32_t pMinus, int32_t pDo);
  bool 柔光Test3(cDIB& DIB, int32_t pStyle, int32_t pLight);

 protected:
  using cDIBFilterFamily::cDIBFilterFamily;
};
