// Tile reflection: the picture seen through a rotated grid of square glass
// tiles anchored at the image's centre; each pixel the mean of 18 samples.
#include "filters/frame/cDIBFilter_tile.h"

#include <cmath>
#include <cstring>

#include "filters/frame/FilterFrame.h"
#include "filters/frame/Tangent.h"

namespace {

constexpr double kPi = 3.14159265358979;
constexpr int kSamples = 18;

// Integer part (towards zero) of a position, clamped to 0..hi; positions
// beyond the 32-bit range (or NaN) go to the nearer edge.
inline int32_t TruncClamp(float v, int32_t hi) {
  v = v > 0.0f ? v : 0.0f;  // NaN goes to 0 too
  v = v < static_cast<float>(hi) ? v : static_cast<float>(hi);
  return static_cast<int32_t>(v);
}

// The rows of one pixel size P (3 or 4 bytes); inlined into the two entry
// points below, which are built for AVX2 and for plain x86-64 (a function
// template cannot carry target_clones on every compiler).
template <int P>
[[gnu::always_inline]] inline void TileRows(cDIBFilterBase::Run& run, const PixelRows& rows, const PixelRows& src,
                                            const cDIBFilterBase::Area& a, float sn, float cs, float scale, float k,
                                            float hw, float hh, const float* ax, const float* ay) {
  const int32_t Wm = src.width - 1, Hm = src.height - 1;
  const double dk = k;
  for (int32_t i = a.first; i <= a.last; ++i) {
    const float y = static_cast<float>(i) - hh;
    uint8_t* d = rows.Row(i) + static_cast<ptrdiff_t>(a.L) * P;
    // The row parts of s and t, per sample.
    float ys[kSamples], yc[kSamples];
    for (int n = 0; n < kSamples; ++n) {
      ys[n] = (y - ay[n]) * sn;
      yc[n] = (y - ay[n]) * cs;
    }
    for (int32_t x = a.L; x <= a.R; ++x, d += P) {
      const float u = static_cast<float>(x) - hw;
      // Positions first (a loop the compiler vectorises), then the sums.
      int32_t cols[kSamples], rws[kSamples];
      for (int n = 0; n < kSamples; ++n) {
        const float ux = u + ax[n];
        float s = ux * cs + ys[n];
        s = static_cast<float>(static_cast<double>(s) + dk * filt::Tan(static_cast<double>(scale * s)));
        float t = -ux * sn + yc[n];
        t = static_cast<float>(static_cast<double>(t) + dk * filt::Tan(static_cast<double>(scale * t)));
        cols[n] = TruncClamp(s * cs - t * sn + hw, Wm);
        rws[n] = TruncClamp(t * cs + s * sn + hh, Hm);
      }
      uint32_t sb = 0, sg = 0, sr = 0;
      for (int n = 0; n < kSamples; ++n) {
        const uint8_t* p = src.Row(rws[n]) + static_cast<ptrdiff_t>(cols[n]) * P;
        sb += p[0];
        sg += p[1];
        sr += p[2];
      }
      d[0] = filt::ClampByte(static_cast<double>(sb) / kSamples);
      d[1] = filt::ClampByte(static_cast<double>(sg) / kSamples);
      d[2] = filt::ClampByte(static_cast<double>(sr) / kSamples);
    }
    run.Row(i);
  }
}

__attribute__((target_clones("avx2", "default"))) void TileRows3(cDIBFilterBase::Run& run, const PixelRows& rows,
    const PixelRows& src, const cDIBFilterBase::Area& a, float sn, float cs, float scale, float k, float hw, float hh,
    const float* ax, const float* ay) {
  TileRows<3>(run, rows, src, a, sn, cs, scale, k, hw, hh, ax, ay);
}

__attribute__((target_clones("avx2", "default"))) void TileRows4(cDIBFilterBase::Run& run, const PixelRows& rows,
    const PixelRows& src, const cDIBFilterBase::Area& a, float sn, float cs, float scale, float k, float hw, float hh,
    const float* ax, const float* ay) {
  TileRows<4>(run, rows, src, a, sn, cs, scale, k, hw, hh, ax, ay);
}

}  // namespace

bool cDIBFilter_tile::TileReflection(cDIB& DIB, int32_t nAngle, int32_t nSquareSize, int32_t nCurvature) {
  if (!filt::HasBits(DIB)) return false;
  const int32_t bits = DIB.ColorBit();
  if (bits != 24 && bits != 32) return false;
  const Area a = fr.ClampedArea(DIB.Width(), DIB.Height());
  Run run(fr);
  run.Begin(a.first, a.last);
  mDataPtr::MapDataPointers();

  const int32_t ang = nAngle < -45 ? -45 : (nAngle > 45 ? 45 : nAngle);
  const float A = static_cast<float>(ang * kPi / 180.0);
  const float sn = static_cast<float>(std::sin(static_cast<double>(A)));
  const float cs = static_cast<float>(std::cos(static_cast<double>(A)));
  const int32_t size = nSquareSize < 2 ? 2 : (nSquareSize > 200 ? 200 : nSquareSize);
  const float scale = static_cast<float>(kPi / size);
  int32_t c = nCurvature < -20 ? -20 : (nCurvature > 20 ? 20 : nCurvature);
  if (c == 0) c = 1;
  const float k = static_cast<float>((c < 0 ? -1.0 : 1.0) * (c * c / 10.0));
  const float hw = static_cast<float>(DIB.Width()) * 0.5f, hh = static_cast<float>(DIB.Height()) * 0.5f;
  float ax[kSamples], ay[kSamples];
  for (int n = 0; n < kSamples; ++n) {
    const float q = static_cast<float>(4 * n) / 17.0f;
    const float fx = q - std::trunc(q);
    const float fy = static_cast<float>(n) / 17.0f;
    ax[n] = fx * cs + fy * sn;
    ay[n] = fy * cs - fx * sn;
  }
  const filt::PixelCopy copy(DIB.Rows());
  if (!copy) return false;
  if (bits == 32) TileRows4(run, DIB.Rows(), copy.Rows(), a, sn, cs, scale, k, hw, hh, ax, ay);
  else TileRows3(run, DIB.Rows(), copy.Rows(), a, sn, cs, scale, k, hw, hh, ax, ay);
  run.Close(a.last);
  run.End();
  return true;
}
