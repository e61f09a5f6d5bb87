// Oil paint (the colour of the most frequent grey level in a window) and
// video scan lines (one channel doubled by a repeating pattern).
#include "filters/neighbourhood/cDIBFilter_oilpaint.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "filters/frame/FilterFrame.h"

bool cDIBFilter_oilpaint::OilPaint(cDIB& DIB, int32_t nRadius) {
  if (!filt::HasBits(DIB)) return false;
  const int32_t bits = DIB.ColorBit();
  if (bits != 24 && bits != 32) return false;
  const Area a = fr.ClampedArea(DIB.Width(), DIB.Height());
  Run run(fr);
  run.Begin(a.first, a.last);
  const int64_t r = std::max(nRadius, 1), side = 2 * r + 1;
  const int32_t P = bits / 8;
  // The rectangle inside a black border 2r wide; grey of every pixel of it.
  const int64_t cw = a.w() + 4 * r, ch = a.h() + 4 * r;
  if (cw > INT32_MAX / 4 || ch > INT32_MAX) return false;
  const size_t nPix = static_cast<size_t>(cw) * static_cast<size_t>(ch);
  std::unique_ptr<uint8_t[]> grey(new (std::nothrow) uint8_t[nPix]);
  std::unique_ptr<uint32_t[]> colour(new (std::nothrow) uint32_t[nPix]);
  if (!grey || !colour) return false;  // image untouched; the run raises ProgressEnd
  std::memset(grey.get(), 0, nPix);
  std::memset(colour.get(), 0, nPix * 4);
  const PixelRows rows = DIB.Rows();
  for (int32_t y = 0; y < a.h(); ++y) {
    const uint8_t* s = rows.Row(a.first + y) + static_cast<ptrdiff_t>(a.L) * P;
    const size_t base = static_cast<size_t>(y + 2 * r) * static_cast<size_t>(cw) + static_cast<size_t>(2 * r);
    for (int32_t x = 0; x < a.w(); ++x, s += P) {
      const int sum = 59 * s[1] + 30 * s[2] + 11 * s[0];
      // sum / 100 rounded, halves to even
      int q = sum / 100;
      const int rem = sum - q * 100;
      if (rem > 50 || (rem == 50 && (q & 1))) ++q;
      grey[base + static_cast<size_t>(x)] = static_cast<uint8_t>(q);
      colour[base + static_cast<size_t>(x)] = uint32_t{s[0]} | uint32_t{s[1]} << 8 | uint32_t{s[2]} << 16;
    }
  }
  // Copy row and column of a window: columns x .. x + 2r, rows y .. y + 2r
  // (upwards) of the bordered copy for output offset (x, y). The mode count
  // slides along the row: one column leaves, one enters. The pixel kept is
  // the last one visited (bottom row first, left to right) whose level has
  // the highest count: the first such pixel going backwards.
  uint32_t cnt[256];
  const size_t nLevels = static_cast<size_t>(side * side + 2);  // how many levels have count c
  std::unique_ptr<uint32_t[]> levels(new (std::nothrow) uint32_t[nLevels]);
  if (!levels) return false;
  const uint8_t* G = grey.get();
  for (int32_t y = 0; y < a.h(); ++y) {
    std::memset(cnt, 0, sizeof cnt);
    std::fill(levels.get(), levels.get() + nLevels, 0u);
    levels[0] = 256;
    uint32_t M = 0;
    auto add = [&](uint8_t g) {
      --levels[cnt[g]];
      ++levels[++cnt[g]];
      if (cnt[g] > M) M = cnt[g];
    };
    auto remove = [&](uint8_t g) {
      if (--levels[cnt[g]] == 0 && cnt[g] == M) --M;
      ++levels[--cnt[g]];
    };
    auto column = [&](int64_t x, bool in) {
      for (int64_t k = 0; k < side; ++k) {
        const uint8_t g = G[static_cast<size_t>(y + k) * static_cast<size_t>(cw) + static_cast<size_t>(x)];
        if (in) add(g);
        else remove(g);
      }
    };
    for (int64_t x = 0; x < 2 * r; ++x) column(x, true);
    uint8_t* d = rows.Row(a.first + y) + static_cast<ptrdiff_t>(a.L) * P;
    for (int64_t x = 0; x < a.w(); ++x, d += P) {
      if (x > 0) column(x - 1, false);
      column(x + 2 * r, true);
      uint32_t c = 0;
      for (int64_t k = side - 1; k >= 0; --k) {
        const size_t rowBase = static_cast<size_t>(y + k) * static_cast<size_t>(cw);
        int64_t l = side - 1;
        for (; l >= 0; --l)
          if (cnt[G[rowBase + static_cast<size_t>(x + l)]] == M) break;
        if (l >= 0) {
          c = colour[rowBase + static_cast<size_t>(x + l)];
          break;
        }
      }
      d[0] = static_cast<uint8_t>(c);
      d[1] = static_cast<uint8_t>(c >> 8);
      d[2] = static_cast<uint8_t>(c >> 16);
    }
    run.Row(a.first + y);
  }
  run.Close(a.last);
  run.End();
  return true;
}

bool cDIBFilter_oilpaint::Video(cDIB& DIB, int32_t VIDEO_TYPE) {
  if (!filt::HasBits(DIB)) return false;
  const int32_t bits = DIB.ColorBit();
  if (bits != 24 && bits != 32) return false;
  const Area a = fr.ClampedArea(DIB.Width(), DIB.Height());
  Run run(fr);
  run.Begin(a.first, a.last);
  // Patterns: columns x rows, rows from row phase 0 upwards.
  struct Pattern {
    int a, b;
    const char* cells;
  };
  static const Pattern kPatterns[4] = {
      {2, 6, "010212102021"},
      {1, 3, "012"},
      {3, 3, "012201120"},
      {5, 15, "01200" "11120" "01222" "00120" "01112" "20122" "00012" "20111" "22012" "20001" "12011"
              "22201" "12000" "11201" "12220"},
  };
  if (VIDEO_TYPE >= 0 && VIDEO_TYPE <= 3) {
    const Pattern& pt = kPatterns[VIDEO_TYPE];
    uint8_t dbl[256];
    for (int v = 0; v < 256; ++v) dbl[v] = static_cast<uint8_t>(std::min(2 * v, 255));
    const PixelRows rows = DIB.Rows();
    const int32_t P = bits / 8;
    for (int32_t r = a.first; r <= a.last; ++r) {
      const char* prow = pt.cells + (r % pt.b) * pt.a;
      uint8_t* d = rows.Row(r);
      for (int32_t x = a.L; x <= a.R; ++x) {
        uint8_t* px = d + static_cast<ptrdiff_t>(x) * P;
        if (P == 4 && px[3] == 0) continue;
        uint8_t& c = px[prow[x % pt.a] - '0'];
        c = dbl[c];
      }
      run.Row(r);
    }
  } else {
    for (int32_t r = a.first; r <= a.last; ++r) run.Row(r);
  }
  run.Close(a.last);
  run.End();
  return true;
}
