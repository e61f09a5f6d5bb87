// The diffuse glow dialog over the main window's photo: the background
// colour read once at opening and passed to every preview and to OK, the
// four rows' ranges (the clearing amount down to -255).
#include <gtest/gtest.h>

#include "dialogs/effects/params/frmGlow.h"
#include "filters/frame/cDIBFilter.h"
#include "tests/dialogs/adjust/dialog_fixture.h"

using namespace plat;
using namespace plat::rt;
using Log = std::vector<std::string>;

namespace dlgtest {
namespace {

TEST_F(DialogTest, GlowUsesTheBackgroundColourOfItsOpening) {
  if (!OpenPhoto(160, 120)) GTEST_SKIP() << "ImageMagick is not installed";
  f->picColor(1).Color(0x0000FF);  // red
  cDIB before;
  ASSERT_TRUE(Document().CloneDIB(before));
  Logged<frmGlow> d;
  d.BackgroundPad = &f->picColor(1);
  drive.When<frmGlow>([&](frmGlow& g) {
    EXPECT_EQ(d.Take(), Log{"扩散亮光(5, 100, -128, 3, 255)"});
    EXPECT_EQ(g.QHead1.Caption(), "扩散高光");
    EXPECT_EQ(g.GlowColor, 0x0000FFu);
    EXPECT_FALSE(f->Enabled());
    drive.Advance(400);
    // Read once: a later change of the pad does not reach the dialog.
    f->picColor(1).Color(0xFF0000);
    g.qmsStyle(0).Value(20);
    g.qmsStyle(1).Value(150);
    g.qmsStyle(3).Value(7);
    EXPECT_EQ(d.Take(), (Log{"扩散亮光(20, 100, -128, 3, 255)", "扩散亮光(20, 150, -128, 3, 255)",
                             "扩散亮光(20, 150, -128, 7, 255)"}));
    drive.Click(g.cmdZoomIn);
    drive.Click(g.cmdReset);
    EXPECT_EQ(d.Take(), Log{"扩散亮光(5, 100, -128, 3, 255)"});
    drive.Advance(400);
    d.Take();
    g.qmsStyle(0).Value(20);
    g.qmsStyle(2).Value(-40);
    drive.Click(g.cmdOK);
  });
  Open(d);
  EXPECT_FALSE(d.IsLoaded());
  EXPECT_TRUE(f->Enabled());
  cDIB want;
  ASSERT_TRUE(before.CloneDIB(want));
  cDIBFilter e;
  ASSERT_TRUE(e.扩散亮光(want, 20, 100, -40, 3, 0x0000FF));
  EXPECT_FALSE(SameBytes(want, before));
  EXPECT_TRUE(SameBytes(Document(), want));
}

// Each row's step buttons stop at its ends; the clearing amount runs
// through negative values and its box shows the sign.
TEST_F(DialogTest, GlowRowsStopAtTheirEnds) {
  if (!OpenPhoto(120, 90)) GTEST_SKIP() << "ImageMagick is not installed";
  struct Case {
    int16_t row;
    int32_t start;
    int16_t up;  // 1: the up button
    int32_t after;
    const char* text;
  };
  const Case cases[] = {{0, 1, 0, 0, "0"},           {0, 0, 0, 0, "0"},         {0, 50, 1, 50, "50"},
                        {1, 26, 0, 25, "25"},        {1, 200, 1, 200, "200"},   {2, -254, 0, -255, "-255"},
                        {2, -255, 0, -255, "-255"},  {2, -1, 1, 0, "0"},        {2, 255, 1, 255, "255"},
                        {3, 1, 0, 1, "1"},           {3, 10, 1, 10, "10"}};
  frmGlow d;
  drive.When<frmGlow>([&](frmGlow& g) {
    for (const Case& c : cases) {
      g.qmsStyle(c.row).Value(c.start);
      drive.Click(g.btnNumber(static_cast<int16_t>(2 * c.row + c.up)));
      EXPECT_EQ(g.qmsStyle(c.row).Value(), c.after) << c.row << " " << c.start;
      EXPECT_EQ(g.txtStyle(c.row).Text(), c.text) << c.row << " " << c.start;
    }
    drive.Click(g.cmdCancel);
  });
  Open(d);
}

TEST_F(DialogTest, PictureOfTheGlowDialogOverAPhoto) {
  if (!OpenPhoto(640, 480)) GTEST_SKIP() << "ImageMagick is not installed";
  f->picColor(1).Color(0x40C0FF);
  frmGlow d;
  d.BackgroundPad = &f->picColor(1);
  std::string shot;
  drive.When<frmGlow>([&](frmGlow& g) {
    g.qmsStyle(0).Value(12);
    shot = formtest::FormDriver::Capture(g, "dialog_glow.png");
    drive.Click(g.cmdCancel);
  });
  Open(d);
  EXPECT_FALSE(shot.empty());
}

}  // namespace
}  // namespace dlgtest
