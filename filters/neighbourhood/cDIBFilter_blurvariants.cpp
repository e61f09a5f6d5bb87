// The fixed 3 x 3 blur and the earlier ways of computing a box blur.
#include "filters/neighbourhood/cDIBFilter_blurvariants.h"

#include <cmath>
#include <cstring>

#include "filters/neighbourhood/NeighbourFrame.h"

namespace {

// (2 p + 1) squared with the base in 16 bits.
int32_t ThreeByThreeDivisor(int16_t p) {
  const int16_t base = static_cast<int16_t>(2 * p + 1);
  return filt::RoundI(static_cast<double>(base) * static_cast<double>(base));
}

// Inner 3 x 3 sums over storage rows mf .. ml and columns xl .. xr of the
// copy, each divided by D and rounded (sums too large for a byte: 255).
// Channels 0 .. nch - 1 of each pixel are written.
void Inner3x3(const PixelRows& src, const PixelRows& dst, int32_t mf, int32_t ml, int32_t xl, int32_t xr, int32_t P,
              int nch, int32_t D, cDIBFilterBase::Run& run) {
  std::vector<uint8_t> q(9 * 255 + 1);
  for (size_t s = 0; s < q.size(); ++s) q[s] = filt::ClampByte(static_cast<double>(s) / D);
  // With every channel written, the table is replaced by a multiply when
  // one reproduces it for every sum: (s + half) * mul >> 24.
  uint32_t mul = 0, half = 0;
  if (nch == P && D > 0) {
    half = static_cast<uint32_t>((D - 1) / 2);
    mul = static_cast<uint32_t>(((uint64_t{1} << 24) + static_cast<uint64_t>(D) - 1) / static_cast<uint64_t>(D));
    for (uint32_t s = 0; s < q.size() && mul != 0; ++s) {
      const uint64_t prod = static_cast<uint64_t>(s + half) * mul;  // must fit in 32 bits
      if (prod > UINT32_MAX || (prod >> 24) != q[s]) mul = 0;
    }
  }
  if (xl > xr) {
    for (int32_t m = mf; m <= ml; ++m) run.Row(m);
    return;
  }
  // Vertical sums of the columns xl - 1 .. xr + 1, one row at a time.
  const int32_t n = (xr - xl + 3) * P;
  const ptrdiff_t off = static_cast<ptrdiff_t>(xl - 1) * P;
  std::vector<uint16_t> col(static_cast<size_t>(n));
  // In place (src is dst): rows m - 1 and m as they were before row m - 1
  // was written; row m + 1 is still untouched in the image.
  const bool inPlace = src.bits == dst.bits && mf <= ml;
  std::vector<uint8_t> prev, cur;
  if (inPlace) {
    prev.assign(src.Row(mf - 1) + off, src.Row(mf - 1) + off + n);
    cur.assign(src.Row(mf) + off, src.Row(mf) + off + n);
  }
  for (int32_t m = mf; m <= ml; ++m) {
    const uint8_t* a = inPlace ? prev.data() : src.Row(m - 1) + off;
    const uint8_t* b = inPlace ? cur.data() : src.Row(m) + off;
    const uint8_t* c = src.Row(m + 1) + off;
    for (int32_t k = 0; k < n; ++k) col[static_cast<size_t>(k)] = static_cast<uint16_t>(a[k] + b[k] + c[k]);
    if (inPlace && m < ml) {
      prev.swap(cur);
      std::memcpy(cur.data(), c, static_cast<size_t>(n));
    }
    uint8_t* o = dst.Row(m) + static_cast<ptrdiff_t>(xl) * P;
    const uint16_t* v = col.data();
    if (mul != 0) {  // every channel written: one run of bytes
      const int32_t len = (xr - xl + 1) * P;
      for (int32_t k = 0; k < len; ++k) {
        const uint32_t t = static_cast<uint32_t>(v[k] + v[k + P] + v[k + 2 * P]) + half;
        o[k] = static_cast<uint8_t>((t * mul) >> 24);
      }
      run.Row(m);
      continue;
    }
    for (int32_t x = xl; x <= xr; ++x, o += P, v += P)
      for (int ch = 0; ch < nch; ++ch) o[ch] = q[static_cast<size_t>(v[ch] + v[ch + P] + v[ch + 2 * P])];
    run.Row(m);
  }
}

}  // namespace

