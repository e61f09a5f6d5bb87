// Scaling: nearest pixel, the platform's stretch, bilinear and cubic
// convolution.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "filters/frame/FilterFrame.h"
#include "platform/gdi/gdi_core.h"

using filt::ClampByte;

namespace {

// Mode 0: corner-aligned integer mapping.
template <int P>
void ScaleNearest(const PixelRows& src, const PixelRows& dst, cDIBFilter::Run& run) {
  const int64_t Wm = src.width - 1, Hm = src.height - 1;
  const int32_t W2 = dst.width, H2 = dst.height;
  std::vector<int32_t> col(static_cast<size_t>(W2));
  for (int32_t k = 0; k < W2; ++k) col[k] = static_cast<int32_t>(Wm * k / (W2 - 1));
  int32_t prev = -1;
  for (int32_t y = 0; y < H2; ++y) {
    const int32_t sr = static_cast<int32_t>(Hm * y / (H2 - 1));
    uint8_t* d = dst.Row(y);
    if (y > 0 && sr == prev) {
      std::memcpy(d, dst.Row(y - 1), static_cast<size_t>(dst.stride));
    } else {
      const uint8_t* s = src.Row(sr);
      for (int32_t k = 0; k < W2; ++k, d += P) std::memcpy(d, s + static_cast<ptrdiff_t>(col[k]) * P, P);
    }
    prev = sr;
    run.Row(y);
  }
}

// Mode 2: bilinear. Each output is gy * (gx*p00 + fx*p10) + fy * (gx*p01 +
// fx*p11) in single precision; the two bracketed row terms are kept per
// source row and reused while consecutive new rows share it.
void ScaleBilinear(const PixelRows& src, const PixelRows& dst, int32_t P, cDIBFilter::Run& run) {
  const int32_t Wm = src.width - 1, Hm = src.height - 1;
  const int32_t W2 = dst.width, H2 = dst.height;
  std::vector<int32_t> c0(W2), c1(W2);
  std::vector<float> fx(W2), gx(W2);
  for (int32_t k = 0; k < W2; ++k) {
    const double X = static_cast<double>(Wm) * k / (W2 - 1);
    const double f = std::floor(X);
    c0[k] = static_cast<int32_t>(f);
    fx[k] = static_cast<float>(X - f);
    gx[k] = 1.0f - fx[k];
    c1[k] = c0[k] < Wm ? c0[k] + 1 : c0[k];
  }
  const size_t n = static_cast<size_t>(W2) * P;
  std::vector<float> hA(n), hB(n);
  float* h0 = hA.data();
  float* h1 = hB.data();
  int32_t have0 = -1, have1 = -1;  // source rows held in h0, h1
  auto horiz = [&](int32_t r, float* h) {
    const uint8_t* s = src.Row(r);
    for (int32_t k = 0; k < W2; ++k) {
      const uint8_t* a = s + static_cast<ptrdiff_t>(c0[k]) * P;
      const uint8_t* b = s + static_cast<ptrdiff_t>(c1[k]) * P;
      for (int32_t ch = 0; ch < P; ++ch) h[k * P + ch] = gx[k] * a[ch] + fx[k] * b[ch];
    }
  };
  for (int32_t y = 0; y < H2; ++y) {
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
        horiz(r0, h0);
        have0 = r0;
      }
    }
    if (have1 != r1) {
      if (r1 == have0) {
        std::memcpy(h1, h0, n * sizeof(float));
      } else {
        horiz(r1, h1);
      }
      have1 = r1;
    }
    uint8_t* d = dst.Row(y);
    for (size_t i = 0; i < n; ++i) d[i] = ClampByte(gy * h0[i] + fy * h1[i]);
    run.Row(y);
  }
}

// Cubic convolution kernel (parameter -1), single precision.
float Cubic(float d) {
  if (d < 1.0f) return d * d * d - 2.0f * d * d + 1.0f;
  if (d < 2.0f) return -d * d * d + 5.0f * d * d - 8.0f * d + 4.0f;
  return 0.0f;
}

