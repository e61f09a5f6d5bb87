// An off-screen drawing surface: a memory device context with a bitmap of
// its own (or a device context it adopts) and the pen, brush, checkerboard
// brush, font and palette it owns, with the system's colour conventions
// (-1 = no colour, so the handle argument is used; system colours
// translated), the default-rectangle rule and fixed ownership of pens,
// brushes and fonts. Blits, pictures and icons are in cMemDC_blit.cpp.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "image/FontObject.h"
#include "platform/base/types.h"
#include "platform/gdi/gdi.h"

// Holds one device context in hdc_ and, when it made or was handed a bitmap, that bitmap in
// mBitmap_, together with the objects that each selected pen, brush, font, palette and bitmap
// displaced (the mOld* fields). Copying is deleted so two objects never hold the same handles.
class cMemDC {
 public:
  using Picture = std::shared_ptr<plat::OlePicture>;
  // Given as a colour argument, it makes a drawing call use its handle argument instead.
  // PaintBitmap compares clrMask with -1 to choose a plain blit over a transparent one.
  static constexpr int32_t kNone = -1;  // "no colour"

  cMemDC() = default;
  cMemDC(const cMemDC&) = delete;
  cMemDC& operator=(const cMemDC&) = delete;
  ~cMemDC();

  // ---- lifecycle and state ----
  plat::HDC Init(int32_t PixelWidth, int32_t PixelHeight, plat::HDC hParentDC = plat::HDC(),
                 plat::HDC hMemoryDC = plat::HDC());
  void Destroy();
  // PaintPicture and PaintDisabledPicture call Init with the picture's pixel size when this is
  // false.
  bool IsCreated() const { return static_cast<bool>(hdc_); }
  // True only while mBitmap_ is set. DetachBitmap replaces it with hNewBitmap, so detaching with a
  // null handle makes this false while hdc_ stays valid.
  bool IsMemoryDC() const { return static_cast<bool>(mBitmap_); }
  plat::HDC hdc() const { return hdc_; }
  int32_t Width() const { return Width_; }
  int32_t Height() const { return Height_; }

  // ---- colours and modes ----
  int32_t BackColor() const;
  void BackColor(int32_t colour);
  int32_t ForeColor() const;
  void ForeColor(int32_t colour);
  int32_t BackStyle() const;
  void BackStyle(int32_t mode);
  int32_t DrawMode() const;
  void DrawMode(int32_t dwValue);
  int32_t TranslateColor(int32_t clrColor) const;

  // ---- pens and brushes ----
  plat::HPEN Pen() const { return Pen_; }
  void Pen(plat::HPEN lValue);
  plat::HBRUSH Brush() const { return Brush_; }
  void Brush(plat::HBRUSH lValue);
  plat::HBRUSH DotBrush();
  plat::HPEN CreatePen(int32_t clrOutline, int32_t lStyle = 0, int32_t lWidth = 1) const;
  plat::HBRUSH CreateBrush(int32_t clrFill, int32_t lStyle, int32_t lHatch = 0) const;

  // ---- fonts and text ----
  std::optional<FontObject> Font() const;
  void Font(const FontObject& oValue);
  int32_t FontHeight() const;
  static FontObject SystemIconFont();
  static FontObject SystemMenuFont();
  int32_t TextWidth(const std::string& sText) const;
  int32_t TextHeight(const std::string& sText) const;
  void DrawText(const std::string& Text, int32_t& LeftX, int32_t& TopY, int32_t& RightX, int32_t& BottomY,
                uint32_t dtFlags);
  void ExtTextOut(const std::string& Text, int32_t LeftX, int32_t TopY, int32_t RightX, int32_t BottomY,
                  int32_t xOffset, int32_t yOffset, uint32_t etoFlags);

