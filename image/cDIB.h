// The raster image: a device-independent bitmap section selected into a
// memory device context of its own, so the same pixels are reachable by
// address (rows bottom-up, each padded to a multiple of 4 bytes) and by the
// platform's drawing calls.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "image/cDIBPal.h"
#include "image/mDataPtr.h"
#include "platform/base/types.h"
#include "platform/gdi/gdi_core.h"

class cDIB {
 public:
  // Largest pixel memory an image may have: row size x height <= 2^31 - 1.
  static constexpr int64_t MaxPixelBytes = 0x7FFFFFFF;

  // Events, in their declared order.
  struct Events {
    std::function<void(int32_t p)> DitherRow;
    std::function<void()> DitherFinish;
    std::function<void(bool ifOK)> LoadFinish;
    std::function<void()> PaintFinish;
    std::function<void()> CreateFinish;
    std::function<void(int32_t& ColorMode)> ColorModeChanged;
    std::function<void(const std::string& sErr)> RaiseError;
  } events;

  // Public fields.
  int32_t BMP16Mode = 0;
  int32_t DIBColorMode = 0;
  cDIBPal PAL;
  int32_t PicFrames = 0;
  int32_t PicIndex = 0;
  bool noReadEXIF = false;
  bool noARGB = false;

  cDIB();
  cDIB(const cDIB&) = delete;
  cDIB& operator=(const cDIB&) = delete;
  ~cDIB();

  // A new image of NewWidth x NewHeight at Bits (1, 4, 8, 16, 24, 32) bits
  // per pixel, filled with BackColor when it is 0 or more.
  bool Create(int32_t NewWidth, int32_t NewHeight, int32_t Bits, int32_t BackColor = -1);
  void Destroy();

  int32_t Width() const { return bih_.biWidth; }
  int32_t Height() const { return bih_.biHeight; }
  int32_t ColorBit() const { return bih_.biBitCount; }
  // ((Width x ColorBit + 31) \ 32) x 4.
  int64_t widthBytes() const;
  // The same row size worked out per storage depth; 0 for other depths.
  int64_t BytesPerScanLine() const;
  // The header's image size (row size x height as set by Create).
  uint32_t Size() const { return bih_.biSizeImage; }
  plat::HDC hdc() const { return hdc_; }
  plat::HBITMAP hDib() const { return hDib_; }
  uint8_t* lpBits() const { return lpBits_; }
  int32_t PixelBit() const { return PixelBit_; }
  void PixelBit(int32_t v) { PixelBit_ = v; }
  int32_t picType() const { return picType_; }
  void picType(int32_t v) { picType_ = v; }

  // The header as CreateDIBSection received it.
  const plat::BITMAPINFOHEADER& Header() const { return bih_; }
  // Row access to the pixel memory (empty when there is none).
  PixelRows Rows() const;

  // ((pWidth x PicBpp + 31) \ 32) x 4, independent of the image.
  static int64_t GetWidthBytes(int32_t pWidth, uint8_t PicBpp);
  // Bits per pixel of the bitmap selected in lHDC; 0 when it holds none.
  static int32_t GetHDCBit(plat::HDC lHDC);

  // Derives DIBColorMode from the storage depth (8 bits: grey palette or not).
  void UpdateColorMode();

 private:
  plat::BITMAPINFOHEADER bih_{};
  plat::HDC hdc_;
  plat::HBITMAP hDib_;
  plat::HGDIOBJ hOldBmp_;
  uint8_t* lpBits_ = nullptr;
  int64_t rowSize_ = 0;
  int32_t PixelBit_ = 0;
  int32_t picType_ = 0;
};
