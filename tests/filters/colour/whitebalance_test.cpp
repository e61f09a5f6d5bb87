// White balance.
#include <gtest/gtest.h>

#include "tests/filters/colour/colour_test_util.h"
#include "tests/filters/frame/filter_test_util.h"
#include "tests/support/image/dib_fixtures.h"

namespace {

using ctest::Rgb;

ctest::Member Manual(int32_t c) {
  return [=](cDIBFilter& f, cDIB& d) { return f.手动白平衡(d, c); };
}
const ctest::Member kGreyWorld = [](cDIBFilter& f, cDIB& d) { return f.自动白平衡(d); };
ctest::Member NearWhite(uint8_t t) {
  return [=](cDIBFilter& f, cDIB& d) { return f.自动白平衡2(d, t); };
}

TEST(WhiteBalance, ManualValues) {
  const ctest::Colours s = ctest::Sample();
  EXPECT_EQ(ctest::Through(Manual(0x808080), s), s);
  // Red 128, green 255, blue 0: luminance 187.957 -> 188; red +60, green
  // -67, blue +188.
  ctest::ExpectColours(Manual(0x00FF80),
                       {{Rgb(128, 255, 0), Rgb(188, 188, 188)}, {Rgb(10, 100, 50), Rgb(70, 33, 238)}, {Rgb(200, 50, 80), Rgb(255, 0, 255)}},
                       "picked colour");
}

TEST(WhiteBalance, GreyWorldValues) {
  // Means (150, 100, 80), luminance 112.67 -> 113.
  EXPECT_EQ(ctest::Through(kGreyWorld, {Rgb(100, 50, 30), Rgb(200, 150, 130)}),
            (ctest::Colours{Rgb(63, 63, 63), Rgb(163, 163, 163)}));
  const ctest::Colours grey = {Rgb(10, 20, 30), Rgb(30, 20, 10), Rgb(200, 200, 200)};  // mean already grey
  EXPECT_EQ(ctest::Through(kGreyWorld, grey), grey);
  // Transparent pixels neither count nor change.
  cDIB d;
  ASSERT_TRUE(imgtest::MakeImage(d, 3, 1, 32, {0xFF64321E, 0x00FFFFFF, 0xFFC89682}));
  cDIBFilter f;
  EXPECT_TRUE(f.自动白平衡(d));
  EXPECT_EQ(imgtest::ReadPixels(d), (std::vector<uint32_t>{0xFF3F3F3F, 0x00FFFFFF, 0xFFA3A3A3}));
}

TEST(WhiteBalance, NearWhiteValues) {
  // A warm pair: gains 0.90476 for red and 1.08570 for blue; green stays.
  EXPECT_EQ(ctest::Through(NearWhite(0), {Rgb(200, 180, 160), Rgb(220, 200, 190)}),
            (ctest::Colours{Rgb(181, 180, 174), Rgb(199, 200, 206)}));
  const ctest::Colours greys = {Rgb(100, 100, 100), Rgb(200, 200, 200), 0, 0xFFFFFF};
  EXPECT_EQ(ctest::Through(NearWhite(0), greys), greys);
  const ctest::Colours s = ctest::Sample();
  EXPECT_EQ(ctest::Through(NearWhite(255), s), s);
  const ctest::Colours out = ctest::Through(NearWhite(0), s);
  for (size_t i = 0; i < s.size(); ++i) EXPECT_EQ(out[i] & 0x00FF00, s[i] & 0x00FF00);
}

// Pure cyan and pure yellow pass the near-white test with threshold 0 but
// have no red or no blue to scale: negative and vast gains leave their
// channels as they are.
TEST(WhiteBalance, NearWhiteWithoutRedOrBlue) {
  for (uint32_t c : {Rgb(0, 255, 255), Rgb(255, 255, 0)}) {
    const ctest::Colours img(6, c);
    bool ok = false;
    EXPECT_EQ(ctest::Through(NearWhite(0), img, &ok), img);
    EXPECT_TRUE(ok);
  }
  // With the cyan, a little red gets a large positive gain (50.0097): held
  // at 255; blue's gain is 1.04269.
  EXPECT_EQ(ctest::Through(NearWhite(0), {Rgb(10, 250, 240), Rgb(0, 250, 240)}),
            (ctest::Colours{Rgb(255, 250, 250), Rgb(0, 250, 250)}));
}

TEST(WhiteBalance, DepthsPalettesAndEvents) {
  const ctest::Member members[] = {Manual(0x4080C0), kGreyWorld, NearWhite(0), NearWhite(40)};
  for (size_t k = 0; k < std::size(members); ++k) {
    const std::string name = "member " + std::to_string(k);
    ctest::ExpectPaletteMatchesPixels(members[k], name);
    cDIB d;
    ASSERT_TRUE(imgtest::MakeImage(d, 2, 1, 1, {0, 1}, {0, 0x808080}));
    cDIBFilter f;
    ftest::Recorder rec(f);
    EXPECT_FALSE(members[k](f, d)) << name;
    EXPECT_EQ(rec.Text(), "") << name;
  }
  ctest::ExpectTransparentPixels(Manual(0x4080C0), true, "manual");
  // Transparent pixels neither count nor change.
  for (const ctest::Member& m : {NearWhite(0), kGreyWorld}) {
    cDIB t;
    ASSERT_TRUE(imgtest::MakeImage(t, 4, 1, 32, {0xFFC8B4A0, 0x0000FF00, 0xFFDCC8BE, 0x00FF0000}));
    cDIBFilter f;
    EXPECT_TRUE(m(f, t));
    const ctest::Colours opaque = ctest::Through(m, {Rgb(200, 180, 160), Rgb(220, 200, 190)});
    EXPECT_EQ(imgtest::ReadPixels(t), (std::vector<uint32_t>{0xFF000000 | opaque[0], 0x0000FF00, 0xFF000000 | opaque[1], 0x00FF0000}));
  }
  cDIB d;
  ASSERT_TRUE(imgtest::MakeImage(d, 3, 81, 24, ftest::Noise(3, 81, 3)));
  cDIBFilter f;
  ftest::Recorder rec(f);
  EXPECT_TRUE(f.手动白平衡(d, 0x203040));
  EXPECT_EQ(rec.Text(), "B(0,80) P(0) P(40) P(80) P(80) E");
  rec.log.clear();
  EXPECT_TRUE(f.自动白平衡(d));
  EXPECT_EQ(rec.Text(), "B(0,160) P(0) P(40) P(80) P(80) P(80) P(120) P(160) P(160) E");
  // The near-white member numbers both passes by row and closes with no Progress.
  rec.log.clear();
  EXPECT_TRUE(f.自动白平衡2(d, 0));
  EXPECT_EQ(rec.Text(), "B(0,160) P(0) P(40) P(80) P(0) P(40) P(80) E");
  rec.log.clear();
  EXPECT_TRUE(f.自动白平衡2(d, 255));
  EXPECT_EQ(rec.Text(), "B(0,160) P(0) P(40) P(80) E");
  // Nothing counted (16 bits): unchanged, true.
  rec.log.clear();
  ASSERT_TRUE(imgtest::MakeImage(d, 2, 2, 16, {1, 2, 3, 4}));
  f.SetProcessArea(0, -1, 0, -1);
  EXPECT_TRUE(f.自动白平衡(d));
  EXPECT_TRUE(f.自动白平衡2(d, 0));
  EXPECT_TRUE(f.手动白平衡(d, 0x00FF00));
  EXPECT_EQ(rec.Text(), "B(0,2) P(1) P(2) E B(0,2) E B(0,1) P(1) E");
  EXPECT_EQ(imgtest::ReadPixels(d), (std::vector<uint32_t>{1, 2, 3, 4}));
}

}  // namespace
