// Skin-tone smoothing: skin-coloured pixels blended with a blurred copy.
#include "filters/neighbourhood/cDIBFilter_skin.h"
#include "filters/neighbourhood/cDIBFilter_blur.h"

#include "filters/neighbourhood/NeighbourFrame.h"

namespace {

// The skin region in the plane of the chromaticities r = R / sum and
// g = G / sum, with the channel-order test read as R > G and B below 255.
bool IsSkin(int32_t R, int32_t G, int32_t B) {
  if (!(R > G && B < 255) || R - G < 5) return false;
  const double sum = R + G + B;
  const float r = static_cast<float>(R / sum);
  const double g = G / sum;
  const double f1 = -1.376 * r * r + 1.0743 * r + 0.2;
  const float f2 = static_cast<float>(-0.776 * r * r + 0.5601 * r + 0.18);
  const float w = static_cast<float>((r - 0.33) * (r - 0.33) + (g - 0.33) * (g - 0.33));
  return g < f1 && g > f2 && w > 0.001f;
}

// A same-depth copy of the image blurred with radius 5 inside the process
// rectangle; false when it cannot be made.
bool BlurredCopy(cDIBFilterBase& f, const cDIB& DIB, cDIB& copy) {
  if (!copy.Create(DIB.Width(), DIB.Height(), DIB.ColorBit(), -1) || !copy.lpBits()) return false;
  std::memcpy(copy.lpBits(), DIB.lpBits(), static_cast<size_t>(DIB.widthBytes()) * static_cast<size_t>(DIB.Height()));
  cDIBFilterBase::Silence quiet(f);
  return f.As<cDIBFilter_blur>().模糊(copy, 5);
}

}  // namespace

bool cDIBFilter_skin::正规化RGB(cDIB& DIB, float pStyle) {
  if (!filt::HasBits(DIB)) return false;
  if (DIB.ColorBit() != 32) {
    cDIB wide;
    if (!wide.CreateFromHdc(DIB.hdc(), 32) || !wide.lpBits()) return false;  // image unchanged
    DIB.SwapImage(wide);
  }
  cDIB copy;
  if (!BlurredCopy(fr, DIB, copy)) return false;
  const PixelRows img = DIB.Rows(), blur = copy.Rows();
  const double keep = pStyle, take = 1.0 - static_cast<double>(pStyle);
  for (int32_t m = 0; m < img.height; ++m) {
    uint8_t* p = img.Row(m);
    const uint8_t* q = blur.Row(m);
    for (int32_t x = 0; x < img.width; ++x, p += 4, q += 4) {
      if (!IsSkin(p[2], p[1], p[0])) continue;
      for (int ch = 0; ch < 3; ++ch) p[ch] = filt::ClampByte(q[ch] * take + p[ch] * keep);
    }
  }
  return false;
}

bool cDIBFilter_skin::正规化RGB2(cDIB& DIB, float /*pStyle*/) {
  if (!filt::HasBits(DIB)) return false;
  if (DIB.ColorBit() != 24 && DIB.ColorBit() != 32) return false;
  const Area a = fr.ClampedArea(DIB.Width(), DIB.Height());
  Run run(fr);
  run.Begin(a.first, a.last);
  cDIB copy;
  if (!BlurredCopy(fr, DIB, copy)) return false;
  run.End();
  return true;
}

bool cDIBFilter_skin::去噪点(cDIB& /*DIB*/, int32_t /*Tolerance*/) { return false; }
