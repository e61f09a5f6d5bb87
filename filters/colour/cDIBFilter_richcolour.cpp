// Rich colour: a blurred, more saturated copy laid over the image in soft
// light.
#include "filters/colour/cDIBFilter_richcolour.h"
#include "filters/colour/cDIBFilter_hue.h"
#include "filters/frame/cDIBFilter_mix.h"
#include "filters/neighbourhood/cDIBFilter_blur.h"

#include "filters/frame/FilterFrame.h"

bool cDIBFilter_richcolour::浓郁色彩(cDIB& DIB, int32_t pStyle, int32_t pLight, int16_t pAlpha) {
  if (!filt::HasBits(DIB)) return false;
  cDIB copy;
  plat::HDC dc = DIB.hdc();
  if (!copy.CreateFromHdc(dc, DIB.ColorBit()) || !copy.lpBits()) return false;
  // Each step raises its own events.
  fr.As<cDIBFilter_blur>().模糊(copy, pStyle);
  fr.As<cDIBFilter_hue>().调整色相(copy, 0.0f, static_cast<float>(pLight / 100.0), 0.0f);
  cDIBFilter_mix& mix = fr.As<cDIBFilter_mix>();
  mix.MixStat(11);
  mix.MixLayer(DIB, copy, pAlpha);
  return true;
}
