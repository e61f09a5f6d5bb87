// Regions: creation (D9), the combine table, offsets, hit tests, failures.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_shared.h"

namespace {

using namespace plat;

std::vector<RECT> Rects(HRGN h) {
  auto* r = registry::Get<gdi::RegionObj>(h.v, ObjKind::Region);
  return r ? r->data.rects : std::vector<RECT>{};
}

TEST(RegionCombine, Table) {
  const RECT A{0, 0, 4, 4}, B{2, 2, 6, 6};
  struct Case {
    int mode;
    int type;
    std::vector<RECT> rects;  // banded: by top, then left
  } cases[] = {
      {RGN_AND, SIMPLEREGION, {{2, 2, 4, 4}}},
      {RGN_OR, COMPLEXREGION, {{0, 0, 4, 2}, {0, 2, 6, 4}, {2, 4, 6, 6}}},
      {RGN_XOR, COMPLEXREGION, {{0, 0, 4, 2}, {0, 2, 2, 4}, {4, 2, 6, 4}, {2, 4, 6, 6}}},
      {RGN_DIFF, COMPLEXREGION, {{0, 0, 4, 2}, {0, 2, 2, 4}}},
      {RGN_COPY, SIMPLEREGION, {{0, 0, 4, 4}}},
  };
  for (const Case& k : cases) {
    HRGN a = CreateRectRgnIndirect(&A), b = CreateRectRgnIndirect(&B), d = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(CombineRgn(d, a, b, k.mode), k.type) << "mode " << k.mode;
    EXPECT_EQ(Rects(d), k.rects) << "mode " << k.mode;
    DeleteObject(a), DeleteObject(b), DeleteObject(d);
  }
}

TEST(RegionCombine, EmptyReversedAndCoalesced) {
  HRGN e = CreateRectRgn(3, 3, 3, 8);  // zero width: empty
  HRGN rev = CreateRectRgn(4, 4, 0, 0);  // reversed corners are normalised
  HRGN d = CreateRectRgn(0, 0, 0, 0);
  RECT box{};
  EXPECT_EQ(GetRgnBox(e, &box), NULLREGION);
  EXPECT_EQ(box, (RECT{0, 0, 0, 0}));
  EXPECT_EQ(GetRgnBox(rev, &box), SIMPLEREGION);
  EXPECT_EQ(box, (RECT{0, 0, 4, 4}));
  EXPECT_EQ(CombineRgn(d, rev, e, RGN_OR), SIMPLEREGION);
  EXPECT_EQ(CombineRgn(d, rev, e, RGN_AND), NULLREGION);
  EXPECT_EQ(CombineRgn(d, e, rev, RGN_DIFF), NULLREGION);
  EXPECT_EQ(CombineRgn(d, rev, e, RGN_XOR), SIMPLEREGION);

  // Stacked and side-by-side pieces merge back into one rectangle.
  HRGN a = CreateRectRgn(0, 0, 2, 2), b = CreateRectRgn(0, 2, 2, 4), c = CreateRectRgn(2, 0, 4, 4);
  EXPECT_EQ(CombineRgn(a, a, b, RGN_OR), SIMPLEREGION);  // destination = source
  EXPECT_EQ(CombineRgn(a, a, c, RGN_OR), SIMPLEREGION);
  EXPECT_EQ(Rects(a), (std::vector<RECT>{{0, 0, 4, 4}}));
  // A hole: four rectangles in three bands.
  HRGN hole = CreateRectRgn(1, 1, 3, 3);
  EXPECT_EQ(CombineRgn(a, a, hole, RGN_DIFF), COMPLEXREGION);
  EXPECT_EQ(Rects(a), (std::vector<RECT>{{0, 0, 4, 1}, {0, 1, 1, 3}, {3, 1, 4, 3}, {0, 3, 4, 4}}));
  EXPECT_EQ(GetRgnBox(a, &box), COMPLEXREGION);
  EXPECT_EQ(box, (RECT{0, 0, 4, 4}));
  // Putting the hole back gives one rectangle again.
  EXPECT_EQ(CombineRgn(a, a, hole, RGN_XOR), SIMPLEREGION);
  for (HRGN h : {e, rev, d, a, b, c, hole}) DeleteObject(h);
}

TEST(RegionCombine, HitTestsAndOffset) {
  HRGN r = CreateRectRgn(1, 2, 4, 6);
  EXPECT_TRUE(PtInRegion(r, 1, 2));
  EXPECT_TRUE(PtInRegion(r, 3, 5));
  EXPECT_FALSE(PtInRegion(r, 4, 5));  // right and bottom exclusive
  EXPECT_FALSE(PtInRegion(r, 3, 6));
  EXPECT_EQ(OffsetRgn(r, -3, 10), SIMPLEREGION);
  RECT box{};
  GetRgnBox(r, &box);
  EXPECT_EQ(box, (RECT{-2, 12, 1, 16}));
  // Offsets saturate instead of wrapping.
  EXPECT_EQ(OffsetRgn(r, 0x7FFFFFFF, 0), SIMPLEREGION);
  GetRgnBox(r, &box);
  EXPECT_EQ(box, (RECT{0x7FFFFFFD, 12, 0x7FFFFFFF, 16}));
  EXPECT_EQ(OffsetRgn(r, 0x7FFFFFFF, 0), NULLREGION);
  DeleteObject(r);
}

TEST(RegionCombine, BadHandlesAndModes) {
  HRGN a = CreateRectRgn(0, 0, 2, 2), d = CreateRectRgn(5, 5, 6, 6);
  EXPECT_EQ(CombineRgn(d, a, HRGN(), RGN_OR), ERROR);
  EXPECT_EQ(CombineRgn(d, a, a, 0), ERROR);
  EXPECT_EQ(CombineRgn(d, a, a, 6), ERROR);
  EXPECT_EQ(Rects(d), (std::vector<RECT>{{5, 5, 6, 6}}));  // unchanged
  EXPECT_EQ(CombineRgn(d, a, HRGN(), RGN_COPY), SIMPLEREGION);  // the second source is unused
  HRGN stale = CreateRectRgn(0, 0, 1, 1);
  DeleteObject(stale);
  EXPECT_EQ(CombineRgn(stale, a, a, RGN_OR), ERROR);
  EXPECT_EQ(OffsetRgn(stale, 1, 1), ERROR);
  EXPECT_FALSE(PtInRegion(stale, 0, 0));
  RECT box{};
  EXPECT_EQ(GetRgnBox(stale, &box), ERROR);
  EXPECT_EQ(GetRgnBox(a, nullptr), ERROR);
  EXPECT_FALSE(CreateRectRgnIndirect(nullptr));
  // A pen is not a region.
  HPEN pen = CreatePen(PS_SOLID, 1, 0);
  EXPECT_EQ(OffsetRgn(HRGN(pen.v), 1, 1), ERROR);
  DeleteObject(pen);
  DeleteObject(a), DeleteObject(d);
}

}  // namespace

