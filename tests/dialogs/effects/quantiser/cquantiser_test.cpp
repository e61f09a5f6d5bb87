// The pattern halftone renderer: tile sizes, luminance bounds, block rows
// from the bottom, TransColor, KeepColor, output sizes and one render worked
// out by hand.
#include "dialogs/effects/quantiser/cQuantiser.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "image/cDIB.h"

namespace {

// A 32-bit image of w x h from 0xRRGGBB values listed from the top row.
void Make(cDIB& d, int w, int h, const std::vector<uint32_t>& rgb) {
  ASSERT_TRUE(d.Create(w, h, 32, 0));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint32_t v = rgb[static_cast<size_t>(y * w + x)];
      uint8_t* p = d.lpBits() + static_cast<ptrdiff_t>(h - 1 - y) * d.widthBytes() + x * 4;
      p[0] = static_cast<uint8_t>(v), p[1] = static_cast<uint8_t>(v >> 8), p[2] = static_cast<uint8_t>(v >> 16);
    }
}
void Fill(cDIB& d, int w, int h, uint32_t rgb) { Make(d, w, h, std::vector<uint32_t>(static_cast<size_t>(w * h), rgb)); }

// 0xRRGGBB of a pixel counted from the top.
uint32_t At(const cDIB& d, int x, int y) {
  const int bytes = d.ColorBit() / 8;
  const uint8_t* p = d.lpBits() + static_cast<ptrdiff_t>(d.Height() - 1 - y) * d.widthBytes() + x * bytes;
  return static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[0];
}

uint32_t Grey(int v) { return static_cast<uint32_t>(v * 0x010101); }

// Every pixel of a cell (counted from the top) has one colour.
void ExpectCell(const cDIB& d, int cx, int cy, int P, uint32_t rgb) {
  for (int y = 0; y < P; ++y)
    for (int x = 0; x < P; ++x) ASSERT_EQ(At(d, cx * P + x, cy * P + y), rgb) << "cell " << cx << "," << cy << " at " << x << "," << y;
}

TEST(Quantiser, TileSizesComeFromTheSingleSum) {
  cQuantiser q;
  const int expected[16] = {87, 81, 75, 69, 64, 58, 52, 46, 40, 34, 29, 23, 17, 11, 5, 0};
  for (int t = 0; t < 16; ++t) EXPECT_EQ(q.TileSize(t), expected[t]) << "tile " << t;
  EXPECT_EQ(q.SampleSize(), 2);
  EXPECT_EQ(q.PixelSize(), 8);
  EXPECT_EQ(q.TransColor(), 0x28FF00u);  // RGB(0, 255, 40)
  EXPECT_EQ(q.BackColor(), 0xFFFFFFu);
}

TEST(Quantiser, LuminanceTableStartsEmptyAndFollowsPixelSize) {
  cQuantiser q;
  for (int y : {0, 17, 255}) EXPECT_EQ(q.LumOffset(y), 0);  // not built at creation
  q.GetPixelArr();
  struct Case {
    int y, offset;
  };
  // P x ((Y - 1) \ 16) from 17 on; 16 and below tile 0.
  for (const Case& c : {Case{0, 0}, Case{16, 0}, Case{17, 8}, Case{32, 8}, Case{33, 16}, Case{240, 112},
                        Case{241, 120}, Case{255, 120}})
    EXPECT_EQ(q.LumOffset(c.y), c.offset) << "Y " << c.y;
  q.PixelSize(5);  // a new value rebuilds it
  EXPECT_EQ(q.LumOffset(17), 5);
  EXPECT_EQ(q.LumOffset(255), 75);
}

