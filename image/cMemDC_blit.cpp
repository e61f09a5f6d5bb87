// The memory DC's blits (plain, stretched, transparent, disabled), painting
// of bitmaps and pictures, and pictures and icons made from handles or from
// the surface.
#include <cmath>
#include <optional>

#include "image/cMemDC.h"
#include "image/ScreenDC.h"
#include "platform/gdi/syscolor.h"

using namespace plat;

namespace {

using img::ScreenDC;

// A work surface: a DC with a bitmap selected, both freed at the end.
struct Work {
  HDC dc;
  HBITMAP bmp;
  HGDIOBJ old;
  HPALETTE oldPal{};
  // The constructor selects the bitmap and keeps the displaced object in old, so the destructor
  // can deselect the bitmap before deleting it. Every bitmap passed in is deleted with the Work.
  Work(HDC compatible, HBITMAP b) : dc(CreateCompatibleDC(compatible)), bmp(b) { old = SelectObject(dc, bmp); }
  // A null palette leaves the DC alone. Otherwise the palette is selected as a background palette
  // and realized, and the destructor puts the old one back.
  void UsePalette(HPALETTE pal) {
    if (!pal) return;
    oldPal = SelectPalette(dc, pal, TRUE);
    RealizePalette(dc);
  }
  // The order matters: palette and bitmap are deselected, then the bitmap is deleted, then the DC.
  ~Work() {
    if (oldPal) SelectPalette(dc, oldPal, TRUE);
    SelectObject(dc, old);
    DeleteObject(bmp);
    DeleteDC(dc);
  }
  Work(const Work&) = delete;
  Work& operator=(const Work&) = delete;
};

// Resolves system and palette colours with OleTranslateColor. A failed translation yields 0
// (black); a successful one keeps only the low 24 RGB bits.
COLORREF Translated(int32_t c, HPALETTE pal) {
  COLORREF out = 0;
  if (OleTranslateColor(static_cast<OLE_COLOR>(c), pal, &out) != 0) return 0;
  return out & 0xFFFFFF;
}

}  // namespace

// The screen's horizontal dpi is used for both axes, so picture heights are converted with
// LOGPIXELSX too.
double cMemDC::pHimetricToPixels(double length) {
  ScreenDC screen;
  const double twipsPerPixel = 1440.0 / GetDeviceCaps(screen.dc, LOGPIXELSX);
  return length * 1440.0 / 2540.0 / twipsPerPixel;
}

// Composites in three w×h work surfaces so hdcDest is written only once. back holds the
// destination, src the source, and mask a 1-bit image that is white where src shows the key
// colour. Without a palette argument, a halftone palette is made for the call.
void cMemDC::pTransparentBlt(HDC hdcDest, int32_t x, int32_t y, int32_t w, int32_t h, HDC hdcSrc, int32_t xSrc,
                             int32_t ySrc, int32_t clrMask, HPALETTE hPal) {
  ScreenDC screen;
  HPALETTE halftone;
  if (!hPal) hPal = halftone = CreateHalftonePalette(screen.dc);
  const COLORREF key = Translated(clrMask, hPal);
  {
    Work back(screen.dc, CreateCompatibleBitmap(screen.dc, w, h));
    back.UsePalette(hPal);
    plat::BitBlt(back.dc, 0, 0, w, h, hdcDest, x, y, SRCCOPY);

    Work src(screen.dc, CreateCompatibleBitmap(screen.dc, w, h));
    src.UsePalette(hPal);
    // Copying the source's colours makes a 1-bit source expand to the same colours it shows in
    // hdcSrc.
    SetBkColor(src.dc, GetBkColor(hdcSrc));
    SetTextColor(src.dc, GetTextColor(hdcSrc));
    plat::BitBlt(src.dc, 0, 0, w, h, hdcSrc, xSrc, ySrc, SRCCOPY);

    // A colour-to-1-bit blit turns pixels equal to the source background colour white and all
    // others black. With key as the background, mask is white exactly at key pixels.
    Work mask(screen.dc, CreateBitmap(w, h, 1, 1, nullptr));
    SetBkColor(src.dc, key);
    SetTextColor(src.dc, 0xFFFFFF);
    plat::BitBlt(mask.dc, 0, 0, w, h, src.dc, 0, 0, SRCCOPY);

    // mask now expands through src's colours: white bits become white and black bits black. DSna
    // (dest AND NOT source) then blacks the key pixels of src and keeps the rest.
    SetTextColor(src.dc, 0x000000);
    SetBkColor(src.dc, 0xFFFFFF);
    plat::BitBlt(src.dc, 0, 0, w, h, mask.dc, 0, 0, DSna);

    // With back's default colours, the AND keeps the destination where mask is white and blacks it
    // elsewhere. The OR then adds src, which is black at key pixels, so only non-key pixels
    // change.
    plat::BitBlt(back.dc, 0, 0, w, h, mask.dc, 0, 0, SRCAND);
    plat::BitBlt(back.dc, 0, 0, w, h, src.dc, 0, 0, SRCPAINT);
    plat::BitBlt(hdcDest, x, y, w, h, back.dc, 0, 0, SRCCOPY);
  }
  if (halftone) DeleteObject(halftone);
}

