// Binary morphology of 1-bit images with a 3 x 3 element, on a working copy
// of one byte per pixel; and the working copy itself.
#pragma once

#include <array>
#include <cstdint>

#include "filters/frame/cDIBFilterBase.h"

class cDIBFilter_morph_binary : public cDIBFilterFamily {
 public:
  // Binary morphology of 1-bit images with a 3 x 3 element (pStyle 0
  // horizontal, 1 vertical, 2 the selected cells of pStyle2, row by row from
  // the top-left as displayed); the whole image, BlackIndex the foreground.
  using MorphCells = std::array<int16_t, 9>;
  bool 腐蚀运算(cDIB& DIB, int32_t pStyle = 0, const MorphCells& pStyle2 = {}, uint8_t BlackIndex = 0);
  bool 膨胀运算(cDIB& DIB, int32_t pStyle = 0, const MorphCells& pStyle2 = {}, uint8_t BlackIndex = 0);
  bool 开运算(cDIB& DIB, int32_t pStyle = 0, const MorphCells& pStyle2 = {}, uint8_t BlackIndex = 0);
  bool 闭运算(cDIB& DIB, int32_t pStyle = 0, const MorphCells& pStyle2 = {}, uint8_t BlackIndex = 0);

 protected:
  using cDIBFilterFamily::cDIBFilterFamily;
};
