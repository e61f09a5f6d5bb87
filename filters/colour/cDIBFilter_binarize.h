// Binarization: the process rectangle of a 24 or 32-bit image becomes two
// colours, split at a threshold of the luminance that each member chooses
// its own way.
#pragma once

#include <cstdint>

#include "filters/frame/cDIBFilterBase.h"

class cDIBFilter_binarize : public cDIBFilterFamily {
 public:
  // The process rectangle of a 24 or 32-bit image becomes clrBlack below a
  // threshold of the luminance and clrWhite from it up (colours 0x00BBGGRR;
  // 32-bit pixels become opaque, transparent ones clrWhite). False, with
  // nothing changed, for other depths. The threshold: the mean luminance,
  // Threshold, the middle of the luminance range, maximum entropy, Otsu's
  // level (itself dark), the level below which the fraction tile of the
  // pixels lies (tile is clamped to 0..1 in place).
  bool 二值化(cDIB& DIB, uint32_t clrBlack, uint32_t clrWhite);
  bool 二值化_阈值(cDIB& DIB, uint8_t Threshold, uint32_t clrBlack, uint32_t clrWhite);
  bool 二值化_BestThreshold(cDIB& DIB, uint32_t clrBlack, uint32_t clrWhite);
  bool 二值化_MaxEntropy(cDIB& DIB, uint32_t clrBlack, uint32_t clrWhite);
  bool 二值化_Otsu(cDIB& DIB, uint32_t clrBlack, uint32_t clrWhite);
  bool 二值化_PTile(cDIB& DIB, float& tile, uint32_t clrBlack, uint32_t clrWhite);

 protected:
  using cDIBFilterFamily::cDIBFilterFamily;
};
