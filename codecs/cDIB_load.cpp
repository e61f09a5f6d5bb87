// The loading front of the image: own readers first, then the platform
// codecs; EXIF texts; byte-size texts.
#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <locale>
#include <sstream>
#include <vector>

#include "codecs/cEXIF.h"
#include "image/cDIB.h"
#include "image/mMisc.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/files.h"
#include "platform/kernel/global.h"
#include "platform/base/errors.h"
#include "platform/runtime/core/stdpicture.h"

using namespace plat;

namespace {

// The loader's palette as ARGB entries; empty for other formats.
std::vector<ARGB> PaletteOf(cEXIF& loader) {
  INT size = 0;
  ColorPalette pal;
  if (!loader.hImage() || GdipGetImagePaletteSize(loader.hImage(), &size) != Ok || size <= 0 ||
      GdipGetImagePalette(loader.hImage(), &pal, size) != Ok)
    return {};
  return std::vector<ARGB>(pal.Entries, pal.Entries + std::min<uint32_t>(pal.Count, 256));
}

// An indexed picture with a transparent palette entry.
bool PaletteHasAlpha(const std::vector<ARGB>& pal) {
  return std::any_of(pal.begin(), pal.end(), [](ARGB c) { return (c >> 24) != 255; });
}

// Copies the loader's pixels into a new image of the loader's depth when the
// formats agree (the same pixels a 1:1 drawing gives), or an indexed picture
// into a 32-bit image through its palette; false otherwise. 32-bit pixels
// stay straight with `straight`, else they are premultiplied as the drawing
// of a decoded picture leaves them on a blank image.
bool CopyPixels(cEXIF& loader, cDIB& dst, bool straight) {
  const int32_t f = loader.GetPixelFormat();
  const int bits = dst.ColorBit();
  const bool indexed = f == PixelFormat8bppIndexed || f == PixelFormat4bppIndexed || f == PixelFormat1bppIndexed;
  const bool same = (f == PixelFormat24bppRGB && bits == 24) || (f == PixelFormat32bppARGB && bits == 32) ||
                    (f == PixelFormat8bppIndexed && bits == 8) || (f == PixelFormat4bppIndexed && bits == 4) ||
                    (f == PixelFormat1bppIndexed && bits == 1);
  const bool expand = indexed && bits == 32;
  if (!same && !expand) return false;
  const std::vector<ARGB> pal = expand ? PaletteOf(loader) : std::vector<ARGB>();
  if (expand && pal.empty()) return false;
  const int srcBits = mMisc::PixelFormatBits(f);
  const GpRect r{0, 0, dst.Width(), dst.Height()};
  BitmapData data;
  if (GdipBitmapLockBits(loader.hImage(), &r, ImageLockModeRead, f, &data) != Ok) return false;
  const PixelRows rows = dst.Rows();
  const size_t rowBytes = static_cast<size_t>((static_cast<int64_t>(dst.Width()) * bits + 7) / 8);
  auto put = [straight](uint8_t* o, uint32_t c) {
    const uint32_t a = c >> 24;
    for (int k = 0; k < 3; ++k) {
      const uint32_t v = (c >> (8 * k)) & 0xFF;
      o[k] = static_cast<uint8_t>(straight ? v : (v * a * 2 + 255) / 510);
    }
    o[3] = static_cast<uint8_t>(a);
  };
  for (int y = 0; y < dst.Height(); ++y) {
    const uint8_t* s = static_cast<const uint8_t*>(data.Scan0) + static_cast<ptrdiff_t>(y) * data.Stride;
    uint8_t* o = rows.Row(dst.Height() - 1 - y);
    if (expand) {
      for (int x = 0; x < dst.Width(); ++x, o += 4) {
        const int i = srcBits == 8 ? s[x] : srcBits == 4 ? (s[x >> 1] >> ((x & 1) ? 0 : 4)) & 15
                                                         : (s[x >> 3] >> (7 - (x & 7))) & 1;
        put(o, i < static_cast<int>(pal.size()) ? pal[static_cast<size_t>(i)] : 0xFF000000u);
      }
    } else if (bits != 32 || straight) {
      std::memcpy(o, s, rowBytes);
    } else {
      for (int x = 0; x < dst.Width(); ++x, s += 4, o += 4)
        put(o, static_cast<uint32_t>(s[0]) | s[1] << 8 | s[2] << 16 | static_cast<uint32_t>(s[3]) << 24);
    }
  }
  GdipBitmapUnlockBits(loader.hImage(), &data);
  return true;
}

// A JPEG, PNG or GIF file decoded straight into the new picture's rows
// (fresh, zero memory), where CopyPixels would copy the decoder's pixels
// unchanged: 24 bits, indexed with an opaque palette, and 32 bits kept
// straight. Other pictures stay with the decoder's own memory and go through
// CopyPixels or a drawing.
struct DirectLoad {
  cDIB* into = nullptr;
  bool straight32 = false;
  bool used = false;
  cDIB* reporter = nullptr;  // raises LoadProgress
};

// The decoder's progress as the loading image's LoadProgress.
void ReportLoad(void* context, uint32_t done, uint32_t total) {
  cDIB* d = static_cast<DirectLoad*>(context)->reporter;
  if (!d || !d->events.LoadProgress || total == 0) return;
  // Steps in int32_t: scaled down when there are more.
  const uint32_t shift = total > 0x7FFFFFFFu ? 1 : 0;
  d->events.LoadProgress(static_cast<int32_t>(done >> shift), static_cast<int32_t>(total >> shift));
}

bool DecodeInto(void* context, BitmapData* data, const ColorPalette* palette) {
  auto& t = *static_cast<DirectLoad*>(context);
  const int32_t f = data->PixelFormat;
  const bool opaquePalette = palette && palette->Count > 0 &&
                             !PaletteHasAlpha(std::vector<ARGB>(palette->Entries, palette->Entries + palette->Count));
  int32_t bits = 0;
  if (f == PixelFormat24bppRGB) bits = 24;
  else if (f == PixelFormat32bppARGB && t.straight32) bits = 32;
  else if (f == PixelFormat8bppIndexed && opaquePalette) bits = 8;
  else if (f == PixelFormat4bppIndexed && opaquePalette) bits = 4;
  else if (f == PixelFormat1bppIndexed && opaquePalette) bits = 1;
  const int32_t w = static_cast<int32_t>(data->Width), h = static_cast<int32_t>(data->Height);
  if (!bits || !t.into->Create(w, h, bits)) return false;
  // Stored rows are bottom-up: the top row is the last one in memory.
  const PixelRows rows = t.into->Rows();
  data->Scan0 = rows.Row(h - 1);
  data->Stride = -static_cast<INT>(rows.stride);
  data->Reserved = DecodeTargetZeroed;
  t.used = true;
  return true;
}

// The palette (cloned into n.PAL) as the colour table of an indexed picture.
void PutPalette(cDIB& n) {
  if (n.ColorBit() > 0 && n.ColorBit() < 16) {
    n.PAL.pvBuildLogicalPalette();
    plat::HDC dc = n.hdc();
    n.PAL.SetToHDC(dc);
  }
}

}  // namespace

