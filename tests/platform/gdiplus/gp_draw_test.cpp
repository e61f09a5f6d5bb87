// Shapes, hatch patterns, pens (dashes, caps, inset), gradients, images,
// lock bits and rotate/flip.
#include <cmath>
#include <string>
#include <vector>

#include "tests/platform/gdiplus/gp_fixture.h"

namespace {

using namespace plat;
using namespace gptest;

class Draw : public Session {};

constexpr uint32_t kInk = 0xFF000000u;

TEST_F(Draw, FilledRectangleWithoutSmoothingCoversExactPixels) {
  for (int mode : {SmoothingModeNone, SmoothingModeDefault}) {
    for (int offset : {PixelOffsetModeNone, PixelOffsetModeHalf}) {
      Dib d(12, 12);
      Graphics g(d.dc);
      GdipSetSmoothingMode(g, mode);
      GdipSetPixelOffsetMode(g, offset);
      GpBrush b = Solid(kInk);
      GdipFillRectangleI(g, b, 2, 3, 5, 4);
      GdipDeleteBrush(b);
      for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) {
          const bool in = x >= 2 && x < 7 && y >= 3 && y < 7;
          ASSERT_EQ(d.P32(x, y), in ? kInk : 0u) << x << "," << y << " offset " << offset;
        }
    }
  }
}

// Fore-colour pixels of a hatch fill of 8 x 8 cells from the DC origin
// ('#' fore, '.' back), the rectangle starting off the cell grid at (3, 2).
std::vector<std::string> HatchFill(int style, int w, int h) {
  Dib d(w, h);
  Graphics g(d.dc);
  GpBrush b;
  EXPECT_EQ(GdipCreateHatchBrush(style, 0xFF0000FFu, 0xFFFFFF00u, &b), Ok);
  GdipFillRectangleI(g, b, 3, 2, w - 3, h - 2);
  GdipDeleteBrush(b);
  std::vector<std::string> rows;
  for (int y = 2; y < h; ++y) {
    std::string r;
    for (int x = 3; x < w; ++x) {
      const uint32_t p = d.P32(x, y);
      r += p == 0xFF0000FFu ? '#' : (p == 0xFFFFFF00u ? '.' : '?');
    }
    rows.push_back(r);
  }
  return rows;
}

// The line hatches as their names draw them, and the 50 percent checker:
// every filled pixel (x, y) shows cell[y mod 8][x mod 8].
TEST_F(Draw, HatchStylesDrawWhatTheirNamesSay) {
  struct Case {
    int style;
    const char* cell[8];
  } cases[] = {
      {HatchStyleHorizontal,
       {"########", "........", "........", "........", "........", "........", "........", "........"}},
      {HatchStyleVertical,
       {"#.......", "#.......", "#.......", "#.......", "#.......", "#.......", "#.......", "#......."}},
      {HatchStyleForwardDiagonal,
       {"#.......", ".#......", "..#.....", "...#....", "....#...", ".....#..", "......#.", ".......#"}},
      {HatchStyleBackwardDiagonal,
       {"#.......", ".......#", "......#.", ".....#..", "....#...", "...#....", "..#.....", ".#......"}},
      {HatchStyleCross,
       {"########", "#.......", "#.......", "#.......", "#.......", "#.......", "#.......", "#......."}},
      {HatchStyleDiagonalCross,
       {"#.......", ".#.....#", "..#...#.", "...#.#..", "....#...", "...#.#..", "..#...#.", ".#.....#"}},
      {12 /* 50 percent */,
       {"#.#.#.#.", ".#.#.#.#", "#.#.#.#.", ".#.#.#.#", "#.#.#.#.", ".#.#.#.#", "#.#.#.#.", ".#.#.#.#"}},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> rows = HatchFill(c.style, 19, 13);
    for (int y = 2; y < 13; ++y)
      for (int x = 3; x < 19; ++x)
        ASSERT_EQ(rows[static_cast<size_t>(y - 2)][static_cast<size_t>(x - 3)], c.cell[y & 7][x & 7])
            << "style " << c.style << " at " << x << "," << y;
  }
  // The percent styles by their share of a cell: 5 % of 64 pixels is 3.2
  // (3), 90 % is 57.6 (58); the small checker board is half, each row the
  // inverse of the one above. Every style shows both colours.
  auto fore = [](int style) {
    const std::vector<std::string> rows = HatchFill(style, 19, 18);  // pixels 8..15 are a whole cell
    int n = 0;
    for (int y = 8; y < 16; ++y)
      for (int x = 8; x < 16; ++x) n += rows[static_cast<size_t>(y - 2)][static_cast<size_t>(x - 3)] == '#';
    return n;
  };
  EXPECT_EQ(fore(6), 3);
  EXPECT_EQ(fore(12), 32);
  EXPECT_EQ(fore(HatchStyle90Percent), 58);
  EXPECT_EQ(fore(49), 32);
  const std::vector<std::string> checker = HatchFill(49, 19, 13);
  for (size_t y = 1; y < checker.size(); ++y)
    for (size_t x = 0; x < checker[y].size(); ++x) ASSERT_NE(checker[y][x], checker[y - 1][x]) << x << "," << y;
  for (int style = 0; style <= HatchStyleMax; ++style) {
    const int n = fore(style);
    EXPECT_GT(n, 0) << style;
    EXPECT_LT(n, 64) << style;
  }
  GpBrush bad;
  EXPECT_EQ(GdipCreateHatchBrush(HatchStyleMax + 1, 0, 0, &bad), InvalidParameter);
}

