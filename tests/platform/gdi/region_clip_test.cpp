// Clip regions on DCs: copies, logical rectangles, the clip box, drawing.
#include "tests/platform/gdi/draw_fixture.h"

namespace drawtest {
namespace {

TEST(RegionClip, SelectClipRgnKeepsACopy) {
  Canvas c(6, 3);
  HRGN r = CreateRectRgn(1, 0, 3, 3);
  EXPECT_EQ(SelectClipRgn(c.dc, r), SIMPLEREGION);
  OffsetRgn(r, 3, 0);
  DeleteObject(r);  // the DC keeps its own copy
  RECT box{};
  EXPECT_EQ(GetClipBox(c.dc, &box), SIMPLEREGION);
  EXPECT_EQ(box, (RECT{1, 0, 3, 3}));
  HBRUSH k = CreateSolidBrush(kBlack);
  RECT all{0, 0, 6, 3};
  FillRect(c.dc, &all, k);
  EXPECT_EQ(c.Map(Std()), Pic({".##...", ".##...", ".##..."}));
  // A null region removes clipping.
  EXPECT_EQ(SelectClipRgn(c.dc, HRGN()), SIMPLEREGION);
  EXPECT_EQ(GetClipBox(c.dc, &box), SIMPLEREGION);
  EXPECT_EQ(box, (RECT{0, 0, 6, 3}));
  EXPECT_EQ(SelectClipRgn(c.dc, r), ERROR);  // stale
  EXPECT_EQ(SelectClipRgn(HDC(), HRGN()), ERROR);
  DeleteObject(k);
}

TEST(RegionClip, SelectObjectOfARegionSelectsACopy) {
  Canvas c(4, 2);
  HRGN r = CreateRectRgn(0, 0, 2, 2);
  EXPECT_EQ(SelectObject(c.dc, r).v, static_cast<uint32_t>(SIMPLEREGION));
  EXPECT_TRUE(DeleteObject(r));
  RECT box{};
  EXPECT_EQ(GetClipBox(c.dc, &box), SIMPLEREGION);
  EXPECT_EQ(box, (RECT{0, 0, 2, 2}));
}

TEST(RegionClip, LogicalRectanglesAndClipBox) {
  Canvas c(10, 8);
  SetViewportOrgEx(c.dc, 2, 1, nullptr);
  // Logical coordinates: shifted by the viewport origin into device pixels.
  EXPECT_EQ(IntersectClipRect(c.dc, 0, 0, 6, 5), SIMPLEREGION);  // device (2,1)-(8,6)
  EXPECT_EQ(ExcludeClipRect(c.dc, 2, 0, 4, 5), COMPLEXREGION);   // device (4,1)-(6,6)
  RECT box{};
  EXPECT_EQ(GetClipBox(c.dc, &box), COMPLEXREGION);
  EXPECT_EQ(box, (RECT{0, 0, 6, 5}));  // logical
  SetViewportOrgEx(c.dc, 0, 0, nullptr);
  EXPECT_EQ(GetClipBox(c.dc, &box), COMPLEXREGION);
  EXPECT_EQ(box, (RECT{2, 1, 8, 6}));  // the region stays in device pixels
  c.Pen(PS_SOLID, 1, kBlack);
  MoveToEx(c.dc, 0, 3, nullptr);
  LineTo(c.dc, 10, 3);
  EXPECT_EQ(c.Map(Std()).substr(3 * 11, 11), "..##..##..\n");
  // Reversed corners are normalised; an empty intersection leaves nothing.
  EXPECT_EQ(IntersectClipRect(c.dc, 5, 5, 3, 3), SIMPLEREGION);
  EXPECT_EQ(GetClipBox(c.dc, &box), SIMPLEREGION);
  EXPECT_EQ(box, (RECT{3, 3, 4, 5}));
  EXPECT_EQ(IntersectClipRect(c.dc, 0, 0, 1, 1), NULLREGION);
  EXPECT_EQ(GetClipBox(c.dc, &box), NULLREGION);
  RECT r{0, 0, 10, 8};
  HBRUSH k = CreateSolidBrush(kRed);
  FillRect(c.dc, &r, k);
  EXPECT_EQ(c.Map(Std()).find('r'), std::string::npos);
  DeleteObject(k);
  EXPECT_EQ(ExcludeClipRect(HDC(), 0, 0, 1, 1), ERROR);
  EXPECT_EQ(GetClipBox(c.dc, nullptr), ERROR);
}

}  // namespace
}  // namespace drawtest
