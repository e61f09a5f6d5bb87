// GDI core: device contexts, bitmaps and DIB sections, brushes, palettes,
// pixels, transfers (BitBlt, StretchBlt, PatBlt, PlgBlt, AlphaBlend,
// GradientFill, DIB transfers), icons and system colours.
#pragma once

#include <cstdint>

#include "platform/base/types.h"
#include "platform/base/unique.h"

namespace plat {

// ---- object types and stock objects --------------------------------------
inline constexpr DWORD OBJ_PEN = 1, OBJ_BRUSH = 2, OBJ_DC = 3, OBJ_METADC = 4, OBJ_PAL = 5,
                       OBJ_FONT = 6, OBJ_BITMAP = 7, OBJ_REGION = 8, OBJ_METAFILE = 9,
                       OBJ_MEMDC = 10, OBJ_EXTPEN = 11, OBJ_ENHMETADC = 12, OBJ_ENHMETAFILE = 13;

// HOLLOW_BRUSH shares NULL_BRUSH's index, so both names give the same stock object; indexes
// missing from the list have no name here.
inline constexpr int WHITE_BRUSH = 0, LTGRAY_BRUSH = 1, GRAY_BRUSH = 2, DKGRAY_BRUSH = 3,
                     BLACK_BRUSH = 4, NULL_BRUSH = 5, HOLLOW_BRUSH = 5, WHITE_PEN = 6,
                     BLACK_PEN = 7, NULL_PEN = 8, SYSTEM_FONT = 13, DEFAULT_PALETTE = 15,
                     DEFAULT_GUI_FONT = 17;

// ---- DC state values -----------------------------------------------------
inline constexpr int TRANSPARENT = 1, OPAQUE = 2;
// Binary raster operations for SetROP2, 1 to 16. The rectangle fills pass R2_COPYPEN, R2_NOT and
// R2_XORPEN themselves, whatever mode the DC holds.
inline constexpr int R2_BLACK = 1, R2_NOTMERGEPEN = 2, R2_MASKNOTPEN = 3, R2_NOTCOPYPEN = 4,
                     R2_MASKPENNOT = 5, R2_NOT = 6, R2_XORPEN = 7, R2_NOTMASKPEN = 8,
                     R2_MASKPEN = 9, R2_NOTXORPEN = 10, R2_NOP = 11, R2_MERGENOTPEN = 12,
                     R2_COPYPEN = 13, R2_MERGEPENNOT = 14, R2_MERGEPEN = 15, R2_WHITE = 16;
// The only mapping mode; SetMapMode refuses any other.
inline constexpr int MM_TEXT = 1;
// The stretch modes come in pairs: each STRETCH_ name has the same value as the older name beside
// it, so both select the same mode.
inline constexpr int BLACKONWHITE = 1, WHITEONBLACK = 2, COLORONCOLOR = 3, HALFTONE = 4,
                     STRETCH_ANDSCANS = 1, STRETCH_ORSCANS = 2, STRETCH_DELETESCANS = 3,
                     STRETCH_HALFTONE = 4;

// GetDeviceCaps indexes and values.
inline constexpr int HORZRES = 8, VERTRES = 10, BITSPIXEL = 12, PLANES = 14, NUMCOLORS = 24,
                     RASTERCAPS = 38, LOGPIXELSX = 88, LOGPIXELSY = 90, SIZEPALETTE = 104;
// Bits OR-ed together in the RASTERCAPS value of GetDeviceCaps; test them with &.
inline constexpr int RC_BITBLT = 1, RC_BANDING = 2, RC_SCALING = 4, RC_BITMAP64 = 8,
                     RC_DI_BITMAP = 0x80, RC_PALETTE = 0x100, RC_DIBTODEV = 0x200,
                     RC_STRETCHBLT = 0x800, RC_STRETCHDIB = 0x2000;

// ---- raster operations ---------------------------------------------------
inline constexpr DWORD SRCCOPY = 0x00CC0020, SRCPAINT = 0x00EE0086, SRCAND = 0x008800C6,
                       SRCINVERT = 0x00660046, SRCERASE = 0x00440328, NOTSRCCOPY = 0x00330008,
                       NOTSRCERASE = 0x001100A6, MERGECOPY = 0x00C000CA, MERGEPAINT = 0x00BB0226,
                       PATCOPY = 0x00F00021, PATPAINT = 0x00FB0A09, PATINVERT = 0x005A0049,
                       DSTINVERT = 0x00550009, BLACKNESS = 0x00000042, WHITENESS = 0x00FF0062,
                       DSna = 0x00220326, DPa = 0x00A000C9;

// ---- bitmaps --------------------------------------------------------------
inline constexpr DWORD BI_RGB = 0, BI_RLE8 = 1, BI_RLE4 = 2, BI_BITFIELDS = 3;
// Usage for the DIB calls: with DIB_RGB_COLORS the colour table holds RGBQUADs, with
// DIB_PAL_COLORS 16-bit indexes into the DC's palette.
inline constexpr UINT DIB_RGB_COLORS = 0, DIB_PAL_COLORS = 1;

// bmWidthBytes is the byte length of one row, which can exceed width times bytes per pixel; bmBits
// points at the pixels or is null.
struct BITMAP {
  LONG bmType = 0;
  LONG bmWidth = 0;
  LONG bmHeight = 0;
  LONG bmWidthBytes = 0;
  WORD bmPlanes = 0;
  WORD bmBitsPixel = 0;
  void* bmBits = nullptr;
};

// biSize defaults to 40, the size asserted below; a positive biHeight stores rows bottom-up, a
// negative one top-down.
struct BITMAPINFOHEADER {
  DWORD biSize = 40;
  LONG biWidth = 0;
  LONG biHeight = 0;
  WORD biPlanes = 1;
  WORD biBitCount = 0;
  DWORD biCompression = 0;
  DWORD biSizeImage = 0;
  LONG biXPelsPerMeter = 0;
  LONG biYPelsPerMeter = 0;
  DWORD biClrUsed = 0;
  DWORD biClrImportant = 0;
};
// The header must be exactly 40 bytes with no padding so that it matches the DIB layout when read
// or written as bytes; LONG and DWORD must both be 4 bytes for this to hold.
static_assert(sizeof(BITMAPINFOHEADER) == 40);

// The colour table (or, for BI_BITFIELDS, three DWORD masks) follows the
// header at biSize bytes; callers allocate room for as many entries as they
// pass. BITMAPINFO256 holds a full 8-bit table.
struct BITMAPINFO {
  BITMAPINFOHEADER bmiHeader;
  RGBQUAD bmiColors[1];
};
// It begins with the same header as BITMAPINFO, so its address can be passed as a BITMAPINFO* with
// room for a full 8-bit table.
struct BITMAPINFO256 {
  BITMAPINFOHEADER bmiHeader;
  RGBQUAD bmiColors[256];
};

// dsBitfields holds the three colour masks of a BI_BITFIELDS section and is zero-initialised for
// the others.
struct DIBSECTION {
  BITMAP dsBm;
  BITMAPINFOHEADER dsBmih;
  DWORD dsBitfields[3] = {};
  HANDLE dshSection;
  DWORD dsOffset = 0;
};

// ---- brushes ---------------------------------------------------------------
inline constexpr UINT BS_SOLID = 0, BS_NULL = 1, BS_HOLLOW = 1, BS_HATCHED = 2, BS_PATTERN = 3;
// Hatch styles for CreateHatchBrush and BS_HATCHED, 0 to 5.
inline constexpr int HS_HORIZONTAL = 0, HS_VERTICAL = 1, HS_FDIAGONAL = 2, HS_BDIAGONAL = 3,
                     HS_CROSS = 4, HS_DIAGCROSS = 5;

// lbHatch carries either a hatch style or a bitmap handle's value, as the comment says, so its
// meaning depends on lbStyle.
struct LOGBRUSH {
  UINT lbStyle = 0;
  COLORREF lbColor = 0;
  ULONG_PTR lbHatch = 0;  // HS_* for BS_HATCHED, the HBITMAP value for BS_PATTERN
};

// ---- pens (created by the drawing code; GetObject reports them) ------------------
struct LOGPEN {
  UINT lopnStyle = 0;
  POINT lopnWidth;  // x is the width
  COLORREF lopnColor = 0;
};

// ---- palettes ---------------------------------------------------------------
struct LOGPALETTE {
  // Only palNumEntries entries are valid; beyond the one declared here they lie in the caller's
  // own allocation.
  WORD palVersion = 0x300;
  WORD palNumEntries = 0;
  PALETTEENTRY palPalEntry[1];
};
// A logical palette record with room for 256 entries.
struct LOGPALETTE256 {
  // The same header as LOGPALETTE with a full 256-entry array, so its address can be passed where
  // a LOGPALETTE* is taken, with palNumEntries up to 256.
  WORD palVersion = 0x300;
  WORD palNumEntries = 0;
  PALETTEENTRY palPalEntry[256];
};

// ---- alpha blending and gradients -------------------------------------------
inline constexpr BYTE AC_SRC_OVER = 0, AC_SRC_ALPHA = 1;
// The defaults blend source over destination with constant alpha 255 (fully opaque) and no
// per-pixel alpha; AlphaFormat AC_SRC_ALPHA adds the source's own alpha channel.
struct BLENDFUNCTION {
  BYTE BlendOp = AC_SRC_OVER;
  BYTE BlendFlags = 0;
  BYTE SourceConstantAlpha = 255;
  BYTE AlphaFormat = 0;
};

using COLOR16 = uint16_t;
// Each colour channel is 16 bits wide, 0 to 0xFFFF.
struct TRIVERTEX {
  LONG x = 0;
  LONG y = 0;
  COLOR16 Red = 0, Green = 0, Blue = 0, Alpha = 0;
};
// Indexes into the vertex array: the defaults 0 and 1 make the first two vertices the opposite
// corners.
struct GRADIENT_RECT {
  ULONG_PTR UpperLeft = 0;
  ULONG_PTR LowerRight = 1;
};
// H: the colour changes along x, from the left vertex's colour to the right one's; V: along y.
inline constexpr ULONG_PTR GRADIENT_FILL_RECT_H = 0, GRADIENT_FILL_RECT_V = 1;

// ---- icons -------------------------------------------------------------------
struct ICONINFO {
  // fIcon TRUE makes an icon, FALSE a cursor whose hotspot is xHotspot and yHotspot.
  BOOL fIcon = TRUE;
  DWORD xHotspot = 0;
  DWORD yHotspot = 0;
  HBITMAP hbmMask;
  HBITMAP hbmColor;
};
// DI_NORMAL is DI_MASK | DI_IMAGE, both passes.
inline constexpr UINT DI_MASK = 1, DI_IMAGE = 2, DI_NORMAL = 3;

// ---- device contexts ----------------------------------------------------------
HDC CreateCompatibleDC(HDC dc);
BOOL DeleteDC(HDC dc);
// The handle returned is the object of the same kind that was selected before.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ obj);
HGDIOBJ GetCurrentObject(HDC dc, UINT type);
// Writes BITMAP or DIBSECTION (bitmaps), LOGPEN (pens), LOGBRUSH, LOGFONT,
// WORD entry count (palettes); returns the bytes written, 0 on failure. With
// a null buffer returns the size of the full structure.
int GetObject(HGDIOBJ obj, int size, void* buffer);
DWORD GetObjectType(HGDIOBJ obj);
// A separate overload because HDC is a distinct handle type here.
DWORD GetObjectType(HDC dc);
HGDIOBJ GetStockObject(int index);
BOOL DeleteObject(HGDIOBJ obj);
int GetDeviceCaps(HDC dc, int index);

COLORREF SetBkColor(HDC dc, COLORREF c);
COLORREF GetBkColor(HDC dc);
COLORREF SetTextColor(HDC dc, COLORREF c);
COLORREF GetTextColor(HDC dc);
int SetBkMode(HDC dc, int mode);
int GetBkMode(HDC dc);
int SetROP2(HDC dc, int rop2);
int GetROP2(HDC dc);
int SetMapMode(HDC dc, int mode);  // only MM_TEXT; other modes fail (0)
int GetMapMode(HDC dc);
int SetStretchBltMode(HDC dc, int mode);
int GetStretchBltMode(HDC dc);
BOOL SetViewportOrgEx(HDC dc, int x, int y, POINT* old);
BOOL GetViewportOrgEx(HDC dc, POINT* org);
BOOL OffsetViewportOrgEx(HDC dc, int dx, int dy, POINT* old);

// ---- bitmaps ------------------------------------------------------------------
HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* bmi, UINT usage, void** bits, HANDLE section,
                         DWORD offset);
HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
UINT GetDIBColorTable(HDC dc, UINT start, UINT count, RGBQUAD* colors);
UINT SetDIBColorTable(HDC dc, UINT start, UINT count, const RGBQUAD* colors);
int GetDIBits(HDC dc, HBITMAP bmp, UINT start, UINT lines, void* bits, BITMAPINFO* bmi, UINT usage);
int SetDIBits(HDC dc, HBITMAP bmp, UINT start, UINT lines, const void* bits, const BITMAPINFO* bmi,
              UINT usage);
int StretchDIBits(HDC dc, int xDest, int yDest, int wDest, int hDest, int xSrc, int ySrc, int wSrc,
                  int hSrc, const void* bits, const BITMAPINFO* bmi, UINT usage, DWORD rop);
int SetDIBitsToDevice(HDC dc, int xDest, int yDest, DWORD w, DWORD h, int xSrc, int ySrc,
                      UINT startScan, UINT lines, const void* bits, const BITMAPINFO* bmi,
                      UINT usage);

COLORREF GetPixel(HDC dc, int x, int y);
COLORREF SetPixel(HDC dc, int x, int y, COLORREF c);
BOOL SetPixelV(HDC dc, int x, int y, COLORREF c);

// ---- brushes --------------------------------------------------------------------
HBRUSH CreateSolidBrush(COLORREF c);
HBRUSH CreateHatchBrush(int hatch, COLORREF c);
HBRUSH CreateBrushIndirect(const LOGBRUSH* lb);
HBRUSH CreatePatternBrush(HBITMAP bmp);

