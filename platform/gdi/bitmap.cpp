// Bitmaps: DIB sections, DDBs, monochrome bitmaps and colour tables.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/base/memory.h"
#include "platform/base/trace.h"
#include "platform/gdi/gdi_core.h"
#include "platform/gdi/gdi_internal.h"

namespace plat::gdi {

// Returns zeroed memory and records the requested byte count in size. A zero request still
// allocates one byte, so data is never null on success.
bool PixelBuffer::Allocate(size_t bytes) {
  constexpr size_t kHuge = size_t{2} << 20;
  // kHuge is 2 MB, so calloc serves requests under 4 MB: a 1000x1000 32-bit picture of 4,000,000
  // bytes stays below 4,194,304.
  if (bytes < 2 * kHuge) {
    auto* p = static_cast<uint8_t*>(std::calloc(bytes ? bytes : 1, 1));
    if (!p) return false;
    data.reset(p);
    size = bytes;
    return true;
  }
  auto* p = static_cast<uint8_t*>(std::malloc(bytes));
  if (!p) return false;
  // Large pictures in 2 MB pages where the system allows.
  AdviseHugePages(p, bytes);
  // Zero, the pages the system still has to back left as they are: they are
  // first written by whoever fills the picture (a decoder, as its rows come).
  ZeroBacked(p, bytes);
  data.reset(p);
  size = bytes;
  return true;
}

// Builds an unregistered bitmap; a bad size or depth is reported as ERROR_NOT_ENOUGH_MEMORY. Rows
// round up to 4 bytes: width 3 at 24 bpp gives (72+31)/32*4 = 12.
std::unique_ptr<BitmapObj> MakeBitmap(int width, int height, int bpp, bool topDown,
                                      BitmapObj::Kind kind) {
  if (width <= 0 || height <= 0 ||
      (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  // 64-bit throughout, the stride checked before it is multiplied (D27).
  const int64_t stride = ((static_cast<int64_t>(width) * bpp + 31) / 32) * 4;
  // Keeps the int stride and the total size within 0x7FFFFFFF: width 30000 at 32 bpp has stride
  // 120000, and height 20000 makes 2.4e9, which is rejected.
  if (stride > 0x7FFFFFFF || stride * height > 0x7FFFFFFF) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  auto b = std::make_unique<BitmapObj>();
  if (!b->memory.Allocate(static_cast<size_t>(stride * height))) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  b->kind = kind;
  Surface& s = b->surface;
  s.width = width;
  s.height = height;
  s.bpp = bpp;
  s.stride = static_cast<int>(stride);
  s.topDown = topDown;
  s.bits = b->memory.data.get();
  // Only DIB sections start with a meaningful fourth byte.
  s.hasAlpha = kind == BitmapObj::Kind::DIBSection;
  // Palette depths other than monochrome get a full table of 2^bpp zero entries; monochrome keeps
  // an empty table.
  if (bpp <= 8 && kind != BitmapObj::Kind::Monochrome) s.colorTable.assign(size_t{1} << bpp, RGBQUAD{});
  // Negative for top-down, as in a BITMAPINFOHEADER.
  b->headerHeight = topDown ? -height : height;
  return b;
}

// The memcpy of memory.size bytes relies on MakeBitmap giving the copy the same stride and height
// as src.
std::shared_ptr<BitmapObj> CopyBitmap(const BitmapObj& src) {
  auto b = MakeBitmap(src.surface.width, src.surface.height, src.surface.bpp, src.surface.topDown, src.kind);
  if (!b) return nullptr;
  std::memcpy(b->memory.data.get(), src.surface.bits, b->memory.size);
  b->surface.colorTable = src.surface.colorTable;
  b->surface.hasAlpha = src.surface.hasAlpha;
  b->headerHeight = src.headerHeight;
  return std::shared_ptr<BitmapObj>(std::move(b));
}

// A null bitmap gives a null handle; otherwise the registry takes ownership.
HBITMAP AddBitmap(std::unique_ptr<BitmapObj> b) {
  if (!b) return HBITMAP();
  return HBITMAP(registry::Add(ObjKind::Bitmap, std::move(b)));
}

}  // namespace plat::gdi

namespace plat {
using namespace gdi;

// *bits is nulled first, so every failure leaves it null. A null dc is allowed, but a non-null one
// must be valid; the last two parameters are ignored.
HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* bmi, UINT usage, void** bits, HANDLE, DWORD) {
  if (bits) *bits = nullptr;
  if (dc && !GetDCObj(dc)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return HBITMAP();
  }
  if (!bmi || usage != DIB_RGB_COLORS) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return HBITMAP();
  }
  const BITMAPINFOHEADER& h = bmi->bmiHeader;
  int bpp = h.biBitCount;
  if (h.biSize < 40 || h.biPlanes != 1 ||
      (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return HBITMAP();
  }
  // The three BI_BITFIELDS masks are read directly after the first 40 bytes, whatever biSize says.
  const uint8_t* after = reinterpret_cast<const uint8_t*>(bmi) + 40;
  if (h.biCompression == BI_BITFIELDS) {
    DWORD m[3];
    std::memcpy(m, after, sizeof m);
    // Only 5-5-5 masks at 16 bpp or 8-8-8 masks at 32 bpp are accepted.
    bool ok = (bpp == 16 && m[0] == 0x7C00 && m[1] == 0x03E0 && m[2] == 0x001F) ||
              (bpp == 32 && m[0] == 0xFF0000 && m[1] == 0xFF00 && m[2] == 0xFF);
    if (!ok) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return HBITMAP();
    }
  } else if (h.biCompression != BI_RGB) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return HBITMAP();
  }
  // INT32_MIN is refused because its negation overflows.
  if (h.biWidth <= 0 || h.biHeight == 0 || h.biHeight == INT32_MIN) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return HBITMAP();
  }
  bool topDown = h.biHeight < 0;
  int height = topDown ? -h.biHeight : h.biHeight;
  auto b = MakeBitmap(h.biWidth, height, bpp, topDown, BitmapObj::Kind::DIBSection);
  if (!b) return HBITMAP();
  b->headerHeight = h.biHeight;
  if (bpp <= 8) {
    size_t n = size_t{1} << bpp;
    // A nonzero biClrUsed below 2^bpp shortens the table. The entries are read from biSize bytes
    // past the start, so a longer header is skipped, and rgbReserved is cleared.
    if (h.biClrUsed > 0 && h.biClrUsed < n) n = h.biClrUsed;
    b->surface.colorTable.assign(n, RGBQUAD{});
    const uint8_t* table = reinterpret_cast<const uint8_t*>(bmi) + h.biSize;
    std::memcpy(b->surface.colorTable.data(), table, n * sizeof(RGBQUAD));
    for (auto& q : b->surface.colorTable) q.rgbReserved = 0;
  }
  if (bits) *bits = b->surface.bits;
  return AddBitmap(std::move(b));
}

