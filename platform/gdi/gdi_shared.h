// The side of platform/gdi that the other platform libraries build on
// (gdiplus draws into DC surfaces, user makes window DCs over backing stores,
// backend presents them): DC and bitmap lookup, surfaces and clips, pixel
// values, system colours and regions. Shared inside platform/ only: nothing
// above platform/ includes it (the program uses gdi.h). Each group names the
// file that implements it.
#pragma once

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/gdi/gdi_objects.h"

namespace plat::gdi {

// ---- objects and device contexts (dc.cpp) --------------------------------
DCObj* GetDCObj(HDC dc);
BitmapObj* GetBitmapObj(HBITMAP bmp);
// The surface a DC draws on (its selected bitmap, or a window's backing
// store); nullptr when there is none.
Surface* DCSurface(DCObj* dc);
// What logical coordinates are shifted by to become surface coordinates:
// the device origin plus the viewport origin.
POINT DCOffset(const DCObj* dc);
// The effective clip in surface coordinates: the surface bounds, the system
// clip of window DCs and the DC's own clip region (shifted by deviceOrigin).
RegionData DCClip(DCObj* dc);
// Selects the default objects into a new DC (BLACK_PEN, WHITE_BRUSH,
// DEFAULT_GUI_FONT, DEFAULT_PALETTE and, for memory DCs, the stock 1x1
// monochrome bitmap); window DCs created elsewhere call it too.
void InitDCDefaults(DCObj& dc);
// Drops the DC's hold on its selected objects (before the DC goes away), so
// that they may be deleted.
void ReleaseDCObjects(DCObj& dc);
// The screen size GetDeviceCaps reports (the backend sets it; 1024 x 768 until then).
void SetScreenSize(int width, int height);
SIZE ScreenSize();

// ---- bitmaps (bitmap.cpp) -------------------------------------------------
// Zero-filled pixel memory of the given depth (1/4/8/16/24/32). Fails (nullptr,
// ERROR_NOT_ENOUGH_MEMORY) when a side is 0 or less, when stride x height
// exceeds 2^31 - 1 bytes, or when allocation fails. Indexed depths get a
// table of 2^bpp black entries; Kind::Monochrome gets no table.
std::unique_ptr<BitmapObj> MakeBitmap(int width, int height, int bpp, bool topDown,
                                      BitmapObj::Kind kind);

// ---- pixel values (pixel.cpp) --------------------------------------------
// A colour as the pixel value a surface stores (32-bit: B G R 0 per D2;
// 16-bit: 5-5-5; indexed: the nearest table entry, D5).
uint32_t ColorToPixel(const Surface& s, COLORREF c);
// A stored pixel value back as a colour (indexed: the table colour).
COLORREF PixelToColor(const Surface& s, uint32_t pixel);
uint32_t ReadPixel(const Surface& s, int x, int y);
void WritePixel(const Surface& s, int x, int y, uint32_t pixel);
// Least squared RGB distance, lowest index on ties.
int NearestIndex(const RGBQUAD* table, int count, COLORREF c);

// ---- system colours (syscolor.cpp) ------------------------------------------
// Colour n of the fixed system table (D22); 0 for an index outside 0..30.
COLORREF SysColor(int index);
// Tests replace entries of the table.
void SetSysColorForTest(int index, COLORREF c);

// ---- regions (region.cpp) -------------------------------------------------
// Rectangles are kept banded: sorted by top then left, rectangles of one band
// share top and bottom, and none overlap.
RegionData RegionFromRect(const RECT& r);  // corners normalised; empty when degenerate
RegionData CombineRegions(const RegionData& a, const RegionData& b, int mode);  // RGN_AND 1 .. RGN_COPY 5
void OffsetRegion(RegionData& r, int dx, int dy);
bool RegionContains(const RegionData& r, int x, int y);
RECT RegionBox(const RegionData& r);
int RegionType(const RegionData& r);  // NULLREGION 1, SIMPLEREGION 2, COMPLEXREGION 3

// Calls fn(xa, xb) for every part [xa, xb) of the span [x0, x1) of row y that
// lies inside the region, left to right.
template <class F>
void ForEachSpan(const RegionData& r, int y, int x0, int x1, F&& fn) {
  for (const RECT& rc : r.rects) {
    if (rc.top > y) break;
    if (y >= rc.bottom) continue;
    int a = std::max<int>(x0, rc.left), b = std::min<int>(x1, rc.right);
    if (a < b) fn(a, b);
  }
}

}  // namespace plat::gdi
