// The engine's frame: creation, the process rectangle, progress and timing,
// and the helpers every member shares.
#include "filters/frame/cDIBFilterBase.h"

#include <algorithm>
#include <climits>
#include <utility>

#include "filters/frame/FilterFrame.h"
#include "platform/kernel/clock.h"

cDIBFilterBase::cDIBFilterBase() { mDataPtr::MapDataPointers(); }

cDIBFilterBase::~cDIBFilterBase() { mDataPtr::UnmapDataPointers(); }

// The edges are stored unchecked; out-of-range or reversed edges are repaired only when a member
// calls ClampedArea.
void cDIBFilterBase::SetProcessArea(int32_t proLeft, int32_t proRight, int32_t proTop,
                                int32_t proBottom) {
  rLeft = proLeft;
  rRight = proRight;
  rTop = proTop;
  rBottom = proBottom;
}

// A right or bottom edge of 0 or less means the last column or row, so column 0 alone can't be
// chosen that way. With W = 0 the result is L = 0, R = -1, a width of 0.
void cDIBFilterBase::ClampProcessArea(int32_t Width, int32_t Height) {
  const int32_t W = Width, H = Height;
  if (rLeft < 0) rLeft = 0;
  if (rRight > W - 1 || rRight <= 0) rRight = W - 1;
  if (rTop < 0) rTop = 0;
  if (rBottom > H - 1 || rBottom <= 0) rBottom = H - 1;
  // The swap can carry an out-of-range value: rLeft 150 and rRight 20 at W = 100 become 20 and
  // 150, so the second pass brings rRight down to 99.
  if (rLeft > rRight) std::swap(rLeft, rRight);
  if (rTop > rBottom) std::swap(rTop, rBottom);
  if (rLeft < 0) rLeft = 0;
  if (rRight > W - 1) rRight = W - 1;
  if (rTop < 0) rTop = 0;
  if (rBottom > H - 1) rBottom = H - 1;
}

// The clamp is written back into the frame's fields, so it persists. first and last are storage
// rows counted from the bottom: H = 10, T = 2, B = 5 gives storage rows 4..7.
cDIBFilterBase::Area cDIBFilterBase::ClampedArea(int32_t W, int32_t H) {
  ClampProcessArea(W, H);
  Area a;
  a.W = W;
  a.H = H;
  a.L = rLeft;
  a.R = rRight;
  a.T = rTop;
  a.B = rBottom;
  a.first = H - rBottom - 1;
  a.last = H - rTop - 1;
  return a;
}

float cDIBFilterBase::MaxOfThree(float& a, float& b, float& c) const {
  if (a > b) return a > c ? a : c;
  return c > b ? c : b;
}

float cDIBFilterBase::MinOfThree(float& a, float& b, float& c) const {
  if (a < b) return a < c ? a : c;
  return c < b ? c : b;
}

// ---- Run -------------------------------------------------------------------------------

cDIBFilterBase::Run::Run(cDIBFilterBase& f) : f_(f), start_(filt::NowMs()), mod_(f.ProMod) {}

// Only a begun Run ends itself. Early returns therefore still raise ProgressEnd, and a Run that
// never raised ProgressBegin raises no end.
cDIBFilterBase::Run::~Run() {
  if (begun_ && !ended_) End();
}

void cDIBFilterBase::Run::Begin(int32_t pMin, int32_t pMax) {
  if (f_.DisableProgress) return;
  begun_ = true;
  f_.RaiseProgressBegin(pMin, pMax);
}

// ended_ is set before the DisableProgress test, so End raises at most once. Time counts from
// construction, not from Begin: start_ 0xFFFFFFF0 and a reading of 0x10 give 32 ms.
void cDIBFilterBase::Run::End() {
  if (ended_) return;
  ended_ = true;
  if (f_.DisableProgress) return;
  // Two readings of the 32-bit clock; the difference is right across a wrap.
  const uint32_t d = filt::NowMs() - start_;
  f_.RaiseProgressEnd(static_cast<int32_t>(d));
}

// ---- helpers -------------------------------------------------------------------------

