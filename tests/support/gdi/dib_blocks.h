// Packed DIB blocks (the layout the clipboard and BMP files hold) and DIB
// sections with given pixels, for the tests of the clipboard and the images.
#pragma once

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "platform/gdi/gdi.h"

namespace testsupport {

// Bytes in one row of a DIB w pixels wide at bpp bits.
inline size_t DibStride(int32_t w, int bpp) { return ((static_cast<size_t>(w) * bpp + 31) / 32) * 4; }

// Overwrites the little-endian DWORD at byte `at`.
inline void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) { std::memcpy(b.data() + at, &v, 4); }

// A packed DIB built front to back: the header, then whatever the test
// appends (masks, colour table, rows).
struct DibBlock {
  std::vector<uint8_t> bytes;
  int32_t width, height;
  int bpp;

  // The header alone, headerSize bytes long: the part of a V4/V5 header past
  // the first 40 bytes is zero; a size below 40 cuts the header short.
  DibBlock(uint32_t headerSize, int32_t w, int32_t h, int bitCount, uint32_t compression = plat::BI_RGB,
           uint32_t clrUsed = 0)
      : width(w), height(h), bpp(bitCount) {
    plat::BITMAPINFOHEADER hd;
    hd.biSize = headerSize;
    hd.biWidth = w;
    hd.biHeight = h;
    hd.biBitCount = static_cast<uint16_t>(bitCount);
    hd.biCompression = compression;
    hd.biClrUsed = clrUsed;
    bytes.resize(sizeof hd);
    std::memcpy(bytes.data(), &hd, sizeof hd);
    bytes.resize(headerSize, 0);
  }

  // Appends a DWORD (a mask; a table entry 0x00RRGGBB).
  DibBlock& U32(uint32_t v) {
    bytes.resize(bytes.size() + 4);
    Put32(bytes, bytes.size() - 4, v);
    return *this;
  }
  DibBlock& Raw(std::initializer_list<uint8_t> b) {
    bytes.insert(bytes.end(), b);
    return *this;
  }
  DibBlock& Zeros(size_t n) {
    bytes.resize(bytes.size() + n, 0);
    return *this;
  }
  // Appends zero rows for the header's width, height and depth.
  DibBlock& ZeroRows() { return Zeros(DibStride(width, bpp) * static_cast<size_t>(height < 0 ? -height : height)); }
  // Writes masks from byte 40 on: the BI_BITFIELDS masks after a 40-byte
  // header, or the mask fields of a V4/V5 header.
  DibBlock& Masks(std::initializer_list<uint32_t> masks) {
    size_t at = sizeof(plat::BITMAPINFOHEADER);
    if (bytes.size() < at + 4 * masks.size()) bytes.resize(at + 4 * masks.size(), 0);
    for (uint32_t m : masks) {
      Put32(bytes, at, m);
      at += 4;
    }
    return *this;
  }
};

// A DIB section of w x h at 16, 24 or 32 bits, bottom-up and selected
// nowhere (the kind the clipboard holds), whose pixel (x, y from the top)
// stores the low bpp/8 bytes of f(x, y) (B G R A for 32 bits).
template <class F>
plat::HBITMAP DibSectionOf(int32_t w, int32_t h, int bpp, F f) {
  plat::BITMAPINFO bmi{};
  bmi.bmiHeader.biWidth = w;
  bmi.bmiHeader.biHeight = h;
  bmi.bmiHeader.biBitCount = static_cast<uint16_t>(bpp);
  void* bits = nullptr;
  plat::HBITMAP b = plat::CreateDIBSection(plat::HDC(), &bmi, plat::DIB_RGB_COLORS, &bits, plat::HANDLE(), 0);
  if (!b) return b;
  const size_t stride = DibStride(w, bpp);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      const uint32_t v = f(x, y);
      std::memcpy(static_cast<uint8_t*>(bits) + (h - 1 - y) * stride + x * (bpp / 8), &v, bpp / 8);
    }
  return b;
}

}  // namespace testsupport
