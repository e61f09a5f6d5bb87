// Binary morphology of 1-bit images with a 3 x 3 element, on a working copy
// of one byte per pixel; and the working copy itself.
#include "filters/neighbourhood/cDIBFilter_morph_binary.h"

#include <algorithm>
#include <cstring>

#include "filters/frame/FilterFrame.h"
#include "filters/neighbourhood/BitCells.h"

namespace filt {

namespace {
// Cell k of byte v: bit 7 - k.
struct UnpackTable {
  // t[v] holds the eight cells of byte v, most significant bit first; for example 0xA0 unpacks to
  // 1, 0, 1, 0, 0, 0, 0, 0.
  uint8_t t[256][8];
  UnpackTable() {
    for (int v = 0; v < 256; ++v)
      for (int k = 0; k < 8; ++k) t[v][k] = static_cast<uint8_t>(v >> (7 - k) & 1);
  }
};
}  // namespace

BitCells::BitCells(const PixelRows& src) {
  if (!src) return;
  static const UnpackTable u;
  // Each stored byte gives eight cells, so a row has stride * 8 cells, padding bits included. A
  // failed allocation leaves data_ empty, which Morph tests before use.
  S = static_cast<size_t>(src.stride) * 8;
  H = src.height;
  data_.reset(new (std::nothrow) uint8_t[size()]);
  if (!data_) return;
  for (int32_t r = 0; r < H; ++r) {
    const uint8_t* s = src.Row(r);
    uint8_t* d = Row(r);
    for (int64_t b = 0; b < src.stride; ++b) std::memcpy(d + 8 * b, u.t[s[b]], 8);
  }
}

void BitCells::Pack(const PixelRows& dst) const {
  for (int32_t r = 0; r < H; ++r) {
    const uint8_t* s = Row(r);
    uint8_t* d = dst.Row(r);
    for (int64_t b = 0; b < dst.stride; ++b, s += 8) {
      uint8_t v = 0;
      // Only the low bit of each cell is packed, with cell 0 going into the most significant bit,
      // which reverses the constructor's unpacking.
      for (int k = 0; k < 8; ++k) v = static_cast<uint8_t>(v << 1 | (s[k] & 1));
      d[b] = v;
    }
  }
}

}  // namespace filt

