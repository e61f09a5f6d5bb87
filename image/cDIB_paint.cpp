// cDIB: drawing onto device contexts and the fourth (alpha) byte of 32-bit
// images.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

#include "image/cDIB.h"
#include "image/mCopyMemory.h"
#include "platform/gdi/gdi.h"
#include "platform/gdiplus/gdiplus.h"

namespace {

// A rounded size ScaleFactor x n / 100 (halves to even); false when it does
// not fit a 32-bit integer.
bool Scaled(int32_t scale, int32_t n, int32_t& out) {
  // The product is taken in 64 bits, so scale times n cannot overflow before the division. For
  // example, scale 150 and n 101 give 15150 / 100 = 151.5, which rounds to 152. A result outside
  // the 32-bit range returns false and leaves out untouched.
  double v = std::nearbyint(static_cast<double>(static_cast<int64_t>(scale) * n) / 100.0);
  if (!(v >= -2147483648.0 && v <= 2147483647.0)) return false;
  out = static_cast<int32_t>(v);
  return true;
}

// Draws like Paint at 100 percent, without the event.
void DrawAt100(cDIB& d, plat::HDC dst, int32_t x, int32_t y, int32_t xSrc, int32_t ySrc, int32_t w, int32_t h) {
  // A 32-bit image goes through AlphaPaintPicture with equal source and destination sizes, so it
  // is composited by its alpha and not scaled. Other depths are copied unchanged by BitBlt.
  if (d.ColorBit() == 32) {
    d.AlphaPaintPicture(dst, x, y, w, h, xSrc, ySrc, w, h, 255);
  } else {
    plat::BitBlt(dst, x, y, w, h, d.hdc(), xSrc, ySrc, plat::SRCCOPY);
  }
}

// T(a, d) = a x d / 255 to the nearest integer, for a 0..255 and d -255..255
// (exact halves cannot occur: 2ad is never an odd multiple of 255).
const int16_t* BlendTable() {
  // The table is built once, on the first call. Each alpha has a row of 511 entries, and d is
  // offset by 255. For example, T(128, 100) = 12800 / 255 = 50.2, which gives 50.
  static const std::vector<int16_t> table = [] {
    std::vector<int16_t> t(256 * 511);
    for (int a = 0; a < 256; ++a)
      for (int d = -255; d <= 255; ++d)
        t[a * 511 + d + 255] = static_cast<int16_t>(std::nearbyint(a * d / 255.0));
    return t;
  }();
  return table.data();
}

// c / (A / 255) in single precision, to the nearest integer (halves to even),
// at most 255; indexed [A][c]. A = 0 gives 0.
const uint8_t* UnpremultiplyTable() {
  // Row 0 (A = 0) stays all zeros. For example, A = 51 and c = 10 give 10 / 0.2 = 50, while A = 51
  // and c = 100 give 500, which is capped to 255.
  static const std::vector<uint8_t> table = [] {
    std::vector<uint8_t> t(256 * 256, 0);
    for (int a = 1; a < 256; ++a) {
      const float f = static_cast<float>(a) / 255.0f;
      for (int c = 0; c < 256; ++c) {
        const float v = std::nearbyint(static_cast<float>(c) / f);
        t[a * 256 + c] = static_cast<uint8_t>(std::min(v, 255.0f));
      }
    }
    return t;
  }();
  return table.data();
}

}  // namespace

