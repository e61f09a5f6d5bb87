// The memory DC: lifecycle, colours, pens and brushes, fonts, text and the
// drawing members.
#include "image/cMemDC.h"
#include "image/ScreenDC.h"

#include <cmath>
#include <cstring>

#include "platform/gdi/syscolor.h"

using namespace plat;

namespace {

using img::ScreenDC;

// Keeps the low 24 bits, so the -1 "no colour" from TranslateColor becomes white (0xFFFFFF).
COLORREF Rgb(int32_t c) { return static_cast<COLORREF>(c) & 0xFFFFFF; }

// A weight of 400 or more counts as bold here. The size in points is -lfHeight·72/dpi; example:
// lfHeight = -16 at 96 dpi gives 12. A dpi of 0 gives size 0.
FontObject FromLogFont(const LOGFONT& lf, int32_t dpi) {
  FontObject f;
  f.Name = lf.lfFaceName;
  f.SetBold(lf.lfWeight >= 400);
  f.Charset = lf.lfCharSet;
  f.Italic = lf.lfItalic != 0;
  f.Strikethrough = lf.lfStrikeOut != 0;
  f.Underline = lf.lfUnderline != 0;
  f.SetWeight(static_cast<int16_t>(lf.lfWeight));
  f.Size = dpi ? -static_cast<double>(lf.lfHeight) * 72.0 / dpi : 0;
  return f;
}

// The font selected in dc as a font object; bold from the given weight on.
FontObject DescribeFont(HDC dc, LONG boldFrom) {
  TEXTMETRIC tm;
  GetTextMetrics(dc, &tm);
  // The buffer is zero-filled, so Name stays empty when nothing is written into it.
  char face[80] = {};
  GetTextFace(dc, 80, face);
  FontObject f;
  f.Name = face;
  f.SetBold(tm.tmWeight >= boldFrom);
  f.Charset = tm.tmCharSet;
  f.Italic = tm.tmItalic != 0;
  f.Underline = tm.tmUnderlined != 0;
  f.Strikethrough = tm.tmStruckOut != 0;
  f.SetWeight(static_cast<int16_t>(tm.tmWeight));
  // The size in points is the character height (cell height less internal leading) over the font's
  // digitized vertical aspect. Example: (19 - 3)·72/96 = 12.
  f.Size = tm.tmDigitizedAspectY ? (tm.tmHeight - tm.tmInternalLeading) * 72.0 / tm.tmDigitizedAspectY : 0;
  return f;
}

}  // namespace

// Destroying the object runs Destroy, which releases everything this object created.
cMemDC::~cMemDC() { Destroy(); }

HDC cMemDC::Init(int32_t PixelWidth, int32_t PixelHeight, HDC hParentDC, HDC hMemoryDC) {
  if (IsCreated()) Destroy();
  Width_ = PixelWidth;
  Height_ = PixelHeight;
  std::optional<ScreenDC> screen;
  if (hParentDC) {
    mParentDC_ = hParentDC;
  } else {
    screen.emplace();
    mParentDC_ = screen->dc;
  }
  if (hMemoryDC) {
    // A memory DC passed in is used as it is, and no bitmap is made. Because mBitmap_ stays empty,
    // Destroy never calls DeleteDC on that DC.
    hdc_ = hMemoryDC;
    mBitmap_ = HBITMAP();
  } else {
    hdc_ = CreateCompatibleDC(mParentDC_);
    mBitmap_ = CreateCompatibleBitmap(mParentDC_, Width_, Height_);
    mOldBitmap_ = SelectObject(hdc_, mBitmap_);
  }
  // On 256-colour palette devices, the system palette is copied into a palette of this DC so that
  // TranslateColor and drawing use the same entries.
  if ((GetDeviceCaps(mParentDC_, RASTERCAPS) & RC_PALETTE) && GetDeviceCaps(mParentDC_, SIZEPALETTE) == 256) {
    LOGPALETTE256 lp;
    lp.palNumEntries = 256;
    GetSystemPaletteEntries(mParentDC_, 0, 256, lp.palPalEntry);
    mPalette_ = CreatePalette(reinterpret_cast<const LOGPALETTE*>(&lp));
    mOldPalette_ = SelectPalette(hdc_, mPalette_, FALSE);
    RealizePalette(hdc_);
  }
  if (hParentDC) {
    SetBkColor(hdc_, GetBkColor(hParentDC));
    SetTextColor(hdc_, GetTextColor(hParentDC));
    SetBkMode(hdc_, GetBkMode(hParentDC));
    // The parent's font is copied with bold starting above weight 400, unlike the 400 used by
    // Font().
    Font(DescribeFont(hParentDC, 401));
  } else {
    mParentDC_ = HDC();
  }
  return hdc_;
}

