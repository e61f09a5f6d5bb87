// cSkinDIB: storage, creation, decoding, painting and depth conversion.
#include "Controls/buttons/cSkinDIB.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "Controls/buttons/mColor.h"
#include "codecs/cEXIF.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/files.h"
#include "platform/kernel/global.h"
#include "platform/runtime/core/resources.h"

namespace {

// Background for every image this class creates, except 32-bit pictures decoded in CreateFromPtr.
constexpr uint32_t kWhite = 0xFFFFFF;

// Storage depth of a target depth: 4 is held in 8 bits, 16 in 32.
int32_t StorageDepth(int32_t bpp) { return bpp == 4 ? 8 : bpp == 16 ? 32 : bpp; }

// Low 16 bits of the compression field and the bit count of a BMP file; false
// when the first 32 bytes cannot be read.
bool PeekBmp(const std::string& fName, int32_t& bits, int32_t& compression) {
  FILE* f = std::fopen(fName.c_str(), "rb");
  if (!f) return false;
  uint8_t h[32];
  const bool ok = std::fread(h, 1, sizeof h, f) == sizeof h;
  std::fclose(f);
  if (!ok) return false;
  // A 14-byte file header precedes the info header, putting the bit count at 28 and the
  // compression at 30; only the low 16 bits of compression are read.
  bits = h[28] | h[29] << 8;
  compression = h[30] | h[31] << 8;
  return true;
}

}  // namespace

cSkinDIB::cSkinDIB(SkinPaintPolicy policy) : policy_(policy) {}

cSkinDIB::~cSkinDIB() { Destroy(); }

bool cSkinDIB::Create(int32_t NewWidth, int32_t NewHeight, int32_t Bits, uint32_t BackColor) {
  img_.Destroy();
  // System colour indices are translated first and the top byte is masked off.
  const uint32_t back = mColor::TranslateSysColor(BackColor) & 0xFFFFFF;
  return img_.Create(NewWidth, NewHeight, Bits, static_cast<int32_t>(back));
}

void cSkinDIB::Destroy() { img_.Destroy(); }

bool cSkinDIB::CreateFromHdc(plat::HDC picHdc, uint8_t& Bits, uint32_t dwRop) {
  plat::HGDIOBJ cur = plat::GetCurrentObject(picHdc, plat::OBJ_BITMAP);
  plat::BITMAP bm{};
  if (!cur || !plat::GetObject(cur, sizeof bm, &bm) || bm.bmWidth < 1 || bm.bmHeight == 0) return false;
  // Bits 0 means the source bitmap's depth, written back to the caller through the reference.
  if (Bits == 0) Bits = static_cast<uint8_t>(bm.bmBitsPixel);
  // A negative (top-down) bmHeight is taken as its absolute value.
  const int32_t h = std::abs(bm.bmHeight);
  if (!Create(bm.bmWidth, h, Bits, kWhite)) return false;
  plat::BitBlt(hdc(), 0, 0, bm.bmWidth, h, picHdc, 0, 0, dwRop);
  PixelBit_ = Bits;
  return true;
}

bool cSkinDIB::CreateFromDIB(const cSkinDIB& DIB, uint32_t dwRop) {
  // Create's result is not checked; success is judged by whether a bitmap exists afterwards, and
  // the blit is skipped when either DC is missing.
  Create(DIB.Width(), DIB.Height(), DIB.ColorBit(), kWhite);
  if (hdc() && DIB.hdc()) plat::BitBlt(hdc(), 0, 0, DIB.Width(), DIB.Height(), DIB.hdc(), 0, 0, dwRop);
  PixelBit_ = DIB.PixelBit();
  return hDib() != plat::HBITMAP();
}

int32_t cSkinDIB::CreateFromStdPicture(const plat::OlePicture* Picture, cDIBPal& PAL) {
  return Picture ? FromPictureHandle(Picture->Type(), Picture->Handle(), PAL) : FromPictureHandle(0, 0, PAL);
}

int32_t cSkinDIB::CreateFromStdPicture(const plat::rt::StdPicture* Picture, cDIBPal& PAL) {
  return Picture ? FromPictureHandle(Picture->Type(), Picture->Handle(), PAL) : FromPictureHandle(0, 0, PAL);
}

