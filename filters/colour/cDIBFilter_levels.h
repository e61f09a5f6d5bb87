// Levels (two straight segments per channel) and posterize.
#pragma once

#include <cstdint>

#include "filters/frame/cDIBFilterBase.h"

class cDIBFilter_levels : public cDIBFilterFamily {
 public:
  // Level curve: inputs below InputLeftLimit give OutLeftLimit, from
  // InputRightLimit up OutRightLimit, straight segments in between meeting
  // at InputMid. Limits outside 0..255 are taken as 0 or 255.
  bool 调整色阶_多通道(cDIB& DIB, int32_t InputLeftLimit, int32_t InputMid, int32_t InputRightLimit,
                       int32_t OutLeftLimit, int32_t OutRightLimit, int32_t InputLeftLimitR,
                       int32_t InputMidR, int32_t InputRightLimitR, int32_t OutLeftLimitR,
                       int32_t OutRightLimitR, int32_t InputLeftLimitG, int32_t InputMidG,
                       int32_t InputRightLimitG, int32_t OutLeftLimitG, int32_t OutRightLimitG,
                       int32_t InputLeftLimitB, int32_t InputMidB, int32_t InputRightLimitB,
                       int32_t OutLeftLimitB, int32_t OutRightLimitB);
  // OutChanel: 0 all channels, 1 red, 2 green, 3 blue; others change nothing.
  bool 调整色阶(cDIB& DIB, int32_t InputLeftLimit, int32_t InputMid, int32_t InputRightLimit,
                int32_t OutLeftLimit, int32_t OutRightLimit, int32_t& OutChanel);
  // pDV evenly spaced levels per channel (held to 2..255).
  bool 色调分离(cDIB& DIB, int16_t pDV);

 protected:
  using cDIBFilterFamily::cDIBFilterFamily;
};
