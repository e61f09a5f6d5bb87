// The vector kernels give the bytes of the plain loops.
#include <gtest/gtest.h>

#include "filters/colour/ColourWide.h"
#include "tests/filters/colour/colour_test_util.h"
#include "tests/filters/frame/filter_test_util.h"
#include "tests/support/image/dib_fixtures.h"

namespace {

struct Wide {
  explicit Wide(bool on) { filt::wide::SetEnabled(on); }
  ~Wide() { filt::wide::SetEnabled(true); }
};

TEST(WideKernels, SameBytesAsThePlainLoops) {
  if (!filt::wide::Available()) GTEST_SKIP() << "no vector kernels on this processor";
  cDIBFilter::CurveTable c;
  for (int v = 0; v < 256; ++v) c[v] = static_cast<uint8_t>((v * 37 + 11) & 255);
  const struct {
    const char* name;
    ctest::Member m;
  } members[] = {
      {"亮度_对比度", [](cDIBFilter& f, cDIB& d) { return f.亮度_对比度(d, 5, -7, 9, 1.3f, 0.7f, 1.9f); }},
      {"曲线", [&](cDIBFilter& f, cDIB& d) { return f.曲线(d, c, 0); }},
      {"曲线_多通道", [&](cDIBFilter& f, cDIB& d) { return f.曲线_多通道(d, c, c, c, c); }},
      {"自动色阶", [](cDIBFilter& f, cDIB& d) { return f.自动色阶(d, 2); }},
      {"自动对比度", [](cDIBFilter& f, cDIB& d) { return f.自动对比度(d); }},
      {"自动色调", [](cDIBFilter& f, cDIB& d) { return f.自动色调(d, 0.1f); }},
      {"自动调整", [](cDIBFilter& f, cDIB& d) { return f.自动调整(d, -0.2f); }},
  };
  // Widths that leave partial blocks; a rectangle that starts mid-row.
  for (int bits : {24, 32}) {
    for (int w : {61, 64, 200}) {
      const std::vector<uint32_t> px = ftest::Noise(w, 7, static_cast<uint32_t>(w + bits), bits == 32);
      for (const auto& m : members) {
        std::vector<uint32_t> out[2];
        for (int on = 0; on < 2; ++on) {
          Wide wide(on == 1);
          cDIB d;
          ASSERT_TRUE(imgtest::MakeImage(d, w, 7, bits, px));
          cDIBFilter f;
          f.SetProcessArea(3, w - 2, 1, 5);
          EXPECT_TRUE(m.m(f, d));
          out[on] = imgtest::ReadPixels(d);
        }
        EXPECT_EQ(out[0], out[1]) << m.name << " " << bits << " bits, width " << w;
      }
    }
  }
}

}  // namespace