// Random regions on a 12×12 grid: every combination covers exactly the cells
// the mode asks of the two inputs, and comes out in the one banded form
// (bands by top, spans by left, no touching spans, no two touching bands
// alike), whatever shortcut produced it.
TEST(RegionCombine, RandomRegionsMatchTheirCells) {
  constexpr int N = 12;
  using Cells = std::vector<bool>;
  auto cells = [](const std::vector<RECT>& rs) {
    Cells c(N * N, false);
    for (const RECT& r : rs)
      for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) c[y * N + x] = true;
    return c;
  };
  auto canonical = [](const std::vector<RECT>& rs) {
    for (size_t i = 0; i < rs.size(); ++i) {
      const RECT& r = rs[i];
      if (r.left >= r.right || r.top >= r.bottom) return false;
      if (i == 0) continue;
      const RECT& p = rs[i - 1];
      if (p.top == r.top) {
        if (p.bottom != r.bottom || p.right >= r.left) return false;  // same band: apart, in order
      } else if (p.bottom > r.top) {
        return false;  // bands overlap
      }
    }
    // Two touching bands with the same spans would have been one.
    std::vector<std::pair<size_t, size_t>> bands;  // [first, end) of each band
    for (size_t i = 0; i < rs.size(); ++i)
      if (bands.empty() || rs[bands.back().first].top != rs[i].top) bands.push_back({i, i + 1});
      else bands.back().second = i + 1;
    for (size_t k = 1; k < bands.size(); ++k) {
      auto [p0, p1] = bands[k - 1];
      auto [q0, q1] = bands[k];
      if (rs[p0].bottom != rs[q0].top || p1 - p0 != q1 - q0) continue;
      bool same = true;
      for (size_t m = 0; m < p1 - p0; ++m)
        same = same && rs[p0 + m].left == rs[q0 + m].left && rs[p0 + m].right == rs[q0 + m].right;
      if (same) return false;
    }
    return true;
  };
  uint32_t seed = 12345;
  auto rnd = [&](int n) {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<int>((seed >> 8) % static_cast<uint32_t>(n));
  };
  auto randomRegion = [&]() {
    HRGN h = CreateRectRgn(0, 0, 0, 0);
    int parts = rnd(4);
    for (int i = 0; i < parts; ++i) {
      int l = rnd(N), t = rnd(N);
      HRGN r = CreateRectRgn(l, t, l + 1 + rnd(N - l), t + 1 + rnd(N - t));
      CombineRgn(h, h, r, rnd(3) == 0 ? RGN_DIFF : RGN_OR);
      DeleteObject(r);
    }
    return h;
  };
  for (int round = 0; round < 400; ++round) {
    HRGN a = randomRegion(), b = randomRegion(), d = CreateRectRgn(0, 0, 0, 0);
    const Cells ca = cells(Rects(a)), cb = cells(Rects(b));
    for (int mode : {RGN_AND, RGN_OR, RGN_XOR, RGN_DIFF}) {
      CombineRgn(d, a, b, mode);
      std::vector<RECT> got = Rects(d);
      Cells want(N * N);
      for (int i = 0; i < N * N; ++i)
        want[i] = mode == RGN_AND ? ca[i] && cb[i]
                  : mode == RGN_OR ? ca[i] || cb[i]
                  : mode == RGN_XOR ? ca[i] != cb[i]
                                    : ca[i] && !cb[i];
      ASSERT_EQ(cells(got), want) << "round " << round << " mode " << mode;
      ASSERT_TRUE(canonical(got)) << "round " << round << " mode " << mode;
    }
    DeleteObject(a), DeleteObject(b), DeleteObject(d);
  }
}
