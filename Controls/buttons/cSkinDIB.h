// The off-screen bitmap of the skinned controls: one DIB section in a memory
// device context of its own (the storage is a cDIB, so creation, the BMP
// readers and the platform decoding are the image class's own code), with
// the pixel effects and alpha compositions the skins need.
//
// The one difference between the skin bitmaps of the controls is how a
// 32-bit bitmap is put on a device context: the button's bitmap composes it
// by its fourth bytes (premultiplied alpha), the progress bar's copies it as
// it is. That is the paint policy given at construction; everything that
// transfers the bitmap (Paint, Stretch, the depth conversion, the 4-bit path
// of LoadBMP) follows it.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "image/cDIB.h"
#include "image/cDIBPal.h"
#include "platform/base/types.h"
#include "platform/gdi/gdi_core.h"
#include "platform/gdi/olepicture.h"
#include "platform/runtime/core/stdpicture.h"

enum class SkinPaintPolicy {
  AlphaCompose32,  // 32-bit bitmaps through AlphaPaintPicture (alpha 255), others copied
  PlainCopy,       // every depth copied
};

class cSkinDIB {
 public:
  // Events, in their declared order (the second one is never raised).
  struct Events {
    std::function<void(int32_t Row)> RowFinish;
    std::function<void()> Reserved;
    std::function<void(bool ifOK)> LoadFinish;
    std::function<void()> PaintFinish;
  } events;

  explicit cSkinDIB(SkinPaintPolicy policy);
  cSkinDIB(const cSkinDIB&) = delete;
  cSkinDIB& operator=(const cSkinDIB&) = delete;
  virtual ~cSkinDIB();

  SkinPaintPolicy PaintPolicy() const { return policy_; }

  // ---- storage and creation ----
  // Replaces the bitmap; fills it with BackColor (0x00BBGGRR). False for a
  // depth other than 1, 4, 8, 16, 24, 32 (the header keeps the new values)
  // or when the section cannot be made. PixelBit is not changed.
  bool Create(int32_t NewWidth, int32_t NewHeight, int32_t Bits, uint32_t BackColor);
  // Copies the bitmap selected into picHdc; Bits 0 takes (and writes back)
  // the source's depth.
  bool CreateFromHdc(plat::HDC picHdc, uint8_t& Bits, uint32_t dwRop = plat::SRCCOPY);
  bool CreateFromDIB(const cSkinDIB& DIB, uint32_t dwRop = plat::SRCCOPY);
  // The picture's depth (8 or less), 24 for deeper ones, 0 on failure; PAL
  // receives the colour table of pictures of 8 or fewer bits.
  int32_t CreateFromStdPicture(const plat::OlePicture* Picture, cDIBPal& PAL);
  int32_t CreateFromStdPicture(const plat::rt::StdPicture* Picture, cDIBPal& PAL);
  // The own BMP reader (32-bit storage), else the platform decoder over white.
  bool CreateFromFile(const std::string& fName, cDIBPal& PAL);
  // The rest of an open file, decoded at its own depth.
  bool CreateFromStream(plat::HANDLE hFile, cDIBPal& PAL);
  // An encoded image file held in a byte block, decoded into 32 bits (black
  // background for 32-bit pictures, white otherwise). The bytes are copied.
  bool CreateFromPtr(std::span<const uint8_t> Bytes, cDIBPal& PAL);
  void Destroy();

  // ---- readers (own BMP code of codecs/) ----
  // 1, 8, 24, 32 bits at their own depth, 4 in 8-bit storage, 16 in 32-bit
  // storage; compressed 1/4/8-bit files refused. PAL refilled for 1/4/8.
  int32_t LoadBMP(const std::string& fName, cDIBPal& PAL);
  // Always 32-bit storage; PAL replaced by the file's table for 1/4/8. The
  // result (0 too) becomes PixelBit.
  int32_t LoadBMPTo32(const std::string& fName, cDIBPal& PAL);
  // Re-creates the storage at PicBpp (1, 4, 8, 16, 24, 32); PAL is the table
  // for 1/4/8 (refused without entries), Pic16BitMode 0..2 the 16-bit
  // levels. Nothing changes when PixelBit and ColorBit already match, for an
  // unknown depth, or when the new storage cannot be made. Always 0.
  int32_t ChangeBitMode(int32_t PicBpp, const cDIBPal* PAL = nullptr, int32_t Pic16BitMode = 0);

