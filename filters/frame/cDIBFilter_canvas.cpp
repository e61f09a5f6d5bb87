// Canvas size (ResizeMap) and frame expansion (ExpandFrame).
#include <algorithm>
#include <climits>
#include <cstring>

#include "filters/frame/FilterFrame.h"

namespace {

// The fill value of an image's pixels for a colour: palette index for
// indexed images, 5-5-5 for 16 bits, blue-green-red for 24 bits.
void FillRows(cDIB& DIB, uint32_t color) {
  const PixelRows rows = DIB.Rows();
  const int32_t bits = rows.bitCount;
  const int32_t W = rows.width;
  const uint8_t r = color & 0xFF, g = (color >> 8) & 0xFF, b = (color >> 16) & 0xFF;
  if (bits <= 8) {
    const uint8_t idx = filt::NearestPaletteIndex(DIB, color);
    for (int32_t j = 0; j < rows.height; ++j) {
      uint8_t* row = rows.Row(j);
      if (bits == 8) {
        std::memset(row, idx, static_cast<size_t>(W));
      } else {
        for (int32_t x = 0; x < W; ++x) filt::SetIndex(row, x, bits, idx);
      }
    }
  } else if (bits == 16) {
    const uint16_t v = static_cast<uint16_t>(((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3));
    for (int32_t j = 0; j < rows.height; ++j) {
      uint8_t* row = rows.Row(j);
      for (int32_t x = 0; x < W; ++x) std::memcpy(row + 2 * x, &v, 2);
    }
  } else if (bits == 24) {
    for (int32_t j = 0; j < rows.height; ++j) {
      uint8_t* p = rows.Row(j);
      for (int32_t x = 0; x < W; ++x, p += 3) {
        p[0] = b;
        p[1] = g;
        p[2] = r;
      }
    }
  }
}

// Pixels of alpha 0 become all zero (what alpha painting onto a transparent
// image leaves of them).
void ZeroClear32(uint8_t* p, int32_t n) {
  for (int32_t k = 0; k < n; ++k, p += 4)
    if (p[3] == 0) std::memset(p, 0, 4);
}

}  // namespace

bool cDIBFilter::ResizeMap(cDIB& DIB, int32_t& outMode, int32_t& OutWidth, int32_t& OutHeight,
                           int32_t& OutLeft, int32_t& OutTop, int32_t& OutBkClr) {
  Run run(*this);
  if (!filt::HasBits(DIB)) return false;
  const int32_t bits = DIB.ColorBit();
  if (!filt::CanCreate(OutWidth, OutHeight, bits)) return false;
  const int64_t W = DIB.Width(), H = DIB.Height();
  const int64_t dW = W - OutWidth, dH = H - OutHeight;
  auto half = [](int64_t d) { return static_cast<int32_t>(filt::RoundI(d / 2.0)); };
  auto clamp32 = [](int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
  };
  switch (outMode) {
    case 0: OutLeft = half(dW); OutTop = half(dH); break;
    case 1: OutLeft = 0; OutTop = 0; break;
    case 2: OutLeft = half(dW); OutTop = 0; break;
    case 3: OutLeft = clamp32(dW); OutTop = 0; break;
    case 4: OutLeft = clamp32(dW); OutTop = half(dH); break;
    case 5: OutLeft = clamp32(dW); OutTop = clamp32(dH); break;
    case 6: OutLeft = half(dW); OutTop = clamp32(dH); break;
    case 7: OutLeft = 0; OutTop = clamp32(dH); break;
    case 8: OutLeft = 0; OutTop = half(dH); break;
    case 255:
      if (OutLeft < 0) OutLeft = 0;
      if (OutTop < 0) OutTop = 0;
      break;
    default: break;
  }

  filt::Rebuild rb(DIB);
  const bool filled = bits == 16 || bits == 24;
  if (!rb.Create(OutWidth, OutHeight, filled ? OutBkClr : -1)) return false;
  if (bits <= 8 && OutBkClr >= 0) FillRows(DIB, static_cast<uint32_t>(OutBkClr));

  // The old picture at (-OutLeft, -OutTop), cut to the new canvas.
  const PixelRows src = rb.Old(), dst = DIB.Rows();
  const int32_t P = dst.BytesPerPixel();
  const int64_t x0 = std::max<int64_t>(0, -int64_t{OutLeft});
  const int64_t x1 = std::min<int64_t>(OutWidth, W - OutLeft);
  const int64_t y0 = std::max<int64_t>(0, -int64_t{OutTop});
  const int64_t y1 = std::min<int64_t>(OutHeight, H - OutTop);
  for (int64_t y = y0; y < y1; ++y) {
    uint8_t* d = dst.PicRow(static_cast<int32_t>(y));
    const uint8_t* s = src.PicRow(static_cast<int32_t>(y + OutTop));
    const int32_t n = static_cast<int32_t>(x1 - x0);
    if (n <= 0) break;
    filt::CopyRun(d, static_cast<int32_t>(x0), s, static_cast<int32_t>(x0 + OutLeft), n, P, bits);
    if (bits == 32) ZeroClear32(d + x0 * 4, n);
  }
  run.End();
  return true;
}

void cDIBFilter::ExpandFrame(cDIB& DIB, bool bCopyEdge, int32_t iLeft, int32_t iTop,
                             int32_t iRight, int32_t iBottom) {
  if (!filt::HasBits(DIB)) return;
  if (iLeft < 0 || iTop < 0 || iRight < 0 || iBottom < 0) return;
  const int32_t W = DIB.Width(), H = DIB.Height(), bits = DIB.ColorBit();
  const int64_t W2 = int64_t{iLeft} + W + iRight, H2 = int64_t{iTop} + H + iBottom;
  if (!filt::CanCreate(W2, H2, bits)) return;
  filt::Rebuild rb(DIB);
  if (!rb.Create(static_cast<int32_t>(W2), static_cast<int32_t>(H2), -1)) return;
  const PixelRows src = rb.Old(), dst = DIB.Rows();
  const int32_t P = dst.BytesPerPixel();
  for (int32_t y = 0; y < H2; ++y) {
    const int32_t sy = y - iTop;
    const bool inside = sy >= 0 && sy < H;
    if (!inside && !bCopyEdge) continue;
    const uint8_t* s = src.PicRow(std::clamp(sy, 0, H - 1));
    uint8_t* d = dst.PicRow(y);
    filt::CopyRun(d, iLeft, s, 0, W, P, bits);
    if (bCopyEdge) {
      for (int32_t x = 0; x < iLeft; ++x) filt::CopyPixel(d, x, s, 0, P, bits);
      for (int32_t x = 0; x < iRight; ++x) filt::CopyPixel(d, iLeft + W + x, s, W - 1, P, bits);
    }
    if (bits == 32) ZeroClear32(d, static_cast<int32_t>(W2));
  }
}
