// Grey and tone mappings: each colour replaced by one looked up from its
// brightness.
#pragma once

#include <array>
#include <cstdint>

#include "filters/frame/cDIBFilterBase.h"

class cDIBFilter_greymap : public cDIBFilterFamily {
 public:
  bool 灰度(cDIB& DIB, int32_t GreyMode, float Gamma);  // GreyMode 0..4; Gamma <= 0: the mode's own
  bool 灰阶着色(cDIB& DIB, uint32_t gClr);
  bool 灰阶转彩色(cDIB& DIB);
  bool 灰阶转彩色_HSL(cDIB& DIB);
  using GradientTable = std::array<uint32_t, 256>;  // colours 0x00BBGGRR by luminance
  bool 渐变映射(cDIB& DIB, const GradientTable& GradientArr);
  bool 色调1(cDIB& DIB, uint32_t pColor);
  bool 色调2(cDIB& DIB, uint32_t pColor, cDIBPal& PAL);  // PAL is not used

 protected:
  using cDIBFilterFamily::cDIBFilterFamily;
};
