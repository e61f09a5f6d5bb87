// Regions: creation (D9), the combine table, offsets, hit tests, failures.
#include <gtest/gtest.h>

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