void cMemDC::pDisabledBlt(HDC hdcDest, int32_t x, int32_t y, int32_t w, int32_t h, HDC hdcSrc, int32_t xSrc,
                          int32_t ySrc, int32_t clrMask, int32_t clrHighlight, int32_t clrShadow, HPALETTE hPal) {
  // pTransparentBlt has no such check; this guard covers both of the inner transparent blits.
  if (w <= 0 || h <= 0) return;
  ScreenDC screen;
  HPALETTE halftone;
  if (!hPal) hPal = halftone = CreateHalftonePalette(screen.dc);
  const COLORREF shadow = Translated(clrShadow, hPal), highlight = Translated(clrHighlight, hPal);
  {
    // The two-level image: black (index 0) dark, white (index 1) light.
    BITMAPINFO256 bi{};
    bi.bmiHeader.biWidth = w;
    bi.bmiHeader.biHeight = -h;
    bi.bmiHeader.biBitCount = 1;
    bi.bmiHeader.biClrUsed = 2;
    bi.bmiColors[1] = RGBQUAD{255, 255, 255, 0};
    void* bits = nullptr;
    // The scratch DC serves only CreateDIBSection; the section itself is owned by the mono Work.
    HDC tmp = CreateCompatibleDC(screen.dc);
    Work mono(screen.dc, CreateDIBSection(tmp, reinterpret_cast<BITMAPINFO*>(&bi), DIB_RGB_COLORS, &bits,
                                          HANDLE(), 0));
    DeleteDC(tmp);
    // For any mask colour other than white, the source is first drawn transparently onto a white
    // surface, so mask-coloured pixels arrive white before the two-level copy.
    if (Translated(clrMask, hPal) == 0xFFFFFF) {
      plat::BitBlt(mono.dc, 0, 0, w, h, hdcSrc, xSrc, ySrc, SRCCOPY);
    } else {
      Work white(screen.dc, CreateCompatibleBitmap(screen.dc, w, h));
      const RECT all{0, 0, w, h};
      HBRUSH wb = CreateSolidBrush(0xFFFFFF);
      plat::FillRect(white.dc, &all, wb);
      DeleteObject(wb);
      pTransparentBlt(white.dc, 0, 0, w, h, hdcSrc, xSrc, ySrc, clrMask, hPal);
      plat::BitBlt(mono.dc, 0, 0, w, h, white.dc, 0, 0, SRCCOPY);
    }
    // Dark pixels now read as white.
    const RGBQUAD swapped[2] = {RGBQUAD{255, 255, 255, 0}, RGBQUAD{0, 0, 0, 0}};
    SetDIBColorTable(mono.dc, 0, 2, swapped);

    Work dest(screen.dc, CreateCompatibleBitmap(screen.dc, w, h));
    dest.UsePalette(hPal);
    plat::BitBlt(dest.dc, 0, 0, w, h, hdcDest, x, y, SRCCOPY);

    // Takes the first of black, red and blue (as COLORREF) whose translation differs from both
    // shadow and highlight, so the key never erases either stroke. With a black shadow, black is
    // skipped. If all three clash, the last one is kept.
    COLORREF key = 0;
    for (COLORREF c : {COLORREF{0x000000}, COLORREF{0x0000FF}, COLORREF{0xFF0000}}) {
      key = Translated(static_cast<int32_t>(c), hPal);
      if (key != shadow && key != highlight) break;
    }

    // ddb's background and text colours are not for the copy on the next lines but for
    // pTransparentBlt, which copies them to its src surface. There, set bits come out in highlight
    // (later shadow) and clear bits in key, which is then dropped.
    Work ddb(screen.dc, CreateBitmap(w, h, 1, 1, nullptr));
    SetMapMode(ddb.dc, GetMapMode(hdcSrc));
    ddb.UsePalette(hPal);
    SetBkColor(ddb.dc, highlight);
    SetTextColor(ddb.dc, key);
    plat::BitBlt(ddb.dc, 0, 0, w, h, mono.dc, 0, 0, SRCCOPY);
    // Highlight is drawn one pixel right and down first, then shadow at the origin on top of it.
    pTransparentBlt(dest.dc, 1, 1, w, h, ddb.dc, 0, 0, static_cast<int32_t>(key), hPal);
    SetBkColor(ddb.dc, shadow);
    // The 1-bit image is copied again after the background changes, so the second pass expands set
    // bits to shadow.
    plat::BitBlt(ddb.dc, 0, 0, w, h, mono.dc, 0, 0, SRCCOPY);
    pTransparentBlt(dest.dc, 0, 0, w, h, ddb.dc, 0, 0, static_cast<int32_t>(key), hPal);

    plat::BitBlt(hdcDest, x, y, w, h, dest.dc, 0, 0, SRCCOPY);
  }
  if (halftone) DeleteObject(halftone);
}