bool cDIBFilter_blurvariants::模糊ONE2(cDIB& DIB, int16_t pStyle) {
  if (!filt::HasBits(DIB)) return false;
  const int32_t bits = DIB.ColorBit();
  if (bits != 24 && bits != 32) return false;
  const Area a = fr.ClampedArea(DIB.Width(), DIB.Height());
  const int32_t W = a.W, H = a.H, P = bits / 8;
  const int32_t xl = std::max(a.L, 1), xr = std::min(a.R, W - 2);
  const int32_t mf = H - 1 - std::min(a.B, H - 2), ml = H - 1 - std::max(a.T, 1);
  Run run(fr);
  run.Begin(mf, ml);
  const PixelRows img = DIB.Rows();

  // Edge pixels: the mean of their neighbourhood's pixels inside the image
  // (six; three on an image one pixel wide or high). Worked out first from
  // the untouched image, stored after the inner pixels.
  std::vector<uint8_t*> edgeAt;
  std::vector<uint8_t> edgeVal;
  auto edgeMean = [&](uint8_t* o, std::initializer_list<const uint8_t*> px) {
    edgeAt.push_back(o);
    for (int ch = 0; ch < P; ++ch) {
      int s = 0;
      for (const uint8_t* p : px) s += p[ch];
      edgeVal.push_back(filt::ClampByte(static_cast<double>(s) / static_cast<double>(px.size())));
    }
  };
  auto at = [&](int32_t m, int32_t x) { return img.Row(m) + static_cast<ptrdiff_t>(x) * P; };
  auto out = at;
  for (int32_t m = mf; m <= ml; ++m) {
    if (a.L == 0) {
      if (W >= 2)
        edgeMean(out(m, 0), {at(m - 1, 0), at(m, 0), at(m + 1, 0), at(m - 1, 1), at(m, 1), at(m + 1, 1)});
      else
        edgeMean(out(m, 0), {at(m - 1, 0), at(m, 0), at(m + 1, 0)});
    }
    if (a.R == W - 1 && W >= 2)
      edgeMean(out(m, W - 1),
               {at(m - 1, W - 2), at(m, W - 2), at(m + 1, W - 2), at(m - 1, W - 1), at(m, W - 1), at(m + 1, W - 1)});
  }
  for (int32_t x = xl; x <= xr; ++x) {
    if (a.B == H - 1) {
      if (H >= 2)
        edgeMean(out(0, x), {at(0, x - 1), at(0, x), at(0, x + 1), at(1, x - 1), at(1, x), at(1, x + 1)});
      else
        edgeMean(out(0, x), {at(0, x - 1), at(0, x), at(0, x + 1)});
    }
    if (a.T == 0 && H >= 2)
      edgeMean(out(H - 1, x), {at(H - 2, x - 1), at(H - 2, x), at(H - 2, x + 1), at(H - 1, x - 1), at(H - 1, x),
                               at(H - 1, x + 1)});
  }
  Inner3x3(img, img, mf, ml, xl, xr, P, P, ThreeByThreeDivisor(pStyle), run);
  for (size_t i = 0; i < edgeAt.size(); ++i) std::memcpy(edgeAt[i], &edgeVal[i * static_cast<size_t>(P)], static_cast<size_t>(P));
  run.Close(ml);
  run.End();
  return true;
}

