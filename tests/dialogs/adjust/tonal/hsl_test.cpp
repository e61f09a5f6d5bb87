// The hue and saturation dialog over the main window's photo: the hue
// strips (the reference circle, the +60 shift, no saturation), the values
// per range and the three or twenty-one values of preview and OK, Reset.
#include <gtest/gtest.h>

#include "dialogs/adjust/tonal/frmAdjustHSL.h"
#include "filters/frame/cDIBFilter.h"
#include "platform/gdi/gdi.h"
#include "tests/dialogs/adjust/dialog_fixture.h"

using namespace plat;
using namespace plat::rt;

namespace dlgtest {
namespace {

using Strings = std::vector<std::string>;

// A strip pixel as 0xRRGGBB.
uint32_t StripAt(PictureBox& p, int x, int y = 6) {
  const COLORREF c = GetPixel(p.hDC(), x, y);
  return (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF);
}

std::string Hsl21(std::initializer_list<std::pair<int, const char*>> set) {
  std::vector<std::string> v(21, "0");
  for (auto [i, text] : set) v[static_cast<size_t>(i)] = text;
  std::string s = "调整色相_多通道(";
  for (size_t i = 0; i < v.size(); ++i) s += (i ? ", " : "") + v[i];
  return s + ")";
}

TEST_F(DialogTest, HslReferenceStripAndOpening) {
  if (!OpenPhoto(200, 150)) GTEST_SKIP() << "ImageMagick is not installed";
  Logged<frmAdjustHSL> d;
  drive.When<frmAdjustHSL>([&](frmAdjustHSL& g) {
    EXPECT_EQ(g.QHead1.Caption(), "色相饱和度");
    EXPECT_EQ(g.cmbChanel.List(g.cmbChanel.ListIndex()), "全图");
    for (int16_t i = 0; i < 3; ++i) EXPECT_EQ(g.qmsStyle(i).Value(), 0);
    EXPECT_EQ(d.Take(), Strings{"调整色相(0, 0, 0)"});
    // The circle: magenta at the left, red at 42 (hue 0 at i = 60, 0.7 x 60),
    // then a sextant every 42 pixels.
    const struct {
      int x;
      uint32_t rgb;
    } marks[] = {{0, 0xFF00FF}, {42, 0xFF0000}, {84, 0xFFFF00}, {126, 0x00FF00},
                 {168, 0x00FFFF}, {210, 0x0000FF}};
    for (const auto& m : marks) EXPECT_EQ(StripAt(g.picHSL, m.x), m.rgb) << m.x;
    // Every column is filled, top to bottom, and the two strips are the same.
    for (int x = 0; x < frmAdjustHSL::kStripWidth; ++x)
      for (int y : {0, 12}) {
        ASSERT_EQ(StripAt(g.picHSL, x, y), StripAt(g.picHSL, x, 6)) << x << "," << y;
        ASSERT_EQ(StripAt(g.picMyHSL, x, y), StripAt(g.picHSL, x, y)) << x << "," << y;
      }
    drive.Click(g.cmdCancel);
  });
  Open(d);
}

TEST_F(DialogTest, HslAdjustedStripFollowsTheSliders) {
  if (!OpenPhoto(120, 90)) GTEST_SKIP() << "ImageMagick is not installed";
  Logged<frmAdjustHSL> d;
  drive.When<frmAdjustHSL>([&](frmAdjustHSL& g) {
    d.Take();
    // Hue +60: where the upper strip is red the lower is yellow, and so on.
    g.qmsStyle(0).Value(60);
    for (auto [x, want] : {std::pair{42, 0xFFFF00u}, {84, 0x00FF00u}, {210, 0xFF00FFu}})
      EXPECT_EQ(StripAt(g.picMyHSL, x), want) << x;
    // A value set (not dragged) previews at once, with 1, 0, 0.
    EXPECT_EQ(d.Take(), Strings{"调整色相(1, 0, 0)"});
    // A drag: the strip and the stored value follow each step.
    const uint32_t before = StripAt(g.picMyHSL, 42);
    drive.MouseDown(g.qmsStyle(0).midS, 4, 4);
    for (int x = 8; x <= 20; x += 4) drive.MouseMove(g.qmsStyle(0).midS, x, 4);
    EXPECT_NE(g.qmsStyle(0).Value(), 60);
    EXPECT_EQ(g.HSLValues[0], g.qmsStyle(0).Value());
    EXPECT_NE(StripAt(g.picMyHSL, 42), before);
    drive.MouseUp(g.qmsStyle(0).midS, 20, 4);
    drive.Advance(250);
    d.Take();
    // Saturation -100: every hue at lightness 0.5 without saturation, grey.
    g.qmsStyle(1).Value(-100);
    for (int x : {0, 42, 100, 200, 251}) {
      const uint32_t c = StripAt(g.picMyHSL, x);
      EXPECT_EQ(c >> 16, c >> 8 & 0xFF) << x;
      EXPECT_EQ(c >> 16, c & 0xFF) << x;
      EXPECT_NEAR(static_cast<int>(c & 0xFF), 128, 1) << x;
    }
    // Redrawing gives the same pixels every time.
    std::vector<uint32_t> once;
    for (int x = 0; x < 252; ++x) once.push_back(StripAt(g.picMyHSL, x));
    g.RedrawAdjustedStrip();
    for (int x = 0; x < 252; ++x) ASSERT_EQ(StripAt(g.picMyHSL, x), once[static_cast<size_t>(x)]) << x;
    drive.Click(g.cmdCancel);
  });
  Open(d);
}

TEST_F(DialogTest, HslRangesAndTheTwoValueLists) {
  if (!OpenPhoto(120, 90)) GTEST_SKIP() << "ImageMagick is not installed";
  Logged<frmAdjustHSL> d;
  drive.When<frmAdjustHSL>([&](frmAdjustHSL& g) {
    d.Take();
    // Hue +30 on the reds only: 21 values, 0.5 at the reds' hue.
    g.cmbChanel.ListIndex(1);
    g.qmsStyle(0).Value(30);
    EXPECT_EQ(d.Take(), Strings{Hsl21({{3, "0.5"}})});
    // Hue -30 on the yellows as well.
    g.cmbChanel.ListIndex(2);
    g.qmsStyle(0).Value(-30);
    // The switch moved the hue slider from 30 to 0: that previews the stored
    // values at once; then the new yellow value.
    EXPECT_EQ(d.Take(), (Strings{Hsl21({{3, "0.5"}}), Hsl21({{3, "0.5"}, {6, "-0.5"}})}));
    // Back to the whole image: its value (0) on show, the yellow value kept.
    g.cmbChanel.ListIndex(0);
    EXPECT_EQ(g.qmsStyle(0).Value(), 0);
    EXPECT_EQ(g.txtStyle(0).Text(), "0");
    EXPECT_EQ(g.HSLValues[2], -30);
    g.cmbChanel.ListIndex(2);
    EXPECT_EQ(g.qmsStyle(0).Value(), -30);
    // Switching rows previews the stored values again: the image does not change.
    for (const std::string& r : d.Take()) EXPECT_EQ(r, Hsl21({{3, "0.5"}, {6, "-0.5"}}));
    // Limits and the step buttons at them.
    const struct {
      int16_t slider;
      int set, want;
    } limits[] = {{0, 250, 180}, {0, -250, -180}, {1, 101, 100}, {2, -300, -100}};
    for (const auto& l : limits) {
      g.qmsStyle(l.slider).Value(l.set);
      EXPECT_EQ(g.qmsStyle(l.slider).Value(), l.want);
    }
    drive.Advance(250);
    d.Take();
    drive.Click(g.btnNumber(0));  // hue down at -180
    drive.Advance(250);
    EXPECT_EQ(g.qmsStyle(0).Value(), -180);
    EXPECT_TRUE(d.Take().empty());
    drive.Click(g.cmdCancel);
  });
  Open(d);
}

TEST_F(DialogTest, HslResetAndOkBytes) {
  if (!OpenPhoto(300, 200)) GTEST_SKIP() << "ImageMagick is not installed";
  cDIBFilter e;
  {
    Logged<frmAdjustHSL> d;
    drive.When<frmAdjustHSL>([&](frmAdjustHSL& g) {
      g.qmsStyle(1).Value(40);
      g.cmbChanel.ListIndex(4);
      g.qmsStyle(2).Value(-30);
      drive.Click(g.cmdZoomIn);
      d.Take();
      drive.Click(g.cmdReset);
      EXPECT_EQ(d.Take().back(), "调整色相(0, 0, 0)");
      EXPECT_EQ(g.cmbChanel.ListIndex(), 0);
      EXPECT_EQ(g.HSLValues, (std::array<int32_t, 21>{}));
      EXPECT_EQ(g.qCanvasSimple1.ZoomScale(), g.FitScale);
      drive.Click(g.cmdCancel);
    });
    Open(d);
  }
  const struct {
    const char* what;
    int16_t row;
    int hue, sat, light;
  } cases[] = {{"whole image", 0, 60, -25, 10}, {"blues", 5, -90, 30, 0}};
  for (const auto& c : cases) {
    cDIB want;
    ASSERT_TRUE(Document().CloneDIB(want));
    frmAdjustHSL d;
    drive.When<frmAdjustHSL>([&](frmAdjustHSL& g) {
      g.cmbChanel.ListIndex(c.row);
      g.qmsStyle(0).Value(c.hue);
      g.qmsStyle(1).Value(c.sat);
      g.qmsStyle(2).Value(c.light);
      drive.Click(g.cmdOK);
    });
    Open(d);
    const float h = static_cast<float>(c.hue / 60.0), s = static_cast<float>(c.sat / 100.0),
                l = static_cast<float>(c.light / 100.0);
    if (c.row == 0) ASSERT_TRUE(e.调整色相(want, h, s, l));
    else ASSERT_TRUE(e.调整色相_多通道(want, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, h, s, l, 0, 0, 0));
    EXPECT_TRUE(SameBytes(Document(), want)) << c.what;
  }
}

}  // namespace
}  // namespace dlgtest
