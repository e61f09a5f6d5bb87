// Transfers between bitmaps and callers' packed DIB rows: GetDIBits,
// SetDIBits, StretchDIBits and SetDIBitsToDevice.
#include <cstring>

#include "platform/base/trace.h"
#include "platform/gdi/blit_internal.h"
#include "platform/gdi/gdi_core.h"

namespace plat {
using namespace gdi;

namespace {

// A surface over a caller's rows described by bmi; rows = number of rows the
// memory holds (|biHeight| when 0). False for a header we do not take.
bool WrapDib(const BITMAPINFO* bmi, const void* bits, int rows, Surface& s) {
  // Takes headers of at least 40 bytes with positive width, nonzero height and depth 1, 4, 8, 16,
  // 24 or 32. INT32_MIN is refused because negating it for the row count would overflow.
  if (!bmi || !bits) return false;
  const BITMAPINFOHEADER& h = bmi->bmiHeader;
  int bpp = h.biBitCount;
  if (h.biSize < 40 || h.biWidth <= 0 || h.biHeight == 0 || h.biHeight == INT32_MIN ||
      (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32))
    return false;
  // The three masks are read from right after the first 40 header bytes, whatever biSize is. Only
  // one fixed mask set per depth is taken, at 16 or 32 bpp, and any compression other than BI_RGB
  // or BI_BITFIELDS is refused.
  if (h.biCompression == BI_BITFIELDS) {
    DWORD m[3];
    std::memcpy(m, reinterpret_cast<const uint8_t*>(bmi) + 40, sizeof m);
    bool ok = (bpp == 16 && m[0] == 0x7C00 && m[1] == 0x03E0 && m[2] == 0x001F) ||
              (bpp == 32 && m[0] == 0xFF0000 && m[1] == 0xFF00 && m[2] == 0xFF);
    if (!ok) return false;
  } else if (h.biCompression != BI_RGB) {
    return false;
  }
  // Rows are padded to four bytes: width 10 at 24 bpp gives (240 + 31) / 32 * 4 = 32 bytes.
  // Strides beyond int range are refused.
  int64_t stride = ((int64_t{h.biWidth} * bpp + 31) / 32) * 4;
  if (stride > 0x7FFFFFFF) return false;
  s.width = h.biWidth;
  s.height = rows > 0 ? rows : (h.biHeight < 0 ? -h.biHeight : h.biHeight);
  s.bpp = bpp;
  s.stride = static_cast<int>(stride);
  s.topDown = h.biHeight < 0;
  // The pointer is stored without const. GetDIBits writes through this surface into the caller's
  // buffer, while the other callers only read from it.
  s.bits = static_cast<uint8_t*>(const_cast<void*>(bits));
  s.hasAlpha = true;
  s.colorTable.clear();
  if (bpp <= 8) {
    // The table is read from bmi + biSize and holds 2^bpp entries, or biClrUsed when that is
    // smaller; 8 bpp with biClrUsed 16 copies 16 entries. Reserved bytes are zeroed.
    size_t n = size_t{1} << bpp;
    if (h.biClrUsed > 0 && h.biClrUsed < n) n = h.biClrUsed;
    s.colorTable.resize(n);
    std::memcpy(s.colorTable.data(), reinterpret_cast<const uint8_t*>(bmi) + h.biSize, n * sizeof(RGBQUAD));
    for (auto& q : s.colorTable) q.rgbReserved = 0;
  }
  return true;
}

int AbsHeight(const BITMAPINFOHEADER& h) { return h.biHeight < 0 ? -h.biHeight : h.biHeight; }

}  // namespace

int GetDIBits(HDC dc, HBITMAP bmp, UINT start, UINT lines, void* bits, BITMAPINFO* bmi, UINT usage) {
  BitmapObj* b = GetBitmapObj(bmp);
  if (!GetDCObj(dc) || !b || !bmi || usage != DIB_RGB_COLORS || bmi->bmiHeader.biSize < 40) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const Surface& src = b->surface;
  BITMAPINFOHEADER& h = bmi->bmiHeader;
  RGBQUAD* table = reinterpret_cast<RGBQUAD*>(reinterpret_cast<uint8_t*>(bmi) + h.biSize);
  // Query mode: with no bits and biBitCount 0, the header is filled from the bitmap and its height
  // returned. A DIB section keeps the sign of its creation height, and no color table is written.
  if (!bits && h.biBitCount == 0) {
    h.biWidth = src.width;
    h.biHeight = b->kind == BitmapObj::Kind::DIBSection ? b->headerHeight : src.height;
    h.biPlanes = 1;
    h.biBitCount = static_cast<WORD>(src.bpp);
    h.biCompression = BI_RGB;
    h.biSizeImage = static_cast<DWORD>(static_cast<int64_t>(src.stride) * src.height);
    h.biClrUsed = 0;
    return src.height;
  }
  int bpp = h.biBitCount;
  const bool monoSrc = IsMonoDDB(src);
  if (bpp <= 8) {
    // Indexed rows only from a source of the same depth: its table goes out.
    if (bpp != src.bpp) {
      NotBuilt("GetDIBits to an indexed depth from another depth");
      return 0;
    }
    // A monochrome device bitmap exports a two-entry table with index 0 black and index 1 white.
    // Any other source exports its own table, cut to biClrUsed when that is smaller.
    size_t n = monoSrc ? 2 : src.colorTable.size();
    if (h.biClrUsed > 0 && h.biClrUsed < n) n = h.biClrUsed;
    for (size_t i = 0; i < n; ++i) {
      if (monoSrc) table[i] = i ? RGBQUAD{255, 255, 255, 0} : RGBQUAD{0, 0, 0, 0};
      else table[i] = src.colorTable[i];
    }
  }
  Surface t;
  // With no bits, a non-null placeholder lets WrapDib check the header and compute the stride;
  // nothing is accessed through it on that path.
  if (!WrapDib(bmi, bits ? bits : reinterpret_cast<void*>(1), 0, t)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  int64_t stride = t.stride;
  // biSizeImage covers the whole picture height, even when fewer lines are copied; without bits
  // that height is the result.
  h.biSizeImage = static_cast<DWORD>(stride * AbsHeight(h));
  if (!bits) return AbsHeight(h);
  if (start >= static_cast<UINT>(src.height)) return 0;
  int n = static_cast<int>(std::min<int64_t>(lines, int64_t{src.height} - start));
  int w = std::min(t.width, src.width);
  // Raw rows are copied when the depth matches, and at 32 bpp only when the source has alpha.
  // Otherwise rows are converted through LoadColors and the packer.
  bool sameFormat = bpp == src.bpp && (bpp != 32 || src.hasAlpha);
  PixelPacker pack(t);
  std::vector<uint32_t> row(static_cast<size_t>(w));
  uint8_t* out = static_cast<uint8_t*>(bits);
  // t becomes a top-down surface over exactly the n output rows. That way StoreRow's row r lands
  // at out + stride * r, the same place the memcpy path writes.
  t.topDown = true;
  t.height = n;
  t.bits = out;
  for (int r = 0; r < n; ++r) {
    // For a bottom-up request the picture is counted from the bottom of the bitmap: height 100,
    // start 0 puts bitmap row 99 first.
    int y = h.biHeight < 0 ? static_cast<int>(start) + r : src.height - 1 - (static_cast<int>(start) + r);
    if (sameFormat) {
      std::memcpy(out + stride * r, src.Row(y), static_cast<size_t>((int64_t{w} * bpp + 7) / 8));
      continue;
    }
    LoadColors(src, y, 0, w, row.data());
    for (auto& v : row) v = pack(v);
    StoreRow(t, r, 0, w, row.data());
  }
  return n;
}

int SetDIBits(HDC, HBITMAP bmp, UINT start, UINT lines, const void* bits, const BITMAPINFO* bmi, UINT usage) {
  BitmapObj* b = GetBitmapObj(bmp);
  if (!b || usage != DIB_RGB_COLORS) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  Surface s;
  if (!bmi) return 0;
  int H = AbsHeight(bmi->bmiHeader);
  // Nothing happens when start is past the picture or no lines are given.
  if (start >= static_cast<UINT>(H) || lines == 0) return 0;
  int n = static_cast<int>(std::min<int64_t>(lines, int64_t{H} - start));
  if (!WrapDib(bmi, bits, n, s)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // The band's first row in top-down picture coordinates of the DIB.
  int bandTop = s.topDown ? static_cast<int>(start) : H - static_cast<int>(start) - n;
  const Surface& dst = b->surface;
  RegionData clip;
  // The clip is the bitmap's full bounds, so band rows falling outside it are dropped; n is
  // returned either way.
  clip.rects.push_back(RECT{0, 0, dst.width, dst.height});
  BlitDest d{&dst, &clip, nullptr};
  BlitSrc src{&s, 0xFFFFFF};
  // Bitmap row y takes DIB row y (both counted from the top of the picture).
  Transfer(d, 0, bandTop, s.width, n, &src, 0, 0, s.width, n, SRCCOPY, COLORONCOLOR);
  return n;
}

int StretchDIBits(HDC dc, int xDest, int yDest, int wDest, int hDest, int xSrc, int ySrc, int wSrc, int hSrc,
                  const void* bits, const BITMAPINFO* bmi, UINT usage, DWORD rop) {
  DCObj* d = GetDCObj(dc);
  Surface* ds = DCSurface(d);
  if (!ds || d->readOnly || usage != DIB_RGB_COLORS) {
    SetLastError(d ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
    return 0;
  }
  const uint32_t idx = (rop >> 16) & 0xFF;
  // Bits 16-23 of rop are the raster truth table. Shifting by two pairs each entry in bits 0, 1, 4
  // and 5 (0x33) with its partner, and any difference means the source matters. SRCCOPY's 0xCC
  // gives (0x33 ^ 0xCC) & 0x33 = 0x33, so the source is used. PATCOPY's 0xF0 gives (0x3C ^ 0xF0) &
  // 0x33 = 0, so bits and bmi go unused.
  const bool usesS = ((idx >> 2) ^ idx) & 0x33;
  Surface s;
  if (usesS && !WrapDib(bmi, bits, 0, s)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // Bottom-up DIBs count ySrc from the bottom row.
  int64_t ys = ySrc;
  // Example: height 100 with ySrc 10 and hSrc 20 starts at picture row 100 - 10 - 20 = 70.
  if (usesS && !s.topDown) ys = int64_t{s.height} - ySrc - hSrc;
  RegionData clip = DCClip(d);
  POINT o = DCOffset(d);
  BlitDest bd{ds, &clip, d};
  BlitSrc bs{&s, 0xFFFFFF};
  // The destination is shifted by the DC offset in 64 bits. A failed Transfer returns 0; success
  // returns the absolute source height.
  if (!Transfer(bd, int64_t{xDest} + o.x, int64_t{yDest} + o.y, wDest, hDest, usesS ? &bs : nullptr, xSrc, ys, wSrc,
                hSrc, rop, d->stretchMode))
    return 0;
  return hSrc < 0 ? -hSrc : hSrc;
}

int SetDIBitsToDevice(HDC dc, int xDest, int yDest, DWORD w, DWORD h, int xSrc, int ySrc, UINT startScan,
                      UINT lines, const void* bits, const BITMAPINFO* bmi, UINT usage) {
  DCObj* d = GetDCObj(dc);
  Surface* ds = DCSurface(d);
  if (!ds || d->readOnly || usage != DIB_RGB_COLORS || !bmi) {
    SetLastError(d ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
    return 0;
  }
  int H = AbsHeight(bmi->bmiHeader);
  // Sizes above the int range are refused before they are narrowed for Transfer.
  if (lines == 0 || w > 0x7FFFFFFF || h > 0x7FFFFFFF) return 0;
  Surface s;
  // The wrapped surface spans exactly lines rows (capped at the int range), so s.height is the
  // band's height.
  if (!WrapDib(bmi, bits, static_cast<int>(std::min<UINT>(lines, 0x7FFFFFFF)), s)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // The band held by bits, and the source rectangle, in top-down picture rows.
  int64_t bandTop, srcTop;
  if (s.topDown) {
    bandTop = startScan;
    srcTop = ySrc;
  } else {
    // Example: height 100, startScan 20, 30 lines, ySrc 25 and h 10 give a band at picture rows 50
    // to 79 and a source top of 65, so ys = 15 rows into the band.
    bandTop = int64_t{H} - startScan - s.height;
    srcTop = int64_t{H} - ySrc - int64_t{h};
  }
  int64_t ys = srcTop - bandTop;
  RegionData clip = DCClip(d);
  POINT o = DCOffset(d);
  BlitDest bd{ds, &clip, d};
  BlitSrc bs{&s, 0xFFFFFF};
  Transfer(bd, int64_t{xDest} + o.x, int64_t{yDest} + o.y, static_cast<int>(w), static_cast<int>(h), &bs, xSrc, ys,
           static_cast<int>(w), static_cast<int>(h), SRCCOPY, COLORONCOLOR);
  // The result is the number of rows the band holds, whatever the transfer actually drew.
  return s.height;
}

}  // namespace plat
