// HALFTONE shrinking: exact box averages (D6).
#include "platform/gdi/blit_internal.h"

namespace plat::gdi {

HalftoneSampler::Axis HalftoneSampler::Build(int srcStart, int S, int D) {
  Axis a;
  a.first.resize(static_cast<size_t>(D));
  a.count.resize(static_cast<size_t>(D));
  a.offset.resize(static_cast<size_t>(D));
  if (S > D) {
    // Scaled by D: destination position d covers [d*S, (d+1)*S) and source
    // pixel i covers [i*D, (i+1)*D); the weights are the overlaps.
    a.den = static_cast<uint64_t>(S);
    for (int d = 0; d < D; ++d) {
      int64_t lo = static_cast<int64_t>(d) * S, hi = lo + S;
      int64_t i0 = lo / D, i1 = (hi - 1) / D;
      a.first[static_cast<size_t>(d)] = srcStart + static_cast<int>(i0);
      a.count[static_cast<size_t>(d)] = static_cast<int>(i1 - i0 + 1);
      a.offset[static_cast<size_t>(d)] = static_cast<int>(a.weight.size());
      for (int64_t i = i0; i <= i1; ++i) {
        int64_t w = std::min((i + 1) * D, hi) - std::max(i * D, lo);
        a.weight.push_back(static_cast<uint32_t>(w));
      }
    }
  } else {
    for (int d = 0; d < D; ++d) {
      a.first[static_cast<size_t>(d)] = srcStart + static_cast<int>(MapM(d, S, D));
      a.count[static_cast<size_t>(d)] = 1;
      a.offset[static_cast<size_t>(d)] = static_cast<int>(a.weight.size());
      a.weight.push_back(1);
    }
  }
  return a;
}

HalftoneSampler::HalftoneSampler(const Surface& src, const uint32_t* indexColors, int sx, int sy, int sw,
                                 int sh, int dw, int dh)
    : src_(src), indexColors_(indexColors), sx_(sx), sw_(sw), dw_(dw) {
  ax_ = Build(0, sw, dw);
  ay_ = Build(sy, sh, dh);
  line_.resize(static_cast<size_t>(sw));
  hsum_.resize(static_cast<size_t>(dw) * 4);
  acc_.resize(static_cast<size_t>(dw) * 4);
}

void HalftoneSampler::Row(int ky, uint32_t* out) {
  std::fill(acc_.begin(), acc_.end(), 0);
  const size_t ky_ = static_cast<size_t>(ky);
  const int r0 = ay_.first[ky_], rn = ay_.count[ky_];
  const uint32_t* wy = ay_.weight.data() + ay_.offset[ky_];
  for (int t = 0; t < rn; ++t) {
    if (indexColors_) {
      LoadRow(src_, r0 + t, sx_, sw_, line_.data());
      for (auto& v : line_) v = indexColors_[v & 0xFF];
    } else {
      LoadColors(src_, r0 + t, sx_, sw_, line_.data());
    }
    const uint64_t wrow = wy[t];
    for (int d = 0; d < dw_; ++d) {
      const size_t ds = static_cast<size_t>(d);
      const uint32_t* w = ax_.weight.data() + ax_.offset[ds];
      const uint32_t* px = line_.data() + ax_.first[ds];
      uint64_t b = 0, g = 0, r = 0, a = 0;
      for (int i = 0, c = ax_.count[ds]; i < c; ++i) {
        uint64_t v = px[i], wi = w[i];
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
  const uint64_t den = ax_.den * ay_.den;
  for (int d = 0; d < dw_; ++d) {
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
