// Motion blur: clipped running means along rows or columns, from a copy.
#include "filters/neighbourhood/cDIBFilter_motion.h"

#include "filters/neighbourhood/NeighbourFrame.h"

bool cDIBFilter_motion::运动模糊(cDIB& DIB, int16_t pStyle, int16_t pPOS) {
  if (!filt::HasBits(DIB)) return false;
  const int32_t bits = DIB.ColorBit();
  if (bits != 24 && bits != 32) return false;
  const Area a = fr.ClampedArea(DIB.Width(), DIB.Height());
  Run run(fr);
  run.Begin(a.first, a.last);
  const int64_t r = std::max<int16_t>(pStyle, 0);  // a negative half-length blurs nothing
  if (pPOS == 0 || pPOS == 1) {
    const filt::PixelCopy copy(DIB.Rows());
    if (!copy) return false;  // image unchanged; the run raises ProgressEnd
    if (pPOS == 0)
      filt::RowMeans(copy.Rows(), DIB.Rows(), a.first, a.last, a.L, a.R, r, bits / 8);
    else if (!filt::ColumnMeans(copy.Rows(), DIB.Rows(), a.first, a.last, a.L, a.R, r, bits / 8))
      return false;
  }
  run.End();
  return true;
}
