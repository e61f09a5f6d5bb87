// The whole-image walks over a 32-bit view: the test conversions and the
// two-dimensional inversion.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "filters/frame/cDIBFilter.h"
#include "tests/support/image/dib_fixtures.h"

namespace {

struct WalkCase {
  std::string name;
  std::function<bool(cDIBFilter&, cDIB&)> member;
  int32_t w, h;
  std::vector<uint32_t> in;   // 24-bit 0xRRGGBB, top row first
  std::vector<uint32_t> out;  // 32-bit 0xAARRGGBB afterwards
};

TEST(TestWalks, ConvertTo32BitsAndWalkEveryPixel) {
  // (200, 100, 50): U -36.5, V 66.5, I 75.65, angle 118.8: blackened.
  // (200, 50, 50): angle 103.45, just outside the wedge.
  // (255, 100, 40): angle 115.8 but I 111.64. (40, 20, 10): I 15.13.
  // (255, 120, 60): angle 117.3, I 99.72: blackened. Blue: U > 0, angle < 0.
  const std::vector<uint32_t> colours = {0xC86432, 0xC83232, 0xFF6428, 0x28140A, 0xFF783C, 0x0000FF};
  std::vector<uint32_t> kept;
  for (uint32_t c : colours) kept.push_back(0xFF000000u | c);
  const std::vector<uint32_t> wedge = {0xFF000000, 0xFFC83232, 0xFFFF6428, 0xFF28140A, 0xFF000000, 0xFF0000FF};
  // Twelve rows: the top two picture rows (stored rows 10 and 11) inverted.
  std::vector<uint32_t> column, inverted;
  for (uint32_t k = 0; k < 12; ++k) {
    column.push_back(k * 0x0A0000u + 0x14C8);  // (10k, 20, 200)
    inverted.push_back(0xFF000000u | (k < 2 ? column.back() ^ 0xFFFFFFu : column.back()));
  }
  const std::vector<WalkCase> cases = {
      {"YCrCb_Test", [](cDIBFilter& f, cDIB& d) { return f.YCrCb_Test(d); }, 6, 1, colours, kept},
      {"qTestRGB", [](cDIBFilter& f, cDIB& d) { return f.qTestRGB(d); }, 3, 2, colours, kept},
      {"qTestRGB1", [](cDIBFilter& f, cDIB& d) { return f.qTestRGB1(d); }, 2, 3, colours, kept},
      {"YIQ_Test", [](cDIBFilter& f, cDIB& d) { return f.YIQ_Test(d); }, 6, 1, colours, wedge},
      {"YIQ_Test 3x2", [](cDIBFilter& f, cDIB& d) { return f.YIQ_Test(d); }, 3, 2, colours, wedge},
      {"MapArr2D示范", [](cDIBFilter& f, cDIB& d) { return f.MapArr2D示范(d); }, 1, 12, column, inverted},
  };
  for (const WalkCase& c : cases) {
    SCOPED_TRACE(c.name);
    cDIBFilter f;
    cDIB d;
    ASSERT_TRUE(imgtest::MakeImage(d, c.w, c.h, 24, c.in));
    EXPECT_FALSE(c.member(f, d));
    EXPECT_EQ(d.ColorBit(), 32);
    EXPECT_EQ(imgtest::ReadPixels(d), c.out);
    cDIB empty;  // no picture: nothing walked, no crash
    EXPECT_FALSE(c.member(f, empty));
  }
}

}  // namespace
