// A sample sheet of the colour members on a synthetic photograph, written as
// colour_sheet.png in the working folder for a look by eye. Tiles run left to
// right, top to bottom in the order of the table below.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "image/cDIBPal.h"
#include "tests/filters/colour/colour_test_util.h"
#include "tests/filters/frame/filter_test_util.h"
#include "tests/support/image/dib_fixtures.h"

namespace {

// Each tile is 128 x 96, and eight tiles fill a row of the sheet.
constexpr int32_t TW = 128, TH = 96, Cols = 8;

// Hues across, light to dark downwards, a darker disc, and a strip of grey
// steps at the bottom.
std::vector<uint32_t> Photo() {
  std::vector<uint32_t> px;
  for (int32_t y = 0; y < TH; ++y)
    for (int32_t x = 0; x < TW; ++x) {
      // The bottom 15 rows hold 16 grey steps of 8 pixels each: x / 8 runs 0..15, and times 17
      // gives 0..255.
      if (y > 80) {
        const uint32_t v = static_cast<uint32_t>(x / 8) * 17;
        px.push_back(v * 0x010101u);
        continue;
      }
      // h runs from 0 to just under 6 across, one unit per hue sextant. Lightness falls from 0.85
      // at the top to about 0.26 on row 95.
      const double h = 6.0 * x / TW, l = 0.85 - 0.6 * y / TH;
      // This is HSL to RGB with saturation 0.8: c is the chroma, and t is the middle component
      // that rises or falls across each sextant.
      const double c = (1 - std::fabs(2 * l - 1)) * 0.8, t = c * (1 - std::fabs(std::fmod(h, 2) - 1));
      const double m = l - c / 2;
      const double rgb[6][3] = {{c, t, 0}, {t, c, 0}, {0, c, t}, {0, t, c}, {t, 0, c}, {c, 0, t}};
      // x < TW keeps h below 6, so the index stays within 0..5.
      const double* v = rgb[static_cast<int>(h)];
      // Pixels within 22 of (90, 60) are scaled by 0.55, which gives the darker disc.
      const double k = std::hypot(x - 90, y - 60) < 22 ? 0.55 : 1.0;
      auto ch = [&](double u) { return static_cast<uint32_t>(std::lround(std::clamp((u + m) * k, 0.0, 1.0) * 255)); };
      px.push_back(ch(v[0]) << 16 | ch(v[1]) << 8 | ch(v[2]));
    }
  return px;
}

TEST(ColourSheet, WritesAPicture) {
  if (!ftest::HaveConvert()) GTEST_SKIP() << "no ImageMagick";
  cDIBFilter::CurveTable s;
  // A sigmoid centred on 128: s[0] = 5, s[128] = 128, s[255] = 250.
  for (int v = 0; v < 256; ++v) s[v] = static_cast<uint8_t>(std::lround(255 / (1 + std::exp(-(v - 128) / 32.0))));
  cDIBFilter::GradientTable grad;
  // Black goes to red over the first half (red 0..254), then red goes to near white as green and
  // blue ramp 0..254; grad[255] is 0xFFFEFE.
  for (uint32_t i = 0; i < 256; ++i) grad[i] = (i < 128 ? (2 * i) << 16 : 0xFF0000 | (2 * (i - 128)) | (2 * (i - 128)) << 8);
  cDIB layer;
  ASSERT_TRUE(imgtest::MakeImage(layer, TW, TH, 24, ftest::Noise(TW, TH, 3)));
  // The first member changes nothing, so the first tile shows the photograph as it was.
  const std::vector<ctest::Member> members = {
      [](cDIBFilter&, cDIB&) { return true; },
      [](cDIBFilter& f, cDIB& d) { return f.亮度_对比度(d, 20, 20, 20, 1.4f, 1.4f, 1.4f); },
      [](cDIBFilter& f, cDIB& d) { return f.亮度_对比度2(d, -0.1f, 0, 0.1f, 0.3f, 0.3f, 0.3f); },
      [](cDIBFilter& f, cDIB& d) { return f.单色(d, 10); },
      [](cDIBFilter& f, cDIB& d) { return f.反色(d, 0); },
      [](cDIBFilter& f, cDIB& d) { return f.去色(d); },
      [&](cDIBFilter& f, cDIB& d) { return f.曲线_多通道(d, s, s, s, s); },
      [](cDIBFilter& f, cDIB& d) { return f.替换颜色(d, 0x00C0E0, 0xFF0000, 60); },
      [](cDIBFilter& f, cDIB& d) { return f.HardColor(d, 1); },
      [](cDIBFilter& f, cDIB& d) { return f.HardColor(d, 2); },
      [](cDIBFilter& f, cDIB& d) { return f.HardColor(d, 3); },
      [](cDIBFilter& f, cDIB& d) { return f.HardColor(d, 4); },
      [](cDIBFilter& f, cDIB& d) { return f.SoftColor(d, 1); },
      [](cDIBFilter& f, cDIB& d) { return f.SoftColor(d, 3); },
      [](cDIBFilter& f, cDIB& d) { return f.SoftColor(d, 5); },
      [](cDIBFilter& f, cDIB& d) { return f.Lab灰度(d); },
      [](cDIBFilter& f, cDIB& d) { return f.灰度(d, 0, 0); },
      [](cDIBFilter& f, cDIB& d) { return f.灰阶着色(d, 0x3399FF); },
      [](cDIBFilter& f, cDIB& d) { return f.灰阶转彩色(d); },
      [](cDIBFilter& f, cDIB& d) { return f.灰阶转彩色_HSL(d); },
      [&](cDIBFilter& f, cDIB& d) { return f.渐变映射(d, grad); },
      [](cDIBFilter& f, cDIB& d) { return f.色调1(d, 0x0060C0); },
      [](cDIBFilter& f, cDIB& d) { cDIBPal p; return f.色调2(d, 0x40C0FF, p); },
      [](cDIBFilter& f, cDIB& d) { return f.自动色阶(d, 0.5f); },
      [](cDIBFilter& f, cDIB& d) { return f.自动对比度(d); },
      [](cDIBFilter& f, cDIB& d) { return f.自动色调(d, 0); },
      [](cDIBFilter& f, cDIB& d) { return f.自动调整(d, 0); },
      [](cDIBFilter& f, cDIB& d) { return f.色彩均衡(d); },
      [](cDIBFilter& f, cDIB& d) { return f.色彩均衡_亮度对比度(d); },
      [](cDIBFilter& f, cDIB& d) { uint8_t k = 255; return f.色彩均衡_色彩饱和度(d, k); },
      [](cDIBFilter& f, cDIB& d) { return f.脱色(d); },
      [](cDIBFilter& f, cDIB& d) { return f.浓郁色彩(d, 3, 40, 200); },
      [](cDIBFilter& f, cDIB& d) { return f.模糊(d, 4); },
      [&](cDIBFilter& f, cDIB& d) { f.MixStat(3); return f.MixLayer(d, layer, 255); },
      [&](cDIBFilter& f, cDIB& d) { f.MixStat(11); return f.MixLayer(d, layer, 255); },
      [&](cDIBFilter& f, cDIB& d) { f.MixStat(1); return f.MixLayer(d, layer, 96); },
  };
  const std::vector<uint32_t> photo = Photo();
  // 36 members over 8 columns give 5 rows. Tiles sit on a 132 x 100 grid with a 2-pixel white
  // border.
  const int32_t rows = static_cast<int32_t>((members.size() + Cols - 1) / Cols);
  const int32_t W = Cols * (TW + 4), H = rows * (TH + 4);
  std::vector<uint32_t> sheet(static_cast<size_t>(W) * H, 0xFFFFFF);
  // Each tile starts from a fresh copy of the photograph and a fresh filter, so no setting or
  // result carries from one member to the next.
  for (size_t k = 0; k < members.size(); ++k) {
    cDIB d;
    ASSERT_TRUE(imgtest::MakeImage(d, TW, TH, 24, photo));
    cDIBFilter f;
    EXPECT_TRUE(members[k](f, d)) << k;
    const std::vector<uint32_t> out = imgtest::ReadPixels(d);
    // Tile k sits in column k % 8 and row k / 8: k = 9 gives x0 = 134, y0 = 102.
    const int32_t x0 = static_cast<int32_t>(k % Cols) * (TW + 4) + 2, y0 = static_cast<int32_t>(k / Cols) * (TH + 4) + 2;
    for (int32_t y = 0; y < TH; ++y)
      for (int32_t x = 0; x < TW; ++x) sheet[static_cast<size_t>((y0 + y) * W + x0 + x)] = out[static_cast<size_t>(y * TW + x)];
  }
  cDIB all;
  ASSERT_TRUE(imgtest::MakeImage(all, W, H, 24, sheet));
  cDIB back;
  // The -write option saves the sheet as colour_sheet.png while the converted copy comes back in
  // back. The check below makes sure the round trip kept every pixel.
  ASSERT_TRUE(ftest::ConvertPPM(all, "-write colour_sheet.png", back));
  EXPECT_EQ(imgtest::ReadPixels(back), sheet);
  // PWD may be unset, and the message then names the current folder as ".".
  std::printf("colour sheet: %s/colour_sheet.png\n", std::getenv("PWD") ? std::getenv("PWD") : ".");
}

}  // namespace
