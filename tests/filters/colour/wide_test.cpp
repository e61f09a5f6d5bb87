// The vector kernels give the bytes of the plain loops.
#include <gtest/gtest.h>

#include <memory>

#include "filters/colour/ColourWide.h"
#include "image/cDIBPal.h"
#include "tests/filters/colour/colour_test_util.h"
#include "tests/filters/frame/filter_test_util.h"
#include "tests/support/image/dib_fixtures.h"

namespace {

// Scope guard for the vector kernels: the constructor switches them to `on`, and the destructor
// always switches them back on. An ASSERT that leaves the test early therefore still leaves the
// kernels enabled for later tests.
struct Wide {
  explicit Wide(bool on) { filt::wide::SetEnabled(on); }
  ~Wide() { filt::wide::SetEnabled(true); }
};

TEST(WideKernels, SameBytesAsThePlainLoops) {
  // The comparison needs the vector path to exist, so the test is skipped where
  // filt::wide::Available() reports false.
  if (!filt::wide::Available()) GTEST_SKIP() << "no vector kernels on this processor";
  cDIBFilter::CurveTable c;
  // 37 is odd, so v * 37 + 11 taken mod 256 is a permutation of 0..255 with no fixed pattern: v =
  // 0 maps to 11, and v = 7 gives 270 & 255 = 14.
  for (int v = 0; v < 256; ++v) c[v] = static_cast<uint8_t>((v * 37 + 11) & 255);
  const struct {
    const char* name;
    // Callable taking the filter and the image and returning the member's bool result.
    ctest::Member m;
  } members[] = {
      {"亮度_对比度", [](cDIBFilter& f, cDIB& d) { return f.亮度_对比度(d, 5, -7, 9, 1.3f, 0.7f, 1.9f); }},
      {"曲线", [&](cDIBFilter& f, cDIB& d) { return f.曲线(d, c, 0); }},
      {"曲线_多通道", [&](cDIBFilter& f, cDIB& d) { return f.曲线_多通道(d, c, c, c, c); }},
      {"自动色阶", [](cDIBFilter& f, cDIB& d) { return f.自动色阶(d, 2); }},
      {"自动对比度", [](cDIBFilter& f, cDIB& d) { return f.自动对比度(d); }},
      {"自动色调", [](cDIBFilter& f, cDIB& d) { return f.自动色调(d, 0.1f); }},
      {"自动调整", [](cDIBFilter& f, cDIB& d) { return f.自动调整(d, -0.2f); }},
      {"去色", [](cDIBFilter& f, cDIB& d) { return f.去色(d); }},
      {"色彩均衡", [](cDIBFilter& f, cDIB& d) { return f.色彩均衡(d); }},
      {"色彩均衡_亮度对比度", [](cDIBFilter& f, cDIB& d) { return f.色彩均衡_亮度对比度(d); }},
      {"色彩均衡_色彩饱和度", [](cDIBFilter& f, cDIB& d) {
         uint8_t s = 40;
         return f.色彩均衡_色彩饱和度(d, s);
       }},
      {"脱色", [](cDIBFilter& f, cDIB& d) { return f.脱色(d); }},
      {"替换颜色", [](cDIBFilter& f, cDIB& d) { return f.替换颜色(d, 0x708090, 0x102030, 90); }},
      {"替换颜色 wide colours", [](cDIBFilter& f, cDIB& d) { return f.替换颜色(d, 0x708090, 0x1002030, 255); }},
      {"HardColor 1", [](cDIBFilter& f, cDIB& d) { return f.HardColor(d, 1); }},
      {"HardColor 2", [](cDIBFilter& f, cDIB& d) { return f.HardColor(d, 2); }},
      {"HardColor 3", [](cDIBFilter& f, cDIB& d) { return f.HardColor(d, 3); }},
      {"SoftColor 1", [](cDIBFilter& f, cDIB& d) { return f.SoftColor(d, 1); }},
      {"SoftColor 2", [](cDIBFilter& f, cDIB& d) { return f.SoftColor(d, 2); }},
      {"SoftColor 3", [](cDIBFilter& f, cDIB& d) { return f.SoftColor(d, 3); }},
      {"SoftColor 4", [](cDIBFilter& f, cDIB& d) { return f.SoftColor(d, 4); }},
      {"SoftColor 5", [](cDIBFilter& f, cDIB& d) { return f.SoftColor(d, 5); }},
      {"灰阶着色", [](cDIBFilter& f, cDIB& d) { return f.灰阶着色(d, 0x3080C0); }},
      {"灰阶转彩色", [](cDIBFilter& f, cDIB& d) { return f.灰阶转彩色(d); }},
      {"灰阶转彩色_HSL", [](cDIBFilter& f, cDIB& d) { return f.灰阶转彩色_HSL(d); }},
      {"色调1", [](cDIBFilter& f, cDIB& d) { return f.色调1(d, 0x3080C0); }},
      {"色调1 wide colour", [](cDIBFilter& f, cDIB& d) { return f.色调1(d, 0x3080C0F); }},
      {"色调2", [](cDIBFilter& f, cDIB& d) { return f.色调2(d, 0x3080C0, *std::make_unique<cDIBPal>()); }},
  };
  // Widths that leave partial blocks; a rectangle that starts mid-row.
  for (int bits : {24, 32}) {
    // With the process area set to columns 3..w-2, the spans are 57, 60 and 196 columns, and none
    // starts at column 0.
    for (int w : {61, 64, 200}) {
     for (int set = 0; set < 3; ++set) {
      // Noise; a slow dark ramp (many new maxima along the rows); colours
      // whose luminance lies halfway between two whole numbers.
      std::vector<uint32_t> px = ftest::Noise(w, 7, static_cast<uint32_t>(w + bits), bits == 32);
      // Set 1 makes a grey level (i / 3) % 90 that rises every three pixels, e.g. i = 30 gives
      // 0x0A0A0A. It adds up to 7 in red and blue and up to 3 in green from the noise, and keeps
      // alpha.
      if (set == 1)
        for (size_t i = 0; i < px.size(); ++i)
          px[i] = (px[i] & 0xFF000000u) | (static_cast<uint32_t>((i / 3) % 90) * 0x010101u + (px[i] & 0x070307));
      if (set == 2) {
        std::vector<uint32_t> halves;
        // Steps through 24-bit colours by 37 and keeps up to 400 whose 299R + 587G + 114B ends in
        // 500, so their luminance with those weights is exactly a whole number plus one half.
        for (uint32_t c = 0; c < 0x1000000 && halves.size() < 400; c += 37)
          if ((299 * (c >> 16) + 587 * ((c >> 8) & 255) + 114 * (c & 255)) % 1000 == 500) halves.push_back(c);
        // Fewer than 101 such colours would make set 2 too repetitive to exercise the rounding, so
        // the test stops there.
        ASSERT_GT(halves.size(), 100u);
        // Every third pixel keeps its noise. The others cycle through the halfway colours with
        // their alpha kept.
        for (size_t i = 0; i < px.size(); ++i)
          if (i % 3 != 2) px[i] = (px[i] & 0xFF000000u) | halves[i % halves.size()];
      }
      for (const auto& m : members) {
        std::vector<uint32_t> out[2];
        // Run 0 uses the plain loops and run 1 the vector kernels. Each run rebuilds the image
        // from the same px, because the filter works in place.
        for (int on = 0; on < 2; ++on) {
          Wide wide(on == 1);
          cDIB d;
          ASSERT_TRUE(imgtest::MakeImage(d, w, 7, bits, px));
          cDIBFilter f;
          // Columns 3..w-2 and rows 1..5 of the 7 rows, so the area begins mid-row and stops short
          // of both row ends.
          f.SetProcessArea(3, w - 2, 1, 5);
          EXPECT_TRUE(m.m(f, d));
          out[on] = imgtest::ReadPixels(d);
        }
        EXPECT_EQ(out[0], out[1]) << m.name << " " << bits << " bits, width " << w << ", set " << set;
      }
     }
    }
  }
}


// The HLS round trip of the automatic adjustments at every vector width the
// processor has gives the bytes of the plain loops.
TEST(WideKernels, HlsAtEveryWidthIsThePlainLoops) {
  // Scope guard that limits the vector lanes to n, then restores the limit to 16 on exit.
  struct Limit {
    explicit Limit(int32_t n) { filt::wide::Limit(n); }
    ~Limit() { filt::wide::Limit(16); }
  };
  const struct {
    const char* name;
    ctest::Member m;
  } members[] = {
      {"自动对比度", [](cDIBFilter& f, cDIB& d) { return f.自动对比度(d); }},
      {"自动色调", [](cDIBFilter& f, cDIB& d) { return f.自动色调(d, 0.1f); }},
      {"自动调整", [](cDIBFilter& f, cDIB& d) { return f.自动调整(d, -0.2f); }},
  };
  int widths = 0;
  for (const int32_t lanes : {4, 8, 16}) {
    {
      // The inner scope ends before `continue` runs, so the limit is already back to 16 when a
      // lane count this processor lacks is skipped.
      Limit l(lanes);
      if (filt::wide::HlsLanes() != lanes) continue;  // not on this processor
    }
    ++widths;
    for (const int32_t bits : {24, 32})
      for (const int32_t w : {61, 64, 200}) {
        std::vector<uint32_t> px = ftest::Noise(w, 9, static_cast<uint32_t>(w + bits), bits == 32);
        // Every seventh pixel becomes a grey with equal channels, the zero-saturation case of HLS.
        for (size_t i = 0; i < px.size(); i += 7) px[i] = (px[i] & 0xFF000000u) | 0x505050;  // greys
        for (const auto& m : members) {
          std::vector<uint32_t> out[2];
          for (int k = 0; k < 2; ++k) {
            // Run 0 uses limit 0, the plain loops; run 1 uses the lane count under test.
            Limit l(k == 0 ? 0 : lanes);
            cDIB d;
            ASSERT_TRUE(imgtest::MakeImage(d, w, 9, bits, px));
            cDIBFilter f;
            f.SetProcessArea(3, w - 2, 1, 7);
            EXPECT_TRUE(m.m(f, d));
            out[k] = imgtest::ReadPixels(d);
          }
          EXPECT_EQ(out[0], out[1]) << m.name << " " << lanes << " lanes, " << bits << " bits, width " << w;
        }
      }
  }
  // Fails if no lane count matched, which would leave the test with no comparison made.
  EXPECT_GE(widths, 1);
}

}  // namespace
