// Canvas geometry worked by hand: fit sizes, centring, zoom keeping the
// scrolled column, the visible span and the view/image conversions.
#include <gtest/gtest.h>

#include "canvas/canvas_geometry.h"

namespace {

using namespace canvasgeom;

TEST(CanvasGeometry, FitSizeNeverEnlargesAndKeepsTheShape) {
  struct Case { int a, b, W, H; Size want; };
  const Case cases[] = {
      {400, 300, 100, 50, {100, 50}},     // fits: kept
      {400, 300, 1000, 500, {400, 200}},  // 400*500 < 300*1000: width bound, 0.5*400
      {400, 300, 500, 1000, {150, 300}},  // height bound: 300*0.5
      {400, 300, 600, 200, {400, 133}},   // only too wide: 200/600*400 = 133.3
      {400, 300, 200, 450, {133, 300}},   // only too high: 200/450*300 = 133.3
      {300, 100, 5, 201, {2, 100}},       // 5/201*100 = 2.49
      {10, 100, 4, 400, {1, 100}},        // 4/400*100 = 1
      {100, 300, 400, 1000, {100, 250}},  // 100*1000 < 300*400: 1000/400*100 = 250
  };
  for (const Case& c : cases) EXPECT_EQ(FitSize(c.a, c.b, c.W, c.H), c.want) << c.W << "x" << c.H;
}

TEST(CanvasGeometry, RealScaleIsTheMeanOfBothAxes) {
  EXPECT_FLOAT_EQ(RealScale(300, 150, 200, 100), 1.5f);
  EXPECT_FLOAT_EQ(RealScale(301, 150, 200, 100), 1.5025f);
  EXPECT_EQ(RealScale(10, 10, 0, 5), 0.0f);
}

TEST(CanvasGeometry, LayoutCentresAndKeepsTheColumnAtTheLeftEdgeWhenZooming) {
  // 100 x 50 in 400 x 300: centred at 150, 125.
  EXPECT_EQ(LayoutOffset(400, 100, 0, 0, 100, false, 0, 1), 150);
  EXPECT_EQ(LayoutOffset(300, 50, 0, 0, 50, false, 0, 1), 125);
  // Half-way offsets round to even: (401 - 100) / 2 = 150.5 -> 150; 151.5 -> 152.
  EXPECT_EQ(LayoutOffset(401, 100, 0, 0, 100, false, 0, 1), 150);
  EXPECT_EQ(LayoutOffset(403, 100, 0, 0, 100, false, 0, 1), 152);
  // 1000 wide image in a 400 view, scrolled to -100 at scale 1, zoomed to 2:
  // column 100 stays at the left edge: -200.
  EXPECT_EQ(LayoutOffset(400, 2000, -100, 400, 400, false, 1, 2), -200);
  // Scrolled to the right end (-600) and zoomed out to 0.5 (zoom 500):
  // l = 0.5 * -600 = -300, but 400 - 500 = -100 > -300: no gap at the right.
  EXPECT_EQ(LayoutOffset(400, 500, -600, 400, 400, false, 1, 0.5f), -100);
  // Not scrolled (offset 0), zoom 1 -> 2: the column at the right edge stays:
  // m = 400 / 1 = 400, l = 400 - 2 * 400 = -400.
  EXPECT_EQ(LayoutOffset(400, 2000, 0, 400, 400, false, 1, 2), -400);
  // Keeping the scroll on a resize: -700 with zoom 1000 in a frame of 400
  // leaves e = 1000 - 700 - 400 = -100: pulled back to -600.
  EXPECT_EQ(LayoutOffset(400, 1000, -700, 400, 400, true, 0, 1), -600);
  EXPECT_EQ(LayoutOffset(400, 1000, -300, 400, 400, true, 0, 1), -300);
  EXPECT_EQ(LayoutOffset(400, 1000, 20, 380, 400, true, 0, 1), 0);
}

TEST(CanvasGeometry, VisibleSpanOfTheView) {
  // Z = 3, offset -5: rx = 2, xs = nearest(5/3) - 1 = 1, dx = 3 - 5 = -2,
  // count = nearest(100/3 + 2 + 0.4) = 36, size 108.
  EXPECT_EQ(VisibleSpan(3, -5, 100, 1000), (Span{1, 36, -2, 108}));
  // Z = 3, offset -6: rx = 0, xs = 2, k = 1, count = nearest(33.33 + 1.4) = 35, dx = 0.
  EXPECT_EQ(VisibleSpan(3, -6, 100, 1000), (Span{2, 35, 0, 105}));
  // Z = 3 not scrolled: count nearest(33.73) = 34.
  EXPECT_EQ(VisibleSpan(3, 0, 100, 1000), (Span{0, 34, 0, 102}));
  // Near the end the count is cut to what is left: 1000 - 990.
  EXPECT_EQ(VisibleSpan(3, -2970, 30, 1000), (Span{990, 10, 0, 30}));
  // Z = 0.5, offset -101: xs = nearest(202) = 202, count = 800 capped to W - xs.
  EXPECT_EQ(VisibleSpan(0.5f, -101, 400, 1000), (Span{202, 798, 0, 399}));
  // Z = 0.25 fit of 6000: 1500 wide view, count 6000, size 1500.
  EXPECT_EQ(VisibleSpan(0.25f, 0, 1500, 6000), (Span{0, 6000, 0, 1500}));
  // Z = 1.5, offset -3: rx = nearest(3 - 1.5*2) = 0, xs = 2, k = 1: count nearest(66.67 + 1.4) = 68.
  EXPECT_EQ(VisibleSpan(1.5f, -3, 100, 1000), (Span{2, 68, 0, 102}));
}

TEST(CanvasGeometry, ViewAndImageConversions) {
  canvasgeom::View v;
  v.Z = 2;
  v.PicLeft = -10;
  v.picTop = 20;  // centred vertically: no vertical offset
  v.W = 100;
  v.H = 50;
  v.ZoomWidth = 200;
  v.ZoomHeight = 100;
  // Image rect (5, 5)-(10, 8) -> view (0, 10)-(10, 16).
  EXPECT_EQ(ImageRectToView(v, Rect{5, 5, 10, 8}), (Rect{0, 10, 10, 16}));
  // View (3, 1)-(211, 99): (3 + 10) / 2 = 6.5 -> 6; (211 + 10) / 2 = 110.5 -> 110 capped to 100;
  // 1 / 2 = 0.5 -> 0; 99 / 2 = 49.5 -> 50 = H, kept (the right/bottom edges are exclusive).
  EXPECT_EQ(ViewRectToImage(v, Rect{3, 1, 211, 99}), (Rect{6, 0, 100, 50}));
  // A drag reaching the picture's right edge keeps the last column.
  EXPECT_EQ(ViewRectToImage(v, Rect{0, 0, 190, 100}).right, 100);
  int32_t x, y;
  // At scale 2 (no offset): view 3 -> press 1.5 -> 2 (even), pointer trunc -> 1.
  canvasgeom::View u = v;
  u.PicLeft = 0;
  ViewPointToImage(u, 3, 5, x, y);
  EXPECT_EQ(x, 2);
  EXPECT_EQ(y, 2);  // 2.5 -> 2
  PointerToImage(u, 3, 5, x, y);
  EXPECT_EQ(x, 1);
  EXPECT_EQ(y, 2);
  // Outside the picture: clamped.
  ViewPointToImage(u, -7, 500, x, y);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 49);
  // Normalising a reversed rectangle inside a vertically centred picture.
  EXPECT_EQ(NormalizeViewRect(v, Rect{50, 120, 10, -5}), (Rect{10, 0, 50, 100}));
  // Minimum size: nearest(2) = 2; at a scale of 0.4 still 1.
  EXPECT_EQ(MinimumSize(2, Rect{5, 5, 6, 5}), (Rect{5, 5, 7, 7}));
  EXPECT_EQ(MinimumSize(0.4f, Rect{5, 5, 5, 9}), (Rect{5, 5, 6, 9}));
}

}  // namespace
