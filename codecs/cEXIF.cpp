// The platform image object (decoding, frames, palette, drawing) and its
// lossless JPEG rewrite.
#include "codecs/cEXIF.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "codecs/SafeWriter.h"
#include "codecs/mGDIpEx.h"
#include "image/mMisc.h"
#include "platform/kernel/files.h"
#include "platform/kernel/global.h"
#include "platform/kernel/process.h"

using namespace plat;

cEXIF::cEXIF() {
  GdiplusStartupInput in;
  // token_ 0 marks a failed startup: GdiplusStarted tests it, and the destructor then shuts
  // nothing down.
  if (GdiplusStartup(&token_, &in, nullptr) != Ok) token_ = 0;
}

cEXIF::~cEXIF() {
  if (!token_) return;
  // The image is released while the library is still running.
  DisposeImage();
  GdiplusShutdown(token_);
}

int32_t cEXIF::GIF_Frames() {
  if (!hImage_) return 0;
  // Fills frameDim_ with the first frame dimension; LoadGIF selects by frameDim_, so this call
  // must come first.
  GdipImageGetFrameDimensionsList(hImage_, &frameDim_, 1);
  uint32_t n = 0;
  GdipImageGetFrameCount(hImage_, &frameDim_, &n);
  return static_cast<int32_t>(n);
}

void cEXIF::LoadGIF(int32_t GIF_Frame) {
  if (hImage_ && GIF_Frame >= 0) GdipImageSelectActiveFrame(hImage_, &frameDim_, static_cast<uint32_t>(GIF_Frame));
}

bool cEXIF::Load(const std::string& sFileName, cDIBPal* cPal, plat::DecodeTarget target, void* context,
                 int32_t GIF_Frame, plat::DecodeProgress progress) {
  DisposeImage();
  source_ = sFileName;
  fromStream_ = false;
  GpImage img;
  // A negative or zero frame asks for frame 0.
  const uint32_t frame = GIF_Frame > 0 ? static_cast<uint32_t>(GIF_Frame) : 0;
  if (GdipLoadImageFromFileInto(sFileName.c_str(), target, context, &img, frame, progress) != Ok) return false;
  hImage_ = img;
  // LoadPalette fails only for an image below 16 bits whose palette cannot be read; ColorBit then
  // reports 24 until DisposeImage.
  if (!LoadPalette(cPal)) depthOverride_ = 24;
  return true;
}

int32_t cEXIF::GetPixelFormat() {
  plat::PixelFormat f = 0;
  if (!hImage_ || GdipGetImagePixelFormat(hImage_, &f) != Ok) return 0;
  return f;
}

bool cEXIF::LoadFromStream(HGLOBAL ArrPtr, cDIBPal* cPal) {
  DisposeImage();
  std::shared_ptr<IStream> stream;
  // FALSE leaves the global block owned by the caller when the stream is released.
  if (CreateStreamOnHGlobal(ArrPtr, FALSE, &stream) != S_OK || !stream) return false;
  GpImage img;
  if (GdipLoadImageFromStream(stream.get(), &img) != Ok) return false;
  hImage_ = img;
  // source_ is left as it was, but fromStream_ stops Save and SaveAs from rewriting it.
  fromStream_ = true;
  LoadPalette(cPal);
  return true;
}

bool cEXIF::LoadPalette(cDIBPal* cPal) {
  if (!hImage_) return false;
  const int32_t bits = ColorBit();
  // Depths of 16 and above, or an unknown format giving 0, have no palette; this succeeds without
  // touching cPal.
  if (bits < 1 || bits > 15) return true;
  INT size = 0;
  ColorPalette pal;
  if (GdipGetImagePaletteSize(hImage_, &size) != Ok || size <= 0) return false;
  if (GdipGetImagePalette(hImage_, &pal, size) != Ok) return false;
  if (cPal) {
    // At most 256 entries are copied. Each ARGB becomes 0x00BBGGRR with the alpha dropped:
    // 0xFF102030 gives 0x302010.
    const int n = static_cast<int>(std::min<uint32_t>(pal.Count, 256));
    cPal->InitializePalette(static_cast<int16_t>(n));
    for (int i = 0; i < n; ++i) {
      const ARGB e = pal.Entries[i];
      const int32_t r = (e >> 16) & 0xFF, g = (e >> 8) & 0xFF, b = e & 0xFF;
      cPal->SetRGB(static_cast<uint8_t>(i), r | (g << 8) | (b << 16));
    }
    cPal->pvBuildLogicalPalette();
  }
  return true;
}

