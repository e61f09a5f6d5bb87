// Contour, despeckle and outline: each pixel against its eight neighbours,
// on the process rectangle kept one pixel away from the image's border.
#include "filters/neighbourhood/cDIBFilter_contour.h"

#include <algorithm>

#include "filters/frame/FilterFrame.h"

namespace {

// The working area: the rectangle without the image's outermost rows and
// columns. X0..X1 columns, Y0..Y1 picture rows (top down).
struct Guard {
  // first and last are the storage rows (counted bottom up) of Y1 and Y0.
  int32_t X0, X1, Y0, Y1, first, last;
  bool empty() const { return X0 > X1 || Y0 > Y1; }
};
// Only the sides lying on the image border move in by one; inner sides stay as they are. For
// example, with H = 10, T = 2 and B = 5, Y0 = 2, Y1 = 5, first = 4 and last = 7; with T = 0 and B
// = 9, rows 1 to 8 are used.
Guard GuardArea(const cDIBFilterBase::Area& a) {
  Guard g;
  g.X0 = a.L == 0 ? 1 : a.L;
  g.Y0 = a.T == 0 ? 1 : a.T;
  g.X1 = a.R == a.W - 1 ? a.W - 2 : a.R;
  g.Y1 = a.B == a.H - 1 ? a.H - 2 : a.B;
  g.first = a.H - g.Y1 - 1;
  g.last = a.H - g.Y0 - 1;
  return g;
}

// Gives the bytes per pixel (3 or 4), or 0 for an image without bits or of another depth; callers
// take 0 as the signal to return false.
int32_t Depth(const cDIB& DIB) {
  if (!filt::HasBits(DIB)) return 0;
  const int32_t bits = DIB.ColorBit();
  return bits == 24 || bits == 32 ? bits / 8 : 0;
}

// Largest value of byte ch over C, W, E, S, SW, SE, N and NW (no NE).
inline uint8_t Max8(const uint8_t* c, ptrdiff_t P, ptrdiff_t S) {
  // storage: N is one row up (+S), S one row down (-S)
  uint8_t m = c[0];
  const uint8_t v[7] = {c[-P], c[P], c[-S], c[-S - P], c[-S + P], c[S], c[S - P]};
  for (uint8_t x : v) m = std::max(m, x);
  return m;
}

}  // namespace

bool cDIBFilter_contour::Contour(cDIB& DIB) {
  const int32_t P = Depth(DIB);
  if (!P) return false;
  const Area a = fr.ClampedArea(DIB.Width(), DIB.Height());
  const Guard g = GuardArea(a);
  Run run(fr);
  run.Begin(g.first, g.last);
  const filt::PixelCopy copy(DIB.Rows());
  if (!copy) return false;
  const PixelRows rows = DIB.Rows(), src = copy.Rows();
  const ptrdiff_t S = rows.stride;
  if (!g.empty())
    for (int32_t r = g.first; r <= g.last; ++r) {
      uint8_t* d = rows.Row(r);
      const uint8_t* s = src.Row(r);
      for (int32_t x = g.X0; x <= g.X1; ++x) {
        const ptrdiff_t o = static_cast<ptrdiff_t>(x) * P;
        // Pixels whose fourth byte is 0 are skipped and keep all their bytes.
        if (P == 4 && s[o + 3] == 0) continue;
        for (int ch = 0; ch < 3; ++ch) {
          const uint8_t* c = s + o + ch;
          // Max8 is never below c[0], so the difference lies in 0 to 255. A flat area gives 255;
          // with c = 100 and the brightest neighbour 160, the result is 195.
          d[o + ch] = static_cast<uint8_t>(255 - (Max8(c, P, S) - c[0]));
        }
      }
      run.Row(r);
    }
  run.Close(g.last);
  run.End();
  return true;
}