void cDIB::Paint(plat::HDC hDstDC, int32_t x, int32_t y, int32_t xSrc, int32_t ySrc, int32_t nWidth,
                 int32_t nHeight, int32_t ScaleFactor, int32_t /*ScaleMode*/) {
  // When there is no DC or the image is empty, nothing is drawn, but PaintFinish is still raised
  // below. A width or height of zero or less means the whole image. ScaleFactor is a percentage,
  // and ScaleMode is ignored.
  if (hdc_ && Width() > 0 && Height() > 0) {
    if (nWidth <= 0) nWidth = Width();
    if (nHeight <= 0) nHeight = Height();
    if (ScaleFactor == 100) {
      DrawAt100(*this, hDstDC, x, y, xSrc, ySrc, nWidth, nHeight);
    } else {
      int32_t dw, dh;
      // When either scaled size overflows, nothing is drawn. For example, ScaleFactor 50 and
      // nWidth 201 give 100.5, which rounds to a destination width of 100.
      if (Scaled(ScaleFactor, nWidth, dw) && Scaled(ScaleFactor, nHeight, dh)) {
        if (ColorBit() == 32) {
          AlphaPaintPicture(hDstDC, x, y, dw, dh, xSrc, ySrc, nWidth, nHeight, 255);
        } else {
          plat::StretchBlt(hDstDC, x, y, dw, dh, hdc_, xSrc, ySrc, nWidth, nHeight, plat::SRCCOPY);
        }
      }
    }
  }
  if (events.PaintFinish) events.PaintFinish();
}

void cDIB::Stretch(plat::HDC hDstDC, int32_t x, int32_t y, int32_t xSrc, int32_t ySrc, int32_t nWidth,
                   int32_t nHeight, int32_t dWidth, int32_t dHeight, int32_t /*ScaleMode*/) {
  if (hdc_ && Width() > 0 && Height() > 0) {
    if (nWidth <= 0) nWidth = Width();
    if (nHeight <= 0) nHeight = Height();
    if (dWidth <= 0) dWidth = Width();
    if (dHeight <= 0) dHeight = Height();
    // Equal source and destination sizes take the unscaled path. Sizes of zero or less were first
    // replaced by the image's own size.
    if (nWidth == dWidth && nHeight == dHeight) {
      DrawAt100(*this, hDstDC, x, y, xSrc, ySrc, nWidth, nHeight);
    } else {
      // COLORONCOLOR is chosen when either dimension grows, and HALFTONE when neither does. The
      // mode is left set on hDstDC after the call. It affects the StretchBlt branch only, because
      // the 32-bit branch draws through GDI+ with nearest-neighbour sampling.
      const bool enlarges = nWidth < dWidth || nHeight < dHeight;
      plat::SetStretchBltMode(hDstDC, enlarges ? plat::COLORONCOLOR : plat::HALFTONE);
      if (ColorBit() == 32) {
        AlphaPaintPicture(hDstDC, x, y, dWidth, dHeight, xSrc, ySrc, nWidth, nHeight, 255);
      } else {
        plat::StretchBlt(hDstDC, x, y, dWidth, dHeight, hdc_, xSrc, ySrc, nWidth, nHeight, plat::SRCCOPY);
      }
    }
  }
  if (events.PaintFinish) events.PaintFinish();
}

