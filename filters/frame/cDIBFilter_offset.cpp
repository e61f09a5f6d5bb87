// Offset (OffsetXY) and shear (切变) inside the process rectangle.
#include "filters/frame/cDIBFilter_offset.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "filters/frame/FilterFrame.h"

namespace {

// Source index of destination position p for a shift by o over n positions:
// fill: -1 when it falls outside; repeat edges: clamped; wrap: cyclic.
int32_t ShiftSource(int64_t p, int64_t o, int64_t n, int mode) {
  int64_t s = p - o;
  if (mode == OffsetFills::RepeatEdge) return static_cast<int32_t>(std::clamp<int64_t>(s, 0, n - 1));
  if (mode == OffsetFills::Wrap) {
    s %= n;
    if (s < 0) s += n;
    return static_cast<int32_t>(s);
  }
  return (s >= 0 && s < n) ? static_cast<int32_t>(s) : -1;
}

struct Run1 {
  int32_t dx, sx, n;  // sx -1: fill
};

}  // namespace

void cDIBFilter_offset::OffsetXY(cDIB& DIB, int32_t oX, int32_t oY, uint8_t bRepeat, uint32_t bColor) {
  const Area a = fr.ClampedArea(DIB.Width(), DIB.Height());
  const int32_t bits = DIB.ColorBit();
  const bool known = bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
  const int mode = (bRepeat == OffsetFills::RepeatEdge || bRepeat == OffsetFills::Wrap) ? bRepeat : OffsetFills::Colour;
  // The uncovered area's pixel: the colour (nearest entry of indexed
  // images), transparent black in 32-bit images.
  const filt::StoredColour fill = filt::HasBits(DIB) ? filt::StoredColourOf(DIB, bColor) : filt::StoredColour{};

  // Column runs of the rectangle, worked out once.
  std::vector<Run1> runs;
  try {
    runs.reserve(static_cast<size_t>(std::max(a.w(), 0)));
  } catch (...) {
    runs.clear();
  }
  for (int32_t x = a.L; x <= a.R && runs.capacity() > 0; ++x) {
    const int32_t sx = ShiftSource(x, oX, a.W, mode);
    if (!runs.empty()) {
      Run1& r = runs.back();
      const bool extends = (sx < 0 && r.sx < 0) || (sx >= 0 && r.sx >= 0 && sx == r.sx + r.n);
      if (extends) {
        ++r.n;
        continue;
      }
    }
    runs.push_back({x, sx, 1});  // within the capacity: no allocation
  }

  // ProgressBegin (T, B) first, ProgressEnd, no Progress.
  if (!known || runs.empty()) {  // nothing to write (no pixels, or no memory for the runs)
    Run run(fr);
    run.Begin(a.T, a.B);
    run.End();
    return;
  }
  // The shifted picture of the same size, written into the rectangle only.
  filt::NewImage n;
  n.W = a.W;
  n.H = a.H;
  n.events = filt::kBeginBefore | filt::kEnd;
  n.range = {a.T, a.B};
  n.inPlace = true;
  n.acceptEmpty = true;
  const Run1* const r0 = runs.data();
  const Run1* const r1 = r0 + runs.size();
  filt::NewImageRows(fr, DIB, n, [=](int32_t j, uint8_t* d, const PixelRows& src) {
    const int32_t y = a.H - 1 - j;  // picture row
    if (y < a.T || y > a.B) return;
    const int32_t P = src.BytesPerPixel();
    const int32_t sy = ShiftSource(y, oY, a.H, mode);
    if (sy < 0) {
      filt::FillRun(d, a.L, a.w(), bits, fill);
      return;
    }
    const uint8_t* s = src.PicRow(sy);
    for (const Run1* r = r0; r != r1; ++r) {
      if (r->sx < 0) filt::FillRun(d, r->dx, r->n, bits, fill);
      else filt::CopyRun(d, r->dx, s, r->sx, r->n, P, bits);
    }
    if (bits == 32) {
      uint8_t* p = d + static_cast<ptrdiff_t>(a.L) * 4;
      const int32_t n = a.w();
      for (int32_t k = 0; k < n; ++k, p += 4)
        if (p[3] == 0) std::memset(p, 0, 4);
    }
  });
}

bool cDIBFilter_offset::切变(cDIB& DIB, const std::vector<int32_t>& arrShear, uint8_t FillMode) {
  if (!filt::HasImage(DIB)) return false;
  const int32_t bits = DIB.ColorBit();
  if ((bits != 8 && bits != 24 && bits != 32) || !DIB.lpBits()) return false;
  const int32_t P = bits / 8;
  const Area a = fr.ClampedArea(DIB.Width(), DIB.Height());
  Run run(fr);
  run.Begin(a.first, a.last);
  mDataPtr::MapDataPointers();
  const int32_t w = a.w();
  const size_t band = static_cast<size_t>(w) * P;
  std::unique_ptr<uint8_t[]> old(new (std::nothrow) uint8_t[band]);
  if (!old) return false;  // ProgressEnd by run
  const PixelRows rows = DIB.Rows();
  for (int32_t i = a.first; i <= a.last; ++i) {
    const size_t k = static_cast<size_t>(i - a.first);
    // Shifts are kept inside the band; missing entries shift nothing.
    const int32_t s = k < arrShear.size() ? std::clamp(arrShear[k], -(w - 1), w - 1) : 0;
    if (s != 0 && (FillMode == ShearFills::Wrap || FillMode == ShearFills::RepeatEdge)) {
      uint8_t* b = rows.Row(i) + static_cast<ptrdiff_t>(a.L) * P;
      std::memcpy(old.get(), b, band);
      const size_t o = static_cast<size_t>(s > 0 ? s : -s) * P;
      const int32_t n = s > 0 ? s : -s;
      if (s > 0) {
        std::memcpy(b + o, old.get(), band - o);
        if (FillMode == ShearFills::Wrap) {
          std::memcpy(b, old.get() + band - o, o);
        } else {
          for (int32_t q = 0; q < n; ++q) std::memcpy(b + static_cast<size_t>(q) * P, old.get(), P);
        }
      } else {
        std::memcpy(b, old.get() + o, band - o);
        if (FillMode == ShearFills::Wrap) {
          std::memcpy(b + band - o, old.get(), o);
        } else {
          const uint8_t* lastPx = old.get() + band - P;
          for (int32_t q = 0; q < n; ++q) std::memcpy(b + band - o + static_cast<size_t>(q) * P, lastPx, P);
        }
      }
    }
    run.Row(i);
  }
  run.Close(a.last);
  run.End();
  return true;
}
