// Bitmaps: over caller memory or owned, from GDI DIBs, lock bits, pixels,
// rotate/flip, palettes, and drawing them (DrawImage*).
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/base/trace.h"
#include "platform/gdi/gdi_core.h"
#include "platform/gdi/pixel_format.h"
#include "platform/gdiplus/gp_internal.h"

namespace plat {
namespace {


// Only these seven formats are accepted by bitmap creation and LockBits; anything else is rejected
// as InvalidParameter.
bool KnownFormat(PixelFormat f) {
  return f == PixelFormat1bppIndexed || f == PixelFormat4bppIndexed || f == PixelFormat8bppIndexed ||
         f == PixelFormat24bppRGB || f == PixelFormat32bppRGB || f == PixelFormat32bppARGB ||
         f == PixelFormat32bppPARGB;
}
// Bits per pixel are taken from bits 8 to 15 of the format code, for example 24 for
// PixelFormat24bppRGB.
int FormatBpp(PixelFormat f) { return (f >> 8) & 0xFF; }
// Bit 16 of the format code marks palette formats, whose pixels are indices into
// BitmapObj::palette.
bool Indexed(PixelFormat f) { return (f & 0x10000) != 0; }

// Palette given to new indexed bitmaps and to indexed lock views of non-indexed bitmaps; every
// entry is opaque, and a bpp other than 1, 4 or 8 yields an empty table.
std::vector<ARGB> DefaultPalette(int bpp) {
  std::vector<ARGB> p;
  auto rgb = [](int r, int g, int b) { return 0xFF000000u | (r << 16) | (g << 8) | b; };
  if (bpp == 1) {
    p = {rgb(0, 0, 0), rgb(255, 255, 255)};
  } else if (bpp == 4) {
    p = {rgb(0, 0, 0),       rgb(128, 0, 0),   rgb(0, 128, 0),   rgb(128, 128, 0),
         rgb(0, 0, 128),     rgb(128, 0, 128), rgb(0, 128, 128), rgb(128, 128, 128),
         rgb(192, 192, 192), rgb(255, 0, 0),   rgb(0, 255, 0),   rgb(255, 255, 0),
         rgb(0, 0, 255),     rgb(255, 0, 255), rgb(0, 255, 255), rgb(255, 255, 255)};
  } else if (bpp == 8) {
    // 8 bpp: a 6x6x6 colour cube in steps of 51 (216 entries) followed by 40 greys, 256 in all.
    for (int r = 0; r < 6; ++r)
      for (int g = 0; g < 6; ++g)
        for (int b = 0; b < 6; ++b) p.push_back(rgb(r * 51, g * 51, b * 51));
    for (int i = 1; i <= 40; ++i) {
      // Grey levels evenly spaced and rounded, skipping pure black and white already in the cube:
      // i = 1 gives 275 / 41 = 6, i = 40 gives 249.
      const int v = (i * 255 + 20) / 41;
      p.push_back(rgb(v, v, v));
    }
  }
  return p;
}

// Row size in bytes rounded up to a multiple of 4, e.g. w = 3 at 24 bpp gives (72 + 31) / 32 * 4 =
// 12, and w = 10 at 1 bpp gives 4.
size_t MinStride(int w, int bpp) { return ((static_cast<size_t>(w) * bpp + 31) / 32) * 4; }

// Straight ARGB of pixel (x, y) of a bitmap (premultiplied formats converted).
ARGB ReadARGB(const gp::BitmapObj& b, const gdi::Surface& s, int x, int y) {
  // The 32-bit layouts store bytes in memory as blue, green, red, alpha.
  const uint8_t* row = s.Row(y);
  switch (b.format) {
    case PixelFormat32bppARGB: {
      const uint8_t* p = row + x * 4;
      return (static_cast<ARGB>(p[3]) << 24) | (p[2] << 16) | (p[1] << 8) | p[0];
    }
    case PixelFormat32bppPARGB: {
      const uint8_t* p = row + x * 4;
      const int a = p[3];
      // Fully transparent premultiplied pixels carry no colour, so they read back as 0.
      if (a == 0) return 0;
      // Rounded un-premultiply, clamped because a stored channel may exceed its alpha: a = 128, c
      // = 64 gives (16320 + 64) / 128 = 128.
      auto un = [a](int c) { return std::min(255, (c * 255 + a / 2) / a); };
      return (static_cast<ARGB>(a) << 24) | (un(p[2]) << 16) | (un(p[1]) << 8) | un(p[0]);
    }
    // RGB formats have no alpha byte in use, so alpha is forced to 255.
    case PixelFormat32bppRGB: return 0xFF000000u | pixel::Load24(row + x * 4);
    case PixelFormat24bppRGB: return 0xFF000000u | pixel::Load24(row + x * 3);
    default: {
      // Indexed formats read the index itself; an index past the end of the palette reads as
      // opaque black.
      const uint32_t idx = gdi::ReadPixel(s, x, y);
      return idx < b.palette.size() ? b.palette[idx] : 0xFF000000u;
    }
  }
}

// Least squared RGB distance, ignoring alpha; on ties the earliest entry wins, and an empty
// palette gives 0.
int NearestPaletteIndex(const std::vector<ARGB>& pal, ARGB c) {
  int best = 0;
  long long bestD = -1;
  for (size_t i = 0; i < pal.size(); ++i) {
    const int dr = static_cast<int>((pal[i] >> 16) & 0xFF) - static_cast<int>((c >> 16) & 0xFF);
    const int dg = static_cast<int>((pal[i] >> 8) & 0xFF) - static_cast<int>((c >> 8) & 0xFF);
    const int db = static_cast<int>(pal[i] & 0xFF) - static_cast<int>(c & 0xFF);
    const long long d = dr * dr + dg * dg + db * db;
    if (bestD < 0 || d < bestD) {
      bestD = d;
      best = static_cast<int>(i);
    }
  }
  return best;
}

// Inverse of ReadARGB: straight ARGB is packed into the bitmap's own format, losing alpha for RGB
// formats and snapping to the palette for indexed ones.
void WriteARGB(const gp::BitmapObj& b, const gdi::Surface& s, int x, int y, ARGB c) {
  uint8_t* row = s.Row(y);
  const uint8_t a = c >> 24, r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, bl = c & 0xFF;
  switch (b.format) {
    case PixelFormat32bppARGB: {
      uint8_t* p = row + x * 4;
      p[0] = bl, p[1] = g, p[2] = r, p[3] = a;
      return;
    }
    case PixelFormat32bppPARGB: {
      uint8_t* p = row + x * 4;
      // Rounded premultiply: blue 255 at alpha 128 stores (32640 + 127) / 255 = 128.
      p[0] = static_cast<uint8_t>((bl * a + 127) / 255);
      p[1] = static_cast<uint8_t>((g * a + 127) / 255);
      p[2] = static_cast<uint8_t>((r * a + 127) / 255);
      p[3] = a;
      return;
    }
    case PixelFormat32bppRGB: {
      uint8_t* p = row + x * 4;
      // The unused fourth byte of 32bppRGB is written as 255.
      p[0] = bl, p[1] = g, p[2] = r, p[3] = 255;
      return;
    }
    case PixelFormat24bppRGB: {
      uint8_t* p = row + x * 3;
      p[0] = bl, p[1] = g, p[2] = r;
      return;
    }
    default:
      // Indexed targets store the closest palette entry, so colours not in the palette change.
      gdi::WritePixel(s, x, y, static_cast<uint32_t>(NearestPaletteIndex(b.palette, c)));
  }
}

// Shared by both creation entry points: scan0 non-null wraps caller memory, which the bitmap never
// frees and which must outlive it, while null allocates zeroed owned memory.
Status MakeBitmap(int w, int h, int stride, PixelFormat format, uint8_t* scan0, GpBitmap* out) {
  if (!gp::Live()) return GdiplusNotInitialized;
  if (!out || !KnownFormat(format)) return InvalidParameter;
  // Zero or negative sizes fail like allocation.
  if (w <= 0 || h <= 0) return OutOfMemory;  // empty sizes fail like allocation
  auto b = std::make_unique<gp::BitmapObj>();
  b->width = w;
  b->height = h;
  b->format = format;
  const size_t need = MinStride(w, FormatBpp(format));
  if (scan0) {
    // A caller stride may be negative (rows running upward in memory), but its magnitude must hold
    // a full row of `need` bytes.
    if (stride == 0 || static_cast<size_t>(std::abs(static_cast<long long>(stride))) < need) return InvalidParameter;
    b->scan0 = scan0;
    b->stride = stride;
  } else {
    // The owned buffer must fit in a signed 32-bit byte count; the product is computed in 64 bits
    // so it cannot wrap first.
    if (static_cast<unsigned long long>(need) * static_cast<unsigned long long>(h) > 0x7FFFFFFFull) return OutOfMemory;
    try {
      b->own = gp::PixelVec(need * static_cast<size_t>(h));
    } catch (const std::bad_alloc&) {
      return OutOfMemory;
    }
    b->scan0 = b->own.data();
    // Owned buffers are always top-down with the tightest 4-byte-aligned stride.
    b->stride = static_cast<int>(need);
  }
  if (Indexed(format)) b->palette = DefaultPalette(FormatBpp(format));
  // Ownership of the new object passes to gp::AddObject, whose status is returned and which fills
  // *out.
  return gp::AddObject(std::move(b), out);
}

}  // namespace

Status GdipCreateBitmapFromScan0(INT width, INT height, INT stride, PixelFormat format, uint8_t* scan0,
                                 GpBitmap* bitmap) {
  return MakeBitmap(width, height, stride, format, scan0, bitmap);
}

// Wraps the caller's DIB bits in place, without copying, so they must stay alive while the bitmap
// exists; only 24 and 32 bit DIBs are accepted.
Status GdipCreateBitmapFromGdiDib(const BITMAPINFO* info, void* bits, GpBitmap* bitmap) {
  if (!gp::Live()) return GdiplusNotInitialized;
  if (!info || !bits || !bitmap) return InvalidParameter;
  const BITMAPINFOHEADER& h = info->bmiHeader;
  if (h.biWidth <= 0 || h.biHeight == 0 || (h.biBitCount != 24 && h.biBitCount != 32)) return InvalidParameter;
  const int w = h.biWidth;
  // A negative biHeight marks a top-down DIB; either way the bitmap height is the magnitude.
  const int ht = h.biHeight < 0 ? -h.biHeight : h.biHeight;
  const long long stride = static_cast<long long>(MinStride(w, h.biBitCount));
  // Same 32-bit size limit as owned bitmaps, checked before any pointer arithmetic on the caller's
  // block.
  if (stride * ht > 0x7FFFFFFFll) return OutOfMemory;
  auto* base = static_cast<uint8_t*>(bits);
  // Bottom-up memory is wrapped the right way up: first row = last in memory.
  if (h.biHeight > 0)
    return MakeBitmap(w, ht, static_cast<int>(-stride), h.biBitCount == 24 ? PixelFormat24bppRGB : PixelFormat32bppRGB,
                      base + (ht - 1) * stride, bitmap);
  // 32-bit DIBs become 32bppRGB, so their fourth byte is not read as alpha.
  return MakeBitmap(w, ht, static_cast<int>(stride), h.biBitCount == 24 ? PixelFormat24bppRGB : PixelFormat32bppRGB,
                    base, bitmap);
}

Status GdipGetImageWidth(GpImage image, uint32_t* width) {
  auto b = gp::Open(image);
  // A null output pointer is also reported through b.Fail(), like a bad handle.
  if (!b || !width) return b.Fail();
  *width = static_cast<uint32_t>(b->width);
  return Ok;
}

Status GdipGetImageHeight(GpImage image, uint32_t* height) {
  auto b = gp::Open(image);
  if (!b || !height) return b.Fail();
  *height = static_cast<uint32_t>(b->height);
  return Ok;
}

Status GdipGetImagePixelFormat(GpImage image, PixelFormat* format) {
  auto b = gp::Open(image);
  if (!b || !format) return b.Fail();
  *format = b->format;
  return Ok;
}

Status GdipGetImageDimension(GpImage image, REAL* width, REAL* height) {
  auto b = gp::Open(image);
  if (!b || !width || !height) return b.Fail();
  *width = static_cast<REAL>(b->width);
  *height = static_cast<REAL>(b->height);
  return Ok;
}

Status GdipBitmapGetPixel(GpBitmap bitmap, INT x, INT y, ARGB* color) {
  auto b = gp::Open(bitmap);
  // Coordinates outside the bitmap fail through b.Fail() instead of reading memory.
  if (!b || !color || x < 0 || y < 0 || x >= b->width || y >= b->height) return b.Fail();
  // Pixel access is refused while LockBits is outstanding, so it cannot race with the caller's
  // view.
  if (b->locked) return WrongState;
  *color = ReadARGB(*b, gp::BitmapSurface(*b), x, y);
  return Ok;
}

Status GdipBitmapSetPixel(GpBitmap bitmap, INT x, INT y, ARGB color) {
  auto b = gp::Open(bitmap);
  if (!b || x < 0 || y < 0 || x >= b->width || y >= b->height) return b.Fail();
  if (b->locked) return WrongState;
  WriteARGB(*b, gp::BitmapSurface(*b), x, y, color);
  return Ok;
}

Status GdipBitmapLockBits(GpBitmap bitmap, const GpRect* rect, uint32_t flags, PixelFormat format, BitmapData* data) {
  auto b = gp::Open(bitmap);
  // A lock must ask for read, write or both; a lock format must be one of the known formats.
  if (!b || !data || !KnownFormat(format) || !(flags & (ImageLockModeRead | ImageLockModeWrite))) return b.Fail();
  if (b->locked) return WrongState;
  if (flags & ImageLockModeUserInputBuf) {
    NotBuilt("GdipBitmapLockBits with ImageLockModeUserInputBuf");
    return NotImplemented;
  }
  GpRect r = rect ? *rect : GpRect{0, 0, b->width, b->height};
  // Bounds are compared by subtraction (X > width - Width) so X + Width cannot overflow.
  if (r.X < 0 || r.Y < 0 || r.Width <= 0 || r.Height <= 0 || r.X > b->width - r.Width ||
      r.Y > b->height - r.Height)
    return InvalidParameter;
  const int bpp = FormatBpp(format);
  // The caller can use the bitmap memory directly only when the formats match and the rectangle
  // starts on a byte boundary: at 1 bpp X = 3 needs a converted copy, while at 4 bpp X = 2 does
  // not.
  const bool direct = format == b->format && (static_cast<long long>(r.X) * bpp) % 8 == 0;
  // GdipBitmapUnlockBits rebuilds the copy's layout from these four fields, so they must describe
  // this lock exactly.
  b->lockRect = r;
  b->lockFlags = flags;
  b->lockFormat = format;
  b->lockDirect = direct;
  data->Width = static_cast<uint32_t>(r.Width);
  data->Height = static_cast<uint32_t>(r.Height);
  data->PixelFormat = format;
  if (direct) {
    data->Stride = b->stride;
    // Direct locks keep the bitmap's stride, which is negative for bottom-up DIB bitmaps.
    data->Scan0 = b->Row(r.Y) + static_cast<ptrdiff_t>(r.X) * bpp / 8;
  } else {
    // A converted copy; written back on unlock when locked for writing.
    gp::BitmapObj view;
    view.width = r.Width;
    view.height = r.Height;
    view.format = format;
    view.stride = static_cast<int>(MinStride(r.Width, bpp));
    // The view needs a palette for ReadARGB and WriteARGB: the bitmap's own when it is indexed,
    // otherwise the default one for that depth.
    if (Indexed(format)) view.palette = Indexed(b->format) ? b->palette : DefaultPalette(bpp);
    // The copy starts zeroed and is filled only for read locks; a write-only lock hands back
    // zeros.
    b->lockBuf.assign(static_cast<size_t>(view.stride) * static_cast<size_t>(r.Height), 0);
    view.scan0 = b->lockBuf.data();
    if (flags & ImageLockModeRead) {
      const gdi::Surface src = gp::BitmapSurface(*b), dst = gp::BitmapSurface(view);
      for (int y = 0; y < r.Height; ++y)
        for (int x = 0; x < r.Width; ++x) WriteARGB(view, dst, x, y, ReadARGB(*b, src, r.X + x, r.Y + y));
    }
    data->Stride = view.stride;
    data->Scan0 = b->lockBuf.data();
  }
  b->locked = true;
  return Ok;
}

Status GdipBitmapUnlockBits(GpBitmap bitmap, BitmapData* data) {
  auto b = gp::Open(bitmap);
  if (!b || !data) return b.Fail();
  if (!b->locked) return WrongState;
  // Direct locks were written straight into the bitmap; only converted write locks copy back,
  // pixel by pixel through ARGB.
  if (!b->lockDirect && (b->lockFlags & ImageLockModeWrite)) {
    gp::BitmapObj view;
    view.width = b->lockRect.Width;
    view.height = b->lockRect.Height;
    view.format = b->lockFormat;
    view.stride = static_cast<int>(MinStride(view.width, FormatBpp(view.format)));
    if (Indexed(view.format)) view.palette = Indexed(b->format) ? b->palette : DefaultPalette(FormatBpp(view.format));
    view.scan0 = b->lockBuf.data();
    const gdi::Surface src = gp::BitmapSurface(view), dst = gp::BitmapSurface(*b);
    for (int y = 0; y < view.height; ++y)
      for (int x = 0; x < view.width; ++x)
        WriteARGB(*b, dst, b->lockRect.X + x, b->lockRect.Y + y, ReadARGB(view, src, x, y));
  }
  // The lock buffer is released fully, not just emptied.
  b->lockBuf.clear();
  b->lockBuf.shrink_to_fit();
  b->locked = false;
  return Ok;
}

Status GdipImageRotateFlip(GpImage image, int32_t type) {
  auto b = gp::Open(image);
  // The low two bits count quarter turns clockwise and bit 2 adds a horizontal mirror applied
  // after rotating.
  if (!b || type < RotateNoneFlipNone || type > Rotate270FlipX) return b.Fail();
  if (b->locked) return WrongState;
  const int rot = type & 3;
  const bool flipX = (type & 4) != 0;
  const int W = b->width, H = b->height;
  // Odd quarter turns swap width and height.
  const int nw = (rot & 1) ? H : W, nh = (rot & 1) ? W : H;
  const int bpp = b->Bpp();
  const size_t stride = MinStride(nw, bpp);
  gp::PixelVec mem;
  try {
    // The new buffer is sized for the rotated dimensions before any pixel moves, so a failed
    // allocation leaves the bitmap unchanged.
    mem.resize(stride * static_cast<size_t>(nh));
  } catch (const std::bad_alloc&) {
    return OutOfMemory;
  }
  gp::BitmapObj out;
  out.width = nw;
  out.height = nh;
  out.format = b->format;
  out.stride = static_cast<int>(stride);
  out.scan0 = mem.data();
  const gdi::Surface src = gp::BitmapSurface(*b), dst = gp::BitmapSurface(out);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      int dx = x, dy = y;
      switch (rot) {
        // Quarter turn clockwise: with W = 3, H = 2, the top-left pixel (0, 0) lands at (1, 0),
        // the top-right of the 2-wide result.
        case 1: dx = H - 1 - y; dy = x; break;
        case 2: dx = W - 1 - x; dy = H - 1 - y; break;
        case 3: dx = y; dy = W - 1 - x; break;
        default: break;
      }
      if (flipX) dx = nw - 1 - dx;
      // Raw pixel values are moved, so indexed bitmaps keep their indices and palette at any
      // depth.
      gdi::WritePixel(dst, dx, dy, gdi::ReadPixel(src, x, y));
    }
  // The caller's memory is never written: the bitmap detaches to its own copy.
  b->own = std::move(mem);
  // The result is always owned and top-down with a positive stride, whatever the bitmap was
  // before.
  b->scan0 = b->own.data();
  b->stride = static_cast<int>(stride);
  b->width = nw;
  b->height = nh;
  return Ok;
}