// lConstantAlpha has no effect here. A negative size means the whole image, while zero is kept as
// it is. Depths other than 1, 8, 24 and 32 draw nothing. GDI+ is started and shut down on every
// call.
void cDIB::AlphaPaintPicture(plat::HDC lHDC, int32_t lDestLeft, int32_t lDestTop, int32_t lDestWidth,
                             int32_t lDestHeight, int32_t lSrcLeft, int32_t lSrcTop, int32_t lSrcWidth,
                             int32_t lSrcHeight, uint8_t /*lConstantAlpha*/) {
  if (!lpBits_) return;
  if (lDestWidth < 0) lDestWidth = Width();
  if (lDestHeight < 0) lDestHeight = Height();
  if (lSrcWidth < 0) lSrcWidth = Width();
  if (lSrcHeight < 0) lSrcHeight = Height();

  plat::PixelFormat format;
  switch (ColorBit()) {
    case 32: format = plat::PixelFormat32bppARGB; break;
    case 24: format = plat::PixelFormat24bppRGB; break;
    case 8: format = plat::PixelFormat8bppIndexed; break;
    case 1: format = plat::PixelFormat1bppIndexed; break;
    default: return;
  }

  plat::ULONG_PTR token = 0;
  plat::GdiplusStartupInput input;
  if (plat::GdiplusStartup(&token, &input, nullptr) != plat::Ok) return;
  plat::GpBitmap bmp;
  // The GDI+ bitmap reads the pixel memory in place, using the DIB's stride. That memory holds the
  // bottom row first, which is why the source rectangle below is flipped.
  if (plat::GdipCreateBitmapFromScan0(Width(), Height(), static_cast<plat::INT>(widthBytes()), format, lpBits_,
                                      &bmp) == plat::Ok) {
    if (ColorBit() <= 8) {
      // The wrapper would draw with a default palette; give it the image's
      // own colour table.
      plat::RGBQUAD table[256];
      // The table comes from the section selected in hdc_. Only the n entries actually returned
      // are passed on, each made opaque. When n is 0, GDI+ keeps its own palette.
      const plat::UINT n = plat::GetDIBColorTable(hdc_, 0, 1u << ColorBit(), table);
      plat::ColorPalette pal;
      pal.Count = n;
      for (plat::UINT i = 0; i < n; ++i)
        pal.Entries[i] = 0xFF000000u | (uint32_t{table[i].rgbRed} << 16) | (uint32_t{table[i].rgbGreen} << 8) |
                         table[i].rgbBlue;
      if (n) plat::GdipSetImagePalette(bmp, &pal);
    }
    plat::GpGraphics g;
    if (plat::GdipCreateFromHDC(lHDC, &g) == plat::Ok) {
      plat::GdipSetInterpolationMode(g, plat::InterpolationModeNearestNeighbor);
      plat::GdipSetPixelOffsetMode(g, plat::PixelOffsetModeHalf);
      // A source top of Height() - lSrcTop with a negative height reads the memory rows upward.
      // For example, with H = 100, lSrcTop = 0 and lSrcHeight = 100, the read runs from y = 100 to
      // y = 0, which puts the picture upright.
      plat::GdipDrawImageRectRectI(g, bmp, lDestLeft, lDestTop, lDestWidth, lDestHeight, lSrcLeft,
                                   Height() - lSrcTop, lSrcWidth, -lSrcHeight, plat::UnitPixel);
      plat::GdipDeleteGraphics(g);
    }
    plat::GdipDisposeImage(bmp);
  }
  plat::GdiplusShutdown(token);
}

