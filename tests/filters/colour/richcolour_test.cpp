// Rich colour: blur, saturation and a soft-light overlay of a copy.
#include <gtest/gtest.h>

#include "tests/filters/colour/colour_test_util.h"
#include "tests/filters/frame/filter_test_util.h"
#include "tests/support/image/dib_fixtures.h"

namespace {

using ctest::Rgb;

TEST(RichColour, UniformGrey) {
  // Grey 100 blurs to itself; saturation +0.5 makes (150, 50, 50); soft light
  // of 100 with 150 is 110.73 and with 50 is 63.05. Outside the rectangle
  // the copy is the image itself: soft light of 100 with 100 is 86.89.
  cDIB d;
  ASSERT_TRUE(imgtest::MakeImage(d, 6, 5, 24, std::vector<uint32_t>(30, Rgb(100, 100, 100))));
  cDIBFilter f;
  f.SetProcessArea(1, 4, 1, 3);
  EXPECT_TRUE(f.浓郁色彩(d, 2, 50, 511));  // opacity: the low byte, 255
  const std::vector<uint32_t> out = imgtest::ReadPixels(d);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 6; ++x) {
      const bool inside = x >= 1 && x <= 4 && y >= 1 && y <= 3;
      EXPECT_EQ(ctest::Text(out[static_cast<size_t>(y * 6 + x)]),
                ctest::Text(inside ? Rgb(111, 63, 63) : Rgb(87, 87, 87)))
          << x << "," << y;
    }
  EXPECT_EQ(f.MixStat(), 11);
}

TEST(RichColour, ChainsItsMembers) {
  // The same as its three steps called one after the other.
  for (int bits : {24, 32}) {
    const std::vector<uint32_t> px = ftest::Noise(31, 23, 5, bits == 32);
    cDIB a, b;
    ASSERT_TRUE(imgtest::MakeImage(a, 31, 23, bits, px));
    ASSERT_TRUE(imgtest::MakeImage(b, 31, 23, bits, px));
    cDIBFilter f, g;
    f.SetProcessArea(3, 25, 2, 20);
    g.SetProcessArea(3, 25, 2, 20);
    f.MixStat(3);
    EXPECT_TRUE(f.浓郁色彩(a, 4, 30, 180));
    EXPECT_EQ(f.MixStat(), 11);
    cDIB copy;
    ASSERT_TRUE(copy.CreateFromHdc(b.hdc(), bits));
    g.模糊(copy, 4);
    g.调整色相(copy, 0, 0.3f, 0);
    g.MixStat(11);
    g.MixLayer(b, copy, 180);
    EXPECT_EQ(imgtest::ReadPixels(a), imgtest::ReadPixels(b)) << bits;
  }
}

TEST(RichColour, EventsAndRefusals) {
  cDIB d;
  ASSERT_TRUE(imgtest::MakeImage(d, 3, 50, 24, ftest::Noise(3, 50, 2)));
  cDIBFilter f;
  ftest::Recorder rec(f);
  EXPECT_TRUE(f.浓郁色彩(d, 1, 20, 255));
  // The blur's two passes, then the saturation shift's rows; the overlay
  // raises nothing.
  EXPECT_EQ(rec.Text(), "B(0,98) E B(0,49) P(0) P(40) P(49) E");
  EXPECT_FALSE(f.DisableProgress);
  // No pixels: false, nothing raised, the blend mode as it was.
  cDIB none;
  rec.log.clear();
  f.MixStat(4);
  EXPECT_FALSE(f.浓郁色彩(none, 1, 20, 255));
  EXPECT_EQ(rec.Text(), "");
  EXPECT_EQ(f.MixStat(), 4);
  // A palette image: the blur and the overlay refuse it, the image stays.
  cDIB p;
  ASSERT_TRUE(imgtest::MakeImage(p, 2, 1, 8, {0, 1}, {Rgb(100, 100, 100), Rgb(10, 20, 30)}));
  EXPECT_TRUE(f.浓郁色彩(p, 1, 20, 255));
  EXPECT_EQ(p.PAL.GetRGB(0), 0x646464);
  EXPECT_EQ(f.MixStat(), 11);
}

}  // namespace
