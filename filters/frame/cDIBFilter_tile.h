// Tile reflection: the picture seen through a rotated grid of square glass
// tiles anchored at the image's centre; each pixel the mean of 18 samples.
#pragma once

#include <cstdint>

#include "filters/frame/cDIBFilterBase.h"

class cDIBFilter_tile : public cDIBFilterFamily {
 public:
  bool TileReflection(cDIB& DIB, int32_t nAngle, int32_t nSquareSize, int32_t nCurvature);

 protected:
  using cDIBFilterFamily::cDIBFilterFamily;
};