Status GdipGetImagePaletteSize(GpImage image, INT* size) {
  auto b = gp::Open(image);
  if (!b || !size) return b.Fail();
  *size = static_cast<INT>(8 + 4 * b->palette.size());
  return Ok;
}

Status GdipGetImagePalette(GpImage image, ColorPalette* palette, INT size) {
  auto b = gp::Open(image);
  // The caller's buffer must be at least the size GdipGetImagePaletteSize reports.
  if (!b || !palette || size < static_cast<INT>(8 + 4 * b->palette.size())) return b.Fail();
  palette->Flags = b->paletteFlags;
  palette->Count = static_cast<uint32_t>(b->palette.size());
  std::copy(b->palette.begin(), b->palette.end(), palette->Entries);
  return Ok;
}

Status GdipSetImagePalette(GpImage image, const ColorPalette* palette) {
  auto b = gp::Open(image);
  // Palettes can only be set on indexed bitmaps, with 1 to 256 entries.
  if (!b || !palette || !Indexed(b->format) || palette->Count == 0 || palette->Count > 256) return b.Fail();
  b->palette.assign(palette->Entries, palette->Entries + palette->Count);
  b->paletteFlags = palette->Flags;
  return Ok;
}

// ---- drawing images ----------------------------------------------------------------------