bool cDIBFilter_blurvariants::模糊ONE(cDIB& DIB, int16_t pStyle) {
  if (!filt::HasBits(DIB)) return false;
  const int32_t bits = DIB.ColorBit();
  if (bits != 24 && bits != 32) return false;
  const Area a = fr.ClampedArea(DIB.Width(), DIB.Height());
  const int32_t W = a.W, H = a.H, P = bits / 8;
  const int32_t xl = std::max(a.L, 1), xr = std::min(a.R, W - 2);
  const int32_t mf = H - 1 - std::min(a.B, H - 2), ml = H - 1 - std::max(a.T, 1);
  Run run(fr);
  run.Begin(mf, ml);
  const filt::PixelCopy copy(DIB.Rows());
  if (!copy) return false;
  Inner3x3(copy.Rows(), DIB.Rows(), mf, ml, xl, xr, P, 3, ThreeByThreeDivisor(pStyle), run);
  run.Close(ml);
  run.End();
  return true;
}

bool cDIBFilter_blurvariants::模糊_OLD_New(cDIB& DIB, int16_t pStyle) {
  if (!filt::HasBits(DIB)) return false;
  const int32_t bits = DIB.ColorBit();
  if (bits != 24 && bits != 32) return false;
  const Area a = fr.ClampedArea(DIB.Width(), DIB.Height());
  Run run(fr);
  run.Begin(a.first, a.last);
  const int64_t r = std::max<int16_t>(pStyle, 0);
  const int32_t P = bits / 8;
  // Horizontal means of the band of rows the vertical pass reads, into a
  // copy; the image's own rows outside the rectangle stay as they were.
  const filt::PixelCopy copy(DIB.Rows());
  if (!copy) return false;
  const PixelRows mid = copy.Rows();
  const int32_t bf = static_cast<int32_t>(std::max<int64_t>(a.first - r, 0));
  const int32_t bl = static_cast<int32_t>(std::min<int64_t>(a.last + r, a.H - 1));
  filt::RowMeans(DIB.Rows(), mid, bf, bl, a.L, a.R, r, P);
  if (!filt::ColumnMeans(mid, DIB.Rows(), a.first, a.last, a.L, a.R, r, P)) return false;
  run.End();
  return true;
}

namespace {

// Exact means of the clipped (2r + 1) square, one rounding: horizontal sums
// of the band rows, then vertical running sums of those. Calls row(m) after
// each storage row. False when the sums cannot be had (image unchanged).
template <class RowDone>
bool ExactBoxMeans(const PixelRows& rows, const cDIBFilterBase::Area& a, int64_t r, int32_t P, RowDone&& rowDone) {
  const int64_t W = a.W, H = a.H, w = a.w();
  const int64_t bf = std::max<int64_t>(a.first - r, 0), bl = std::min<int64_t>(a.last + r, H - 1);
  const size_t per = static_cast<size_t>(w * 3);
  auto hs = filt::TryAlloc<int64_t>(per * static_cast<size_t>(bl - bf + 1));
  auto vs = filt::TryAlloc<int64_t>(per);
  if (!hs || !vs) return false;
  for (int64_t m = bf; m <= bl; ++m) {
    const uint8_t* s = rows.Row(static_cast<int32_t>(m));
    int64_t* o = hs.get() + (m - bf) * static_cast<int64_t>(per);
    int64_t s0 = 0, s1 = 0, s2 = 0;
    for (int64_t x = std::max<int64_t>(a.L - r, 0); x <= std::min<int64_t>(a.L + r, W - 1); ++x) {
      s0 += s[x * P];
      s1 += s[x * P + 1];
      s2 += s[x * P + 2];
    }
    for (int64_t x = a.L; x <= a.R; ++x) {
      if (x > a.L) {
        const int64_t out = x - r - 1, in = x + r;
        if (out >= 0) s0 -= s[out * P], s1 -= s[out * P + 1], s2 -= s[out * P + 2];
        if (in < W) s0 += s[in * P], s1 += s[in * P + 1], s2 += s[in * P + 2];
      }
      int64_t* t = o + (x - a.L) * 3;
      t[0] = s0, t[1] = s1, t[2] = s2;
    }
  }
  std::vector<int64_t> colCount(static_cast<size_t>(w));
  for (int64_t x = a.L; x <= a.R; ++x) colCount[static_cast<size_t>(x - a.L)] = filt::WindowCount(x, r, W);
  std::vector<filt::Divisor> div(static_cast<size_t>(w));
  int64_t lastRc = -1;
  int64_t* v = vs.get();
  auto hrow = [&](int64_t m) { return hs.get() + (m - bf) * static_cast<int64_t>(per); };
  for (int64_t m = std::max<int64_t>(a.first - r, 0); m <= std::min<int64_t>(a.first + r, H - 1); ++m)
    for (size_t k = 0; k < per; ++k) v[k] += hrow(m)[k];
  for (int64_t m = a.first; m <= a.last; ++m) {
    if (m > a.first) {
      if (m - r - 1 >= 0)
        for (size_t k = 0; k < per; ++k) v[k] -= hrow(m - r - 1)[k];
      if (m + r < H)
        for (size_t k = 0; k < per; ++k) v[k] += hrow(m + r)[k];
    }
    const int64_t rc = filt::WindowCount(m, r, H);
    if (rc != lastRc) {
      for (int64_t x = 0; x < w; ++x) div[static_cast<size_t>(x)] = filt::Divisor(colCount[static_cast<size_t>(x)] * rc);
      lastRc = rc;
    }
    uint8_t* o = rows.Row(static_cast<int32_t>(m)) + static_cast<int64_t>(a.L) * P;
    for (int64_t x = 0; x < w; ++x, o += P) {
      const filt::Divisor& d = div[static_cast<size_t>(x)];
      o[0] = d(v[x * 3]);
      o[1] = d(v[x * 3 + 1]);
      o[2] = d(v[x * 3 + 2]);
    }
    rowDone(static_cast<int32_t>(m));
  }
  return true;
}

}  // namespace

