// Fragment: the mean of several copies of the image displaced by one
// distance in evenly spaced directions.
#include "filters/neighbourhood/cDIBFilter_fragment.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "filters/frame/FilterFrame.h"

bool cDIBFilter_fragment::Fragment(cDIB& DIB, int32_t Fragments, int32_t Distance, int32_t Rotation) {
  if (!filt::HasBits(DIB)) return false;
  const int32_t bits = DIB.ColorBit();
  if (bits != 24 && bits != 32) return false;
  const Area a = fr.ClampedArea(DIB.Width(), DIB.Height());
  Run run(fr);
  run.Begin(a.first, a.last);
  const filt::PixelCopy copy(DIB.Rows());
  if (!copy) return false;
  // Fragments is kept to 2 .. 50, which the 50-entry arrays used per row rely on.
  const int32_t F = std::clamp(Fragments, 2, 50), D = std::clamp(Distance, 0, 100);
  const int32_t Rot = std::clamp(Rotation, 0, 360);
  const float step = static_cast<float>(6.2831852 / F);
  const float base = static_cast<float>((Rot - 90) * 3.1415926 / 180);
  // Copy j is shifted by (dx, dy), with dy counted in storage rows. For Fragments 4, Distance 8
  // and Rotation 0 the shifts are (8, 0), (0, -8), (-8, 0) and (0, 8). Distance 0 gives every copy
  // the pixel itself.
  std::vector<int32_t> dx(static_cast<size_t>(F)), dy(static_cast<size_t>(F));
  for (int32_t j = 0; j < F; ++j) {
    const double ang = static_cast<double>(step) * j + base;
    dx[static_cast<size_t>(j)] = filt::RoundI(-D * std::sin(ang));
    dy[static_cast<size_t>(j)] = filt::RoundI(-D * std::cos(static_cast<double>(static_cast<float>(ang))));
  }
  const PixelRows rows = DIB.Rows(), src = copy.Rows();
  const int32_t P = bits / 8;
  for (int32_t r = a.first; r <= a.last; ++r) {
    uint8_t* d = rows.Row(r);
    // Copies whose source row lies in the image.
    const uint8_t* srow[50];
    int32_t sdx[50], m = 0;
    for (int32_t j = 0; j < F; ++j) {
      // Copy j at (x, r) takes its pixel from source (x - dx, r - dy). A copy whose source row
      // lies outside the image is dropped here once per row rather than tested per pixel.
      const int32_t sr = r - dy[static_cast<size_t>(j)];
      if (sr < 0 || sr >= a.H) continue;
      srow[m] = src.Row(sr);
      sdx[m++] = dx[static_cast<size_t>(j)];
    }
    for (int32_t x = a.L; x <= a.R; ++x) {
      uint32_t b = 0, g = 0, rr = 0, cnt = 0;
      for (int32_t j = 0; j < m; ++j) {
        const int32_t sx = x - sdx[j];
        if (sx < 0 || sx >= a.W) continue;
        const uint8_t* p = srow[j] + static_cast<ptrdiff_t>(sx) * P;
        if (P == 4 && p[3] == 0) continue;
        b += p[0];
        g += p[1];
        rr += p[2];
        ++cnt;
      }
      // Each mean covers only the copies that land inside the image and, on 32 bits, are not fully
      // transparent. With no such copy the pixel stays. Division truncates, and alpha is
      // untouched.
      if (cnt == 0) continue;
      uint8_t* o = d + static_cast<ptrdiff_t>(x) * P;
      o[0] = static_cast<uint8_t>(b / cnt);
      o[1] = static_cast<uint8_t>(g / cnt);
      o[2] = static_cast<uint8_t>(rr / cnt);
    }
    run.Row(r);
  }
  run.Close(a.last);
  run.End();
  return true;
}
