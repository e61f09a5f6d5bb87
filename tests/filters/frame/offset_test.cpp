// Offset and shear inside the process rectangle.
#include <gtest/gtest.h>

#include "filters/frame/cDIBFilter.h"
#include "tests/filters/frame/filter_test_util.h"
#include "tests/support/image/dib_fixtures.h"

namespace {

using Px = std::vector<uint32_t>;

Px Grid(int32_t w, int32_t h) {
  Px v(static_cast<size_t>(w) * h);
  for (size_t i = 0; i < v.size(); ++i) v[i] = static_cast<uint32_t>(i + 1) * 0x010101;
  return v;
}

// What the offset shows at (x, y): the picture shifted by (oX, oY) with
// the uncovered part filled, repeated or wrapped.
uint32_t Shifted(const Px& px, int32_t w, int32_t h, int32_t x, int32_t y, int32_t oX, int32_t oY,
                 int mode, uint32_t fill) {
  int32_t sx = x - oX, sy = y - oY;
  if (mode == 1) {
    sx = std::clamp(sx, 0, w - 1);
    sy = std::clamp(sy, 0, h - 1);
  } else if (mode == 2) {
    sx = ((sx % w) + w) % w;
    sy = ((sy % h) + h) % h;
  } else if (sx < 0 || sy < 0 || sx >= w || sy >= h) {
    return fill;
  }
  return px[static_cast<size_t>(sy) * w + sx];
}

TEST(Offset, ShiftsTable) {
  struct Case {
    int32_t oX, oY;
    uint8_t mode;
    int32_t l, r, t, b;  // process rectangle
  };
  const Case cases[] = {
      {0, 0, 0, 0, -1, 0, -1},  {2, 0, 2, 0, -1, 0, -1}, {0, -2, 1, 0, -1, 0, -1},
      {1, 1, 0, 0, -1, 0, -1},  {-2, 1, 1, 0, -1, 0, -1}, {3, -1, 2, 0, -1, 0, -1},
      {1, 1, 0, 1, 3, 1, 2},    {-1, 2, 2, 1, 3, 0, 1},   {1, 0, 7, 0, -1, 0, -1},  // 7: fill
  };
  for (int bits : {24, 32}) {
    for (const Case& c : cases) {
      cDIB d;
      Px px = Grid(5, 4);
      if (bits == 32)
        for (uint32_t& v : px) v |= 0xFF000000;
      ASSERT_TRUE(imgtest::MakeImage(d, 5, 4, bits, px));
      cDIBFilter f;
      f.SetProcessArea(c.l, c.r, c.t, c.b);
      f.OffsetXY(d, c.oX, c.oY, c.mode, 0xFFFFFF);
      const int32_t L = f.rLeft, R = f.rRight, T = f.rTop, B = f.rBottom;
      const Px out = imgtest::ReadPixels(d);
      const uint32_t fill = bits == 32 ? 0u : 0xFFFFFFu;
      for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 5; ++x) {
          const bool in = x >= L && x <= R && y >= T && y <= B;
          const uint32_t want =
              in ? Shifted(px, 5, 4, x, y, c.oX, c.oY, c.mode == 7 ? 0 : c.mode, fill) : px[y * 5 + x];
          ASSERT_EQ(out[y * 5 + x], want) << bits << " bits, shift " << c.oX << "," << c.oY << " mode "
                                          << int(c.mode) << " at " << x << "," << y;
        }
    }
  }
}

TEST(Offset, SubBytePixels) {
  cDIB d;
  Px pal(16, 0);
  ASSERT_TRUE(imgtest::MakeImage(d, 5, 1, 4, {1, 2, 3, 4, 5}, pal));
  cDIBFilter f;
  f.OffsetXY(d, 2, 0, 2, 0);
  EXPECT_EQ(imgtest::ReadPixels(d), (Px{4, 5, 1, 2, 3}));
  f.OffsetXY(d, -1, 0, 1, 0);
  EXPECT_EQ(imgtest::ReadPixels(d), (Px{5, 1, 2, 3, 3}));
}

TEST(Offset, IndexedFillTakesNearestEntry) {
  cDIB d;
  ASSERT_TRUE(imgtest::MakeImage(d, 3, 1, 8, {0, 0, 0}, {0x000000, 0x101010, 0xFFFFF0}));
  cDIBFilter f;
  f.OffsetXY(d, 1, 0, 0, 0xFFFFFF);
  EXPECT_EQ(imgtest::ReadPixels(d), (Px{2, 0, 0}));
}