// Each original object goes back into the DC before anything created here is deleted, since GDI
// objects still selected into a DC should not be deleted. Whatever pen or brush was last passed to
// Pen or Brush is deleted, so those calls take ownership.
void cMemDC::Destroy() {
  if (!hdc_) return;
  if (mOldPen_) {
    SelectObject(hdc_, mOldPen_);
    mOldPen_ = HGDIOBJ();
  }
  if (mOldBrush_) {
    SelectObject(hdc_, mOldBrush_);
    mOldBrush_ = HGDIOBJ();
  }
  if (mOldPalette_) {
    SelectPalette(hdc_, mOldPalette_, FALSE);
    RealizePalette(hdc_);
    mOldPalette_ = HPALETTE();
  }
  if (mOldBitmap_) {
    SelectObject(hdc_, mOldBitmap_);
    mOldBitmap_ = HGDIOBJ();
  }
  if (mOldFont_) {
    SelectObject(hdc_, mOldFont_);
    mOldFont_ = HGDIOBJ();
  }
  if (Pen_) DeleteObject(Pen_);
  // The dot brush is deleted once on the next line, never twice through Brush_.
  if (Brush_ && Brush_ != DotBrush_) DeleteObject(Brush_);
  if (DotBrush_) DeleteObject(DotBrush_);
  if (mFont_) DeleteObject(mFont_);
  if (mPalette_) DeleteObject(mPalette_);
  Pen_ = HPEN();
  Brush_ = HBRUSH();
  DotBrush_ = HBRUSH();
  mFont_ = HFONT();
  mPalette_ = HPALETTE();
  // The DC is deleted only when this object created its bitmap, that is, when the DC was created
  // by Init.
  if (mBitmap_) {
    DeleteObject(mBitmap_);
    mBitmap_ = HBITMAP();
    if (hdc_) {
      DeleteDC(hdc_);
      hdc_ = HDC();
    }
  }
}

// ---- colours and modes ---------------------------------------------------------------------

int32_t cMemDC::BackColor() const { return hdc_ ? static_cast<int32_t>(GetBkColor(hdc_)) : 0; }
void cMemDC::BackColor(int32_t colour) {
  // Colours pass through TranslateColor and Rgb, so -1 sets white.
  if (hdc_) SetBkColor(hdc_, Rgb(TranslateColor(colour)));
}
int32_t cMemDC::ForeColor() const { return hdc_ ? static_cast<int32_t>(GetTextColor(hdc_)) : 0; }
void cMemDC::ForeColor(int32_t colour) {
  if (hdc_) SetTextColor(hdc_, Rgb(TranslateColor(colour)));
}
int32_t cMemDC::BackStyle() const { return hdc_ ? GetBkMode(hdc_) : 0; }
void cMemDC::BackStyle(int32_t mode) {
  if (hdc_) SetBkMode(hdc_, mode);
}
int32_t cMemDC::DrawMode() const { return hdc_ ? GetROP2(hdc_) : 0; }
void cMemDC::DrawMode(int32_t dwValue) {
  if (hdc_) SetROP2(hdc_, dwValue);
}

// -1 passes through unchanged. OLE colours, such as system colour indices, are resolved against
// this DC's palette. A failed translation gives 0 (black).
int32_t cMemDC::TranslateColor(int32_t clrColor) const {
  if (clrColor == -1) return -1;
  COLORREF out = 0;
  if (OleTranslateColor(static_cast<OLE_COLOR>(clrColor), mPalette_, &out) != 0) return 0;
  return static_cast<int32_t>(out & 0xFFFFFF);
}

