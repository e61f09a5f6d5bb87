// The fragment dialog over the main window's photo: its three rows in the
// member's order, their ends, a rotation of 360 passed as it stands.
#include <gtest/gtest.h>

#include "dialogs/effects/params/frmFragment.h"
#include "filters/frame/cDIBFilter.h"
#include "tests/dialogs/adjust/dialog_fixture.h"

using namespace plat;
using namespace plat::rt;
using Log = std::vector<std::string>;

namespace dlgtest {
namespace {

TEST_F(DialogTest, FragmentPreviewsAndAppliesCountDistanceRotation) {
  if (!OpenPhoto(160, 120)) GTEST_SKIP() << "ImageMagick is not installed";
  cDIB before;
  ASSERT_TRUE(Document().CloneDIB(before));
  Logged<frmFragment> d;
  drive.When<frmFragment>([&](frmFragment& g) {
    // The design values are the defaults: one preview.
    EXPECT_EQ(d.Take(), Log{"Fragment(4, 8, 0)"});
    EXPECT_EQ(g.QHead1.Caption(), "碎片");
    EXPECT_FALSE(f->Enabled());
    // The rotation stands at 0, the pending value the frame starts with:
    // the first tick previews once more.
    drive.Advance(400);
    EXPECT_EQ(d.Take(), Log{"Fragment(4, 8, 0)"});
    g.qmsStyle(0).Value(6);
    g.qmsStyle(1).Value(12);
    g.qmsStyle(2).Value(360);
    EXPECT_EQ(d.Take(), (Log{"Fragment(6, 8, 0)", "Fragment(6, 12, 0)", "Fragment(6, 12, 360)"}));
    // Step buttons at the ends write nothing and preview nothing.
    struct End {
      int16_t row, up;
      int32_t value;
    };
    for (const End e : {End{0, 0, 2}, End{0, 1, 50}, End{1, 0, 0}, End{1, 1, 100}, End{2, 0, 0}, End{2, 1, 360}}) {
      g.qmsStyle(e.row).Value(e.value);
      drive.Advance(400);
      d.Take();
      drive.Click(g.btnNumber(static_cast<int16_t>(2 * e.row + e.up)));
      EXPECT_EQ(g.qmsStyle(e.row).Value(), e.value) << e.row;
      EXPECT_EQ(d.Take(), Log{}) << e.row;
    }
    drive.Click(g.cmdReset);
    EXPECT_EQ(d.Take(), Log{"Fragment(4, 8, 0)"});
    g.qmsStyle(0).Value(5);
    g.qmsStyle(1).Value(20);
    g.qmsStyle(2).Value(360);
    drive.Click(g.cmdOK);
  });
  Open(d);
  EXPECT_FALSE(d.IsLoaded());
  EXPECT_TRUE(f->Enabled());
  cDIB want;
  ASSERT_TRUE(before.CloneDIB(want));
  cDIBFilter e;
  ASSERT_TRUE(e.Fragment(want, 5, 20, 360));
  EXPECT_FALSE(SameBytes(want, before));
  EXPECT_TRUE(SameBytes(Document(), want));
}

TEST_F(DialogTest, PictureOfTheFragmentDialogOverAPhoto) {
  if (!OpenPhoto(640, 480)) GTEST_SKIP() << "ImageMagick is not installed";
  frmFragment d;
  std::string shot;
  drive.When<frmFragment>([&](frmFragment& g) {
    g.qmsStyle(1).Value(16);
    g.qmsStyle(2).Value(45);
    shot = formtest::FormDriver::Capture(g, "dialog_fragment.png");
    drive.Click(g.cmdCancel);
  });
  Open(d);
  EXPECT_FALSE(shot.empty());
}

}  // namespace
}  // namespace dlgtest
