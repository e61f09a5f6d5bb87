// HALFTONE shrinking: exact box averages (D6), with working memory bounded
// by the destination whatever the size of the source.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "platform/gdi/blit_internal.h"

namespace plat::gdi {
namespace {

// Source columns read at once while summing a wide range.
constexpr int64_t kChunk = 4096;

}  // namespace

HalftoneSampler::Axis HalftoneSampler::Build(int64_t srcStart, int64_t S, int64_t D, int64_t k0, int64_t n) {
  Axis a;
  a.taps.resize(static_cast<size_t>(n));
  if (S > D) {
    // Scaled by D: destination position d covers [d*S, (d+1)*S) and source
    // pixel i covers [i*D, (i+1)*D); the weights are the overlaps. A position
    // covers more than one source pixel, so first and last differ.
    a.den = static_cast<uint64_t>(S);
    for (int64_t j = 0; j < n; ++j) {
      const int64_t lo = (k0 + j) * S, hi = lo + S;
      const int64_t i0 = lo / D, i1 = (hi - 1) / D;
      Taps& t = a.taps[static_cast<size_t>(j)];
      t.first = srcStart + i0;
      t.count = i1 - i0 + 1;
      t.wFirst = static_cast<uint32_t>((i0 + 1) * D - lo);
      t.wInner = static_cast<uint32_t>(D);
      t.wLast = static_cast<uint32_t>(hi - i1 * D);
    }
  } else {
    for (int64_t j = 0; j < n; ++j) a.taps[static_cast<size_t>(j)].first = srcStart + MapM(k0 + j, S, D);
  }
  return a;
}

HalftoneSampler::HalftoneSampler(const Surface& src, const uint32_t* indexColors, int64_t sx, int64_t sy, int64_t sw,
                                 int64_t sh, int64_t dw, int64_t dh, int64_t kx0, int64_t nx, int64_t ky0, int64_t ny)
    : src_(src), indexColors_(indexColors), nx_(static_cast<int>(nx)), ky0_(ky0) {
  ax_ = Build(sx, sw, dw, kx0, nx);
  ay_ = Build(sy, sh, dh, ky0, ny);
  lineLo_ = ax_.taps.front().first;
  lineN_ = ax_.taps.back().first + ax_.taps.back().count - lineLo_;
  // Few source columns per destination column: the whole span in one row
  // buffer. Many: each column's range summed in bounded pieces.
  wide_ = lineN_ > std::max<int64_t>(4 * nx, 65536);
  if (!wide_) {
    // 24 and 32-bit rows are added as they are stored, a byte a channel.
    if (!indexColors_ && (src.bpp == 24 || src.bpp == 32)) raw_ = src.bpp / 8;
    raw32_ = raw_ && ay_.den <= UINT32_MAX / 255;
    if (raw32_) {
      sum16_.resize(static_cast<size_t>(lineN_ * raw_));
      col32_.resize(static_cast<size_t>(lineN_ * raw_));
    } else {
      line_.resize(static_cast<size_t>(lineN_));
      inner_.resize(static_cast<size_t>(lineN_) * 4);
      col_.resize(static_cast<size_t>(lineN_) * 4);
    }
    for (const Taps& t : ax_.taps)
      for (int64_t i = 0; i < t.count; ++i) weights_.push_back(static_cast<uint32_t>(t.Weight(i)));
  }
  acc_.resize(static_cast<size_t>(nx) * 4);
}

void HalftoneSampler::Fetch(int y, int64_t x0, int64_t n, uint32_t* out) {
  if (indexColors_) {
    LoadRow(src_, y, static_cast<int>(x0), static_cast<int>(n), out);
    for (int64_t i = 0; i < n; ++i) out[i] = indexColors_[out[i] & 0xFF];
  } else {
    LoadColors(src_, y, static_cast<int>(x0), static_cast<int>(n), out);
  }
}

namespace {

inline void AddColor(uint64_t sums[4], uint32_t v, uint64_t w) {
  sums[0] += (v & 0xFF) * w;
  sums[1] += ((v >> 8) & 0xFF) * w;
  sums[2] += ((v >> 16) & 0xFF) * w;
  sums[3] += (v >> 24) * w;
}

// Set bits of a 1-bit row in columns [a, b).
uint64_t CountOnes(const uint8_t* row, int64_t a, int64_t b) {
  uint64_t ones = 0;
  int64_t x = a;
  for (; x < b && (x & 7); ++x) ones += pixel::GetSub(row, x, 1);
  const int64_t whole = b & ~int64_t{7};
  if (whole > x) {
    const uint8_t* p = row + x / 8;
    int64_t bytes = (whole - x) / 8;
    for (; bytes >= 8; bytes -= 8, p += 8) {
      uint64_t w;
      std::memcpy(&w, p, 8);
      ones += static_cast<uint64_t>(std::popcount(w));
    }
    for (; bytes > 0; --bytes, ++p) ones += static_cast<uint64_t>(std::popcount(static_cast<unsigned>(*p)));
    x = whole;
  }
  for (; x < b; ++x) ones += pixel::GetSub(row, x, 1);
  return ones;
}

// Pixels of each index value of a 4- or 8-bit row in columns [a, b).
void CountIndices(const uint8_t* row, int bits, int64_t a, int64_t b, uint64_t counts[256]) {
  if (bits == 8) {
    for (int64_t x = a; x < b; ++x) ++counts[row[x]];
    return;
  }
  int64_t x = a;
  for (; x < b && (x & 1); ++x) ++counts[pixel::GetSub(row, x, 4)];
  const int64_t whole = b & ~int64_t{1};
  if (whole > x) {
    uint64_t pairs[256] = {};
    for (int64_t i = x / 2; i < whole / 2; ++i) ++pairs[row[i]];
    for (int v = 0; v < 256; ++v) {
      counts[v >> 4] += pairs[v];
      counts[v & 15] += pairs[v];
    }
    x = whole;
  }
  for (; x < b; ++x) ++counts[pixel::GetSub(row, x, 4)];
}

}  // namespace

void HalftoneSampler::SumRange(int y, int64_t a, int64_t b, uint64_t sums[4]) {
  if (a >= b) return;
  if (indexColors_) {
    // Indexed: count the pixels of each value, then weigh the colours.
    const uint8_t* row = src_.Row(y);
    if (src_.bpp == 1) {
      const uint64_t ones = CountOnes(row, a, b);
      AddColor(sums, indexColors_[1], ones);
      AddColor(sums, indexColors_[0], static_cast<uint64_t>(b - a) - ones);
      return;
    }
    uint64_t counts[256] = {};
    CountIndices(row, src_.bpp, a, b, counts);
    for (int v = 0; v < (1 << src_.bpp); ++v)
      if (counts[v]) AddColor(sums, indexColors_[v], counts[v]);
    return;
  }
  uint32_t chunk[kChunk];
  for (int64_t x = a; x < b; x += kChunk) {
    const int64_t n = std::min(kChunk, b - x);
    Fetch(y, x, n, chunk);
    for (int64_t i = 0; i < n; ++i) AddColor(sums, chunk[i], 1);
  }
}

void HalftoneSampler::AddWide(int y, uint64_t wrow) {
  for (int d = 0; d < nx_; ++d) {
    const Taps& t = ax_.taps[static_cast<size_t>(d)];
    uint64_t sums[4] = {};
    uint32_t v;
    Fetch(y, t.first, 1, &v);
    AddColor(sums, v, t.wFirst);
    if (t.count > 1) {
      Fetch(y, t.first + t.count - 1, 1, &v);
      AddColor(sums, v, t.wLast);
      uint64_t inner[4] = {};
      SumRange(y, t.first + 1, t.first + t.count - 1, inner);
      for (int c = 0; c < 4; ++c) sums[c] += inner[c] * t.wInner;
    }
    uint64_t* acc = acc_.data() + static_cast<size_t>(d) * 4;
    for (int c = 0; c < 4; ++c) acc[c] += sums[c] * wrow;
  }
}

// col_ += w x the colours of source row y.
void HalftoneSampler::AddColumnsWeighted(int y, uint64_t w, bool first) {
  if (raw_) {
    const uint8_t* p = src_.Row(y) + lineLo_ * raw_;
    uint64_t* c = col_.data();
    const int64_t m = lineN_ * raw_;
    if (first) {
      for (int64_t j = 0; j < m; ++j) c[j] = p[j] * w;
    } else {
      for (int64_t j = 0; j < m; ++j) c[j] += p[j] * w;
    }
    return;
  }
  if (first) std::fill(col_.begin(), col_.end(), 0);
  Fetch(y, lineLo_, lineN_, line_.data());
  const uint32_t* px = line_.data();
  uint64_t* c = col_.data();
  for (int64_t i = 0; i < lineN_; ++i, c += 4) {
    const uint32_t v = px[i];
    c[0] += (v & 0xFF) * w;
    c[1] += ((v >> 8) & 0xFF) * w;
    c[2] += ((v >> 16) & 0xFF) * w;
    c[3] += (v >> 24) * w;
  }
}

// inner_ += the colours of source row y.
void HalftoneSampler::AddColumnsInner(int y) {
  if (raw_) {
    const uint8_t* p = src_.Row(y) + lineLo_ * raw_;
    uint32_t* c = inner_.data();
    for (int64_t j = 0, m = lineN_ * raw_; j < m; ++j) c[j] += p[j];
    return;
  }
  Fetch(y, lineLo_, lineN_, line_.data());
  const uint32_t* px = line_.data();
  uint32_t* c = inner_.data();
  for (int64_t i = 0; i < lineN_; ++i, c += 4) {
    const uint32_t v = px[i];
    c[0] += v & 0xFF;
    c[1] += (v >> 8) & 0xFF;
    c[2] += (v >> 16) & 0xFF;
    c[3] += v >> 24;
  }
}

// col_ += wInner x inner_, and inner_ back to zero.
void HalftoneSampler::FlushInner(uint64_t wInner) {
  const size_t m = static_cast<size_t>(lineN_) * static_cast<size_t>(raw_ ? raw_ : 4);
  for (size_t i = 0; i < m; ++i) {
    col_[i] += inner_[i] * wInner;
    inner_[i] = 0;
  }
}

// acc_ from column sums (col_ or col32_): each position's taps weighed once.
template <class Sum>
void HalftoneSampler::WeighColumnsOf(const Sum* cols) {
  const uint32_t* weights = weights_.data();
  const int stride = raw_ ? raw_ : 4;
  for (int d = 0; d < nx_; ++d) {
    const Taps& t = ax_.taps[static_cast<size_t>(d)];
    const Sum* c = cols + static_cast<size_t>(t.first - lineLo_) * stride;
    uint64_t b = 0, g = 0, r = 0, a = 0;
    for (int i = 0, n = static_cast<int>(t.count); i < n; ++i, c += stride) {
      const uint64_t wi = weights[i];
      b += c[0] * wi;
      g += c[1] * wi;
      r += c[2] * wi;
      if (stride == 4) a += c[3] * wi;  // 24 bits: no fourth byte, as the colours read
    }
    weights += t.count;
    uint64_t* acc = acc_.data() + static_cast<size_t>(d) * 4;
    acc[0] = b, acc[1] = g, acc[2] = r, acc[3] = a;
  }
}

namespace {

// s[j] (+)= the bytes of the k rows (1 to 4) at j.
void SumRows16(uint16_t* s, const uint8_t* const* r, int k, int64_t m, bool init) {
  const uint8_t *a = r[0], *b = r[k > 1 ? 1 : 0], *c = r[k > 2 ? 2 : 0], *d = r[k > 3 ? 3 : 0];
  if (init) {
    switch (k) {
      case 1: for (int64_t j = 0; j < m; ++j) s[j] = a[j]; break;
      case 2: for (int64_t j = 0; j < m; ++j) s[j] = static_cast<uint16_t>(a[j] + b[j]); break;
      case 3: for (int64_t j = 0; j < m; ++j) s[j] = static_cast<uint16_t>(a[j] + b[j] + c[j]); break;
      default: for (int64_t j = 0; j < m; ++j) s[j] = static_cast<uint16_t>(a[j] + b[j] + c[j] + d[j]); break;
    }
    return;
  }
  switch (k) {
    case 1: for (int64_t j = 0; j < m; ++j) s[j] = static_cast<uint16_t>(s[j] + a[j]); break;
    case 2: for (int64_t j = 0; j < m; ++j) s[j] = static_cast<uint16_t>(s[j] + a[j] + b[j]); break;
    case 3: for (int64_t j = 0; j < m; ++j) s[j] = static_cast<uint16_t>(s[j] + a[j] + b[j] + c[j]); break;
    default: for (int64_t j = 0; j < m; ++j) s[j] = static_cast<uint16_t>(s[j] + a[j] + b[j] + c[j] + d[j]); break;
  }
}

// c[j] = wf f[j] + wl l[j] + wi s[j] (s may be null).
void FoldRows32(uint32_t* c, const uint8_t* f, uint32_t wf, const uint8_t* l, uint32_t wl, const uint16_t* s,
                uint32_t wi, int64_t m) {
  if (s) {
    for (int64_t j = 0; j < m; ++j) c[j] = f[j] * wf + l[j] * wl + s[j] * wi;
  } else {
    for (int64_t j = 0; j < m; ++j) c[j] = f[j] * wf + l[j] * wl;
  }
}

// c[j] += wi s[j].
void AddWeighted32(uint32_t* c, const uint16_t* s, uint32_t wi, int64_t m) {
  for (int64_t j = 0; j < m; ++j) c[j] += s[j] * wi;
}

}  // namespace

// col32_ = the weighted column sums of the destination row's source rows:
// the first and last rows weighed as they are read, the inner rows (all of
// one weight) added in 16 bits first, 257 rows at most at a time (255 x 257
// = 65535). The same sums as weighing every row.
void HalftoneSampler::ColumnsRaw32(const Taps& ty) {
  const int64_t m = lineN_ * raw_, off = lineLo_ * raw_;
  auto row = [&](int64_t y) { return src_.Row(static_cast<int>(y)) + off; };
  uint32_t* c = col32_.data();
  const uint8_t* first = row(ty.first);
  if (ty.count == 1) {
    for (int64_t j = 0; j < m; ++j) c[j] = first[j] * ty.wFirst;
    return;
  }
  const uint8_t* last = row(ty.first + ty.count - 1);
  uint16_t* s = sum16_.data();
  int64_t y = ty.first + 1;
  const int64_t end = ty.first + ty.count - 1;  // the inner rows: [first + 1, end)
  bool folded = false;
  while (y < end) {
    const int64_t stop = std::min(end, y + 257);
    bool init = true;
    while (y < stop) {
      const int k = static_cast<int>(std::min<int64_t>(4, stop - y));
      const uint8_t* rows[4] = {row(y), k > 1 ? row(y + 1) : nullptr, k > 2 ? row(y + 2) : nullptr,
                                k > 3 ? row(y + 3) : nullptr};
      SumRows16(s, rows, k, m, init);
      init = false;
      y += k;
    }
    if (!folded) FoldRows32(c, first, ty.wFirst, last, ty.wLast, s, ty.wInner, m);
    else AddWeighted32(c, s, ty.wInner, m);
    folded = true;
  }
  if (!folded) FoldRows32(c, first, ty.wFirst, last, ty.wLast, nullptr, 0, m);
}

void HalftoneSampler::Row(int64_t ky, uint32_t* out) {
  std::fill(acc_.begin(), acc_.end(), 0);
  const Taps& ty = ay_.taps[static_cast<size_t>(ky - ky0_)];
  if (raw32_) {
    ColumnsRaw32(ty);
    WeighColumnsOf(col32_.data());
  } else if (wide_) {
    for (int64_t t = 0; t < ty.count; ++t) AddWide(static_cast<int>(ty.first + t), ty.Weight(t));
  } else {
    // The same sums as weighing each row's taps and then the row: columns
    // first, so a row costs a few additions a pixel.
    int64_t pending = 0;
    for (int64_t t = 0; t < ty.count; ++t) {
      const int y = static_cast<int>(ty.first + t);
      const uint64_t w = ty.Weight(t);
      if (t > 0 && t < ty.count - 1 && w == ty.wInner) {
        AddColumnsInner(y);
        // 255 x 2^24 rows stays inside 32 bits.
        if (++pending == (int64_t{1} << 24)) FlushInner(ty.wInner), pending = 0;
      } else {
        AddColumnsWeighted(y, w, t == 0);
      }
    }
    if (pending) FlushInner(ty.wInner);
    WeighColumnsOf(col_.data());
  }
  // (2 acc + den) / (2 den), half up: the quotient by the divisor's
  // reciprocal, then at most two steps up to the exact one.
  const uint64_t den = ax_.den * ay_.den, div = 2 * den;
  const uint64_t recip = ~uint64_t{0} / div;
  for (int d = 0; d < nx_; ++d) {
    const uint64_t* acc = acc_.data() + static_cast<size_t>(d) * 4;
    uint32_t v = 0;
    for (int c = 0; c < 4; ++c) {
      const uint64_t x = 2 * acc[c] + den;
      uint64_t q = static_cast<uint64_t>((static_cast<unsigned __int128>(x) * recip) >> 64);
      uint64_t r = x - q * div;
      while (r >= div) ++q, r -= div;
      v |= static_cast<uint32_t>(q) << (8 * c);
    }
    out[d] = v;
  }
}

}  // namespace plat::gdi
