// The raster image: a device-independent bitmap section selected into a
// memory device context of its own, so the same pixels are reachable by
// address (rows bottom-up, each padded to a multiple of 4 bytes) and by the
// platform's drawing calls.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "image/cDIBPal.h"
#include "image/cDIB_modes.h"
#include "image/mDataPtr.h"
#include "platform/base/types.h"
#include "platform/gdi/gdi_core.h"
#include "platform/gdi/olepicture.h"

class cEXIF;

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
    // CreateFromFile of a JPEG, as its rows are decoded: `done` of `total`
    // steps, rising to total.
    std::function<void(int32_t done, int32_t total)> LoadProgress;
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
  // Exchanges the pictures of two images: section, device context, header,
  // palette, PixelBit, picType and DIBColorMode. Listeners, file settings
  // (BMP16Mode, PicFrames, PicIndex, noReadEXIF, noARGB) stay with each
  // object; no event is raised.
  void SwapImage(cDIB& other) noexcept;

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

  // Derives DIBColorMode (ColorModes) from the storage depth (8 bits: grey
  // palette or not).
  void UpdateColorMode();

  // ---- creation from other sources, copies, clipboard (cDIB_create.cpp) ----
  // Bits of 0 or less asks for the source's depth. Each raises LoadFinish
  // with its result (CreateFromHdc not when the DC holds no bitmap).
  bool CreateFromHdc(plat::HDC picHdc, int32_t Bits);
  // A picture object holding a bitmap (nullptr: no object; icons are
  // refused), read as CreateFromHBitmap reads the bitmap.
  bool CreateFromStdPicture(const plat::OlePicture* Picture, int32_t Bits);
  bool CreateFromHBitmap(plat::HBITMAP hBitmap, int32_t Bits);
  // The clipboard's packed DIB (the handle of its CF_DIB data). A block that
  // does not hold what its header declares leaves the image as it was.
  bool CreateFromClipboardDIB(plat::HGLOBAL lPtr);
  bool CloneDIB(cDIB& dDIB) const;
  // Always false.
  bool PaintDIB(cDIB& dDIB, int32_t PicBpp);
  void CopyToClipboard();
  void GetBestFitInfo(int32_t DstW, int32_t DstH, int32_t& bfx, int32_t& bfy, int32_t& bfW, int32_t& bfH,
                      bool StretchFit) const;

  // ---- painting and alpha (cDIB_paint.cpp) ----
  // Sizes of 0 or less mean the image's own; ScaleFactor in percent.
  void Paint(plat::HDC hDstDC, int32_t x = 0, int32_t y = 0, int32_t xSrc = 0, int32_t ySrc = 0,
             int32_t nWidth = 0, int32_t nHeight = 0, int32_t ScaleFactor = 100, int32_t ScaleMode = 0);
  void Stretch(plat::HDC hDstDC, int32_t x, int32_t y, int32_t xSrc, int32_t ySrc, int32_t nWidth,
               int32_t nHeight, int32_t dWidth, int32_t dHeight, int32_t ScaleMode = 0);
  // Negative sizes mean the image's own.
  void AlphaPaintPicture(plat::HDC lHDC, int32_t lDestLeft = 0, int32_t lDestTop = 0, int32_t lDestWidth = -1,
                         int32_t lDestHeight = -1, int32_t lSrcLeft = 0, int32_t lSrcTop = 0,
                         int32_t lSrcWidth = -1, int32_t lSrcHeight = -1, uint8_t lConstantAlpha = 255);
  void AlphaPaintPicture2(plat::HDC lHDC, int32_t lDestLeft = 0, int32_t lDestTop = 0, int32_t lDestWidth = -1,
                          int32_t lDestHeight = -1, int32_t lSrcLeft = 0, int32_t lSrcTop = 0,
                          int32_t lSrcWidth = -1, int32_t lSrcHeight = -1, uint8_t lConstantAlpha = 255);
  void AlphaPaintPicture3(plat::HDC lHDC, int32_t lDestLeft = 0, int32_t lDestTop = 0, int32_t lDestWidth = -1,
                          int32_t lDestHeight = -1, int32_t lSrcLeft = 0, int32_t lSrcTop = 0,
                          int32_t lSrcWidth = -1, int32_t lSrcHeight = -1, uint8_t lConstantAlpha = 255);
  void DoAlphablend(plat::HDC hDestDC, int32_t DestLeft, int32_t DestTop, int32_t DestWidth, int32_t DestHeight,
                    int32_t SrcLeft, int32_t SrcTop, uint8_t AlphaVal);
  void SetBackColor(plat::COLORREF tjbcBack);
  void LineRGB(int32_t OutChanel, uint8_t rgb1, uint8_t rgb2);
  // AlphaMode: AlphaModes; AlphaColor -1: the top-left pixel's colour.
  void Set32Alpha(int32_t AlphaMode, int16_t Alpha = 255, int32_t AlphaColor = -1);
  void PRGB2ARGB();

  // ---- depth and colour-mode conversion (cDIB_convert.cpp) ----
  // Re-creates the image at PicBpp bits (1, 4 and 8 map every pixel to the
  // nearest entry of PAL; 4 is held in 8-bit storage and 16 in 32-bit
  // storage with the 5-5-5 / 5-6-5 layout Pic16BitMode 0..2). Returns PicBpp
  // after a conversion, 0 when the storage depth already is PicBpp, PicBpp
  // for a depth it does not know (nothing done), and -1 when the new image
  // cannot be made: the image then stays exactly as it was.
  int32_t ChangeBitMode(int32_t PicBpp, int32_t Pic16BitMode = 0);
  // Converts to colour mode 1..5 (black and white, grey, indexed, RGB, ARGB).
  // Mode 1: Param1 the threshold method 0..5, Param2 the fixed threshold.
  // Mode 2: Param2 -1 diffuses to grey. Mode 3: Param1 the palette (0
  // optimal of Param3 colours, 1 or below 0 the current one, 2..13 a colour
  // pad), Param2 -1 diffuses. False, with nothing changed and no event, when
  // the image already is in that mode, the mode is not 1..5 or the
  // conversion cannot be made.
  bool ChangeColorMode(int32_t PicBitMode, int32_t Param1, int32_t Param2, int32_t Param3);
  // Maps the pixels of a 24 or 32-bit image onto PAL (nearest entry through
  // a 16 x 16 x 16 table), optionally diffusing the error.
  void DitherToColorPalette(bool Diffuse);
  // Makes the image grey: 8-bit images through a 256-grey palette, 24 and
  // 32-bit pixels in place (optionally diffusing the error).
  void DitherToGreyPalette(bool Diffuse);
  // Distinct colours (8 bits: distinct indexes in use; 1 bit: 1 or 2; 32
  // bits: opaque or partly opaque pixels only); 0 for 4 and 16 bits and for
  // an image without pixels.
  int32_t CountColors() const;

  // ---- own file readers and writers (codecs/) ----
  // Readers return the depth read (0: not read, the image unchanged). A file
  // name is always a path; the HANDLE forms read an open file from its current
  // position and leave it open, at that position. Writers replace the file
  // only when everything was written (the old file stays otherwise).
  int32_t LoadBMP(const std::string& fName);
  int32_t LoadBMP(plat::HANDLE hFile);
  int32_t LoadBMPTo32(const std::string& fName, cDIBPal& PAL);
  // WriteThrough false skips the flush to the disk (for throw-away files).
  bool SaveBMP(const std::string& fName, int32_t PicBpp = 0, bool picH = false, int32_t Pic16BitMode = 0,
               bool RLE = false, bool WriteThrough = true);
  bool SaveBMPtoMEM(plat::HGLOBAL& lMem);
  bool SaveBMPFrom32(const std::string& fName, cDIBPal& PAL, int32_t PicBpp, bool picH = false,
                     int32_t Pic16BitMode = 0);
  int32_t LoadTGA(const std::string& fName, cDIBPal& PAL);
  int32_t LoadTGA(plat::HANDLE hFile, cDIBPal& PAL);
  bool SaveTGA(const std::string& fName, int32_t PicBpp = -1, bool picH = false, bool RLE = false);
  int32_t LoadPCX(const std::string& fName, cDIBPal& PAL);
  int32_t LoadPCX(plat::HANDLE hFile, cDIBPal& PAL);
  bool SavePCX(const std::string& fName);
  int32_t LoadICO(const std::string& fName, int32_t& IcoCount, cDIBPal& PAL, int32_t IcoIndex = 0,
                  bool IcoForce32 = false);
  bool SaveICO(const std::string& fName, cDIBPal& PAL, int32_t TransIndex);

  // ---- loading front (codecs/cDIB_load.cpp) ----
  // The own readers (BMP, TGA, PCX, ICO entry PicIndex), then the platform
  // codecs (frame PicIndex; EXIF texts of a JPEG when bGetEXIF). A failed
  // load leaves the picture as it was. Every load clears the EXIF texts.
  // A JPEG raises LoadProgress as it decodes.
  bool CreateFromFile(const std::string& fName, bool bGetEXIF = true);
  // An encoded image file in a global block (pixels as the platform draws them).
  bool CreateFromPtr(plat::HGLOBAL lPtr);
  // An open file from its current position.
  bool CreateFromStream(plat::HANDLE hFile);
  // EXIF text 0..31 of the last JPEG load; "" otherwise.
  std::string EXIF_INFO(int32_t ExitIndex) const;
  // The EXIF thumbnail of the last JPEG load that read the EXIF texts,
  // decoded when first asked for; none otherwise (cleared by every load), and
  // none when it does not decode or declares more than a thumbnail's size
  // (codecs/cDIB_load.cpp).
  const std::shared_ptr<plat::OlePicture>& EXIF_ThumbPic() const;
  // The loader object, present only during the platform path of a load.
  cEXIF* cGDI() const { return cGDI_; }

 private:
  plat::BITMAPINFOHEADER bih_{};
  plat::HDC hdc_;
  plat::HBITMAP hDib_;
  plat::HGDIOBJ hOldBmp_;
  uint8_t* lpBits_ = nullptr;
  int64_t rowSize_ = 0;
  int32_t PixelBit_ = 0;
  int32_t picType_ = 0;
  std::array<std::string, 32> exif_;
  // The thumbnail as the file holds it, until EXIF_ThumbPic decodes it.
  mutable std::vector<uint8_t> thumbBytes_;
  mutable std::shared_ptr<plat::OlePicture> thumb_;
  cEXIF* cGDI_ = nullptr;
  void ReadEXIFInfo(cEXIF& loader);
  void ClearEXIF();
  bool LoadThroughPlatform(cEXIF& loader, const cDIBPal& pal, bool fromFile, bool bGetEXIF);
};

namespace mDIB {
// "512.00 字节", "1.50 KB" ... with the locale's grouping (64-bit counts).
std::string FormatByteSize(int64_t n);
// 54 + palette (bpp <= 8) + row size x height, in 64 bits.
int64_t EstimateBmpFileSize(int32_t bpp, int32_t width, int32_t height);
}  // namespace mDIB