Status GdipDrawImageRectRect(GpGraphics graphics, GpImage image, REAL dx, REAL dy, REAL dw, REAL dh, REAL sx,
                             REAL sy, REAL sw, REAL sh, int32_t srcUnit, const void*, const void*, const void*) {
  auto g = gp::Open(graphics);
  auto* b = gp::Find(image);
  // Only pixel source units are accepted; a bad graphics or image handle and a wrong unit are all
  // reported through g.Fail().
  if (!g || !b || srcUnit != UnitPixel) return g.Fail();
  for (double v : {dx, dy, dw, dh, sx, sy, sw, sh})
    if (!std::isfinite(v)) return InvalidParameter;
  if (b->locked) return WrongState;
  // Drawing a bitmap into a graphics that renders onto that same bitmap is refused.
  if (g->image == image.v) return InvalidParameter;
  gp::Target t;
  if (!gp::MakeTarget(*g, t)) return g->image ? ObjectBusy : Win32Error;
  // Degenerate rectangles draw nothing but still succeed, after the target has been made.
  if (dw == 0 || dh == 0 || sw == 0 || sh == 0) return Ok;

  // Maps the source rectangle onto the destination: sx = 10, sw = 20, dx = 0, dw = 40 gives scale
  // 2 and offset -20, so source 10 lands at 0 and source 30 at 40; a negative size mirrors.
  const QTransform srcToWorld(dw / sw, 0, 0, dh / sh, dx - sx * dw / sw, dy - sy * dh / sh);
  QTransform dev = gp::DeviceTransform(*g, t, true);
  const QTransform full = srcToWorld * dev;
  // An unscaled, unrotated copy samples pixel centres exactly whatever the offset mode.
  const bool unit = full.type() <= QTransform::TxScale && std::fabs(std::fabs(full.m11()) - 1) < 1e-9 &&
                    std::fabs(std::fabs(full.m22()) - 1) < 1e-9;
  QTransform mapping = full;
  if (unit) {
    gp::GraphicsObj half = *g;
    half.pixelOffset = PixelOffsetModeHalf;
    // For unit copies the device transform is rebuilt as if PixelOffsetMode were Half, so pixel
    // centres land on pixel centres.
    mapping = srcToWorld * gp::DeviceTransform(half, t, true);
  }
  bool invertible = false;
  const QTransform inv = mapping.inverted(&invertible);
  // A singular mapping has no source for any device pixel, so nothing is drawn.
  if (!invertible) return Ok;
  // Source rectangle (pixel bounds) clipped to the bitmap.
  const double u0 = std::max<double>(0, std::min(sx, sx + sw)), u1 = std::min<double>(b->width, std::max(sx, sx + sw));
  const double v0 = std::max<double>(0, std::min(sy, sy + sh)), v1 = std::min<double>(b->height, std::max(sy, sy + sh));
  if (u1 <= u0 || v1 <= v0) return Ok;
  const double su0 = std::min(sx, sx + sw), su1 = std::max(sx, sx + sw);
  const double sv0 = std::min(sy, sy + sh), sv1 = std::max(sy, sy + sh);
  QRectF devRect = mapping.mapRect(QRectF(QPointF(su0, sv0), QPointF(su1, sv1)));
  const RECT box = gdi::RegionBox(t.clip);
  // The device bounds gain one pixel on each side, are clamped to ±1e9 before the int conversion,
  // and are clipped to the target's clip box.
  const int x0 = std::max<int>(box.left, static_cast<int>(std::floor(std::max(-1e9, devRect.left()))) - 1);
  const int x1 = std::min<int>(box.right, static_cast<int>(std::ceil(std::min(1e9, devRect.right()))) + 1);
  const int y0 = std::max<int>(box.top, static_cast<int>(std::floor(std::max(-1e9, devRect.top()))) - 1);
  const int y1 = std::min<int>(box.bottom, static_cast<int>(std::ceil(std::min(1e9, devRect.bottom()))) + 1);
  if (x1 <= x0 || y1 <= y0) return Ok;

  const gdi::Surface src = gp::BitmapSurface(*b);
  // Decoded pictures are drawn by the premultiplied rule (D3).
  const bool decodedArgb = b->codec && b->format == PixelFormat32bppARGB && gp::DecodedPixels(*b);
  const bool premul = b->format == PixelFormat32bppPARGB || decodedArgb;
  const bool nearest = unit || g->interpolation == InterpolationModeNearestNeighbor;
  // Indexed 1:1 onto a section of the same table copies indices.
  const bool copyIndices = unit && full.m11() > 0 && full.m22() > 0 && Indexed(b->format) && t.surf.bpp == src.bpp &&
                           t.surf.colorTable.size() == src.colorTable.size() &&
                           std::equal(src.colorTable.begin(), src.colorTable.end(), t.surf.colorTable.begin(),
                                      [](const RGBQUAD& a, const RGBQUAD& c) {
                                        return a.rgbRed == c.rgbRed && a.rgbGreen == c.rgbGreen &&
                                               a.rgbBlue == c.rgbBlue;
                                      });
  auto fetch = [&](int u, int v) -> ARGB {
    if (decodedArgb) {
      const ARGB c = ReadARGB(*b, src, u, v);
      const uint32_t a = c >> 24;
      // Rounded ch * a / 255: ch = 255, a = 128 gives 65535 / 510 = 128.
      auto pm = [a](uint32_t ch) { return (ch * a * 2 + 255) / 510; };
      return (a << 24) | (pm((c >> 16) & 0xFF) << 16) | (pm((c >> 8) & 0xFF) << 8) | pm(c & 0xFF);
    }
    if (premul) {
      // Premultiplied pixels are passed on raw, without the un-premultiply ReadARGB would apply.
      const uint8_t* p = src.Row(v) + u * 4;
      return (static_cast<ARGB>(p[3]) << 24) | (p[2] << 16) | (p[1] << 8) | p[0];
    }
    return ReadARGB(*b, src, u, v);
  };
  // Whole source pixels inside the clipped rectangle, with 1e-9 tolerance: u0 = 2.3, u1 = 7.8
  // gives columns 3 to 6.
  const int iu0 = static_cast<int>(std::ceil(u0 - 1e-9)), iu1 = static_cast<int>(std::floor(u1 + 1e-9));
  const int iv0 = static_cast<int>(std::ceil(v0 - 1e-9)), iv1 = static_cast<int>(std::floor(v1 + 1e-9));
  // Both buffers are sized for the widest possible span and indexed from each span's start xa.
  std::vector<ARGB> colours(static_cast<size_t>(x1 - x0));
  std::vector<uint8_t> cov(static_cast<size_t>(x1 - x0));
  // Nearest sampling with only scale and translation: each device column and row maps to a source
  // index independently.
  if (nearest && !copyIndices && mapping.type() <= QTransform::TxScale) {
    // Axis-aligned: source columns and rows from tables built once per call.
    auto table = [](int a0, int a1, double scale, double off, double s0, double s1, int i0, int i1) {
      std::vector<int> t(static_cast<size_t>(a1 - a0), -1);
      for (int a = a0; a < a1; ++a) {
        // The device pixel centre maps back to the source: scale 0.5, offset 0, column 5 gives
        // 2.75, source column 2; -1 marks columns with no source pixel.
        const double s = scale * (a + 0.5) + off;
        if (!(s >= s0 && s < s1)) continue;
        const int i = static_cast<int>(std::floor(s));
        if (i >= i0 && i < i1) t[static_cast<size_t>(a - a0)] = i;
      }
      return t;
    };
    const std::vector<int> cols = table(x0, x1, inv.m11(), inv.dx(), su0, su1, iu0, iu1);
    const std::vector<int> rows = table(y0, y1, inv.m22(), inv.dy(), sv0, sv1, iv0, iv1);
    // Plain ARGB not decoded, and PARGB, can be read as raw 32-bit words; other formats go through
    // fetch.
    const bool argb32 = (b->format == PixelFormat32bppARGB && !decodedArgb) || b->format == PixelFormat32bppPARGB;
    for (int y = y0; y < y1; ++y) {
      const int v = rows[static_cast<size_t>(y - y0)];
      if (v < 0) continue;
      const uint32_t* srow = reinterpret_cast<const uint32_t*>(src.Row(v));
      gdi::ForEachSpan(t.clip, y, x0, x1, [&](int xa, int xb) {
        if (b->format == PixelFormat32bppARGB && !decodedArgb && unit && full.m11() > 0) {
          // Unscaled: the source columns of the span are consecutive where
          // they lie in the source.
          int a = xa, e = xb;
          while (a < e && cols[static_cast<size_t>(a - x0)] < 0) ++a;
          while (e > a && cols[static_cast<size_t>(e - 1 - x0)] < 0) --e;
          // With both ends trimmed, the columns are consecutive exactly when their distance equals
          // the count minus one, so the source row is composited in place without gathering.
          if (a < e && cols[static_cast<size_t>(e - 1 - x0)] - cols[static_cast<size_t>(a - x0)] == e - 1 - a) {
            gp::CompositeRowARGB(t, y, a, e - a, srow + cols[static_cast<size_t>(a - x0)]);
            return;
          }
        }
        if (b->format == PixelFormat32bppARGB && !decodedArgb) {
          // Scaled: gather the row; columns outside the source get alpha 0,
          // which leaves the destination.
          for (int x = xa; x < xb; ++x) {
            const int u = cols[static_cast<size_t>(x - x0)];
            colours[static_cast<size_t>(x - xa)] = u < 0 ? 0 : srow[u];
          }
          gp::CompositeRowARGB(t, y, xa, xb - xa, colours.data());
          return;
        }
        for (int x = xa; x < xb; ++x) {
          const size_t i = static_cast<size_t>(x - xa);
          const int u = cols[static_cast<size_t>(x - x0)];
          // Coverage 0 leaves the destination pixel unchanged; its colour slot may hold a stale
          // value.
          cov[i] = u < 0 ? 0 : 255;
          if (u >= 0) colours[i] = argb32 ? srow[u] : fetch(u, v);
        }
        gp::CompositeSpan(t, y, xa, xb - xa, cov.data(), colours.data(), premul);
      });
    }
    return Ok;
  }
  // Bilinear with only scale and translation: taps and weights per column and per row are computed
  // once for the whole call.
  if (!nearest && mapping.type() <= QTransform::TxScale && iu1 > iu0 && iv1 > iv0) {
    // Axis-aligned bilinear: sample positions and weights from tables built once per call.
    struct Tap {
      int a = -1, b = -1;
      double w = 0;
    };
    auto taps = [](int a0, int a1, double scale, double off, double s0, double s1, int i0, int i1) {
      std::vector<Tap> t(static_cast<size_t>(a1 - a0));
      for (int a = a0; a < a1; ++a) {
        const double s = scale * (a + 0.5) + off;
        if (!(s >= s0 && s < s1)) continue;
        // Subtracting 0.5 moves to pixel-centre coordinates: s = 3.2 gives taps 2 and 3 with
        // weight 0.7 on the second.
        const double f = s - 0.5;
        const int lo = static_cast<int>(std::floor(f));
        Tap& k = t[static_cast<size_t>(a - a0)];
        // Clamping repeats the edge pixel: s = 0.2 with i0 = 0 gives f = -0.3, and both taps
        // become pixel 0.
        k.a = std::clamp(lo, i0, i1 - 1);
        k.b = std::clamp(lo + 1, i0, i1 - 1);
        k.w = f - lo;
      }
      return t;
    };
    const std::vector<Tap> cols = taps(x0, x1, inv.m11(), inv.dx(), su0, su1, iu0, iu1);
    const std::vector<Tap> rows = taps(y0, y1, inv.m22(), inv.dy(), sv0, sv1, iv0, iv1);
    // Premultiplied source rows as doubles are avoided: two rows of ARGB per output row.
    std::vector<ARGB> ra(static_cast<size_t>(b->width)), rb(static_cast<size_t>(b->width));
    int haveA = -1, haveB = -1;
    auto load = [&](int v, std::vector<ARGB>& row, int& have) {
      // A row is refetched only when a different source row is needed than the one already held,
      // so consecutive device rows sharing taps reuse it.
      if (have == v) return;
      for (int u = iu0; u < iu1; ++u) row[static_cast<size_t>(u)] = fetch(u, v);
      have = v;
    };
    for (int y = y0; y < y1; ++y) {
      const Tap& ty = rows[static_cast<size_t>(y - y0)];
      if (ty.a < 0) continue;
      load(ty.a, ra, haveA);
      load(ty.b, rb, haveB);
      gdi::ForEachSpan(t.clip, y, x0, x1, [&](int xa, int xb) {
        for (int x = xa; x < xb; ++x) {
          const size_t i = static_cast<size_t>(x - xa);
          const Tap& tx = cols[static_cast<size_t>(x - x0)];
          cov[i] = 0;
          if (tx.a < 0) continue;
          const ARGB c[4] = {ra[static_cast<size_t>(tx.a)], ra[static_cast<size_t>(tx.b)], rb[static_cast<size_t>(tx.a)],
                             rb[static_cast<size_t>(tx.b)]};
          const double w[4] = {(1 - tx.w) * (1 - ty.w), tx.w * (1 - ty.w), (1 - tx.w) * ty.w, tx.w * ty.w};
          double acc[4] = {0, 0, 0, 0};
          for (int k = 0; k < 4; ++k) {
            const double a = (c[k] >> 24) & 0xFF;
            // Straight colours are weighted by alpha so transparent texels add no colour;
            // premultiplied colours already carry it.
            const double m = premul ? w[k] : w[k] * a / 255.0;
            acc[0] += w[k] * a;
            acc[1] += ((c[k] >> 16) & 0xFF) * m;
            acc[2] += ((c[k] >> 8) & 0xFF) * m;
            acc[3] += (c[k] & 0xFF) * m;
          }
          const int a = static_cast<int>(std::lround(acc[0]));
          if (a == 0) continue;
          auto ch = [&](double v) {
            // Straight results divide by the summed alpha: an opaque red and a transparent texel
            // at half weight each give alpha 128 and red 127.5 * 255 / 127.5 = 255, not a darkened
            // red.
            return static_cast<ARGB>(std::clamp<long>(std::lround(premul ? v : v * 255.0 / acc[0]), 0, 255));
          };
          colours[i] = (static_cast<ARGB>(a) << 24) | (ch(acc[1]) << 16) | (ch(acc[2]) << 8) | ch(acc[3]);
          cov[i] = 255;
        }
        gp::CompositeSpan(t, y, xa, xb - xa, cov.data(), colours.data(), premul);
      });
    }
    return Ok;
  }
  // Any other mapping, including rotation and shear, inverse-maps each device pixel centre
  // separately.
  for (int y = y0; y < y1; ++y) {
    gdi::ForEachSpan(t.clip, y, x0, x1, [&](int xa, int xb) {
      bool any = false;
      for (int x = xa; x < xb; ++x) {
        const size_t i = static_cast<size_t>(x - xa);
        const QPointF s = inv.map(QPointF(x + 0.5, y + 0.5));
        cov[i] = 0;
        if (!(s.x() >= su0 && s.x() < su1 && s.y() >= sv0 && s.y() < sv1)) continue;
        if (nearest) {
          const int u = static_cast<int>(std::floor(s.x())), v = static_cast<int>(std::floor(s.y()));
          if (u < iu0 || u >= iu1 || v < iv0 || v >= iv1) continue;
          if (copyIndices) {
            // Index copies write straight into the target surface and leave coverage 0, so
            // CompositeSpan does not touch them.
            gdi::WritePixel(t.surf, x, y, gdi::ReadPixel(src, u, v));
            continue;
          }
          colours[i] = fetch(u, v);
        } else {
          const double fu = s.x() - 0.5, fv = s.y() - 0.5;
          const int ua = static_cast<int>(std::floor(fu)), va = static_cast<int>(std::floor(fv));
          const double wx = fu - ua, wy = fv - va;
          auto cu = [&](int u) { return std::clamp(u, iu0, iu1 - 1); };
          auto cvv = [&](int v) { return std::clamp(v, iv0, iv1 - 1); };
          // The source can be narrower than one whole pixel, in which case bilinear has no texel
          // to clamp to.
          if (iu1 <= iu0 || iv1 <= iv0) continue;
          double acc[4] = {0, 0, 0, 0};
          const int us[2] = {cu(ua), cu(ua + 1)}, vs[2] = {cvv(va), cvv(va + 1)};
          const double ws[2][2] = {{(1 - wx) * (1 - wy), wx * (1 - wy)}, {(1 - wx) * wy, wx * wy}};
          for (int j = 0; j < 2; ++j)
            for (int k = 0; k < 2; ++k) {
              const ARGB c = fetch(us[k], vs[j]);
              const double a = (c >> 24) & 0xFF;
              const double m = premul ? 1.0 : a / 255.0;
              acc[0] += ws[j][k] * a;
              acc[1] += ws[j][k] * ((c >> 16) & 0xFF) * m;
              acc[2] += ws[j][k] * ((c >> 8) & 0xFF) * m;
              acc[3] += ws[j][k] * (c & 0xFF) * m;
            }
          const int a = static_cast<int>(std::lround(acc[0]));
          if (a == 0) continue;
          auto ch = [&](double v) {
            return static_cast<ARGB>(std::clamp<long>(std::lround(premul ? v : v * 255.0 / acc[0]), 0, 255));
          };
          colours[i] = (static_cast<ARGB>(a) << 24) | (ch(acc[1]) << 16) | (ch(acc[2]) << 8) | ch(acc[3]);
        }
        cov[i] = 255;
        any = true;
      }
      // Spans with no sampled pixel skip compositing entirely.
      if (any) gp::CompositeSpan(t, y, xa, xb - xa, cov.data(), colours.data(), premul);
    });
  }
  return Ok;
}