TEST_F(Draw, NinetyPercentHatchWithEqualColoursIsSolid) {
  Dib d(16, 16);
  Graphics g(d.dc);
  GpBrush b;
  GdipCreateHatchBrush(HatchStyle90Percent, 0xFF336699u, 0xFF336699u, &b);
  GdipFillRectangleI(g, b, 0, 0, 16, 16);
  GdipDeleteBrush(b);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) ASSERT_EQ(d.P32(x, y), 0xFF336699u);
}

// Ink columns of row y.
std::vector<int> Row(const Dib& d, int y) {
  std::vector<int> r;
  for (int x = 0; x < d.w; ++x) r.push_back(d.P32(x, y) != 0);
  return r;
}

TEST_F(Draw, DashPatternsAndCapsByGeometry) {
  struct Case {
    int dash, startCap, endCap;
    std::vector<std::pair<int, int>> runs;  // [from, to) ink runs on the centre row
  };
  // Width 4 from x 10 to x 50, pixel centres at half-integers, no smoothing.
  const Case cases[] = {
      {DashStyleSolid, LineCapFlat, LineCapFlat, {{10, 50}}},
      {DashStyleSolid, LineCapSquare, LineCapFlat, {{8, 50}}},
      {DashStyleSolid, LineCapFlat, LineCapSquare, {{10, 52}}},
      {DashStyleSolid, LineCapRound, LineCapRound, {{8, 52}}},
      {DashStyleDash, LineCapFlat, LineCapFlat, {{10, 22}, {26, 38}, {42, 50}}},
      {DashStyleDot, LineCapFlat, LineCapFlat, {{10, 14}, {18, 22}, {26, 30}, {34, 38}, {42, 46}}},
      {DashStyleDashDot, LineCapFlat, LineCapFlat, {{10, 22}, {26, 30}, {34, 46}}},
  };
  for (const Case& k : cases) {
    Dib d(60, 20);
    Graphics g(d.dc);
    GdipSetSmoothingMode(g, SmoothingModeNone);
    GdipSetPixelOffsetMode(g, PixelOffsetModeHalf);
    GpPen p;
    GdipCreatePen1(kInk, 4, UnitPixel, &p);
    GdipSetPenDashStyle(p, k.dash);
    GdipSetPenLineCap197819(p, k.startCap, k.endCap, DashCapFlat);
    GdipDrawLineI(g, p, 10, 10, 50, 10);
    GdipDeletePen(p);
    std::vector<int> expect(60, 0);
    for (auto [a, b] : k.runs)
      for (int x = a; x < b; ++x) expect[x] = 1;
    EXPECT_EQ(Row(d, 10), expect) << "dash " << k.dash << " caps " << k.startCap << "/" << k.endCap;
    // The stroke is 4 pixels thick: rows 8..11.
    EXPECT_EQ(d.P32(30, 7), 0u);
    EXPECT_EQ(d.P32(30, 12), 0u);
    if (k.dash == DashStyleSolid) {
      EXPECT_NE(d.P32(30, 8), 0u);
      EXPECT_NE(d.P32(30, 11), 0u);
    }
  }
}

