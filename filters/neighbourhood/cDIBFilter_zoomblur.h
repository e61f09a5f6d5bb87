// Zoom and spin blurs sampling along rays and arcs around the rectangle's
// centre, and the running-sum box blur of 32-bit images.
#pragma once

#include <cstdint>

#include "filters/frame/cDIBFilterBase.h"

class cDIBFilter_zoomblur : public cDIBFilterFamily {
 public:
  bool BlurZoom(cDIB& DIB, int32_t m_nLength);
  bool BlurRadian(cDIB& DIB, int32_t nAngle);
  bool FastBlur(cDIB& DIB, int32_t Radius);

 protected:
  using cDIBFilterFamily::cDIBFilterFamily;
};
