// Colour conversion between surfaces: colours of stored pixels, stored
// values of colours (nearest palette entries, D5), source-to-destination
// converters and the mapped reading of source rows.
#include <cstdlib>
#include <cstring>

#include "platform/gdi/blit_internal.h"

namespace plat::gdi {

void LoadColors(const Surface& s, int y, int x0, int n, uint32_t* out) {
  // 24- and 32-bit stored values already have the B, G, R, A layout, so only other depths are
  // rewritten in place.
  LoadRow(s, y, x0, n, out);
  switch (s.bpp) {
    case 32:
    case 24: break;
    case 16:
      for (int i = 0; i < n; ++i) out[i] = pixel::Expand555(out[i]);
      break;
    default:
      if (IsMonoDDB(s)) {
        // Monochrome DDB: set bits become white, clear bits black.
        for (int i = 0; i < n; ++i) out[i] = out[i] ? 0xFFFFFFu & 0xFFFFFF : 0;
      } else {
        size_t tn = s.colorTable.size();
        for (int i = 0; i < n; ++i) {
          uint32_t p = out[i];
          // Indices past the end of the colour table give black.
          out[i] = p < tn ? pixel::QuadToBgra(s.colorTable[p]) : 0;
        }
      }
  }
}

PixelPacker::PixelPacker(const Surface& s) : bpp_(s.bpp), alpha_(s.hasAlpha), s_(&s) {
  if (bpp_ <= 8) {
    // Only indexed depths use the cache; key 0xFFFFFFFF never equals a 24-bit colour, so it marks
    // an empty slot.
    cacheKey_.assign(4096, 0xFFFFFFFFu);
    cacheVal_.assign(4096, 0);
  }
}

uint32_t PixelPacker::Nearest(uint32_t rgb) {
  // Multiplicative hash keeping the top 12 bits of the 32-bit product; the cache is direct-mapped,
  // so a colliding colour overwrites the slot.
  uint32_t h = ((rgb * 2654435761u) >> 20) & 4095;
  if (cacheKey_[h] == rgb) return cacheVal_[h];
  uint32_t v;
  const auto& t = s_->colorTable;
  // Tables of at most 16 entries go straight to ColorToPixel; only larger tables use the cell
  // search.
  if (t.size() <= 16) {
    v = ColorToPixel(*s_, BgraToColor(rgb));
  } else {
    const int r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
    // Top four bits of each channel: colour (0x37, 0xA2, 0x05) falls in cell (3, 10, 0) = 0x3A0.
    const int cell = ((r >> 4) << 8) | ((g >> 4) << 4) | (b >> 4);
    if (cellStart_.empty()) {
      cellStart_.assign(4096, -1);
      cellCount_.assign(4096, 0);
    }
    if (cellStart_[static_cast<size_t>(cell)] < 0) {
      // Entries whose least distance to the cell is within the smallest
      // greatest distance of any entry: every possible winner (ties too).
      const int lo[3] = {(r >> 4) << 4, (g >> 4) << 4, (b >> 4) << 4};
      // For channel value v and cell range [l, l+15]: mn is the squared distance to the nearest
      // point of the range, mx to the farther end. v 40, l 16: mn 81, mx 576.
      auto axis = [](int v, int l, int& mn, int& mx) {
        int hi = l + 15;
        int d = v < l ? l - v : (v > hi ? v - hi : 0);
        mn = d * d;
        int far = std::max(std::abs(v - l), std::abs(v - hi));
        mx = far * far;
      };
      std::vector<int> minD(t.size());
      // bound is the least worst-case distance; an entry whose best case exceeds it loses
      // everywhere in the cell, so it is dropped.
      int bound = 0x7FFFFFFF;
      for (size_t i = 0; i < t.size(); ++i) {
        int a0, a1, b0, b1, c0, c1;
        axis(t[i].rgbRed, lo[0], a0, a1);
        axis(t[i].rgbGreen, lo[1], b0, b1);
        axis(t[i].rgbBlue, lo[2], c0, c1);
        minD[i] = a0 + b0 + c0;
        bound = std::min(bound, a1 + b1 + c1);
      }
      // All cells share candidates_; indices fit uint8_t while the table has at most 256 entries.
      cellStart_[static_cast<size_t>(cell)] = static_cast<int32_t>(candidates_.size());
      for (size_t i = 0; i < t.size(); ++i)
        if (minD[i] <= bound) candidates_.push_back(static_cast<uint8_t>(i));
      cellCount_[static_cast<size_t>(cell)] =
          static_cast<uint16_t>(candidates_.size() - static_cast<size_t>(cellStart_[static_cast<size_t>(cell)]));
    }
    const uint8_t* c = candidates_.data() + cellStart_[static_cast<size_t>(cell)];
    // The entry that sets bound is always a candidate, so c[0] exists; strict < keeps the lowest
    // index on ties.
    int best = c[0], bestD = 0x7FFFFFFF;
    for (int k = 0, n = cellCount_[static_cast<size_t>(cell)]; k < n; ++k) {
      const RGBQUAD& q = t[c[k]];
      int dr = q.rgbRed - r, dg = q.rgbGreen - g, db = q.rgbBlue - b;
      int d = dr * dr + dg * dg + db * db;
      if (d < bestD) bestD = d, best = c[k];
    }
    v = static_cast<uint32_t>(best);
  }
  cacheKey_[h] = rgb;
  cacheVal_[h] = v;
  return v;
}

Converter::Converter(const Surface& src, COLORREF srcBackground, const Surface& dst, const DCObj* dstDC,
                     PixelPacker& pack) {
  srcBk = ColorToBgra(srcBackground & 0xFFFFFF);
  toMono = IsMonoDDB(dst);
  if (src.bpp >= 16) {
    direct = true;
    // Direct sources need no table; the values carry over when depths match, except a 32-bit
    // source without alpha into a 32-bit destination with alpha.
    identity = src.bpp == dst.bpp && (src.bpp != 32 || src.hasAlpha || !dst.hasAlpha);
    return;
  }
  // One entry per possible stored value: 2 for 1 bit, 256 for 8 bits.
  int n = 1 << src.bpp;
  COLORREF text = dstDC ? dstDC->textColor : 0, bk = dstDC ? dstDC->bkColor : 0xFFFFFF;
  for (int i = 0; i < n; ++i) {
    uint32_t col;
    // Monochrome source: 0 takes the destination DC's text colour, 1 its background; without a DC,
    // black and white.
    if (IsMonoDDB(src)) col = ColorToBgra((i ? bk : text) & 0xFFFFFF);
    else if (static_cast<size_t>(i) < src.colorTable.size()) col = pixel::QuadToBgra(src.colorTable[static_cast<size_t>(i)]);
    else col = 0;
    colors[i] = col;
    uint32_t v;
    // Monochrome to monochrome copies bits unchanged, whatever the colours.
    if (IsMonoDDB(src) && IsMonoDDB(dst)) v = static_cast<uint32_t>(i);
    else if (toMono) v = col == srcBk ? 1 : 0;
    else if (dst.bpp <= 8 && !IsMonoDDB(src) && static_cast<size_t>(i) < dst.colorTable.size() &&
             (ColorToBgra(PixelToColor(dst, static_cast<uint32_t>(i)))) == col)
      v = static_cast<uint32_t>(i);  // D5: keep an index whose colour matches
    else v = pack(col);
    lut[i] = v;
  }
  // Identity only when every entry maps to its own index at the same depth.
  identity = src.bpp == dst.bpp;
  for (int i = 0; i < n && identity; ++i) identity = lut[i] == static_cast<uint32_t>(i);
}

// The source rectangle (inside the source) converted to destination stored values, rows top first.
std::vector<uint32_t> ConvertedRect(const Surface& ss, COLORREF srcBk, const Surface& ds, const DCObj* dstDC, int sx,
                                    int sy, int sw, int sh) {
  // One packer serves all rows, so its nearest-entry cache carries over between them.
  PixelPacker pack(ds);
  const Converter conv(ss, srcBk, ds, dstDC, pack);
  std::vector<uint32_t> out(static_cast<size_t>(sw) * static_cast<size_t>(sh));
  for (int j = 0; j < sh; ++j) {
    uint32_t* r = out.data() + static_cast<size_t>(j) * static_cast<size_t>(sw);
    if (conv.direct) {
      LoadColors(ss, sy + j, sx, sw, r);
      conv.Colors(pack, r, sw);
    } else {
      LoadRow(ss, sy + j, sx, sw, r);
      conv.Values(r, sw);
    }
  }
  return out;
}

template <bool kColors>
void MappedRow::Load(const Surface& s, int y, const int* cols, int n, uint32_t* out) {
  if (n <= 0) return;
  // Columns are monotonic, so the two ends bound all of them in either direction.
  const int lo = std::min(cols[0], cols[n - 1]), hi = std::max(cols[0], cols[n - 1]);
  const int64_t span = int64_t{hi} - lo + 1;
  // Reads the span at once while it is at most 2n + 1024 pixels: n 100 allows a span of 1224, so
  // columns 0 to 1323 go pixel by pixel.
  if (span <= 2 * int64_t{n} + 1024) {
    line_.resize(static_cast<size_t>(span));
    if (kColors) LoadColors(s, y, lo, static_cast<int>(span), line_.data());
    else LoadRow(s, y, lo, static_cast<int>(span), line_.data());
    for (int i = 0; i < n; ++i) out[i] = line_[static_cast<size_t>(cols[i] - lo)];
    return;
  }
  // Far apart: one pixel at a time, nothing in between is read.
  for (int i = 0; i < n; ++i) {
    if (kColors) LoadColors(s, y, cols[i], 1, out + i);
    else LoadRow(s, y, cols[i], 1, out + i);
  }
}

void MappedRow::Colors(const Surface& s, int y, const int* cols, int n, uint32_t* out) { Load<true>(s, y, cols, n, out); }
void MappedRow::Values(const Surface& s, int y, const int* cols, int n, uint32_t* out) { Load<false>(s, y, cols, n, out); }

}  // namespace plat::gdi
