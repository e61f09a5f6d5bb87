// cDIB: images from device contexts, bitmaps, picture objects and the
// clipboard; copies; the clipboard copy; the best-fit placement.
#include <cmath>
#include <cstdlib>

#include "image/cDIB.h"
#include "image/mCopyMemory.h"
#include "platform/base/sparse_copy.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/global.h"
#include "platform/user/clipboard/clipboard.h"
#include "platform/user/clipboard/packed_dib.h"

namespace {

// The depth asked for: Bits, or for 0 or less the source's (4 bits -> 8).
int32_t DepthFor(int32_t Bits, int32_t sourceBits, bool zeroMeans24) {
  if (Bits > 0) return Bits;
  if (sourceBits == 4) return 8;
  if (zeroMeans24 && sourceBits <= 0) return 24;
  return sourceBits;
}

}  // namespace

bool cDIB::CreateFromHdc(plat::HDC picHdc, int32_t Bits) {
  plat::HGDIOBJ src = plat::GetCurrentObject(picHdc, plat::OBJ_BITMAP);
  if (!src) return false;
  plat::BITMAP bm{};
  if (!plat::GetObject(src, sizeof bm, &bm)) return false;
  const int32_t w = bm.bmWidth, h = std::abs(bm.bmHeight);
  Bits = DepthFor(Bits, bm.bmBitsPixel, false);

  bool ok = Create(w, h, Bits);
  if (ok) {
    if (Bits > 0 && Bits <= 8) {
      const int16_t n = static_cast<int16_t>(1 << Bits);
      plat::RGBQUAD* table = PAL.InitializePalette(n);
      if (table) plat::GetDIBColorTable(picHdc, 0, static_cast<plat::UINT>(n), table);
      PAL.SetToHDC(hdc_);
    }
    ok = static_cast<bool>(hDib_);
    if (ok) {
      plat::BitBlt(hdc_, 0, 0, w, h, picHdc, 0, 0, plat::SRCCOPY);
      PixelBit_ = Bits;
      UpdateColorMode();
    }
  }
  if (events.LoadFinish) events.LoadFinish(ok);
  return ok;
}

bool cDIB::CreateFromStdPicture(const plat::OlePicture* Picture, int32_t Bits) {
  // The picture's bitmap, read like any bitmap handle: an indexed image
  // takes the bitmap's colour table before the pixels are copied (copied
  // into a section whose table is still black, every pixel would become
  // entry 0).
  plat::HBITMAP src;
  if (Picture && Picture->Type() == plat::PICTYPE_BITMAP) src = plat::HBITMAP(Picture->Handle());
  return CreateFromHBitmap(src, Bits);
}

bool cDIB::CreateFromHBitmap(plat::HBITMAP hBitmap, int32_t Bits) {
  bool ok = false;
  plat::BITMAP bm{};
  if (hBitmap && plat::GetObject(hBitmap, sizeof bm, &bm)) {
    const int32_t w = bm.bmWidth, h = std::abs(bm.bmHeight);
    Bits = DepthFor(Bits, bm.bmBitsPixel, true);
    if (Create(w, h, Bits)) {
      plat::HDC tmp = plat::CreateCompatibleDC(hdc_);
      plat::HGDIOBJ old = plat::SelectObject(tmp, hBitmap);
      if (Bits <= 8) {
        const int16_t n = static_cast<int16_t>(1 << Bits);
        plat::RGBQUAD* table = PAL.InitializePalette(n);
        if (table) plat::GetDIBColorTable(tmp, 0, static_cast<plat::UINT>(n), table);
        PAL.SetToHDC(hdc_);
      }
      plat::BitBlt(hdc_, 0, 0, w, h, tmp, 0, 0, plat::SRCCOPY);
      plat::SelectObject(tmp, old);
      plat::DeleteDC(tmp);
      UpdateColorMode();
      PixelBit_ = Bits;
      ok = true;
    }
  }
  if (events.LoadFinish) events.LoadFinish(ok);
  return ok;
}

