// Row loops and statistics shared by the colour members.
#include "filters/colour/ColourFrame.h"

#include "filters/colour/ColourWide.h"

#include <cstring>

namespace filt {

namespace {

// The shifts below treat the lowest pixel address as the low byte of the word, as on little-endian
// processors. This matches the byte layout noted in the 24-bit loop. memcpy lets a word be read or
// written at any pixel address, aligned or not.
inline uint32_t Load32(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}
inline void Store32(uint8_t* p, uint32_t v) { std::memcpy(p, &v, 4); }

}  // namespace

void LutRow(uint8_t* px, int32_t n, int32_t P, bool keepClear, const uint8_t* tr, const uint8_t* tg,
            const uint8_t* tb) {
  // The wide path does the row's leading whole blocks and returns how many pixels it did, or 0
  // when it is unavailable. The plain loops here finish from that point. For example, with 100
  // 32-bit pixels the wide path does 96 and the loop below does 4.
  const int32_t done = wide::LutRow(px, n, P, keepClear, tr, tg, tb);
  px += static_cast<ptrdiff_t>(done) * P;
  n -= done;
  if (P == 4) {
    for (int32_t k = 0; k < n; ++k, px += 4) {
      const uint32_t v = Load32(px);
      // The mask 0xFF000000 carries the alpha byte over unchanged into the stored word.
      if (keepClear && (v >> 24) == 0) continue;
      Store32(px, (v & 0xFF000000u) | uint32_t{tr[(v >> 16) & 0xFF]} << 16 | uint32_t{tg[(v >> 8) & 0xFF]} << 8 |
                      tb[v & 0xFF]);
    }
    return;
  }
  // Four pixels (12 bytes) per step as three words.
  int32_t k = 0;
  // Each of the three words mixes channels, so each byte position uses the table its channel
  // needs. The loop after this one handles the 0 to 3 pixels left over.
  for (; k + 4 <= n; k += 4, px += 12) {
    const uint32_t a = Load32(px), b = Load32(px + 4), c = Load32(px + 8);
    // a: B0 G0 R0 B1 | b: G1 R1 B2 G2 | c: R2 B3 G3 R3
    Store32(px, uint32_t{tb[a & 0xFF]} | uint32_t{tg[(a >> 8) & 0xFF]} << 8 |
                    uint32_t{tr[(a >> 16) & 0xFF]} << 16 | uint32_t{tb[a >> 24]} << 24);
    Store32(px + 4, uint32_t{tg[b & 0xFF]} | uint32_t{tr[(b >> 8) & 0xFF]} << 8 |
                        uint32_t{tb[(b >> 16) & 0xFF]} << 16 | uint32_t{tg[b >> 24]} << 24);
    Store32(px + 8, uint32_t{tr[c & 0xFF]} | uint32_t{tb[(c >> 8) & 0xFF]} << 8 |
                        uint32_t{tg[(c >> 16) & 0xFF]} << 16 | uint32_t{tr[c >> 24]} << 24);
  }
  for (; k < n; ++k, px += 3) {
    px[0] = tb[px[0]];
    px[1] = tg[px[1]];
    px[2] = tr[px[2]];
  }
}

bool PointTables(cDIBFilterBase& f, cDIB& DIB, const PointOpts& o, const ByteTable& tr, const ByteTable& tg,
                 const ByteTable& tb) {
  // The palette function and the row function apply the same three tables, so palette images and
  // 24/32-bit rows change alike.
  return PointFrame(
      f, DIB, o,
      [&](uint8_t& r, uint8_t& g, uint8_t& b) {
        r = tr[r];
        g = tg[g];
        b = tb[b];
      },
      [&](uint8_t* px, int32_t n, int32_t P) { LutRow(px, n, P, o.keepClear, tr.data(), tg.data(), tb.data()); });
}

void LumaRow(uint8_t* px, int32_t n, int32_t P, bool keepClear, const uint8_t* tr, const uint8_t* tg,
             const uint8_t* tb) {
  const int32_t done = wide::LumaRow(px, n, P, keepClear, tr, tg, tb);
  px += static_cast<ptrdiff_t>(done) * P;
  n -= done;
  // All three output channels are looked up with the same luminance index, so the tables map one
  // grey level to a colour.
  const Luma& L = LumaTables();
  ForPixels(px, n, P, keepClear, [&](uint8_t& r, uint8_t& g, uint8_t& b) {
    const uint8_t k = L.Index(r, g, b);
    r = tr[k];
    g = tg[k];
    b = tb[k];
  });
}

// Each table gets 766 entries because the sum of three bytes runs from 0 to 765. For example, with
// base 10 and step 0.5, S = 765 gives 392.5, which SatByte clamps to 255.
SumRamps::SumRamps(const double* b0, const double* s0) {
  uint8_t* out[3] = {r, g, b};
  for (int c = 0; c < 3; ++c) {
    base[c] = b0[c];
    step[c] = s0[c];
    for (int S = 0; S < 766; ++S) out[c][S] = SatByte(base[c] + S * step[c]);
  }
}

void SumRow(uint8_t* px, int32_t n, int32_t P, bool keepClear, const SumRamps& t) {
  const int32_t done = wide::SumRow(px, n, P, keepClear, t.base, t.step);
  px += static_cast<ptrdiff_t>(done) * P;
  n -= done;
  ForPixels(px, n, P, keepClear, [&](uint8_t& r, uint8_t& g, uint8_t& b) {
    // s is at most 255 × 3 = 765, the last entry of the 766-entry tables.
    const int s = r + g + b;
    r = t.r[s];
    g = t.g[s];
    b = t.b[s];
  });
}

std::array<int64_t, 256> IndexHistogram(const cDIB& DIB, cDIBFilterBase* report) {
  std::array<int64_t, 256> h{};
  const PixelRows rows = DIB.Rows();
  // Without an engine to report to, mod is 0 and no Progress is raised.
  const int32_t mod = report ? report->ProMod : 0;
  // Returns all-zero counts when there are no rows or the depth is not 8 bits.
  if (!rows || DIB.ColorBit() != 8) return h;
  const int32_t W = DIB.Width(), H = DIB.Height();
  // y counts from 1, so the Progress numbers run 1..H, while PicRow takes the 0-based row.
  for (int32_t y = 1; y <= H; ++y) {
    const uint8_t* p = rows.PicRow(y - 1);
    for (int32_t x = 0; x < W; ++x) ++h[p[x]];
    if (mod > 0 && y % mod == 0) report->RaiseProgress(y);
  }
  return h;
}

}  // namespace filt
