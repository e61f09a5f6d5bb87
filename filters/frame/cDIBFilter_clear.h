// Rectangle clearing and alpha painting.
#pragma once

#include <cstdint>

#include "filters/frame/cDIBFilterBase.h"

// Clearing and alpha painting for a cDIB.
class cDIBFilter_clear : public cDIBFilterFamily {
 public:
  // 32-bit images become transparent black; 1 to 24 bits are filled with BKColor as a COLORREF.
  void ClearRECT(cDIB& DIB, int32_t BKColor);
  // tR and tB are exclusive; only 32-bit images change.
  void ClearCustomRECT(cDIB& DIB, int32_t tL, int32_t tt, int32_t tR, int32_t tB);
  // A negative lDestWidth or lDestHeight takes dDIB's size.
  void AlphaPaintPicture(cDIB& dDIB, plat::HDC lHDC, int32_t lDestLeft, int32_t lDestTop,
                         int32_t lDestWidth, int32_t lDestHeight, int32_t lSrcLeft,
                         int32_t lSrcTop, uint8_t lConstantAlpha);

 protected:
  using cDIBFilterFamily::cDIBFilterFamily;
};
