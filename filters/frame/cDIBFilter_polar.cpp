// Polar coordinates: the process rectangle mapped between rectangular and
// polar form, with the clamped bilinear or the nearest sample.
#include "filters/frame/cDIBFilter_polar.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "filters/frame/ClampedSample.h"
#include "filters/frame/FilterFrame.h"

namespace {

constexpr float kPi = 3.1415927f;

// The rectangle's pixels, W' x H', as a block of their own (storage row 0 =
// the rectangle's bottom row).
struct RectCopy {
  std::unique_ptr<uint8_t[]> data;
  filt::SampleBlock block;
};

// Copies the W' x H' rectangle into a private buffer of its own, so that PolarRows reads unchanged
// pixels while it writes the result into the same rows; it returns false if the buffer cannot be
// allocated.
bool CopyRect(const PixelRows& rows, const cDIBFilterBase::Area& a, int32_t P, RectCopy& out) {
  const int32_t W = a.w(), H = a.h();
  const size_t stride = static_cast<size_t>(W) * P;
  out.data.reset(new (std::nothrow) uint8_t[stride * static_cast<size_t>(H)]);
  if (!out.data) return false;
  // Copy row s is picture row a.first + s, from column a.L onwards.
  for (int32_t s = 0; s < H; ++s)
    std::memcpy(out.data.get() + s * stride, rows.Row(a.first + s) + static_cast<ptrdiff_t>(a.L) * P, stride);
  // block points into data, so it is valid only while this RectCopy lives.
  out.block.bits = out.data.get();
  out.block.stride = static_cast<ptrdiff_t>(stride);
  out.block.W = W;
  out.block.H = H;
  return true;
}

template <int P>
inline void Nearest(const filt::SampleBlock& s, float col, float row, uint8_t* d) {
  // col and row are already the floored column and storage row.
  int32_t c, r;
  // A NaN coordinate fails `>= 0` and clamps to 0 as well.
  if (!(col >= 0.0f)) c = 0;
  else c = col > static_cast<float>(s.W - 1) ? s.W - 1 : static_cast<int32_t>(col);
  if (!(row >= 0.0f)) r = 0;
  else r = row > static_cast<float>(s.H - 1) ? s.H - 1 : static_cast<int32_t>(row);
  std::memcpy(d, s.bits + r * s.stride + static_cast<ptrdiff_t>(c) * P, P);
}

template <int P>
void PolarRows(cDIBFilterBase::Run& run, const PixelRows& rows, const cDIBFilterBase::Area& a,
               const filt::SampleBlock& src, int32_t pMode, bool bilinear) {
  const int32_t W = a.w(), H = a.h();
  const float fW = static_cast<float>(W), fH = static_cast<float>(H);
  const float cx = fW / 2.0f, cy = fH / 2.0f;
  // These scale the longer axis down so that distances are measured on a square; W'=200, H'=100
  // gives kx=0.5 and ky=1.
  const float kx = H < W ? fH / fW : 1.0f;
  const float ky = H < W ? 1.0f : fW / fH;
  // Column x stands for angle x / g = 2πx / W', so the width spans one full turn; with W'=200,
  // column 50 gives π/2.
  const float g = (fW / 2.0f) / kPi;
  auto sample = [&](float u, float w, uint8_t* d) {
    if (bilinear) filt::ClampedBilinear<P>(src, u, w, d);
    else Nearest<P>(src, std::floor(u), w, d);
  };

  // What depends on the column alone.
  std::vector<float> colDx(static_cast<size_t>(W)), colSin, colCos;
  for (int32_t x = 0; x < W; ++x) colDx[x] = std::fabs(cx - static_cast<float>(x)) * kx;
  if (pMode == 1) {
    colSin.resize(static_cast<size_t>(W));
    colCos.resize(static_cast<size_t>(W));
    for (int32_t x = 0; x < W; ++x) {
      const float t = static_cast<float>(x) / g;
      colSin[x] = static_cast<float>(std::sin(static_cast<double>(t)));
      colCos[x] = static_cast<float>(std::cos(static_cast<double>(t)));
    }
  }
  // Mode 0: the angle of column x depends on |cx - x| only, so the mirrored
  // column (W' - x) shares it.
  std::vector<double> rowAtan(static_cast<size_t>(W) + 1);

  // Storage row s is written, and y counts rows from the top of the rectangle.
  for (int32_t s = 0; s < H; ++s) {
    const int32_t y = H - 1 - s;
    float yp = static_cast<float>(y);
    // When H' is even, one row lies exactly on cy (H'=100: row 50). It is taken as row 49, which
    // keeps dy above zero, so colDx/dy never divides by zero.
    if (yp == cy) yp = cy - 1.0f;
    uint8_t* d = rows.Row(a.first + s) + static_cast<ptrdiff_t>(a.L) * P;
    if (pMode == 0) {
      const float dy = std::fabs(cy - yp) * ky;
      const double g2 = g;
      for (int32_t x = 0; x < W; ++x) {
        const int32_t m = W - x;  // the mirror column, same |cx - x|
        // Columns above the middle reuse the atan of their mirror column, which was already set
        // earlier in the same pass.
        if (m < x && m >= 0) rowAtan[x] = rowAtan[m];
        else rowAtan[x] = std::atan(static_cast<double>(colDx[x] / dy));
      }
      for (int32_t x = 0; x < W; ++x, d += P) {
        const float dx = colDx[x];
        const double at = g2 * rowAtan[x];
        const float fx = static_cast<float>(x);
        float u;
        // The side of the centre in x and y picks which quarter of the source width the angle maps
        // into.
        if (fx < cx) u = yp < cy ? static_cast<float>(at) : static_cast<float>(cx - at);
        else u = yp > cy ? static_cast<float>(cx + at) : static_cast<float>(fW - at);
        // This is twice the scaled distance from the centre, so a radius of H'/2 reaches the full
        // height.
        const float v = 2.0f * std::sqrt(dx * dx + dy * dy) / ky;
        // The source block stores its bottom row first, so the distance from the top is turned
        // into a storage row.
        if (bilinear) sample(u, (fH - 1.0f) - v, d);
        else Nearest<P>(src, std::floor(u), (fH - 1.0f) - std::floor(v), d);
      }
    } else {
      const float r = yp;
      for (int32_t x = 0; x < W; ++x, d += P) {
        // The row index acts as the radius and the column's precomputed angle gives the direction
        // about the centre.
        const float u = cx - r * colSin[x] * ky / (2.0f * kx);
        const float q = cy - r * colCos[x] / 2.0f;
        if (bilinear) sample(u, (fH - 1.0f) - q, d);
        else Nearest<P>(src, std::floor(u), (fH - 1.0f) - std::floor(q), d);
      }
    }
    // The row is reported to the run only after all of its pixels are written.
    run.Row(a.first + s);
  }
}

bool Polar(cDIBFilterBase& f, cDIB& DIB, int32_t pMode, bool bilinear) {
  if (!filt::HasBits(DIB)) return false;
  const int32_t bits = DIB.ColorBit();
  if (bits != 24 && bits != 32) return false;
  const cDIBFilterBase::Area a = f.ClampedArea(DIB.Width(), DIB.Height());
  cDIBFilterBase::Run run(f);
  run.Begin(a.first, a.last);
  mDataPtr::MapDataPointers();
  // For any other pMode the run still begins and ends and true is returned, but no pixel changes.
  if (pMode == 0 || pMode == 1) {
    RectCopy copy;
    if (!CopyRect(DIB.Rows(), a, bits / 8, copy)) return false;
    if (bits == 32) PolarRows<4>(run, DIB.Rows(), a, copy.block, pMode, bilinear);
    else PolarRows<3>(run, DIB.Rows(), a, copy.block, pMode, bilinear);
  }
  run.Close(a.last);
  run.End();
  return true;
}

}  // namespace

// Both members share Polar and differ only in the bilinear flag.
bool cDIBFilter_polar::极坐标_双线性插值(cDIB& DIB, int32_t pMode) { return Polar(fr, DIB, pMode, true); }

bool cDIBFilter_polar::极坐标(cDIB& DIB, int32_t pMode) { return Polar(fr, DIB, pMode, false); }
