// The curve spline and the curves editor's table: straight segments against
// the straight-line model sampled every half unit, single knots, points on
// one key, values that give no knot, overshoot, the flat end runs.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "dialogs/adjust/curves/CalcSpline.h"
#include "dialogs/adjust/curves/qPolyPanel.h"

namespace {

using Table = std::vector<int32_t>;

Table Spline(const std::vector<int32_t>& x, const std::vector<int32_t>& y, int32_t N) {
  CurveData c;
  c.PointX = x;
  c.PointY = y;
  CalcSpline(c, N);
  c.CurveTable.resize(static_cast<size_t>(N) + 1);
  return c.CurveTable;
}

// The straight segment from (v0, k0) to (v1, k1) sampled every half unit
// of its length, first sample on a key wins (halves to even).
void Straight(Table& t, std::vector<bool>& set, double v0, double k0, double v1, double k1, int32_t N) {
  const double h = std::sqrt((v1 - v0) * (v1 - v0) + (k1 - k0) * (k1 - k0));
  auto put = [&](double v, double k) {
    const int32_t ki = static_cast<int32_t>(std::nearbyint(std::clamp(k, 0.0, double(N))));
    if (set[static_cast<size_t>(ki)]) return;
    t[static_cast<size_t>(ki)] = static_cast<int32_t>(std::nearbyint(v));
    set[static_cast<size_t>(ki)] = true;
  };
  for (double s = 0; s <= h; s += 0.5) put(v0 + (v1 - v0) * s / h, k0 + (k1 - k0) * s / h);
  put(v1, k1);
}

TEST(CalcSpline, TableOfCases) {
  // Two knots: the straight line; key 1 is first reached at t = 2 (key
  // 0.632, value 1.897) and key 10 at t = 31 (value 29.41), before the knot.
  EXPECT_EQ(Spline({0, 30}, {0, 10}, 10), (Table{0, 2, 5, 8, 11, 14, 17, 20, 23, 26, 29}));
  // Slope one: every key gets its own value plus 10.
  EXPECT_EQ(Spline({10, 20}, {0, 10}, 10), (Table{10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}));
  // One knot (both points on key 3): no samples, only the presets.
  EXPECT_EQ(Spline({5, 9}, {3, 3}, 6), (Table{5, -1, -1, -1, -1, -1, 9}));
  // End points off the first and last keys: keys outside the knots keep -1
  // but for the presets of keys 0 and N (from the first two points).
  EXPECT_EQ(Spline({4, 8}, {2, 6}, 8), (Table{4, -1, 4, 5, 6, 7, 8, -1, 8}));
  // A value negative as a 16-bit integer gives no knot; the low 16 bits of
  // a larger one are the knot's value.
  EXPECT_EQ(Spline({0, 30, -3}, {0, 10, 5}, 10), Spline({0, 30}, {0, 10}, 10));
  EXPECT_EQ(Spline({0, 30, 65536 + 15}, {0, 10, 5}, 10), Spline({0, 30, 15}, {0, 10, 5}, 10));
  EXPECT_NE(Spline({0, 30, 9}, {0, 10, 5}, 10), Spline({0, 30}, {0, 10}, 10));
}

TEST(CalcSpline, LaterPointOnAKeyReplacesTheEarlierOne) {
  const Table later = Spline({0, 100, 90, 20}, {0, 100, 50, 50}, 100);
  EXPECT_EQ(later, Spline({0, 100, 20}, {0, 100, 50}, 100));
  EXPECT_NE(later, Spline({0, 100, 90}, {0, 100, 50}, 100));
  EXPECT_EQ(later[50], 20);
}

TEST(CalcSpline, StraightSegmentsMatchTheLineModel) {
  for (int32_t N : {100, 383, 1000}) {
    const int32_t v1 = N / 3;
    Table want(static_cast<size_t>(N) + 1, -1);
    std::vector<bool> set(static_cast<size_t>(N) + 2, false);
    want[0] = 7;
    want[static_cast<size_t>(N)] = v1;
    Straight(want, set, 7, 0, v1, N, N);
    EXPECT_EQ(Spline({7, v1}, {0, N}, N), want) << N;
  }
}

TEST(CalcSpline, OvershootIsClampedAndTheFirstSampleKeepsItsKey) {
  // Huge sideways steps between keys 0 and 1 and between 9 and 10 make the
  // key coordinate overshoot below 0 and above N.
  const std::vector<int32_t> x = {500, 500, 0, 0}, y = {0, 10, 1, 9};
  bool below = false, above = false;
  for (const SplineSample& s : SplineSamples(x, y, 10)) below |= s.key < -0.5f, above |= s.key > 10.5f;
  ASSERT_TRUE(below);
  ASSERT_TRUE(above);
  const Table t = Spline(x, y, 10);
  // Key 0 keeps the first knot's sample although later samples come back
  // to it from below; every key 1..N has a value from some sample.
  EXPECT_EQ(t[0], 500);
  for (int k = 1; k <= 10; ++k) EXPECT_NE(t[static_cast<size_t>(k)], -1) << k;
  // Entries above N are left alone.
  CurveData c;
  c.PointX = x;
  c.PointY = y;
  c.CurveTable.assign(14, 77);
  CalcSpline(c, 10);
  EXPECT_EQ(c.CurveTable[11], 77);
  EXPECT_EQ(c.CurveTable[13], 77);
}

// ---------------------------------------------------------------- the curves editor's table

using Curve = qPolyPanel::ChannelCurve;

Curve Points(std::vector<int32_t> in, std::vector<int32_t> out) {
  Curve c;
  c.PointIn = std::move(in);
  c.PointOut = std::move(out);
  qPolyPanel::CalcAdjustArr(c);
  return c;
}

TEST(CalcAdjustArr, TableOfCases) {
  {
    SCOPED_TRACE("identity");
    const Curve c = Points({0, 255}, {0, 255});
    for (int k = 0; k < 256; ++k) EXPECT_EQ(c.AdjustArr[k], k);
  }
  {
    SCOPED_TRACE("one inner point (128, 192)");
    const Curve c = Points({0, 255, 128}, {0, 255, 192});
    EXPECT_EQ(c.AdjustArr[0], 0);
    EXPECT_EQ(c.AdjustArr[255], 255);
    EXPECT_NEAR(c.AdjustArr[128], 192, 1);
    for (int k = 1; k < 255; ++k) {
      EXPECT_GE(c.AdjustArr[k], c.AdjustArr[k - 1]) << k;  // rising
      EXPECT_LE(c.AdjustArr[k] - c.AdjustArr[k - 1], 3) << k;  // smooth
      if (k > 1) {
        EXPECT_GT(c.AdjustArr[k], k) << k;  // above the diagonal
      }
    }
  }
  {
    SCOPED_TRACE("left end handle at input 40");
    const Curve c = Points({40, 255}, {0, 255});
    Table want(256, 255);
    std::vector<bool> set(257, false);
    Straight(want, set, 0, 40, 255, 255, 255);
    for (int k = 0; k <= 40; ++k) want[static_cast<size_t>(k)] = 0;
    for (int k = 0; k < 256; ++k) EXPECT_EQ(c.AdjustArr[k], want[static_cast<size_t>(k)]) << k;
  }
  {
    SCOPED_TRACE("crossed ends: the right flat run wins");
    const Curve c = Points({200, 100}, {30, 220});
    for (int k = 0; k < 100; ++k) EXPECT_EQ(c.AdjustArr[k], 30) << k;
    for (int k = 100; k < 256; ++k) EXPECT_EQ(c.AdjustArr[k], 220) << k;
  }
  {
    SCOPED_TRACE("two points on one input: the later one");
    const Curve c = Points({0, 255, 128, 128}, {0, 255, 10, 240});
    EXPECT_EQ(c.AdjustArr, Points({0, 255, 128}, {0, 255, 240}).AdjustArr);
    EXPECT_NE(c.AdjustArr, Points({0, 255, 128}, {0, 255, 10}).AdjustArr);
  }
  {
    SCOPED_TRACE("overshoot clamps at 255 and 0");
    // A steep fall then a steep rise: the curve swings below 0 and above 255.
    const Curve c = Points({0, 255, 100, 110}, {0, 255, 10, 250});
    int top = 0, bottom = 0;
    for (int k = 0; k < 256; ++k) top += c.AdjustArr[k] == 255, bottom += c.AdjustArr[k] == 0;
    EXPECT_GT(top, 10);
    EXPECT_GT(bottom, 10);
    EXPECT_EQ(c.AdjustArr[0], 0);
    EXPECT_EQ(c.AdjustArr[255], 255);
  }
}

}  // namespace
