// Scaling: nearest pixel, the platform's stretch, bilinear and cubic
// convolution.
#pragma once

#include <cstdint>

#include "filters/frame/cDIBFilterBase.h"
#include "filters/frame/cDIBFilter_modes.h"

class cDIBFilter_scale : public cDIBFilterFamily {
 public:
  // ScaleMode: ScaleModes.
  bool DIBScale(cDIB& DIB, int32_t Width, int32_t Height, int32_t ScaleMode);

 protected:
  using cDIBFilterFamily::cDIBFilterFamily;
};