// ---- pens and brushes ------------------------------------------------------------------------

void cMemDC::Pen(HPEN lValue) {
  if (!hdc_) return;
  HGDIOBJ displaced;
  // The first pen displaced is kept as the DC's original. Passing null selects that original
  // again. The previous Pen_ is deleted only when it was the pen displaced and differs from the
  // new one. Example: Pen(A), then Pen(B), deletes A.
  if (lValue) {
    displaced = SelectObject(hdc_, lValue);
    if (!mOldPen_) mOldPen_ = displaced;
  } else if (mOldPen_) {
    displaced = SelectObject(hdc_, mOldPen_);
    mOldPen_ = HGDIOBJ();
  }
  if (displaced && Pen_ && displaced.v == Pen_.v && Pen_ != lValue) DeleteObject(Pen_);
  Pen_ = lValue;
}

void cMemDC::Brush(HBRUSH lValue) {
  if (!hdc_) return;
  HGDIOBJ displaced;
  if (lValue) {
    displaced = SelectObject(hdc_, lValue);
    if (!mOldBrush_) mOldBrush_ = displaced;
  } else if (mOldBrush_) {
    displaced = SelectObject(hdc_, mOldBrush_);
    mOldBrush_ = HGDIOBJ();
  }
  // Same rules as Pen, except that the cached dot brush is never deleted here.
  if (displaced && Brush_ && displaced.v == Brush_.v && Brush_ != lValue && Brush_ != DotBrush_)
    DeleteObject(Brush_);
  Brush_ = lValue;
}

HBRUSH cMemDC::DotBrush() {
  if (!hdc_) return HBRUSH();
  // The 8×8 pattern brush is built once and cached. The bitmap is deleted right away because the
  // brush keeps its own copy of the pattern. If creation fails, a stock dark grey brush takes its
  // place.
  if (!DotBrush_) {
    // Rows alternate 0xAA and 0x55, each padded to 16 bits.
    const uint32_t words[4] = {0x5555AAAAu, 0x5555AAAAu, 0x5555AAAAu, 0x5555AAAAu};
    uint8_t bytes[16];
    std::memcpy(bytes, words, sizeof bytes);
    HBITMAP bmp = CreateBitmap(8, 8, 1, 1, bytes);
    if (bmp) {
      DotBrush_ = CreatePatternBrush(bmp);
      DeleteObject(bmp);
    }
    if (!DotBrush_) DotBrush_ = HBRUSH(GetStockObject(DKGRAY_BRUSH).v);
  }
  return DotBrush_;
}

HPEN cMemDC::CreatePen(int32_t clrOutline, int32_t lStyle, int32_t lWidth) const {
  // The caller owns the pen returned.
  return plat::CreatePen(lStyle, lWidth, Rgb(TranslateColor(clrOutline)));
}

HBRUSH cMemDC::CreateBrush(int32_t clrFill, int32_t lStyle, int32_t lHatch) const {
  LOGBRUSH lb;
  lb.lbStyle = static_cast<UINT>(lStyle);
  lb.lbColor = Rgb(TranslateColor(clrFill));
  // Style and hatch are passed straight into the LOGBRUSH; the caller owns the brush.
  lb.lbHatch = static_cast<ULONG_PTR>(lHatch);
  return CreateBrushIndirect(&lb);
}

// ---- fonts and text ----------------------------------------------------------------------------

std::optional<FontObject> cMemDC::Font() const {
  if (!hdc_) return std::nullopt;
  // Bold counts from weight 400 here.
  return DescribeFont(hdc_, 400);
}