bool cEXIF::SetPalette(cDIBPal& cPal) {
  // Only formats whose name contains "Indexed" take a palette.
  if (!hImage_ || PixelFormat().find("Indexed") == std::string::npos) return false;
  ColorPalette pal;
  pal.Count = static_cast<uint32_t>(std::min(cPal.Count(), 256));
  const RGBQUAD* q = cPal.PalettePtr();
  // The RGBQUAD's reserved byte becomes the entry's alpha.
  for (uint32_t i = 0; q && i < pal.Count; ++i)
    pal.Entries[i] = (static_cast<ARGB>(q[i].rgbReserved) << 24) | (q[i].rgbRed << 16) | (q[i].rgbGreen << 8) |
                     q[i].rgbBlue;
  return GdipSetImagePalette(hImage_, &pal) == Ok;
}

void cEXIF::PaintDC(HDC hdc, int32_t x, int32_t y, int32_t w, int32_t h) {
  if (!hImage_) return;
  GpGraphics g;
  if (GdipCreateFromHDC(hdc, &g) != Ok) return;
  if (w > 0 && h > 0) {
    GdipDrawImageRect(g, hImage_, static_cast<REAL>(x), static_cast<REAL>(y), static_cast<REAL>(w),
                      static_cast<REAL>(h));
  } else {
    // With no size given, the image is drawn at its own dimensions.
    REAL fw = 0, fh = 0;
    GdipGetImageDimension(hImage_, &fw, &fh);
    GdipDrawImageRect(g, hImage_, static_cast<REAL>(x), static_cast<REAL>(y), fw, fh);
  }
  GdipDeleteGraphics(g);
}

int32_t cEXIF::PropertyCount() {
  uint32_t n = 0;
  if (!hImage_ || GdipGetPropertyCount(hImage_, &n) != Ok) return 0;
  return static_cast<int32_t>(n);
}

int32_t cEXIF::Height() {
  uint32_t v = 0;
  if (!hImage_ || GdipGetImageHeight(hImage_, &v) != Ok) return 0;
  return static_cast<int32_t>(v);
}

int32_t cEXIF::Width() {
  uint32_t v = 0;
  if (!hImage_ || GdipGetImageWidth(hImage_, &v) != Ok) return 0;
  return static_cast<int32_t>(v);
}

int32_t cEXIF::PaletteSize() {
  INT v = 0;
  if (!hImage_ || GdipGetImagePaletteSize(hImage_, &v) != Ok) return 0;
  return v;
}

int32_t cEXIF::ColorBit() {
  // The override set by Load wins until DisposeImage clears it.
  if (depthOverride_) return depthOverride_;
  return mMisc::PixelFormatBits(PixelFormatLong());
}

std::string cEXIF::PixelFormat() {
  // Format codes not in the table give "Unknown"; having no image gives an empty text.
  static const std::pair<int32_t, const char*> names[] = {
      {0x21005, "16bppRGB555"},     {0x21006, "16bppRGB565"},   {0x21808, "24bppRGB"},
      {0x22009, "32bppRGB"},        {0x30101, "1bppIndexed"},   {0x30402, "4bppIndexed"},
      {0x30803, "8bppIndexed"},     {0x61007, "16bppARGB1555"}, {0xE200B, "32bppPARGB"},
      {0x101004, "16bppGrayScale"}, {0x10300C, "48bppRGB"},     {0x26200A, "32bppARGB"},
      {0x34400D, "64bppARGB"},      {0x1C4000E, "64bppPARGB"}};
  plat::PixelFormat f = 0;
  if (!hImage_ || GdipGetImagePixelFormat(hImage_, &f) != Ok) return {};
  for (const auto& [v, n] : names)
    if (v == f) return n;
  return "Unknown";
}

int32_t cEXIF::PixelFormatLong() { return GetPixelFormat(); }

int32_t cEXIF::FileType() {
  GUID g;
  if (!hImage_ || GdipGetImageRawFormat(hImage_, &g) != Ok) return 0;
  // A bitmap decoded in memory counts as BMP too.
  if (g == ImageFormatMemoryBMP || g == ImageFormatBMP) return 1;
  if (g == ImageFormatJPEG) return 2;
  if (g == ImageFormatGIF) return 3;
  if (g == ImageFormatPNG) return 4;
  if (g == ImageFormatTIFF) return 6;
  if (g == ImageFormatIcon) return 8;
  return 0;
}