// ---- blits -----------------------------------------------------------------------------------------

void cMemDC::BitBlt(HDC hdcDest, int32_t xDest, int32_t yDest, int32_t nWidth, int32_t nHeight, int32_t xSrc,
                    int32_t ySrc, uint32_t dwRop) {
  // Each blit is a no-op until Init has made the surface.
  if (!hdc_) return;
  if (!nWidth) nWidth = Width_;
  if (!nHeight) nHeight = Height_;
  if (!hdcDest) hdcDest = mParentDC_;
  plat::BitBlt(hdcDest, xDest, yDest, nWidth, nHeight, hdc_, xSrc, ySrc, dwRop);
}

void cMemDC::LoadBlt(HDC hdcSrc, int32_t xSrc, int32_t ySrc, int32_t xDest, int32_t yDest, int32_t nWidth,
                     int32_t nHeight, uint32_t dwRop) {
  if (!hdc_) return;
  if (!nWidth) nWidth = Width_;
  if (!nHeight) nHeight = Height_;
  if (!hdcSrc) hdcSrc = mParentDC_;
  plat::BitBlt(hdc_, xDest, yDest, nWidth, nHeight, hdcSrc, xSrc, ySrc, dwRop);
}

void cMemDC::StretchBlt(HDC hdcDest, int32_t xDest, int32_t yDest, int32_t nWidth, int32_t nHeight, int32_t xSrc,
                        int32_t ySrc, int32_t nSrcWidth, int32_t nSrcHeight, uint32_t dwRop) {
  if (!hdc_) return;
  if (!nWidth) nWidth = Width_;
  if (!nHeight) nHeight = Height_;
  if (!nSrcWidth) nSrcWidth = Width_;
  if (!nSrcHeight) nSrcHeight = Height_;
  if (!hdcDest) hdcDest = mParentDC_;
  plat::StretchBlt(hdcDest, xDest, yDest, nWidth, nHeight, hdc_, xSrc, ySrc, nSrcWidth, nSrcHeight, dwRop);
}

void cMemDC::TransBlt(HDC hdcDest, int32_t xDest, int32_t yDest, int32_t nWidth, int32_t nHeight, int32_t xSrc,
                      int32_t ySrc, int32_t clrMask) {
  if (!hdc_) return;
  if (!nWidth) nWidth = Width_;
  if (!nHeight) nHeight = Height_;
  if (!hdcDest) hdcDest = mParentDC_;
  // Unlike BitBlt and StretchBlt, this returns when no destination is known at all.
  if (!hdcDest) return;
  pTransparentBlt(hdcDest, xDest, yDest, nWidth, nHeight, hdc_, xSrc, ySrc, clrMask, HPALETTE());
}

void cMemDC::DisabledBlt(HDC hdcDest, int32_t xDest, int32_t yDest, int32_t nWidth, int32_t nHeight, int32_t xSrc,
                         int32_t ySrc, int32_t clrMask, int32_t clrHighlight, int32_t clrShadow) {
  if (!hdc_) return;
  if (!nWidth) nWidth = Width_;
  if (!nHeight) nHeight = Height_;
  if (!hdcDest) hdcDest = mParentDC_;
  if (!hdcDest) return;
  pDisabledBlt(hdcDest, xDest, yDest, nWidth, nHeight, hdc_, xSrc, ySrc, clrMask, clrHighlight, clrShadow,
               HPALETTE());
}

// ---- painting --------------------------------------------------------------------------------------

