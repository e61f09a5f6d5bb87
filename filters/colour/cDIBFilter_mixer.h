// Colour adjust (offsets or percentages per channel) and the channel mixer.
#pragma once

#include <cstdint>

#include "filters/frame/cDIBFilterBase.h"

class cDIBFilter_mixer : public cDIBFilterFamily {
 public:
  // pStyle 0: pR, pG, pB added to the channels; otherwise percentages.
  bool 调整颜色(cDIB& DIB, int32_t pR, int32_t pG, int32_t pB, uint8_t pStyle);
  // Each new channel: percent weights of red, green, blue plus a constant
  // in percent of 255.
  bool 通道混合器(cDIB& DIB, int32_t rRed, int32_t rGreen, int32_t rBlue, int32_t rConst,
                  int32_t gRed, int32_t gGreen, int32_t gBlue, int32_t gConst, int32_t bRed,
                  int32_t bGreen, int32_t bBlue, int32_t bConst);
  // One weighted sum written to all channels (OutputChanel 0) or to red,
  // green or blue (1, 2, 3); other values change nothing.
  bool 通道混合器_单通道(cDIB& DIB, int32_t OutputChanel, int32_t pRed, int32_t pGreen,
                         int32_t pBlue, int32_t ConstFactor);

 protected:
  using cDIBFilterFamily::cDIBFilterFamily;
};
