// The loading front of the image: own readers first, then the platform
// codecs; EXIF texts; byte-size texts.
#include <clocale>
#include <cstdio>
#include <cstring>
#include <locale>
#include <sstream>
#include <vector>

#include "codecs/cEXIF.h"
#include "image/cDIB.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/files.h"
#include "platform/kernel/global.h"

using namespace plat;

namespace {

// Copies the loader's pixels into a new image of the loader's depth when the
// formats agree (the same pixels a 1:1 drawing gives); false otherwise.
bool CopyPixels(cEXIF& loader, cDIB& dst, bool straight) {
  const int32_t f = loader.GetPixelFormat();
  const int bits = dst.ColorBit();
  const bool same = (f == PixelFormat24bppRGB && bits == 24) || (f == PixelFormat32bppARGB && bits == 32) ||
                    (f == PixelFormat8bppIndexed && bits == 8) || (f == PixelFormat4bppIndexed && bits == 4) ||
                    (f == PixelFormat1bppIndexed && bits == 1);
  if (!same) return false;
  const GpRect r{0, 0, dst.Width(), dst.Height()};
  BitmapData data;
  if (GdipBitmapLockBits(loader.hImage(), &r, ImageLockModeRead, f, &data) != Ok) return false;
  const PixelRows rows = dst.Rows();
  const size_t rowBytes = static_cast<size_t>((static_cast<int64_t>(dst.Width()) * bits + 7) / 8);
  for (int y = 0; y < dst.Height(); ++y) {
    const uint8_t* s = static_cast<const uint8_t*>(data.Scan0) + static_cast<ptrdiff_t>(y) * data.Stride;
    uint8_t* o = rows.Row(dst.Height() - 1 - y);
    if (bits != 32 || straight) {
      std::memcpy(o, s, rowBytes);
      continue;
    }
    // Premultiplied, as the drawing of a decoded picture leaves it on a blank image.
    for (int x = 0; x < dst.Width(); ++x, s += 4, o += 4) {
      const uint32_t a = s[3];
      for (int c = 0; c < 3; ++c) o[c] = static_cast<uint8_t>((s[c] * a * 2 + 255) / 510);
      o[3] = static_cast<uint8_t>(a);
    }
  }
  GdipBitmapUnlockBits(loader.hImage(), &data);
  return true;
}

}  // namespace

bool cDIB::LoadThroughPlatform(cEXIF& loader, const cDIBPal& pal, bool fromFile, bool bGetEXIF) {
  const int32_t bits = loader.ColorBit();
  if (fromFile) {
    PicFrames = loader.GIF_Frames();
    if (loader.FileType() == 3) loader.LoadGIF(PicIndex);
  }
  cDIB n;
  pal.ClonePal(n.PAL);
  if (!n.Create(loader.Width(), loader.Height(), bits)) return false;
  if (bits > 0 && bits < 16) {
    n.PAL.pvBuildLogicalPalette();
    plat::HDC dc = n.hdc();
    n.PAL.SetToHDC(dc);
  }
  const bool toStraight = fromFile && bits == 32 && !noARGB &&
                          (loader.GetPixelFormat() == PixelFormat32bppPARGB || loader.FileType() == 4);
  if (!CopyPixels(loader, n, toStraight)) {
    loader.PaintDC(n.hdc(), 0, 0, -1, -1);
    if (toStraight) n.PRGB2ARGB();
  }
  n.picType(loader.FileType());
  n.PixelBit(bits);
  if (loader.FileType() == 2 && bGetEXIF) ReadEXIFInfo(loader);
  SwapImage(n);
  PicIndex = 0;
  return true;
}

bool cDIB::CreateFromFile(const std::string& fName, bool bGetEXIF) {
  bool ok = false;
  exif_.fill(std::string());
  if (!fName.empty()) {
    int32_t d = 0;
    if ((d = LoadBMP(fName)) >= 1) {
      PixelBit(d), picType(1), ok = true;
    } else if ((d = LoadTGA(fName, PAL)) >= 1) {
      PixelBit(d), picType(5), ok = true;
    } else if ((d = LoadPCX(fName, PAL)) >= 1) {
      PixelBit(d), picType(7), ok = true;
    } else if ((d = LoadICO(fName, PicFrames, PAL, PicIndex, false)) >= 1) {
      PixelBit(d), picType(8), ok = true;
    } else {
      cEXIF loader;
      cGDI_ = &loader;
      cDIBPal pal;
      if (loader.Load(fName, &pal)) {
        ok = LoadThroughPlatform(loader, pal, true, bGetEXIF);
      }
      cGDI_ = nullptr;
    }
  }
  UpdateColorMode();
  if (events.LoadFinish) events.LoadFinish(ok);
  return ok;
}