void cMemDC::PaintBitmap(HBITMAP hBmp, int32_t xDest, int32_t yDest, int32_t nWidth, int32_t nHeight, int32_t xSrc,
                         int32_t ySrc, uint32_t dwRop, int32_t clrMask) {
  // Zero sizes are not replaced here. A plain blit passes them on unchanged, and a transparent
  // paint with a zero or negative size draws nothing.
  if (!hdc_) return;
  HDC tmp = CreateCompatibleDC(hdc_);
  HGDIOBJ old = SelectObject(tmp, hBmp);
  // clrMask is compared raw, without TranslateColor, unlike PaintPicture.
  if (clrMask == -1) plat::BitBlt(hdc_, xDest, yDest, nWidth, nHeight, tmp, xSrc, ySrc, dwRop);
  else if (nWidth > 0 && nHeight > 0)
    pTransparentBlt(hdc_, xDest, yDest, nWidth, nHeight, tmp, xSrc, ySrc, clrMask, HPALETTE());
  SelectObject(tmp, old);
  DeleteDC(tmp);
}

void cMemDC::PaintPicture(const Picture& oPic, int32_t xDest, int32_t yDest, int32_t nWidth, int32_t nHeight,
                          int32_t xSrc, int32_t ySrc, uint32_t dwRop, int32_t clrMask) {
  if (!oPic) return;
  // Example: a picture of 2540×1270 HIMETRIC on a 96 dpi screen gives pw 96 and ph 48.
  const int32_t pw = static_cast<int32_t>(std::nearbyint(pHimetricToPixels(oPic->Width())));
  const int32_t ph = static_cast<int32_t>(std::nearbyint(pHimetricToPixels(oPic->Height())));
  // An empty object sizes itself to the picture, so painting into a fresh cMemDC gives a surface
  // exactly the picture's size.
  if (!IsCreated()) Init(pw, ph);
  if (!nWidth) nWidth = pw;
  if (!nHeight) nHeight = ph;
  const int32_t mask = TranslateColor(clrMask);
  switch (oPic->Type()) {
    case PICTYPE_ICON:
      // Icons are stretched to nWidth×nHeight; xSrc, ySrc, dwRop and the mask are not used for
      // them.
      DrawIconEx(hdc_, xDest, yDest, HICON(oPic->Handle()), nWidth, nHeight, 0, HBRUSH(), DI_NORMAL);
      break;
    case PICTYPE_BITMAP: {
      HDC tmp = CreateCompatibleDC(hdc_);
      HGDIOBJ old = SelectObject(tmp, HBITMAP(oPic->Handle()));
      if (mask == -1) plat::BitBlt(hdc_, xDest, yDest, nWidth, nHeight, tmp, xSrc, ySrc, dwRop);
      else if (nWidth > 0 && nHeight > 0)
        pTransparentBlt(hdc_, xDest, yDest, nWidth, nHeight, tmp, xSrc, ySrc, mask, HPALETTE());
      SelectObject(tmp, old);
      DeleteDC(tmp);
      break;
    }
    default:  // metafiles do not exist on this platform; other types paint nothing
      break;
  }
}

void cMemDC::PaintDisabledPicture(const Picture& oPic, int32_t xDest, int32_t yDest, int32_t nWidth, int32_t nHeight,
                                  int32_t xSrc, int32_t ySrc, int32_t clrMask, int32_t clrHighlight,
                                  int32_t clrShadow) {
  if (!oPic) return;
  const int32_t pw = static_cast<int32_t>(std::nearbyint(pHimetricToPixels(oPic->Width())));
  const int32_t ph = static_cast<int32_t>(std::nearbyint(pHimetricToPixels(oPic->Height())));
  if (!IsCreated()) Init(pw, ph);
  if (!nWidth) nWidth = pw;
  if (!nHeight) nHeight = ph;
  // temp is filled with clrMask first, so areas the picture leaves uncovered (such as icon
  // transparency) read as the mask colour and pDisabledBlt treats them as background. temp is
  // freed when the call returns.
  cMemDC temp;
  temp.Init(nWidth, nHeight);
  temp.Cls(clrMask);
  temp.PaintPicture(oPic, 0, 0, nWidth, nHeight, xSrc, ySrc, SRCCOPY, -1);
  pDisabledBlt(hdc_, xDest, yDest, nWidth, nHeight, temp.hdc(), 0, 0, clrMask, clrHighlight, clrShadow, HPALETTE());
}

// ---- pictures and icons ---------------------------------------------------------------------------------

