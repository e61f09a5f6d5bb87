// Pixel formats: colours to stored values and back, row access, and
// GetPixel/SetPixel.
#include <cstring>

#include "platform/base/trace.h"
#include "platform/gdi/gdi_core.h"
#include "platform/gdi/gdi_internal.h"
#include "platform/gdi/pixel_format.h"

namespace plat::gdi {

// Linear search for the entry with the smallest squared RGB distance. Ties keep the lower index,
// and an exact match stops the search. With count 0 it returns 0. For example, RGB(200,200,200)
// against black and white gives distances 120000 and 9075, so the result is index 1.
int NearestIndex(const RGBQUAD* table, int count, COLORREF c) {
  int r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
  int best = 0;
  // Above any possible distance (at most 3 * 255 * 255 = 195075), so the first entry always
  // becomes best.
  int bestD = 0x7FFFFFFF;
  for (int i = 0; i < count; ++i) {
    int dr = table[i].rgbRed - r, dg = table[i].rgbGreen - g, db = table[i].rgbBlue - b;
    int d = dr * dr + dg * dg + db * db;
    if (d < bestD) {
      bestD = d;
      best = i;
      if (d == 0) break;
    }
  }
  return best;
}

// Maps a COLORREF to the value stored for one pixel of s, the inverse of PixelToColor up to the
// precision of each format.
uint32_t ColorToPixel(const Surface& s, COLORREF c) {
  uint32_t r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
  switch (s.bpp) {
    case 32:
    // 24-bit pixels use the same BGRA value as 32-bit ones, so both depths share the conversion.
    // The COLORREF high byte is masked off, so the fourth byte is 0.
    case 24: return pixel::ColorToBgra(c & 0xFFFFFF);
    // Keeps the top five bits of each channel. For example, RGB(255,128,8) packs to
    // (31<<10)|(16<<5)|1 = 0x7E01.
    case 16: return pixel::Pack555(static_cast<int>(r), static_cast<int>(g), static_cast<int>(b));
    default:
      // A mono DDB takes the nearer of black and white, giving bit 0 or 1. Other indexed depths
      // search the surface's own colour table.
      if (IsMonoDDB(s)) {
        static const RGBQUAD kBW[2] = {{0, 0, 0, 0}, {255, 255, 255, 0}};
        return static_cast<uint32_t>(NearestIndex(kBW, 2, c));
      }
      // With no colour table there is nothing to match, so pixel 0 is used.
      if (s.colorTable.empty()) return 0;
      return static_cast<uint32_t>(NearestIndex(s.colorTable.data(), static_cast<int>(s.colorTable.size()), c));
  }
}

// Turns a stored pixel back into a COLORREF. 16-bit channels widen as v << 3, so a 5-bit 31 reads
// back as 248, not 255.
COLORREF PixelToColor(const Surface& s, uint32_t p) {
  switch (s.bpp) {
    case 32:
    case 24: return pixel::BgraToColor(p);
    case 16: return pixel::BgraToColor(pixel::Expand555(p));
    default:
      // On a mono DDB any nonzero value reads as white.
      if (IsMonoDDB(s)) return p ? 0xFFFFFF : 0;
      // Indices past the end of the table read as black rather than indexing out of range.
      if (p >= s.colorTable.size()) return 0;
      {
        const RGBQUAD& q = s.colorTable[p];
        return RGB(q.rgbRed, q.rgbGreen, q.rgbBlue);
      }
  }
}

// Unpacks n pixels from column x0 of row y: BGRA values for 24 and 32 bpp, 15-bit values for 16
// bpp, and indices below that. The caller keeps x0..x0+n inside the row.
void LoadRow(const Surface& s, int y, int x0, int n, uint32_t* out) {
  const uint8_t* row = s.Row(y);
  switch (s.bpp) {
    case 32: {
      std::memcpy(out, row + static_cast<ptrdiff_t>(x0) * 4, static_cast<size_t>(n) * 4);
      // Without alpha the fourth byte is cleared, matching the 0 that 24-bit loads and
      // ColorToPixel produce.
      if (!s.hasAlpha)
        for (int i = 0; i < n; ++i) out[i] &= 0xFFFFFF;
      break;
    }
    case 24: {
      const uint8_t* p = row + static_cast<ptrdiff_t>(x0) * 3;
      for (int i = 0; i < n; ++i, p += 3) out[i] = pixel::Load24(p);
      break;
    }
    case 16: {
      const uint8_t* p = row + static_cast<ptrdiff_t>(x0) * 2;
      // Reads a little-endian 16-bit value and drops its unused top bit.
      for (int i = 0; i < n; ++i, p += 2) out[i] = (p[0] | (p[1] << 8)) & 0x7FFF;
      break;
    }
    case 8: for (int i = 0; i < n; ++i) out[i] = row[x0 + i]; break;
    case 4: for (int i = 0; i < n; ++i) out[i] = pixel::GetSub(row, x0 + i, 4); break;
    case 1: for (int i = 0; i < n; ++i) out[i] = pixel::GetSub(row, x0 + i, 1); break;
    default: std::memset(out, 0, static_cast<size_t>(n) * 4);
  }
}

// Inverse of LoadRow; the values must be in the same unpacked form. Unknown depths write nothing.
void StoreRow(const Surface& s, int y, int x0, int n, const uint32_t* in) {
  uint8_t* row = s.Row(y);
  switch (s.bpp) {
    // Copies all four bytes, so whatever the input's fourth byte holds lands in the pixel.
    case 32: std::memcpy(row + static_cast<ptrdiff_t>(x0) * 4, in, static_cast<size_t>(n) * 4); break;
    case 24: {
      uint8_t* p = row + static_cast<ptrdiff_t>(x0) * 3;
      for (int i = 0; i < n; ++i, p += 3) pixel::Store24(p, in[i]);
      break;
    }
    case 16: {
      uint8_t* p = row + static_cast<ptrdiff_t>(x0) * 2;
      for (int i = 0; i < n; ++i, p += 2) {
        p[0] = static_cast<uint8_t>(in[i]);
        // The unused top bit of a 5-5-5 pixel is always written as 0.
        p[1] = static_cast<uint8_t>((in[i] >> 8) & 0x7F);
      }
      break;
    }
    case 8:
      for (int i = 0; i < n; ++i) row[x0 + i] = static_cast<uint8_t>(in[i]);
      break;
    case 4: for (int i = 0; i < n; ++i) pixel::SetSub(row, x0 + i, 4, in[i]); break;
    case 1: for (int i = 0; i < n; ++i) pixel::SetSub(row, x0 + i, 1, in[i]); break;
    default: break;
  }
}

// Writes the stored value v to n pixels from x0 and returns at once when n <= 0.
void FillRow(const Surface& s, int y, int x0, int n, uint32_t v) {
  if (n <= 0) return;
  uint8_t* row = s.Row(y);
  switch (s.bpp) {
    case 32: {
      uint32_t* p = reinterpret_cast<uint32_t*>(row) + x0;
      std::fill(p, p + n, v);
      break;
    }
    case 24: {
      uint8_t* p = row + static_cast<ptrdiff_t>(x0) * 3;
      uint8_t b0 = static_cast<uint8_t>(v), b1 = static_cast<uint8_t>(v >> 8), b2 = static_cast<uint8_t>(v >> 16);
      // When all three bytes agree, for example black or white, the run is one memset.
      if (b0 == b1 && b1 == b2) {
        std::memset(p, b0, static_cast<size_t>(n) * 3);
        break;
      }
      // One pixel, then copies of what is done, doubling each time.
      size_t total = static_cast<size_t>(n) * 3, done = 3;
      p[0] = b0, p[1] = b1, p[2] = b2;
      while (done < total) {
        // k is capped at what remains. For example, n = 5 gives total 15 and copies of 3, 6 and 3
        // bytes.
        size_t k = std::min(done, total - done);
        std::memcpy(p + done, p, k);
        done += k;
      }
      break;
    }
    case 16: {
      uint16_t* p = reinterpret_cast<uint16_t*>(row) + x0;
      std::fill(p, p + n, static_cast<uint16_t>(v & 0x7FFF));
      break;
    }
    case 8: std::memset(row + x0, static_cast<int>(v & 0xFF), static_cast<size_t>(n)); break;
    default: {
      // Sub-byte depths: whole bytes in the middle, pixel by pixel at the ends.
      int ppb = 8 / s.bpp;
      uint8_t byte = 0;
      // Repeats v's low bits across a whole byte, for example v = 5 at 4 bpp gives 0x55.
      for (int i = 0; i < ppb; ++i) byte = static_cast<uint8_t>((byte << s.bpp) | (v & ((1u << s.bpp) - 1)));
      int x = x0, end = x0 + n;
      uint32_t one[1] = {v};
      while (x < end && x % ppb) StoreRow(s, y, x++, 1, one);
      // Last byte boundary at or before end. For example, at 4 bpp with x0 = 1 and n = 6: pixel 1
      // is written alone, the memset covers bytes 1 and 2 (pixels 2 to 5), then pixel 6 is written
      // alone.
      int wholeEnd = end - (end % ppb);
      if (wholeEnd > x) {
        std::memset(row + x / ppb, byte, static_cast<size_t>((wholeEnd - x) / ppb));
        x = wholeEnd;
      }
      while (x < end) StoreRow(s, y, x++, 1, one);
    }
  }
}

// Reads one pixel with no bounds check, so callers test the coordinates first.
uint32_t ReadPixel(const Surface& s, int x, int y) {
  uint32_t v = 0;
  LoadRow(s, y, x, 1, &v);
  return v;
}

void WritePixel(const Surface& s, int x, int y, uint32_t pixel) { StoreRow(s, y, x, 1, &pixel); }

}  // namespace plat::gdi

