// Binarization: the process rectangle of a 24 or 32-bit image becomes two
// colours, split at a threshold of the luminance that each member chooses
// its own way.
#include "filters/colour/cDIBFilter_binarize.h"

#include <cmath>
#include <memory>
#include <new>

#include "filters/frame/FilterFrame.h"
#include "image/mLuminance.h"

namespace {

using mLuminance::Method;

// The two output colours as pixel bytes.
struct TwoColours {
  uint8_t k[2][3];  // [0] black, [1] white: blue, green, red
  TwoColours(uint32_t black, uint32_t white) {
    const uint32_t c[2] = {black, white};
    for (int i = 0; i < 2; ++i) {
      k[i][0] = static_cast<uint8_t>(c[i] >> 16);
      k[i][1] = static_cast<uint8_t>(c[i] >> 8);
      k[i][2] = static_cast<uint8_t>(c[i]);
    }
  }
};

// Writes the two colours by a per-level table (1: white) over n pixels whose
// levels come from y (the luminance buffer) or, with y null, are computed.
template <int P>
void MapRow(uint8_t* px, int32_t n, const uint8_t* y, const uint8_t* white, const TwoColours& c) {
  const mLuminance::Table& L = mLuminance::Luma();
  for (int32_t k = 0; k < n; ++k, px += P) {
    int w;
    if constexpr (P == 4) {
      w = px[3] == 0 ? 1 : white[y ? y[k] : L(px)];
      px[3] = 255;
    } else {
      w = white[y ? y[k] : L(px)];
    }
    px[0] = c.k[w][0];
    px[1] = c.k[w][1];
    px[2] = c.k[w][2];
  }
}

// Luminance of n pixels into y and the histogram; transparent 32-bit pixels
// are left out of both.
template <int P>
void LumaRow(const uint8_t* px, int32_t n, uint8_t* y, uint32_t* hist) {
  const mLuminance::Table& L = mLuminance::Luma();
  for (int32_t k = 0; k < n; ++k, px += P) {
    if constexpr (P == 4) {
      if (px[3] == 0) continue;
    }
    const uint8_t v = L(px);
    y[k] = v;
    ++hist[v];
  }
}

// The two-pass members: luminance and histogram, threshold, mapping.
bool TwoPass(cDIBFilterBase& f, cDIB& DIB, Method m, float* tile, uint32_t black, uint32_t white) {
  if (!filt::HasBits(DIB)) return false;
  const int32_t bits = DIB.ColorBit();
  if (bits != 24 && bits != 32) return false;
  const cDIBFilterBase::Area a = f.ClampedArea(DIB.Width(), DIB.Height());
  const int32_t w = a.w(), fr = a.first, l = a.last, span = l - fr;
  const int64_t N = int64_t{w} * a.h();
  std::unique_ptr<uint8_t[]> buf(new (std::nothrow) uint8_t[static_cast<size_t>(N)]);
  if (!buf) return false;  // nothing changed, no event
  cDIBFilterBase::Run run(f);
  run.Begin(fr, fr + 2 * span);
  const int32_t mod = f.ProMod;
  const PixelRows rows = DIB.Rows();
  const int32_t P = bits / 8;
  uint32_t hist[256] = {};

  for (int32_t r = fr; r <= l; ++r) {
    const uint8_t* px = rows.Row(r) + static_cast<ptrdiff_t>(a.L) * P;
    uint8_t* y = buf.get() + static_cast<ptrdiff_t>(r - fr) * w;
    if (P == 4) LumaRow<4>(px, w, y, hist);
    else LumaRow<3>(px, w, y, hist);
    run.Row(r);
  }
  if (m == Method::Mean) run.Close(l);

  const int32_t cut = mLuminance::Cut(m, hist, N, tile);
  uint8_t isWhite[256];
  for (int v = 0; v < 256; ++v) isWhite[v] = v >= cut ? 1 : 0;
  const TwoColours c(black, white);
  for (int32_t r = fr; r <= l; ++r) {
    uint8_t* px = rows.Row(r) + static_cast<ptrdiff_t>(a.L) * P;
    const uint8_t* y = buf.get() + static_cast<ptrdiff_t>(r - fr) * w;
    if (P == 4) MapRow<4>(px, w, y, isWhite, c);
    else MapRow<3>(px, w, y, isWhite, c);
    if (mod > 0 && r % mod == 0) f.RaiseProgress(r + span);
  }
  run.Close(fr + 2 * span);
  run.End();
  return true;
}

}  // namespace

bool cDIBFilter_binarize::二值化(cDIB& DIB, uint32_t clrBlack, uint32_t clrWhite) {
  return TwoPass(fr, DIB, Method::Mean, nullptr, clrBlack, clrWhite);
}

bool cDIBFilter_binarize::二值化_BestThreshold(cDIB& DIB, uint32_t clrBlack, uint32_t clrWhite) {
  return TwoPass(fr, DIB, Method::Best, nullptr, clrBlack, clrWhite);
}

bool cDIBFilter_binarize::二值化_MaxEntropy(cDIB& DIB, uint32_t clrBlack, uint32_t clrWhite) {
  return TwoPass(fr, DIB, Method::Entropy, nullptr, clrBlack, clrWhite);
}

bool cDIBFilter_binarize::二值化_Otsu(cDIB& DIB, uint32_t clrBlack, uint32_t clrWhite) {
  return TwoPass(fr, DIB, Method::Otsu, nullptr, clrBlack, clrWhite);
}

bool cDIBFilter_binarize::二值化_PTile(cDIB& DIB, float& tile, uint32_t clrBlack, uint32_t clrWhite) {
  return TwoPass(fr, DIB, Method::PTile, &tile, clrBlack, clrWhite);
}

bool cDIBFilter_binarize::二值化_阈值(cDIB& DIB, uint8_t Threshold, uint32_t clrBlack, uint32_t clrWhite) {
  if (!filt::HasBits(DIB)) return false;
  const int32_t bits = DIB.ColorBit();
  if (bits != 24 && bits != 32) return false;
  const Area a = fr.ClampedArea(DIB.Width(), DIB.Height());
  Run run(fr);
  run.Begin(a.first, a.last);
  uint8_t isWhite[256];
  for (int v = 0; v < 256; ++v) isWhite[v] = v >= Threshold ? 1 : 0;
  const TwoColours c(clrBlack, clrWhite);
  const PixelRows rows = DIB.Rows();
  const int32_t P = bits / 8;
  for (int32_t r = a.first; r <= a.last; ++r) {
    uint8_t* px = rows.Row(r) + static_cast<ptrdiff_t>(a.L) * P;
    if (P == 4) MapRow<4>(px, a.w(), nullptr, isWhite, c);
    else MapRow<3>(px, a.w(), nullptr, isWhite, c);
    run.Row(r);
  }
  run.End();
  return true;
}
