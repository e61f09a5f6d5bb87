// Private to platform/gdi: the transfer engine behind BitBlt, StretchBlt,
// PatBlt and the DIB transfers (blit.cpp), the colour conversions between
// surfaces (convert.cpp) and HALFTONE sampling (stretch.cpp), shared with
// AlphaBlend, GradientFill, PlgBlt and icons.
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

// What a ROP3 code reads: its index byte (bits 16-23) and whether the result
// depends on the source and on the pattern.
struct RopUse {
  uint32_t index;
  bool source, pattern;
};
constexpr RopUse RopUses(uint32_t rop) {
  const uint32_t idx = (rop >> 16) & 0xFF;
  return RopUse{idx, (((idx >> 2) ^ idx) & 0x33) != 0, (((idx >> 4) ^ idx) & 0x0F) != 0};
}

// The part of [x0, x1) x [y0, y1) (surface coordinates, any 64-bit values)
// inside the bounds of the clip; false when there is none.
inline bool VisibleRect(const RegionData& clip, int64_t x0, int64_t y0, int64_t x1, int64_t y1, RECT& out) {
  if (clip.rects.empty()) return false;
  const RECT box = RegionBox(clip);
  out.left = static_cast<LONG>(std::max<int64_t>(x0, box.left));
  out.top = static_cast<LONG>(std::max<int64_t>(y0, box.top));
  out.right = static_cast<LONG>(std::min<int64_t>(x1, box.right));
  out.bottom = static_cast<LONG>(std::min<int64_t>(y1, box.bottom));
  return out.left < out.right && out.top < out.bottom;
}

// One transfer with any ROP3. Rectangles are in surface coordinates; negative
// extents mirror per D6. mode is the stretch mode. Returns false only for
// bad arguments (a ROP that needs a source without one).
bool Transfer(const BlitDest& d, int64_t x, int64_t y, int w, int h, const BlitSrc* src, int64_t xs,
              int64_t ys, int ws, int hs, uint32_t rop, int mode);

// ---- colour conversion (convert.cpp) ----------------------------------------------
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

// Source stored values (as LoadRow gives them) to destination stored values,
// per D2, D5, D7 and D8.
struct Converter {
  bool direct = false;    // source 16/24/32: values go through LoadColors first
  bool identity = false;  // stored values carry over unchanged
  bool toMono = false;    // destination is a monochrome DDB: colour == source bk -> 1
  uint32_t srcBk = 0;     // source background as B, G, R
  uint32_t lut[256] = {};     // indexed sources: stored destination value
  uint32_t colors[256] = {};  // indexed sources: colour (B, G, R, 0)

  // dstDC gives the text and background colours of monochrome sources.
  Converter(const Surface& src, COLORREF srcBk, const Surface& dst, const DCObj* dstDC, PixelPacker& pack);
  Converter() = default;
  // A colour (LoadColors value) of a direct source as a destination value.
  uint32_t Color(PixelPacker& pack, uint32_t col) const {
    if (toMono) return (col & 0xFFFFFF) == srcBk ? 1 : 0;
    return pack(col);
  }
  // The same over n colours in place.
  void Colors(PixelPacker& pack, uint32_t* v, int n) const {
    if (toMono) {
      for (int i = 0; i < n; ++i) v[i] = (v[i] & 0xFFFFFF) == srcBk ? 1 : 0;
    } else {
      for (int i = 0; i < n; ++i) v[i] = pack(v[i]);
    }
  }
  // Stored values of an indexed source in place.
  void Values(uint32_t* v, int n) const {
    for (int i = 0; i < n; ++i) v[i] = lut[v[i] & 0xFF];
  }
};

// The source rectangle (inside the source) converted to destination stored
// values, rows top first.
std::vector<uint32_t> ConvertedRect(const Surface& ss, COLORREF srcBk, const Surface& ds, const DCObj* dstDC, int sx,
                                    int sy, int sw, int sh);

// Source column for destination column d under mapping M (D6).
inline int64_t MapM(int64_t d, int64_t srcExtent, int64_t dstExtent) {
  return ((2 * d + 1) * srcExtent) / (2 * dstExtent);
}