TEST_F(Draw, InsetPenStaysInsideTheFigure) {
  Dib centre(30, 30), inset(30, 30);
  for (int mode : {PenAlignmentCenter, PenAlignmentInset}) {
    Dib& d = mode == PenAlignmentCenter ? centre : inset;
    Graphics g(d.dc);
    GdipSetPixelOffsetMode(g, PixelOffsetModeHalf);
    GpPen p;
    GdipCreatePen1(kInk, 4, UnitPixel, &p);
    GdipSetPenMode(p, mode);
    GdipDrawRectangleI(g, p, 5, 5, 20, 20);
    GdipDeletePen(p);
  }
  EXPECT_NE(centre.P32(3, 15), 0u);  // a centred stroke reaches 2 pixels outside
  EXPECT_EQ(inset.P32(4, 15), 0u);
  EXPECT_NE(inset.P32(5, 15), 0u);
  EXPECT_NE(inset.P32(8, 15), 0u);  // twice the width clipped to the inside: 4 pixels
  EXPECT_EQ(inset.P32(9, 15), 0u);
}

TEST_F(Draw, LineGradientsTileAndFitAngles) {
  Dib d(20, 4);
  Graphics g(d.dc);
  GdipSetPixelOffsetMode(g, PixelOffsetModeHalf);
  GpPointF a{0, 0}, b{10, 0};
  GpBrush br;
  ASSERT_EQ(GdipCreateLineBrush(&a, &b, 0xFFFF0000u, 0xFF0000FFu, WrapModeTile, &br), Ok);
  GdipFillRectangleI(g, br, 0, 0, 20, 4);
  GdipDeleteBrush(br);
  // Pixel x samples at x + 0.5: t = (x + 0.5) / 10.
  for (int x = 0; x < 20; ++x) {
    const double t = std::fmod(x + 0.5, 10.0) / 10.0;
    const uint32_t p = d.P32(x, 1);
    EXPECT_EQ(static_cast<int>((p >> 16) & 0xFF), static_cast<int>(std::lround(255 * (1 - t)))) << x;
    EXPECT_EQ(static_cast<int>(p & 0xFF), static_cast<int>(std::lround(255 * t))) << x;
  }
  // Gamma correction interpolates in linear light: the middle is brighter.
  Dib e(10, 1);
  {
    Graphics h(e.dc);
    GdipSetPixelOffsetMode(h, PixelOffsetModeHalf);
    GpPoint p1{0, 0}, p2{10, 0};
    GpBrush gb;
    GdipCreateLineBrushI(&p1, &p2, 0xFF000000u, 0xFFFFFFFFu, WrapModeTile, &gb);
    GdipSetLineGammaCorrection(gb, TRUE);
    GdipFillRectangleI(h, gb, 0, 0, 10, 1);
    GdipDeleteBrush(gb);
  }
  EXPECT_EQ(e.P32(4, 0) & 0xFF, static_cast<uint32_t>(std::lround(std::pow(0.45, 1 / 2.2) * 255)));
  // Angle-scalable: the end colours meet opposite corners of the rectangle.
  Dib f(40, 10);
  {
    Graphics h(f.dc);
    GdipSetPixelOffsetMode(h, PixelOffsetModeHalf);
    GpRect r{0, 0, 40, 10};
    GpBrush ab;
    GdipCreateLineBrushFromRectWithAngleI(&r, 0xFF000000u, 0xFFFFFFFFu, 45, TRUE, WrapModeTile, &ab);
    GdipFillRectangleI(h, ab, 0, 0, 40, 10);
    GdipDeleteBrush(ab);
  }
  // Direction atan2(10 sin 45, 40 cos 45): along (40, 10), from the top-left
  // corner to the bottom-right one.
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 40; ++x) {
      const double t = ((x + 0.5) * 40 + (y + 0.5) * 10) / (40.0 * 40 + 10 * 10);
      EXPECT_NEAR(static_cast<int>(f.P32(x, y) & 0xFF), 255 * t, 1.0) << x << "," << y;
    }
}

