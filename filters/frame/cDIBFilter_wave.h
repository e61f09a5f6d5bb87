// Wave and ripple: each output pixel copied from a position displaced by a
// periodic function, without interpolation.
#pragma once

#include <cstdint>

#include "filters/frame/cDIBFilterBase.h"

class cDIBFilter_wave : public cDIBFilterFamily {
 public:
  bool Wave(cDIB& DIB, int32_t nWavelength, int32_t nAmplitude, float fPhase);
  bool Ripple(cDIB& DIB, int32_t nWavelength, int32_t nAmplitude, bool bSinType);

 protected:
  using cDIBFilterFamily::cDIBFilterFamily;
};