bool cDIBFilter_blurvariants::模糊_Normal_Now(cDIB& DIB, int32_t pStyle) {
  if (!filt::HasBits(DIB)) return false;
  const int32_t bits = DIB.ColorBit();
  if (bits != 24 && bits != 32) return false;
  if (pStyle < 1) return false;
  const Area a = fr.ClampedArea(DIB.Width(), DIB.Height());
  Run run(fr);
  run.Begin(a.first, a.last);
  if (!ExactBoxMeans(DIB.Rows(), a, pStyle, bits / 8, [&](int32_t m) { run.Row(m); })) return false;
  run.End();
  return true;
}

bool cDIBFilter_blurvariants::模糊0111(cDIB& DIB, int32_t pStyle) {
  if (!filt::HasBits(DIB)) return false;
  const int32_t bits = DIB.ColorBit();
  if (bits != 24 && bits != 32) return false;
  if (pStyle < 1) return false;
  const Area a = fr.ClampedArea(DIB.Width(), DIB.Height());
  Run run(fr);
  run.Begin(a.first, a.last);
  const uint32_t t0 = filt::NowMs();
  if (!ExactBoxMeans(DIB.Rows(), a, pStyle, bits / 8, [](int32_t) {})) return false;
  if (TimingMessage) TimingMessage(static_cast<int32_t>(filt::NowMs() - t0));
  run.End();
  return true;
}

bool cDIBFilter_blurvariants::TestBlur(cDIB& DIB, int16_t pStyle, int16_t pPOS) {
  if (!filt::HasBits(DIB)) return false;
  const int32_t bits = DIB.ColorBit();
  if (bits != 24 && bits != 32) return false;
  const Area a = fr.ClampedArea(DIB.Width(), DIB.Height());
  if (pPOS != 1 && pPOS != 2) return false;
  const filt::PixelCopy copy(DIB.Rows());
  if (!copy) return false;
  const int64_t r = std::max<int16_t>(pStyle, 0);
  if (pPOS == 1)
    filt::RowMeans(copy.Rows(), DIB.Rows(), a.first, a.last, a.L, a.R, r, bits / 8);
  else
    filt::ColumnMeans(copy.Rows(), DIB.Rows(), a.first, a.last, a.L, a.R, r, bits / 8);
  return false;
}
