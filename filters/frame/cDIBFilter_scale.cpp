// Scaling: nearest pixel, the platform's stretch, bilinear and cubic
// convolution.
#include "filters/frame/cDIBFilter_scale.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "filters/frame/FilterFrame.h"

using filt::ClampByte;

namespace {

// Mode 0: corner-aligned integer mapping; a new row with the same source
// row as the row before copies that row.
struct Nearest {
  std::vector<int32_t> col;
  bool Make(int32_t W, int32_t W2) {
    if (!filt::Allocate(col, static_cast<size_t>(W2))) return false;
    const int64_t Wm = W - 1;
    for (int32_t k = 0; k < W2; ++k) col[k] = static_cast<int32_t>(Wm * k / (W2 - 1));
    return true;
  }
  template <int P>
  void Row(int32_t y, uint8_t* d, const PixelRows& src, int32_t H2, size_t rowBytes) {
    const int32_t sr = static_cast<int32_t>(int64_t{src.height - 1} * y / (H2 - 1));
    if (y > 0 && sr == prev) {
      std::memcpy(d, prevRow, rowBytes);
    } else {
      const uint8_t* s = src.Row(sr);
      uint8_t* p = d;
      for (const int32_t c : col) {
        std::memcpy(p, s + static_cast<ptrdiff_t>(c) * P, P);
        p += P;
      }
    }
    prev = sr;
    prevRow = d;
  }
  int32_t prev = -1;
  const uint8_t* prevRow = nullptr;
};

// Mode 2: bilinear. Each output is gy * (gx*p00 + fx*p10) + fy * (gx*p01 +
// fx*p11) in single precision; the two bracketed row terms are kept per
// source row and reused while consecutive new rows share it.
struct Bilinear {
  std::vector<int32_t> c0, c1;
  std::vector<float> fx, gx, hA, hB;
  float* h0 = nullptr;
  float* h1 = nullptr;
  int32_t have0 = -1, have1 = -1;  // source rows held in h0, h1
  size_t n = 0;

  bool Make(int32_t W, int32_t W2, int32_t P) {
    n = static_cast<size_t>(W2) * P;
    if (!filt::Allocate(c0, W2) || !filt::Allocate(c1, W2) || !filt::Allocate(fx, W2) ||
        !filt::Allocate(gx, W2) || !filt::Allocate(hA, n) || !filt::Allocate(hB, n))
      return false;
    const int32_t Wm = W - 1;
    for (int32_t k = 0; k < W2; ++k) {
      const double X = static_cast<double>(Wm) * k / (W2 - 1);
      const double f = std::floor(X);
      c0[k] = static_cast<int32_t>(f);
      fx[k] = static_cast<float>(X - f);
      gx[k] = 1.0f - fx[k];
      c1[k] = c0[k] < Wm ? c0[k] + 1 : c0[k];
    }
    h0 = hA.data();
    h1 = hB.data();
    return true;
  }
  template <int P>
  void Horiz(const PixelRows& src, int32_t r, float* h) const {
    const uint8_t* s = src.Row(r);
    const size_t W2 = c0.size();
    const int32_t* t0 = c0.data();
    const int32_t* t1 = c1.data();
    const float* f = fx.data();
    const float* g = gx.data();
    for (size_t k = 0; k < W2; ++k, h += P) {
      const uint8_t* a = s + static_cast<ptrdiff_t>(t0[k]) * P;
      const uint8_t* b = s + static_cast<ptrdiff_t>(t1[k]) * P;
      const float gk = g[k], fk = f[k];
      for (int32_t ch = 0; ch < P; ++ch) h[ch] = gk * a[ch] + fk * b[ch];
    }
  }
  template <int P>
  void Row(int32_t y, uint8_t* d, const PixelRows& src, int32_t H2) {
    const int32_t Hm = src.height - 1;
    const double Y = static_cast<double>(Hm) * y / (H2 - 1);
    const double fl = std::floor(Y);
    const int32_t r0 = static_cast<int32_t>(fl);
    // The last new row takes its source row alone; a one-row source has no
    // row above (its weight is 0 there).
    const int32_t r1 = (y == H2 - 1) ? r0 : std::min(r0 + 1, Hm);
    const float fy = static_cast<float>(Y - fl);
    const float gy = 1.0f - fy;
    if (have0 != r0) {
      if (have1 == r0) {
        std::swap(h0, h1);
        std::swap(have0, have1);
      } else {
        Horiz<P>(src, r0, h0);
        have0 = r0;
      }
    }
    if (have1 != r1) {
      if (r1 == have0) std::memcpy(h1, h0, n * sizeof(float));
      else Horiz<P>(src, r1, h1);
      have1 = r1;
    }
    // Locals: the byte stores below may alias any member.
    const float* a = h0;
    const float* b = h1;
    const size_t m = n;
    for (size_t i = 0; i < m; ++i) d[i] = ClampByte(gy * a[i] + fy * b[i]);
  }
};

// Cubic convolution kernel (parameter -1), single precision.
float Cubic(float d) {
  if (d < 1.0f) return d * d * d - 2.0f * d * d + 1.0f;
  if (d < 2.0f) return -d * d * d + 5.0f * d * d - 8.0f * d + 4.0f;
  return 0.0f;
}

// Mode 3: cubic convolution. Vertical sums are worked out once per source
// column for each new row (all channels of a column in one vector; each
// lane is the scalar single-precision sum); each output combines four.
struct CubicScale {
  struct ColW {
    int32_t c[4];
    float w[4];
  };
  struct alignas(16) Sum {
    float v[4];
  };
  std::vector<ColW> cols;
  std::vector<Sum> V;