bool cDIB::CreateFromPtr(HGLOBAL lPtr) {
  bool ok = false;
  exif_.fill(std::string());
  if (lPtr && GlobalSize(lPtr) > 0) {
    cEXIF loader;
    cGDI_ = &loader;
    cDIBPal pal;
    if (loader.LoadFromStream(lPtr, &pal)) {
      ok = LoadThroughPlatform(loader, pal, false, true);
    }
    cGDI_ = nullptr;
  }
  UpdateColorMode();
  if (events.LoadFinish) events.LoadFinish(ok);
  return ok;
}

bool cDIB::CreateFromStream(HANDLE hFile) {
  bool ok = false;
  exif_.fill(std::string());
  if (hFile) {
    const DWORD start = SetFilePointer(hFile, 0, nullptr, 1);
    int32_t d = 0;
    if ((d = LoadBMP(hFile)) >= 1) {
      PixelBit(d), picType(1), ok = true;
    } else if ((SetFilePointer(hFile, static_cast<LONG>(start), nullptr, 0), d = LoadTGA(hFile, PAL)) >= 1) {
      PixelBit(d), picType(5), ok = true;
    } else if ((SetFilePointer(hFile, static_cast<LONG>(start), nullptr, 0), d = LoadPCX(hFile, PAL)) >= 1) {
      PixelBit(d), picType(7), ok = true;
    } else {
      SetFilePointer(hFile, static_cast<LONG>(start), nullptr, 0);
      const DWORD size = GetFileSize(hFile, nullptr);
      const size_t n = size > start ? size - start : 0;
      HGLOBAL block = n ? GlobalAlloc(GHND, n) : HGLOBAL();
      if (block) {
        DWORD got = 0;
        ReadFile(hFile, GlobalBytes(block).data(), static_cast<DWORD>(n), &got);
        cEXIF loader;
        cGDI_ = &loader;
        cDIBPal pal;
        if (loader.LoadFromStream(block, &pal)) {
          ok = LoadThroughPlatform(loader, pal, false, true);
        }
        cGDI_ = nullptr;
        loader.DisposeImage();
        GlobalFree(block);
      }
    }
  }
  UpdateColorMode();
  if (events.LoadFinish) events.LoadFinish(ok);
  return ok;
}

void cDIB::ReadEXIFInfo(cEXIF& l) {
  if (noReadEXIF) return;
  exif_ = {l.EXIF_ImageDescription(), l.EXIF_Make(), l.EXIF_Model(), l.EXIF_Orientation(), l.EXIF_XResolution(),
           l.EXIF_YResolution(), l.EXIF_ResolutionUnit(), l.EXIF_Software(), GeneralDate(l.EXIF_DateTime()),
           l.EXIF_Artist(), l.EXIF_Copyright(), l.EXIF_ExposureTime(false), l.EXIF_FNumber(true),
           l.EXIF_ShutterSpeed(), l.EXIF_ExposureProgram(), l.EXIF_ISOSpeedRatings(), l.EXIF_Version(),
           l.EXIF_DateTimeOriginal(), l.EXIF_DateTimeDigitized(), l.EXIF_ExposureBiasValue(), l.EXIF_MeteringMode(),
           l.EXIF_LightSource(), l.EXIF_Flash(), l.EXIF_FocalLength(), l.EXIF_ColorSpace(), l.EXIF_ExifImageWidth(),
           l.EXIF_ExifImageHeight(), l.EXIF_ExposureMode(), l.EXIF_WhiteBalance(), l.EXIF_Contrast(),
           l.EXIF_Saturation(), l.EXIF_Sharpness()};
}

std::string cDIB::EXIF_INFO(int32_t i) const { return i >= 0 && i < 32 ? exif_[static_cast<size_t>(i)] : ""; }

namespace mDIB {

std::string FormatByteSize(int64_t n) {
  static const char* const units[] = {" KB", " MB", " GB", " TB"};
  double x = static_cast<double>(n);
  std::string unit = " 字节";
  if (n >= 1024) {
    x = n / 1024.0;
    int u = 0;
    while (x >= 1024 && u < 3) x /= 1024, ++u;
    if (x >= 1024) return std::to_string(n);
    unit = units[u];
  }
  // Two decimals, digits grouped by three, negatives in parentheses.
  char b[64];
  std::snprintf(b, sizeof b, "%.2f", x < 0 ? -x : x);
  std::string s = b;
  const size_t dot = s.find('.');
  for (int i = static_cast<int>(dot) - 3; i > 0; i -= 3) s.insert(static_cast<size_t>(i), ",");
  if (x < 0) s = "(" + s + ")";
  return s + unit;
}

int64_t EstimateBmpFileSize(int32_t bpp, int32_t width, int32_t height) {
  const int64_t pal = bpp <= 8 ? (int64_t{1} << std::max(0, bpp)) * 4 : 0;
  return 54 + pal + ((static_cast<int64_t>(width) * bpp + 31) / 32) * 4 * height;
}

}  // namespace mDIB
