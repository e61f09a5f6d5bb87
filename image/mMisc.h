// Small shared routines: per-routine and two-dimensional pixel views, a
// file-existence test and two depth tables.
#pragma once

#include <cstdint>
#include <string>

#include "image/mDataPtr.h"

namespace mMisc {

// Binds a view of the routine's own: SavedData receives the view's current
// address, which UnmapArrayPair puts back. Nothing happens for a null view.
void MapArrayPair(ViewCell* DataArray, uint8_t*& SavedData);
// Puts SavedData back as the view's address; nothing happens when the view
// is null or SavedData is (a view that was never bound).
void UnmapArrayPair(ViewCell* DataArray, uint8_t*& SavedData);

// Fills Descriptor over DataAddress (Rows rows of Columns elements of
// ElementSize bytes; an ElementSize of 0 becomes 4 and is written back) and
// makes ArrayVariable read through it. Returns the variable's previous
// descriptor (put it back with PokeLong before returning); nullptr and nothing
// done when ArrayVariable is null.
SafeArray2D* MapArray2D(Array2DVar* ArrayVariable, SafeArray2D& Descriptor, void* DataAddress,
                        int32_t& Rows, int32_t& Columns, int32_t& ElementSize);
// Puts an array variable's previous descriptor back.
void PokeLong(Array2DVar* ArrayVariable, SafeArray2D* Value);
// Writes a 32-bit value at Address (any alignment); nothing for null.
void PokeLong(void* Address, int32_t Value);

// True when a search for Path finds a file or folder (wildcards * and ?
// count when anything matches).
bool FileExists(const std::string& Path);
// "双色调", "16色", "256色", "65K色", "24位真彩色", "32位真彩色" for 1, 4, 8,
// 16, 24, 32 bits; empty for anything else.
std::string ColorDepthName(int32_t Bits);
// Bits per pixel of a GDI+ pixel format value; -1 for an unknown value.
int32_t PixelFormatBits(int32_t Format);

}  // namespace mMisc
