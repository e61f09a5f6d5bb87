// The rotate dialog opened from the rotate menu: the one-degree steps wrap
// into 0..360, a typed angle previews at once, a dragged needle 200 ms after
// it stops and again at release; OK rotates the whole image onto the
// background colour and reports acceptance only when it did.
#include <gtest/gtest.h>

#include <cmath>

#include "dialogs/effects/geometry/frmRotate.h"
#include "tests/dialogs/effects/geometry/geometry_fixture.h"

using namespace plat;
using namespace plat::rt;

namespace geotest {
namespace {

class RotateTest : public GeometryTest {
 protected:
  RotateTest() : clock(std::make_unique<plat::test::FakeClock>(100000)) {}
  std::unique_ptr<plat::test::FakeClock> clock;
};

TEST_F(RotateTest, StepsWrapIntoTheCircle) {
  struct Case {
    float from;
    int16_t button;  // 0 minus, 1 plus
    float want;
    const char* text;
  };
  const Case cases[] = {{360, 1, 1, "1"}, {0, 0, 359, "359"}, {359, 1, 360, "360"}, {10.25f, 0, 9.25f, "9.25"},
                        {0.5f, 0, 359.5f, "359.5"}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(frmRotate::StepAngle(c.from, c.button), c.want) << c.from;
  OpenDocument(40, 30, Ramp);
  drive.When<frmRotate>([&](frmRotate& d) {
    EXPECT_EQ(d.QHead1.Caption(), "旋转");
    EXPECT_EQ(d.txtStyle.Text(), "0");
    EXPECT_FLOAT_EQ(d.qCanvasRotate1.Angle(), 0);
    EXPECT_FALSE(f->Enabled());
    for (const Case& c : cases) {
      SCOPED_TRACE(c.text);
      d.QMacRadius1.Angle(c.from);
      drive.Click(d.btnNumber(c.button));
      EXPECT_FLOAT_EQ(d.QMacRadius1.Angle(), c.want);
      EXPECT_EQ(d.txtStyle.Text(), c.text);
      // A step renders at once.
      EXPECT_FLOAT_EQ(d.qCanvasRotate1.Angle(), c.want);
    }
    drive.Click(d.cmdCancel);
  });
  Click(Item("mnuImageRotate", 0));
  EXPECT_FALSE(MdlMain::DialogAccepted);
  EXPECT_EQ(Doc().Width(), 40);
  EXPECT_TRUE(f->Enabled());
}

TEST_F(RotateTest, TypedAngleAtOnceDraggedNeedleAfterItStops) {
  OpenDocument(40, 30, Ramp);
  f->picColor(1).Color(RGB(0, 255, 0));
  drive.When<frmRotate>([&](frmRotate& d) {
    EXPECT_EQ(d.RotateBackColor, RGB(0, 255, 0));
    EXPECT_EQ(d.qCanvasRotate1.BackColorFill(), static_cast<int32_t>(RGB(0, 255, 0)));
    TypeInto(d.txtStyle, "30");
    EXPECT_FLOAT_EQ(d.QMacRadius1.Angle(), 30);
    EXPECT_FLOAT_EQ(d.qCanvasRotate1.Angle(), 30);
    // The needle: 0 points left of the centre, 90 up, 180 right (the centre
    // is at 30.5, so the pixels give a little less). The box shows the dial's
    // angle to two decimals at once, the preview follows 200 ms after the
    // needle stopped and at release.
    drive.MouseDown(d.QMacRadius1, 5, 30);
    drive.MouseMove(d.QMacRadius1, 30, 5);
    const float up = d.QMacRadius1.Angle();
    EXPECT_NEAR(up, 90, 1.5);
    EXPECT_EQ(d.txtStyle.Text(), mNumText::Text(std::round(up * 100.0) / 100));
    EXPECT_FLOAT_EQ(d.qCanvasRotate1.Angle(), 30) << "not while the needle moves";
    drive.Advance(100);
    EXPECT_FLOAT_EQ(d.qCanvasRotate1.Angle(), 30);
    drive.Advance(150);
    EXPECT_NEAR(d.qCanvasRotate1.Angle(), up, 0.005) << "200 ms after it stopped";
    drive.MouseMove(d.QMacRadius1, 56, 30);
    drive.MouseUp(d.QMacRadius1, 56, 30);
    const float right = d.QMacRadius1.Angle();
    EXPECT_NEAR(right, 180, 1.5);
    EXPECT_NEAR(d.qCanvasRotate1.Angle(), right, 0.005) << "at release";
    // Reset: 0 again, the background read again.
    drive.Click(d.cmdReset);
    EXPECT_FLOAT_EQ(d.QMacRadius1.Angle(), 0);
    EXPECT_EQ(d.txtStyle.Text(), "0");
    EXPECT_FLOAT_EQ(d.qCanvasRotate1.Angle(), 0);
    formtest::FormDriver::Capture(d, "rotate.png");
    drive.Esc();
  });
  Click(Item("mnuImageRotate", 0));
  EXPECT_EQ(Doc().Width(), 40);
}

// 90 degrees clockwise: the old bottom-left corner comes to the top left; 45
// degrees leaves the corners in the background colour. The next command then
// covers the whole image.
TEST_F(RotateTest, OkRotatesTheWholeImageAndReportsAcceptance) {
  struct Case {
    const char* angle;
    int w, h;
  };
  const Case cases[] = {{"90", 30, 40}, {"45", 49, 49}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    OpenDocument(40, 30, Ramp);
    f->picColor(1).Color(RGB(0, 255, 0));
    Select(5, 5, 9, 9);
    drive.When<frmRotate>([&](frmRotate& d) {
      TypeInto(d.txtStyle, c.angle);
      drive.Enter();
    });
    Click(Item("mnuImageRotate", 0));
    EXPECT_TRUE(MdlMain::DialogAccepted);
    EXPECT_NEAR(Doc().Width(), c.w, 1);
    EXPECT_NEAR(Doc().Height(), c.h, 1);
    if (c.w == 30) EXPECT_EQ(Pixel(Doc(), 0, 0), Ramp(0, 29));
    else EXPECT_EQ(Pixel(Doc(), 0, 0), 0x00FF00u);
    const uint32_t far = Pixel(Doc(), Doc().Width() - 1, Doc().Height() - 1);
    Click(Item("mnuColorInvert", 0));
    EXPECT_EQ(Pixel(Doc(), Doc().Width() - 1, Doc().Height() - 1), far ^ 0xFFFFFFu);
  }
}

TEST_F(RotateTest, ARefusedRotationIsReported) {
  OpenDocument(40, 30, [](int x, int) { return static_cast<uint32_t>(x); }, 8);
  const std::vector<uint32_t> before = AllPixels();
  const int32_t undo = f->m_UndoPos;
  formtest::BoxSeen seen;
  drive.When<frmRotate>([&](frmRotate& d) {
    drive.Click(d.btnNumber(1));
    drive.Click(d.cmdOK);
  });
  drive.AnswerBox(IDOK, &seen);
  Click(Item("mnuImageRotate", 0));
  EXPECT_EQ(seen.text, "无法旋转图像。");
  EXPECT_EQ(seen.title, "旋转");
  EXPECT_FALSE(MdlMain::DialogAccepted);
  EXPECT_EQ(AllPixels(), before);
  EXPECT_EQ(f->m_UndoPos, undo);
  EXPECT_TRUE(f->Enabled());
}

}  // namespace
}  // namespace geotest