// AC_SRC_ALPHA makes AlphaBlend expect colours already multiplied by alpha. A 32-bit image is
// therefore premultiplied in place, blended, and then restored from a saved copy, so its pixels
// end the call unchanged. Other depths are blended straight from hdc_.
void cDIB::AlphaPaintPicture2(plat::HDC lHDC, int32_t lDestLeft, int32_t lDestTop, int32_t lDestWidth,
                              int32_t lDestHeight, int32_t lSrcLeft, int32_t lSrcTop, int32_t lSrcWidth,
                              int32_t lSrcHeight, uint8_t lConstantAlpha) {
  if (!hdc_) return;
  if (lDestWidth < 0) lDestWidth = Width();
  if (lDestHeight < 0) lDestHeight = Height();
  if (lSrcWidth < 0) lSrcWidth = Width();
  if (lSrcHeight < 0) lSrcHeight = Height();
  plat::BLENDFUNCTION bf;
  bf.BlendOp = plat::AC_SRC_OVER;
  bf.BlendFlags = 0;
  bf.SourceConstantAlpha = lConstantAlpha;
  bf.AlphaFormat = plat::AC_SRC_ALPHA;
  if (ColorBit() != 32 || !lpBits_) {
    plat::AlphaBlend(lHDC, lDestLeft, lDestTop, lDestWidth, lDestHeight, hdc_, lSrcLeft, lSrcTop, lSrcWidth,
                     lSrcHeight, bf);
    return;
  }
  const size_t bytes = static_cast<size_t>(widthBytes()) * static_cast<size_t>(Height());
  std::vector<uint8_t> saved;
  try {
    saved.resize(bytes);
  } catch (const std::bad_alloc&) {
    // If the backup copy cannot be allocated, nothing is drawn, because the premultiplied pixels
    // could not be restored afterwards.
    return;
  }
  mCopyMemory::CopyMemoryFast(saved.data(), lpBits_, bytes);

  // Premultiply the source rectangle (memory rows; columns kept inside the
  // image).
  const int32_t H = Height(), W = Width();
  // Top-down source rows map to bottom-up memory rows. For example, with H = 100, lSrcTop = 10 and
  // lSrcHeight = 20, r0 is 70 and r1 is 89. Rows are clamped to 0..H-1 and columns to 0..W-1.
  const int64_t r0 = std::max<int64_t>(0, std::min<int64_t>(H - 1, int64_t{H} - lSrcTop - lSrcHeight));
  const int64_t r1 = std::max<int64_t>(0, std::min<int64_t>(H - 1, int64_t{H} - lSrcTop - 1));
  const int64_t c0 = std::max<int64_t>(0, lSrcLeft);
  const int64_t c1 = std::min<int64_t>(W - 1, int64_t{lSrcLeft} + lSrcWidth - 1);
  const PixelRows rows = Rows();
  for (int64_t r = r0; r <= r1; ++r) {
    Bgra32* p = rows.Row<Bgra32>(static_cast<int32_t>(r));
    for (int64_t c = c0; c <= c1; ++c) {
      Bgra32& px = p[c];
      // A zero alpha clears the colour. Otherwise each channel is scaled by a / 255 and rounded:
      // for example, a = 128 and b = 200 give 200 × 0.502 = 100.4, which becomes 100.
      if (px.a == 0) {
        px.b = px.g = px.r = 0;
      } else {
        const double f = px.a / 255.0;
        px.b = static_cast<uint8_t>(std::nearbyint(px.b * f));
        px.g = static_cast<uint8_t>(std::nearbyint(px.g * f));
        px.r = static_cast<uint8_t>(std::nearbyint(px.r * f));
      }
    }
  }
  plat::AlphaBlend(lHDC, lDestLeft, lDestTop, lDestWidth, lDestHeight, hdc_, lSrcLeft, lSrcTop, lSrcWidth,
                   lSrcHeight, bf);
  mCopyMemory::CopyMemoryFast(lpBits_, saved.data(), bytes);
}

// Compositing is done in software. A holds the source stretched to the destination size, and B
// holds a copy of the destination area. B is kept at 24 bits when the destination DC has fewer
// than 25 bits per pixel, and at 32 bits otherwise. B is then blended with A's alpha and copied
// back. lConstantAlpha only reaches the fallback for images that are not 32-bit.
void cDIB::AlphaPaintPicture3(plat::HDC lHDC, int32_t lDestLeft, int32_t lDestTop, int32_t lDestWidth,
                              int32_t lDestHeight, int32_t lSrcLeft, int32_t lSrcTop, int32_t lSrcWidth,
                              int32_t lSrcHeight, uint8_t lConstantAlpha) {
  if (ColorBit() != 32) {
    AlphaPaintPicture(lHDC, lDestLeft, lDestTop, lDestWidth, lDestHeight, lSrcLeft, lSrcTop, lSrcWidth,
                      lSrcHeight, lConstantAlpha);
    return;
  }
  if (!hdc_) return;
  if (lDestWidth < 0) lDestWidth = Width();
  if (lDestHeight < 0) lDestHeight = Height();
  if (lSrcWidth < 0) lSrcWidth = Width();
  if (lSrcHeight < 0) lSrcHeight = Height();

  cDIB A, B;
  if (!A.Create(lDestWidth, lDestHeight, 32)) return;
  plat::StretchBlt(A.hdc(), 0, 0, lDestWidth, lDestHeight, hdc_, lSrcLeft, lSrcTop, lSrcWidth, lSrcHeight,
                   plat::SRCCOPY);
  if (!B.Create(lDestWidth, lDestHeight, GetHDCBit(lHDC) < 25 ? 24 : 32)) return;
  plat::BitBlt(B.hdc(), 0, 0, lDestWidth, lDestHeight, lHDC, lDestLeft, lDestTop, plat::SRCCOPY);

  const int16_t* T = BlendTable();
  const PixelRows ra = A.Rows(), rb = B.Rows();
  const int step = B.ColorBit() / 8;
  for (int32_t j = 0; j < rb.height; ++j) {
    const Bgra32* a = ra.Row<Bgra32>(j);
    uint8_t* b = rb.Row(j);
    for (int32_t i = 0; i < rb.width; ++i, b += step) {
      // Each channel of B moves toward A by a / 255 of their difference, so the result always lies
      // between the two values and stays within 0..255. For example, with alpha 128, A = 200 and B
      // = 100, B becomes 100 + 50 = 150. With alpha 255, B becomes exactly 200.
      const int16_t* t = T + a[i].a * 511 + 255;
      b[0] = static_cast<uint8_t>(b[0] + t[a[i].b - b[0]]);
      b[1] = static_cast<uint8_t>(b[1] + t[a[i].g - b[1]]);
      b[2] = static_cast<uint8_t>(b[2] + t[a[i].r - b[2]]);
    }
  }
  plat::BitBlt(lHDC, lDestLeft, lDestTop, lDestWidth, lDestHeight, B.hdc(), 0, 0, plat::SRCCOPY);
}

