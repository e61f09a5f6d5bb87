// The position pads' cell arithmetic and arrow table, and the arrow pictures.
#include <gtest/gtest.h>

#include "Controls/widgets/NinePadCell.h"
#include "image/cDIB.h"
#include "platform/kernel/global.h"
#include "platform/runtime/core/resources.h"

namespace {

// The arrows are stored plain (not through the byte substitution).
bool LoadArrow(cDIB& d, int32_t id) {
  std::vector<uint8_t> bytes;
  try {
    bytes = plat::LoadResData(id, "NINE");
  } catch (...) {
    return false;
  }
  plat::HGLOBAL block = plat::GlobalFromBytes(bytes);
  bool ok = d.CreateFromPtr(block);
  plat::GlobalFree(block);
  return ok;
}

TEST(NinePad, ArrowTable) {
  const int32_t table[9][9] = {
      {0, 1, 2, 3, 4, 5, 6, 7, 8}, {5, 0, 4, 0, 0, 0, 0, 0, 6}, {6, 8, 0, 4, 5, 0, 0, 0, 7},
      {7, 0, 8, 0, 6, 0, 0, 0, 0}, {8, 0, 1, 2, 0, 6, 7, 0, 0}, {1, 0, 0, 0, 2, 0, 8, 0, 0},
      {2, 0, 0, 0, 3, 4, 0, 8, 1}, {3, 0, 0, 0, 0, 0, 4, 0, 2}, {4, 2, 3, 0, 0, 0, 5, 6, 0},
  };
  for (int p = 0; p < 9; ++p) {
    std::array<int32_t, 9> got{};
    ASSERT_TRUE(NinePadCell::Arrows(p, got));
    for (int k = 0; k < 9; ++k) EXPECT_EQ(got[k], table[p][k]) << "chosen " << p << " cell " << k;
  }
  std::array<int32_t, 9> keep{};
  keep.fill(-1);
  EXPECT_FALSE(NinePadCell::Arrows(9, keep));
  EXPECT_EQ(keep[0], -1);
}

TEST(NinePad, IndexArithmetic) {
  EXPECT_EQ(NinePadCell::PadIndexOf(13), 4);
  EXPECT_EQ(NinePadCell::PadIndexOf(9), 0);
  EXPECT_EQ(NinePadCell::PadIndexOf(8), 8);
  EXPECT_EQ(NinePadCell::PadIndexOf(-10), -1);  // sign of the value
}

TEST(NinePad, ArrowPicturesAreEmbedded) {
  for (int k = 1; k <= 8; ++k) {
    cDIB d;
    ASSERT_TRUE(LoadArrow(d, 100 + k)) << k;
    EXPECT_EQ(d.Width(), 24);
    EXPECT_EQ(d.Height(), 24);
    EXPECT_EQ(d.ColorBit(), 32);
  }
  // arrow 4 points right: its tip lies right of the centre, its tail left
  cDIB r;
  ASSERT_TRUE(LoadArrow(r, 104));
  auto alpha = [&](int x, int y) { return r.lpBits()[(23 - y) * r.widthBytes() + x * 4 + 3]; };
  EXPECT_EQ(alpha(15, 12), 255);
  EXPECT_EQ(alpha(12, 3), 0);  // above the head
  EXPECT_EQ(alpha(1, 12), 0);
  EXPECT_EQ(alpha(22, 12), 0);
  cDIB none;
  EXPECT_FALSE(LoadArrow(none, 109));
}

}  // namespace