namespace filt {

uint32_t NowMs() { return plat::timeGetTime(); }

// Any earlier copy is dropped first, so a false return leaves nothing held. On success rows_ keeps
// the source's geometry but points at the owned stride × height bytes.
bool PixelCopy::Take(const PixelRows& src) {
  data_.reset();
  rows_ = PixelRows{};
  if (!src) return false;
  const size_t n = static_cast<size_t>(src.stride) * static_cast<size_t>(src.height);
  data_.reset(new (std::nothrow) uint8_t[n]);
  if (!data_) return false;
  mCopyMemory::CopyMemoryFast(data_.get(), src.bits, n);
  rows_ = src;
  rows_.bits = data_.get();
  return true;
}

// P > 0 copies whole bytes, so dx 2 with P 3 starts at byte 6, and memmove allows overlap within
// one row. A P of 0 or less copies pixel indices one at a time at the given bit depth.
void CopyRun(uint8_t* dst, int32_t dx, const uint8_t* src, int32_t sx, int32_t n, int32_t P,
             int32_t bits) {
  if (n <= 0) return;
  if (P > 0) {
    std::memmove(dst + static_cast<ptrdiff_t>(dx) * P, src + static_cast<ptrdiff_t>(sx) * P,
                 static_cast<size_t>(n) * P);
    return;
  }
  for (int32_t k = 0; k < n; ++k) SetIndex(dst, dx + k, bits, GetIndex(src, sx + k, bits));
}

// Rows are padded to 4 bytes: w 3 at 24 bits gives (72 + 31) / 32 × 4 = 12 bytes. The 64-bit
// arithmetic keeps the products from overflowing before the limit test.
bool CanCreate(int64_t w, int64_t h, int32_t bits) {
  if (w < 1 || h < 1 || w > INT32_MAX || h > INT32_MAX) return false;
  const int64_t row = (w * bits + 31) / 32 * 4;
  return row * h <= cDIB::MaxPixelBytes;
}

// The new image is built in other_ and swapped in only on success, so a false return leaves dib_
// as it was. The palette moves in first because the indexed fill looks up entries in it, and it
// moves back on failure.
bool Rebuild::Create(int32_t W, int32_t H, int32_t BackColor) {
  const int32_t bits = dib_.ColorBit();
  if (copy_ || !CanCreate(W, H, bits)) return false;  // nothing touched
  cDIB& n = other_;
  n.PAL.SwapPal(dib_.PAL);
  // Indexed images are filled once their colour table is in.
  if (!n.Create(W, H, bits, bits <= 8 ? -1 : BackColor) || !n.lpBits()) {
    n.Destroy();
    n.PAL.SwapPal(dib_.PAL);
    return false;
  }
  if (bits <= 8) {
    plat::HDC dc = n.hdc();
    n.PAL.SetToHDC(dc);
    if (BackColor >= 0) {
      const StoredColour c = StoredColourOf(n, static_cast<uint32_t>(BackColor));
      const PixelRows rows = n.Rows();
      for (int32_t j = 0; j < rows.height; ++j) FillRun(rows.Row(j), 0, rows.width, bits, c);
    }
  }
  dib_.SwapImage(n);
  dib_.PicIndex = 0;  // as Create leaves it
  if (dib_.events.CreateFinish) dib_.events.CreateFinish();
  return true;
}

// Red sits in the low byte: 0x00336699 gives r 0x99, g 0x66, b 0x33, stored at 24 bits as 33 66
// 99. A 32-bit image matches no branch and gets c as constructed.
StoredColour StoredColourOf(cDIB& DIB, uint32_t color) {
  StoredColour c;
  const uint8_t r = color & 0xFF, g = (color >> 8) & 0xFF, b = (color >> 16) & 0xFF;
  const int32_t bits = DIB.ColorBit();
  if (bits <= 8) {
    c.index = NearestPaletteIndex(DIB, color);
    c.bytes[0] = c.index;
  } else if (bits == 16) {
    const uint16_t v = static_cast<uint16_t>(plat::pixel::Pack555(r, g, b));
    std::memcpy(c.bytes, &v, 2);
  } else if (bits == 24) {
    c.bytes[0] = b;
    c.bytes[1] = g;
    c.bytes[2] = r;
  }
  return c;
}

void FillRun(uint8_t* row, int32_t x, int32_t n, int32_t bits, const StoredColour& c) {
  if (n <= 0) return;
  if (bits < 8) {
    for (int32_t k = 0; k < n; ++k) SetIndex(row, x + k, bits, c.index);
  } else if (bits == 8) {
    std::memset(row + x, c.index, static_cast<size_t>(n));
  } else {
    const int32_t P = bits / 8;
    uint8_t* p = row + static_cast<ptrdiff_t>(x) * P;
    for (int32_t k = 0; k < n; ++k, p += P) std::memcpy(p, c.bytes, static_cast<size_t>(P));
  }
}

// The first lambda maps one colour given as r, g, b. The second maps n stored pixels in blue,
// green, red order and treats any P other than 4 as 3. With 4-byte pixels it skips those of alpha
// 0 when keepTransparent is set.
bool TableFrame(cDIBFilterBase& f, cDIB& DIB, bool keepTransparent, const ChannelTables& t) {
  return RowFrame(
      f, DIB,
      [&](uint8_t& r, uint8_t& g, uint8_t& b) {
        r = t.r[r];
        g = t.g[g];
        b = t.b[b];
      },
      [&](uint8_t* px, int32_t n, int32_t P) {
        if (P == 4) {
          for (int32_t k = 0; k < n; ++k, px += 4) {
            if (keepTransparent && px[3] == 0) continue;
            px[0] = t.b[px[0]];
            px[1] = t.g[px[1]];
            px[2] = t.r[px[2]];
          }
        } else {
          for (int32_t k = 0; k < n; ++k, px += 3) {
            px[0] = t.b[px[0]];
            px[1] = t.g[px[1]];
            px[2] = t.r[px[2]];
          }
        }
      });
}

// The distance is squared RGB distance over at most 256 entries. The strict < keeps the lowest
// index on ties, and an empty palette gives 0.
uint8_t NearestPaletteIndex(cDIB& DIB, uint32_t color) {
  cDIBPal& P = DIB.PAL;
  const int r = color & 0xFF, g = (color >> 8) & 0xFF, b = (color >> 16) & 0xFF;
  int best = 0;
  int64_t bestD = -1;
  const int n = std::min<int>(P.Count(), 256);
  for (int i = 0; i < n; ++i) {
    const uint8_t e = static_cast<uint8_t>(i);
    const int dr = P.rgbR(e) - r, dg = P.rgbG(e) - g, db = P.rgbB(e) - b;
    const int64_t d = int64_t{dr} * dr + int64_t{dg} * dg + int64_t{db} * db;
    if (bestD < 0 || d < bestD) {
      bestD = d;
      best = i;
    }
  }
  return static_cast<uint8_t>(best);
}

}  // namespace filt