// The pixels of one source row at the n columns a mapping picks (monotonic,
// either direction), with working memory bounded by n: the columns' span is
// read in one go while it is not much wider than n, pixel by pixel beyond.
class MappedRow {
 public:
  // Colours (as LoadColors gives them).
  void Colors(const Surface& s, int y, const int* cols, int n, uint32_t* out);
  // Stored values (as LoadRow gives them).
  void Values(const Surface& s, int y, const int* cols, int n, uint32_t* out);

 private:
  template <bool kColors>
  void Load(const Surface& s, int y, const int* cols, int n, uint32_t* out);
  std::vector<uint32_t> line_;
};

// ---- HALFTONE (stretch.cpp) -----------------------------------------------------------
// HALFTONE shrinking (D6): box averages with exact overlap weights on a
// shrinking axis, mapping M on an enlarging or equal one. The source
// rectangle must lie inside the source. indexColors gives the colours of
// indexed pixels (nullptr for direct formats). Working memory is bounded by
// the destination size, whatever the source size.
class HalftoneSampler {
 public:
  // Only destination positions kx0 .. kx0+nx-1 and ky0 .. ky0+ny-1 (of dw x dh)
  // are asked for.
  HalftoneSampler(const Surface& src, const uint32_t* indexColors, int64_t sx, int64_t sy, int64_t sw, int64_t sh,
                  int64_t dw, int64_t dh, int64_t kx0, int64_t nx, int64_t ky0, int64_t ny);
  // Averaged colours (B, G, R, A memory values) of destination row ky,
  // columns kx0 .. kx0+nx-1 in unmirrored order.
  void Row(int64_t ky, uint32_t* out);

 private:
  // The source pixels one destination position covers along an axis:
  // count pixels from first; the first and the last weigh their overlap,
  // every pixel between them its whole extent.
  struct Taps {
    int64_t first = 0, count = 1;
    uint32_t wFirst = 1, wInner = 1, wLast = 1;
    uint64_t Weight(int64_t i) const { return i == 0 ? wFirst : (i == count - 1 ? wLast : wInner); }
  };
  struct Axis {
    std::vector<Taps> taps;
    uint64_t den = 1;  // the weights of one position add up to this
  };
  static Axis Build(int64_t srcStart, int64_t srcExtent, int64_t dstExtent, int64_t k0, int64_t n);
  void AddWide(int y, uint64_t wrow);
  // Colours of n pixels of source row y from x0.
  void Fetch(int y, int64_t x0, int64_t n, uint32_t* out);
  // Channel sums (B, G, R, A) of the colours of source row y, columns [a, b).
  void SumRange(int y, int64_t a, int64_t b, uint64_t sums[4]);

  const Surface& src_;
  const uint32_t* indexColors_;
  int nx_ = 0;
  int64_t ky0_ = 0;
  Axis ax_, ay_;
  // The source columns the visible destination covers: read whole into
  // line_ when they are few, range by range otherwise.
  int64_t lineLo_ = 0, lineN_ = 0;
  bool wide_ = false;
  std::vector<uint32_t> line_, weights_;
  std::vector<uint64_t> acc_;
  // Narrow line: per source column, the rows of one destination row added
  // first (inner rows unweighted, as they all weigh the same), then the
  // columns weighed once per destination row.
  std::vector<uint32_t> inner_;
  std::vector<uint64_t> col_;
  int raw_ = 0;  // bytes a pixel when rows are added as stored (24, 32 bits)
  // Rows added as stored whose column sums fit 32 bits (255 x the vertical
  // denominator): the inner rows summed in 16 bits, up to 257 at a time.
  bool raw32_ = false;
  std::vector<uint16_t> sum16_;
  std::vector<uint32_t> col32_;
  void AddColumnsWeighted(int y, uint64_t w, bool first);
  void AddColumnsInner(int y);
  void FlushInner(uint64_t wInner);
  void ColumnsRaw32(const Taps& ty);
  // acc_ from the column sums of the line (col_ or col32_).
  template <class Sum>
  void WeighColumnsOf(const Sum* cols);
};

}  // namespace plat::gdi
