// Shapes (D10): the box rule of Rectangle, Ellipse and RoundRect, wide and
// inside-frame pens, Arc, Polygon's alternate rule, ROP2 on brush interiors.
#include "tests/platform/gdi/draw_fixture.h"

namespace drawtest {
namespace {

TEST(DrawShapes, RectangleBoxRule) {
  for (bool reversed : {false, true}) {
    Canvas c(7, 5);
    c.Brush(kGrey);
    EXPECT_TRUE(reversed ? Rectangle(c.dc, 5, 4, 1, 1) : Rectangle(c.dc, 1, 1, 5, 4));
    EXPECT_EQ(c.Map(Std()), Pic({".......", ".####..", ".#oo#..", ".####..", "......."}));
  }
  Canvas c(7, 5);
  c.Brush(kGrey);
  c.Pen(PS_NULL, 1, kBlack);
  Rectangle(c.dc, 1, 1, 5, 4);  // no pen: the brush covers the whole box
  c.Pen(PS_SOLID, 1, kBlack);
  c.Hollow();
  Rectangle(c.dc, 5, 0, 7, 5);  // no brush: outline only
  Rectangle(c.dc, 0, 0, 0, 5);  // empty
  EXPECT_EQ(c.Map(Std()), Pic({".....##", ".oooo##", ".oooo##", ".oooo##", ".....##"}));
}

TEST(DrawShapes, EllipseAndRoundRectInBox) {
  Canvas c(7, 5);
  c.Brush(kGrey);
  EXPECT_TRUE(Ellipse(c.dc, 0, 0, 7, 5));
  EXPECT_EQ(c.Map(Std()), Pic({"..###..", "##ooo##", "#ooooo#", "##ooo##", "..###.."}));

  Canvas r(8, 6);
  r.Brush(kGrey);
  EXPECT_TRUE(RoundRect(r.dc, 0, 0, 8, 6, 4, 4));
  EXPECT_EQ(r.Map(Std()),
            Pic({".######.", "#oooooo#", "#oooooo#", "#oooooo#", "#oooooo#", ".######."}));
}

TEST(DrawShapes, EllipseKeepsTheBoxForAnySize) {
  // Every row and column of the box is reached, nothing outside it, and the
  // outline is mirror symmetric.
  for (int w = 1; w <= 12; ++w) {
    for (int h = 1; h <= 12; ++h) {
      Canvas c(w + 4, h + 4);
      c.Brush(kGrey);
      Ellipse(c.dc, 2, 2, 2 + w, 2 + h);
      std::string m = c.Map(Std());
      auto at = [&](int x, int y) { return m[static_cast<size_t>(y * (w + 5) + x)]; };
      for (int y = 0; y < h + 4; ++y) {
        for (int x = 0; x < w + 4; ++x) {
          bool inBox = x >= 2 && x < 2 + w && y >= 2 && y < 2 + h;
          if (!inBox) {
            ASSERT_EQ(at(x, y), '.') << w << "x" << h;
          } else {
            ASSERT_EQ(at(x, y), at(2 + w - 1 - (x - 2), y)) << w << "x" << h;
            ASSERT_EQ(at(x, y), at(x, 2 + h - 1 - (y - 2))) << w << "x" << h;
          }
        }
      }
      for (int x = 2; x < 2 + w; ++x) {
        bool any = false;
        for (int y = 2; y < 2 + h; ++y) any |= at(x, y) == '#';
        ASSERT_TRUE(any) << w << "x" << h << " column " << x;
      }
      for (int y = 2; y < 2 + h; ++y) {
        bool any = false;
        for (int x = 2; x < 2 + w; ++x) any |= at(x, y) == '#';
        ASSERT_TRUE(any) << w << "x" << h << " row " << y;
      }
      ASSERT_EQ(at(2, 2 + (h - 1) / 2), '#') << w << "x" << h;
    }
  }
}

TEST(DrawShapes, WideAndInsideFramePens) {
  {
    Canvas c(8, 7);
    c.Brush(kGrey);
    c.Pen(PS_INSIDEFRAME, 3, kBlack);
    Rectangle(c.dc, 0, 0, 8, 7);
    EXPECT_EQ(c.Map(Std()), Pic({"########", "########", "########", "###oo###", "########", "########",
                                 "########"}));
  }
  {
    Canvas c(10, 9);
    c.Brush(kGrey);
    c.Pen(PS_SOLID, 3, kBlack);
    Rectangle(c.dc, 2, 2, 8, 7);  // centred on the one-pixel border
    EXPECT_EQ(c.Map(Std()), Pic({"..........", ".########.", ".########.", ".########.", ".###oo###.",
                                 ".########.", ".########.", ".########.", ".........."}));
  }
  {
    // An inside-frame ellipse stays in its box.
    Canvas c(20, 16);
    c.Pen(PS_INSIDEFRAME, 4, kBlack);
    Ellipse(c.dc, 2, 2, 18, 14);
    std::string m = c.Map(Std());
    auto at = [&](int x, int y) { return m[static_cast<size_t>(y * 21 + x)]; };
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 20; ++x)
        if (x < 2 || x >= 18 || y < 2 || y >= 14) {
          EXPECT_EQ(at(x, y), '.') << x << "," << y;
        }
    EXPECT_EQ(at(2, 8), '#');
    EXPECT_EQ(at(10, 8), '.');  // the (white) brush inside
  }
}

TEST(DrawShapes, ArcWholeAndQuarter) {
  Canvas a(7, 5), e(7, 5);
  EXPECT_TRUE(Arc(a.dc, 0, 0, 7, 5, 1, 1, 1, 1));  // equal radials: the whole outline
  e.Hollow();
  Ellipse(e.dc, 0, 0, 7, 5);
  EXPECT_EQ(a.Map(Std()), e.Map(Std()));

  Canvas q(7, 5);
  // Counter-clockwise from the right (start) to the top (end).
  EXPECT_TRUE(Arc(q.dc, 0, 0, 7, 5, 7, 2, 3, 0));
  EXPECT_EQ(q.Map(Std()), Pic({"...##..", ".....##", "......#", ".......", "......."}));
}

TEST(DrawShapes, PolygonAlternateRule) {
  Canvas c(6, 6);
  c.Brush(kBlack);
  c.Pen(PS_NULL, 1, kBlack);
  // An outer square and an inner square wound the same way: the inner one
  // is a hole under the alternate rule; the joining diagonal cancels out.
  POINT pts[] = {{0, 0}, {6, 0}, {6, 6}, {0, 6}, {0, 0}, {2, 2}, {4, 2}, {4, 4}, {2, 4}, {2, 2}};
  EXPECT_TRUE(Polygon(c.dc, pts, 10));
  EXPECT_EQ(c.Map(Std()), Pic({"######", "######", "##..##", "##..##", "######", "######"}));

  Canvas d(6, 5);
  d.Brush(kGrey);
  POINT tri[] = {{1, 1}, {5, 1}, {5, 4}, {1, 4}};
  EXPECT_TRUE(Polygon(d.dc, tri, 4));
  EXPECT_EQ(d.Map(Std()), Pic({"......", ".#####", ".#ooo#", ".#ooo#", ".#####"}));
  EXPECT_FALSE(Polygon(d.dc, tri, 1));
  EXPECT_FALSE(Polygon(d.dc, nullptr, 4));
}

TEST(DrawShapes, Rop2OnOutlineAndInterior) {
  // XOR twice restores: outline and interior never overlap.
  Canvas c(16, 12);
  c.Fill(0x00123456);
  c.Brush(RGB(0x10, 0x20, 0x30));
  c.Pen(PS_SOLID, 1, RGB(0x40, 0x50, 0x60));
  SetROP2(c.dc, R2_XORPEN);
  for (int pass = 0; pass < 2; ++pass) {
    Rectangle(c.dc, 1, 1, 9, 7);
    Ellipse(c.dc, 3, 2, 15, 11);
    RoundRect(c.dc, 0, 4, 12, 12, 5, 3);
    if (pass == 0) {
      EXPECT_EQ(c.P(1, 1), 0x00123456u ^ Px(RGB(0x40, 0x50, 0x60)));
      EXPECT_EQ(c.P(2, 2), 0x00123456u ^ Px(RGB(0x10, 0x20, 0x30)));
    }
  }
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 16; ++x) ASSERT_EQ(c.P(x, y), 0x00123456u) << x << "," << y;
}