// The whole image is stretched onto the destination rectangle with one constant alpha. AlphaFormat
// 0 ignores the per-pixel alpha, and SrcLeft and SrcTop are not used.
void cDIB::DoAlphablend(plat::HDC hDestDC, int32_t DestLeft, int32_t DestTop, int32_t DestWidth,
                        int32_t DestHeight, int32_t /*SrcLeft*/, int32_t /*SrcTop*/, uint8_t AlphaVal) {
  if (!hdc_) return;
  plat::BLENDFUNCTION bf;
  bf.BlendOp = plat::AC_SRC_OVER;
  bf.BlendFlags = 0;
  bf.SourceConstantAlpha = AlphaVal;
  bf.AlphaFormat = 0;
  plat::AlphaBlend(hDestDC, DestLeft, DestTop, DestWidth, DestHeight, hdc_, 0, 0, Width(), Height(), bf);
}

void cDIB::SetBackColor(plat::COLORREF tjbcBack) {
  if (!hdc_) return;
  plat::HBRUSH brush = plat::CreateSolidBrush(tjbcBack);
  plat::RECT r{0, 0, Width(), Height()};
  plat::FillRect(hdc_, &r, brush);
  plat::DeleteObject(brush);
}

// Every row receives the same ramp in the chosen channel. rgb1 and rgb2 fill the other two
// channels in red, green, blue order, and any other OutChanel gives black. For example, W = 3
// gives ramp values 0, 128 (127.5 rounded to even) and 255. All pixels end with alpha 255.
void cDIB::LineRGB(int32_t OutChanel, uint8_t rgb1, uint8_t rgb2) {
  if (ColorBit() != 32 || !lpBits_) return;
  const int32_t W = Width();
  std::vector<Bgra32> row(static_cast<size_t>(W));
  for (int32_t i = 0; i < W; ++i) {
    // One column has ramp value 0 (there is no step to divide by).
    const uint8_t ramp = W > 1 ? static_cast<uint8_t>(std::nearbyint(i * 255.0 / (W - 1))) : 0;
    Bgra32& p = row[static_cast<size_t>(i)];
    p.a = 0;
    switch (OutChanel) {
      case LineChannels::Red: p.r = ramp; p.g = rgb1; p.b = rgb2; break;
      case LineChannels::Green: p.r = rgb1; p.g = ramp; p.b = rgb2; break;
      case LineChannels::Blue: p.r = rgb1; p.g = rgb2; p.b = ramp; break;
      default: p.r = p.g = p.b = 0; break;
    }
  }
  const PixelRows rows = Rows();
  for (int32_t j = 0; j < rows.height; ++j)
    std::memcpy(rows.Row(j), row.data(), static_cast<size_t>(W) * 4);
  Set32Alpha(AlphaModes::Set, 255);
}

