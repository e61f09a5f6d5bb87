// Unsharp mask: the box blur in place, then every byte pushed away from its
// blurred value through a 256 x 256 table.
#include "filters/neighbourhood/cDIBFilter_unsharp.h"
#include "filters/neighbourhood/cDIBFilter_blur.h"

#include <cmath>
#include <cstdlib>

#include "filters/frame/FilterFrame.h"

bool cDIBFilter_unsharp::UnsharpMask(cDIB& DIB, int32_t Radius, int32_t Amount, int32_t Threshold) {
  if (!filt::HasBits(DIB)) return false;
  const int32_t bits = DIB.ColorBit();
  if (bits != 24 && bits != 32) return false;
  const Area a = fr.ClampedArea(DIB.Width(), DIB.Height());
  Run run(fr);
  run.Begin(a.first, a.first + 2 * (a.last - a.first));
  const filt::PixelCopy saved(DIB.Rows());
  std::unique_ptr<uint8_t[]> T(new (std::nothrow) uint8_t[65536]);
  if (!saved || !T) return false;  // nothing written yet; the run raises ProgressEnd
  {
    // The blur raises no begin or end of its own; the value found is kept.
    Silence quiet(fr);
    fr.As<cDIBFilter_blur>().模糊(DIB, Radius);
  }
  const double amt = Amount / 100.0;
  for (int b = 0; b < 256; ++b)
    for (int o = 0; o < 256; ++o) {
      const int d = o - b;
      T[static_cast<size_t>(b << 8 | o)] =
          std::abs(d) >= Threshold ? filt::ClampByte(std::nearbyint(amt * d + o)) : static_cast<uint8_t>(o);
    }
  const PixelRows rows = DIB.Rows(), src = saved.Rows();
  const int32_t P = bits / 8, n = bits == 24 ? a.w() * 3 : a.w() * 4;
  const uint8_t* t = T.get();
  for (int32_t r = a.first; r <= a.last; ++r) {
    uint8_t* d = rows.Row(r) + static_cast<ptrdiff_t>(a.L) * P;
    const uint8_t* s = src.Row(r) + static_cast<ptrdiff_t>(a.L) * P;
    for (int32_t k = 0; k < n; ++k) d[k] = t[d[k] << 8 | s[k]];
    if (fr.ProMod > 0 && r % fr.ProMod == 0) fr.RaiseProgress(r + (a.last - a.first));
  }
  fr.RaiseProgress(a.first + 2 * (a.last - a.first));
  run.End();
  return true;
}
