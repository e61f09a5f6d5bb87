// Test images from pixel lists at every storage depth, read back the same
// way, and a recorder of cDIB's events.
//
// Pixel lists run top row first, left to right. Values per depth:
//   1, 4, 8 bits: palette indexes (the palette as 0xRRGGBB values);
//   16 bits: the stored 5-5-5 word; 24 bits: 0xRRGGBB; 32 bits: 0xAARRGGBB.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "image/cDIB.h"

namespace imgtest {

// Makes dib w x h at bits and stores the pixels (and the palette, loaded into
// PAL and the section's colour table; the colour mode is derived again).
// False when Create fails or the lists have the wrong length.
bool MakeImage(cDIB& dib, int32_t w, int32_t h, int32_t bits, const std::vector<uint32_t>& pixels,
               const std::vector<uint32_t>& palette = {});
// The pixels of dib in the same form (empty for an image without pixels).
std::vector<uint32_t> ReadPixels(const cDIB& dib);

// Records every event of one image as text: "DitherRow(3)", "DitherFinish",
// "LoadFinish(1)", "PaintFinish", "CreateFinish", "ColorModeChanged(4)",
// "RaiseError(text)".
class EventRecorder {
 public:
  explicit EventRecorder(cDIB& dib);
  EventRecorder(const EventRecorder&) = delete;
  EventRecorder& operator=(const EventRecorder&) = delete;
  std::vector<std::string> log;
  void Clear() { log.clear(); }
};

}  // namespace imgtest
