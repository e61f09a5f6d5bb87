// Flip and mirror of the process rectangle, in place, at every depth.
#include "filters/frame/cDIBFilter_flip.h"

#include <algorithm>
#include <cstring>

#include "filters/frame/FilterFrame.h"

namespace {

// Pixel k of a row segment starting at column L.
struct Seg {
  // The start of the row; at(k) is valid only when P > 0.
  uint8_t* row;
  // P 0 selects the GetIndex/SetIndex path, which covers the 1- and 4-bit pixels.
  int32_t L, P, bits;
  uint8_t* at(int32_t k) const { return row + static_cast<ptrdiff_t>(L + k) * P; }
};

// Exchanges pixels a and b of the segment, by index for sub-byte pixels and by bytes otherwise.
void SwapPixels(const Seg& s, int32_t a, int32_t b) {
  if (s.P == 0) {
    const uint8_t va = filt::GetIndex(s.row, s.L + a, s.bits);
    filt::SetIndex(s.row, s.L + a, s.bits, filt::GetIndex(s.row, s.L + b, s.bits));
    filt::SetIndex(s.row, s.L + b, s.bits, va);
    return;
  }
  uint8_t t[4];
  // The copy is bounded by the 4-byte temporary.
  const size_t n = std::min<size_t>(static_cast<size_t>(s.P), sizeof t);
  std::memcpy(t, s.at(a), n);
  std::memcpy(s.at(a), s.at(b), n);
  std::memcpy(s.at(b), t, n);
}

// Copies pixel from onto pixel to. The mirrors use this, so one half overwrites the other.
void CopyWithin(const Seg& s, int32_t to, int32_t from) {
  if (s.P == 0) {
    filt::SetIndex(s.row, s.L + to, s.bits, filt::GetIndex(s.row, s.L + from, s.bits));
    return;
  }
  std::memcpy(s.at(to), s.at(from), s.P);
}

// Exchanges (or copies from b to a) the band of w pixels from column L of two rows.
void BandSwap(uint8_t* a, uint8_t* b, int32_t L, int32_t w, int32_t P, int32_t bits, bool copyOnly) {
  if (P > 0) {
    uint8_t* pa = a + static_cast<ptrdiff_t>(L) * P;
    uint8_t* pb = b + static_cast<ptrdiff_t>(L) * P;
    const size_t n = static_cast<size_t>(w) * P;
    if (copyOnly) {
      std::memcpy(pa, pb, n);
      return;
    }
    // Swapping in 1024-byte chunks lets a band of any width be exchanged with a fixed stack
    // buffer.
    uint8_t tmp[1024];
    for (size_t off = 0; off < n; off += sizeof tmp) {
      const size_t m = std::min(sizeof tmp, n - off);
      std::memcpy(tmp, pa + off, m);
      std::memcpy(pa + off, pb + off, m);
      std::memcpy(pb + off, tmp, m);
    }
    return;
  }
  // b's value is read before b is written, so copyOnly copies b into a and the normal case swaps
  // the two.
  for (int32_t k = 0; k < w; ++k) {
    const uint8_t vb = filt::GetIndex(b, L + k, bits);
    if (!copyOnly) filt::SetIndex(b, L + k, bits, filt::GetIndex(a, L + k, bits));
    filt::SetIndex(a, L + k, bits, vb);
  }
}

// Horizontal members on rows of whole-byte pixels.
template <int P>
void RowsX(const PixelRows& rows, const cDIBFilterBase::Area& a, int kind) {
  // kind 0 swaps the two ends, kind 1 copies the left half onto the right, and kind 2 copies the
  // right half onto the left. With an odd width the middle pixel is untouched: for w 5 the pairs
  // are (0,4) and (1,3), and column 2 stays.
  const int32_t w = a.w();
  for (int32_t y = a.T; y <= a.B; ++y) {
    uint8_t* lo = rows.PicRow(y) + static_cast<ptrdiff_t>(a.L) * P;
    uint8_t* hi = lo + static_cast<ptrdiff_t>(w - 1) * P;
    for (int32_t k = 0; k < w / 2; ++k, lo += P, hi -= P) {
      uint8_t t[P];
      if (kind == 0) {
        std::memcpy(t, lo, P);
        std::memcpy(lo, hi, P);
        std::memcpy(hi, t, P);
      } else if (kind == 1) {
        std::memcpy(hi, lo, P);
      } else {
        std::memcpy(lo, hi, P);
      }
    }
  }
}

}  // namespace

