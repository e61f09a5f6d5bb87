// Bitwise watercolour, neon and plain emboss: each pixel against one or two
// fixed neighbours.
#pragma once

#include <cstdint>

#include "filters/frame/cDIBFilterBase.h"

class cDIBFilter_emboss : public cDIBFilterFamily {
 public:
  bool 水彩2(cDIB& DIB);
  bool 霓虹(cDIB& DIB);
  // Channels: red when pStyle is even, green when a multiple of 3, blue of 5.
  bool 浮雕(cDIB& DIB, int32_t pStyle, int32_t Level);

 protected:
  using cDIBFilterFamily::cDIBFilterFamily;
};
