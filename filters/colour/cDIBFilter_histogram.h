// Gamma, brightness and contrast, and the histogram mappings (stretch,
// normalise, logarithm, square root). The histogram members read the
// rectangle twice and number their progress over both passes.
#pragma once

#include <cstdint>

#include "filters/frame/cDIBFilterBase.h"

class cDIBFilter_histogram : public cDIBFilterFamily {
 public:
  // 255 x (v / 255)^(1 / gamma) per channel; a negative gamma is refused.
  bool GammaRGB(cDIB& DIB, float sGammaR, float sGammaG, float sGammaB);
  // Stretch between the first and last levels whose count exceeds
  // Threshold x the peak: Method 1 the three channels in one histogram, 2
  // each channel on its own, others the luminance. False when there is
  // nothing to stretch.
  bool HistogramStretch(cDIB& DIB, uint8_t Method, float Threshold);
  // Luminance stretch between the 1 % percentiles; false for one flat level.
  bool HistogramNormalize(cDIB& DIB);
  // Luminance curves k ln(Y + 1) and k sqrt(Y) scaled by the brightest level.
  bool HistogramLog(cDIB& DIB);
  bool HistogramRoot(cDIB& DIB);
  bool Light(cDIB& DIB, int32_t Brightness, int32_t Contrast);
  // Always false; does nothing.
  bool Gamma(cDIB& DIB, float sGamma);

 protected:
  using cDIBFilterFamily::cDIBFilterFamily;
};
