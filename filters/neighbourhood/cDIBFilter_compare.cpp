// Likeness of two images: the share of their common area whose colours lie
// within a U*V*W* distance of 85, scaled by the second image's area.
#include "filters/neighbourhood/cDIBFilter_compare.h"
#include "filters/colour/cDIBFilter_colourmodel.h"

#include "filters/neighbourhood/NeighbourFrame.h"

namespace {

// The image at 24 bits (unchanged when it already is, or cannot be had).
void To24(cDIB& DIB) {
  if (DIB.ColorBit() == 24) return;
  cDIB t;
  if (t.CreateFromHdc(DIB.hdc(), 24) && t.lpBits()) DIB.SwapImage(t);
}

}  // namespace

float cDIBFilter_compare::比较图像(cDIB& sDIB, cDIB& dDIB) {
  if (!filt::HasBits(sDIB) || !filt::HasBits(dDIB)) return 0;
  const uint32_t t0 = filt::NowMs();
  To24(sDIB);
  To24(dDIB);
  if (sDIB.ColorBit() != 24 || dDIB.ColorBit() != 24) return 0;
  const int32_t w = std::min(sDIB.Width(), dDIB.Width()), h = std::min(sDIB.Height(), dDIB.Height());
  const int32_t common = w * h, area = dDIB.Width() * dDIB.Height();
  const float threshold = 85;
  float matches = 0;  // a float count, as the figure has always been kept
  const PixelRows s = sDIB.Rows(), d = dDIB.Rows();
  const cDIBFilter_colourmodel& uvw = fr.As<cDIBFilter_colourmodel>();
  for (int32_t m = 0; m < h; ++m) {
    const uint8_t *ps = s.Row(m), *pd = d.Row(m);
    for (int32_t x = 0; x < w; ++x, ps += 3, pd += 3)
      if (uvw.qULCS_RGB(pd[2], pd[1], pd[0], ps[2], ps[1], ps[0]) <= threshold) matches += 1;
  }
  const float ratio = static_cast<float>((static_cast<double>(area) / common) * (matches / static_cast<double>(common)));
  // Only the closing event: no ProgressBegin, and ProgressEnd unless disabled.
  if (!fr.DisableProgress) fr.RaiseProgressEnd(static_cast<int32_t>(filt::NowMs() - t0));
  return ratio * 100;
}
