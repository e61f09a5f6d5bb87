// Rich colour: a blurred, more saturated copy laid over the image in soft
// light.
#include "filters/frame/FilterFrame.h"

bool cDIBFilter::浓郁色彩(cDIB& DIB, int32_t pStyle, int32_t pLight, int16_t pAlpha) {
  if (!filt::HasBits(DIB)) return false;
  cDIB copy;
  plat::HDC dc = DIB.hdc();
  if (!copy.CreateFromHdc(dc, DIB.ColorBit()) || !copy.lpBits()) return false;
  // Each step raises its own events.
  模糊(copy, pStyle);
  调整色相(copy, 0.0f, static_cast<float>(pLight / 100.0), 0.0f);
  MixStat(11);
  MixLayer(DIB, copy, pAlpha);
  return true;
}
