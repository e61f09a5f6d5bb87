// Curves and colour replacement.
#pragma once

#include <array>
#include <cstdint>

#include "filters/frame/cDIBFilterBase.h"

class cDIBFilter_curves : public cDIBFilterFamily {
 public:
  // Curve tables map an input level to an output level.
  using CurveTable = std::array<uint8_t, 256>;
  // AdjustChanel 0: red, green and blue; 1 red; 2 green; 3 blue.
  bool 曲线(cDIB& DIB, const CurveTable& AdjustArr, int32_t AdjustChanel);
  // Each channel through its own curve, then through the composite one.
  bool 曲线_多通道(cDIB& DIB, const CurveTable& AdjustGrey, const CurveTable& AdjustR, const CurveTable& AdjustG,
                 const CurveTable& AdjustB);
  bool 替换颜色(cDIB& DIB, uint32_t pColor, uint32_t bColor, uint8_t pTolerance);

 protected:
  using cDIBFilterFamily::cDIBFilterFamily;
};