TEST(DrawShapes, DashedRectangleRunsAroundTheOutline) {
  Canvas c(6, 4);
  c.Pen(PS_DOT, 1, kBlack);
  c.Hollow();
  SetBkMode(c.dc, TRANSPARENT);
  Rectangle(c.dc, 0, 0, 6, 4);
  // Clockwise from the top-left corner: 3 on, 3 off.
  EXPECT_EQ(c.Map(Std()), Pic({"###...", ".....#", "#....#", "##...#"}));
}

TEST(DrawShapes, DashedEllipseRunsCounterClockwiseFromTheRight) {
  Canvas c(7, 5);
  c.Pen(PS_DOT, 1, kBlack);
  c.Hollow();
  SetBkMode(c.dc, TRANSPARENT);
  Ellipse(c.dc, 0, 0, 7, 5);
  EXPECT_EQ(c.Map(Std()), Pic({".......", "##...##", "#.....#", ".....#.", "...##.."}));
}

TEST(DrawShapes, FourthByteZeroAndClip) {
  Canvas c(6, 4);
  c.Fill(0xFFFFFFFF);
  c.Brush(kGrey);
  IntersectClipRect(c.dc, 0, 0, 3, 4);
  Rectangle(c.dc, 0, 0, 6, 4);
  EXPECT_EQ(c.P(0, 0), Px(kBlack));
  EXPECT_EQ(c.P(1, 1), Px(kGrey));
  EXPECT_EQ(c.P(3, 1), 0xFFFFFFFFu);
  EXPECT_FALSE(Rectangle(HDC(), 0, 0, 1, 1));
}

}  // namespace
}  // namespace drawtest

