// Brightness and contrast, keeping and inverting channels, desaturation.
#include <gtest/gtest.h>

#include "tests/filters/colour/colour_test_util.h"
#include "tests/filters/frame/filter_test_util.h"
#include "tests/support/image/dib_fixtures.h"

namespace {

using ctest::Rgb;

// Every channel gets the same offset o and contrast c, so a grey stays grey. The ContrastTable
// cases fit v -> c v + 127 (1 - c) + o: for c = 2, 0 maps to -127, which clamps to 0.
ctest::Member BC(float o, float c) {
  return [=](cDIBFilter& f, cDIB& d) { return f.亮度_对比度(d, o, o, o, c, c, c); };
}
// The AngleContrastTable cases show contrast -1, 0 and 1 giving slopes tan 1, tan 45 and tan 89
// degrees around 127.5, and brightness 0.1 giving a shift of 25.5.
ctest::Member BC2(float o, float c) {
  return [=](cDIBFilter& f, cDIB& d) { return f.亮度_对比度2(d, o, o, o, c, c, c); };
}
ctest::Member Keep(uint8_t code) {
  return [=](cDIBFilter& f, cDIB& d) { return f.单色(d, code); };
}
ctest::Member Invert(int32_t code) {
  return [=](cDIBFilter& f, cDIB& d) { return f.反色(d, code); };
}
ctest::Member Desaturate() {
  return [](cDIBFilter& f, cDIB& d) { return f.去色(d); };
}

TEST(Brightness, ContrastTable) {
  const ctest::Colours s = ctest::Sample();
  EXPECT_EQ(ctest::Through(BC(0, 1), s), s) << "offset 0, contrast 1";
  // Contrast 0 removes the slope, leaving only the pivot term 127 for every level.
  ctest::ExpectColours(BC(0, 0), {{0, Rgb(127, 127, 127)}, {0xFFFFFF, Rgb(127, 127, 127)}}, "contrast 0");
  // The pivot is 127: 0 -> -127 (0), 127 stays, 200 -> 273 (255).
  ctest::ExpectColours(BC(0, 2), {{Rgb(0, 127, 200), Rgb(0, 127, 255)}, {Rgb(100, 128, 60), Rgb(73, 129, 0)}},
                       "contrast 2");
  // 30 - 20.5 = 9.5 rounds to 10, 21 gives 0.5 -> 0 and 22 gives 1.5 -> 2, which shows halves
  // going to the even neighbour.
  ctest::ExpectColours(BC(-20.5f, 1), {{Rgb(30, 21, 20), Rgb(10, 0, 0)}, {Rgb(19, 255, 22), Rgb(0, 234, 2)}},
                       "offset -20.5 (halves to even)");
  // One channel at a time: red +10, green contrast 0.5 (K = 63.5), blue as is.
  const ctest::Member perChannel = [](cDIBFilter& f, cDIB& d) { return f.亮度_对比度(d, 10, 0, 0, 1, 0.5f, 1); };
  // Green 100 -> 0.5 x 100 + 63.5 = 113.5, which rounds to even 114, and 1 -> 64. Red 250 + 10 =
  // 260 clamps to 255.
  ctest::ExpectColours(perChannel, {{Rgb(100, 100, 100), Rgb(110, 114, 100)}, {Rgb(250, 1, 7), Rgb(255, 64, 7)}},
                       "per channel");
  // Contrast 300: C v + K leaves the 16-bit range (255 gives 38527); formed
  // in 32 bits and clamped: 0..126 black, 127 stays, 128.. white.
  ctest::ExpectColours(BC(0, 300), {{Rgb(255, 126, 127), Rgb(255, 0, 127)}, {Rgb(128, 0, 1), Rgb(255, 0, 0)}},
                       "contrast beyond 16 bits");
  // With 1e9 for both, level 0 and level 1 still land far below zero and 255 far above, so
  // clamping keeps every result at 0 or 255.
  ctest::ExpectColours(BC(1e9f, 1e9f), {{Rgb(0, 1, 255), Rgb(0, 0, 255)}}, "huge arguments");
}

TEST(Brightness, AngleContrastTable) {
  const ctest::Colours s = ctest::Sample();
  EXPECT_EQ(ctest::Through(BC2(0, 0), s), s) << "slope tan 45 degrees";
  // Slope tan 1 degree = 0.017455 around 127.5: 0 -> 125.27, 255 -> 129.73.
  ctest::ExpectColours(BC2(0, -1), {{Rgb(0, 255, 128), Rgb(125, 130, 128)}}, "contrast -1");
  // Slope tan 89 degrees = 57.29: 126 -> 41.56, 127 -> 98.86, 129 -> 213.43.
  ctest::ExpectColours(BC2(0, 1), {{Rgb(126, 127, 129), Rgb(42, 99, 213)}, {Rgb(0, 125, 255), Rgb(0, 0, 255)}},
                       "contrast 1");
  // Brightness 0.1 shifts by 25.5; the slope of the single-precision 45
  // degrees is 1 + 4.4e-8, which decides the halves: 0 -> 25.4999953,
  // 200 -> 225.500004.
  ctest::ExpectColours(BC2(0.1f, 0), {{Rgb(0, 200, 255), Rgb(25, 226, 255)}}, "brightness 0.1");
}

TEST(Brightness, ChannelCodeTable) {
  const uint32_t c = Rgb(10, 20, 30);
  struct Case {
    int32_t code;
    uint32_t kept, inverted;
  };
  // The code selects channels by divisibility: 2 picks red, 3 green and 5 blue. 单色 zeroes the
  // unselected channels and 反色 inverts the selected ones. 0 is a multiple of everything and
  // selects all three, while 1 and 7 select none.
  const Case cases[] = {
      {0, c, Rgb(245, 235, 225)},          {30, c, Rgb(245, 235, 225)},
      {1, 0, c},                           {7, 0, c},
      {2, Rgb(10, 0, 0), Rgb(245, 20, 30)}, {3, Rgb(0, 20, 0), Rgb(10, 235, 30)},
      {5, Rgb(0, 0, 30), Rgb(10, 20, 225)}, {6, Rgb(10, 20, 0), Rgb(245, 235, 30)},
      {10, Rgb(10, 0, 30), Rgb(245, 20, 225)}, {15, Rgb(0, 20, 30), Rgb(10, 235, 225)},
  };
  for (const Case& k : cases) {
    ctest::ExpectColours(Keep(static_cast<uint8_t>(k.code)), {{c, k.kept}}, "单色 " + std::to_string(k.code));
    ctest::ExpectColours(Invert(k.code), {{c, k.inverted}}, "反色 " + std::to_string(k.code));
  }
  // 反色 takes a signed code: -2 is even, -15 a multiple of 3 and of 5.
  ctest::ExpectColours(Invert(-2), {{c, Rgb(245, 20, 30)}}, "反色 -2");
  // -15 is divisible by 3 and 5 but not by 2, so green and blue invert and red stays 10.
  ctest::ExpectColours(Invert(-15), {{c, Rgb(10, 235, 225)}}, "反色 -15");
  // Twice with the same code gives the picture back.
  const ctest::Colours s = ctest::Sample();
  for (int32_t code : {0, 2, 10, 15, 30}) {
    // Each inversion maps v to 255 - v, so applying the same code twice returns every sample.
    const ctest::Member twice = [code](cDIBFilter& f, cDIB& d) { return f.反色(d, code) && f.反色(d, code); };
    EXPECT_EQ(ctest::Through(twice, s), s) << code;
  }
}

TEST(Brightness, DesaturateTable) {
  // The results match (max + min) / 2 with halves rounded to even. (10, 20, 30) gives 20 and a
  // grey keeps its level.
  ctest::ExpectColours(Desaturate(),
                       {{Rgb(255, 0, 0), Rgb(128, 128, 128)},   // 127.5 to the even 128
                        {Rgb(0, 253, 0), Rgb(126, 126, 126)},   // 126.5 to the even 126
                        {Rgb(10, 20, 30), Rgb(20, 20, 20)},
                        {Rgb(7, 7, 7), Rgb(7, 7, 7)}},
                       "去色");
}

TEST(Brightness, PaletteAlphaAndDepths) {
  const struct {
    const char* name;
    ctest::Member m;
    // This is true only for the two brightness members. It is the second argument of
    // ExpectTransparentPixels.
    bool keepClear;
  } members[] = {
      {"亮度_对比度", [](cDIBFilter& f, cDIB& d) { return f.亮度_对比度(d, 12, -30, 5, 1.5f, 0.8f, 1.1f); }, true},
      {"亮度_对比度2", [](cDIBFilter& f, cDIB& d) { return f.亮度_对比度2(d, 0.1f, -0.2f, 0, 0.3f, -0.4f, 0.9f); },
       true},
      {"单色", Keep(6), false},
      {"反色", Invert(10), false},
      {"去色", Desaturate(), false},
  };
  for (const auto& c : members) {
    ctest::ExpectPaletteMatchesPixels(c.m, c.name);
    ctest::ExpectTransparentPixels(c.m, c.keepClear, c.name);
    // 4 and 16-bit storage stays unchanged, with true.
    for (int bits : {4, 16}) {
      cDIB o;
      const std::vector<uint32_t> px = {1, 2, 3, 4, 5, 6};
      ASSERT_TRUE(imgtest::MakeImage(o, 3, 2, bits, px,
                                     bits == 4 ? std::vector<uint32_t>(16, 0x405060) : ctest::Colours{}));
      cDIBFilter f;
      EXPECT_TRUE(c.m(f, o)) << c.name << " " << bits;
      EXPECT_EQ(imgtest::ReadPixels(o), px) << c.name;
      if (bits == 4) {
        // The 4-bit palette comes out as made. GetRGB lists the bytes in the reverse order of the
        // colour given to MakeImage.
        EXPECT_EQ(o.PAL.GetRGB(3), 0x605040) << c.name;
      }
    }
  }
  // 1 bit: the brightness members refuse it; the channel members map both
  // entries.
  for (int k = 0; k < 5; ++k) {
    cDIB d;
    ASSERT_TRUE(imgtest::MakeImage(d, 4, 1, 1, {0, 1, 1, 0}, {Rgb(0, 200, 0), Rgb(10, 20, 30)}));
    cDIBFilter f;
    ftest::Recorder rec(f);
    const bool ok = members[k].m(f, d);
    EXPECT_EQ(ok, k >= 2) << members[k].name;
    if (!ok) {
      EXPECT_EQ(rec.Text(), "") << members[k].name;
    }
  }
  cDIB d;
  ASSERT_TRUE(imgtest::MakeImage(d, 2, 1, 1, {0, 1}, {Rgb(0, 200, 0), Rgb(10, 20, 30)}));
  cDIBFilter f;
  EXPECT_TRUE(f.反色(d, 0));
  // Code 0 inverts every channel of both entries. Entry 0 becomes (255, 55, 255), which reads the
  // same byte-reversed. Entry 1 becomes (245, 235, 225) and is reported as 0xE1EBF5.
  EXPECT_EQ(d.PAL.GetRGB(0), 0xFF37FF);
  EXPECT_EQ(d.PAL.GetRGB(1), 0xE1EBF5);
}

}  // namespace
