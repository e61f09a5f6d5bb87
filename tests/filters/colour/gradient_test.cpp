// Gradient colour tables and the ramps drawn from them.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "filters/frame/cDIBFilter.h"
#include "tests/filters/frame/filter_test_util.h"
#include "tests/support/image/dib_fixtures.h"

namespace {

using ftest::Grey;

TEST(Gradient, TwoSegmentTable) {
  cDIBFilter f;
  std::vector<uint32_t> t;
  // Black to white, 256 entries, midpoint 50 %: k = 127.5 -> 128 holds the
  // mean 127.5 -> 128; below it steps of 127.5 / 128 = 255 / 256.
  f.GetGradientArr(t, 0x000000, 0xFFFFFF, 50, 256);
  ASSERT_EQ(t.size(), 256u);
  EXPECT_EQ(t[0], Grey(0));
  EXPECT_EQ(t[1], Grey(1));     // 0.996
  EXPECT_EQ(t[64], Grey(64));   // 63.75
  EXPECT_EQ(t[127], Grey(127)); // 126.504
  EXPECT_EQ(t[128], Grey(128));
  EXPECT_EQ(t[255], Grey(255));
  // Pixel order: red stops give 0x00FF0000, ordinary colours 0x000000FF.
  f.GetGradientArr(t, 0x0000FF, 0x0000FF, 30, 5);
  EXPECT_EQ(t, std::vector<uint32_t>(5, 0x00FF0000u));
  f.GetGradientColors(t, 0x0000FF, 0x0000FF, 3);
  EXPECT_EQ(t, std::vector<uint32_t>(3, 0x000000FFu));
  // Midpoint 0: entry 0 is the mean; 100: the last entry is the mean.
  f.GetGradientArr(t, 0x000000, 0x0000C8, 0, 5);  // red 0 -> 200, mean 100, steps 25
  EXPECT_EQ(t, (std::vector<uint32_t>{100u << 16, 125u << 16, 150u << 16, 175u << 16, 200u << 16}));
  f.GetGradientArr(t, 0x000000, 0x0000C8, 100, 5);
  EXPECT_EQ(t, (std::vector<uint32_t>{0, 25u << 16, 50u << 16, 75u << 16, 100u << 16}));
  // Beyond 100 the midpoint is taken as 100 (it would fall past the end).
  f.GetGradientArr(t, 0x000000, 0x0000C8, 250, 5);
  EXPECT_EQ(t, (std::vector<uint32_t>{0, 25u << 16, 50u << 16, 75u << 16, 100u << 16}));
  // A count below 1 leaves the table as it was; one entry: the mean.
  f.GetGradientArr(t, 0, 0xC8, 50, 0);
  EXPECT_EQ(t.size(), 5u);
  f.GetGradientArr(t, 0, 0xC8, 50, 1);
  EXPECT_EQ(t, std::vector<uint32_t>{100u << 16});
}

TEST(Gradient, OneSegmentAndMapTables) {
  cDIBFilter f;
  std::vector<uint32_t> t;
  // One entry: the end colour; entry 0 is one step past the start.
  f.GetGradientColors(t, 0x000000, 0x123456, 1);
  EXPECT_EQ(t, std::vector<uint32_t>{0x123456});
  f.GetGradientColors(t, 0x000000, 0x0000FF, 150);  // steps of 1.7
  EXPECT_EQ(t[0], 2u);
  EXPECT_EQ(t[2], 5u);  // 5.1
  EXPECT_EQ(t[149], 255u);
  std::array<uint32_t, 256> m{}, m1{};
  for (auto [mid, same] : {std::pair{0, 1}, {255, 254}}) {
    f.Get渐变映射(m, 0x0000FF, 0xFF0000, static_cast<uint8_t>(mid));
    f.Get渐变映射(m1, 0x0000FF, 0xFF0000, static_cast<uint8_t>(same));
    EXPECT_EQ(m, m1) << mid;
    EXPECT_EQ(m[0], 0x00FF0000u);  // red, pixel order
    EXPECT_EQ(m[255], 0x000000FFu);
  }
  f.Get渐变映射(m, 0x000000, 0xFFFFFF, 100);
  EXPECT_EQ(m[100], Grey(128));  // 127.5 -> 128
  EXPECT_EQ(m[50], Grey(64));    // 50 x 1.275 = 63.75
}

TEST(Gradient, DrawnRamps) {
  cDIBFilter f;
  cDIB d;
  ASSERT_TRUE(imgtest::MakeImage(d, 150, 4, 24, std::vector<uint32_t>(600, 0x808080)));
  // Mode 1, width 150, GStep -1: bands of 2 (1.5 is below 2), band j takes
  // entry j of black to blue... of red 0 -> 255 in steps of 1.7.
  f.GradientPlus(d.hdc(), 150, 4, 0x000000, 0x0000FF, 1, -1);
  std::vector<uint32_t> px = imgtest::ReadPixels(d);
  EXPECT_EQ(px[0], 2u << 16);
  EXPECT_EQ(px[1], 2u << 16);
  EXPECT_EQ(px[2], 5u << 16);
  EXPECT_EQ(px[3 * 150 + 149], 253u << 16);  // band 148: entry 148 = 149 x 1.7 = 253.3
  // GStep 0: bands of one pixel, horizontal in mode 2.
  ASSERT_TRUE(imgtest::MakeImage(d, 3, 4, 24, std::vector<uint32_t>(12, 0x808080)));
  f.GradientPlus(d.hdc(), 3, 4, 0x000000, 0x0000FF, 2, 0);  // 63.75, 127.5, 191.25, 255
  px = imgtest::ReadPixels(d);
  EXPECT_EQ(px, (std::vector<uint32_t>{64u << 16, 64u << 16, 64u << 16, 128u << 16, 128u << 16, 128u << 16,
                                       191u << 16, 191u << 16, 191u << 16, 255u << 16, 255u << 16, 255u << 16}));
  // The strip of a table: column i is entry i (painted as a 32-bit picture,
  // so entries carry their alpha byte: here opaque).
  std::array<uint32_t, 256> m{};
  f.Get渐变映射(m, 0x000000, 0xFFFFFF, 128);
  for (uint32_t& v : m) v |= 0xFF000000u;
  cDIB s;
  ASSERT_TRUE(imgtest::MakeImage(s, 256, 3, 24, std::vector<uint32_t>(768, 0)));
  f.GradientPlus渐变映射(s.hdc(), m, 3, 1);
  px = imgtest::ReadPixels(s);
  for (int i = 0; i < 256; ++i) ASSERT_EQ(px[2 * 256 + i], m[i] & 0xFFFFFF) << i;
}

}  // namespace