// ---- palettes ---------------------------------------------------------------------
HPALETTE CreatePalette(const LOGPALETTE* lp);
UINT GetPaletteEntries(HPALETTE pal, UINT start, UINT count, PALETTEENTRY* entries);
UINT GetNearestPaletteIndex(HPALETTE pal, COLORREF c);  // CLR_INVALID on failure
HPALETTE CreateHalftonePalette(HDC dc);
UINT GetSystemPaletteEntries(HDC dc, UINT start, UINT count, PALETTEENTRY* entries);
HPALETTE SelectPalette(HDC dc, HPALETTE pal, BOOL forceBackground);
UINT RealizePalette(HDC dc);  // GDI_ERROR (0xFFFFFFFF) for a bad DC

// ---- transfers ---------------------------------------------------------------------
BOOL BitBlt(HDC dst, int x, int y, int w, int h, HDC src, int xs, int ys, DWORD rop);
BOOL StretchBlt(HDC dst, int x, int y, int w, int h, HDC src, int xs, int ys, int ws, int hs,
                DWORD rop);
// The pattern of PATCOPY, PATINVERT and the other pattern rops is the DC's selected brush.
BOOL PatBlt(HDC dc, int x, int y, int w, int h, DWORD rop);
// Quarter and half turns (and mirrors) only: the three points must make an
// axis-aligned parallelogram of the source's size; no mask.
BOOL PlgBlt(HDC dst, const POINT* points, HDC src, int xs, int ys, int ws, int hs, HBITMAP mask,
            int xm, int ym);