// Run is built before any check, so run.End follows even when an unknown depth, missing rows or an
// empty area leave the image unchanged.
void cDIBFilter_flip::FlipCommon(cDIB& DIB, FlipKind kind) {
  Run run(fr);
  const Area a = fr.ClampedArea(DIB.Width(), DIB.Height());
  const PixelRows rows = filt::RowsOf(DIB);
  const int32_t bits = DIB.ColorBit();
  const bool known = bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
  if (rows && known && a.R >= a.L && a.B >= a.T) {
    const int32_t P = rows.BytesPerPixel();
    const int32_t w = a.w(), h = a.h();
    switch (kind) {
      case FlipKind::X:
      case FlipKind::MirX:
      case FlipKind::MirXRev:
        // Whole-byte pixels go to the fixed-size template copies; the loop below is left with
        // sub-byte pixels.
        if (P == 3 || P == 4 || P == 2 || P == 1) {
          const int k = kind == FlipKind::X ? 0 : kind == FlipKind::MirX ? 1 : 2;
          if (P == 3) RowsX<3>(rows, a, k);
          else if (P == 4) RowsX<4>(rows, a, k);
          else if (P == 2) RowsX<2>(rows, a, k);
          else RowsX<1>(rows, a, k);
          break;
        }
        for (int32_t y = a.T; y <= a.B; ++y) {
          const Seg s{rows.PicRow(y), a.L, P, bits};
          for (int32_t k = 0; k < w / 2; ++k) {
            if (kind == FlipKind::X) SwapPixels(s, k, w - 1 - k);
            else if (kind == FlipKind::MirX) CopyWithin(s, w - 1 - k, k);
            else CopyWithin(s, k, w - 1 - k);
          }
        }
        break;
      // Exchanges row T+k with row B-k across the band's columns only.
      case FlipKind::Y:
        for (int32_t k = 0; k < h / 2; ++k)
          BandSwap(rows.PicRow(a.T + k), rows.PicRow(a.B - k), a.L, w, P, bits, false);
        break;
      // BandSwap copies its second row into its first, so the top half is copied onto the bottom.
      case FlipKind::MirY:
        for (int32_t k = 0; k < h / 2; ++k)
          BandSwap(rows.PicRow(a.B - k), rows.PicRow(a.T + k), a.L, w, P, bits, true);
        break;
      // The reverse: the bottom half is copied onto the top.
      case FlipKind::MirYRev:
        for (int32_t k = 0; k < h / 2; ++k)
          BandSwap(rows.PicRow(a.T + k), rows.PicRow(a.B - k), a.L, w, P, bits, true);
        break;
    }
  }
  run.End();
}

void cDIBFilter_flip::FlipX(cDIB& DIB) { FlipCommon(DIB, FlipKind::X); }
void cDIBFilter_flip::FlipY(cDIB& DIB) { FlipCommon(DIB, FlipKind::Y); }
void cDIBFilter_flip::MirrorX(cDIB& DIB) { FlipCommon(DIB, FlipKind::MirX); }
void cDIBFilter_flip::MirrorXRev(cDIB& DIB) { FlipCommon(DIB, FlipKind::MirXRev); }
void cDIBFilter_flip::MirrorY(cDIB& DIB) { FlipCommon(DIB, FlipKind::MirY); }
void cDIBFilter_flip::MirrorYRev(cDIB& DIB) { FlipCommon(DIB, FlipKind::MirYRev); }

// An even pStyle flips left-right, and a multiple of 3 flips top-bottom: 6 does both and 1 does
// neither. Negative values follow the same tests, because -2 % 2 and -3 % 3 are 0. Each inner flip
// runs under a Silence guard inside this Begin/End pair.
void cDIBFilter_flip::FlipXY(cDIB& DIB, int32_t pStyle) {
  Run run(fr);
  run.Begin(0, 2);
  if (pStyle % 2 == 0) {
    Silence quiet(fr);
    FlipX(DIB);
  }
  if (pStyle % 3 == 0) {
    Silence quiet(fr);
    FlipY(DIB);
  }
  run.End();
}
