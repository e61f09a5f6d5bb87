// Progress events of the colour members, one row per frame variant.
#include <gtest/gtest.h>

#include <memory>

#include "image/cDIBPal.h"
#include "tests/filters/colour/colour_test_util.h"
#include "tests/filters/frame/filter_test_util.h"
#include "tests/support/image/dib_fixtures.h"

namespace {

struct EventCase {
  const char* name;
  ctest::Member m;
  int32_t bits;
  bool disable;
  const char* events;
};

TEST(ColourEvents, FrameVariants) {
  const cDIBFilter::CurveTable id = [] {
    cDIBFilter::CurveTable t;
    for (int v = 0; v < 256; ++v) t[v] = static_cast<uint8_t>(v);
    return t;
  }();
  // Image of 101 rows; the rectangle covers picture rows 0..95, that is
  // storage rows 5..100 (first 5, last 100; two passes end at 195).
  const EventCase cases[] = {
      // One pass with the closing report.
      {"亮度_对比度", [](cDIBFilter& f, cDIB& d) { return f.亮度_对比度(d, 1, 2, 3, 1, 1, 1); }, 24, false,
       "B(5,100) P(40) P(80) P(100) E"},
      {"曲线_多通道 palette", [&](cDIBFilter& f, cDIB& d) { return f.曲线_多通道(d, id, id, id, id); }, 8, false,
       "B(5,100) P(100) E"},
      {"灰度 8 bits unchanged", [](cDIBFilter& f, cDIB& d) { return f.灰度(d, 0, 0); }, 8, false, "B(5,100) P(100) E"},
      {"色调2 silenced", [](cDIBFilter& f, cDIB& d) { return f.色调2(d, 0xFF, *std::make_unique<cDIBPal>()); }, 32,
       true, "P(40) P(80) P(100)"},
      // One pass without it.
      {"单色", [](cDIBFilter& f, cDIB& d) { return f.单色(d, 2); }, 32, false, "B(5,100) P(40) P(80) E"},
      {"反色 palette", [](cDIBFilter& f, cDIB& d) { return f.反色(d, 0); }, 8, false, "B(5,100) E"},
      {"曲线", [&](cDIBFilter& f, cDIB& d) { return f.曲线(d, id, 0); }, 24, false, "B(5,100) P(40) P(80) E"},
      {"替换颜色 silenced", [](cDIBFilter& f, cDIB& d) { return f.替换颜色(d, 0, 0, 9); }, 24, true, "P(40) P(80)"},
      {"灰阶转彩色_HSL", [](cDIBFilter& f, cDIB& d) { return f.灰阶转彩色_HSL(d); }, 24, false,
       "B(5,100) P(40) P(80) E"},
      // Two passes: measured rows, changed rows shifted by 95, closing 195.
      {"自动色阶", [](cDIBFilter& f, cDIB& d) { return f.自动色阶(d, 0.5f); }, 24, false,
       "B(5,195) P(40) P(80) P(135) P(175) P(195) E"},
      {"自动对比度", [](cDIBFilter& f, cDIB& d) { return f.自动对比度(d); }, 32, false,
       "B(5,195) P(40) P(80) P(135) P(175) P(195) E"},
      {"脱色 silenced", [](cDIBFilter& f, cDIB& d) { return f.脱色(d); }, 24, true,
       "P(40) P(80) P(135) P(175) P(195)"},
      // Two passes with the last row reported between them.
      {"自动色调", [](cDIBFilter& f, cDIB& d) { return f.自动色调(d, 0); }, 24, false,
       "B(5,195) P(40) P(80) P(100) P(135) P(175) P(195) E"},
      {"色彩均衡", [](cDIBFilter& f, cDIB& d) { return f.色彩均衡(d); }, 32, false,
       "B(5,195) P(40) P(80) P(100) P(135) P(175) P(195) E"},
      {"色彩均衡_色彩饱和度", [](cDIBFilter& f, cDIB& d) {
         uint8_t s = 255;
         return f.色彩均衡_色彩饱和度(d, s);
       }, 24, false, "B(5,195) P(40) P(80) P(100) P(135) P(175) P(195) E"},
      // Palette images count the whole image, rows 1..101, then map entries.
      {"自动色阶 palette", [](cDIBFilter& f, cDIB& d) { return f.自动色阶(d, 0.5f); }, 8, false,
       "B(5,195) P(40) P(80) P(195) E"},
      {"色彩均衡_亮度对比度 palette", [](cDIBFilter& f, cDIB& d) { return f.色彩均衡_亮度对比度(d); }, 8, false,
       "B(5,195) P(40) P(80) P(100) P(195) E"},
      {"色彩均衡 palette", [](cDIBFilter& f, cDIB& d) { return f.色彩均衡(d); }, 8, false,
       "B(5,195) P(100) P(195) E"},
      // One announced pass, only the changed rows reported.
      {"自动调整", [](cDIBFilter& f, cDIB& d) { return f.自动调整(d, 0); }, 24, false, "B(5,100) P(40) P(80) E"},
      {"自动调整 palette", [](cDIBFilter& f, cDIB& d) { return f.自动调整(d, 0); }, 8, false, "B(5,100) E"},
  };
  for (const EventCase& c : cases) {
    cDIB d;
    if (c.bits == 8) {
      ASSERT_TRUE(imgtest::MakeImage(d, 3, 101, 8, std::vector<uint32_t>(303, 1), {0x102030, 0x405060}));
    } else {
      ASSERT_TRUE(imgtest::MakeImage(d, 3, 101, c.bits, ftest::Noise(3, 101, 6, c.bits == 32)));
    }
    cDIBFilter f;
    ftest::Recorder rec(f);
    f.SetProcessArea(0, -1, 0, 95);
    f.DisableProgress = c.disable;
    EXPECT_TRUE(c.m(f, d)) << c.name;
    EXPECT_EQ(rec.Text(), c.events) << c.name;
  }
}

TEST(ColourEvents, NothingCounted) {
  // Every pixel transparent: the measuring pass still reports its rows, the
  // changing pass has nothing to do, the closing report and the end follow.
  cDIB d;
  ASSERT_TRUE(imgtest::MakeImage(d, 2, 50, 32, std::vector<uint32_t>(100, 0x00808080)));
  cDIBFilter f;
  ftest::Recorder rec(f);
  EXPECT_TRUE(f.自动色阶(d, 0.5f));
  EXPECT_EQ(rec.Text(), "B(0,98) P(0) P(40) P(98) E");
  EXPECT_EQ(imgtest::ReadPixels(d), std::vector<uint32_t>(100, 0x00808080));
}

}  // namespace