// Every mode walks Width × Height pixels. AlphaModes not listed leave the image unchanged.
void cDIB::Set32Alpha(int32_t AlphaMode, int16_t Alpha, int32_t AlphaColor) {
  if (ColorBit() != 32 || !lpBits_) return;
  // 32-bit rows are contiguous: walk the whole memory.
  Bgra32* p = reinterpret_cast<Bgra32*>(lpBits_);
  Bgra32* const end = p + static_cast<size_t>(Width()) * static_cast<size_t>(Height());
  switch (AlphaMode) {
    case AlphaModes::Set: {
      // Only the low byte is used, so an Alpha of 300 sets 44.
      const uint8_t a = static_cast<uint8_t>(Alpha & 0xFF);
      for (; p != end; ++p) p->a = a;
      break;
    }
    case AlphaModes::Invert:
      for (; p != end; ++p) p->a = static_cast<uint8_t>(255 - p->a);
      break;
    case AlphaModes::FromGrey: {
      // 255 - (0.587 G + 0.299 R + 0.114 B), the products and sum in this
      // order, to the nearest integer.
      double tg[256], tr[256], tb[256];
      for (int v = 0; v < 256; ++v) {
        tg[v] = 0.587 * v;
        tr[v] = 0.299 * v;
        tb[v] = 0.114 * v;
      }
      for (; p != end; ++p)
        p->a = static_cast<uint8_t>(std::nearbyint(255.0 - (tg[p->g] + tr[p->r] + tb[p->b])));
      break;
    }
    case AlphaModes::FromMax:
      for (; p != end; ++p) p->a = static_cast<uint8_t>(255 - std::max({p->r, p->g, p->b}));
      break;
    case AlphaModes::FromMin:
      for (; p != end; ++p) p->a = static_cast<uint8_t>(255 - std::min({p->r, p->g, p->b}));
      break;
    case AlphaModes::ClearTransparent:
      for (; p != end; ++p)
        if (p->a == 0) p->b = p->g = p->r = 0;
      break;
    case AlphaModes::Add:
      // Alpha may be negative, which lowers the values. For example, 200 + 100 clamps to 255, and
      // 50 - 80 clamps to 0.
      for (; p != end; ++p) p->a = static_cast<uint8_t>(std::clamp(p->a + int32_t{Alpha}, 0, 255));
      break;
    case AlphaModes::ColourKey: {
      uint8_t kr, kg, kb;
      // With -1, the key is the image's own top-left colour. Any other value holds red in its low
      // byte, then green, then blue, so 0x0000FF keys pure red. Only exact matches become
      // transparent.
      if (AlphaColor == -1) {
        // The top-left pixel: first pixel of the last row in memory.
        const Bgra32& k = *Rows().Row<Bgra32>(Height() - 1);
        kr = k.r;
        kg = k.g;
        kb = k.b;
      } else {
        kr = static_cast<uint8_t>(AlphaColor & 255);
        kg = static_cast<uint8_t>((AlphaColor / 256) & 255);
        kb = static_cast<uint8_t>((AlphaColor / 65536) & 255);
      }
      for (; p != end; ++p) p->a = (p->r == kr && p->g == kg && p->b == kb) ? 0 : 255;
      break;
    }
    default:
      break;
  }
}

// The premultiplication is undone in place: each channel becomes c × 255 / a, rounded and capped
// at 255, and alpha is kept. Nothing happens when noARGB is set.
void cDIB::PRGB2ARGB() {
  if (ColorBit() != 32 || !lpBits_ || noARGB) return;
  const uint8_t* T = UnpremultiplyTable();
  Bgra32* p = reinterpret_cast<Bgra32*>(lpBits_);
  Bgra32* const end = p + static_cast<size_t>(Width()) * static_cast<size_t>(Height());
  for (; p != end; ++p) {
    const uint8_t* t = T + p->a * 256;  // row 0 is all zeros
    p->b = t[p->b];
    p->g = t[p->g];
    p->r = t[p->r];
  }
}