BOOL AlphaBlend(HDC dst, int x, int y, int w, int h, HDC src, int xs, int ys, int ws, int hs,
                BLENDFUNCTION fn);
BOOL GdiAlphaBlend(HDC dst, int x, int y, int w, int h, HDC src, int xs, int ys, int ws, int hs,
                   BLENDFUNCTION fn);
BOOL GradientFill(HDC dc, const TRIVERTEX* vertices, ULONG_PTR nVertices, const void* mesh,
                  ULONG_PTR nMesh, ULONG_PTR mode);

// ---- icons ---------------------------------------------------------------------------
HICON CreateIconIndirect(const ICONINFO* info);
BOOL GetIconInfo(HICON icon, ICONINFO* info);
BOOL DrawIconEx(HDC dc, int x, int y, HICON icon, int w, int h, UINT step, HBRUSH flicker,
                UINT flags);
BOOL DestroyIcon(HICON icon);
BOOL DestroyCursor(HCURSOR cursor);

// ---- system colours --------------------------------------------------------------------
inline constexpr int COLOR_SCROLLBAR = 0, COLOR_BACKGROUND = 1, COLOR_DESKTOP = 1,
                     COLOR_ACTIVECAPTION = 2, COLOR_INACTIVECAPTION = 3, COLOR_MENU = 4,
                     COLOR_WINDOW = 5, COLOR_WINDOWFRAME = 6, COLOR_MENUTEXT = 7,
                     COLOR_WINDOWTEXT = 8, COLOR_CAPTIONTEXT = 9, COLOR_ACTIVEBORDER = 10,
                     COLOR_INACTIVEBORDER = 11, COLOR_APPWORKSPACE = 12, COLOR_HIGHLIGHT = 13,
                     COLOR_HIGHLIGHTTEXT = 14, COLOR_BTNFACE = 15, COLOR_3DFACE = 15,
                     COLOR_BTNSHADOW = 16, COLOR_3DSHADOW = 16, COLOR_GRAYTEXT = 17,
                     COLOR_BTNTEXT = 18, COLOR_INACTIVECAPTIONTEXT = 19, COLOR_BTNHIGHLIGHT = 20,
                     COLOR_3DHIGHLIGHT = 20, COLOR_3DDKSHADOW = 21, COLOR_3DLIGHT = 22,
                     COLOR_INFOTEXT = 23, COLOR_INFOBK = 24, COLOR_HOTLIGHT = 26,
                     COLOR_GRADIENTACTIVECAPTION = 27, COLOR_GRADIENTINACTIVECAPTION = 28,
                     COLOR_MENUHILIGHT = 29, COLOR_MENUBAR = 30;

