/*
 * Keeps one DIB section selected into a memory DC of its own: Create makes both, Destroy selects
 * the old bitmap back and deletes them. The header, row size, depth and colour mode set by Create
 * describe the section for Rows, widthBytes and the other queries. Construction and destruction
 * pair MapDataPointers with UnmapDataPointers.
 */
#include "image/cDIB.h"

#include <utility>

#include "image/mDataPtr.h"
#include "platform/gdi/gdi.h"

namespace {

// Row size for a storage depth, in 64 bits; -1 for a depth that is not
// accepted.
int64_t RowSizeFor(int64_t w, int32_t bits) {
  // Rows are padded to 4 bytes: 5 pixels at 24 bits give (15 + 3) & ~3 = 16, 13 pixels at 1 bit
  // give (2 + 3) & ~3 = 4.
  switch (bits) {
    case 1: return ((w + 7) / 8 + 3) & ~int64_t{3};
    case 4: return ((w + 1) / 2 + 3) & ~int64_t{3};
    case 8: return (w + 3) & ~int64_t{3};
    case 16: return (2 * w + 3) & ~int64_t{3};
    case 24: return (3 * w + 3) & ~int64_t{3};
    case 32: return 4 * w;
    default: return -1;
  }
}

}  // namespace

cDIB::cDIB() { mDataPtr::MapDataPointers(); }

cDIB::~cDIB() {
  Destroy();
  mDataPtr::UnmapDataPointers();
}

bool cDIB::Create(int32_t NewWidth, int32_t NewHeight, int32_t Bits, int32_t BackColor) {
  // Only when both sides are below 1 does it return before Destroy; one side below 1 still clears
  // the old image and returns false below.
  if (NewWidth < 1 && NewHeight < 1) return false;
  Destroy();
  bih_ = plat::BITMAPINFOHEADER{};
  bih_.biSize = 40;
  bih_.biPlanes = 1;
  bih_.biBitCount = static_cast<plat::WORD>(Bits);
  bih_.biWidth = NewWidth;
  bih_.biHeight = NewHeight;
  // A width below 1 gives row size 0; such an image fails below.
  int64_t row = RowSizeFor(NewWidth > 0 ? NewWidth : 0, Bits);
  // An unlisted depth returns before any section is made.
  if (row < 0) return false;
  rowSize_ = row;
  const int64_t bytes = row * static_cast<int64_t>(NewHeight);
  // A size over MaxPixelBytes leaves biSizeImage 0 and makes no section.
  const bool fits = NewWidth > 0 && NewHeight > 0 && bytes <= MaxPixelBytes;
  bih_.biSizeImage = fits ? static_cast<uint32_t>(bytes) : 0;

  if (fits) {
    hdc_ = plat::CreateCompatibleDC(plat::HDC());
    if (hdc_) {
      plat::BITMAPINFO256 bmi{};
      bmi.bmiHeader = bih_;
      void* bits = nullptr;
      hDib_ = plat::CreateDIBSection(hdc_, reinterpret_cast<const plat::BITMAPINFO*>(&bmi),
                                     plat::DIB_RGB_COLORS, &bits, plat::HANDLE(), 0);
      if (hDib_) {
        lpBits_ = static_cast<uint8_t*>(bits);
        hOldBmp_ = plat::SelectObject(hdc_, hDib_);
        // A negative colour skips the fill.
        if (BackColor >= 0) {
          plat::HBRUSH brush = plat::CreateSolidBrush(static_cast<plat::COLORREF>(BackColor));
          plat::RECT r{0, 0, NewWidth, NewHeight};
          plat::FillRect(hdc_, &r, brush);
          plat::DeleteObject(brush);
        }
      } else {
        // Destroy also frees the DC made above.
        Destroy();
      }
    }
  }
  // Depth, colour mode and type are set, and CreateFinish runs, on every path past the depth
  // check, even when no section was made.
  PixelBit_ = Bits;
  UpdateColorMode();
  picType_ = PicTypes::BMP;
  if (events.CreateFinish) events.CreateFinish();
  return static_cast<bool>(hDib_);
}

void cDIB::Destroy() {
  if (hdc_) {
    if (hDib_) {
      // The old bitmap goes back before the section is deleted, since GDI does not delete a bitmap
      // still selected into a DC.
      plat::SelectObject(hdc_, hOldBmp_);
      plat::DeleteObject(hDib_);
    }
    plat::DeleteDC(hdc_);
  }
  hdc_ = plat::HDC();
  hDib_ = plat::HBITMAP();
  hOldBmp_ = plat::HGDIOBJ();
  lpBits_ = nullptr;
  // PicIndex returns to 0 with each Destroy, and so with each Create.
  PicIndex = 0;
}

// PicIndex and events stay with each object; header, handles, depth, mode and palette move.
void cDIB::SwapImage(cDIB& other) noexcept {
  if (&other == this) return;
  using std::swap;
  swap(bih_, other.bih_);
  swap(hdc_, other.hdc_);
  swap(hDib_, other.hDib_);
  swap(hOldBmp_, other.hOldBmp_);
  swap(lpBits_, other.lpBits_);
  swap(rowSize_, other.rowSize_);
  swap(PixelBit_, other.PixelBit_);
  swap(picType_, other.picType_);
  swap(DIBColorMode, other.DIBColorMode);
  PAL.SwapPal(other.PAL);
}

int64_t cDIB::widthBytes() const { return GetWidthBytes(Width(), static_cast<uint8_t>(ColorBit())); }

// 0 for a depth RowSizeFor does not accept.
int64_t cDIB::BytesPerScanLine() const {
  int64_t r = RowSizeFor(Width(), ColorBit());
  return r < 0 ? 0 : r;
}

PixelRows cDIB::Rows() const {
  PixelRows r;
  if (!lpBits_) return r;
  r.bits = lpBits_;
  r.stride = rowSize_;
  r.width = Width();
  r.height = Height();
  r.bitCount = ColorBit();
  return r;
}

// 3 pixels at 16 bits: (48 + 31) / 32 = 2, times 4 = 8 bytes.
int64_t cDIB::GetWidthBytes(int32_t pWidth, uint8_t PicBpp) {
  int64_t bits = static_cast<int64_t>(pWidth) * PicBpp + 31;
  // Truncating division, as the integer division of the formula.
  return bits / 32 * 4;
}

int32_t cDIB::GetHDCBit(plat::HDC lHDC) {
  plat::HGDIOBJ bmp = plat::GetCurrentObject(lHDC, plat::OBJ_BITMAP);
  if (!bmp) return 0;
  plat::BITMAP bm{};
  if (plat::GetObject(bmp, sizeof bm, &bm) == 0) return 0;
  return bm.bmBitsPixel;
}

void cDIB::UpdateColorMode() {
  switch (ColorBit()) {
    case 0: DIBColorMode = ColorModes::None; break;
    case 1: DIBColorMode = ColorModes::BlackWhite; break;
    case 4: DIBColorMode = ColorModes::Indexed; break;
    // An 8-bit picture is grey only when its palette is grey.
    case 8: DIBColorMode = PAL.IsGreyScale() ? ColorModes::Grey : ColorModes::Indexed; break;
    case 16:
    case 24: DIBColorMode = ColorModes::RGB; break;
    case 32: DIBColorMode = ColorModes::ARGB; break;
    default: break;  // no rule: the mode stays as it was
  }
}