TEST(Offset, AlphaAt32Bits) {
  // Inside the rectangle the picture is painted with its alpha onto the
  // cleared (transparent) rectangle: a semi-transparent pixel arrives
  // exactly, an alpha-0 pixel arrives as transparent black. Outside the
  // rectangle nothing changes, alpha-0 colour bytes included.
  const Px px = {0x00123456, 0x80FF8040, 0xFF0000FF,   //
                 0x7F00FF00, 0x00ABCDEF, 0x01010203};  // 3 x 2
  cDIB d;
  ASSERT_TRUE(imgtest::MakeImage(d, 3, 2, 32, px));
  cDIBFilter f;
  f.OffsetXY(d, 1, 0, 2, 0xFFFFFF);  // wrap one column to the right
  EXPECT_EQ(imgtest::ReadPixels(d), (Px{0xFF0000FF, 0, 0x80FF8040, 0x01010203, 0x7F00FF00, 0}));
  ASSERT_TRUE(imgtest::MakeImage(d, 3, 2, 32, px));
  f.SetProcessArea(1, 2, 1, 1);  // bottom row, right two columns
  f.OffsetXY(d, 0, 1, 1, 0xFFFFFF);  // down one row, the top row repeated
  EXPECT_EQ(imgtest::ReadPixels(d), (Px{0x00123456, 0x80FF8040, 0xFF0000FF, 0x7F00FF00, 0x80FF8040, 0xFF0000FF}));
  f.SetProcessArea(0, 1, 0, 0);  // left two columns (a bottom of 0 is the last row)
  f.OffsetXY(d, 0, 1, 0, 0xFFFFFF);  // uncovered: transparent whatever the colour
  EXPECT_EQ(imgtest::ReadPixels(d), (Px{0, 0, 0xFF0000FF, 0, 0x80FF8040, 0xFF0000FF}));
}

TEST(Offset, EmptyImageRaisesItsEvents) {
  // Offset tests nothing: on an image without pixels it clamps, raises
  // ProgressBegin (top, bottom) and ProgressEnd, and changes nothing.
  cDIB d;
  ASSERT_TRUE(d.Create(4, 3, 24));
  d.Destroy();  // the header stays
  cDIBFilter f;
  ftest::Recorder rec(f);
  f.OffsetXY(d, 1, 1, 2, 0xFFFFFF);
  EXPECT_EQ(rec.Text(), "B(0,2) E");
  EXPECT_EQ(f.rRight, 3);
  EXPECT_FALSE(d.lpBits());
}

struct ShearCase {
  std::vector<int32_t> arr;
  uint8_t mode;
  const char* result;
};

TEST(Shear, BandOfFour) {
  const ShearCase cases[] = {
      {{1}, 0, "dabc"},  {{1}, 1, "aabc"},   {{-1}, 1, "bcdd"}, {{-1}, 0, "bcda"},
      {{0}, 0, "abcd"},  {{2}, 2, "abcd"},   {{}, 0, "abcd"},                     // missing entry
      {{10}, 0, "bcda"}, {{10}, 1, "aaaa"},  {{-7}, 1, "dddd"}, {{-4}, 0, "dabc"},  // clamped to 3
  };
  for (int bits : {8, 24, 32}) {
    for (const ShearCase& c : cases) {
      auto letters = [&](const std::string& s) {
        Px v;
        for (char ch : s) {
          uint32_t k = static_cast<uint32_t>(ch - 'a' + 1);
          v.push_back(bits == 8 ? k : bits == 24 ? k * 0x030201 : (k * 0x030201) | 0x7F000000);
        }
        return v;
      };
      cDIB d;
      ASSERT_TRUE(imgtest::MakeImage(d, 4, 1, bits, letters("abcd"), bits == 8 ? Px(8, 0) : Px{}));
      cDIBFilter f;
      ftest::Recorder rec(f);
      EXPECT_TRUE(f.切变(d, c.arr, c.mode));
      EXPECT_EQ(imgtest::ReadPixels(d), letters(c.result)) << bits << " bits, " << c.result;
      EXPECT_EQ(rec.Text(), "B(0,0) P(0) P(0) E");
    }
  }
}

TEST(Shear, EntryZeroIsTheSelectionsBottomRow) {
  // 3 x 3, selection picture rows 0..1: entry 0 moves row 1, entry 1 row 0.
  cDIB d;
  ASSERT_TRUE(imgtest::MakeImage(d, 3, 3, 24, {1, 2, 3, 4, 5, 6, 7, 8, 9}));
  cDIBFilter f;
  f.SetProcessArea(0, -1, 0, 1);
  EXPECT_TRUE(f.切变(d, {1, -1}, 0));
  EXPECT_EQ(imgtest::ReadPixels(d), (Px{2, 3, 1, 6, 4, 5, 7, 8, 9}));
  // A 16-bit image is refused.
  ASSERT_TRUE(imgtest::MakeImage(d, 2, 1, 16, {1, 2}));
  ftest::Recorder rec(f);
  EXPECT_FALSE(f.切变(d, {1}, 0));
  EXPECT_TRUE(rec.log.empty());
}

}  // namespace