int32_t cSkinDIB::FromPictureHandle(int16_t type, uint32_t handle, cDIBPal& PAL) {
  // Returns the source depth when it is 8 or less, 24 above that, and 0 when nothing was read.
  int32_t result = 0;
  plat::BITMAP bm{};
  plat::HBITMAP src;
  if (type == plat::PICTYPE_BITMAP) src = plat::HBITMAP(handle);
  if (src && plat::GetObject(src, sizeof bm, &bm) && bm.bmWidth > 0 && bm.bmHeight != 0) {
    // A device-dependent bitmap (no pixel address) is taken at 24 bits.
    const int32_t depth = bm.bmBits ? bm.bmBitsPixel : 24;
    const int32_t h = std::abs(bm.bmHeight);
    // Built in a separate image and swapped in only on success, so a failed load keeps the current
    // image.
    cSkinDIB fresh(policy_);
    plat::HDC tmp = plat::CreateCompatibleDC(plat::HDC());
    if (tmp && fresh.Create(bm.bmWidth, h, depth, kWhite)) {
      plat::HGDIOBJ old = plat::SelectObject(tmp, src);
      // The palette is read only for indexed sources and set on the target only when the target is
      // also indexed, which happens only when the source has its own pixel memory.
      if (bm.bmBitsPixel <= 8) {
        const int16_t n = static_cast<int16_t>(1 << bm.bmBitsPixel);
        plat::RGBQUAD* table = PAL.InitializePalette(n);
        if (table) {
          const plat::UINT got = plat::GetDIBColorTable(tmp, 0, static_cast<plat::UINT>(n), table);
          if (depth <= 8 && got) plat::SetDIBColorTable(fresh.hdc(), 0, got, table);
        }
      }
      plat::BitBlt(fresh.hdc(), 0, 0, bm.bmWidth, h, tmp, 0, 0, plat::SRCCOPY);
      plat::SelectObject(tmp, old);
      img_.SwapImage(fresh.img_);
      result = bm.bmBitsPixel <= 8 ? bm.bmBitsPixel : 24;
      // The depth is recorded only for a bitmap with its own pixel memory, so
      // that a later conversion always runs for a device-dependent one.
      PixelBit_ = bm.bmBits ? depth : 0;
    }
    if (tmp) plat::DeleteDC(tmp);
  }
  // LoadFinish fires whether or not anything was read.
  if (events.LoadFinish) events.LoadFinish(result != 0);
  return result;
}

bool cSkinDIB::DecodePlatform(cEXIF& dec, int32_t bits, uint32_t back) {
  cSkinDIB fresh(policy_);
  if (!fresh.Create(dec.Width(), dec.Height(), bits, back)) return false;
  dec.PaintDC(fresh.hdc(), 0, 0, -1, -1);
  img_.SwapImage(fresh.img_);
  // picType_ holds the decoder's numeric file type as text, while CreateFromFile sets "BMP" for
  // its own reader.
  picType_ = std::to_string(dec.FileType());
  PixelBit_ = dec.ColorBit();
  return true;
}

bool cSkinDIB::CreateFromFile(const std::string& fName, cDIBPal& PAL) {
  bool ok = false;
  if (!fName.empty()) {
    // Own BMP reader first; any result of 0 or less falls back to the decoder at 32 bits on white.
    const int32_t r = LoadBMPTo32(fName, PAL);
    if (r > 0) {
      picType_ = "BMP";
      ok = true;
    } else {
      cEXIF dec;
      if (dec.Load(fName, &PAL)) ok = DecodePlatform(dec, 32, kWhite);
    }
  }
  if (events.LoadFinish) events.LoadFinish(ok);
  return ok;
}

