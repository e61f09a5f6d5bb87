// Helpers shared by the GDI implementation files, and by gdiplus, user and
// backend. Each group names the file that implements it.
#pragma once

#include <algorithm>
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

// ---- pixel formats (pixel.cpp) -------------------------------------------
// A colour as the pixel value a surface stores (32-bit: B G R 0 per D2;
// 16-bit: 5-5-5; indexed: the nearest table entry, D5).
uint32_t ColorToPixel(const Surface& s, COLORREF c);
// A stored pixel value back as a colour (indexed: the table colour).
COLORREF PixelToColor(const Surface& s, uint32_t pixel);
uint32_t ReadPixel(const Surface& s, int x, int y);
void WritePixel(const Surface& s, int x, int y, uint32_t pixel);
// Least squared RGB distance, lowest index on ties.
int NearestIndex(const RGBQUAD* table, int count, COLORREF c);

// ---- brushes (brush.cpp) -------------------------------------------------
// The brush's pattern for surface row y, columns [x0, x1), as pixel values of
// surface s, aligned to the DC's device origin. For hatch brushes in
// TRANSPARENT background mode, opaque[i] (when given) is 0 where the
// background would show and 1 elsewhere. False for a hollow brush.
bool BrushRow(const BrushObj& b, const DCObj& dc, const Surface& s, int y, int x0, int x1,
              uint32_t* out, uint8_t* opaque);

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
