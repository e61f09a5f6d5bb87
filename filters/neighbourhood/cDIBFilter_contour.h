// Contour, despeckle and outline: each pixel against its eight neighbours,
// on the process rectangle kept one pixel away from the image's border.
#pragma once

#include <cstdint>

#include "filters/frame/cDIBFilterBase.h"

class cDIBFilter_contour : public cDIBFilterFamily {
 public:
  bool Contour(cDIB& DIB);
  bool Despeckle(cDIB& DIB);
  bool Outline(cDIB& DIB, int32_t Level = -50, int32_t Shift = 5);

 protected:
  using cDIBFilterFamily::cDIBFilterFamily;
};
