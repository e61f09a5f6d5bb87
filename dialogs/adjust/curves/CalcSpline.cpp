/*
 * Fits a cubic spline through (key, value) points, parameterised by chord length, and samples it
 * every half unit. CalcSpline turns those samples into CurveTable entries for integer keys 0 to N.
 */
#include "dialogs/adjust/curves/CalcSpline.h"

#include <algorithm>
#include <cmath>

// Clamps into the int32 range so the cast is defined, then rounds halves to even: 2.5 gives 2,
// -1.5 gives -2.
int32_t RoundEven(double v) {
  const double r = std::nearbyint(std::clamp(v, -2147483648.0, 2147483647.0));
  return static_cast<int32_t>(r);
}

std::vector<SplineSample> SplineSamples(const std::vector<int32_t>& values, const std::vector<int32_t>& keys,
                                        int32_t N) {
  std::vector<SplineSample> out;
  if (N < 0) return out;
  // 1. Bucket by key; the low 16 bits of a value, negative: no point.
  std::vector<int16_t> bucket(static_cast<size_t>(N) + 1, -1);
  const size_t P = std::min(values.size(), keys.size());
  for (size_t i = 0; i < P; ++i) {
    if (keys[i] < 0 || keys[i] > N) continue;
    // A later point with the same key replaces an earlier one; 0x18000 keeps 0x8000, which is
    // negative as int16, so that point drops out.
    bucket[static_cast<size_t>(keys[i])] = static_cast<int16_t>(static_cast<uint16_t>(values[i] & 0xFFFF));
  }
  // 2. Knots by increasing key.
  std::vector<float> qv, qk;
  for (int32_t k = 0; k <= N; ++k)
    if (bucket[static_cast<size_t>(k)] >= 0) {
      qv.push_back(bucket[static_cast<size_t>(k)]);
      qk.push_back(static_cast<float>(k));
    }
  if (qv.size() < 2) return out;
  const size_t m = qv.size() - 1;
  // 3. Chord lengths (squares summed in integers).
  std::vector<float> h(m + 1, 0.0f);
  for (size_t j = 1; j <= m; ++j) {
    const int64_t dv = static_cast<int64_t>(qv[j] - qv[j - 1]), dk = static_cast<int64_t>(qk[j] - qk[j - 1]);
    // Keys are distinct, so each chord is at least 1 and no division below is by zero; (0,0) to
    // (3,4) gives 5.
    h[j] = static_cast<float>(std::sqrt(static_cast<double>(dv * dv + dk * dk)));
  }
  // 4. The tridiagonal system, one right side per coordinate.
  std::vector<float> a(m + 1, 0.0f), b(m + 1, 0.0f), c(m + 1, 0.0f), rv(m + 1, 0.0f), rk(m + 1, 0.0f);
  auto rhs = [&](const std::vector<float>& q, size_t j) -> float {
    if (j == 0) return static_cast<float>(3.0 * (q[1] - q[0]) / h[1]);
    if (j == m) return static_cast<float>(3.0 * (q[m] - q[m - 1]) / h[m]);
    return static_cast<float>(3.0 * ((double(q[j]) - q[j - 1]) * h[j + 1] / h[j] +
                                     (double(q[j + 1]) - q[j]) * h[j] / h[j + 1]));
  };
  // End rows 2D0 + D1 = 3(q1 - q0)/h1 and its mirror make the second derivative zero at both ends;
  // inner rows make it continuous at each knot, with D the slope per unit of chord.
  b[0] = 2, c[0] = 1;
  for (size_t j = 1; j < m; ++j) {
    a[j] = h[j + 1];
    b[j] = 2 * (h[j] + h[j + 1]);
    c[j] = h[j];
  }
  a[m] = 1, b[m] = 2;
  for (size_t j = 0; j <= m; ++j) rv[j] = rhs(qv, j), rk[j] = rhs(qk, j);
  // 5. Elimination without pivoting, then back substitution.
  c[0] = c[0] / b[0];
  // Inner diagonals 2(hj + hj+1) exceed their off-diagonal sums hj + hj+1, and the end rows have 2
  // against 1, so no pivot is zero.
  for (size_t j = 1; j < m; ++j) {
    b[j] = static_cast<float>(b[j] - double(c[j - 1]) * a[j]);
    c[j] = c[j] / b[j];
  }
  b[m] = static_cast<float>(b[m] - double(c[m - 1]) * a[m]);
  auto solve = [&](const std::vector<float>& r) {
    std::vector<float> e(m + 1), D(m + 1);
    e[0] = r[0] / b[0];
    for (size_t j = 1; j <= m; ++j) e[j] = static_cast<float>((r[j] - double(a[j]) * e[j - 1]) / b[j]);
    D[m] = e[m];
    for (size_t j = m; j-- > 0;) D[j] = static_cast<float>(e[j] - double(c[j]) * D[j + 1]);
    return D;
  };
  const std::vector<float> Dv = solve(rv), Dk = solve(rk);
  // 6. Samples every half unit of chord length, then the segment's end knot.
  out.reserve(static_cast<size_t>(std::max(0.0, 2.0 * (qk.back() - qk.front()))) + 4 * m);
  for (size_t j = 0; j < m; ++j) {
    const double hh = h[j + 1];
    auto coef = [&](const std::vector<float>& q, const std::vector<float>& D, float& A, float& B) {
      // Hermite cubic q(t) = A t^3 + B t^2 + Dj t + qj, which reaches qj+1 with slope Dj+1 at t =
      // h.
      A = static_cast<float>((2.0 * (double(q[j]) - q[j + 1]) / hh + D[j] + D[j + 1]) / hh / hh);
      B = static_cast<float>((3.0 * (double(q[j + 1]) - q[j]) / hh - 2.0 * D[j] - D[j + 1]) / hh);
    };
    float Av, Bv, Ak, Bk;
    coef(qv, Dv, Av, Bv);
    coef(qk, Dk, Ak, Bk);
    // A chord of 5 gives samples at t = 0, 0.5, ..., 5, then the exact knot.
    for (float t = 0; t <= h[j + 1]; t += 0.5f) {
      const double td = t;
      out.push_back({static_cast<float>(((Av * td + Bv) * td + Dv[j]) * td + qv[j]),
                     static_cast<float>(((Ak * td + Bk) * td + Dk[j]) * td + qk[j])});
    }
    out.push_back({qv[j + 1], qk[j + 1]});
  }
  return out;
}

void CalcSpline(CurveData& curve, int32_t N) {
  if (N < 0) return;
  if (curve.CurveTable.size() < static_cast<size_t>(N) + 1) curve.CurveTable.resize(static_cast<size_t>(N) + 1);
  auto& t = curve.CurveTable;
  std::fill(t.begin(), t.begin() + N + 1, -1);
  // Ends are seeded from the first two values; a sample rounding to that key still replaces them,
  // because flag starts false.
  if (!curve.PointX.empty()) t[0] = curve.PointX[0];
  if (curve.PointX.size() > 1) t[static_cast<size_t>(N)] = curve.PointX[1];
  std::vector<bool> flag(static_cast<size_t>(N) + 2, false);
  for (const SplineSample& s : SplineSamples(curve.PointX, curve.PointY, N)) {
    // Keys are clamped into 0..N and rounded half to even, so 3.5 goes to 4; the first sample per
    // index wins, and other unreached indices keep -1.
    const size_t k = static_cast<size_t>(RoundEven(std::clamp<double>(s.key, 0.0, N)));
    if (flag[k]) continue;
    // The table holds 16-bit results: a value beyond that range stops at its limit.
    t[k] = std::clamp(RoundEven(s.value), -32768, 32767);
    flag[k] = true;
  }
}