namespace plat {
using namespace gdi;

namespace {
// The surface of a DC that holds a real bitmap (not the stock 1x1 one).
Surface* PixelSurface(DCObj* d) {
  // A missing DC, or one still holding the stock bitmap with no override surface, yields null, so
  // GetPixel and SetPixel return CLR_INVALID for it.
  if (!d || (!d->surfaceOverride && d->bitmap == StockBitmap())) return nullptr;
  return DCSurface(d);
}
}  // namespace

// Shifts logical (x, y) by DCOffset into surface coordinates. Points off the surface or outside
// the clip return CLR_INVALID.
COLORREF GetPixel(HDC dc, int x, int y) {
  DCObj* d = GetDCObj(dc);
  Surface* s = PixelSurface(d);
  if (!s) return CLR_INVALID;
  POINT o = DCOffset(d);
  // The sums are 64-bit, so a large offset cannot wrap an int before the bounds test.
  int64_t sx = int64_t{x} + o.x, sy = int64_t{y} + o.y;
  if (sx < 0 || sy < 0 || sx >= s->width || sy >= s->height) return CLR_INVALID;
  // The region test runs only when a clip exists; otherwise the surface bounds are the only limit.
  if (d->clip || d->systemClip) {
    if (!RegionContains(DCClip(d), static_cast<int>(sx), static_cast<int>(sy))) return CLR_INVALID;
  }
  return PixelToColor(*s, ReadPixel(*s, static_cast<int>(sx), static_cast<int>(sy)));
}

// Applies GetPixel's checks and also refuses read-only DCs. It returns the colour actually stored,
// which can differ from c on 16-bit or palette surfaces.
COLORREF SetPixel(HDC dc, int x, int y, COLORREF c) {
  DCObj* d = GetDCObj(dc);
  Surface* s = PixelSurface(d);
  if (!s || d->readOnly) return CLR_INVALID;
  POINT o = DCOffset(d);
  int64_t sx = int64_t{x} + o.x, sy = int64_t{y} + o.y;
  if (sx < 0 || sy < 0 || sx >= s->width || sy >= s->height) return CLR_INVALID;
  if (d->clip || d->systemClip) {
    if (!RegionContains(DCClip(d), static_cast<int>(sx), static_cast<int>(sy))) return CLR_INVALID;
  }
  uint32_t p = ColorToPixel(*s, c & 0xFFFFFF);
  WritePixel(*s, static_cast<int>(sx), static_cast<int>(sy), p);
  // For example, white on a 16-bit surface stores 0x7FFF and returns RGB(248,248,248).
  return PixelToColor(*s, p);
}

BOOL SetPixelV(HDC dc, int x, int y, COLORREF c) { return SetPixel(dc, x, y, c) != CLR_INVALID; }

}  // namespace plat