// Integer arguments are converted to REAL and the call is forwarded unchanged.
Status GdipDrawImageRectRectI(GpGraphics g, GpImage image, INT dx, INT dy, INT dw, INT dh, INT sx, INT sy, INT sw,
                              INT sh, int32_t srcUnit, const void* a, const void* c, const void* d) {
  return GdipDrawImageRectRect(g, image, static_cast<REAL>(dx), static_cast<REAL>(dy), static_cast<REAL>(dw),
                               static_cast<REAL>(dh), static_cast<REAL>(sx), static_cast<REAL>(sy),
                               static_cast<REAL>(sw), static_cast<REAL>(sh), srcUnit, a, c, d);
}

Status GdipDrawImageRect(GpGraphics g, GpImage image, REAL x, REAL y, REAL w, REAL h) {
  auto b = gp::Open(image);
  if (!b) return b.Fail();
  // The whole bitmap is the source rectangle, scaled into the given destination rectangle.
  return GdipDrawImageRectRect(g, image, x, y, w, h, 0, 0, static_cast<REAL>(b->width), static_cast<REAL>(b->height),
                               UnitPixel);
}

// Integer form of GdipDrawImageRect.
Status GdipDrawImageRectI(GpGraphics g, GpImage image, INT x, INT y, INT w, INT h) {
  return GdipDrawImageRect(g, image, static_cast<REAL>(x), static_cast<REAL>(y), static_cast<REAL>(w),
                           static_cast<REAL>(h));
}

Status GdipDrawImage(GpGraphics g, GpImage image, REAL x, REAL y) {
  auto b = gp::Open(image);
  if (!b) return b.Fail();
  // Every image is 96 dpi: natural size is pixel size.
  return GdipDrawImageRect(g, image, x, y, static_cast<REAL>(b->width), static_cast<REAL>(b->height));
}

// Integer form of GdipDrawImage.
Status GdipDrawImageI(GpGraphics g, GpImage image, INT x, INT y) {
  return GdipDrawImage(g, image, static_cast<REAL>(x), static_cast<REAL>(y));
}

}  // namespace plat