// ---- owners (platform/base/unique.h) ------------------------------------------------------
// Unique<H> deletes GDI objects with DeleteObject, memory DCs with DeleteDC
// and icons and cursors with DestroyIcon.
template <class H>
struct GdiObjectCloser {
  // DeleteObject's result is ignored; a close cannot report failure.
  static void Close(H h) { DeleteObject(HGDIOBJ(h)); }
};
// One specialisation per handle type, so Unique of any of these handles picks DeleteObject.
template <> struct Closer<HGDIOBJ> : GdiObjectCloser<HGDIOBJ> {};
template <> struct Closer<HBITMAP> : GdiObjectCloser<HBITMAP> {};
template <> struct Closer<HPEN> : GdiObjectCloser<HPEN> {};
template <> struct Closer<HBRUSH> : GdiObjectCloser<HBRUSH> {};
template <> struct Closer<HFONT> : GdiObjectCloser<HFONT> {};
template <> struct Closer<HRGN> : GdiObjectCloser<HRGN> {};
template <> struct Closer<HPALETTE> : GdiObjectCloser<HPALETTE> {};
template <>
struct Closer<HDC> {
  // Only for DCs owned by the program; a DC that a window lends out is not released this way.
  static void Close(HDC h) { DeleteDC(h); }
};
template <>
struct Closer<HICON> {
  // Icons go through DestroyIcon instead of DeleteObject.
  static void Close(HICON h) { DestroyIcon(h); }
};

}  // namespace plat
