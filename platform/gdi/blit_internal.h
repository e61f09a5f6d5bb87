// The transfer engine behind BitBlt, StretchBlt, PatBlt and the DIB
// transfers, and the colour helpers AlphaBlend, GradientFill and icons share.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gdi/gdi_internal.h"
#include "platform/gdi/pixel_format.h"

namespace plat::gdi {

// Where a transfer writes: the surface, the clip in surface coordinates and
// the DC whose brush and colours apply (null: no pattern, black text on white).
struct BlitDest {
  const Surface* s = nullptr;
  const RegionData* clip = nullptr;
  const DCObj* dc = nullptr;
};

struct BlitSrc {
  const Surface* s = nullptr;
  COLORREF bkColor = 0xFFFFFF;  // the source DC's background (colour -> monochrome, D7)
};

// One transfer with any ROP3. Rectangles are in surface coordinates; negative
// extents mirror per D6. mode is the stretch mode. Returns false only for
// bad arguments (a ROP that needs a source without one).
bool Transfer(const BlitDest& d, int64_t x, int64_t y, int w, int h, const BlitSrc* src, int64_t xs,
              int64_t ys, int ws, int hs, uint32_t rop, int mode);

// Colours as 32-bit memory values B, G, R, A (0xAARRGGBB): n pixels of row y.
// Indexed pixels give their table colour, 16-bit pixels expand (D8), the
// fourth byte is 0 unless the surface is 32-bit with alpha.
void LoadColors(const Surface& s, int y, int x0, int n, uint32_t* out);

// Colour (B, G, R, A memory value) to a stored value of a surface: 32-bit keeps
// the fourth byte (0 on surfaces without alpha), 16-bit packs 5-5-5, indexed
// depths take the nearest entry (D5, cached).
class PixelPacker {
 public:
  explicit PixelPacker(const Surface& s);
  uint32_t operator()(uint32_t bgra) {
    switch (bpp_) {
      case 32: return alpha_ ? bgra : (bgra & 0xFFFFFF);
      case 24: return bgra & 0xFFFFFF;
      case 16: return pixel::Pack555(bgra);
      default: return Nearest(bgra & 0xFFFFFF);
    }
  }

 private:
  uint32_t Nearest(uint32_t rgb);
  int bpp_;
  bool alpha_;
  const Surface* s_;
  std::vector<uint32_t> cacheKey_, cacheVal_;
  // 16x16x16 cells of colour space, built on first use: the table entries
  // that can be nearest to some colour of the cell, in index order.
  std::vector<int32_t> cellStart_;
  std::vector<uint16_t> cellCount_;
  std::vector<uint8_t> candidates_;
};

using pixel::BgraToColor;
using pixel::ColorToBgra;

// Source column for destination column d under mapping M (D6).
inline int64_t MapM(int64_t d, int64_t srcExtent, int64_t dstExtent) {
  return ((2 * d + 1) * srcExtent) / (2 * dstExtent);
}

}  // namespace plat::gdi

namespace plat::gdi {

// HALFTONE shrinking (D6): box averages with exact overlap weights on a
// shrinking axis, mapping M on an enlarging or equal one. The source
// rectangle must lie inside the source. indexColors gives the colours of
// indexed pixels (nullptr for direct formats).
class HalftoneSampler {
 public:
  // Only destination positions kx0 .. kx0+nx-1 and ky0 .. ky0+ny-1 (of dw x dh)
  // are asked for.
  HalftoneSampler(const Surface& src, const uint32_t* indexColors, int sx, int sy, int64_t sw, int64_t sh,
                  int64_t dw, int64_t dh, int64_t kx0, int64_t nx, int64_t ky0, int64_t ny);
  // Averaged colours (B, G, R, A memory values) of destination row ky,
  // columns kx0 .. kx0+nx-1 in unmirrored order.
  void Row(int64_t ky, uint32_t* out);

 private:
  struct Axis {
    std::vector<int> first, count;  // per destination position: first source index, taps
    std::vector<uint32_t> weight;   // flattened tap weights
    std::vector<int> offset;        // per destination position: start in weight
    uint64_t den = 1;
  };
  static Axis Build(int64_t srcStart, int64_t srcExtent, int64_t dstExtent, int64_t k0, int64_t n);
  const Surface& src_;
  const uint32_t* indexColors_;
  template <class Acc>
  void HorizontalRow(uint64_t wrow);
  int lineLo_ = 0, lineN_ = 0, nx_ = 0;
  bool narrow_ = false;  // horizontal sums fit 32 bits
  int64_t ky0_ = 0;
  Axis ax_, ay_;
  std::vector<uint32_t> line_;
  std::vector<uint64_t> acc_;
};

}  // namespace plat::gdi
