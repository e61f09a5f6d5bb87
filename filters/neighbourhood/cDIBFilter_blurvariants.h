// The fixed 3 x 3 blur and the earlier ways of computing a box blur.
#pragma once

#include <cstdint>
#include <functional>

#include "filters/frame/cDIBFilterBase.h"

class cDIBFilter_blurvariants : public cDIBFilterFamily {
 public:
  // Fixed 3 x 3 mean; edge pixels take the mean of the six inside the
  // image, the corners keep theirs. The divisor is (2 pStyle + 1) squared.
  bool 模糊ONE2(cDIB& DIB, int16_t pStyle);
  // Earlier box blurs: inner 3 x 3 only; horizontal then vertical with two
  // roundings; exact two-dimensional means in one pass and in two passes;
  // one direction (pPOS 1 rows, 2 columns; always false).
  bool 模糊ONE(cDIB& DIB, int16_t pStyle);
  bool 模糊_OLD_New(cDIB& DIB, int16_t pStyle);
  bool 模糊_Normal_Now(cDIB& DIB, int32_t pStyle);
  bool 模糊0111(cDIB& DIB, int32_t pStyle);
  bool TestBlur(cDIB& DIB, int16_t pStyle, int16_t pPOS);
  // Told the elapsed milliseconds of 模糊0111 (the host shows them in a
  // message box); nothing happens without a listener.
  std::function<void(int32_t ms)> TimingMessage;

 protected:
  using cDIBFilterFamily::cDIBFilterFamily;
};
