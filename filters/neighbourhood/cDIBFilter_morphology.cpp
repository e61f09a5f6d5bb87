// Grey-level dilation and erosion over a 2 x 2 window, and the two
// exclusive-or looks.
#include "filters/neighbourhood/cDIBFilter_morphology.h"

#include <cstdlib>

#include "filters/neighbourhood/NeighbourFrame.h"

namespace {

template <bool Max>
bool Morph(cDIBFilterBase& f, cDIB& DIB, int32_t passes) {
  if (!filt::HasBits(DIB)) return false;
  const int32_t bits = DIB.ColorBit();
  int32_t P;
  if (bits == 24) P = 3;
  else if (bits == 32) P = 4;
  else if (bits == 8 && DIB.DIBColorMode == 2) P = 1;
  else return false;
  const cDIBFilterBase::Area a = f.ClampedArea(DIB.Width(), DIB.Height());
  const int32_t left = a.L == 0 ? 1 : a.L, top = a.T == 0 ? 1 : a.T;
  const int32_t first = a.H - 1 - a.B, last = a.H - 1 - top;
  const int32_t span = last - first, n = std::max(passes, 0);
  cDIBFilterBase::Run run(f);
  run.Begin(first, first + n * span);
  auto buf = filt::TryAlloc<uint8_t>(static_cast<size_t>(DIB.widthBytes()) * static_cast<size_t>(a.H));
  if (!buf) return false;
  const PixelRows img = DIB.Rows();
  PixelRows cp = img;
  cp.bits = buf.get();
  const int32_t nch = P == 1 ? 1 : 3;
  const int32_t mod = f.ProMod;
  // A window exists at (x, y) for x in left .. R and y in top .. B (picture
  // rows); it covers (x - 1, y), (x, y), (x - 1, y - 1), (x, y - 1).
  auto exists = [&](int32_t x, int32_t y) { return x >= left && x <= a.R && y >= top && y <= a.B; };
  auto px = [&](int32_t x, int32_t y) { return cp.PicRow(y) + static_cast<ptrdiff_t>(x) * P; };
  // Value of the window at (x, y) into v; false when a transparent anchor
  // skips it.
  auto window = [&](int32_t x, int32_t y, uint8_t* v) {
    const uint8_t* c = px(x, y);
    if (P == 4 && c[3] == 0) return false;
    for (int ch = 0; ch < nch; ++ch) v[ch] = c[ch];
    const uint8_t* o[3] = {px(x - 1, y), px(x - 1, y - 1), px(x, y - 1)};
    for (const uint8_t* p : o) {
      if (P == 4 && p[3] == 0) continue;
      for (int ch = 0; ch < nch; ++ch) v[ch] = Max ? std::max(v[ch], p[ch]) : std::min(v[ch], p[ch]);
    }
    return true;
  };
  for (int32_t k = 0; k < n; ++k) {
    std::memcpy(buf.get(), img.bits, static_cast<size_t>(DIB.widthBytes()) * static_cast<size_t>(a.H));
    // Each pixel of the rectangle keeps the last window written over it:
    // windows walk picture rows upward and columns left to right, so the
    // order is (x + 1, y), (x, y), (x + 1, y + 1), (x, y + 1), last first.
    // Only the rectangle is written.
    for (int32_t py = a.T; py <= a.B; ++py) {
      uint8_t* out = img.PicRow(py);
      for (int32_t x = a.L; x <= a.R; ++x) {
        const int32_t cand[4][2] = {{x + 1, py}, {x, py}, {x + 1, py + 1}, {x, py + 1}};
        uint8_t v[3];
        for (const auto& c : cand) {
          if (exists(c[0], c[1]) && window(c[0], c[1], v)) {
            for (int ch = 0; ch < nch; ++ch) out[static_cast<ptrdiff_t>(x) * P + ch] = v[ch];
            break;
          }
        }
      }
    }
    for (int32_t m = first; m <= last; ++m)
      if (mod > 0 && m % mod == 0) f.RaiseProgress(m + k * span);
  }
  run.Close(first + n * span);
  run.End();
  return true;
}

// Point operation through a 256-entry table on the pixels (24, 32 bits,
// transparent pixels kept) or the palette (1, 8 bits); other depths stay.
// refuse(): checked after ProgressBegin; true ends the call with false.
template <class Refuse, class Table>
bool BitLook(cDIBFilterBase& f, cDIB& DIB, Refuse&& refuse, Table&& table) {
  if (!filt::HasImage(DIB)) return false;
  const cDIBFilterBase::Area a = f.ClampedArea(DIB.Width(), DIB.Height());
  cDIBFilterBase::Run run(f);
  run.Begin(a.first, a.last);
  if (refuse()) return false;  // the run raises ProgressEnd
  uint8_t T[256];
  for (int v = 0; v < 256; ++v) T[v] = table(v);
  const int32_t bits = DIB.ColorBit();
  if (bits == 1 || bits == 8) {
    cDIBPal& pal = DIB.PAL;
    const int32_t n = bits == 1 ? 2 : std::min(pal.Count(), 256);
    for (int32_t i = 0; i < n; ++i) {
      const uint8_t e = static_cast<uint8_t>(i);
      pal.rgbR(e, T[pal.rgbR(e)]);
      pal.rgbG(e, T[pal.rgbG(e)]);
      pal.rgbB(e, T[pal.rgbB(e)]);
    }
    plat::HDC dc = DIB.hdc();
    pal.SetToHDC(dc);
  } else if ((bits == 24 || bits == 32) && DIB.lpBits()) {
    const int32_t P = bits / 8;
    const PixelRows rows = DIB.Rows();
    for (int32_t m = a.first; m <= a.last; ++m) {
      uint8_t* p = rows.Row(m) + static_cast<ptrdiff_t>(a.L) * P;
      for (int32_t x = a.L; x <= a.R; ++x, p += P) {
        if (P == 4 && p[3] == 0) continue;
        p[0] = T[p[0]], p[1] = T[p[1]], p[2] = T[p[2]];
      }
      run.Row(m);
    }
  }
  run.Close(a.last);
  run.End();
  return true;
}

}  // namespace

bool cDIBFilter_morphology::Dilate(cDIB& DIB, int32_t pStyle) { return Morph<true>(fr, DIB, pStyle); }
bool cDIBFilter_morphology::Erode(cDIB& DIB, int32_t pStyle) { return Morph<false>(fr, DIB, pStyle); }

bool cDIBFilter_morphology::ErodePic(cDIB& DIB, int32_t pStyle) {
  return BitLook(
      fr, DIB, [] { return false; },
      [&](int v) { return static_cast<uint8_t>(std::llabs(static_cast<int64_t>(v ^ pStyle)) & 0xFF); });
}

bool cDIBFilter_morphology::BlowPic(cDIB& DIB, int32_t pStyle) {
  const int32_t d = pStyle == 0 ? 1 : pStyle;
  return BitLook(
      fr, DIB, [&] { return d == 1; },
      [&](int v) {
        const int32_t q = filt::RoundI(static_cast<double>(v) / d);
        return static_cast<uint8_t>(std::min<int64_t>(std::llabs(static_cast<int64_t>(v ^ q)), 255));
      });
}