  bool Make(int32_t W, int32_t W2) {
    if (!filt::Allocate(cols, W2) || !filt::Allocate(V, W)) return false;
    const int32_t Wm = W - 1;
    for (int32_t k = 0; k < W2; ++k) {
      const double X = static_cast<double>(Wm) * k / (W2 - 1);
      const double f = std::floor(X);
      const int32_t c = static_cast<int32_t>(f);
      const float u = static_cast<float>(X - f);
      ColW& cw = cols[k];
      for (int i = 0; i < 4; ++i) cw.c[i] = std::clamp(c - 1 + i, 0, Wm);
      cw.w[0] = Cubic(1.0f + u);
      cw.w[1] = Cubic(u);
      cw.w[2] = Cubic(1.0f - u);
      cw.w[3] = Cubic(2.0f - u);
    }
    return true;
  }
  template <int P>
  void Row(int32_t y, uint8_t* d, const PixelRows& src, int32_t H2) {
    const int32_t W = src.width, Hm = src.height - 1;
    const double Y = static_cast<double>(Hm) * y / (H2 - 1);
    const double f = std::floor(Y);
    const int32_t r = static_cast<int32_t>(f);
    const float t = static_cast<float>(Y - f);
    const __m128 wr0 = _mm_set1_ps(Cubic(1.0f + t)), wr1 = _mm_set1_ps(Cubic(t));
    const __m128 wr2 = _mm_set1_ps(Cubic(1.0f - t)), wr3 = _mm_set1_ps(Cubic(2.0f - t));
    const uint8_t* r0 = src.Row(std::clamp(r - 1, 0, Hm));
    const uint8_t* r1 = src.Row(std::clamp(r, 0, Hm));
    const uint8_t* r2 = src.Row(std::clamp(r + 1, 0, Hm));
    const uint8_t* r3 = src.Row(std::clamp(r + 2, 0, Hm));
    Sum* const vs = V.data();
    for (int32_t x = 0; x < W; ++x) {
      const ptrdiff_t o = static_cast<ptrdiff_t>(x) * P;
      __m128 v = _mm_mul_ps(wr0, filt::Lanes<P>(r0 + o));
      v = _mm_add_ps(v, _mm_mul_ps(wr1, filt::Lanes<P>(r1 + o)));
      v = _mm_add_ps(v, _mm_mul_ps(wr2, filt::Lanes<P>(r2 + o)));
      _mm_store_ps(vs[x].v, _mm_add_ps(v, _mm_mul_ps(wr3, filt::Lanes<P>(r3 + o))));
    }
    for (const ColW& cw : cols) {
      __m128 v = _mm_mul_ps(_mm_set1_ps(cw.w[0]), _mm_load_ps(vs[cw.c[0]].v));
      v = _mm_add_ps(v, _mm_mul_ps(_mm_set1_ps(cw.w[1]), _mm_load_ps(vs[cw.c[1]].v)));
      v = _mm_add_ps(v, _mm_mul_ps(_mm_set1_ps(cw.w[2]), _mm_load_ps(vs[cw.c[2]].v)));
      v = _mm_add_ps(v, _mm_mul_ps(_mm_set1_ps(cw.w[3]), _mm_load_ps(vs[cw.c[3]].v)));
      filt::StoreLanes<P>(d, v);
      d += P;
    }
  }
};

}  // namespace

bool cDIBFilter_scale::DIBScale(cDIB& DIB, int32_t Width, int32_t Height, int32_t ScaleMode) {
  if (!filt::HasBits(DIB)) return false;
  const int32_t bits = DIB.ColorBit();
  if (bits != 24 && bits != 32) return false;
  if (Width <= 1 || Height <= 1 || ScaleMode < ScaleModes::Nearest || ScaleMode > ScaleModes::Cubic) return false;
  const int32_t W = DIB.Width(), H = DIB.Height();
  if (Width == W && Height == H) return true;
  const int32_t P = bits / 8;
  filt::NewImage n;
  n.W = Width;
  n.H = Height;

  if (ScaleMode == ScaleModes::Stretch) {
    // The image's own stretch of the old picture; ProgressBegin (0, 0)
    // comes first, so a size that cannot be made still ends the progress.
    n.events = filt::kBeginBefore | filt::kClose | filt::kEnd;
    n.range = {0, 0};
    return filt::NewImageFrame(fr, DIB, n, [&](const filt::OldPicture& old, cDIB& out, Run&) {
      old.image->Stretch(out.hdc(), 0, 0, 0, 0, W, H, Width, Height);
    });
  }

  // Everything that can fail is had before the new image goes in.
  if (!filt::CanCreate(Width, Height, bits)) return false;
  if (ScaleMode == ScaleModes::Nearest) {
    Nearest m;
    if (!m.Make(W, Width)) return false;
    const size_t rowBytes = static_cast<size_t>(Width) * P;
    return filt::NewImageRows(fr, DIB, n, [&](int32_t y, uint8_t* d, const PixelRows& src) {
      if (P == 4) m.Row<4>(y, d, src, Height, rowBytes);
      else m.Row<3>(y, d, src, Height, rowBytes);
    });
  }
  if (ScaleMode == ScaleModes::Bilinear) {
    Bilinear m;
    if (!m.Make(W, Width, P)) return false;
    return filt::NewImageRows(fr, DIB, n, [&](int32_t y, uint8_t* d, const PixelRows& src) {
      if (P == 4) m.Row<4>(y, d, src, Height);
      else m.Row<3>(y, d, src, Height);
    });
  }
  CubicScale m;
  if (!m.Make(W, Width)) return false;
  return filt::NewImageRows(fr, DIB, n, [&](int32_t y, uint8_t* d, const PixelRows& src) {
    if (P == 4) m.Row<4>(y, d, src, Height);
    else m.Row<3>(y, d, src, Height);
  });
}
