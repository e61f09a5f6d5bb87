// The pattern halftone renderer: the source averaged in square blocks, each
// block drawn as an output cell holding a fill pattern printed the smaller
// the brighter the block (16 sizes from 87 to 0 pixels in a 64-pixel tile).
// The pattern's dark parts take the block's mean colour (KeepColor) or near
// black, its light parts BackColor.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "platform/base/types.h"

class cDIB;

class cQuantiser {
 public:
  // Events, in their declared order.
  struct Events {
    std::function<void(int32_t pMin, int32_t pMax)> ProgressBegin;  // (0, last block row)
    std::function<void(int32_t p)> Progress;                         // block rows 0, 10, 20 ...
    std::function<void(int32_t& Tmr)> ProgressEnd;                   // elapsed milliseconds
  };
  Events events;

  cQuantiser();

  int32_t SampleSize() const { return SampleSize_; }
  void SampleSize(int32_t v) { SampleSize_ = v; }
  int32_t PixelSize() const { return PixelSize_; }
  // A different value rebuilds the luminance table.
  void PixelSize(int32_t v);
  uint32_t BackColor() const { return BackColor_; }
  void BackColor(uint32_t v) { BackColor_ = v; }
  uint32_t TransColor() const { return TransColor_; }
  void TransColor(uint32_t v) { TransColor_ = v; }
  bool KeepColor() const { return KeepColor_; }
  void KeepColor(bool v) { KeepColor_ = v; }

  // Rebuilds the luminance table from PixelSize.
  void GetPixelArr();

  // Renders the bitmap in hdcSource with the pattern bitmap in hdcPattern
  // (which may be the same DC) into dibOut at bits (24 or 32). False, with
  // dibOut left empty, when there are no whole blocks, a size is below 1,
  // the depth is another, a DC holds no bitmap, or the result cannot be made.
  bool QuantiserDIB(plat::HDC hdcSource, cDIB& dibOut, plat::HDC hdcPattern, int32_t bits);

  // Side in pixels of the pattern in tile t (87 … 0).
  uint8_t TileSize(int t) const { return tiles_[static_cast<size_t>(t)]; }
  // Column of the chosen tile in the cell-sized strip for a luminance.
  int32_t LumOffset(int y) const { return lum_[static_cast<size_t>(y)]; }

 private:
  bool MakeStrip(plat::HDC hdcPattern, cDIB& strip) const;

  int32_t SampleSize_ = 2, PixelSize_ = 8;
  uint32_t BackColor_ = 0xFFFFFF, TransColor_ = 0x28FF00;  // RGB(0, 255, 40)
  bool KeepColor_ = false;
  std::array<uint8_t, 16> tiles_{};
  std::array<int32_t, 256> lum_{};
  static constexpr int32_t kRowStep = 10;
};