bool cSkinDIB::CreateFromStream(plat::HANDLE hFile, cDIBPal& PAL) {
  bool ok = false;
  if (hFile) {
    // Mode 1 reads from the current position, so only the rest of the file is loaded: size 1000 at
    // position 200 reads 800 bytes, leaving the pointer at the end.
    const plat::DWORD start = plat::SetFilePointer(hFile, 0, nullptr, 1);
    const plat::DWORD size = plat::GetFileSize(hFile, nullptr);
    const size_t n = size > start ? size - start : 0;
    plat::HGLOBAL block = n ? plat::GlobalAlloc(plat::GHND, n) : plat::HGLOBAL();
    if (block) {
      plat::DWORD got = 0;
      plat::ReadFile(hFile, plat::GlobalBytes(block).data(), static_cast<plat::DWORD>(n), &got);
      cEXIF dec;
      // A short read counts as failure.
      if (got == n && dec.LoadFromStream(block, &PAL)) {
        cSkinDIB fresh(policy_);
        const int32_t bits = dec.ColorBit();
        if (fresh.Create(dec.Width(), dec.Height(), bits, kWhite)) {
          // A palette is installed for 1 to 15 bit depths only when the decoder filled one.
          if (bits > 0 && bits < 16 && PAL.Count() > 0) {
            PAL.pvBuildLogicalPalette();
            plat::SetDIBColorTable(fresh.hdc(), 0, static_cast<plat::UINT>(PAL.Count()), PAL.PalettePtr());
          }
          dec.PaintDC(fresh.hdc(), 0, 0, -1, -1);
          img_.SwapImage(fresh.img_);
          picType_ = std::to_string(dec.FileType());
          PixelBit_ = bits;
          ok = true;
        }
      }
      plat::GlobalFree(block);
    }
  }
  if (events.LoadFinish) events.LoadFinish(ok);
  return ok;
}

bool cSkinDIB::CreateFromPtr(std::span<const uint8_t> Bytes, cDIBPal& PAL) {
  bool ok = false;
  plat::HGLOBAL block = Bytes.empty() ? plat::HGLOBAL() : plat::GlobalAlloc(plat::GHND, Bytes.size());
  if (block) {
    std::memcpy(plat::GlobalBytes(block).data(), Bytes.data(), Bytes.size());
    cEXIF dec;
    // 32-bit sources are decoded onto a background of 0 instead of white.
    if (dec.LoadFromStream(block, &PAL)) ok = DecodePlatform(dec, 32, dec.ColorBit() == 32 ? 0u : kWhite);
    plat::GlobalFree(block);
  }
  if (events.LoadFinish) events.LoadFinish(ok);
  return ok;
}

int32_t cSkinDIB::LoadBMP(const std::string& fName, cDIBPal& PAL) {
  int32_t bits = 0, compression = 0;
  if (!PeekBmp(fName, bits, compression)) return 0;
  // Compressed indexed files are not read by this class.
  if (bits <= 8 && compression != 0) return 0;
  // Returns the loaded depth; 8 or less clones the palette out to PAL, and 16 keeps the loader's
  // 16-bit mode in m_Bmp16Mode.
  const int32_t r = img_.LoadBMP(fName);
  if (r <= 0) return 0;
  if (r <= 8) img_.PAL.ClonePal(PAL);
  if (r == 16) m_Bmp16Mode = img_.BMP16Mode;
  PixelBit_ = r;
  return r;
}

int32_t cSkinDIB::LoadBMPTo32(const std::string& fName, cDIBPal& PAL) {
  cDIBPal table;
  const int32_t r = img_.LoadBMPTo32(fName, table);
  // The palette is passed out only for indexed files; otherwise PAL is untouched.
  if (r >= 1 && r <= 8) PAL.SwapPal(table);
  PixelBit_ = r;
  return r;
}

// ---- accessors ---------------------------------------------------------------------

void cSkinDIB::GetBestFitInfo(int32_t DstW, int32_t DstH, int32_t& bfx, int32_t& bfy, int32_t& bfW, int32_t& bfH,
                              bool StretchFit) const {
  img_.GetBestFitInfo(DstW, DstH, bfx, bfy, bfW, bfH, StretchFit);
}

void cSkinDIB::LoadBlt(plat::HDC hSrcDC, int32_t X, int32_t Y) {
  if (hDib()) plat::BitBlt(hdc(), 0, 0, Width(), Height(), hSrcDC, X, Y, plat::SRCCOPY);
}

