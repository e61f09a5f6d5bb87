// Histogram equalisation and two piecewise-linear tone tables.
#pragma once

#include <cstdint>

#include "filters/frame/cDIBFilterBase.h"

class cDIBFilter_equalize : public cDIBFilterFamily {
 public:
  // pMode 1: cumulative distribution, 2: stretch from the darkest used level;
  // hMode 1: channels together, 2: each channel, 3: by luminance.
  bool 色调均化(cDIB& DIB, int32_t pMode, int32_t hMode);
  // Every channel v becomes v x fA + fB.
  bool 线性变换(cDIB& DIB, float fA, float fB);
  // Three straight segments through (x1, y1) and (x2, y2); palette images
  // take the entries of PAL, which is then written into their colour table.
  bool 灰度拉伸(cDIB& DIB, uint8_t x1, uint8_t x2, uint8_t y1, uint8_t y2, cDIBPal& PAL);
  // Converts the image to 32 bits and inverts red, green and blue of every
  // stored row from 10 up (all but the bottom ten picture rows); always false.
  bool MapArr2D示范(cDIB& DIB);

 protected:
  using cDIBFilterFamily::cDIBFilterFamily;
};