bool cDIB::LoadThroughPlatform(cEXIF& loader, const cDIBPal& pal, bool fromFile, bool bGetEXIF) {
  if (fromFile) {
    PicFrames = loader.GIF_Frames();
    if (loader.FileType() == 3) loader.LoadGIF(PicIndex);
  }
  // A palette with transparent entries (PNG tRNS, GIF) loads as 32 bits,
  // keeping the transparency.
  const int32_t bits = loader.ColorBit() < 16 && PaletteHasAlpha(PaletteOf(loader)) ? 32 : loader.ColorBit();
  cDIB n;
  pal.ClonePal(n.PAL);
  if (!n.Create(loader.Width(), loader.Height(), bits)) return false;
  PutPalette(n);
  // Every decoder gives straight alpha: a file's 32-bit pixels stay straight.
  const bool toStraight = fromFile && bits == 32 && !noARGB;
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
  ClearEXIF();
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
      // The new picture outlives the loader, whose image may lie in its memory.
      cDIB into;
      DirectLoad direct{&into, !noARGB, false, this};
      cEXIF loader;
      cGDI_ = &loader;
      cDIBPal pal;
      if (loader.Load(fName, &pal, DecodeInto, &direct, PicIndex, ReportLoad)) {
        if (direct.used) {
          // The pixels (of frame PicIndex) are in place: what
          // LoadThroughPlatform does after its copy.
          PicFrames = loader.GIF_Frames();
          pal.ClonePal(into.PAL);
          PutPalette(into);
          into.picType(loader.FileType());
          into.PixelBit(into.ColorBit());
          if (loader.FileType() == 2 && bGetEXIF) ReadEXIFInfo(loader);
          SwapImage(into);
          PicIndex = 0;
          ok = true;
        } else {
          ok = LoadThroughPlatform(loader, pal, true, bGetEXIF);
        }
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
  ClearEXIF();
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
  ClearEXIF();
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

namespace {
// A date serial as text; 0 (no tag, or one that does not read as a date) is no date.
std::string DateText(double serial) { return serial == 0.0 ? std::string() : GeneralDate(serial); }
}  // namespace

void cDIB::ClearEXIF() {
  exif_.fill(std::string());
  thumbBytes_.clear();
  thumb_.reset();
}

void cDIB::ReadEXIFInfo(cEXIF& l) {
  if (noReadEXIF) return;
  // The thumbnail (a picture in the EXIF block) is kept as it is and decoded
  // only when shown.
  thumb_.reset();
  const GDIPPropertyItem t = l.GetPropertyItem(0x501B);
  thumbBytes_ = t.id() == 0x501B ? t.Bytes() : std::vector<uint8_t>();
  exif_ = {l.EXIF_ImageDescription(), l.EXIF_Make(), l.EXIF_Model(), l.EXIF_Orientation(), l.EXIF_XResolution(),
           l.EXIF_YResolution(), l.EXIF_ResolutionUnit(), l.EXIF_Software(), DateText(l.EXIF_DateTime()),
           l.EXIF_Artist(), l.EXIF_Copyright(), l.EXIF_ExposureTime(false), l.EXIF_FNumber(true),
           l.EXIF_ShutterSpeed(), l.EXIF_ExposureProgram(), l.EXIF_ISOSpeedRatings(), l.EXIF_Version(),
           l.EXIF_DateTimeOriginal(), l.EXIF_DateTimeDigitized(), l.EXIF_ExposureBiasValue(), l.EXIF_MeteringMode(),
           l.EXIF_LightSource(), l.EXIF_Flash(), l.EXIF_FocalLength(), l.EXIF_ColorSpace(), l.EXIF_ExifImageWidth(),
           l.EXIF_ExifImageHeight(), l.EXIF_ExposureMode(), l.EXIF_WhiteBalance(), l.EXIF_Contrast(),
           l.EXIF_Saturation(), l.EXIF_Sharpness()};
}

namespace {
// The largest side of a thumbnail read. Cameras write 160 x 120 (a few write
// up to 640 x 480) into a block of at most 64 KB; 1024 leaves room for any of
// them and keeps the decoded picture within 4 MiB, whatever the block's few
// bytes declare.
constexpr int kThumbnailSide = 1024;
}  // namespace

const std::shared_ptr<plat::OlePicture>& cDIB::EXIF_ThumbPic() const {
  if (!thumbBytes_.empty()) {
    const std::vector<uint8_t> bytes = std::move(thumbBytes_);
    thumbBytes_.clear();
    try {
      if (plat::rt::Picture p = plat::rt::LoadPictureFromBytes(bytes, kThumbnailSide); p && p->Type() == plat::PICTYPE_BITMAP)
        thumb_ = p->Ole();
    } catch (const plat::RuntimeError&) {
    }
  }
  return thumb_;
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
  const std::string digits = b;
  const size_t dot = digits.find('.');
  std::string s;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && i < dot && (dot - i) % 3 == 0) s += ',';
    s += digits[i];
  }
  if (x < 0) s = "(" + s + ")";
  return s + unit;
}

int64_t EstimateBmpFileSize(int32_t bpp, int32_t width, int32_t height) {
  const int64_t pal = bpp <= 8 ? (int64_t{1} << std::max(0, bpp)) * 4 : 0;
  return 54 + pal + ((static_cast<int64_t>(width) * bpp + 31) / 32) * 4 * height;
}

}  // namespace mDIB
