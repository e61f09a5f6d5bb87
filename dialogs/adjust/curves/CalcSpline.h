// The curve spline of the curve editors: a parametric cubic through control
// points, parameterised by chord length with natural ends, sampled every half
// unit of curve length and written into a table with one value per key.
#pragma once

#include <cstdint>
#include <vector>

// The curve record of an editor: the table and the points (PointX the
// value, PointY the key of each point; the first two are the end points).
struct CurveData {
  std::vector<int32_t> CurveTable;
  int32_t SelIndex = 0;
  std::vector<int32_t> PointX;
  std::vector<int32_t> PointY;
};

// One sample of the spline: value and key in single precision.
struct SplineSample {
  float value, key;
};

// The samples of the spline through the points (values[i], keys[i]), keys
// 0..N: points bucketed by key (a later point on a key replaces an earlier
// one; a value negative as a 16-bit integer gives no knot), each segment
// sampled at t = 0, 0.5, 1 … while t <= its chord length and closed by its
// end knot. Fewer than two knots give no samples. Keys outside 0..N are
// left out.
std::vector<SplineSample> SplineSamples(const std::vector<int32_t>& values, const std::vector<int32_t>& keys,
                                        int32_t N);

// Rewrites CurveTable[0..N] (growing the table when it is shorter): -1
// everywhere but entry 0 (PointX[0]) and N (PointX[1]), then the first
// sample that lands on a key decides it. Entries above N are kept.
void CalcSpline(CurveData& curve, int32_t N);

// Rounding to the nearest integer, halves to even.
int32_t RoundEven(double v);