namespace {

enum class Op { Erode, Dilate };

// One pass over the range of the element's kind: work is rewritten from
// prev (work's state before the pass).
void MorphPass(filt::BitCells& work, const uint8_t* prev, int32_t W, int32_t H, int32_t pStyle,
               const std::vector<ptrdiff_t>& cells, Op op, uint8_t BI) {
  // With BI 0 the background is 1, and with BI 1 it is 0.
  const uint8_t WI = static_cast<uint8_t>(BI >= 1 ? BI - 1 : 1);
  const ptrdiff_t S = static_cast<ptrdiff_t>(work.S);
  const bool erode = op == Op::Erode;
  // "All cells black" (erosion) or "any cell black" (dilation).
  auto rule = [&](const uint8_t* p, const ptrdiff_t* off, size_t n) {
    if (erode) {
      for (size_t i = 0; i < n; ++i)
        if (p[off[i]] != BI) return WI;
      return BI;
    }
    for (size_t i = 0; i < n; ++i)
      if (p[off[i]] == BI) return BI;
    return WI;
  };
  // Styles 0 and 1 use three cells in a line: d = 1 horizontally, or one stride vertically. The
  // first and last column (style 0) or row (style 1) are not written and keep their values, since
  // prev is a copy of work.
  if (pStyle == 0 || pStyle == 1) {
    const ptrdiff_t d = pStyle == 0 ? 1 : S;
    const int32_t r0 = pStyle == 0 ? 0 : 1, r1 = pStyle == 0 ? H - 1 : H - 2;
    const int32_t c0 = pStyle == 0 ? 1 : 0, c1 = pStyle == 0 ? W - 2 : W - 1;
    for (int32_t r = r0; r <= r1; ++r) {
      const uint8_t* p = prev + r * S;
      uint8_t* o = work.Row(r);
      if (erode)
        for (int32_t x = c0; x <= c1; ++x)
          o[x] = (p[x - d] == BI) & (p[x] == BI) & (p[x + d] == BI) ? BI : WI;
      else
        for (int32_t x = c0; x <= c1; ++x)
          o[x] = (p[x - d] == BI) | (p[x] == BI) | (p[x + d] == BI) ? BI : WI;
    }
    return;
  }
  // Style 2 rewrites only interior cells, applying the rule to the listed offsets. The centre
  // counts only when its cell was selected.
  for (int32_t r = 1; r <= H - 2; ++r) {
    const uint8_t* p = prev + r * S;
    uint8_t* o = work.Row(r);
    for (int32_t x = 1; x <= W - 2; ++x) o[x] = rule(p + x, cells.data(), cells.size());
  }
}

bool Morph(cDIBFilterBase& f, cDIB& DIB, int32_t pStyle, const cDIBFilter_morph_binary::MorphCells& cellsIn, uint8_t BI,
           Op first, bool second) {
  if (!filt::HasBits(DIB) || DIB.ColorBit() != 1) return false;
  cDIBFilterBase::Run run(f);
  run.Begin(0, 3);
  const PixelRows rows = DIB.Rows();
  filt::BitCells work(rows);
  if (!work) return false;  // the image untouched; the run raises ProgressEnd
  // Progress is raised to 1 after unpacking, 2 after the passes and 3 after packing, within the
  // range 0 .. 3.
  f.RaiseProgress(1);
  const int32_t W = DIB.Width(), H = DIB.Height();
  const ptrdiff_t S = static_cast<ptrdiff_t>(work.S);
  // Cell 3r + c: (r - 1) rows below and (c - 1) columns right, as displayed;
  // storage rows run upwards.
  std::vector<ptrdiff_t> cells;
  // For example k = 5 (middle row, right) gives offset 1, and k = 0 gives S - 1.
  if (pStyle == 2)
    for (int k = 0; k < 9; ++k)
      if (cellsIn[static_cast<size_t>(k)] != 0) cells.push_back((1 - k / 3) * S + (k % 3 - 1));
  // Style 2 with no selected cell, or any other style, runs no pass: the image is repacked
  // unchanged and true is returned.
  const bool active = pStyle == 0 || pStyle == 1 || (pStyle == 2 && !cells.empty());
  if (active) {
    std::unique_ptr<uint8_t[]> prev(new (std::nothrow) uint8_t[work.size()]);
    if (!prev) return false;
    // Opening is erosion then dilation, and closing is dilation then erosion. prev is refreshed
    // before each pass, so a pass reads only the state left by the one before.
    const Op ops[2] = {first, first == Op::Erode ? Op::Dilate : Op::Erode};
    for (int i = 0; i < (second ? 2 : 1); ++i) {
      std::memcpy(prev.get(), work.data(), work.size());
      MorphPass(work, prev.get(), W, H, pStyle, cells, ops[i], BI);
    }
  }
  f.RaiseProgress(2);
  work.Pack(rows);
  f.RaiseProgress(3);
  run.End();
  return true;
}

}  // namespace

bool cDIBFilter_morph_binary::腐蚀运算(cDIB& DIB, int32_t pStyle, const MorphCells& pStyle2, uint8_t BlackIndex) {
  return Morph(fr, DIB, pStyle, pStyle2, BlackIndex, Op::Erode, false);
}
bool cDIBFilter_morph_binary::膨胀运算(cDIB& DIB, int32_t pStyle, const MorphCells& pStyle2, uint8_t BlackIndex) {
  return Morph(fr, DIB, pStyle, pStyle2, BlackIndex, Op::Dilate, false);
}
bool cDIBFilter_morph_binary::开运算(cDIB& DIB, int32_t pStyle, const MorphCells& pStyle2, uint8_t BlackIndex) {
  return Morph(fr, DIB, pStyle, pStyle2, BlackIndex, Op::Erode, true);
}
bool cDIBFilter_morph_binary::闭运算(cDIB& DIB, int32_t pStyle, const MorphCells& pStyle2, uint8_t BlackIndex) {
  return Morph(fr, DIB, pStyle, pStyle2, BlackIndex, Op::Dilate, true);
}
