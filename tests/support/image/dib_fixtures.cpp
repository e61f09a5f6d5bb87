/*
 * Converts between flat pixel lists and a cDIB's stored rows at 1, 4, 8, 16, 24 and 32 bits, and
 * ties a cDIB's event callbacks to a text log. MakeImage checks the list length, creates the
 * image, loads any palette, then stores each value through WriteAt; ReadPixels walks the rows
 * through ReadAt. Both index rows by the same y through PicRow, so a list written by one reads
 * back in the same order through the other.
 */
#include "tests/support/image/dib_fixtures.h"

namespace imgtest {
namespace {

uint32_t ReadAt(const PixelRows& rows, int32_t x, int32_t y) {
  const uint8_t* row = rows.PicRow(y);
  switch (rows.bitCount) {
    // The leftmost pixel is the top bit: x = 10 reads byte 1, shifted right by 7 - 2 = 5.
    case 1: return (row[x >> 3] >> (7 - (x & 7))) & 1;
    // Even x sits in the high nibble, odd x in the low one.
    case 4: return (row[x >> 1] >> ((x & 1) ? 0 : 4)) & 15;
    case 8: return row[x];
    case 16: return static_cast<uint32_t>(row[2 * x] | (row[2 * x + 1] << 8));
    case 24: {
      const uint8_t* p = row + 3 * x;
      // Stored bytes B G R become 0xRRGGBB.
      return static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[0];
    }
    case 32: {
      const uint8_t* p = row + 4 * x;
      return static_cast<uint32_t>(p[3]) << 24 | static_cast<uint32_t>(p[2]) << 16 |
             static_cast<uint32_t>(p[1]) << 8 | p[0];
    }
    // Any other depth reads as 0, and WriteAt stores nothing for it.
    default: return 0;
  }
}

void WriteAt(const PixelRows& rows, int32_t x, int32_t y, uint32_t v) {
  uint8_t* row = rows.PicRow(y);
  switch (rows.bitCount) {
    case 1: {
      uint8_t m = static_cast<uint8_t>(0x80 >> (x & 7));
      // Only this pixel's bit is cleared and set again, so neighbours sharing the byte keep their
      // values.
      row[x >> 3] = static_cast<uint8_t>((row[x >> 3] & ~m) | ((v & 1) ? m : 0));
      break;
    }
    case 4: {
      int shift = (x & 1) ? 0 : 4;
      row[x >> 1] = static_cast<uint8_t>((row[x >> 1] & ~(15 << shift)) | ((v & 15) << shift));
      break;
    }
    case 8: row[x] = static_cast<uint8_t>(v); break;
    case 16:
      row[2 * x] = static_cast<uint8_t>(v);
      row[2 * x + 1] = static_cast<uint8_t>(v >> 8);
      break;
    case 24:
      row[3 * x] = static_cast<uint8_t>(v);
      row[3 * x + 1] = static_cast<uint8_t>(v >> 8);
      row[3 * x + 2] = static_cast<uint8_t>(v >> 16);
      break;
    case 32:
      for (int k = 0; k < 4; ++k) row[4 * x + k] = static_cast<uint8_t>(v >> (8 * k));
      break;
  }
}

}  // namespace

bool MakeImage(cDIB& dib, int32_t w, int32_t h, int32_t bits, const std::vector<uint32_t>& pixels,
               const std::vector<uint32_t>& palette) {
  // Checked before Create, so a list of the wrong length leaves dib untouched.
  if (pixels.size() != static_cast<size_t>(w) * static_cast<size_t>(h)) return false;
  if (!dib.Create(w, h, bits)) return false;
  if (!palette.empty()) {
    dib.PAL.InitializePalette(static_cast<int16_t>(palette.size()));
    for (size_t i = 0; i < palette.size(); ++i) {
      uint32_t c = palette[i];
      dib.PAL.rgbR(static_cast<uint8_t>(i), static_cast<uint8_t>(c >> 16));
      dib.PAL.rgbG(static_cast<uint8_t>(i), static_cast<uint8_t>(c >> 8));
      dib.PAL.rgbB(static_cast<uint8_t>(i), static_cast<uint8_t>(c));
    }
    // The entries are set first; then the logical palette is built, put into the image's DC, and
    // the colour mode derived again.
    dib.PAL.pvBuildLogicalPalette();
    plat::HDC dc = dib.hdc();
    dib.PAL.SetToHDC(dc);
    dib.UpdateColorMode();
  }
  PixelRows rows = dib.Rows();
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) WriteAt(rows, x, y, pixels[static_cast<size_t>(y) * w + x]);
  return true;
}

std::vector<uint32_t> ReadPixels(const cDIB& dib) {
  std::vector<uint32_t> out;
  PixelRows rows = dib.Rows();
  if (!rows) return out;
  out.reserve(static_cast<size_t>(rows.width) * rows.height);
  for (int32_t y = 0; y < rows.height; ++y)
    for (int32_t x = 0; x < rows.width; ++x) out.push_back(ReadAt(rows, x, y));
  return out;
}

EventRecorder::EventRecorder(cDIB& dib) {
  // Each handler captures this, so the recorder must outlive any event the image still fires; a
  // copy's log would never be filled.
  auto& e = dib.events;
  e.DitherRow = [this](int32_t p) { log.push_back("DitherRow(" + std::to_string(p) + ")"); };
  e.DitherFinish = [this] { log.push_back("DitherFinish"); };
  e.LoadFinish = [this](bool ok) { log.push_back(std::string("LoadFinish(") + (ok ? "1" : "0") + ")"); };
  e.PaintFinish = [this] { log.push_back("PaintFinish"); };
  e.CreateFinish = [this] { log.push_back("CreateFinish"); };
  e.ColorModeChanged = [this](int32_t& m) { log.push_back("ColorModeChanged(" + std::to_string(m) + ")"); };
  e.RaiseError = [this](const std::string& s) { log.push_back("RaiseError(" + s + ")"); };
}

}  // namespace imgtest
