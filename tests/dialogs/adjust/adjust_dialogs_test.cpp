// The colour adjust, brightness and contrast and gamma dialogs over the main
// window's photo: which channel each row moves (preview and OK alike), the
// bytes OK leaves (those of the engine member called with the same values),
// and the edge cases worked out by hand.
#include <gtest/gtest.h>

#include "dialogs/adjust/frmColorAdjust.h"
#include "dialogs/adjust/frmContrast.h"
#include "dialogs/adjust/frmGamma.h"
#include "filters/frame/cDIBFilter.h"
#include "platform/gdi/gdi.h"
#include "tests/dialogs/adjust/dialog_fixture.h"

using namespace plat;
using namespace plat::rt;
using formtest::PixelOf;

namespace dlgtest {
namespace {

// Red, green and blue of a pixel counted from the top.
struct Rgb {
  int r, g, b;
  bool operator==(const Rgb&) const = default;
};
Rgb At(const cDIB& d, int x, int y) {
  const uint32_t v = PixelOf(d, x, y);
  return {static_cast<int>((v >> 16) & 0xFF), static_cast<int>((v >> 8) & 0xFF), static_cast<int>(v & 0xFF)};
}
std::ostream& operator<<(std::ostream& o, const Rgb& c) { return o << c.r << "," << c.g << "," << c.b; }

TEST_F(DialogTest, EachColourRowMovesTheChannelItsCaptionNames) {
  if (!OpenPhoto(200, 150)) GTEST_SKIP() << "ImageMagick is not installed";
  const struct {
    int16_t row;
    const char* caption;
    const char* preview;
  } rows[] = {
      {0, "红色", "调整颜色(40, 0, 0, 0)"},
      {1, "绿色", "调整颜色(0, 40, 0, 0)"},
      {2, "蓝色", "调整颜色(0, 0, 40, 0)"},
  };
  for (const auto& r : rows) {
    cDIB before;
    ASSERT_TRUE(Document().CloneDIB(before));
    frmColorAdjust d;
    Record(d);
    drive.When<frmColorAdjust>([&](frmColorAdjust& g) {
      EXPECT_EQ(g.lblColor(r.row).Caption(), r.caption);
      EXPECT_EQ(g.QHead1.Caption(), "调整颜色");
      Renders();
      g.qmsStyle(r.row).Value(40);
      EXPECT_EQ(Renders(), std::vector<std::string>{r.preview}) << r.caption;
      drive.Click(g.cmdOK);
    });
    Open(d);
    for (const auto& [x, y] : {std::pair{0, 0}, {100, 75}, {199, 149}, {37, 120}}) {
      const Rgb a = At(before, x, y), b = At(Document(), x, y);
      const Rgb want{std::min(255, a.r + (r.row == 0 ? 40 : 0)), std::min(255, a.g + (r.row == 1 ? 40 : 0)),
                     std::min(255, a.b + (r.row == 2 ? 40 : 0))};
      EXPECT_EQ(b, want) << r.caption << " at " << x << "," << y;
    }
  }
}

TEST_F(DialogTest, EachGammaRowActsOnTheChannelItsCaptionNames) {
  if (!OpenPhoto(200, 150)) GTEST_SKIP() << "ImageMagick is not installed";
  frmGamma d;
  Record(d);
  drive.When<frmGamma>([&](frmGamma& g) {
    EXPECT_EQ(g.lblColor(0).Caption(), "红色通道");
    EXPECT_EQ(g.lblColor(1).Caption(), "绿色通道");
    EXPECT_EQ(g.lblColor(2).Caption(), "蓝色通道");
    Renders();
    g.qmsStyle(0).Value(100);  // red gamma 1: red unchanged
    g.qmsStyle(1).Value(200);
    g.qmsStyle(2).Value(50);
    EXPECT_EQ(Renders().back(), "GammaRGB(1, 2, 0.5)");
    drive.Click(g.cmdOK);
  });
  cDIB before;
  ASSERT_TRUE(Document().CloneDIB(before));
  Open(d);
  // Entry v = 255 x (v / 255)^(1 / gamma), rounded: green 64 -> 128 at gamma 2
  // (255 x sqrt(64 / 255) = 127.75), blue 128 -> 64 at gamma 0.5 (64.25).
  auto table = [](int v, double gamma) {
    return static_cast<int>(std::nearbyint(255 * std::pow(v / 255.0, 1 / gamma)));
  };
  EXPECT_EQ(table(64, 2), 128);
  EXPECT_EQ(table(128, 0.5), 64);
  for (const auto& [x, y] : {std::pair{0, 0}, {100, 75}, {199, 149}}) {
    const Rgb a = At(before, x, y), b = At(Document(), x, y);
    EXPECT_EQ(b, (Rgb{a.r, table(a.g, 2), table(a.b, 0.5)})) << x << "," << y;
  }
}

// OK on a photo gives exactly the bytes of the engine member called with
// the same values on the same image.
TEST_F(DialogTest, OkLeavesTheBytesOfTheEngineMember) {
  if (!OpenPhoto(300, 200)) GTEST_SKIP() << "ImageMagick is not installed";
  cDIBFilter e;
  {
    cDIB want;
    ASSERT_TRUE(Document().CloneDIB(want));
    frmColorAdjust d;
    drive.When<frmColorAdjust>([&](frmColorAdjust& g) {
      g.qmsStyle(0).Value(-60);
      g.qmsStyle(1).Value(25);
      g.qmsStyle(2).Value(200);
      drive.Click(g.cmdOK);
    });
    Open(d);
    ASSERT_TRUE(e.调整颜色(want, -60, 25, 200, 0));
    EXPECT_TRUE(SameBytes(Document(), want));
  }
  {
    cDIB want;
    ASSERT_TRUE(Document().CloneDIB(want));
    frmContrast d;
    drive.When<frmContrast>([&](frmContrast& g) {
      g.qmsStyle(0).Value(-15);
      g.qmsStyle(1).Value(35);
      drive.Click(g.cmdOK);
    });
    Open(d);
    ASSERT_TRUE(e.亮度_对比度(want, -15, -15, -15, 1.35f, 1.35f, 1.35f));
    EXPECT_TRUE(SameBytes(Document(), want));
  }
  {
    cDIB want;
    ASSERT_TRUE(Document().CloneDIB(want));
    frmGamma d;
    drive.When<frmGamma>([&](frmGamma& g) { drive.Click(g.cmdOK); });  // the defaults
    Open(d);
    ASSERT_TRUE(e.GammaRGB(want, 0.9f, 1.1f, 1.2f));
    EXPECT_TRUE(SameBytes(Document(), want));
  }
}

TEST_F(DialogTest, ExtremeValuesInsideTheSelection) {
  if (!OpenPhoto(200, 150)) GTEST_SKIP() << "ImageMagick is not installed";
  // The selection: columns 20..119, rows 10..89 of the main engine.
  Engine().SetProcessArea(20, 119, 10, 89);
  const struct {
    const char* what;
    std::function<void(ParamDialog&)> set;
    std::function<Rgb(Rgb)> inside;
    bool contrast, colour;
  } cases[] = {
      {"blue +255", [](ParamDialog& g) { g.SliderValue(2, 255); }, [](Rgb c) { return Rgb{c.r, c.g, 255}; }, false, true},
      {"blue -255", [](ParamDialog& g) { g.SliderValue(2, -255); }, [](Rgb c) { return Rgb{c.r, c.g, 0}; }, false, true},
      // Contrast -100 is the factor 0: every level becomes 127 plus the offset.
      {"contrast -100, brightness 20",
       [](ParamDialog& g) {
         g.SliderValue(0, 20);
         g.SliderValue(1, -100);
       },
       [](Rgb) { return Rgb{147, 147, 147}; }, true, false},
      // Brightness +100 with contrast 0 ... factor 1 - 1 = 0: 127 + 100.
      {"brightness +100, contrast -100",
       [](ParamDialog& g) {
         g.SliderValue(0, 100);
         g.SliderValue(1, -100);
       },
       [](Rgb) { return Rgb{227, 227, 227}; }, true, false},
  };
  for (const auto& c : cases) {
    cDIB before;
    ASSERT_TRUE(Document().CloneDIB(before));
    std::unique_ptr<ParamDialog> d;
    if (c.contrast) d = std::make_unique<frmContrast>();
    else d = std::make_unique<frmColorAdjust>();
    drive.WhenModal([&](Form&) {
      c.set(*d);
      drive.Click(d->cmdOK);
    });
    Open(*d);
    for (const auto& [x, y] : {std::pair{20, 10}, {119, 89}, {60, 50}})
      EXPECT_EQ(At(Document(), x, y), c.inside(At(before, x, y))) << c.what << " at " << x << "," << y;
    for (const auto& [x, y] : {std::pair{19, 10}, {120, 50}, {60, 9}, {60, 90}, {0, 0}, {199, 149}})
      EXPECT_EQ(At(Document(), x, y), At(before, x, y)) << c.what << " outside at " << x << "," << y;
  }
}

TEST_F(DialogTest, ColourAdjustOnAnIndexedImageChangesThePalette) {
  // An 8-bit image: the palette moves, and with it every pixel.
  const std::string path = TempFile("grey8.bmp");
  {
    cDIB g;
    ASSERT_TRUE(g.Create(64, 48, 8));
    RGBQUAD grey[256];
    for (int i = 0; i < 256; ++i) grey[i] = RGBQUAD{static_cast<uint8_t>(i), static_cast<uint8_t>(i), static_cast<uint8_t>(i), 0};
    ASSERT_EQ(SetDIBColorTable(g.hdc(), 0, 256, grey), 256u);
    const PixelRows r = g.Rows();
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 64; ++x) r.Row(y)[x] = static_cast<uint8_t>(x * 4);
    ASSERT_TRUE(g.SaveBMP(path));
  }
  ASSERT_TRUE(f->OpenFile(path));
  ASSERT_EQ(Document().ColorBit(), 8);
  RGBQUAD was[256];
  ASSERT_EQ(GetDIBColorTable(Document().hdc(), 0, 256, was), 256u);
  std::vector<uint8_t> pixels(Document().lpBits(), Document().lpBits() + 64);
  frmColorAdjust d;
  drive.When<frmColorAdjust>([&](frmColorAdjust& g) {
    g.qmsStyle(0).Value(255);
    drive.Click(g.cmdOK);
  });
  Open(d);
  RGBQUAD t[256];
  ASSERT_EQ(GetDIBColorTable(Document().hdc(), 0, 256, t), 256u);
  // Every entry's red at 255, green and blue kept; the pixels keep their
  // indexes, so each shows its moved entry.
  for (int k = 0; k < 256; ++k) {
    EXPECT_EQ(t[k].rgbRed, 255) << k;
    EXPECT_EQ(t[k].rgbGreen, was[k].rgbGreen) << k;
    EXPECT_EQ(t[k].rgbBlue, was[k].rgbBlue) << k;
  }
  EXPECT_TRUE(std::equal(pixels.begin(), pixels.end(), Document().lpBits()));
}

}  // namespace
}  // namespace dlgtest

