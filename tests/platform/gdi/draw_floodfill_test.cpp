// ExtFloodFill (D12): 4-connected surface and border fills, failures, clip,
// the fourth byte, indexed surfaces and long winding regions.
#include "tests/platform/gdi/draw_fixture.h"

namespace drawtest {
namespace {

// A diagonal wall of black pixels cutting off the top-left corner.
void Wall(Canvas& c) {
  for (int i = 0; i < 4; ++i) c.P(3 - i, i) = Px(kBlack);
}

TEST(DrawFloodFill, SurfaceIsFourConnected) {
  Canvas c(8, 6);
  Wall(c);
  c.Brush(kRed);
  EXPECT_TRUE(ExtFloodFill(c.dc, 0, 0, kWhite, FLOODFILLSURFACE));
  EXPECT_EQ(c.Map(Std()), Pic({"rrr#....", "rr#.....", "r#......", "#.......", "........", "........"}));
}

TEST(DrawFloodFill, BorderFillsEverythingUpToTheBorder) {
  Canvas c(8, 6);
  Wall(c);
  c.P(6, 5) = Px(kGrey);
  c.Brush(kRed);
  EXPECT_TRUE(ExtFloodFill(c.dc, 5, 4, kBlack, FLOODFILLBORDER));
  EXPECT_EQ(c.Map(Std()), Pic({"...#rrrr", "..#rrrrr", ".#rrrrrr", "#rrrrrrr", "rrrrrrrr", "rrrrrrrr"}));
}

TEST(DrawFloodFill, FailuresAndClip) {
  Canvas c(8, 6);
  Wall(c);
  c.Brush(kRed);
  EXPECT_FALSE(ExtFloodFill(c.dc, 3, 0, kWhite, FLOODFILLSURFACE));  // start is not white
  EXPECT_FALSE(ExtFloodFill(c.dc, 3, 0, kBlack, FLOODFILLBORDER));   // start is the border
  EXPECT_FALSE(ExtFloodFill(c.dc, 8, 0, kWhite, FLOODFILLSURFACE));  // outside the bitmap
  EXPECT_FALSE(ExtFloodFill(c.dc, -1, 0, kWhite, FLOODFILLSURFACE));
  EXPECT_FALSE(ExtFloodFill(c.dc, 5, 4, kWhite, 2));
  EXPECT_FALSE(ExtFloodFill(HDC(), 5, 4, kWhite, FLOODFILLSURFACE));
  ExcludeClipRect(c.dc, 4, 3, 8, 6);
  EXPECT_FALSE(ExtFloodFill(c.dc, 5, 4, kWhite, FLOODFILLSURFACE));  // outside the clip
  EXPECT_EQ(c.Map(Std()), Pic({"...#....", "..#.....", ".#......", "#.......", "........", "........"}));
  // The fill stops at the clip.
  EXPECT_TRUE(ExtFloodFill(c.dc, 7, 0, kWhite, FLOODFILLSURFACE));
  EXPECT_EQ(c.Map(Std()), Pic({"...#rrrr", "..#rrrrr", ".#rrrrrr", "#rrr....", "rrrr....", "rrrr...."}));
}

TEST(DrawFloodFill, FourthByteIgnoredAndWrittenZero) {
  Canvas c(3, 2);
  c.Fill(0xFFFFFFFF);
  c.P(1, 1) = 0x00FFFFFF;
  c.P(2, 0) = 0xFF000000;
  HBRUSH h = CreateHatchBrush(HS_VERTICAL, kBlack);  // pattern per D11: column 7 of each cell
  DeleteObject(SelectObject(c.dc, h));
  SetBkColor(c.dc, kRed);
  EXPECT_TRUE(ExtFloodFill(c.dc, 0, 0, kWhite, FLOODFILLSURFACE));
  EXPECT_EQ(c.P(0, 0), Px(kRed));
  EXPECT_EQ(c.P(1, 1), Px(kRed));
  EXPECT_EQ(c.P(2, 0), 0xFF000000u);
  EXPECT_EQ(c.P(2, 1), Px(kRed));
}

TEST(DrawFloodFill, IndexedSurfaceUsesTableColours) {
  std::vector<RGBQUAD> table = {RGBQUAD{255, 255, 255, 0}, RGBQUAD{0, 0, 0, 0}, RGBQUAD{255, 255, 255, 0},
                                RGBQUAD{0, 0, 255, 0}};
  Canvas c(5, 1, 8, table);
  uint8_t init[5] = {0, 2, 0, 1, 0};
  std::memcpy(c.Row(0), init, 5);
  c.Brush(RGB(250, 0, 0));  // nearest: entry 3
  EXPECT_TRUE(ExtFloodFill(c.dc, 0, 0, kWhite, FLOODFILLSURFACE));
  EXPECT_EQ(c.Map({{0, '0'}, {1, '1'}, {2, '2'}, {3, '3'}}), "33310\n");
}

TEST(DrawFloodFill, LongWindingRegion) {
  // A serpentine corridor: every other row is a wall with one gap at
  // alternating ends; the fill walks all of it without recursion.
  const int W = 301, H = 301;
  Canvas c(W, H);
  int walls = 0;
  for (int y = 1; y < H; y += 2) {
    int gap = (y / 2) % 2 == 0 ? W - 1 : 0;
    for (int x = 0; x < W; ++x)
      if (x != gap) c.P(x, y) = Px(kBlack), ++walls;
  }
  c.Brush(kRed);
  EXPECT_TRUE(ExtFloodFill(c.dc, 0, 0, kWhite, FLOODFILLSURFACE));
  int red = 0;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) red += c.P(x, y) == Px(kRed);
  EXPECT_EQ(red, W * H - walls);
}

}  // namespace
}  // namespace drawtest
