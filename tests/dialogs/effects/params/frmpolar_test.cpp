// The polar coordinates dialog over the main window's photo: the two
// directions previewing at once, Reset back to the first, OK by the mode.
#include <gtest/gtest.h>

#include "dialogs/effects/params/frmPolar.h"
#include "filters/frame/cDIBFilter.h"
#include "platform/user/user.h"
#include "tests/dialogs/adjust/dialog_fixture.h"

using namespace plat;
using namespace plat::rt;
using Log = std::vector<std::string>;

namespace dlgtest {
namespace {

TEST_F(DialogTest, PolarDirectionsPreviewAtOnceAndOkAppliesTheChosenOne) {
  if (!OpenPhoto(160, 120)) GTEST_SKIP() << "ImageMagick is not installed";
  for (const int32_t mode : {0, 1}) {
    SCOPED_TRACE(mode);
    cDIB before;
    ASSERT_TRUE(Document().CloneDIB(before));
    Logged<frmPolar> d;
    drive.When<frmPolar>([&](frmPolar& g) {
      // Selecting the first option previews, then the frame once more.
      EXPECT_EQ(d.Take(), (Log{"极坐标_双线性插值(0)", "极坐标_双线性插值(0)"}));
      EXPECT_TRUE(g.optMode(0).Value());
      EXPECT_EQ(g.QHead1.Caption(), "极坐标");
      EXPECT_TRUE(f->Enabled());  // the main window stays enabled
      drive.Click(g.optMode(1));
      EXPECT_EQ(d.Take(), Log{"极坐标_双线性插值(1)"});
      // Reset selects the first again: one preview through its click.
      drive.Click(g.cmdReset);
      EXPECT_TRUE(g.optMode(0).Value());
      EXPECT_EQ(d.Take(), Log{"极坐标_双线性插值(0)"});
      // Reset on the first only returns to the fit step.
      drive.Click(g.cmdZoomIn);
      EXPECT_NE(g.qCanvasSimple1.ZoomScale(), g.FitScale);
      drive.Click(g.cmdReset);
      EXPECT_EQ(d.Take(), Log{});
      EXPECT_EQ(g.ZoomIndex, g.ZoomUBound());
      EXPECT_EQ(g.qCanvasSimple1.ZoomScale(), g.FitScale);
      if (mode == 1) drive.Click(g.optMode(1));
      drive.Click(g.cmdOK);
    });
    Open(d);
    EXPECT_FALSE(d.IsLoaded());
    EXPECT_TRUE(f->Enabled());
    cDIB want;
    ASSERT_TRUE(before.CloneDIB(want));
    cDIBFilter e;
    ASSERT_TRUE(e.极坐标_双线性插值(want, mode));
    EXPECT_FALSE(SameBytes(want, before));
    EXPECT_TRUE(SameBytes(Document(), want));
  }
}

// Arrows move between the two options (each previewing); Esc, the close
// box and Cancel leave the image.
TEST_F(DialogTest, PolarByKeysAndClosingWithoutOk) {
  if (!OpenPhoto(160, 120)) GTEST_SKIP() << "ImageMagick is not installed";
  cDIB before;
  ASSERT_TRUE(Document().CloneDIB(before));
  for (int way = 0; way < 3; ++way) {
    Logged<frmPolar> d;
    drive.When<frmPolar>([&](frmPolar& g) {
      d.Take();
      for (int i = 0; i < 40 && GetFocus() != g.optMode(0).hWnd(); ++i) drive.Tab();
      ASSERT_EQ(GetFocus(), g.optMode(0).hWnd());
      drive.Key(VK_RIGHT);
      EXPECT_TRUE(g.optMode(1).Value());
      drive.Key(VK_RIGHT);
      EXPECT_TRUE(g.optMode(0).Value());
      drive.Key(VK_LEFT);
      EXPECT_EQ(d.Take(), (Log{"极坐标_双线性插值(1)", "极坐标_双线性插值(0)", "极坐标_双线性插值(1)"}));
      if (way == 0) {
        drive.Esc();
      } else if (way == 1) {
        const RECT r = g.QHead1.CloseRect();
        drive.Click(g.QHead1, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
      } else {
        drive.Click(g.cmdCancel);
      }
    });
    Open(d);
    EXPECT_FALSE(d.IsLoaded()) << way;
    EXPECT_TRUE(SameBytes(Document(), before)) << way;
  }
}

TEST_F(DialogTest, PictureOfThePolarDialogOverAPhoto) {
  if (!OpenPhoto(640, 480)) GTEST_SKIP() << "ImageMagick is not installed";
  frmPolar d;
  std::string shot;
  drive.When<frmPolar>([&](frmPolar& g) {
    drive.Click(g.optMode(1));
    shot = formtest::FormDriver::Capture(g, "dialog_polar.png");
    drive.Click(g.cmdCancel);
  });
  Open(d);
  EXPECT_FALSE(shot.empty());
}

}  // namespace
}  // namespace dlgtest