bool cDIBFilter_contour::Despeckle(cDIB& DIB) {
  const int32_t P = Depth(DIB);
  if (!P) return false;
  const Area a = fr.ClampedArea(DIB.Width(), DIB.Height());
  const Guard g = GuardArea(a);
  // n spans the rows of one pass; the progress range covers two passes.
  const int32_t n = g.Y1 - g.Y0;
  Run run(fr);
  run.Begin(g.Y0, g.Y0 + 2 * n);
  const PixelRows rows = DIB.Rows();
  const ptrdiff_t S = rows.stride;
  // v moves down one for each neighbour more than one below it, and up one for each more than one
  // above it. For example, with v = 100, lo = 90 and hi = 105: 90 < 99 gives 99, then 100 < 105
  // gives 100 again.
  auto step = [](int v, int lo, int hi) {
    if (lo < v - 1) --v;
    if (hi < v - 1) --v;
    if (v + 1 < lo && v < 255) ++v;
    if (v + 1 < hi && v < 255) ++v;
    return static_cast<uint8_t>(v);
  };
  if (!g.empty())
    for (int pass = 0; pass < 2; ++pass) {
      // The work is in place, so pixels already changed in this pass are the neighbours read by
      // later ones. The walk goes upward through storage rows and left to right.
      const ptrdiff_t da = pass == 0 ? -S : -P, db = pass == 0 ? S : P;  // S,N then W,E
      for (int32_t r = g.first, j = 0; r <= g.last; ++r, ++j) {
        uint8_t* d = rows.Row(r);
        for (int32_t x = g.X0; x <= g.X1; ++x) {
          uint8_t* c = d + static_cast<ptrdiff_t>(x) * P;
          if (P == 4 && c[3] == 0) continue;
          for (int ch = 0; ch < 3; ++ch) c[ch] = step(c[ch], c[ch + da], c[ch + db]);
        }
        // The second pass reports from n onward, so progress runs on from the first pass.
        if (fr.ProMod > 0 && (g.Y0 + j) % fr.ProMod == 0) fr.RaiseProgress(g.Y0 + j + pass * n);
      }
    }
  // This final event is raised even when the area is empty.
  fr.RaiseProgress(g.Y0 + 2 * n);
  run.End();
  return true;
}

bool cDIBFilter_contour::Outline(cDIB& DIB, int32_t Level, int32_t Shift) {
  const int32_t P = Depth(DIB);
  if (!P) return false;
  const Area a = fr.ClampedArea(DIB.Width(), DIB.Height());
  const Guard g = GuardArea(a);
  const int32_t n = g.Y1 - g.Y0;
  // The default Level of -50 gives h = 1.
  const float h = static_cast<float>(-Level / 50.0);
  Run run(fr);
  run.Begin(g.Y0, g.Y0 + 2 * n);
  const filt::PixelCopy copy(DIB.Rows());
  if (!copy) return false;
  const PixelRows rows = DIB.Rows(), src = copy.Rows();
  const ptrdiff_t S = rows.stride;
  if (!g.empty()) {
    for (int32_t r = g.first, j = 0; r <= g.last; ++r, ++j) {
      uint8_t* d = rows.Row(r);
      const uint8_t* s = src.Row(r);
      // x counts bytes, so every channel (including a fourth byte) is processed, with no check on
      // a fourth byte here.
      for (int32_t x = g.X0 * P; x < (g.X1 + 1) * P; ++x) {
        const int sum = s[x] + s[x + S] + s[x - S] + s[x - P] + s[x + P];
        // The first pass stores the five-point mean of the copy in the image.
        d[x] = static_cast<uint8_t>((sum + 2) / 5);  // sum / 5 never ends in a half
      }
      if (fr.ProMod > 0 && (g.Y0 + j) % fr.ProMod == 0) fr.RaiseProgress(g.Y0 + j);
    }
  }
  fr.RaiseProgress(g.Y1);
  if (!g.empty()) {
    const double hd = h;
    for (int32_t r = g.first, j = 0; r <= g.last; ++r, ++j) {
      uint8_t* d = rows.Row(r);
      const uint8_t* s = src.Row(r);
      for (int32_t x = g.X0 * P; x < (g.X1 + 1) * P; ++x) {
        // The second pass subtracts h times (brightest neighbour minus the original) from that
        // mean and adds Shift. With the defaults, a mean of 100 and a gap of 30 give 75.
        const int M = Max8(s + x, P, S);
        d[x] = filt::ClampByte(d[x] - hd * (M - s[x]) + Shift);
      }
      if (fr.ProMod > 0 && (g.Y0 + j) % fr.ProMod == 0) fr.RaiseProgress(g.Y0 + j + n);
    }
  }
  fr.RaiseProgress(g.Y0 + 2 * n);
  run.End();
  return true;
}
