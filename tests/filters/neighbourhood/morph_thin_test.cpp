// Binary morphology and thinning of 1-bit images.
#include <gtest/gtest.h>

#include "filters/frame/cDIBFilter.h"
#include "filters/neighbourhood/BitCells.h"
#include "image/cDIBPal.h"
#include "tests/filters/frame/filter_test_util.h"
#include "tests/support/image/dib_fixtures.h"

namespace {

using Px = std::vector<uint32_t>;

// Pictures as text, top row first: '#' index 0 (black), '.' index 1.
Px Pic(const std::vector<std::string>& rows) {
  Px v;
  for (const std::string& r : rows)
    for (char c : r) v.push_back(c == '#' ? 0u : 1u);
  return v;
}

void Make(cDIB& d, const std::vector<std::string>& rows) {
  ASSERT_TRUE(imgtest::MakeImage(d, static_cast<int32_t>(rows[0].size()), static_cast<int32_t>(rows.size()), 1,
                                 Pic(rows), {0x000000, 0xFFFFFF}));
}

enum Op { Erode, Dilate, Open, Close };
bool Morph(cDIBFilter& f, Op op, cDIB& d, int32_t kind, const cDIBFilter::MorphCells& c = {}, uint8_t bi = 0) {
  switch (op) {
    case Erode: return f.腐蚀运算(d, kind, c, bi);
    case Dilate: return f.膨胀运算(d, kind, c, bi);
    case Open: return f.开运算(d, kind, c, bi);
    default: return f.闭运算(d, kind, c, bi);
  }
}

const std::vector<std::string> kShape = {
    "........", "..###...", ".#####..", ".##.###.", "..#####.", "...#....", "#.......",
};

TEST(Morphology, HandWorkedElements) {
  struct Case {
    Op op;
    int kind;
    cDIBFilter::MorphCells cells;
    std::vector<std::string> want;
  };
  const cDIBFilter::MorphCells none{};
  const Case cases[] = {
      // Horizontal: columns 1..W-2 of every row.
      {Erode, 0, none, {"........", "...#....", "..###...", ".....#..", "...###..", "........", "#......."}},
      {Dilate, 0, none, {"........", ".#####..", ".######.", ".######.", ".######.", "..###...", "##......"}},
      // Vertical: rows 1..H-2, every column.
      {Erode, 1, none, {"........", "........", "..#.#...", "..#.##..", "........", "........", "#......."}},
      {Dilate, 1, none, {"........", ".#####..", ".######.", ".######.", ".######.", "#.#####.", "#......."}},
      // Only the left neighbour: each pixel in range takes its left neighbour's value.
      {Erode, 2, {0, 0, 0, -1, 0, 0, 0, 0, 0}, {"........", "...###..", "..#####.", "..##.##.", "...####.", "....#...", "#......."}},
      // Only the pixel itself: nothing changes.
      {Erode, 2, {0, 0, 0, 0, -1, 0, 0, 0, 0}, kShape},
      {Open, 2, {0, 0, 0, 0, -1, 0, 0, 0, 0}, kShape},
      {Close, 2, {0, 0, 0, 0, 1, 0, 0, 0, 0}, kShape},
      // Cell 1 is the neighbour above as displayed.
      {Dilate, 2, {0, 1, 0, 0, 0, 0, 0, 0, 0}, {"........", "........", "..###...", ".#####..", ".##.###.", "..#####.", "#......."}},
      // Opening and closing with the horizontal element (border columns stay).
      {Open, 0, none, {"........", "..###...", ".#####..", "....###.", "..#####.", "........", "##......"}},
      {Close, 0, none, {"........", "..###...", "..####..", "..####..", "..####..", "...#....", "#......."}},
      // No element or an unknown kind: unchanged.
      {Erode, 2, none, kShape},
      {Dilate, 7, none, kShape},
  };
  for (const Case& c : cases) {
    cDIB d;
    Make(d, kShape);
    cDIBFilter f;
    EXPECT_TRUE(Morph(f, c.op, d, c.kind, c.cells));
    EXPECT_EQ(imgtest::ReadPixels(d), Pic(c.want)) << "op " << c.op << " kind " << c.kind;
  }
}

TEST(Morphology, BlackIndexOneSwapsRolesAndPaddingIsKept) {
  cDIB d;
  Make(d, kShape);
  // Set the padding bits of every stored row (8 pixels, 4 bytes a row).
  for (int r = 0; r < d.Height(); ++r) d.Rows().Row(r)[3] = 0xA5;
  cDIBFilter f;
  EXPECT_TRUE(f.腐蚀运算(d, 0, {}, 1));
  // Erosion of index 1 = dilation of index 0.
  cDIB e;
  Make(e, kShape);
  EXPECT_TRUE(f.膨胀运算(e, 0, {}, 0));
  EXPECT_EQ(imgtest::ReadPixels(d), imgtest::ReadPixels(e));
  for (int r = 0; r < d.Height(); ++r) EXPECT_EQ(d.Rows().Row(r)[3], 0xA5);
}

TEST(Morphology, SmallImagesBordersRefusalsAndEvents) {
  // Too narrow or too low for the range: unchanged.
  for (const auto& rows : std::vector<std::vector<std::string>>{{"#.", ".#", "##"}, {"#.#", ".#."}}) {
    for (int kind : {0, 1, 2}) {
      cDIB d;
      Make(d, rows);
      cDIBFilter f;
      EXPECT_TRUE(Morph(f, Dilate, d, kind, {1, 1, 1, 1, 1, 1, 1, 1, 1}));
      const bool narrow = rows[0].size() < 3;
      if ((kind != 1 && narrow) || (kind != 0 && !narrow)) {
        EXPECT_EQ(imgtest::ReadPixels(d), Pic(rows)) << kind;
      }
    }
  }
  // A one-pixel-wide image still passes through the vertical kind.
  cDIB col;
  Make(col, {".", "#", ".", "."});
  cDIBFilter f;
  EXPECT_TRUE(f.膨胀运算(col, 1));
  EXPECT_EQ(imgtest::ReadPixels(col), Pic({".", "#", "#", "."}));
  // Borders of the custom kind stay as they were.
  cDIB d;
  Make(d, {"#.#.#", ".....", "#####", ".....", "#.#.#"});
  EXPECT_TRUE(f.膨胀运算(d, 2, {1, 1, 1, 1, 1, 1, 1, 1, 1}));
  EXPECT_EQ(imgtest::ReadPixels(d), Pic({"#.#.#", ".###.", "#####", ".###.", "#.#.#"}));
  // Refused: 24-bit, no image. No event.
  ftest::Recorder rec(f);
  cDIB rgb, none;
  ASSERT_TRUE(imgtest::MakeImage(rgb, 3, 3, 24, Px(9, 0)));
  for (Op op : {Erode, Dilate, Open, Close}) {
    EXPECT_FALSE(Morph(f, op, rgb, 0));
    EXPECT_FALSE(Morph(f, op, none, 0));
  }
  EXPECT_EQ(rec.Text(), "");
  EXPECT_TRUE(f.开运算(d, 0));
  EXPECT_EQ(rec.Text(), "B(0,3) P(1) P(2) P(3) E");
}

// ---- thinning ---------------------------------------------------------------------

enum ThinKind { T1, T2, T3 };
bool Thin(cDIBFilter& f, ThinKind k, cDIB& d, uint8_t bi = 0) {
  cDIBPal pal;
  if (k == T1) return f.细化(d, pal, bi);
  if (k == T2) return f.细化2(d, pal, bi);
  return f.细化3(d, pal, bi);
}

TEST(Thinning, UnchangedImages) {
  const std::vector<std::vector<std::string>> same = {
      {"......", "......", "......", "......", "......"},  // no black
      {"......", "......", "..#...", "......", "......"},  // isolated pixel
      {"###", "###", "###"},                               // too small for every range
  };
  for (ThinKind k : {T1, T2, T3})
    for (const auto& rows : same) {
      cDIB d;
      Make(d, rows);
      cDIBFilter f;
      EXPECT_TRUE(Thin(f, k, d));
      EXPECT_EQ(imgtest::ReadPixels(d), Pic(rows)) << k << " " << rows.size();
    }
}

// A thick bar becomes a line of one pixel: no 2 x 2 black block is left,
// nothing turns black, and the outer rows and columns never change.
TEST(Thinning, ThickShapesBecomeThinLines) {
  const std::vector<std::string> bar = {
      "..............", ".############.", ".############.", ".############.", ".############.",
      ".############.", "..............", "..............",
  };
  for (ThinKind k : {T1, T2}) {
    cDIB d;
    Make(d, bar);
    cDIBFilter f;
    EXPECT_TRUE(Thin(f, k, d));
    const Px out = imgtest::ReadPixels(d), in = Pic(bar);
    const int W = 14, H = 8;
    int black = 0;
    for (int i = 0; i < W * H; ++i) {
      if (in[static_cast<size_t>(i)] == 1) {
        EXPECT_EQ(out[static_cast<size_t>(i)], 1u);
      }
      black += out[static_cast<size_t>(i)] == 0;
    }
    EXPECT_GT(black, 0) << k;
    for (int y = 0; y + 1 < H; ++y)
      for (int x = 0; x + 1 < W; ++x) {
        auto b = [&](int xx, int yy) { return out[static_cast<size_t>(yy * W + xx)] == 0; };
        EXPECT_FALSE(b(x, y) && b(x + 1, y) && b(x, y + 1) && b(x + 1, y + 1)) << k << " at " << x << "," << y;
      }
  }
  // The single sweep of a solid block keeps the inside (B = 8) and removes
  // pixels with a single run of black neighbours on the open side.
  cDIB s;
  Make(s, {"......", "......", ".####.", ".####.", ".####.", "......"});
  cDIBFilter f;
  EXPECT_TRUE(Thin(f, T3, s));
  const Px out = imgtest::ReadPixels(s);
  EXPECT_EQ(out[3 * 6 + 2], 0u);  // an inside pixel
}

TEST(Thinning, OuterRowsAndColumnsNeverChange) {
  const Px noise = [] {
    Px v = ftest::Noise(16, 12, 5);
    for (uint32_t& p : v) p = (p >> 3) & 1;
    return v;
  }();
  for (ThinKind k : {T1, T2, T3}) {
    cDIB d;
    ASSERT_TRUE(imgtest::MakeImage(d, 16, 12, 1, noise, {0, 0xFFFFFF}));
    cDIBFilter f;
    EXPECT_TRUE(Thin(f, k, d));
    const Px out = imgtest::ReadPixels(d);
    // Picture rows from the top: storage rows 0, 1 are the two bottom ones.
    const int keepTop = 1, keepBottom = k == T2 ? 1 : 2, keepLeft = k == T2 ? 1 : 2, keepRight = 1;
    for (int y = 0; y < 12; ++y)
      for (int x = 0; x < 16; ++x)
        if (y < keepTop || y >= 12 - keepBottom || x < keepLeft || x >= 16 - keepRight) {
          EXPECT_EQ(out[static_cast<size_t>(y * 16 + x)], noise[static_cast<size_t>(y * 16 + x)]) << k;
        }
  }
}

TEST(Thinning, MissingTableFailsCleanly) {
  cDIB d;
  Make(d, {"......", ".####.", ".####.", ".####.", "......"});
  const Px before = imgtest::ReadPixels(d);
  cDIBFilter f;
  ftest::Recorder rec(f);
  const filt::ThinSource saved = filt::g_thinSource;
  filt::g_thinSource = [] { return std::vector<uint8_t>{}; };
  EXPECT_FALSE(Thin(f, T2, d));
  filt::g_thinSource = [] { return std::vector<uint8_t>(31, 0xFF); };  // short
  EXPECT_FALSE(Thin(f, T2, d));
  filt::g_thinSource = saved;
  EXPECT_EQ(imgtest::ReadPixels(d), before);
  EXPECT_EQ(rec.Text(), "B(0,0) E B(0,0) E");
  // The real resource: 32 bytes; an end point and an inside pixel are kept.
  uint8_t tab[256];
  ASSERT_TRUE(filt::LoadThinTable(tab));
  EXPECT_EQ(tab[0], 0);    // all eight neighbours black
  EXPECT_EQ(tab[255], 0);  // none black
  EXPECT_EQ(tab[255 - 2], 0);  // only S black: the end of a line
  rec.log.clear();
  cDIB rgb;
  ASSERT_TRUE(imgtest::MakeImage(rgb, 3, 3, 24, Px(9, 0)));
  for (ThinKind k : {T1, T2, T3}) EXPECT_FALSE(Thin(f, k, rgb));
  EXPECT_EQ(rec.Text(), "");
}

}  // namespace