// A 2 x 2 pattern, black at the top left and bottom right, printed at
// PixelSize 64 (the strip is not scaled): column 31 of the tile's top row
// shows pattern column 1 (white) for tile 0 (87 at -12) and tile 2 (75 at
// -6), column 0 (black) for tile 1 (81 at -8).
TEST(Quantiser, Luminance16IsTile0And17Tile1) {
  cDIB pattern;
  Make(pattern, 2, 2, {0x000000, 0xFFFFFF, 0xFFFFFF, 0x000000});
  struct Case {
    int grey;
    uint32_t column31;
  };
  for (const Case& c : {Case{0, 0xFFFFFF}, Case{16, 0xFFFFFF}, Case{17, 0x010101}, Case{32, 0x010101},
                        Case{33, 0xFFFFFF}}) {
    SCOPED_TRACE(c.grey);
    cQuantiser q;
    q.SampleSize(1);
    q.PixelSize(64);
    q.GetPixelArr();
    cDIB src, out;
    Fill(src, 1, 1, Grey(c.grey));
    ASSERT_TRUE(q.QuantiserDIB(src.hdc(), out, pattern.hdc(), 24));
    ASSERT_EQ(out.Width(), 64);
    EXPECT_EQ(At(out, 31, 0), c.column31);
    EXPECT_EQ(At(out, 30, 0), 0x010101u);  // pattern column 0 in all three
  }
}

TEST(Quantiser, BeforeGetPixelArrEveryBlockUsesTile0) {
  cDIB pattern, src, out;
  Fill(pattern, 1, 1, 0);
  Fill(src, 2, 2, 0xFFFFFF);
  cQuantiser q;  // white blocks, yet tile 0: the whole cell is pattern
  ASSERT_TRUE(q.QuantiserDIB(src.hdc(), out, pattern.hdc(), 24));
  ExpectCell(out, 0, 0, 8, 0x010101);
  q.GetPixelArr();  // now tile 15: nothing printed
  ASSERT_TRUE(q.QuantiserDIB(src.hdc(), out, pattern.hdc(), 24));
  ExpectCell(out, 0, 0, 8, 0xFFFFFF);
}

// Tile 10 (grey 170): the black 1 x 1 pattern printed at 29 pixels from 18
// to 46 of the 64-pixel tile; shrunk by 8 the cell's columns and rows cover
// 0, 0, 6, 8, 8, 7, 0, 0 black pixels of 8, the halftone value is
// 255 x (64 - bx x by) / 64 half up, and the output (255 - 1) x p / 255 + 1.
TEST(Quantiser, GoldenRenderOfTile10) {
  const int expected[8][8] = {
      {255, 255, 255, 255, 255, 255, 255, 255}, {255, 255, 255, 255, 255, 255, 255, 255},
      {255, 255, 113, 65, 65, 89, 255, 255},    {255, 255, 65, 1, 1, 33, 255, 255},
      {255, 255, 65, 1, 1, 33, 255, 255},       {255, 255, 89, 33, 33, 61, 255, 255},
      {255, 255, 255, 255, 255, 255, 255, 255}, {255, 255, 255, 255, 255, 255, 255, 255},
  };
  cDIB pattern, src, out;
  Fill(pattern, 1, 1, 0);
  Fill(src, 1, 1, Grey(170));
  cQuantiser q;
  q.SampleSize(1);
  q.GetPixelArr();
  ASSERT_EQ(q.LumOffset(170), 80);
  ASSERT_TRUE(q.QuantiserDIB(src.hdc(), out, pattern.hdc(), 24));
  ASSERT_EQ(out.Width(), 8);
  ASSERT_EQ(out.Height(), 8);
  EXPECT_EQ(out.ColorBit(), 24);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) EXPECT_EQ(At(out, x, y), Grey(expected[y][x])) << x << "," << y;
}