  // ---- accessors ----
  int32_t Width() const { return img_.Width(); }
  int32_t Height() const { return img_.Height(); }
  int32_t ColorBit() const { return img_.ColorBit(); }
  uint32_t Size() const { return img_.Size(); }
  int64_t widthBytes() const { return img_.widthBytes(); }
  int64_t BytesPerScanLine() const { return img_.BytesPerScanLine(); }
  plat::HDC hdc() const { return img_.hdc(); }
  plat::HBITMAP hDib() const { return img_.hDib(); }
  uint8_t* lpBits() const { return img_.lpBits(); }
  int32_t PixelBit() const { return PixelBit_; }
  void PixelBit(int32_t v) { PixelBit_ = v; }
  const std::string& picType() const { return picType_; }
  void picType(const std::string& v) { picType_ = v; }
  void GetBestFitInfo(int32_t DstW, int32_t DstH, int32_t& bfx, int32_t& bfy, int32_t& bfW, int32_t& bfH,
                      bool StretchFit) const;
  void LoadBlt(plat::HDC hSrcDC, int32_t X, int32_t Y);
  void SetBackColor(uint32_t tjbcBack);
  // The storage as an image (for code that works on cDIB pixels).
  const cDIB& Image() const { return img_; }

  // ---- painting ----
  // Sizes of 0 or less are the bitmap's own and are written back.
  void Paint(plat::HDC hDstDC, int32_t X, int32_t Y, int32_t& xSrc, int32_t& ySrc, int32_t& nWidth,
             int32_t& nHeight, int32_t ScaleFactor = 100);
  void Paint(plat::HDC hDstDC, int32_t X = 0, int32_t Y = 0);
  void Stretch(plat::HDC hDstDC, int32_t X, int32_t Y, int32_t& xSrc, int32_t& ySrc, int32_t& nWidth,
               int32_t& nHeight, int32_t& dWidth, int32_t& dHeight);
  // Per-pixel alpha (premultiplied colours); negative sizes are the bitmap's own.
  void AlphaPaintPicture(plat::HDC lHDC, int32_t lDestLeft = 0, int32_t lDestTop = 0, int32_t lDestWidth = -1,
                         int32_t lDestHeight = -1, int32_t lSrcLeft = 0, int32_t lSrcTop = 0,
                         int32_t lSrcWidth = -1, int32_t lSrcHeight = -1, uint8_t lConstantAlpha = 255);
  // The whole bitmap into the rectangle, constant alpha only.
  void DoAlphablend(plat::HDC hdcDest, int32_t DestLeft, int32_t DestTop, int32_t DestWidth, int32_t DestHeight,
                    uint8_t AlphaVal);
  // Blends this bitmap's colours into dDIB's (24 or 32 bits each) with the
  // opacity; the walk covers the part both bitmaps hold. Always 0.
  int32_t AlphaPaint(cSkinDIB& dDIB, uint8_t Alpha);

  // ---- pixel effects ----
  void GreyIt(uint32_t clrGrey, uint32_t clrTrans, int16_t 容差);
  // clrTrans -1: the top-left pixel's colour.
  void Shine(int64_t clrTrans, uint32_t clrFore, uint32_t clrShine, int32_t snWidth, int16_t 容差);
  void SetTransparent();
  void SetColourTransparent(uint32_t oColor, int32_t lOtherColorAlpha, bool bPreMult);
  void SetColourTransparentTolerance(uint32_t oColor, int32_t lTolerance, int32_t lOtherColorAlpha);
  int32_t 调整色相(float addS, float addL);
  int32_t 亮度_对比度(float Offset, float Contrast);

 private:
  SkinPaintPolicy policy_;
  cDIB img_;
  int32_t PixelBit_ = 0;
  std::string picType_;
  int32_t m_Bmp16Mode = 0;

  // Draws at 1:1 without the event.
  void Transfer(plat::HDC dst, int32_t x, int32_t y, int32_t xs, int32_t ys, int32_t w, int32_t h);
  // Converts to 32 bits when needed; false when the bitmap is not 32-bit then.
  bool Ensure32();
  int32_t FromPictureHandle(int16_t type, uint32_t handle, cDIBPal& PAL);
  bool DecodePlatform(class cEXIF& dec, int32_t bits, uint32_t back);
};

// The button's bitmap: 32-bit bitmaps are composed by their fourth bytes.
class cDIB_ButtonXP : public cSkinDIB {
 public:
  cDIB_ButtonXP() : cSkinDIB(SkinPaintPolicy::AlphaCompose32) {}
};
