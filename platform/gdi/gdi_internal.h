// Private to platform/gdi: what the GDI implementation files share beyond
// gdi_shared.h. Each group names the file that implements it.
#pragma once

#include <memory>

#include "platform/gdi/gdi_shared.h"

namespace plat::gdi {

// ---- objects (dc.cpp) ------------------------------------------------------------
// The stock 1x1 monochrome bitmap (HBITMAP value).
uint32_t StockBitmap();

// ---- bitmaps (bitmap.cpp) ----------------------------------------------------------
// A private deep copy (pattern brushes, icons); nullptr when out of memory.
std::shared_ptr<BitmapObj> CopyBitmap(const BitmapObj& b);
// Registers a bitmap and returns its handle.
HBITMAP AddBitmap(std::unique_ptr<BitmapObj> b);

// ---- rows of pixels (pixel.cpp) ------------------------------------------------------
// A monochrome DDB: 1 bit per pixel without a colour table (D7).
inline bool IsMonoDDB(const Surface& s) { return s.bpp == 1 && s.colorTable.empty(); }
// n stored pixel values of row y from column x0 (32-bit surfaces without
// alpha read 0 in the fourth byte); StoreRow writes them back.
void LoadRow(const Surface& s, int y, int x0, int n, uint32_t* out);
void StoreRow(const Surface& s, int y, int x0, int n, const uint32_t* in);
// Fills n pixels of row y from column x0 with one stored value.
void FillRow(const Surface& s, int y, int x0, int n, uint32_t pixel);

// ---- brushes (brush.cpp) -------------------------------------------------
// The brush's pattern for surface row y, columns [x0, x1), as pixel values of
// surface s, aligned to the DC's device origin. For hatch brushes in
// TRANSPARENT background mode, opaque[i] (when given) is 0 where the
// background would show and 1 elsewhere. False for a hollow brush.
bool BrushRow(const BrushObj& b, const DCObj& dc, const Surface& s, int y, int x0, int x1,
              uint32_t* out, uint8_t* opaque);

// ---- clipping (region.cpp) -------------------------------------------------------
// Makes a copy of r (device coordinates) the DC's clip region, or removes
// clipping when r is null; returns the type of the region selected
// (SIMPLEREGION for none). SelectObject of a region and SelectClipRgn use it.
int SelectClipRegion(DCObj& dc, const RegionData* r);

}  // namespace plat::gdi