void cSkinDIB::SetBackColor(uint32_t tjbcBack) {
  if (!hdc()) return;
  plat::HBRUSH brush = plat::CreateSolidBrush(mColor::TranslateSysColor(tjbcBack));
  plat::RECT r{0, 0, Width(), Height()};
  plat::FillRect(hdc(), &r, brush);
  plat::DeleteObject(brush);
}

// ---- painting ----------------------------------------------------------------------

void cSkinDIB::Transfer(plat::HDC dst, int32_t x, int32_t y, int32_t xs, int32_t ys, int32_t w, int32_t h) {
  // Alpha composition only under AlphaCompose32 with 32-bit storage; otherwise a plain copy, so
  // the same image paints differently by policy.
  if (policy_ == SkinPaintPolicy::AlphaCompose32 && ColorBit() == 32) {
    AlphaPaintPicture(dst, x, y, w, h, xs, ys, w, h, 255);
  } else {
    plat::BitBlt(dst, x, y, w, h, hdc(), xs, ys, plat::SRCCOPY);
  }
}

void cSkinDIB::Paint(plat::HDC hDstDC, int32_t X, int32_t Y, int32_t& xSrc, int32_t& ySrc, int32_t& nWidth,
                     int32_t& nHeight, int32_t ScaleFactor) {
  const int32_t W = Width(), H = Height();
  if (W > 0 && H > 0 && hdc()) {
    // A size of zero or less means the whole image and is written back through the reference.
    if (nWidth <= 0) nWidth = W;
    if (nHeight <= 0) nHeight = H;
    if (ScaleFactor == 100) {
      Transfer(hDstDC, X, Y, xSrc, ySrc, nWidth, nHeight);
    } else {
      // ScaleFactor is a percentage: nWidth 30 at 150 draws 45 px wide.
      const double dw = std::nearbyint(static_cast<double>(nWidth) * ScaleFactor / 100.0);
      const double dh = std::nearbyint(static_cast<double>(nHeight) * ScaleFactor / 100.0);
      // Sizes beyond the int32 range draw nothing.
      if (std::fabs(dw) < 2147483647.0 && std::fabs(dh) < 2147483647.0) {
        const int32_t w = static_cast<int32_t>(dw), h = static_cast<int32_t>(dh);
        if (policy_ == SkinPaintPolicy::AlphaCompose32 && ColorBit() == 32) {
          AlphaPaintPicture(hDstDC, X, Y, w, h, xSrc, ySrc, nWidth, nHeight, 255);
        } else {
          plat::StretchBlt(hDstDC, X, Y, w, h, hdc(), xSrc, ySrc, nWidth, nHeight, plat::SRCCOPY);
        }
      }
    }
  }
  // PaintFinish fires even when nothing was drawn.
  if (events.PaintFinish) events.PaintFinish();
}

void cSkinDIB::Paint(plat::HDC hDstDC, int32_t X, int32_t Y) {
  int32_t xs = 0, ys = 0, w = 0, h = 0;
  Paint(hDstDC, X, Y, xs, ys, w, h, 100);
}

void cSkinDIB::Stretch(plat::HDC hDstDC, int32_t X, int32_t Y, int32_t& xSrc, int32_t& ySrc, int32_t& nWidth,
                       int32_t& nHeight, int32_t& dWidth, int32_t& dHeight) {
  const int32_t W = Width(), H = Height();
  if (W > 0 && H > 0 && hdc()) {
    if (nWidth <= 0) nWidth = W;
    if (nHeight <= 0) nHeight = H;
    if (dWidth <= 0) dWidth = W;
    if (dHeight <= 0) dHeight = H;
    // Stretches in halftone mode only when the sizes differ; equal sizes go through Transfer.
    if (nWidth != dWidth || nHeight != dHeight) {
      plat::SetStretchBltMode(hDstDC, plat::HALFTONE);
      if (policy_ == SkinPaintPolicy::AlphaCompose32 && ColorBit() == 32) {
        AlphaPaintPicture(hDstDC, X, Y, dWidth, dHeight, xSrc, ySrc, nWidth, nHeight, 255);
      } else {
        plat::StretchBlt(hDstDC, X, Y, dWidth, dHeight, hdc(), xSrc, ySrc, nWidth, nHeight, plat::SRCCOPY);
      }
    } else {
      Transfer(hDstDC, X, Y, xSrc, ySrc, nWidth, nHeight);
    }
  }
  if (events.PaintFinish) events.PaintFinish();
}