void cMemDC::Font(const FontObject& oValue) {
  if (!hdc_) return;
  LOGFONT lf{};
  // The face name keeps at most 31 bytes of its code page (whole characters).
  std::string_view name = gdi::GbkPrefix(oValue.Name, 31);
  while (name.size() >= sizeof lf.lfFaceName) {  // room for the NUL, cut at a character
    size_t cut = name.size() - 1;
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
    name = name.substr(0, cut);
  }
  // lf was zeroed, so the copied name stays NUL-terminated.
  std::memcpy(lf.lfFaceName, name.data(), name.size());
  lf.lfCharSet = static_cast<BYTE>(oValue.Charset);
  lf.lfItalic = oValue.Italic ? 1 : 0;
  lf.lfUnderline = oValue.Underline ? 1 : 0;
  lf.lfStrikeOut = oValue.Strikethrough ? 1 : 0;
  lf.lfWeight = oValue.Weight;
  const double scaled = std::nearbyint(oValue.Size * GetDeviceCaps(hdc_, LOGPIXELSY));
  // Points become a negative logical height, which asks for matching by character height; the
  // division truncates. Example: 12 pt at 96 dpi gives 1152/72 = 16, so lfHeight = -16.
  lf.lfHeight = -static_cast<LONG>(static_cast<int64_t>(scaled) / 72);
  if (mFont_) {
    SelectObject(hdc_, mOldFont_);
    DeleteObject(mFont_);
    mFont_ = HFONT();
  }
  mFont_ = CreateFontIndirect(&lf);
  mOldFont_ = SelectObject(hdc_, mFont_);
}

int32_t cMemDC::FontHeight() const {
  if (!hdc_) return 0;
  TEXTMETRIC tm;
  GetTextMetrics(hdc_, &tm);
  // The height includes internal leading.
  return tm.tmHeight;
}

FontObject cMemDC::SystemIconFont() {
  ScreenDC screen;
  // SystemIconFont and SystemMenuFont both read gdi::SystemLogFont(); the screen's vertical dpi
  // turns its height into points.
  return FromLogFont(gdi::SystemLogFont(), GetDeviceCaps(screen.dc, LOGPIXELSY));
}

FontObject cMemDC::SystemMenuFont() {
  ScreenDC screen;
  return FromLogFont(gdi::SystemLogFont(), GetDeviceCaps(screen.dc, LOGPIXELSY));
}

int32_t cMemDC::TextWidth(const std::string& sText) const {
  if (!hdc_) return 0;
  SIZE sz;
  // The length passed is gdi::GbkLength of the text, not its byte size.
  GetTextExtentPoint32(hdc_, sText.c_str(), static_cast<int>(gdi::GbkLength(sText)), &sz);
  return sz.cx;
}

int32_t cMemDC::TextHeight(const std::string& sText) const {
  if (!hdc_) return 0;
  SIZE sz;
  GetTextExtentPoint32(hdc_, sText.c_str(), static_cast<int>(gdi::GbkLength(sText)), &sz);
  return sz.cy;
}

void cMemDC::DrawText(const std::string& Text, int32_t& LeftX, int32_t& TopY, int32_t& RightX, int32_t& BottomY,
                      uint32_t dtFlags) {
  if (!hdc_) return;
  RECT r{LeftX, TopY, RightX, BottomY};
  DRAWTEXTPARAMS params;
  // A length of -1 measures the text up to its NUL. The rectangle comes back through the
  // references, so flags such as DT_CALCRECT return the measured bounds.
  DrawTextEx(hdc_, Text.c_str(), -1, &r, dtFlags, &params);
  LeftX = r.left;
  TopY = r.top;
  RightX = r.right;
  BottomY = r.bottom;
}

void cMemDC::ExtTextOut(const std::string& Text, int32_t LeftX, int32_t TopY, int32_t RightX, int32_t BottomY,
                        int32_t xOffset, int32_t yOffset, uint32_t etoFlags) {
  if (!hdc_) return;
  const RECT r{LeftX, TopY, RightX, BottomY};
  plat::ExtTextOut(hdc_, xOffset, yOffset, etoFlags, &r, Text.c_str(), static_cast<UINT>(gdi::GbkLength(Text)),
                   nullptr);
}

// ---- drawing -----------------------------------------------------------------------------------

RECT cMemDC::DefaultRect(int32_t LeftX, int32_t TopY, int32_t RightX, int32_t BottomY) const {
  // A right or bottom edge below its opposite edge stands for the full width or height. Example:
  // (10, 10, -1, -1) gives (10, 10, Width_, Height_).
  return RECT{LeftX, TopY, RightX < LeftX ? Width_ : RightX, BottomY < TopY ? Height_ : BottomY};
}

