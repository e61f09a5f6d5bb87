// The photo looks: worked pixels per look, refusals, transparent pixels,
// the chained looks against the chain of the engine's own members, their
// event sequences, and the grain (bounded, repeatable with a seed).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "filters/colour/ColourWide.h"
#include "tests/filters/colour/colour_test_util.h"
#include "tests/filters/frame/filter_test_util.h"
#include "tests/support/image/dib_fixtures.h"

// Named: the colour looks' test keeps look tables of the same names.
namespace photolooks {
namespace {

using ctest::ColourCase;
using ctest::Member;
using ctest::Rgb;

constexpr uint32_t kK = 0, kW = 0xFFFFFF, kGrey = 0x808080;

struct Look {
  std::string name;
  Member m;
  bool keepTransparent;
  std::vector<ColourCase> cases;
};
void PrintTo(const Look& l, std::ostream* os) { *os << l.name; }

Member Seeded(std::function<bool(cDIBFilter&, cDIB&)> m) {
  return [m](cDIBFilter& f, cDIB& d) {
    f.NoiseSeed = 5;
    return m(f, d);
  };
}

// Expected values: hand-worked examples, and hand calculations of the
// formulas (reversal film and the Hunter Lab looks on two colours).
std::vector<Look> Looks() {
  return {
      {"ReversalFilm", [](cDIBFilter& f, cDIB& d) { return f.反转片(d); }, true,
       {{kK, kK}, {kW, Rgb(255, 248, 212)}, {kGrey, Rgb(0, 110, 121)}, {Rgb(200, 100, 50), Rgb(194, 63, 0)},
        {Rgb(30, 160, 220), Rgb(0, 150, 204)},
        // Tables give (160, 160, 160): hue 0 with saturation 0.15 tints it red.
        {Rgb(190, 169, 160), Rgb(174, 146, 146)}}},
      {"AltTone", [](cDIBFilter& f, cDIB& d) { return f.非主流色调(d); }, true,
       {{kW, Rgb(235, 235, 235)}, {Rgb(116, 19, 0), Rgb(118, 0, 0)}, {Rgb(68, 220, 10), Rgb(59, 235, 235)}}},
      {"European", [](cDIBFilter& f, cDIB& d) { return f.欧式风格效果(d); }, true,
       {{kK, Rgb(2, 7, 26)}, {kW, Rgb(253, 248, 228)}}},
      {"OldPhoto70", [](cDIBFilter& f, cDIB& d) { return f.旧照片(d, 70); }, true,
       {{kW, Rgb(255, 235, 196)}, {kK, Rgb(0, 0, 39)}, {kGrey, Rgb(120, 127, 128)}}},
      {"OldPhoto100", [](cDIBFilter& f, cDIB& d) { return f.旧照片(d, 100); }, true, {{kGrey, Rgb(96, 104, 105)}}},
      {"OldPhoto0", [](cDIBFilter& f, cDIB& d) { return f.旧照片(d, 0); }, true, {{kGrey, Rgb(176, 180, 180)}}},
      {"LabBlue", [](cDIBFilter& f, cDIB& d) { return f.非主流Lab蓝色(d); }, true,
       {{kK, kK}, {Rgb(200, 100, 50), Rgb(199, 100, 52)}, {Rgb(30, 160, 220), Rgb(30, 160, 221)}}},
      {"SoftPale50", [](cDIBFilter& f, cDIB& d) { return f.柔软的淡色调(d, 50); }, true,
       {{kK, kK}, {Rgb(200, 100, 50), Rgb(162, 112, 87)}, {Rgb(30, 160, 220), Rgb(79, 144, 174)}}},
      {"SoftPale0", [](cDIBFilter& f, cDIB& d) { return f.柔软的淡色调(d, 0); }, true,
       {{Rgb(200, 100, 50), Rgb(200, 100, 50)}, {Rgb(30, 160, 220), Rgb(30, 160, 220)}}},
      // Above 100 the blend leaves the range and is held to 0..255.
      {"SoftPale200", [](cDIBFilter& f, cDIB& d) { return f.柔软的淡色调(d, 200); }, true,
       {{Rgb(200, 100, 50), Rgb(48, 148, 198)}, {Rgb(30, 160, 220), Rgb(226, 96, 36)}}},
      {"SoftPale100", [](cDIBFilter& f, cDIB& d) { return f.柔软的淡色调(d, 100); }, true,
       {{Rgb(200, 100, 50), Rgb(124, 124, 124)}, {Rgb(30, 160, 220), Rgb(128, 128, 128)}}},
      {"Beautify", [](cDIBFilter& f, cDIB& d) { return f.非主流美化(d); }, true, {}},
      {"WarmWedding", [](cDIBFilter& f, cDIB& d) { return f.暖色婚照(d); }, true, {}},
      {"Lomo0", [](cDIBFilter& f, cDIB& d) { return f.LOMO图效(d, 0); }, true,
       {{kK, Rgb(10, 9, 96)}, {kW, Rgb(230, 245, 156)}, {kGrey, Rgb(69, 89, 117)}}},
      // Post: 0..63 -> 0, 64..127 -> 85, 128..191 -> 170, 192.. -> 255; burnt
      // with itself: black, black, red 85, red 255.
      {"Rock", [](cDIBFilter& f, cDIB& d) { return f.摇滚黑红效果(d, 0, 4, 0, false, false); }, false,
       {{Rgb(63, 63, 63), kK}, {Rgb(127, 127, 127), kK}, {Rgb(128, 128, 128), Rgb(85, 0, 0)},
        {Rgb(191, 191, 191), Rgb(85, 0, 0)}, {Rgb(192, 192, 192), Rgb(255, 0, 0)}, {kW, Rgb(255, 0, 0)},
        {Rgb(0, 0, 255), kK}, {Rgb(0, 255, 0), Rgb(85, 0, 0)}}},
      // Inverted ramp: dark becomes red, bright black.
      {"RockInvert", [](cDIBFilter& f, cDIB& d) { return f.摇滚黑红效果(d, 0, 4, 0, false, true); }, false,
       {{kK, Rgb(255, 0, 0)}, {Rgb(70, 70, 70), Rgb(85, 0, 0)}, {kGrey, kK}, {kW, kK}}},
      // The largest brightness lifts every level from the second up to full red.
      {"RockBright", [](cDIBFilter& f, cDIB& d) { return f.摇滚黑红效果(d, 32767, 4, 0, false, false); }, false,
       {{Rgb(63, 63, 63), kK}, {Rgb(100, 100, 100), Rgb(255, 0, 0)}, {kW, Rgb(255, 0, 0)}}},
      {"RockGrain", Seeded([](cDIBFilter& f, cDIB& d) { return f.摇滚黑红效果(d, -40, 6, 30, true, false); }),
       false, {}},
  };
}

class PhotoLooks : public ::testing::TestWithParam<Look> {};

TEST_P(PhotoLooks, WorkedPixelsTransparencyAndRefusals) {
  const Look& l = GetParam();
  if (!l.cases.empty()) ctest::ExpectColours(l.m, l.cases, l.name);
  ctest::ExpectTransparentPixels(l.m, l.keepTransparent, l.name);
  // 8 and 16-bit images and images without pixels are refused: false,
  // nothing changed, no event, the rectangle as it was.
  for (int32_t bits : {8, 16}) {
    cDIB d;
    const std::vector<uint32_t> p = {1, 2, 3, 4};
    ASSERT_TRUE(imgtest::MakeImage(d, 2, 2, bits, p, bits == 8 ? std::vector<uint32_t>(256, kGrey) : std::vector<uint32_t>{}));
    cDIBFilter f;
    ftest::Recorder rec(f);
    f.SetProcessArea(0, -1, 0, -1);
    EXPECT_FALSE(l.m(f, d)) << l.name << " " << bits;
    EXPECT_EQ(imgtest::ReadPixels(d), p) << l.name;
    EXPECT_TRUE(rec.log.empty()) << l.name << ": " << rec.Text();
    EXPECT_EQ(f.rRight, -1) << l.name;
  }
  cDIB none;
  cDIBFilter f;
  EXPECT_FALSE(l.m(f, none)) << l.name;
}

INSTANTIATE_TEST_SUITE_P(All, PhotoLooks, ::testing::ValuesIn(Looks()),
                         [](const ::testing::TestParamInfo<Look>& i) { return i.param.name; });

// ---- chained looks against the chain of the engine's members ------------------------------

// Runs two members on copies of the same picture (a 32-bit one with some
// alpha-0 pixels) and compares all bytes.
void ExpectSame(const Member& look, const Member& chain, const std::string& what) {
  std::vector<uint32_t> px = ftest::Noise(40, 30, 21);
  for (size_t i = 0; i < px.size(); ++i) px[i] = (px[i] & 0xFFFFFF) | (i % 7 == 0 ? 0u : 0xFF000000u);
  cDIB a, b;
  ASSERT_TRUE(imgtest::MakeImage(a, 40, 30, 32, px));
  ASSERT_TRUE(imgtest::MakeImage(b, 40, 30, 32, px));
  cDIBFilter fa, fb;
  fa.SetProcessArea(3, 30, 2, 25);
  fb.SetProcessArea(3, 30, 2, 25);
  ASSERT_TRUE(look(fa, a)) << what;
  chain(fb, b);
  EXPECT_EQ(imgtest::ReadPixels(a), imgtest::ReadPixels(b)) << what;
  EXPECT_NE(imgtest::ReadPixels(a), px) << what << " changed nothing";
}

TEST(ChainedLooks, SameAsTheirChains) {
  ExpectSame([](cDIBFilter& f, cDIB& d) { return f.非主流美化(d); },
             [](cDIBFilter& f, cDIB& d) {
               f.亮度_对比度(d, 20, 20, 20, 1, 1, 1);
               return f.可选颜色_多通道(d, 1, 0.29f, 0.21f, -0.36f, 0.37f, 0.29f, 0.19f, -0.13f, 0.29f, 0, 0, 0, 0, 0, 0,
                                        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0.04f, 0.21f, 0.15f, 0.30f, 0.06f, -0.05f,
                                        0.05f, 0.25f, 0.20f, 0, 0);
             },
             "beautify");
  // Warm wedding: red lift (by hand), selective colour, contrast curve.
  ExpectSame([](cDIBFilter& f, cDIB& d) { return f.暖色婚照(d); },
             [](cDIBFilter& f, cDIB& d) {
               const cDIBFilter::Area a = f.ClampedArea(d.Width(), d.Height());
               PixelRows rows = d.Rows();
               auto half = [](int v) { return static_cast<int>(std::nearbyint(v * -0.5)); };
               EXPECT_EQ(half(1), 0);
               EXPECT_EQ(half(3), -2);
               EXPECT_EQ(half(5), -2);
               for (int32_t y = a.first; y <= a.last; ++y)
                 for (int32_t x = a.L; x <= a.R; ++x) {
                   uint8_t* p = rows.Row(y) + x * 4;
                   if (p[3] == 0) continue;
                   const int t = std::clamp(2 * p[1] + half(p[2]) + half(p[0]), 0, 255);
                   if (t > p[2]) p[2] = static_cast<uint8_t>(t);
                 }
               f.可选颜色_多通道(d, 0, 0, 0, 0, -0.8f, -0.8f, 0.4f, 0.5f, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                 0, 0, 0, 0, 0, 0, -0.13f, -0.09f, -0.10f, -0.05f, 0.15f, 0.08f, 0, 0.10f);
               cDIBFilter::CurveTable con;
               for (int v = 0; v < 256; ++v)
                 con[static_cast<size_t>(v)] = static_cast<uint8_t>(std::clamp(static_cast<int>(std::nearbyint(v * 1.1 + 5 - 127 * 0.1)), 0, 255));
               for (auto [v, want] : {std::pair{0, 0}, {7, 0}, {12, 6}, {32, 28}, {128, 133}, {202, 215}, {255, 255}})
                 EXPECT_EQ(con[static_cast<size_t>(v)], want) << "Con[" << v << "]";
               cDIBFilter::CurveTable id;
               for (int v = 0; v < 256; ++v) id[static_cast<size_t>(v)] = static_cast<uint8_t>(v);
               return f.曲线_多通道(d, con, id, id, id);
             },
             "warm wedding");
  // Soft pale at full strength is the Hunter Lab grey.
  ExpectSame([](cDIBFilter& f, cDIB& d) { return f.柔软的淡色调(d, 100); },
             [](cDIBFilter& f, cDIB& d) { return f.Lab灰度(d); }, "soft pale 100");
  ExpectSame([](cDIBFilter& f, cDIB& d) { return f.非主流Lab蓝色(d); },
             [](cDIBFilter& f, cDIB& d) {
               const cDIBFilter::Area a = f.ClampedArea(d.Width(), d.Height());
               PixelRows rows = d.Rows();
               for (int32_t y = a.first; y <= a.last; ++y)
                 for (int32_t x = a.L; x <= a.R; ++x) {
                   uint8_t* p = rows.Row(y) + x * 4;
                   if (p[3] == 0) continue;
                   float L, A, B;
                   f.qRGBtoHunterLab(p[2], p[1], p[0], L, A, B);
                   f.qHunterLabtoRGB(L, A, A, p[2], p[1], p[0]);
                 }
               return true;
             },
             "Lab blue");
}

TEST(ChainedLooks, Events) {
  // Storage rows 35 to 100 of a 120-row image.
  cDIB d;
  ASSERT_TRUE(imgtest::MakeImage(d, 2, 120, 24, ftest::Noise(2, 120, 4)));
  cDIBFilter f;
  ftest::Recorder rec(f);
  f.SetProcessArea(0, 0, 19, 84);
  ASSERT_TRUE(f.非主流美化(d));
  EXPECT_EQ(rec.Text(), "B(35,100) P(40) P(80) P(100) P(40) P(80) P(100) E");
  EXPECT_FALSE(f.DisableProgress);
  // Silenced by the caller: the Progress events only, and the flag stays.
  rec.log.clear();
  f.DisableProgress = true;
  ASSERT_TRUE(f.非主流美化(d));
  EXPECT_EQ(rec.Text(), "P(40) P(80) P(100) P(40) P(80) P(100)");
  EXPECT_TRUE(f.DisableProgress);
  f.DisableProgress = false;
  // Three bands of span 65: -30 .. 35, 35 .. 100, 100 .. 165.
  rec.log.clear();
  ASSERT_TRUE(f.暖色婚照(d));
  EXPECT_EQ(rec.Text(), "B(-30,165) P(-25) P(15) P(40) P(80) P(100) P(105) P(145) P(165) E");
  // One pass looks: rows, closing Progress, end.
  rec.log.clear();
  ASSERT_TRUE(f.LOMO图效(d, 0));
  EXPECT_EQ(rec.Text(), "B(35,100) P(40) P(80) P(100) E");
}

// ---- grain ------------------------------------------------------------------------------------

std::vector<uint32_t> Lomo(uint8_t n, std::optional<double> seed, const std::vector<uint32_t>& px) {
  cDIB d;
  EXPECT_TRUE(imgtest::MakeImage(d, 32, 16, 24, px));
  cDIBFilter f;
  f.NoiseSeed = seed;
  EXPECT_TRUE(f.LOMO图效(d, n));
  return imgtest::ReadPixels(d);
}

TEST(Grain, LomoBoundedMonochromeAndRepeatable) {
  const std::vector<uint32_t> px = ftest::Noise(32, 16, 8);
  const std::vector<uint32_t> plain = Lomo(0, std::nullopt, px), a = Lomo(40, 3, px), b = Lomo(40, 3, px),
                              c = Lomo(40, 4, px);
  EXPECT_EQ(plain, Lomo(0, std::nullopt, px));
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  int moved = 0;
  for (size_t i = 0; i < px.size(); ++i) {
    int d[3];
    for (int ch = 0; ch < 3; ++ch) {
      const int v = static_cast<int>(a[i] >> (8 * ch) & 0xFF), p = static_cast<int>(plain[i] >> (8 * ch) & 0xFF);
      d[ch] = v - p;
      EXPECT_LE(std::abs(d[ch]), 40) << i;
    }
    // The same shift in the three channels unless one is clamped.
    auto clamped = [&](int ch) {
      const int v = static_cast<int>(a[i] >> (8 * ch) & 0xFF);
      return v == 0 || v == 255;
    };
    if (!clamped(0) && !clamped(1) && !clamped(2)) {
      EXPECT_EQ(d[0], d[1]) << i;
      EXPECT_EQ(d[1], d[2]) << i;
    }
    moved += d[0] != 0;
  }
  EXPECT_GT(moved, static_cast<int>(px.size()) / 2);
}

TEST(Grain, RockRepeatableAndWholeRectangle) {
  const std::vector<uint32_t> px = ftest::Noise(32, 16, 9);
  auto rock = [&](double seed, int16_t amount) {
    cDIB d;
    EXPECT_TRUE(imgtest::MakeImage(d, 32, 16, 24, px));
    cDIBFilter f;
    f.NoiseSeed = seed;
    EXPECT_TRUE(f.摇滚黑红效果(d, 0, 4, amount, false, false));
    return imgtest::ReadPixels(d);
  };
  EXPECT_EQ(rock(1, 60), rock(1, 60));
  EXPECT_NE(rock(1, 60), rock(2, 60));
  for (uint32_t v : rock(1, 60)) EXPECT_EQ(v & 0xFFFF, 0u);  // green and blue 0
}

// ---- mended faults ---------------------------------------------------------------------------

TEST(RockMends, FewLevelsGiveBlack) {
  // One level (and none) would divide by zero: the image turns black.
  for (uint8_t levels : {0, 1}) {
    const ctest::Colours out = ctest::Through(
        [levels](cDIBFilter& f, cDIB& d) { return f.摇滚黑红效果(d, 100, levels, 0, false, false); },
        {kW, kGrey, Rgb(250, 10, 10), kK});
    EXPECT_EQ(out, ctest::Colours(4, 0u)) << int(levels);
  }
}

TEST(RockMends, GrainAmountHeldToTheTable) {
  // Amounts beyond 255 read the table's last rows: the same as 255.
  const std::vector<uint32_t> px = ftest::Noise(24, 8, 12);
  auto rock = [&](int16_t amount) {
    cDIB d;
    EXPECT_TRUE(imgtest::MakeImage(d, 24, 8, 24, px));
    cDIBFilter f;
    f.NoiseSeed = 9;
    EXPECT_TRUE(f.摇滚黑红效果(d, 0, 8, amount, false, false));
    return imgtest::ReadPixels(d);
  };
  EXPECT_EQ(rock(1000), rock(255));
  EXPECT_EQ(rock(-32768), rock(-255));
}

TEST(RockMends, SharpeningPassSharpensAndStaysSilent) {
  // The pass is the unsharp mask with amount 30, radius 3, threshold 5.
  std::vector<uint32_t> px(40 * 20);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 40; ++x) px[static_cast<size_t>(y * 40 + x)] = x < 20 ? Rgb(150, 150, 150) : kW;
  cDIB a, b;
  ASSERT_TRUE(imgtest::MakeImage(a, 40, 20, 24, px));
  ASSERT_TRUE(imgtest::MakeImage(b, 40, 20, 24, px));
  cDIBFilter fa, fb;
  ftest::Recorder rec(fa);
  ASSERT_TRUE(fa.摇滚黑红效果(a, 0, 4, 0, true, false));
  EXPECT_EQ(rec.ends.size(), 1u) << rec.Text();
  EXPECT_EQ(rec.log.front(), "B(0,19)");
  EXPECT_FALSE(fa.DisableProgress);
  ASSERT_TRUE(fb.摇滚黑红效果(b, 0, 4, 0, false, false));
  const std::vector<uint32_t> plain = imgtest::ReadPixels(b);
  ASSERT_TRUE(fb.UnsharpMask(b, 3, 30, 5));
  EXPECT_EQ(imgtest::ReadPixels(a), imgtest::ReadPixels(b));
  EXPECT_NE(imgtest::ReadPixels(a), plain);  // the edge between red 85 and red 255 is steeper
  // A caller that silenced the engine gets no end event and keeps its flag.
  ftest::Recorder rec2(fb);
  fb.DisableProgress = true;
  ASSERT_TRUE(fb.摇滚黑红效果(b, 0, 4, 0, true, false));
  EXPECT_TRUE(rec2.ends.empty());
  EXPECT_TRUE(fb.DisableProgress);
}

// Reversal film runs four pixels at a time through lanes: on random pixels
// (24 and 32 bits, some transparent, a rectangle whose width leaves a tail)
// every pixel is what the look makes of it alone, one pixel at a time.
TEST(ReversalFilm, ImageIsEachPixelAlone) {
  for (const int32_t bits : {24, 32}) {
    const int32_t W = 67, H = 9;
    std::vector<uint32_t> px = ftest::Noise(W, H, 41);
    for (size_t i = 0; i < px.size(); ++i) px[i] = (px[i] & 0xFFFFFF) | (i % 5 == 0 ? 0u : 0xFF000000u);
    cDIB d;
    ASSERT_TRUE(imgtest::MakeImage(d, W, H, bits, px));
    cDIBFilter f;
    f.SetProcessArea(2, 64, 1, 7);  // 63 columns: fifteen groups of four and three alone
    ASSERT_TRUE(f.反转片(d));
    const std::vector<uint32_t> got = imgtest::ReadPixels(d);
    for (int32_t y = 0; y < H; ++y)
      for (int32_t x = 0; x < W; ++x) {
        const size_t i = static_cast<size_t>(y) * W + x;
        uint32_t want = px[i];
        const bool inside = x >= 2 && x <= 64 && y >= 1 && y <= 7;
        if (inside && (bits == 24 || px[i] >> 24)) {
          cDIB one;
          ASSERT_TRUE(imgtest::MakeImage(one, 1, 1, bits, {px[i]}));
          cDIBFilter g;
          ASSERT_TRUE(g.反转片(one));
          want = imgtest::ReadPixels(one)[0];
        }
        if (bits == 24) want &= 0xFFFFFF;
        ASSERT_EQ(got[i] & (bits == 24 ? 0xFFFFFFu : 0xFFFFFFFFu), want) << bits << " " << x << "," << y;
      }
  }
}


// The vector kernels of every width the processor has give the bytes of the
// per-pixel steps (every kernel switched off): all 2^24 colours at 24 bits;
// noise with clear pixels at 32 bits, in a rectangle that starts mid-row,
// at widths that leave partial blocks.
TEST(ReversalFilm, EveryVectorWidthIsThePerPixelSteps) {
  struct Limit {
    explicit Limit(int32_t n) { filt::wide::Limit(n); }
    ~Limit() { filt::wide::Limit(16); }
  };
  auto run = [](int32_t lanes, int32_t w, int32_t h, int32_t bits, const std::vector<uint32_t>& px, bool area) {
    Limit l(lanes);
    cDIB d;
    EXPECT_TRUE(imgtest::MakeImage(d, w, h, bits, px));
    cDIBFilter f;
    if (area) f.SetProcessArea(3, w - 2, 1, h - 2);
    EXPECT_TRUE(f.反转片(d));
    return imgtest::ReadPixels(d);
  };
  auto same = [](const std::vector<uint32_t>& got, const std::vector<uint32_t>& want, const std::string& what) {
    ASSERT_EQ(got.size(), want.size());
    size_t differ = 0;
    for (size_t i = 0; i < got.size(); ++i)
      if (got[i] != want[i] && ++differ <= 5)
        ADD_FAILURE() << what << " pixel " << i << ": " << std::hex << got[i] << " want " << want[i];
    EXPECT_EQ(differ, 0u) << what;
  };
  std::vector<uint32_t> all(size_t{1} << 24);
  for (size_t i = 0; i < all.size(); ++i) all[i] = static_cast<uint32_t>(i);
  const std::vector<uint32_t> plain = run(0, 4096, 4096, 24, all, false);
  int widths = 0;
  for (const int32_t lanes : {4, 8, 16}) {
    {
      Limit l(lanes);
      if (filt::wide::HlsLanes() != lanes) continue;  // not on this processor
    }
    ++widths;
    same(run(lanes, 4096, 4096, 24, all, false), plain, std::to_string(lanes) + " lanes, every colour");
    for (const int32_t w : {61, 64, 200}) {
      std::vector<uint32_t> px = ftest::Noise(w, 7, static_cast<uint32_t>(w), true);
      for (size_t i = 0; i < px.size(); i += 5) px[i] &= 0xFFFFFF;
      for (const int32_t bits : {24, 32})
        same(run(lanes, w, 7, bits, px, true), run(0, w, 7, bits, px, true),
             std::to_string(lanes) + " lanes, " + std::to_string(bits) + " bits, width " + std::to_string(w));
    }
  }
  EXPECT_GE(widths, 1);
}

}  // namespace
}  // namespace photolooks