TEST_F(Draw, ImagesNearestIsMappingMAndNegativeSourcesMirror) {
  // Three columns 0, 1, 2 stretched to seven with nearest and half pixel offset.
  uint32_t src[3] = {0xFF000000u, 0xFF000001u, 0xFF000002u};
  GpBitmap bmp;
  GdipCreateBitmapFromScan0(3, 1, 12, PixelFormat32bppARGB, reinterpret_cast<uint8_t*>(src), &bmp);
  Dib d(7, 1);
  {
    Graphics g(d.dc);
    GdipSetInterpolationMode(g, InterpolationModeNearestNeighbor);
    GdipSetPixelOffsetMode(g, PixelOffsetModeHalf);
    GdipDrawImageRectRectI(g, bmp, 0, 0, 7, 1, 0, 0, 3, 1, UnitPixel);
  }
  for (int x = 0; x < 7; ++x) EXPECT_EQ(d.P32(x, 0) & 0xFF, static_cast<uint32_t>((2 * x + 1) * 3 / 14)) << x;
  GdipDisposeImage(bmp);

  // The bottom row and a positive stride: the picture seen upside down, drawn
  // with a negative source height, comes out the right way up.
  uint32_t pic[3 * 2] = {0xFF0000AAu, 0xFF0000ABu, 0xFF0000ACu,   // bottom row in memory first
                         0xFF0000BAu, 0xFF0000BBu, 0xFF0000BCu};  // top row
  GpBitmap up;
  GdipCreateBitmapFromScan0(3, 2, 12, PixelFormat32bppARGB, reinterpret_cast<uint8_t*>(pic), &up);
  Dib m(3, 2);
  {
    Graphics g(m.dc);
    GdipDrawImageRectRectI(g, up, 0, 0, 3, 2, 0, 2, 3, -2, UnitPixel);
  }
  EXPECT_EQ(m.P32(0, 0), 0xFF0000BAu);
  EXPECT_EQ(m.P32(2, 0), 0xFF0000BCu);
  EXPECT_EQ(m.P32(0, 1), 0xFF0000AAu);
  Dib x(3, 1);
  {
    Graphics g(x.dc);
    GdipDrawImageRectRectI(g, up, 0, 0, 3, 1, 3, 0, -3, 1, UnitPixel);  // mirrored horizontally
  }
  EXPECT_EQ(x.P32(0, 0), 0xFF0000ACu);
  EXPECT_EQ(x.P32(2, 0), 0xFF0000AAu);
  GdipDisposeImage(up);
}

TEST_F(Draw, LockBitsConvertsAndWritesBack) {
  uint8_t rgb[2 * 4] = {10, 20, 30, 40, 50, 60, 0, 0};  // 24-bit, stride 8
  GpBitmap bmp;
  ASSERT_EQ(GdipCreateBitmapFromScan0(2, 1, 8, PixelFormat24bppRGB, rgb, &bmp), Ok);
  BitmapData bd;
  ASSERT_EQ(GdipBitmapLockBits(bmp, nullptr, ImageLockModeRead | ImageLockModeWrite, PixelFormat32bppARGB, &bd), Ok);
  EXPECT_EQ(GdipBitmapLockBits(bmp, nullptr, ImageLockModeRead, PixelFormat32bppARGB, &bd), WrongState);
  auto* p = static_cast<uint32_t*>(bd.Scan0);
  EXPECT_EQ(p[0], 0xFF1E140Au);
  EXPECT_EQ(p[1], 0xFF3C3228u);
  p[1] = 0xFF010203u;
  ASSERT_EQ(GdipBitmapUnlockBits(bmp, &bd), Ok);
  EXPECT_EQ(rgb[3], 3);  // caller memory written back
  EXPECT_EQ(rgb[4], 2);
  EXPECT_EQ(rgb[5], 1);
  GpRect outside{1, 0, 2, 1};
  EXPECT_EQ(GdipBitmapLockBits(bmp, &outside, ImageLockModeRead, PixelFormat32bppARGB, &bd), InvalidParameter);
  GdipDisposeImage(bmp);
}