void cEXIF::DisposeImage() {
  // The handle is reset only when disposal succeeds; the depth override is cleared either way.
  if (hImage_ && GdipDisposeImage(hImage_) == Ok) hImage_ = GpImage();
  depthOverride_ = 0;
}

void cEXIF::Invert() {
  if (!hImage_) return;
  REAL fw = 0, fh = 0;
  GdipGetImageDimension(hImage_, &fw, &fh);
  plat::PixelFormat f = 0;
  if (GdipGetImagePixelFormat(hImage_, &f) != Ok) return;
  const GpRect r{0, 0, static_cast<INT>(std::nearbyint(fw)), static_cast<INT>(std::nearbyint(fh))};
  BitmapData data;
  // The bits are locked in the image's own format, and any locked image is unlocked again.
  const bool locked = GdipBitmapLockBits(hImage_, &r, ImageLockModeRead | ImageLockModeWrite, f, &data) == Ok;
  // Only the 32-bit formats are changed: bytes 0 to 2 of each pixel are inverted and byte 3, the
  // alpha, is kept.
  if (locked && data.Scan0 && (f == PixelFormat32bppARGB || f == PixelFormat32bppPARGB || f == PixelFormat32bppRGB)) {
    for (uint32_t y = 0; y < data.Height; ++y) {
      uint8_t* p = static_cast<uint8_t*>(data.Scan0) + static_cast<ptrdiff_t>(y) * data.Stride;
      for (uint32_t x = 0; x < data.Width; ++x, p += 4) p[0] = 255 - p[0], p[1] = 255 - p[1], p[2] = 255 - p[2];
    }
  }
  if (locked) GdipBitmapUnlockBits(hImage_, &data);
}

// ---- lossless rewrite ----

std::string cEXIF::MakeTempFile() {
  char folder[100] = {};
  const DWORD n = GetTempPath(sizeof folder, folder);
  std::string dir = (n > 0 && n < sizeof folder) ? std::string(folder) : std::string();
  // A failed call or a path too long for the 100-char buffer falls back to the root of drive C.
  if (dir.empty()) dir = "C:\\";
  return GetTempFileName(dir, "IMG", 0);
}

int32_t cEXIF::SaveJpegWithParams(const std::string& path, int32_t transform) {
  CLSID clsid{};
  mGDIpEx::GetEncoderClsid("image/jpeg", clsid);
  EncoderParameters params;
  params.Count = 1;
  CLSIDFromString("{8D0EB2D1-A58E-4EA8-AA14-108074B7B6F9}", &params.Parameter[0].Guid);
  params.Parameter[0].NumberOfValues = 1;
  params.Parameter[0].Type = 4;
  params.Parameter[0].Value = &transform;
  return GdipSaveImageToFile(hImage_, path.c_str(), &clsid, &params);
}

bool cEXIF::Save() {
  // An image from a memory block has no file of its own to rewrite.
  if (!GdiplusStarted() || !hImage_ || fromStream_ || source_.empty()) return false;
  if (!SafeWriter::MayReplace(source_)) return false;
  const std::string S = source_, B = MakeTempFile(), W = MakeTempFile();
  bool result = false;
  // The image goes to a temporary file W first and is disposed, freeing the source file. The
  // source is backed up to B, W is loaded, and that image is saved over the source with the second
  // transform value. On failure the backup is copied back, and the source is reloaded either way.
  if (SaveJpegWithParams(W, 13) == Ok) {
    DisposeImage();
    if (CopyFile(S, B, FALSE) && Load(W, nullptr)) {
      if (SaveJpegWithParams(S, 15) == Ok) result = true;
      else CopyFile(B, S, FALSE);
      Load(S, nullptr);
    }
  }
  DeleteFile(B);
  DeleteFile(W);
  return result;
}

bool cEXIF::SaveAs(int32_t& Degree) {
  if (!GdiplusStarted() || !hImage_ || fromStream_ || source_.empty()) return false;
  if (!SafeWriter::MayReplace(source_)) return false;
  const std::string S = source_, T = MakeTempFile();
  bool result = false;
  // Degree is passed as the transform value. After a successful write the image is disposed and
  // not reloaded, so the object holds no image afterwards.
  if (SaveJpegWithParams(T, Degree) == Ok) {
    DisposeImage();
    result = CopyFile(T, S, FALSE) != 0;
  }
  DeleteFile(T);
  return result;
}