void cMemDC::Cls(int32_t clrFill, HBRUSH hbrFill) { FillRect(0, 0, Width_, Height_, clrFill, hbrFill); }

void cMemDC::FillRect(int32_t LeftX, int32_t TopY, int32_t RightX, int32_t BottomY, int32_t clrFill,
                      HBRUSH hbrFill) {
  if (!hdc_) return;
  const RECT r = DefaultRect(LeftX, TopY, RightX, BottomY);
  // A colour takes precedence over a brush, and the temporary brush is deleted after use. With -1
  // and no brush, nothing is drawn.
  if (clrFill != -1) {
    HBRUSH b = CreateSolidBrush(Rgb(TranslateColor(clrFill)));
    plat::FillRect(hdc_, &r, b);
    DeleteObject(b);
  } else if (hbrFill) {
    plat::FillRect(hdc_, &r, hbrFill);
  }
}

void cMemDC::FrameRect(int32_t LeftX, int32_t TopY, int32_t RightX, int32_t BottomY, int32_t clrFill,
                       HBRUSH hbrFill) {
  if (!hdc_) return;
  // Unlike FillRect, the edges are used as given, with no full-size default.
  const RECT r{LeftX, TopY, RightX, BottomY};
  if (clrFill != -1) {
    HBRUSH b = CreateSolidBrush(Rgb(TranslateColor(clrFill)));
    plat::FrameRect(hdc_, &r, b);
    DeleteObject(b);
  } else if (hbrFill) {
    plat::FrameRect(hdc_, &r, hbrFill);
  }
}

void cMemDC::Rectangle(int32_t LeftX, int32_t TopY, int32_t RightX, int32_t BottomY, int32_t clrFill,
                       HBRUSH hbrFill, int32_t clrOutline, HPEN hpnOutline) {
  if (!hdc_) return;
  // Brushes and pens made from colours here are handed to Brush and Pen, which then own them. With
  // -1 and null handles, the current selection is used.
  if (clrFill != -1) hbrFill = CreateSolidBrush(Rgb(TranslateColor(clrFill)));
  if (hbrFill) Brush(hbrFill);
  if (clrOutline != -1) hpnOutline = plat::CreatePen(0, 1, Rgb(TranslateColor(clrOutline)));
  if (hpnOutline) Pen(hpnOutline);
  const RECT r = DefaultRect(LeftX, TopY, RightX, BottomY);
  plat::Rectangle(hdc_, r.left, r.top, r.right, r.bottom);
}

void cMemDC::DrawEllipse(int32_t LeftX, int32_t TopY, int32_t RightX, int32_t BottomY, int32_t clrOutline,
                         HPEN hpnOutline) {
  if (!hdc_) return;
  if (clrOutline != -1) hpnOutline = plat::CreatePen(0, 1, Rgb(TranslateColor(clrOutline)));
  if (hpnOutline) Pen(hpnOutline);
  const RECT r = DefaultRect(LeftX, TopY, RightX, BottomY);
  // Equal start and end points make Arc draw the whole ellipse outline, unfilled.
  Arc(hdc_, r.left, r.top, r.right, r.bottom, LeftX, TopY, LeftX, TopY);
}

void cMemDC::DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t clrLine, HPEN hpnLine) {
  if (!hdc_) return;
  if (clrLine != -1) hpnLine = plat::CreatePen(0, 1, Rgb(TranslateColor(clrLine)));
  // A null pen here selects the DC's original pen again.
  Pen(hpnLine);
  // A negative x1 continues from the current position.
  if (x1 >= 0) MoveToEx(hdc_, x1, y1, nullptr);
  LineTo(hdc_, x2, y2);
}

void cMemDC::DrawEdge(int32_t LeftX, int32_t TopY, int32_t RightX, int32_t BottomY, uint32_t Edge, uint32_t Flags) {
  RECT r = DefaultRect(LeftX, TopY, RightX, BottomY);
  plat::DrawEdge(hdc_, &r, Edge, Flags);
}