TEST_F(Draw, RotateFlipDetachesFromCallerMemory) {
  uint32_t px[2 * 3] = {1, 2, 3, 4, 5, 6};  // 3 wide, 2 high
  GpBitmap bmp;
  GdipCreateBitmapFromScan0(3, 2, 12, PixelFormat32bppARGB, reinterpret_cast<uint8_t*>(px), &bmp);
  ASSERT_EQ(GdipImageRotateFlip(bmp, Rotate90FlipNone), Ok);
  uint32_t w = 0, h = 0;
  GdipGetImageWidth(bmp, &w);
  GdipGetImageHeight(bmp, &h);
  EXPECT_EQ(w, 2u);
  EXPECT_EQ(h, 3u);
  ARGB c;
  GdipBitmapGetPixel(bmp, 0, 0, &c);
  EXPECT_EQ(c, 4u);  // the bottom-left pixel comes to the top-left
  GdipBitmapGetPixel(bmp, 1, 2, &c);
  EXPECT_EQ(c, 3u);
  ASSERT_EQ(GdipImageRotateFlip(bmp, RotateNoneFlipY), Ok);  // 6 = Rotate180FlipX
  GdipBitmapGetPixel(bmp, 0, 0, &c);
  EXPECT_EQ(c, 6u);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(px[i], static_cast<uint32_t>(i + 1));
  GdipDisposeImage(bmp);
}

TEST_F(Draw, IndexedBitmapsCarryDefaultPalettes) {
  GpBitmap b8;
  ASSERT_EQ(GdipCreateBitmapFromScan0(4, 4, 0, PixelFormat8bppIndexed, nullptr, &b8), Ok);
  INT size = 0;
  GdipGetImagePaletteSize(b8, &size);
  EXPECT_EQ(size, 8 + 4 * 256);
  std::vector<uint8_t> mem(static_cast<size_t>(size));
  auto* pal = reinterpret_cast<ColorPalette*>(mem.data());
  ASSERT_EQ(GdipGetImagePalette(b8, pal, size), Ok);
  EXPECT_EQ(pal->Count, 256u);
  EXPECT_EQ(pal->Entries[1], 0xFF000033u);
  EXPECT_EQ(pal->Entries[215], 0xFFFFFFFFu);
  GdipDisposeImage(b8);
  GpBitmap b32;
  GdipCreateBitmapFromScan0(1, 1, 0, PixelFormat32bppARGB, nullptr, &b32);
  ColorPalette one;
  one.Count = 1;
  EXPECT_EQ(GdipSetImagePalette(b32, &one), InvalidParameter);
  GdipDisposeImage(b32);
  GpBitmap none;
  EXPECT_EQ(GdipCreateBitmapFromScan0(0, 4, 0, PixelFormat32bppARGB, nullptr, &none), OutOfMemory);
  EXPECT_EQ(GdipCreateBitmapFromScan0(70000, 70000, 0, PixelFormat32bppARGB, nullptr, &none), OutOfMemory);
}

}  // namespace