cMemDC::Picture cMemDC::BitmapToPicture(HBITMAP hBmp, HPALETTE hPal) {
  PICTDESC d;
  d.picType = PICTYPE_BITMAP;
  d.handle = hBmp.v;
  d.hpal = hPal.v;
  Picture p;
  // TRUE gives the picture ownership of the handle. Any failing result returns null instead.
  if (OleCreatePictureIndirect(&d, TRUE, &p) != 0) return nullptr;
  return p;
}

cMemDC::Picture cMemDC::IconToPicture(HICON hIcon) {
  if (!hIcon) return nullptr;
  PICTDESC d;
  d.picType = PICTYPE_ICON;
  d.handle = hIcon.v;
  Picture p;
  if (OleCreatePictureIndirect(&d, TRUE, &p) != 0) return nullptr;
  return p;
}

// Copies the surface into a new compatible bitmap through a scratch DC. The bitmap is deselected
// before BitmapToPicture takes it, since a bitmap can be selected into only one DC.
cMemDC::Picture cMemDC::Image() const {
  if (!hdc_) return nullptr;
  HDC dc = CreateCompatibleDC(hdc_);
  HBITMAP bmp = CreateCompatibleBitmap(hdc_, Width_, Height_);
  HGDIOBJ old = SelectObject(dc, bmp);
  HPALETTE oldPal;
  if (mPalette_) {
    oldPal = SelectPalette(dc, mPalette_, FALSE);
    RealizePalette(dc);
  }
  plat::BitBlt(dc, 0, 0, Width_, Height_, hdc_, 0, 0, SRCCOPY);
  if (mPalette_) SelectPalette(dc, oldPal, FALSE);
  SelectObject(dc, old);
  DeleteDC(dc);
  return BitmapToPicture(bmp, mPalette_);
}

cMemDC::Picture cMemDC::ExtractIcon(int32_t clrMask) const {
  if (!hdc_) return nullptr;
  // A memory DC made from no DC holds a 1-bit bitmap, so maskBmp made compatible with it is
  // monochrome.
  HDC fresh = CreateCompatibleDC(HDC());
  HBITMAP maskBmp = CreateCompatibleBitmap(fresh, Width_, Height_);
  HBITMAP colourBmp = CreateCompatibleBitmap(hdc_, Width_, Height_);
  HDC maskDC = CreateCompatibleDC(HDC()), colourDC = CreateCompatibleDC(hdc_);
  HGDIOBJ oldMask = SelectObject(maskDC, maskBmp), oldColour = SelectObject(colourDC, colourBmp);
  plat::BitBlt(colourDC, 0, 0, Width_, Height_, hdc_, 0, 0, SRCCOPY);
  // Copying colour to 1-bit sets mask bits where colourDC's background equals clrMask.
  SetBkColor(colourDC, static_cast<COLORREF>(clrMask) & 0xFFFFFF);
  SetTextColor(colourDC, 0xFFFFFF);
  plat::BitBlt(maskDC, 0, 0, Width_, Height_, colourDC, 0, 0, SRCCOPY);
  // For the AND, set mask bits expand to black (the background) and clear bits to white (the text
  // colour set above). Mask-coloured pixels become black and the rest stay; black colour under a
  // set mask bit is what an icon shows as transparent.
  SetBkColor(colourDC, 0x000000);
  plat::BitBlt(colourDC, 0, 0, Width_, Height_, maskDC, 0, 0, SRCAND);
  SelectObject(maskDC, oldMask);
  SelectObject(colourDC, oldColour);
  ICONINFO info;
  info.fIcon = TRUE;
  info.hbmMask = maskBmp;
  info.hbmColor = colourBmp;
  HICON icon = CreateIconIndirect(&info);
  // CreateIconIndirect copies both bitmaps, so they and the DCs can be freed at once.
  DeleteObject(maskBmp);
  DeleteObject(colourBmp);
  DeleteDC(maskDC);
  DeleteDC(colourDC);
  DeleteDC(fresh);
  // IconToPicture gives the icon to the picture; a failed icon yields null.
  return IconToPicture(icon);
}

HBITMAP cMemDC::DetachBitmap(HBITMAP& hNewBitmap) {
  HBITMAP result;
  if (mBitmap_ && hdc_) {
    // Reselecting mOldBitmap_ frees mBitmap_ from the DC before it is returned.
    SelectObject(hdc_, mOldBitmap_);
    result = mBitmap_;
    mOldBitmap_ = HGDIOBJ();
  }
  // The displaced object is saved so that the next detach can restore it. With a null hNewBitmap,
  // the DC keeps its original object.
  if (hNewBitmap && hdc_) mOldBitmap_ = SelectObject(hdc_, hNewBitmap);
  mBitmap_ = hNewBitmap;
  return result;
}