namespace drawtest {
namespace {

TEST(DrawShapes, AbsurdCoordinatesStayBounded) {
  // Shapes and lines far larger than the surface draw only what is visible.
  const int M = 2147483647, m = -2147483647 - 1;
  Canvas c(16, 12);
  c.Brush(kGrey);
  for (int width : {1, 5}) {
    for (int style : {PS_SOLID, PS_DOT, PS_INSIDEFRAME}) {
      c.Pen(style, width, kBlack);
      EXPECT_TRUE(Rectangle(c.dc, m, m, M, M));
      EXPECT_TRUE(Ellipse(c.dc, m, m, M, M));
      EXPECT_TRUE(Ellipse(c.dc, -100000000, 4, 100000000, 8));
      EXPECT_TRUE(RoundRect(c.dc, m, m, M, M, M, M));
      EXPECT_TRUE(RoundRect(c.dc, -5, -5, 300000000, 20, 7, 7));
      EXPECT_TRUE(Arc(c.dc, m, m, M, M, 0, 0, 5, 5));
      MoveToEx(c.dc, m, m, nullptr);
      EXPECT_TRUE(LineTo(c.dc, M, M));
      EXPECT_TRUE(LineTo(c.dc, m, 5));
      POINT pts[] = {{m, m}, {M, 0}, {0, M}, {5, 5}};
      EXPECT_TRUE(Polygon(c.dc, pts, 4));
      EXPECT_TRUE(Polyline(c.dc, pts, 4));
    }
  }
  SetViewportOrgEx(c.dc, M, M, nullptr);
  EXPECT_TRUE(Rectangle(c.dc, M - 5, M - 5, M, M));
  RECT r{m, m, M, M};
  HBRUSH b = CreateSolidBrush(kRed);
  EXPECT_NE(FillRect(c.dc, &r, b), 0);
  EXPECT_NE(FrameRect(c.dc, &r, b), 0);
  EXPECT_TRUE(DrawFocusRect(c.dc, &r));
  EXPECT_TRUE(DrawEdge(c.dc, &r, EDGE_RAISED, BF_RECT | BF_MIDDLE));
  DeleteObject(b);
}

}  // namespace
}  // namespace drawtest
