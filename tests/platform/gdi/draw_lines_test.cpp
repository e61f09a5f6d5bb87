// Lines (D10): Bresenham rule, current position, dash patterns and phase,
// wide pens, ROP2 on pens, clipping and the viewport origin.
#include "tests/platform/gdi/draw_fixture.h"

namespace drawtest {
namespace {

std::string Line(int w, int h, POINT a, POINT b) {
  Canvas c(w, h);
  MoveToEx(c.dc, a.x, a.y, nullptr);
  EXPECT_TRUE(LineTo(c.dc, b.x, b.y));
  return c.Map(Std());
}

TEST(DrawLines, BresenhamEndpointsAndTies) {
  // Exact halves keep the minor coordinate; the end point is never drawn.
  EXPECT_EQ(Line(6, 3, {0, 0}, {4, 2}), Pic({"##....", "..##..", "......"}));
  EXPECT_EQ(Line(6, 3, {4, 2}, {0, 0}), Pic({"......", ".##...", "...##."}));
  EXPECT_EQ(Line(3, 4, {0, 0}, {1, 3}), Pic({"#..", "#..", ".#.", "..."}));
  EXPECT_EQ(Line(4, 4, {0, 0}, {3, 3}), Pic({"#...", ".#..", "..#.", "...."}));
  EXPECT_EQ(Line(6, 2, {5, 1}, {1, 1}), Pic({"......", "..####"}));
  EXPECT_EQ(Line(3, 3, {1, 1}, {1, 1}), Pic({"...", "...", "..."}));
  // Far outside on both ends: only the visible part, same pixels.
  EXPECT_EQ(Line(4, 2, {-1000000000, 1}, {1000000000, 1}), Pic({"....", "####"}));
}

TEST(DrawLines, CurrentPosition) {
  Canvas c(4, 4);
  POINT old{};
  EXPECT_TRUE(MoveToEx(c.dc, 1, 2, &old));
  EXPECT_EQ(old, (POINT{0, 0}));
  EXPECT_TRUE(LineTo(c.dc, 3, 2));
  POINT pos{};
  EXPECT_TRUE(GetCurrentPositionEx(c.dc, &pos));
  EXPECT_EQ(pos, (POINT{3, 2}));
  // PS_NULL draws nothing but still moves.
  c.Pen(PS_NULL, 1, kBlack);
  EXPECT_TRUE(LineTo(c.dc, 3, 0));
  EXPECT_TRUE(GetCurrentPositionEx(c.dc, &pos));
  EXPECT_EQ(pos, (POINT{3, 0}));
  EXPECT_EQ(c.Map(Std()), Pic({"....", "....", ".##.", "...."}));
  EXPECT_FALSE(LineTo(HDC(), 1, 1));
  EXPECT_FALSE(MoveToEx(HDC(12345), 1, 1, nullptr));
}

TEST(DrawLines, DashPatterns) {
  struct Case {
    int style;
    const char* row;
  } cases[] = {
      {PS_DOT, "###...###...###...###..."},
      {PS_DASH, "##################......"},
      {PS_DASHDOT, "#########......###......"},
      {PS_DASHDOTDOT, "#########...###...###..."},
  };
  for (const Case& k : cases) {
    Canvas c(24, 1);
    c.Pen(k.style, 1, kBlack);
    SetBkMode(c.dc, TRANSPARENT);
    MoveToEx(c.dc, 0, 0, nullptr);
    LineTo(c.dc, 24, 0);
    EXPECT_EQ(c.Map(Std()), Pic({k.row})) << "style " << k.style;
  }
}

TEST(DrawLines, DashPhaseAndGaps) {
  Canvas c(10, 3);
  c.Pen(PS_DOT, 0, kBlack);
  SetBkColor(c.dc, kRed);
  // OPAQUE (the default): gaps take the background colour; the phase runs
  // on across LineTo calls.
  MoveToEx(c.dc, 0, 0, nullptr);
  LineTo(c.dc, 4, 0);
  LineTo(c.dc, 10, 0);
  // MoveToEx restarts the pattern.
  SetBkMode(c.dc, TRANSPARENT);
  MoveToEx(c.dc, 0, 1, nullptr);
  LineTo(c.dc, 4, 1);
  MoveToEx(c.dc, 4, 1, nullptr);
  LineTo(c.dc, 10, 1);
  // Around a corner.
  MoveToEx(c.dc, 0, 2, nullptr);
  LineTo(c.dc, 2, 2);
  LineTo(c.dc, 2, 2);
  LineTo(c.dc, 10, 2);
  EXPECT_EQ(c.Map(Std()), Pic({"###rrr###r", "###.###...", "###...###."}));
}

TEST(DrawLines, WidePensRoundAndCentred) {
  {
    Canvas c(10, 9);
    c.Pen(PS_SOLID, 5, kBlack);
    MoveToEx(c.dc, 3, 4, nullptr);
    LineTo(c.dc, 6, 4);
    EXPECT_EQ(c.Map(Std()), Pic({"..........", "..........", "..######..", ".########.", ".########.",
                                 ".########.", "..######..", "..........", ".........."}));
  }
  {
    // Even widths sit half a pixel up and left; styles are ignored.
    Canvas c(7, 4);
    c.Pen(PS_DOT, 2, kBlack);
    MoveToEx(c.dc, 1, 1, nullptr);
    LineTo(c.dc, 4, 1);
    EXPECT_EQ(c.Map(Std()), Pic({"#####..", "#####..", ".......", "......."}));
  }
  {
    // A joint is painted once even with XOR.
    Canvas c(7, 7);
    c.Pen(PS_SOLID, 3, kWhite);
    SetROP2(c.dc, R2_XORPEN);
    POINT pts[] = {{1, 1}, {5, 1}, {5, 5}};
    EXPECT_TRUE(Polyline(c.dc, pts, 3));
    EXPECT_EQ(c.Map({{0, '#'}, {Px(kWhite), '.'}}),
              Pic({"#######", "#######", "#######", "....###", "....###", "....###", "....###"}));
  }
}

TEST(DrawLines, Rop2TableOnPens) {
  const uint32_t D = 0x80C3A55Au, P = Px(RGB(0x33, 0x66, 0xF0));  // destination with a fourth byte
  struct Case {
    int rop;
    uint32_t want;
  } cases[] = {
      {R2_BLACK, 0u},           {R2_NOTMERGEPEN, ~(D | P)}, {R2_MASKNOTPEN, D & ~P}, {R2_NOTCOPYPEN, ~P},
      {R2_MASKPENNOT, P & ~D},  {R2_NOT, ~D},               {R2_XORPEN, D ^ P},      {R2_NOTMASKPEN, ~(D & P)},
      {R2_MASKPEN, D & P},      {R2_NOTXORPEN, ~(D ^ P)},   {R2_NOP, D},             {R2_MERGENOTPEN, D | ~P},
      {R2_COPYPEN, P},          {R2_MERGEPENNOT, P | ~D},   {R2_MERGEPEN, D | P},    {R2_WHITE, 0xFFFFFFFFu},
  };
  for (const Case& k : cases) {
    Canvas c(3, 1);
    c.Fill(D);
    c.Pen(PS_SOLID, 1, RGB(0x33, 0x66, 0xF0));
    EXPECT_EQ(SetROP2(c.dc, k.rop), R2_COPYPEN);
    EXPECT_EQ(GetROP2(c.dc), k.rop);
    MoveToEx(c.dc, 0, 0, nullptr);
    LineTo(c.dc, 2, 0);
    EXPECT_EQ(c.P(0, 0), k.want) << "rop " << k.rop;
    EXPECT_EQ(c.P(1, 0), k.want) << "rop " << k.rop;
    EXPECT_EQ(c.P(2, 0), D);
  }
}

TEST(DrawLines, ClipAndViewportOrigin) {
  Canvas c(8, 3);
  EXPECT_EQ(ExcludeClipRect(c.dc, 2, 0, 4, 3), COMPLEXREGION);
  SetViewportOrgEx(c.dc, 1, 1, nullptr);
  // Logical (0, 0) is surface (1, 1); the clip stays in device pixels.
  MoveToEx(c.dc, -5, 0, nullptr);
  LineTo(c.dc, 6, 0);
  EXPECT_EQ(c.Map(Std()), Pic({"........", "##..###.", "........"}));
}

TEST(DrawLines, IndexedSurfaceNearestColour) {
  std::vector<RGBQUAD> table = {RGBQUAD{0, 0, 0, 0}, RGBQUAD{0, 0, 250, 0}, RGBQUAD{0, 0, 200, 0},
                                RGBQUAD{255, 255, 255, 0}};
  Canvas c(4, 1, 8, table);
  c.Pen(PS_SOLID, 1, RGB(230, 0, 0));  // nearer 250 than 200
  MoveToEx(c.dc, 0, 0, nullptr);
  LineTo(c.dc, 2, 0);
  c.Pen(PS_SOLID, 1, RGB(255, 255, 255));
  SetROP2(c.dc, R2_XORPEN);  // index bits: 0 ^ 3
  LineTo(c.dc, 4, 0);
  EXPECT_EQ(c.Map({{0, '0'}, {1, '1'}, {2, '2'}, {3, '3'}}), Pic({"1133"}));
}

}  // namespace
}  // namespace drawtest
