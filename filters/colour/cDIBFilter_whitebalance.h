// White balance: grey world, near-white average, and one picked colour.
#pragma once

#include <cstdint>

#include "filters/frame/cDIBFilterBase.h"

class cDIBFilter_whitebalance : public cDIBFilterFamily {
 public:
  // Grey world: each channel shifted so that its mean becomes the mean luminance.
  bool 自动白平衡(cDIB& DIB);
  // Red and blue scaled so that the mean of the near-white colours (Y - |Cb|
  // - |Cr| above Threshold) becomes neutral; green stays.
  bool 自动白平衡2(cDIB& DIB, uint8_t Threshold);
  // Each channel shifted so that wbRGB (0x00BBGGRR) becomes the grey of its
  // own luminance.
  bool 手动白平衡(cDIB& DIB, int32_t wbRGB);

 protected:
  using cDIBFilterFamily::cDIBFilterFamily;
};
