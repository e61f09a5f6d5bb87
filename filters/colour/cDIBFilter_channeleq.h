// Channel equalization (by range, by brightness and contrast, by
// saturation) and decolour: each measures the rectangle, then remaps it.
#pragma once

#include <cstdint>

#include "filters/frame/cDIBFilterBase.h"

class cDIBFilter_channeleq : public cDIBFilterFamily {
 public:
  bool 色彩均衡(cDIB& DIB);
  bool 色彩均衡_亮度对比度(cDIB& DIB);
  bool 色彩均衡_色彩饱和度(cDIB& DIB, uint8_t& pStyle);  // 0 becomes 128
  bool 脱色(cDIB& DIB);

 protected:
  using cDIBFilterFamily::cDIBFilterFamily;
};
