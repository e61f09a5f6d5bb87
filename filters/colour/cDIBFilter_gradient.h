// Gradient colours: tables of colours between two stops and ramps drawn
// from them.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "filters/frame/cDIBFilterBase.h"

class cDIBFilter_gradient : public cDIBFilterFamily {
 public:
  // Tables between two colours (0x00BBGGRR). GetGradientArr and Get渐变映射
  // fill pixel order (blue in the low byte) in two segments through the mean
  // colour at MidPos (percent of the table, or an index); GetGradientColors
  // fills ordinary colours in one segment. A count below 1 leaves gClr as it
  // was; MidPos is taken as 100 when above.
  void GetGradientArr(std::vector<uint32_t>& gClr, uint32_t inColor, uint32_t outColor, uint8_t MidPos,
                      int32_t gcHeight);
  void GetGradientColors(std::vector<uint32_t>& gClr, uint32_t inColor, uint32_t outColor, int32_t gcHeight);
  void Get渐变映射(std::array<uint32_t, 256>& gClr, uint32_t inColor, uint32_t outColor, uint8_t MidPos);
  // Draws a ramp over 0, 0 .. gpWidth, gpHeight: GSMode 1 vertical bands,
  // 2 horizontal bands, 3 nested boxes, 4 concentric discs; GStep -1 bands
  // of a hundredth of the size (at least 2), others 1 pixel.
  void GradientPlus(plat::HDC hdcGra, int32_t gpWidth, int32_t gpHeight, uint32_t inColor, uint32_t outColor,
                    int32_t GSMode, int16_t GStep);
  // Paints a 256-entry pixel-order table as a strip 256 x gpHeight (GSMode 1).
  void GradientPlus渐变映射(plat::HDC hdcGra, const std::array<uint32_t, 256>& gClr, int32_t gpHeight,
                            int32_t GSMode);

 protected:
  using cDIBFilterFamily::cDIBFilterFamily;

 private:
  float MaxOfTwo(float a, float b) const { return a >= b ? a : b; }
};
