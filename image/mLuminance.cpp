/*
 * Builds the luminance product tables once and picks a black-and-white cut level from a 256-bin
 * histogram by one of five methods. Luma() hands out a single table built on first use. Cut
 * returns the first white level; Mean and Otsu turn their raw threshold into that convention.
 */
#include "image/mLuminance.h"

#include <cmath>

namespace mLuminance {

Table::Table() {
  for (int v = 0; v < 256; ++v) {
    r_[v] = 0.299 * v;
    g_[v] = 0.587 * v;
    b_[v] = 0.114 * v;
  }
}

const Table& Luma() {
  // A function-local static is built on the first call, and the language makes that initialisation
  // thread-safe.
  static const Table t;
  return t;
}

int32_t Cut(Method m, const uint32_t* hist, int64_t N, float* tile) {
  switch (m) {
    case Method::Mean: {
      double sum = 0;
      for (int v = 0; v < 256; ++v) sum += static_cast<double>(hist[v]) * v;
      const double T = sum / static_cast<double>(N);
      // Y < T for a whole Y is Y < ceil(T).
      return static_cast<int32_t>(std::ceil(T));
    }
    case Method::Best: {
      int lo = 255, hi = 0;
      for (int v = 0; v < 256; ++v)
        if (hist[v]) {
          if (v < lo) lo = v;
          if (v > hi) hi = v;
        }
      // The midpoint is rounded half to even under the default rounding mode: levels 10 and 13
      // give 11.5, which becomes 12. An empty histogram leaves lo 255 and hi 0, giving 128.
      return static_cast<int32_t>(std::nearbyint((lo + hi) / 2.0));
    }
    case Method::Entropy: {
      float p[256];
      for (int v = 0; v < 256; ++v) p[v] = static_cast<float>(hist[v]) / static_cast<float>(N);
      float best = 0;
      int32_t T = 0;
      float P = 0;
      // For each candidate t, sums the entropies of the normalised dark part (0..t) and light part
      // (above t) and keeps the first t with the largest sum; when no sum exceeds 0, T stays 0.
      for (int t = 0; t < 256; ++t) {
        P += p[t];
        double hb = 0, hw = 0;
        for (int v = 0; v <= t; ++v)
          if (p[v] != 0) {
            const float q = p[v] / P;
            hb -= q * std::log(static_cast<double>(q));
          }
        const float Q = 1.0f - P;
        for (int v = t + 1; v < 256; ++v)
          if (p[v] != 0) {
            const float q = p[v] / Q;
            hw -= q * std::log(static_cast<double>(q));
          }
        const float E = static_cast<float>(hb + hw);
        if (E > best) {
          best = E;
          T = t;
        }
      }
      return T;
    }
    case Method::Otsu: {
      int64_t S = 0;
      for (int v = 0; v < 256; ++v) S += int64_t{v} * hist[v];
      int64_t wB = 0, sB = 0;
      double best = -1;
      int32_t T = 0;
      for (int t = 0; t < 256; ++t) {
        wB += hist[t];
        // Stops once every pixel is dark, where the light class would be empty and nF zero.
        if (wB == N) break;
        sB += int64_t{t} * hist[t];
        const double mB = wB == 0 ? 0.0 : static_cast<double>(sB) / static_cast<double>(wB);
        const double nF = static_cast<double>(N - wB);
        const double mF = static_cast<double>(S - sB) / nF;
        // Since the total sum S is fixed, maximising nF·mF² + wB·mB² is the same as maximising the
        // between-class variance.
        const double m = nF * mF * mF + static_cast<double>(wB) * mB * mB;
        if (m > best) {
          best = m;
          T = t;
        }
      }
      return T + 1;  // the level T itself is dark
    }
    case Method::PTile: {
      float& t = *tile;
      // The negated test also turns NaN into 0.
      if (!(t >= 0.0f)) t = 0.0f;
      if (t > 1.0f) t = 1.0f;
      // k is the pixel count wanted at or below the level: with tile 0.25 and N 1000, k is 250 and
      // the first level whose running count reaches 250 is returned.
      const double k = std::nearbyint(static_cast<double>(t) * static_cast<double>(N));
      int64_t cum = 0;
      for (int v = 0; v < 256; ++v) {
        cum += hist[v];
        if (static_cast<double>(cum) >= k) return v;
      }
      return 255;
    }
  }
  return 0;
}

}  // namespace mLuminance