void cSkinDIB::AlphaPaintPicture(plat::HDC lHDC, int32_t lDestLeft, int32_t lDestTop, int32_t lDestWidth,
                                 int32_t lDestHeight, int32_t lSrcLeft, int32_t lSrcTop, int32_t lSrcWidth,
                                 int32_t lSrcHeight, uint8_t lConstantAlpha) {
  if (!hdc()) return;
  // Only negative sizes mean the whole image; zero passes through to GdiAlphaBlend.
  if (lDestWidth < 0) lDestWidth = Width();
  if (lDestHeight < 0) lDestHeight = Height();
  if (lSrcWidth < 0) lSrcWidth = Width();
  if (lSrcHeight < 0) lSrcHeight = Height();
  plat::BLENDFUNCTION bf;
  bf.BlendOp = plat::AC_SRC_OVER;
  bf.BlendFlags = 0;
  bf.SourceConstantAlpha = lConstantAlpha;
  // AC_SRC_ALPHA blends by each pixel's fourth byte, which AlphaBlend expects to be premultiplied,
  // with the constant alpha applied on top.
  bf.AlphaFormat = plat::AC_SRC_ALPHA;
  plat::GdiAlphaBlend(lHDC, lDestLeft, lDestTop, lDestWidth, lDestHeight, hdc(), lSrcLeft, lSrcTop, lSrcWidth,
                      lSrcHeight, bf);
}

void cSkinDIB::DoAlphablend(plat::HDC hdcDest, int32_t DestLeft, int32_t DestTop, int32_t DestWidth,
                            int32_t DestHeight, uint8_t AlphaVal) {
  if (!hdc()) return;
  plat::BLENDFUNCTION bf;
  bf.BlendOp = plat::AC_SRC_OVER;
  bf.BlendFlags = 0;
  bf.SourceConstantAlpha = AlphaVal;
  // No per-pixel alpha: the whole image is stretched into the target rectangle at constant
  // AlphaVal.
  bf.AlphaFormat = 0;
  plat::AlphaBlend(hdcDest, DestLeft, DestTop, DestWidth, DestHeight, hdc(), 0, 0, Width(), Height(), bf);
}

int32_t cSkinDIB::AlphaPaint(cSkinDIB& dDIB, uint8_t Alpha) {
  const int32_t sb = ColorBit(), tb = dDIB.ColorBit();
  // Only 24- and 32-bit images with pixel memory on both sides are blended; otherwise nothing
  // changes.
  if ((sb != 24 && sb != 32) || (tb != 24 && tb != 32) || !lpBits() || !dDIB.lpBits()) return 0;
  // T[i * 256 + j]: target value i, this bitmap's value j.
  std::vector<uint8_t> T(65536);
  // Precomputed blend of every byte pair; with Alpha 128, target 0 and source 255 the entry is
  // round(32640 / 255) = 128.
  for (int i = 0; i < 256; ++i)
    for (int j = 0; j < 256; ++j)
      T[static_cast<size_t>(i * 256 + j)] =
          static_cast<uint8_t>(std::nearbyint((j * Alpha + i * (255 - Alpha)) / 255.0));
  const int32_t sp = sb / 8, tp = tb / 8;
  // Only the part both bitmaps hold (rows counted from the bottom in both).
  const int32_t w = std::min(Width(), dDIB.Width()), h = std::min(Height(), dDIB.Height());
  for (int32_t r = 0; r < h; ++r) {
    const uint8_t* s = lpBits() + r * widthBytes();
    uint8_t* t = dDIB.lpBits() + r * dDIB.widthBytes();
    for (int32_t x = 0; x < w; ++x, s += sp, t += tp) {
      if (sb == 32 && tb == 32) {
        // The target's colours as shown over black by its fourth byte.
        const int ta = t[3];
        for (int c = 2; c >= 0; --c) {
          // Target 200 with fourth byte 128 gives (25600 + 127) / 255 = 100 before blending; the
          // fourth byte itself stays unchanged.
          const int a = (t[c] * ta + 127) / 255;
          t[c] = T[static_cast<size_t>(a * 256 + s[c])];
        }
      } else {
        // Only the three colour bytes are blended.
        for (int c = 2; c >= 0; --c) t[c] = T[static_cast<size_t>(t[c] * 256 + s[c])];
      }
    }
  }
  return 0;
}

