// FillRect, FrameRect, InvertRect, DrawFocusRect; hatch fills and D11.
#include "platform/base/trace.h"
#include "tests/platform/gdi/draw_fixture.h"

namespace drawtest {
namespace {

TEST(DrawFill, FillRectRectangleRules) {
  Canvas c(6, 4);
  c.Fill(0xFF000000);  // black with a fourth byte
  HBRUSH b = CreateSolidBrush(kWhite);
  SetROP2(c.dc, R2_XORPEN);  // FillRect ignores it
  RECT r{1, 1, 4, 3};
  EXPECT_NE(FillRect(c.dc, &r, b), 0);
  RECT empty{5, 0, 5, 4}, reversed{6, 4, 5, 0};
  EXPECT_NE(FillRect(c.dc, &empty, b), 0);
  EXPECT_NE(FillRect(c.dc, &reversed, b), 0);
  // Fourth byte 0 where GDI wrote (D2).
  EXPECT_EQ(c.Map({{0xFF000000u, '#'}, {0x00FFFFFFu, '.'}}), Pic({"######", "#...##", "#...##", "######"}));
  EXPECT_EQ(FillRect(c.dc, &r, HBRUSH()), 0);
  EXPECT_EQ(FillRect(c.dc, nullptr, b), 0);
  EXPECT_EQ(FillRect(HDC(), &r, b), 0);
  DeleteObject(b);
  EXPECT_EQ(FillRect(c.dc, &r, b), 0);  // stale brush
}

TEST(DrawFill, FillRectClippedByComplexRegion) {
  Canvas c(6, 4);
  HRGN a = CreateRectRgn(0, 0, 2, 2), b = CreateRectRgn(3, 1, 6, 4);
  CombineRgn(a, a, b, RGN_OR);
  EXPECT_EQ(SelectClipRgn(c.dc, a), COMPLEXREGION);
  HBRUSH k = CreateSolidBrush(kBlack);
  RECT all{-10, -10, 100, 100};
  FillRect(c.dc, &all, k);
  EXPECT_EQ(c.Map(Std()), Pic({"##....", "##.###", "...###", "...###"}));
  DeleteObject(k);
  DeleteObject(a);
  DeleteObject(b);
}

TEST(DrawFill, HatchBrushesOpaqueTransparentAndAligned) {
  // HS_CROSS: the line of row 7 and column 7 of each 8 x 8 cell, counted
  // from the DC origin; the viewport origin does not move the pattern.
  Canvas c(10, 10);
  c.Fill(Px(kGrey));
  HBRUSH h = CreateHatchBrush(HS_CROSS, kBlack);
  SetBkMode(c.dc, TRANSPARENT);
  SetViewportOrgEx(c.dc, 1, 0, nullptr);
  RECT r{0, 0, 9, 10};  // surface columns 1..9
  FillRect(c.dc, &r, h);
  EXPECT_EQ(c.Map(Std()), Pic({"ooooooo#oo", "ooooooo#oo", "ooooooo#oo", "ooooooo#oo", "ooooooo#oo",
                               "ooooooo#oo", "ooooooo#oo", "o#########", "ooooooo#oo", "ooooooo#oo"}));
  SetBkMode(c.dc, OPAQUE);
  SetBkColor(c.dc, kRed);
  RECT r2{0, 8, 9, 10};
  FillRect(c.dc, &r2, h);
  EXPECT_EQ(c.Map(Std()).substr(8 * 11), Pic({"orrrrrr#rr", "orrrrrr#rr"}));
  DeleteObject(h);
}

TEST(DrawFill, PatternBrushAlignedToTheDcOrigin) {
  Canvas cell(3, 1);
  cell.P(0, 0) = Px(kBlack), cell.P(1, 0) = Px(kRed), cell.P(2, 0) = 0xFF808080;  // alpha dropped
  HBRUSH b = CreatePatternBrush(cell.bmp);
  Canvas c(8, 2);
  SetViewportOrgEx(c.dc, 2, 0, nullptr);
  RECT r{-1, 0, 5, 1};  // surface columns 1..6
  EXPECT_NE(FillRect(c.dc, &r, b), 0);
  SetViewportOrgEx(c.dc, 0, 0, nullptr);
  SetROP2(c.dc, R2_XORPEN);  // the brush interior of a shape goes through the ROP2
  DeleteObject(SelectObject(c.dc, b));
  c.Pen(PS_NULL, 1, kBlack);
  Rectangle(c.dc, 0, 1, 8, 2);
  EXPECT_EQ(c.Map({{Px(kBlack), '#'}, {Px(kRed), 'r'}, {Px(kGrey), 'o'}, {Px(kWhite), '.'},
                   {Px(kWhite) ^ Px(kRed), 'x'}, {Px(kWhite) ^ Px(kGrey), 'y'}}),
            Pic({".ro#ro#.", ".xy.xy.x"}));
}

// CreateBrushIndirect gives each LOGBRUSH style the brush of its own call:
// solid, hollow (paints nothing), hatched (lbHatch the HS_ style; HS_VERTICAL
// is column 7 of each cell) and pattern (lbHatch the bitmap, copied).
TEST(DrawFill, CreateBrushIndirectPerStyle) {
  Canvas cell(2, 1);
  cell.P(0, 0) = Px(kBlack), cell.P(1, 0) = Px(kRed);
  struct Case {
    LOGBRUSH lb;
    const char* row;  // columns 0..9 of a 10 x 1 fill over grey
  } cases[] = {
      {{BS_SOLID, kRed, 0}, "rrrrrrrrrr"},
      {{BS_HOLLOW, kRed, 0}, "oooooooooo"},
      {{BS_HATCHED, kBlack, HS_VERTICAL}, "ooooooo#oo"},
      {{BS_PATTERN, 0, cell.bmp.v}, "#r#r#r#r#r"},
  };
  for (const Case& k : cases) {
    HBRUSH b = CreateBrushIndirect(&k.lb);
    ASSERT_TRUE(b) << k.lb.lbStyle;
    LOGBRUSH back{};
    EXPECT_EQ(GetObject(b, sizeof back, &back), static_cast<int>(sizeof back));
    EXPECT_EQ(back.lbStyle, k.lb.lbStyle);
    Canvas c(10, 1);
    c.Fill(Px(kGrey));
    SetBkMode(c.dc, TRANSPARENT);
    RECT r{0, 0, 10, 1};
    FillRect(c.dc, &r, b);
    EXPECT_EQ(c.Map(Std()), Pic({k.row})) << k.lb.lbStyle;
    DeleteObject(b);
  }
  LOGBRUSH bad{7, 0, 0};
  SetLastError(0);
  EXPECT_FALSE(CreateBrushIndirect(&bad));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EXPECT_FALSE(CreateBrushIndirect(nullptr));
  LOGBRUSH badHatch{BS_HATCHED, 0, 6};
  EXPECT_FALSE(CreateBrushIndirect(&badHatch));
  LOGBRUSH stale{BS_PATTERN, 0, 4};  // no such bitmap
  EXPECT_FALSE(CreateBrushIndirect(&stale));
}

TEST(DrawFill, FrameRect) {
  Canvas c(7, 5);
  HBRUSH k = CreateSolidBrush(kBlack);
  RECT r{1, 1, 6, 4}, thin{0, 0, 1, 5}, empty{3, 3, 3, 3};
  EXPECT_NE(FrameRect(c.dc, &r, k), 0);
  EXPECT_NE(FrameRect(c.dc, &thin, k), 0);
  EXPECT_NE(FrameRect(c.dc, &empty, k), 0);
  EXPECT_EQ(c.Map(Std()), Pic({"#......", "######.", "##...#.", "######.", "#......"}));
  DeleteObject(k);
}

TEST(DrawFill, InvertRectFlipsAllBits) {
  Canvas c(3, 1);
  c.Fill(0x80123456);
  RECT r{1, 0, 3, 1};
  EXPECT_TRUE(InvertRect(c.dc, &r));
  EXPECT_EQ(c.P(0, 0), 0x80123456u);
  EXPECT_EQ(c.P(1, 0), 0x7FEDCBA9u);
  EXPECT_EQ(c.P(2, 0), 0x7FEDCBA9u);
}

TEST(DrawFill, DrawFocusRectDotsAndTwiceRestores) {
  Canvas c(7, 5);
  RECT r{1, 1, 7, 5};
  EXPECT_TRUE(DrawFocusRect(c.dc, &r));
  // Frame pixels with x + y even are XORed with white.
  EXPECT_EQ(c.Map({{Px(kWhite), '.'}, {0, '#'}}), Pic({".......", ".#.#.#.", "......#", ".#.....", "..#.#.#"}));
  EXPECT_TRUE(DrawFocusRect(c.dc, &r));
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 7; ++x) ASSERT_EQ(c.P(x, y), Px(kWhite));
  EXPECT_FALSE(DrawFocusRect(c.dc, nullptr));
}

TEST(DrawFill, SolidFillOnIndexedSurface) {
  std::vector<RGBQUAD> table = {RGBQUAD{0, 0, 0, 0}, RGBQUAD{0, 0, 2, 0}, RGBQUAD{0, 0, 0, 0}};
  Canvas c(4, 1, 4, table);
  HBRUSH b = CreateSolidBrush(RGB(1, 0, 0));  // equally near entries 0 and 1: the lower index
  HBRUSH b2 = CreateSolidBrush(RGB(2, 0, 0));
  RECT r{0, 0, 2, 1}, r2{2, 0, 3, 1};
  FillRect(c.dc, &r2, b2);
  FillRect(c.dc, &r, b);
  EXPECT_EQ(c.bits[0], 0x00);
  EXPECT_EQ(c.bits[1], 0x10);
  DeleteObject(b);
  DeleteObject(b2);
}

}  // namespace
}  // namespace drawtest
