/*
 * Builds picture objects from GDI bitmaps and icons, and decodes image bytes into them. Loaders
 * sniff the format from the content. BMP, PNG, ICO and CUR decode through the codec module, and
 * GIF, JPEG and TIFF through GDI+. Decoded pixels lose their alpha and are wrapped in a 32-bit DIB
 * section that the picture owns, while icons and cursors become HICON pictures. Every decode
 * failure raises 481 through Invalid. LoadPicture adds file reading and LoadResPicture adds
 * resource lookup, both ending in the same decoders.
 */
#include "platform/runtime/core/stdpicture.h"

#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/base/errors.h"
#include "platform/base/trace.h"
#include "platform/gdi/gdi.h"
#include "platform/gdiplus/gdiplus.h"
#include "platform/kernel/global.h"
#include "platform/kernel/process.h"
#include "platform/runtime/core/picture_codec.h"
#include "platform/runtime/core/resources.h"

namespace plat::rt {

// An empty picture is still an OLE picture object, of type none. LoadPicture("") and a failed wrap
// return this value.
StdPicture::StdPicture() {
  PICTDESC d;
  d.picType = PICTYPE_NONE;
  OleCreatePictureIndirect(&d, FALSE, &ole_);
}

Picture StdPicture::FromBitmap(HBITMAP bmp, bool own) {
  PICTDESC d;
  d.picType = PICTYPE_BITMAP;
  d.handle = bmp.v;
  std::shared_ptr<OlePicture> p;
  // A wrap that OleCreatePictureIndirect refuses gives an empty picture rather than raising.
  if (OleCreatePictureIndirect(&d, own, &p) != S_OK) return std::make_shared<StdPicture>();
  return std::make_shared<StdPicture>(std::move(p));
}

Picture StdPicture::FromIcon(HICON icon, bool own) {
  PICTDESC d;
  d.picType = PICTYPE_ICON;
  d.handle = icon.v;
  std::shared_ptr<OlePicture> p;
  if (OleCreatePictureIndirect(&d, own, &p) != S_OK) return std::make_shared<StdPicture>();
  return std::make_shared<StdPicture>(std::move(p));
}

namespace {

// The negative height makes the DIB top-down, so argb[0] is the top-left pixel, as FromPixels
// documents. biSize 40 is the size of BITMAPINFOHEADER. The copy takes w*h*4 bytes, so argb must
// hold w*h values.
HBITMAP Dib32(int w, int h, const uint32_t* argb) {
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = 40;
  bi.bmiHeader.biWidth = w;
  bi.bmiHeader.biHeight = -h;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP b = CreateDIBSection(HDC(), &bi, DIB_RGB_COLORS, &bits, HANDLE(), 0);
  if (b && bits) std::memcpy(bits, argb, static_cast<size_t>(w) * h * 4);
  return b;
}

// Builds a 1-bit mask bitmap from one byte per pixel, where nonzero sets the bit. Rows are padded
// to a 2-byte boundary, as CreateBitmap expects: for w=17, stride = (17+15)/16*2 = 4 bytes. Bit 7
// of each byte is the leftmost of its eight pixels.
HBITMAP Mono(int w, int h, const std::vector<uint8_t>& mask) {
  size_t stride = ((static_cast<size_t>(w) + 15) / 16) * 2;
  std::vector<uint8_t> bits(stride * h, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (mask[static_cast<size_t>(y) * w + x]) bits[y * stride + (x >> 3)] |= static_cast<uint8_t>(0x80 >> (x & 7));
  return CreateBitmap(w, h, 1, 1, bits.data());
}

[[noreturn]] void Invalid() { RaiseError(481); }

Picture FromIconImage(const codec::IconImage& ii) {
  ICONINFO info;
  // fIcon is FALSE only for cursors, whose hotspot then counts.
  info.fIcon = ii.cursor ? FALSE : TRUE;
  info.xHotspot = static_cast<DWORD>(ii.hotX);
  info.yHotspot = static_cast<DWORD>(ii.hotY);
  info.hbmColor = Dib32(ii.color.width, ii.color.height, ii.color.argb.data());
  info.hbmMask = Mono(ii.color.width, ii.color.height, ii.mask);
  HICON icon = CreateIconIndirect(&info);
  // CreateIconIndirect copies both bitmaps, so they are deleted here whether or not it succeeded.
  DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);
  if (!icon) Invalid();
  return StdPicture::FromIcon(icon, true);
}

// GIF (first frame), JPEG and TIFF (first page) through the platform's codec
// back ends, as 32-bit pixels; false when they do not decode.
bool DecodeWithCodecs(std::span<const uint8_t> bytes, codec::Pixels& px) {
  // GDI+ is started and shut down around each call. The bytes go into movable global memory
  // because CreateStreamOnHGlobal needs an HGLOBAL. With TRUE, the stream frees that memory; when
  // no stream was made, it is freed below.
  ULONG_PTR token = 0;
  GdiplusStartupInput in;
  if (GdiplusStartup(&token, &in, nullptr) != Ok) return false;
  bool ok = false;
  HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
  if (mem) {
    if (void* p = GlobalLock(mem)) {
      std::memcpy(p, bytes.data(), bytes.size());
      GlobalUnlock(mem);
    }
    std::shared_ptr<IStream> stream;
    GpImage img;
    if (CreateStreamOnHGlobal(mem, TRUE, &stream) == S_OK && GdipLoadImageFromStream(stream.get(), &img) == Ok) {
      uint32_t w = 0, h = 0;
      GdipGetImageWidth(img, &w);
      GdipGetImageHeight(img, &h);
      GpRect r{0, 0, static_cast<INT>(w), static_cast<INT>(h)};
      BitmapData bd;
      // The whole image is locked as 32bpp ARGB, so GDI+ converts any source format. A zero width
      // or height leaves ok false. Rows are copied one at a time using Stride, because the locked
      // rows may be padded.
      if (w && h && GdipBitmapLockBits(img, &r, ImageLockModeRead, PixelFormat32bppARGB, &bd) == Ok) {
        px.width = static_cast<int>(w);
        px.height = static_cast<int>(h);
        px.argb.resize(static_cast<size_t>(w) * h);
        for (uint32_t y = 0; y < h; ++y)
          std::memcpy(&px.argb[static_cast<size_t>(y) * w], static_cast<const uint8_t*>(bd.Scan0) + static_cast<ptrdiff_t>(y) * bd.Stride,
                      static_cast<size_t>(w) * 4);
        GdipBitmapUnlockBits(img, &bd);
        ok = true;
      }
      GdipDisposeImage(img);
    } else if (!stream) {
      GlobalFree(mem);
    }
  }
  GdiplusShutdown(token);
  return ok;
}

}  // namespace

Picture StdPicture::FromPixels(int w, int h, const uint32_t* argb) {
  HBITMAP b = Dib32(w, h, argb);
  if (!b) RaiseError(err::OutOfMemory);
  return FromBitmap(b, true);
}

// Width and Height are HIMETRIC; the pixel sizes are converted from them.
int StdPicture::PixelWidth() const { return HimetricToPixels(Width()); }
int StdPicture::PixelHeight() const { return HimetricToPixels(Height()); }

// A bitmap is selected into a memory DC and stretched from its full pixel size to w by h with rop.
// The old object is selected back before the DC is deleted. An icon is drawn with DrawIconEx, and
// a picture of type none draws nothing.
void StdPicture::DrawAt(HDC dc, int x, int y, int w, int h, DWORD rop) const {
  if (Type() == PICTYPE_BITMAP) {
    HDC mem = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(mem, HBITMAP(Handle()));
    StretchBlt(dc, x, y, w, h, mem, 0, 0, PixelWidth(), PixelHeight(), rop);
    SelectObject(mem, old);
    DeleteDC(mem);
  } else if (Type() == PICTYPE_ICON) {
    DrawIconEx(dc, x, y, HICON(Handle()), w, h, 0, HBRUSH(), DI_NORMAL);
  }
}

Picture LoadPictureFromBytes(std::span<const uint8_t> bytes) {
  // The decoder is chosen by the bytes' content, not by any file name.
  std::string kind = codec::Sniff(bytes);
  codec::Pixels px;
  if (kind == "bmp") {
    if (!codec::DecodeBmpFile(bytes, px)) Invalid();
  } else if (kind == "png") {
    if (!codec::DecodePng(bytes, px)) Invalid();
  } else if (kind == "ico" || kind == "cur") {
    codec::IconImage ii;
    if (!codec::DecodeIconFile(bytes, ii)) Invalid();
    return FromIconImage(ii);
  } else if (kind == "gif" || kind == "jpeg" || kind == "tiff") {
    if (!DecodeWithCodecs(bytes, px)) Invalid();
  } else {
    Invalid();  // metafiles (D28) and everything that does not decode
  }
  // Transparency is not kept: a bitmap picture is opaque.
  for (uint32_t& p : px.argb) p &= 0x00FFFFFFu;
  // FromPixels raises OutOfMemory when the DIB section cannot be made.
  return StdPicture::FromPixels(px.width, px.height, px.argb.data());
}

Picture LoadPictureFromBytes(std::span<const uint8_t> bytes, int maxSide) {
  int64_t w = 0, h = 0;
  // Only the header's declared size is read here. For example, with maxSide 256, a 1024x768 image
  // raises 481 before any decoding, as does a header that gives no size.
  if (!codec::DeclaredSize(bytes, w, h) || w > maxSide || h > maxSide) Invalid();
  return LoadPictureFromBytes(bytes);
}

Picture LoadPicture(const std::string& file) {
  // An empty name gives an empty picture without touching the file system.
  if (file.empty()) return std::make_shared<StdPicture>();
  std::ifstream in(NormalizePath(file), std::ios::binary);
  if (!in) RaiseError(53);
  std::stringstream ss;
  // The whole file is read into memory and then decoded like OleLoadPicture bytes.
  ss << in.rdbuf();
  std::string s = ss.str();
  return LoadPictureFromBytes(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(s.data()), s.size()));
}

Picture LoadResPicture(int32_t id, int16_t type) {
  // type 0, 1 and 2 name the resource type; any other value raises 5 before a resource is looked
  // up.
  const char* kind = type == 0 ? "BITMAP" : type == 1 ? "ICON" : type == 2 ? "CURSOR" : nullptr;
  if (!kind) RaiseError(5);
  std::vector<uint8_t> data = LoadResData(id, kind);
  if (type == 0) {
    codec::Pixels px;
    // Bitmap resources are packed DIBs; a whole .bmp file is accepted too.
    bool ok = codec::Sniff(data) == "bmp" ? codec::DecodeBmpFile(data, px) : codec::DecodeDIB(data, px);
    if (!ok) Invalid();
    // Alpha is cleared here too, so a bitmap resource is opaque like a loaded bitmap.
    for (uint32_t& p : px.argb) p &= 0x00FFFFFFu;
    return StdPicture::FromPixels(px.width, px.height, px.argb.data());
  }
  codec::IconImage ii;
  // Icon and cursor resources are decoded in the icon-file format, then made into an HICON.
  if (!codec::DecodeIconFile(data, ii)) Invalid();
  return FromIconImage(ii);
}

}  // namespace plat::rt
