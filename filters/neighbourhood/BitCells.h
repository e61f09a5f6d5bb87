// One byte per pixel of a 1-bit image: the working copy of the morphology
// and thinning members. Rows keep the storage order and include the padding
// bits (widthBytes x 8 cells each).
#pragma once

#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "image/mDataPtr.h"

namespace filt {

class BitCells {
 public:
  // Unpacks every row of src; empty (false) when the memory cannot be had.
  explicit BitCells(const PixelRows& src);
  explicit operator bool() const { return data_ != nullptr; }
  uint8_t* Row(int32_t r) { return data_.get() + static_cast<size_t>(r) * S; }
  const uint8_t* Row(int32_t r) const { return data_.get() + static_cast<size_t>(r) * S; }
  uint8_t* data() { return data_.get(); }
  // Packs the low bit of every cell back into dst (same geometry as src).
  void Pack(const PixelRows& dst) const;

  size_t S = 0;  // cells per row
  int32_t H = 0;
  size_t size() const { return S * static_cast<size_t>(H); }

 private:
  std::unique_ptr<uint8_t[]> data_;
};

// The deletion table of the two-pass thinning: 256 entries 0 or 1 from the
// 32 bytes of resource 444 of type "CUSTOM", most significant bit first.
// False when the resource is missing or not 32 bytes long.
bool LoadThinTable(uint8_t (&table)[256]);
// Where the 32 bytes come from (the resource by default); tests swap it.
using ThinSource = std::vector<uint8_t> (*)();
extern ThinSource g_thinSource;

}  // namespace filt
