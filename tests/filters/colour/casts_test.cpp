// Hard and soft colour casts, Lab greyscale.
#include <gtest/gtest.h>

#include "tests/filters/colour/colour_test_util.h"
#include "tests/filters/frame/filter_test_util.h"
#include "tests/support/image/dib_fixtures.h"

namespace {

using ctest::Rgb;

// Hard captures the style by value, so each call of the returned member runs HardColor with that
// style on whatever image the helper builds.
ctest::Member Hard(int32_t s) {
  return [=](cDIBFilter& f, cDIB& d) { return f.HardColor(d, s); };
}
ctest::Member Soft(int32_t s) {
  return [=](cDIBFilter& f, cDIB& d) { return f.SoftColor(d, s); };
}
ctest::Member LabGrey() {
  // Lab灰度 takes no style, so this member always runs the same conversion.
  return [](cDIBFilter& f, cDIB& d) { return f.Lab灰度(d); };
}

TEST(Casts, HardTable) {
  // Two channels become their average a, the third is multiplied by 2 atan(a).
  ctest::ExpectColours(Hard(1),
                       {{Rgb(100, 50, 150), Rgb(255, 100, 100)},
                        {Rgb(100, 0, 0), 0},
                        {Rgb(100, 1, 1), Rgb(157, 1, 1)},       // 2 atan(1) = 1.5708
                        {Rgb(60, 60, 60), Rgb(186, 60, 60)},    // 3.10826 x 60 = 186.496
                        {Rgb(9, 2, 3), Rgb(20, 2, 2)}},         // a = 2.5 -> 2; 2.2143 x 9 = 19.93
                       "style 1");
  // Style 2 averages red and blue: a = (10 + 30) / 2 = 20, and green becomes 20 x 2 atan(20) = 20
  // x 3.0416 = 60.8, which gives 61.
  ctest::ExpectColours(Hard(2), {{Rgb(10, 20, 30), Rgb(20, 61, 20)}}, "style 2");
  // Style 3 averages red and green: a = 15, and blue becomes 30 x 2 atan(15) = 30 x 3.0084 =
  // 90.25, which gives 90.
  ctest::ExpectColours(Hard(3), {{Rgb(10, 20, 30), Rgb(15, 15, 90)}}, "style 3");
  ctest::ExpectColours(Hard(4), {{Rgb(10, 20, 30), Rgb(10, 10, 20)}}, "style 4");
  const ctest::Colours s = ctest::Sample();
  // Styles 0, 5 and -1 leave every sample colour unchanged, yet the member still reports success.
  for (int32_t style : {0, 5, -1}) {
    bool ok = false;
    EXPECT_EQ(ctest::Through(Hard(style), s, &ok), s) << style;
    EXPECT_TRUE(ok);
  }
}

TEST(Casts, SoftTable) {
  // Soft style 1 sets green and blue to their average: (100 + 50) / 2 = 75.
  ctest::ExpectColours(Soft(1), {{Rgb(200, 100, 50), Rgb(200, 75, 75)}}, "style 1");
  // In style 2, red and green take their average. The two rows show 150.5 giving 150 but 1.5
  // giving 2, so a halfway average does not always round the same way.
  ctest::ExpectColours(Soft(2), {{Rgb(200, 101, 50), Rgb(150, 150, 50)}, {Rgb(1, 2, 3), Rgb(2, 2, 3)}}, "style 2");
  ctest::ExpectColours(Soft(3), {{Rgb(201, 101, 50), Rgb(201, 100, 50)}}, "style 3");
  ctest::ExpectColours(Soft(4), {{Rgb(201, 100, 50), Rgb(100, 100, 50)}}, "style 4");
  // Style 5 sets red and blue to their average, (200 + 50) / 2 = 125, and leaves green alone.
  ctest::ExpectColours(Soft(5), {{Rgb(200, 100, 50), Rgb(125, 100, 125)}}, "style 5");
  const ctest::Colours s = ctest::Sample();
  // Styles 6 and 0 fall outside the table and change nothing.
  EXPECT_EQ(ctest::Through(Soft(6), s), s);
  EXPECT_EQ(ctest::Through(Soft(0), s), s);
}

TEST(Casts, LabGreyTable) {
  ctest::ExpectColours(LabGrey(),
                       {{0xFFFFFF, 0xFFFFFF},
                        {0, 0},
                        {Rgb(255, 0, 0), Rgb(76, 76, 76)},
                        {Rgb(0, 255, 0), Rgb(150, 150, 150)},
                        {Rgb(0, 0, 255), Rgb(29, 29, 29)},
                        {Rgb(128, 128, 128), Rgb(128, 128, 128)}},
                       "Lab灰度");
  // Each channel is Y times its row sum (1.00053, 1.00026, 0.99908): Y of
  // (200, 100, 50) is 124.2, giving 124.27, 124.23 and 124.09.
  ctest::ExpectColours(LabGrey(), {{Rgb(200, 100, 50), Rgb(124, 124, 124)}}, "mixed");
  // A grey of 250: 250.13, 250.07, 249.77.
  ctest::ExpectColours(LabGrey(), {{Rgb(250, 250, 250), Rgb(250, 250, 250)}}, "light grey");
}

TEST(Casts, DepthsPaletteAndAlpha) {
  const struct {
    const char* name;
    ctest::Member m;
  } members[] = {{"HardColor 1", Hard(1)}, {"HardColor 2", Hard(2)}, {"HardColor 3", Hard(3)},
                 {"HardColor 4", Hard(4)}, {"SoftColor 3", Soft(3)}, {"SoftColor 5", Soft(5)}};
  for (const auto& c : members) {
    ctest::ExpectPaletteMatchesPixels(c.m, c.name);
    ctest::ExpectTransparentPixels(c.m, true, c.name);
  }
  // Lab灰度 gets only the transparency check, because the palette comparison needs a member that
  // accepts 8-bit palette images.
  ctest::ExpectTransparentPixels(LabGrey(), true, "Lab灰度");
  // 1 bit: both entries; Lab灰度 refuses palettes.
  cDIB d;
  // A 2 x 1 image at 1 bit per pixel: pixel 0 uses entry 0, pixel 1 uses entry 1, and the palette
  // holds the two colours of the Hard(1) table.
  ASSERT_TRUE(imgtest::MakeImage(d, 2, 1, 1, {0, 1}, {Rgb(10, 20, 30), Rgb(100, 1, 1)}));
  cDIBFilter f;
  ftest::Recorder rec(f);
  EXPECT_FALSE(f.Lab灰度(d));
  // An empty record shows that the refusal happened before any recorded step.
  EXPECT_EQ(rec.Text(), "");
  // On a 1-bit image HardColor recolours the two palette entries and leaves the pixel indexes as
  // they are.
  EXPECT_TRUE(f.HardColor(d, 1));
  EXPECT_EQ(rec.Text(), "B(0,0) P(0) E");
  EXPECT_EQ(d.PAL.GetRGB(1), 0x01019D);  // (157, 1, 1)
  EXPECT_EQ(d.PAL.GetRGB(0), 0x19191F);  // a = 25: 2 atan(25) x 10 = 30.6
}

}  // namespace