// Mode 3: cubic convolution. Vertical sums are worked out once per source
// column for each new row (all channels of a column in one vector; each
// lane is the scalar single-precision sum); each output combines four.
template <int P>
void ScaleCubic(const PixelRows& src, const PixelRows& dst, cDIBFilter::Run& run) {
  const int32_t W = src.width, Wm = src.width - 1, Hm = src.height - 1;
  const int32_t W2 = dst.width, H2 = dst.height;
  struct ColW {
    int32_t c[4];
    float w[4];
  };
  std::vector<ColW> cols(W2);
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
  struct alignas(16) Sum {
    float v[4];
  };
  std::vector<Sum> V(static_cast<size_t>(W));
  for (int32_t y = 0; y < H2; ++y) {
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
    for (int32_t x = 0; x < W; ++x) {
      const ptrdiff_t o = static_cast<ptrdiff_t>(x) * P;
      __m128 v = _mm_mul_ps(wr0, filt::Lanes<P>(r0 + o));
      v = _mm_add_ps(v, _mm_mul_ps(wr1, filt::Lanes<P>(r1 + o)));
      v = _mm_add_ps(v, _mm_mul_ps(wr2, filt::Lanes<P>(r2 + o)));
      _mm_store_ps(V[x].v, _mm_add_ps(v, _mm_mul_ps(wr3, filt::Lanes<P>(r3 + o))));
    }
    uint8_t* d = dst.Row(y);
    for (int32_t k = 0; k < W2; ++k, d += P) {
      const ColW& cw = cols[k];
      __m128 v = _mm_mul_ps(_mm_set1_ps(cw.w[0]), _mm_load_ps(V[cw.c[0]].v));
      v = _mm_add_ps(v, _mm_mul_ps(_mm_set1_ps(cw.w[1]), _mm_load_ps(V[cw.c[1]].v)));
      v = _mm_add_ps(v, _mm_mul_ps(_mm_set1_ps(cw.w[2]), _mm_load_ps(V[cw.c[2]].v)));
      v = _mm_add_ps(v, _mm_mul_ps(_mm_set1_ps(cw.w[3]), _mm_load_ps(V[cw.c[3]].v)));
      filt::StoreLanes<P>(d, v);
    }
    run.Row(y);
  }
}

// Mode 1 at 32 bits: the alpha painting's nearest-neighbour sampling
// (destination column d takes source column floor((2d+1) sw / (2 dw)),
// rows likewise from the top) onto a transparent image, which copies each
// pixel and leaves pixels of alpha 0 all zero.
void StretchAlpha32(const PixelRows& src, const PixelRows& dst) {
  const int64_t sw = src.width, sh = src.height, dw = dst.width, dh = dst.height;
  std::vector<int32_t> col(static_cast<size_t>(dw));
  for (int64_t d = 0; d < dw; ++d) col[d] = static_cast<int32_t>((2 * d + 1) * sw / (2 * dw));
  for (int64_t dy = 0; dy < dh; ++dy) {
    const int32_t sy = static_cast<int32_t>((2 * dy + 1) * sh / (2 * dh));
    const uint8_t* s = src.PicRow(sy);
    uint8_t* d = dst.PicRow(static_cast<int32_t>(dy));
    for (int64_t k = 0; k < dw; ++k, d += 4) {
      const uint8_t* p = s + static_cast<ptrdiff_t>(col[k]) * 4;
      if (p[3] == 0) std::memset(d, 0, 4);
      else std::memcpy(d, p, 4);
    }
  }
}

}  // namespace

bool cDIBFilter::DIBScale(cDIB& DIB, int32_t Width, int32_t Height, int32_t ScaleMode) {
  if (!filt::HasBits(DIB)) return false;
  const int32_t bits = DIB.ColorBit();
  if (bits != 24 && bits != 32) return false;
  if (Width <= 1 || Height <= 1 || ScaleMode < 0 || ScaleMode > 3) return false;
  const int32_t W = DIB.Width(), H = DIB.Height();
  if (Width == W && Height == H) return true;
  if (!filt::CanCreate(Width, Height, bits)) return false;
  const int32_t P = bits / 8;

  Run run(*this);
  if (ScaleMode == 1) {
    run.Begin(0, 0);
    filt::Rebuild rb(DIB);
    if (!rb.Create(Width, Height, -1)) return false;  // ProgressEnd by run
    const PixelRows old = rb.Old();
    if (bits == 32) {
      StretchAlpha32(old, DIB.Rows());
    } else {
      plat::HDC dc = DIB.hdc();
      const bool grows = W < Width || H < Height;
      plat::SetStretchBltMode(dc, grows ? plat::COLORONCOLOR : plat::HALFTONE);
      plat::BITMAPINFO bmi{};
      bmi.bmiHeader.biSize = 40;
      bmi.bmiHeader.biWidth = W;
      bmi.bmiHeader.biHeight = H;
      bmi.bmiHeader.biPlanes = 1;
      bmi.bmiHeader.biBitCount = 24;
      plat::StretchDIBits(dc, 0, 0, Width, Height, 0, 0, W, H, old.bits, &bmi,
                          plat::DIB_RGB_COLORS, plat::SRCCOPY);
    }
    run.Close(0);
    run.End();
    return true;
  }

  filt::Rebuild rb(DIB);
  if (!rb.Create(Width, Height, -1)) return false;
  run.Begin(0, Height - 1);
  mDataPtr::MapDataPointers();
  const PixelRows src = rb.Old(), dst = DIB.Rows();
  if (ScaleMode == 0) {
    if (P == 4) ScaleNearest<4>(src, dst, run);
    else ScaleNearest<3>(src, dst, run);
  } else if (ScaleMode == 2) {
    ScaleBilinear(src, dst, P, run);
  } else if (P == 4) {
    ScaleCubic<4>(src, dst, run);
  } else {
    ScaleCubic<3>(src, dst, run);
  }
  run.Close(Height - 1);
  run.End();
  return true;
}