// ---- depth conversion --------------------------------------------------------------

int32_t cSkinDIB::ChangeBitMode(int32_t PicBpp, const cDIBPal* PAL, int32_t Pic16BitMode) {
  switch (PicBpp) {
    case 1: case 4: case 8: case 16: case 24: case 32: break;
    default: return 0;
  }
  // Nothing to do when the recorded depth and storage already match, e.g. PicBpp 4 with PixelBit_
  // 4 and 8-bit storage.
  if (PicBpp == PixelBit_ && StorageDepth(PicBpp) == ColorBit()) return 0;
  const int32_t W = Width(), H = Height();
  if (!hDib() || W < 1 || H < 1) return 0;

  // Everything the target needs is checked before the picture is touched.
  std::array<uint8_t, 768> levels{};
  // A 16-bit target needs resource 200 + Pic16BitMode of type "16BIT" holding at least 768 bytes,
  // used as three 256-byte lookups.
  if (PicBpp == 16) {
    std::span<const uint8_t> data;
    if (Pic16BitMode < 0 || Pic16BitMode > 2 || !plat::FindResData(200 + Pic16BitMode, "16BIT", &data) ||
        data.size() < 768)
      return 0;
    std::memcpy(levels.data(), data.data(), 768);
  }
  // An indexed target needs a non-empty palette.
  if (PicBpp <= 8 && (!PAL || PAL->Count() < 1 || !PAL->PalettePtr())) return 0;

  cSkinDIB work(policy_), fresh(policy_);
  // Work copy depth: 24 and 32 are kept, 16 becomes 32, and indexed depths become 24.
  const int32_t workBits = PicBpp >= 24 ? PicBpp : PicBpp == 16 ? 32 : 24;
  if (!work.Create(W, H, workBits, kWhite)) return 0;
  Transfer(work.hdc(), 0, 0, 0, 0, W, H);
  // Storage depth: 4 becomes 8 and 16 becomes 32.
  if (!fresh.Create(W, H, StorageDepth(PicBpp == 4 ? 8 : PicBpp), kWhite)) return 0;
  if (PicBpp == 16) {
    const uint8_t* s = work.lpBits();
    uint8_t* d = fresh.lpBits();
    const int64_t n = int64_t{W} * H;
    for (int64_t i = 0; i < n; ++i, s += 4, d += 4) {
      // Each byte of the 32-bit work copy is looked up in its own slice: byte 0 at 512, byte 1 at
      // 256, byte 2 at 0; the fourth byte stays as Create left it.
      d[0] = levels[512 + s[0]];
      d[1] = levels[256 + s[1]];
      d[2] = levels[s[2]];
    }
  } else if (PicBpp == 32 && ColorBit() != 32) {
    // A picture without a fourth byte becomes opaque: composing its
    // zero fourth bytes would wash it out over the white storage.
    work.img_.SwapImage(fresh.img_);
    const int64_t n = int64_t{W} * H;
    uint8_t* p = fresh.lpBits();
    for (int64_t i = 0; i < n; ++i) p[4 * i + 3] = 255;
  } else {
    // Up to 2 palette entries for 1 bit and 256 otherwise; blitting into the indexed image lets
    // GDI map each colour to that palette.
    if (PicBpp <= 8)
      plat::SetDIBColorTable(fresh.hdc(), 0, static_cast<plat::UINT>(std::min(PAL->Count(), PicBpp == 1 ? 2 : 256)),
                             PAL->PalettePtr());
    work.Transfer(fresh.hdc(), 0, 0, 0, 0, W, H);
  }
  // The converted image is swapped in only at the end, so every earlier return leaves the picture
  // unchanged.
  img_.SwapImage(fresh.img_);
  PixelBit_ = PicBpp;
  return 0;
}
