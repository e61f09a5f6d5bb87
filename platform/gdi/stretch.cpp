// HALFTONE shrinking: exact box averages (D6).
#include "platform/gdi/blit_internal.h"

namespace plat::gdi {

HalftoneSampler::Axis HalftoneSampler::Build(int64_t srcStart, int64_t S, int64_t D, int64_t k0, int64_t n) {
  Axis a;
  a.first.resize(static_cast<size_t>(n));
  a.count.resize(static_cast<size_t>(n));
  a.offset.resize(static_cast<size_t>(n));
  if (S > D) {
    // Scaled by D: destination position d covers [d*S, (d+1)*S) and source
    // pixel i covers [i*D, (i+1)*D); the weights are the overlaps.
    a.den = static_cast<uint64_t>(S);
    for (int64_t j = 0; j < n; ++j) {
      int64_t d = k0 + j;
      int64_t lo = d * S, hi = lo + S;
      int64_t i0 = lo / D, i1 = (hi - 1) / D;
      size_t js = static_cast<size_t>(j);
      a.first[js] = static_cast<int>(srcStart + i0);
      a.count[js] = static_cast<int>(i1 - i0 + 1);
      a.offset[js] = static_cast<int>(a.weight.size());
      for (int64_t i = i0; i <= i1; ++i)
        a.weight.push_back(static_cast<uint32_t>(std::min((i + 1) * D, hi) - std::max(i * D, lo)));
    }
  } else {
    for (int64_t j = 0; j < n; ++j) {
      size_t js = static_cast<size_t>(j);
      a.first[js] = static_cast<int>(srcStart + MapM(k0 + j, S, D));
      a.count[js] = 1;
      a.offset[js] = static_cast<int>(a.weight.size());
      a.weight.push_back(1);
    }
  }
  return a;
}

HalftoneSampler::HalftoneSampler(const Surface& src, const uint32_t* indexColors, int sx, int sy, int64_t sw,
                                 int64_t sh, int64_t dw, int64_t dh, int64_t kx0, int64_t nx, int64_t ky0,
                                 int64_t ny)
    : src_(src), indexColors_(indexColors), nx_(static_cast<int>(nx)), ky0_(ky0) {
  ax_ = Build(sx, sw, dw, kx0, nx);
  ay_ = Build(sy, sh, dh, ky0, ny);
  lineLo_ = ax_.first.front();
  lineN_ = ax_.first.back() + ax_.count.back() - lineLo_;
  line_.resize(static_cast<size_t>(lineN_));
  acc_.resize(static_cast<size_t>(nx) * 4);
  narrow_ = ax_.den * 255 < 0xFFFFFFFFull;
}

// Adds wrow times the horizontal box sums of line_ to acc_. Acc is wide
// enough for 255 x the source extent.
template <class Acc>
void HalftoneSampler::HorizontalRow(uint64_t wrow) {
  const uint32_t* weights = ax_.weight.data();
  for (int d = 0; d < nx_; ++d) {
    const size_t ds = static_cast<size_t>(d);
    const uint32_t* w = weights + ax_.offset[ds];
    const uint32_t* px = line_.data() + (ax_.first[ds] - lineLo_);
    Acc b = 0, g = 0, r = 0, a = 0;
    for (int i = 0, c = ax_.count[ds]; i < c; ++i) {
      Acc v = px[i], wi = w[i];
      b += (v & 0xFF) * wi;
      g += ((v >> 8) & 0xFF) * wi;
      r += ((v >> 16) & 0xFF) * wi;
      a += (v >> 24) * wi;
    }
    uint64_t* acc = acc_.data() + ds * 4;
    acc[0] += b * wrow;
    acc[1] += g * wrow;
    acc[2] += r * wrow;
    acc[3] += a * wrow;
  }
}

void HalftoneSampler::Row(int64_t ky, uint32_t* out) {
  std::fill(acc_.begin(), acc_.end(), 0);
  const size_t j = static_cast<size_t>(ky - ky0_);
  const int r0 = ay_.first[j], rn = ay_.count[j];
  const uint32_t* wy = ay_.weight.data() + ay_.offset[j];
  for (int t = 0; t < rn; ++t) {
    if (indexColors_) {
      LoadRow(src_, r0 + t, lineLo_, lineN_, line_.data());
      for (auto& v : line_) v = indexColors_[v & 0xFF];
    } else {
      LoadColors(src_, r0 + t, lineLo_, lineN_, line_.data());
    }
    const uint64_t wrow = wy[t];
    if (narrow_) HorizontalRow<uint32_t>(wrow);
    else HorizontalRow<uint64_t>(wrow);
  }
  const uint64_t den = ax_.den * ay_.den;
  for (int d = 0; d < nx_; ++d) {
    const uint64_t* acc = acc_.data() + static_cast<size_t>(d) * 4;
    uint32_t v = 0;
    for (int c = 0; c < 4; ++c) {
      uint64_t q = (2 * acc[c] + den) / (2 * den);  // half up
      v |= static_cast<uint32_t>(q) << (8 * c);
    }
    out[d] = v;
  }
}

}  // namespace plat::gdi
