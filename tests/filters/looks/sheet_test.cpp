// A contact sheet of every look on ImageMagick's built-in rose photograph
// (scaled up), written as looks_sheet.png in the working folder for a look
// by eye. Tiles run left to right, top to bottom in the order of the list:
// the photograph, the colour looks, then the photo looks.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>

#include "tests/filters/frame/filter_test_util.h"
#include "tests/support/image/dib_fixtures.h"

namespace {

TEST(LooksSheet, WritesAPicture) {
  // The test needs ImageMagick twice, once to load the rose and once to write the sheet, so it is
  // skipped when the tool is missing.
  if (!ftest::HaveConvert()) GTEST_SKIP() << "no ImageMagick";
  cDIB seed, rose;
  ASSERT_TRUE(imgtest::MakeImage(seed, 1, 1, 24, {0}));
  // The 1 x 1 seed only gives ConvertPPM an input: "-delete 0" drops it, "rose:" loads the
  // built-in photograph, and it is then doubled in size.
  ASSERT_TRUE(ftest::ConvertPPM(seed, "-delete 0 rose: -resize 200%", rose));
  const int32_t TW = rose.Width(), TH = rose.Height(), Cols = 6;
  ASSERT_GT(TW, 100);
  using Fn = std::function<bool(cDIBFilter&, cDIB&)>;
  // Each entry works on a fresh filter and a fresh copy of the photograph and reports success; the
  // first does nothing, so the first tile is the photograph itself.
  const std::vector<Fn> looks = {
      [](cDIBFilter&, cDIB&) { return true; },
      [](cDIBFilter& f, cDIB& d) { return f.Afrika(d); },
      [](cDIBFilter& f, cDIB& d) { int32_t s = 128; return f.Brown(d, s); },
      [](cDIBFilter& f, cDIB& d) { int32_t s = 256; return f.Brown(d, s); },
      [](cDIBFilter& f, cDIB& d) { return f.Heat(d); },
      [](cDIBFilter& f, cDIB& d) { return f.Ice(d); },
      [](cDIBFilter& f, cDIB& d) { return f.Aquarel(d); },
      [](cDIBFilter& f, cDIB& d) { return f.Comic(d); },
      [](cDIBFilter& f, cDIB& d) { return f.DarkMoon(d); },
      [](cDIBFilter& f, cDIB& d) { return f.Exposal(d); },
      [](cDIBFilter& f, cDIB& d) { return f.Flame(d); },
      [](cDIBFilter& f, cDIB& d) { return f.Liquid(d); },
      [](cDIBFilter& f, cDIB& d) { return f.PurpleRain(d); },
      [](cDIBFilter& f, cDIB& d) { return f.Retro(d); },
      [](cDIBFilter& f, cDIB& d) { return f.Spooky(d); },
      [](cDIBFilter& f, cDIB& d) { return f.Spotted(d); },
      [](cDIBFilter& f, cDIB& d) { return f.TotalEclipse(d); },
      [](cDIBFilter& f, cDIB& d) { return f.UnReal(d); },
      [](cDIBFilter& f, cDIB& d) { return f.WetPaper(d); },
      [](cDIBFilter& f, cDIB& d) { return f.Yellow(d); },
      [](cDIBFilter& f, cDIB& d) { return f.反转片(d); },
      [](cDIBFilter& f, cDIB& d) { return f.LOMO图效(d, 10); },
      [](cDIBFilter& f, cDIB& d) { return f.旧照片(d, 70); },
      [](cDIBFilter& f, cDIB& d) { return f.摇滚黑红效果(d, 0, 4, 20, false, false); },
      [](cDIBFilter& f, cDIB& d) { return f.摇滚黑红效果(d, 60, 6, 20, true, true); },
      [](cDIBFilter& f, cDIB& d) { return f.欧式风格效果(d); },
      [](cDIBFilter& f, cDIB& d) { return f.柔软的淡色调(d, 50); },
      [](cDIBFilter& f, cDIB& d) { return f.暖色婚照(d); },
      [](cDIBFilter& f, cDIB& d) { return f.非主流色调(d); },
      [](cDIBFilter& f, cDIB& d) { return f.非主流美化(d); },
      [](cDIBFilter& f, cDIB& d) { return f.非主流Lab蓝色(d); },
  };
  const std::vector<uint32_t> photo = imgtest::ReadPixels(rose);
  // Rows round up: the 31 looks over 6 columns give (31 + 5) / 6 = 6 rows, the last one holding a
  // single tile.
  const int32_t rows = static_cast<int32_t>((looks.size() + Cols - 1) / Cols);
  // Each tile gets a 2-pixel white border on every side, so tiles sit 4 pixels apart on the white
  // background.
  const int32_t W = Cols * (TW + 4), H = rows * (TH + 4);
  std::vector<uint32_t> sheet(static_cast<size_t>(W) * H, 0xFFFFFF);
  for (size_t k = 0; k < looks.size(); ++k) {
    cDIB d;
    // The image is rebuilt from the photograph's pixels for every look, so no look sees another's
    // result.
    ASSERT_TRUE(imgtest::MakeImage(d, TW, TH, 24, photo));
    cDIBFilter f;
    f.NoiseSeed = 3;
    // EXPECT rather than ASSERT, so a failing look still gets its tile; k names the failing entry.
    EXPECT_TRUE(looks[k](f, d)) << k;
    const std::vector<uint32_t> out = imgtest::ReadPixels(d);
    // With k = 7 the tile is in column 1 of row 1, so x0 = TW + 6 and y0 = TH + 6.
    const int32_t x0 = static_cast<int32_t>(k % Cols) * (TW + 4) + 2, y0 = static_cast<int32_t>(k / Cols) * (TH + 4) + 2;
    for (int32_t y = 0; y < TH; ++y)
      for (int32_t x = 0; x < TW; ++x)
        sheet[static_cast<size_t>((y0 + y) * W + x0 + x)] = out[static_cast<size_t>(y * TW + x)];
  }
  cDIB all, back;
  ASSERT_TRUE(imgtest::MakeImage(all, W, H, 24, sheet));
  ASSERT_TRUE(ftest::ConvertPPM(all, "-write looks_sheet.png", back));
  // The PNG read back must equal the sheet pixel for pixel, so the file shows exactly what was
  // built.
  EXPECT_EQ(imgtest::ReadPixels(back), sheet);
  // The folder falls back to "." when PWD is unset.
  std::printf("looks sheet: %s/looks_sheet.png\n", std::getenv("PWD") ? std::getenv("PWD") : ".");
}

}  // namespace