TEST(Quantiser, OutputSizeIsWholeBlocksTimesPixelSize) {
  struct Case {
    int w, h, S, P, bits, outW, outH;
  };
  const Case cases[] = {
      {101, 50, 4, 8, 24, 200, 96},     // 25 x 12 cells
      {4096, 2, 2, 16, 24, 32768, 16},  // past 16 bits
      {7, 7, 7, 2, 32, 2, 2},
  };
  cDIB pattern;
  Fill(pattern, 1, 1, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
    cDIB src, out;
    Fill(src, c.w, c.h, 0x808080);
    cQuantiser q;
    q.SampleSize(c.S);
    q.PixelSize(c.P);
    q.GetPixelArr();
    ASSERT_TRUE(q.QuantiserDIB(src.hdc(), out, pattern.hdc(), c.bits));
    EXPECT_EQ(out.Width(), c.outW);
    EXPECT_EQ(out.Height(), c.outH);
    EXPECT_EQ(out.ColorBit(), c.bits);
  }
}

TEST(Quantiser, NothingToRenderLeavesTheOutputEmpty) {
  cDIB pattern, src, empty;
  Fill(pattern, 1, 1, 0);
  Fill(src, 3, 3, 0);
  struct Case {
    const char* what;
    int S, P, bits;
    bool patternDC;
  };
  const Case cases[] = {
      {"smaller than a block", 4, 8, 24, true},
      {"sample size 0", 0, 8, 24, true},
      {"pixel size 0", 2, 0, 24, true},
      {"depth 8", 2, 8, 8, true},
      {"pattern DC without a bitmap", 2, 8, 24, false},
      {"strip too large", 1, 1 << 20, 24, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    cDIB out;
    ASSERT_TRUE(out.Create(5, 5, 24, 0));  // an earlier result is dropped
    cQuantiser q;
    q.SampleSize(c.S);
    q.PixelSize(c.P);
    q.GetPixelArr();
    EXPECT_FALSE(q.QuantiserDIB(src.hdc(), out, c.patternDC ? pattern.hdc() : empty.hdc(), c.bits));
    // No pixel memory (the header of the last Create stays, as Destroy leaves it).
    EXPECT_EQ(out.lpBits(), nullptr);
    EXPECT_FALSE(out.hdc());
  }
}

TEST(Quantiser, AnOutputTooLargeToMakeIsReportedNotWritten) {
  // 3000 x 3000 at S 2, P 16, 32 bits: 24000 x 24000 x 4 bytes, past 2^31 - 1.
  cDIB pattern, src, out;
  Fill(pattern, 1, 1, 0);
  ASSERT_TRUE(src.Create(3000, 3000, 32, 0));
  cQuantiser q;
  q.PixelSize(16);
  std::vector<std::string> seen;
  q.events.ProgressBegin = [&](int32_t a, int32_t b) { seen.push_back("begin " + std::to_string(a) + " " + std::to_string(b)); };
  q.events.Progress = [&](int32_t p) { seen.push_back("row " + std::to_string(p)); };
  q.events.ProgressEnd = [&](int32_t&) { seen.push_back("end"); };
  EXPECT_FALSE(q.QuantiserDIB(src.hdc(), out, pattern.hdc(), 32));
  EXPECT_EQ(out.lpBits(), nullptr);
  EXPECT_EQ(seen, (std::vector<std::string>{"begin 0 1499", "end"}));
}

TEST(Quantiser, BlockRowsCountFromTheBottomAndProgressEveryTenth) {
  // 3 x 5 at S 2: one column and two rows of blocks over the bottom 4 rows;
  // the top row and the right column are not used.
  cDIB pattern, src, out;
  Fill(pattern, 1, 1, 0);
  const uint32_t K = 0x000000, W = 0xFFFFFF;
  Make(src, 3, 5, {K, K, K,  //
                   W, W, K,  //
                   W, W, K,  //
                   K, K, K,  //
                   K, K, K});
  cQuantiser q;
  q.GetPixelArr();
  ASSERT_TRUE(q.QuantiserDIB(src.hdc(), out, pattern.hdc(), 24));
  ASSERT_EQ(out.Width(), 8);
  ASSERT_EQ(out.Height(), 16);
  ExpectCell(out, 0, 0, 8, 0xFFFFFF);  // rows 1-2: white, tile 15
  ExpectCell(out, 0, 1, 8, 0x010101);  // rows 3-4: black, tile 0

  // 25 block rows: progress at 0, 10 and 20.
  cDIB tall;
  Fill(tall, 2, 50, 0);
  std::vector<std::string> seen;
  int32_t elapsed = -1;
  q.events.ProgressBegin = [&](int32_t a, int32_t b) { seen.push_back("begin " + std::to_string(a) + " " + std::to_string(b)); };
  q.events.Progress = [&](int32_t p) { seen.push_back("row " + std::to_string(p)); };
  q.events.ProgressEnd = [&](int32_t& ms) { elapsed = ms; };
  ASSERT_TRUE(q.QuantiserDIB(tall.hdc(), out, pattern.hdc(), 24));
  EXPECT_EQ(seen, (std::vector<std::string>{"begin 0 24", "row 0", "row 10", "row 20"}));
  EXPECT_GE(elapsed, 0);
}

TEST(Quantiser, TransColorCountsAsWhite) {
  cDIB pattern, src, out;
  Fill(pattern, 1, 1, 0);
  const uint32_t T = 0x00FF28, K = 0, N = 0x00FF29;  // 0xRRGGBB: RGB(0, 255, 40) and a near miss
  // Blocks left to right: all TransColor; half TransColor, half black
  // (mean 127.5 -> 128: tile 7); the near miss with black.
  Make(src, 6, 2, {T, T, T, K, N, K,  //
                   T, T, T, K, N, K});
  cQuantiser q;
  q.BackColor(0x00336699);  // RGB(0x99, 0x66, 0x33)
  q.GetPixelArr();
  ASSERT_EQ(q.LumOffset(128), 56);
  ASSERT_TRUE(q.QuantiserDIB(src.hdc(), out, pattern.hdc(), 24));
  ExpectCell(out, 0, 0, 8, 0x996633);
  // Tile 7 prints 46 pixels at 9 (9..54): the cell's inner 4 x 4 is pattern.
  EXPECT_EQ(At(out, 8 + 3, 3), 0x010101u);
  EXPECT_EQ(At(out, 8 + 0, 0), 0x996633u);
  // The near miss averages as a colour (0, 128, 20): Y 77, tile 4 (64 at 0):
  // the whole cell is pattern.
  ExpectCell(out, 2, 0, 8, 0x010101);
}

TEST(Quantiser, KeepColorGivesTheBlockMeanToThePattern) {
  cDIB pattern, src;
  Fill(pattern, 1, 1, 0);
  // Block A: red 10, 11, 10, 10 -> 10.25 -> 10; green 5, 5, 6, 6 -> 5.5 -> 6;
  // blue 1, 2, 1, 2 -> 1.5 -> 2 (halves to even); Y 7, tile 0.
  // Block B: white, tile 15: BackColor.
  const uint32_t A1 = 0x0A0501, A2 = 0x0B0502, A3 = 0x0A0601, A4 = 0x0A0602, W = 0xFFFFFF;
  Make(src, 4, 2, {A1, A2, W, W,  //
                   A3, A4, W, W});
  for (bool keep : {true, false}) {
    SCOPED_TRACE(keep);
    cQuantiser q;
    q.KeepColor(keep);
    q.BackColor(0x003264C8);  // RGB(200, 100, 50)
    q.PixelSize(2);
    q.GetPixelArr();
    cDIB out;
    ASSERT_TRUE(q.QuantiserDIB(src.hdc(), out, pattern.hdc(), 24));
    ASSERT_EQ(out.Width(), 4);
    ExpectCell(out, 0, 0, 2, keep ? 0x0A0602u : 0x010101u);
    ExpectCell(out, 1, 0, 2, 0xC86432);
  }
}

}  // namespace