namespace {

TEST_F(Draw, OtherDepthsHairlinesAndAbsurdCoordinates) {
  // 16-bit sections are 5-5-5.
  Dib d16(2, 1, 16);
  {
    Graphics g(d16.dc);
    GpBrush red = Solid(0xFFFF0000u);
    GdipFillRectangleI(g, red, 0, 0, 1, 1);
    GdipDeleteBrush(red);
  }
  EXPECT_EQ(reinterpret_cast<uint16_t*>(d16.Row(0))[0], 0x7C00);
  EXPECT_EQ(reinterpret_cast<uint16_t*>(d16.Row(0))[1], 0);

  // An indexed bitmap drawn 1:1 onto a section with the same table copies indices,
  // duplicate colours included.
  std::vector<RGBQUAD> table(256);
  uint8_t idx[4] = {5, 7, 0, 0};  // entries 5 and 7 share a colour
  GpBitmap b8;
  ASSERT_EQ(GdipCreateBitmapFromScan0(2, 1, 4, PixelFormat8bppIndexed, idx, &b8), Ok);
  std::vector<uint8_t> mem(8 + 4 * 256);
  auto* pal = reinterpret_cast<ColorPalette*>(mem.data());
  pal->Count = 256;
  for (int i = 0; i < 256; ++i) {
    const int v = (i == 7) ? 5 : i;
    pal->Entries[i] = 0xFF000000u | static_cast<ARGB>(v * 0x010101);
    table[static_cast<size_t>(i)] = RGBQUAD{static_cast<BYTE>(v), static_cast<BYTE>(v), static_cast<BYTE>(v), 0};
  }
  GdipSetImagePalette(b8, pal);
  Dib d8(2, 1, 8, true, table);
  {
    Graphics g(d8.dc);
    GdipDrawImageI(g, b8, 0, 0);
  }
  EXPECT_EQ(d8.Row(0)[0], 5);
  EXPECT_EQ(d8.Row(0)[1], 7);
  GdipDisposeImage(b8);

  // Width 0 is a one-pixel hairline.
  Dib d(20, 10);
  {
    Graphics g(d.dc);
    GpPen hair;
    GdipCreatePen1(0xFF000000u, 0, UnitPixel, &hair);
    GdipDrawLineI(g, hair, 2, 5, 17, 5);
    GdipDeletePen(hair);
  }
  int rows = 0;
  for (int y = 0; y < 10; ++y) rows += d.P32(10, y) != 0;
  EXPECT_EQ(rows, 1);

  // Absurd coordinates stay bounded and draw what is visible.
  Dib big(16, 16);
  Graphics g(big.dc);
  GpBrush b = Solid(0xFF00FF00u);
  EXPECT_EQ(GdipFillRectangle(g, b, -1e9f, -1e9f, 2e9f, 2e9f), Ok);
  EXPECT_EQ(big.P32(8, 8), 0xFF00FF00u);
  GpPen p;
  GdipCreatePen1(0xFF0000FFu, 3, UnitPixel, &p);
  EXPECT_EQ(GdipDrawLine(g, p, -1e9f, 8, 1e9f, 8), Ok);
  EXPECT_EQ(GdipDrawLine(g, p, 0, 0, std::nanf(""), 3), InvalidParameter);
  GdipDeletePen(p);
  GdipDeleteBrush(b);
}

}  // namespace

namespace {

TEST_F(Draw, BilinearScalingSamplesPixelCentres) {
  uint32_t src[2] = {0xFF000000u, 0xFF0000C8u};  // blue 0 and 200
  GpBitmap bmp;
  GdipCreateBitmapFromScan0(2, 1, 8, PixelFormat32bppARGB, reinterpret_cast<uint8_t*>(src), &bmp);
  Dib d(4, 1);
  {
    Graphics g(d.dc);
    GdipSetPixelOffsetMode(g, PixelOffsetModeHalf);
    GdipSetInterpolationMode(g, InterpolationModeBilinear);
    GdipDrawImageRectRectI(g, bmp, 0, 0, 4, 1, 0, 0, 2, 1, UnitPixel);
  }
  // Centre x + 0.5 maps to source x / 2 + 0.25; edges clamp.
  const uint32_t expect[4] = {0, 50, 150, 200};
  for (int x = 0; x < 4; ++x) EXPECT_EQ(d.P32(x, 0), 0xFF000000u | expect[x]) << x;
  GdipDisposeImage(bmp);
}

}  // namespace