// Compatible bitmaps are 32-bit top-down DDBs unless dc is a memory DC whose surface is 1 bpp; a
// null dc gives 32-bit.
HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height) {
  bool mono = false;
  if (dc) {
    DCObj* d = GetDCObj(dc);
    if (!d) {
      SetLastError(ERROR_INVALID_HANDLE);
      return HBITMAP();
    }
    if (d->kind == DCObj::Kind::Memory) {
      Surface* s = DCSurface(d);
      mono = s && s->bpp == 1;
    }
  }
  return AddBitmap(MakeBitmap(width, height, mono ? 1 : 32, true,
                              mono ? BitmapObj::Kind::Monochrome : BitmapObj::Kind::DDB));
}

// Only planes*bitsPerPixel of 1, 24 or 32 is built, so 3 planes of 8 bits count as 24; 24-bit
// input is stored as 32-bit.
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
  UINT depth = planes * bitsPerPixel;
  if (depth != 1 && depth != 24 && depth != 32) {
    NotBuilt("CreateBitmap at this depth");
    return HBITMAP();
  }
  auto b = MakeBitmap(width, height, depth == 1 ? 1 : 32, true,
                      depth == 1 ? BitmapObj::Kind::Monochrome : BitmapObj::Kind::DDB);
  if (!b) return HBITMAP();
  if (bits) {
    // Caller rows are padded to 16 bits.
    const uint8_t* in = static_cast<const uint8_t*>(bits);
    // Width 5 at 24 bpp is 120 bits, so (120+15)/16*2 = 16 bytes per input row.
    size_t inStride = ((static_cast<size_t>(width) * depth + 15) / 16) * 2;
    Surface& s = b->surface;
    for (int y = 0; y < height; ++y) {
      const uint8_t* src = in + inStride * static_cast<size_t>(y);
      uint8_t* dst = s.Row(y);
      if (depth == 1) {
        std::memcpy(dst, src, static_cast<size_t>((width + 7) / 8));
      } else if (depth == 32) {
        std::memcpy(dst, src, static_cast<size_t>(width) * 4);
        // At 32 bits the fourth byte is cleared; the 24-bit path leaves it at the zero the
        // allocation gave.
        for (int x = 0; x < width; ++x) dst[x * 4 + 3] = 0;
      } else {
        for (int x = 0; x < width; ++x) {
          dst[x * 4] = src[x * 3];
          dst[x * 4 + 1] = src[x * 3 + 1];
          dst[x * 4 + 2] = src[x * 3 + 2];
        }
      }
    }
  }
  return AddBitmap(std::move(b));
}

// Returns the number of entries copied, clipped to the table: a 16-entry table with start 10 and
// count 10 gives 6. It returns 0 when there is no surface, for more than 8 bpp, for a monochrome
// DDB, for null colors, or when start is past the end.
UINT GetDIBColorTable(HDC dc, UINT start, UINT count, RGBQUAD* colors) {
  Surface* s = DCSurface(GetDCObj(dc));
  if (!s || s->bpp > 8 || IsMonoDDB(*s) || !colors) return 0;
  size_t n = s->colorTable.size();
  if (start >= n) return 0;
  UINT done = static_cast<UINT>(std::min<size_t>(count, n - start));
  std::memcpy(colors, s->colorTable.data() + start, done * sizeof(RGBQUAD));
  return done;
}

// Works only on a DC without surfaceOverride whose selected bitmap is a DIB section of at most 8
// bpp; it writes the bitmap's own table, count clipped as in GetDIBColorTable, with rgbReserved
// forced to 0.
UINT SetDIBColorTable(HDC dc, UINT start, UINT count, const RGBQUAD* colors) {
  DCObj* d = GetDCObj(dc);
  if (!d || d->surfaceOverride) return 0;
  BitmapObj* b = registry::Get<BitmapObj>(d->bitmap, ObjKind::Bitmap);
  if (!b || b->kind != BitmapObj::Kind::DIBSection || b->surface.bpp > 8 || !colors) return 0;
  auto& t = b->surface.colorTable;
  if (start >= t.size()) return 0;
  UINT done = static_cast<UINT>(std::min<size_t>(count, t.size() - start));
  for (UINT i = 0; i < done; ++i) {
    t[start + i] = colors[i];
    t[start + i].rgbReserved = 0;
  }
  return done;
}

}  // namespace plat