namespace dlgtest {
namespace {

// Each dialog as the screen shows it over a photo, with a value moved, into
// the build folder.
TEST_F(DialogTest, PicturesOfTheDialogsOverAPhoto) {
  if (!OpenPhoto(640, 480)) GTEST_SKIP() << "ImageMagick is not installed";
  std::vector<std::string> shots;
  {
    frmColorAdjust d;
    drive.When<frmColorAdjust>([&](frmColorAdjust& g) {
      g.qmsStyle(0).Value(60);
      g.qmsStyle(2).Value(-80);
      shots.push_back(formtest::FormDriver::Capture(g, "dialog_color_adjust.png"));
      drive.Click(g.cmdCancel);
    });
    Open(d);
  }
  {
    frmContrast d;
    drive.When<frmContrast>([&](frmContrast& g) {
      g.qmsStyle(0).Value(20);
      g.qmsStyle(1).Value(40);
      drive.Click(g.cmdZoomIn);
      shots.push_back(formtest::FormDriver::Capture(g, "dialog_contrast.png"));
      drive.Click(g.cmdCancel);
    });
    Open(d);
  }
  {
    frmGamma d;
    drive.When<frmGamma>([&](frmGamma& g) {
      shots.push_back(formtest::FormDriver::Capture(g, "dialog_gamma.png"));
      drive.Click(g.cmdCancel);
    });
    Open(d);
  }
  for (const std::string& s : shots) EXPECT_FALSE(s.empty());
}

}  // namespace
}  // namespace dlgtest