  // ---- drawing (right and bottom exclusive) ----
  void Cls(int32_t clrFill = kNone, plat::HBRUSH hbrFill = plat::HBRUSH());
  // The -1 defaults for right and bottom fall under the DefaultRect rule: with LeftX 0 and RightX
  // -1 the right lies below the left, so it becomes the surface's right edge, and FillRect() with
  // no arguments covers the whole surface.
  void FillRect(int32_t LeftX = 0, int32_t TopY = 0, int32_t RightX = -1, int32_t BottomY = -1,
                int32_t clrFill = kNone, plat::HBRUSH hbrFill = plat::HBRUSH());
  // Unlike FillRect, Rectangle and the other shapes, every coordinate here must be given.
  void FrameRect(int32_t LeftX, int32_t TopY, int32_t RightX, int32_t BottomY, int32_t clrFill = kNone,
                 plat::HBRUSH hbrFill = plat::HBRUSH());
  void Rectangle(int32_t LeftX = 0, int32_t TopY = 0, int32_t RightX = -1, int32_t BottomY = -1,
                 int32_t clrFill = kNone, plat::HBRUSH hbrFill = plat::HBRUSH(), int32_t clrOutline = kNone,
                 plat::HPEN hpnOutline = plat::HPEN());
  void DrawEllipse(int32_t LeftX = 0, int32_t TopY = 0, int32_t RightX = -1, int32_t BottomY = -1,
                   int32_t clrOutline = kNone, plat::HPEN hpnOutline = plat::HPEN());
  void DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t clrLine = kNone,
                plat::HPEN hpnLine = plat::HPEN());
  void DrawEdge(int32_t LeftX = 0, int32_t TopY = 0, int32_t RightX = -1, int32_t BottomY = -1, uint32_t Edge = 2,
                uint32_t Flags = 15);
  void DrawFrameControl(int32_t LeftX = 0, int32_t TopY = 0, int32_t RightX = -1, int32_t BottomY = -1,
                        uint32_t Type_ = 4, uint32_t Style = 16);
  void FillGradient(int32_t LeftX, int32_t TopY, int32_t RightX, int32_t BottomY, int32_t clrFirst,
                    int32_t clrSecond, bool bVertical);
  int32_t GetPixel(int32_t LeftX, int32_t TopY) const;
  void SetPixel(int32_t LeftX, int32_t TopY, int32_t clrColor = 0xFFFFFF);
  void SetClipRect(int32_t LeftX, int32_t TopY, int32_t RightX, int32_t BottomY);
  static void NormalizeRect(int32_t& LeftX, int32_t& TopY, int32_t& RightX, int32_t& BottomY);
  // 24-bit rows, bottom-up, each padded to 4 bytes; aBits must hold them all
  // (a shorter array draws nothing).
  void SetDIBits(int32_t xDest, int32_t yDest, int32_t nWidth, int32_t nHeight, const std::vector<uint8_t>& aBits,
                 uint32_t dwRop = plat::SRCCOPY);

  // ---- blits (a zero size means Width / Height, a zero DC mParentDC) ----
  void BitBlt(plat::HDC hdcDest = plat::HDC(), int32_t xDest = 0, int32_t yDest = 0, int32_t nWidth = 0,
              int32_t nHeight = 0, int32_t xSrc = 0, int32_t ySrc = 0, uint32_t dwRop = plat::SRCCOPY);
  // Copies in the opposite direction to BitBlt, from hdcSrc (or mParentDC_) into this surface, and
  // takes the source position before the destination position.
  void LoadBlt(plat::HDC hdcSrc = plat::HDC(), int32_t xSrc = 0, int32_t ySrc = 0, int32_t xDest = 0,
               int32_t yDest = 0, int32_t nWidth = 0, int32_t nHeight = 0, uint32_t dwRop = plat::SRCCOPY);
  // Zero source sizes also fall back to Width / Height, so the default call is a 1:1 copy to the
  // parent DC.
  void StretchBlt(plat::HDC hdcDest = plat::HDC(), int32_t xDest = 0, int32_t yDest = 0, int32_t nWidth = 0,
                  int32_t nHeight = 0, int32_t xSrc = 0, int32_t ySrc = 0, int32_t nSrcWidth = 0,
                  int32_t nSrcHeight = 0, uint32_t dwRop = plat::SRCCOPY);
  // Pixels whose translated colour equals clrMask leave the destination showing. Nothing is drawn
  // when neither hdcDest nor mParentDC_ is set.
  void TransBlt(plat::HDC hdcDest = plat::HDC(), int32_t xDest = 0, int32_t yDest = 0, int32_t nWidth = 0,
                int32_t nHeight = 0, int32_t xSrc = 0, int32_t ySrc = 0, int32_t clrMask = 0xFF00FF);
  // Draws the surface as a two-tone image: the light parts in clrHighlight, offset one pixel right
  // and down, under the dark parts in clrShadow at the given position.
  void DisabledBlt(plat::HDC hdcDest = plat::HDC(), int32_t xDest = 0, int32_t yDest = 0, int32_t nWidth = 0,
                   int32_t nHeight = 0, int32_t xSrc = 0, int32_t ySrc = 0, int32_t clrMask = 0xFFFFFF,
                   int32_t clrHighlight = static_cast<int32_t>(0x80000014u),
                   int32_t clrShadow = static_cast<int32_t>(0x80000010u));

  // ---- painting into the surface ----
  void PaintBitmap(plat::HBITMAP hBmp, int32_t xDest = 0, int32_t yDest = 0, int32_t nWidth = 0, int32_t nHeight = 0,
                   int32_t xSrc = 0, int32_t ySrc = 0, uint32_t dwRop = plat::SRCCOPY, int32_t clrMask = kNone);
  // Here zero sizes mean the picture's own size in pixels, not the surface's. The mask goes
  // through TranslateColor before it is compared with -1.
  void PaintPicture(const Picture& oPic, int32_t xDest = 0, int32_t yDest = 0, int32_t nWidth = 0,
                    int32_t nHeight = 0, int32_t xSrc = 0, int32_t ySrc = 0, uint32_t dwRop = plat::SRCCOPY,
                    int32_t clrMask = kNone);
  // The picture is first rendered on a surface filled with clrMask, so uncovered areas count as
  // background.
  void PaintDisabledPicture(const Picture& oPic, int32_t xDest = 0, int32_t yDest = 0, int32_t nWidth = 0,
                            int32_t nHeight = 0, int32_t xSrc = 0, int32_t ySrc = 0, int32_t clrMask = 0xFFFFFF,
                            int32_t clrHighlight = static_cast<int32_t>(0x80000014u),
                            int32_t clrShadow = static_cast<int32_t>(0x80000010u));

  // ---- pictures, icons, the bitmap ----
  static Picture BitmapToPicture(plat::HBITMAP hBmp, plat::HPALETTE hPal = plat::HPALETTE());
  static Picture IconToPicture(plat::HICON hIcon);
  // Returns a new bitmap picture holding a snapshot of the surface; later drawing does not change
  // it.
  Picture Image() const;
  // Pixels of colour clrMask become transparent in the icon; only the low 24 bits of clrMask are
  // used.
  Picture ExtractIcon(int32_t clrMask) const;
  // Reselects the bitmap that mBitmap_ displaced, returns mBitmap_ and selects hNewBitmap in its
  // place. The class stops tracking the returned handle.
  plat::HBITMAP DetachBitmap(plat::HBITMAP& hNewBitmap);

 private:
  // Rule 5: a right below the left or a bottom above the top stands for the
  // surface's edge.
  plat::RECT DefaultRect(int32_t LeftX, int32_t TopY, int32_t RightX, int32_t BottomY) const;
  static void pTransparentBlt(plat::HDC hdcDest, int32_t x, int32_t y, int32_t w, int32_t h, plat::HDC hdcSrc,
                              int32_t xSrc, int32_t ySrc, int32_t clrMask, plat::HPALETTE hPal);
  static void pDisabledBlt(plat::HDC hdcDest, int32_t x, int32_t y, int32_t w, int32_t h, plat::HDC hdcSrc,
                           int32_t xSrc, int32_t ySrc, int32_t clrMask, int32_t clrHighlight, int32_t clrShadow,
                           plat::HPALETTE hPal);
  // Converts HIMETRIC (hundredths of a millimetre) to pixels through twips: length*1440/2540
  // twips, divided by twips per pixel. At 96 dpi, 2540 becomes 1440/15 = 96 pixels.
  static double pHimetricToPixels(double length);

  plat::HDC hdc_{};
  int32_t Width_ = 0, Height_ = 0;
  // Null when the DC was adopted rather than given its own bitmap.
  plat::HBITMAP mBitmap_{};
  // The object mBitmap_ replaced in hdc_; it must be reselected before the bitmap leaves the DC.
  plat::HGDIOBJ mOldBitmap_{};
  plat::HPALETTE mPalette_{};
  plat::HPALETTE mOldPalette_{};
  plat::HFONT mFont_{};
  plat::HGDIOBJ mOldFont_{};
  // The fallback DC for blits called with a null DC argument.
  plat::HDC mParentDC_{};
  plat::HBRUSH Brush_{};
  plat::HGDIOBJ mOldBrush_{};
  plat::HPEN Pen_{};
  plat::HGDIOBJ mOldPen_{};
  // The checkerboard brush that DotBrush hands out.
  plat::HBRUSH DotBrush_{};
};
