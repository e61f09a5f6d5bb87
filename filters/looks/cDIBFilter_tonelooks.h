// Photo looks made of fixed tone tables and one pass over the pixels:
// reversal film, alternative tone, European style and old photo.
// 24 and 32-bit images; others: false.
#pragma once

#include <cstdint>

#include "filters/frame/cDIBFilterBase.h"

class cDIBFilter_tonelooks : public cDIBFilterFamily {
 public:
  bool 反转片(cDIB& DIB);
  bool 非主流色调(cDIB& DIB);
  bool 欧式风格效果(cDIB& DIB);
  bool 旧照片(cDIB& DIB, uint8_t Alpha);  // strength in percent

 protected:
  using cDIBFilterFamily::cDIBFilterFamily;
};
