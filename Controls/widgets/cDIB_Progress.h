// The progress bar's off-screen bitmap: the skin bitmap copied plainly at
// every depth, with text inversion, quarter turns, bilinear rotation and two
// highlight bands of its own.
#pragma once

#include <memory>

#include "Controls/buttons/cSkinDIB.h"
#include "image/cDIBPal.h"
#include "platform/runtime/core/variant.h"

class cDIB_Progress : public cSkinDIB {
 public:
  cDIB_Progress() : cSkinDIB(SkinPaintPolicy::PlainCopy) {}

  // Always a 32-bit bitmap; the colours of a picture of 8 or fewer bits go
  // into m_Pal. The picture's bits per pixel (24 above 8), 0 on failure.
  int32_t CreateFromStdPicture(const plat::rt::StdPicture* Picture);
  // The whole bitmap at constant alpha; SrcLeft and SrcTop are not used.
  void DoAlphablend(plat::HDC hdcDest, int32_t DestLeft, int32_t DestTop, int32_t DestWidth, int32_t DestHeight,
                    int32_t& SrcLeft, int32_t& SrcTop, uint8_t AlphaVal);
  void CopyToClipboard();
  // Complements this bitmap's colours where the text bitmap, placed at
  // (tLeft, tTop), holds clrText; the rectangle is clipped to this bitmap.
  void SetTextInvert(cDIB_Progress& DIB_Text, int32_t& tLeft, int32_t& tTop, int32_t& clrText);
  static plat::rt::Variant Max(const plat::rt::Variant& v1, const plat::rt::Variant& v2);
  // Rotation with bilinear sampling onto a larger canvas; milliseconds, 0
  // when nothing was done.
  int32_t 旋转_双线性插值(int16_t iRotateAngle, uint32_t iBkClr);
  // 90, 180 or 270 degrees counter-clockwise; 0 for other values.
  int32_t picRotate(int32_t Degrees);
  void SetVistaSearch(int32_t& MidPos, int32_t& BarWidth);
  void SetVistaSearch2(int32_t& MidPos, int32_t& BarWidth);

  std::unique_ptr<cDIBPal> m_Pal;
};