bool cDIB::CreateFromClipboardDIB(plat::HGLOBAL lPtr) {
  bool ok = false;
  const size_t size = plat::GlobalSize(lPtr);
  const auto* block = size > 0 ? static_cast<const uint8_t*>(plat::GlobalLock(lPtr)) : nullptr;
  plat::clip::PackedDIBLayout l;
  // The block comes from another program: header, table and rows must all be
  // there, in a layout we read (top-down blocks and bit fields other than
  // BI_RGB's are refused).
  if (block && plat::clip::ParsePackedDIB(block, size, l) && !l.topDown && l.rgbLayout) {
    plat::BITMAPINFO256 bmi{};
    plat::BITMAPINFOHEADER& h = bmi.bmiHeader;
    h.biSize = 40;
    h.biWidth = l.width;
    h.biHeight = l.height;
    h.biPlanes = 1;
    h.biBitCount = static_cast<plat::WORD>(l.bpp);
    h.biCompression = plat::BI_RGB;  // the bit fields accepted are the BI_RGB layouts
    h.biSizeImage = static_cast<plat::DWORD>(size - 40);
    h.biXPelsPerMeter = l.header.biXPelsPerMeter;
    h.biYPelsPerMeter = l.header.biYPelsPerMeter;
    plat::HDC dc = plat::CreateCompatibleDC(plat::HDC());
    void* bits = nullptr;
    plat::HBITMAP dib;
    if (dc) {
      dib = plat::CreateDIBSection(dc, reinterpret_cast<const plat::BITMAPINFO*>(&bmi), plat::DIB_RGB_COLORS,
                                   &bits, plat::HANDLE(), 0);
      if (!dib) plat::DeleteDC(dc);
    }
    if (dc && dib) {
      plat::HGDIOBJ old = plat::SelectObject(dc, dib);
      if (l.bpp <= 8) {
        // 2^bits entries: those the block holds, then black.
        plat::RGBQUAD* table = PAL.InitializePalette(static_cast<int16_t>(1 << l.bpp));
        if (table) mCopyMemory::CopyMemoryFast(table, block + l.tableOffset, size_t{l.tableEntries} * 4);
        PAL.SetToHDC(dc);
      }
      // The new section reads zero: what the block leaves at zero (pages of a
      // huge picture nobody wrote) is not written again.
      plat::CopyIntoZeroed(bits, block + l.bitsOffset, l.bitsSize);

      Destroy();
      bih_ = h;
      hdc_ = dc;
      hDib_ = dib;
      hOldBmp_ = old;
      lpBits_ = static_cast<uint8_t*>(bits);
      rowSize_ = static_cast<int64_t>(l.stride);
      picType_ = PicTypes::BMP;
      PixelBit_ = ColorBit();
      UpdateColorMode();
      ok = true;
    }
  }
  if (block) plat::GlobalUnlock(lPtr);
  if (events.LoadFinish) events.LoadFinish(ok);
  return ok;
}

bool cDIB::CloneDIB(cDIB& dDIB) const {
  if (ColorBit() == 0 || Height() == 0 || Width() == 0) return false;
  // No pixels (a destroyed image keeps its header): nothing to copy.
  if (!lpBits_) return false;
  if (&dDIB == this) return true;
  if (!dDIB.Create(Width(), Height(), ColorBit())) return false;
  if (ColorBit() <= 8) {
    PAL.ClonePal(dDIB.PAL);
    dDIB.PAL.SetToHDC(dDIB.hdc_);
  }
  dDIB.DIBColorMode = DIBColorMode;
  dDIB.picType_ = picType_;
  mCopyMemory::CopyMemoryFast(dDIB.lpBits_, lpBits_,
                              static_cast<size_t>(widthBytes()) * static_cast<size_t>(Height()));
  return true;
}

bool cDIB::PaintDIB(cDIB& dDIB, int32_t PicBpp) {
  if (&dDIB == this) return false;
  dDIB.Create(Width(), Height(), PicBpp);
  UpdateColorMode();
  if (ColorBit() == 32 && PicBpp == 32) {
    AlphaPaintPicture(dDIB.hdc(), 0, 0, Width(), Height(), 0, 0, Width(), Height(), 255);
  } else {
    plat::BitBlt(dDIB.hdc(), 0, 0, Width(), Height(), hdc_, 0, 0, plat::SRCCOPY);
  }
  return false;
}

void cDIB::CopyToClipboard() {
  if (!hDib_) return;
  if (!plat::OpenClipboard(plat::HWND())) return;
  // The engine has no window manager, so no screen DC: a memory DC holding a
  // colour bitmap gives the same screen-compatible (32-bit) bitmap.
  plat::HDC mem = plat::CreateCompatibleDC(hdc_);
  plat::HBITMAP bmp = mem ? plat::CreateCompatibleBitmap(hdc_, Width(), Height()) : plat::HBITMAP();
  if (!mem || !bmp) {
    plat::CloseClipboard();
    if (mem) plat::DeleteDC(mem);
    return;
  }
  plat::HGDIOBJ old = plat::SelectObject(mem, bmp);
  Paint(mem, 0, 0, 0, 0, 0, 0, 100);
  plat::SelectObject(mem, old);
  plat::EmptyClipboard();
  if (!plat::SetClipboardData(plat::CF_BITMAP, bmp)) plat::DeleteObject(bmp);
  plat::CloseClipboard();
  plat::DeleteDC(mem);
}

void cDIB::GetBestFitInfo(int32_t DstW, int32_t DstH, int32_t& bfx, int32_t& bfy, int32_t& bfW, int32_t& bfH,
                          bool StretchFit) const {
  const int32_t W = Width(), H = Height();
  if ((DstW < W || DstH < H || StretchFit) && W > 0 && H > 0) {
    const double a = static_cast<double>(DstW) / W, b = static_cast<double>(DstH) / H;
    if (a >= b) {
      bfH = DstH;
      bfW = static_cast<int32_t>(std::nearbyint(b * W));
    } else {
      bfW = DstW;
      bfH = static_cast<int32_t>(std::nearbyint(a * H));
    }
  } else {
    bfW = W;
    bfH = H;
  }
  bfx = static_cast<int32_t>((int64_t{DstW} - bfW) / 2);
  bfy = static_cast<int32_t>((int64_t{DstH} - bfH) / 2);
}