void cMemDC::DrawFrameControl(int32_t LeftX, int32_t TopY, int32_t RightX, int32_t BottomY, uint32_t Type_,
                              uint32_t Style) {
  RECT r = DefaultRect(LeftX, TopY, RightX, BottomY);
  plat::DrawFrameControl(hdc_, &r, Type_, Style);
}

void cMemDC::FillGradient(int32_t LeftX, int32_t TopY, int32_t RightX, int32_t BottomY, int32_t clrFirst,
                          int32_t clrSecond, bool bVertical) {
  const COLORREF c1 = Rgb(TranslateColor(clrFirst)), c2 = Rgb(TranslateColor(clrSecond));
  TRIVERTEX v[2];
  v[0].x = LeftX;
  v[0].y = TopY;
  // A COLORREF holds red in its low byte. Each 8-bit channel moves into the high byte of the
  // 16-bit vertex channel; example: 0xFF becomes 0xFF00.
  v[0].Red = static_cast<COLOR16>((c1 & 0xFF) << 8);
  v[0].Green = static_cast<COLOR16>(((c1 >> 8) & 0xFF) << 8);
  v[0].Blue = static_cast<COLOR16>(((c1 >> 16) & 0xFF) << 8);
  v[1].x = RightX;
  v[1].y = BottomY;
  v[1].Red = static_cast<COLOR16>((c2 & 0xFF) << 8);
  v[1].Green = static_cast<COLOR16>(((c2 >> 8) & 0xFF) << 8);
  v[1].Blue = static_cast<COLOR16>(((c2 >> 16) & 0xFF) << 8);
  GRADIENT_RECT gr;
  GradientFill(hdc_, v, 2, &gr, 1, bVertical ? GRADIENT_FILL_RECT_V : GRADIENT_FILL_RECT_H);
}

int32_t cMemDC::GetPixel(int32_t LeftX, int32_t TopY) const {
  return static_cast<int32_t>(plat::GetPixel(hdc_, LeftX, TopY));
}

void cMemDC::SetPixel(int32_t LeftX, int32_t TopY, int32_t clrColor) {
  plat::SetPixel(hdc_, LeftX, TopY, Rgb(TranslateColor(clrColor)));
}

void cMemDC::NormalizeRect(int32_t& LeftX, int32_t& TopY, int32_t& RightX, int32_t& BottomY) {
  // Swaps edges so that left ≤ right and top ≤ bottom.
  if (LeftX > RightX) std::swap(LeftX, RightX);
  if (TopY > BottomY) std::swap(TopY, BottomY);
}

void cMemDC::SetClipRect(int32_t LeftX, int32_t TopY, int32_t RightX, int32_t BottomY) {
  if (!hdc_) return;
  // A negative LeftX removes clipping. The region can be deleted right after selection because
  // SelectClipRgn keeps its own copy.
  if (LeftX >= 0) {
    NormalizeRect(LeftX, TopY, RightX, BottomY);
    HRGN rgn = CreateRectRgn(LeftX, TopY, RightX, BottomY);
    SelectClipRgn(hdc_, rgn);
    DeleteObject(rgn);
  } else {
    SelectClipRgn(hdc_, HRGN());
  }
}

void cMemDC::SetDIBits(int32_t xDest, int32_t yDest, int32_t nWidth, int32_t nHeight,
                       const std::vector<uint8_t>& aBits, uint32_t dwRop) {
  if (!hdc_ || nWidth <= 0 || nHeight <= 0) return;
  // Rows of the bottom-up 24-bit DIB are padded to 4 bytes. Example: width 5 gives (120 + 31)/32·4
  // = 16 bytes. Buffers shorter than stride × height are refused.
  const int64_t stride = ((int64_t{nWidth} * 24 + 31) / 32) * 4;
  if (static_cast<int64_t>(aBits.size()) < stride * nHeight) return;
  BITMAPINFO bi{};
  bi.bmiHeader.biWidth = nWidth;
  bi.bmiHeader.biHeight = nHeight;
  bi.bmiHeader.biBitCount = 24;
  StretchDIBits(hdc_, xDest, yDest, nWidth, nHeight, 0, 0, nWidth, nHeight, aBits.data(), &bi, DIB_RGB_COLORS,
                dwRop);
}
