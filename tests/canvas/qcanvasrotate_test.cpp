// The rotation preview: the fit with room for any angle, the engine's
// rotation of the reduced copy, and the checkerboard under 32-bit images.
#include <gtest/gtest.h>

#include <vector>

#include "canvas/qCanvasRotate.h"
#include "platform/backend/backend.h"
#include "platform/kernel/clock.h"
#include "platform/runtime/form.h"
#include "tests/support/runtime/form_driver.h"

namespace {

using namespace plat;
using namespace plat::rt;

class RotateForm : public Form {
 public:
  qCanvasRotate qCanvasRotate1;
  int finished = 0;
  explicit RotateForm(int side) : Form("frmRotate", "ScaleMode = 3  BorderStyle = 0") {
    Layout(px(side, side), {Row("qCanvasRotate1", qCanvasRotate1, px(0, 0, side, side), "")});
    qCanvasRotate1.Events.SetDIBFinish = [this] { ++finished; };
  }
};

using RotateTest = formtest::FormTest;

TEST_F(RotateTest, FitLeavesRoomForAnyAngle) {
  const struct { int side, W, H, bits, w, h; } cases[] = {
      {280, 400, 300, 24, 180, 135},  // D 500, k 100, room 180 x 180
      {280, 100, 50, 24, 100, 50},    // D 111, k 11, room 269: own size
      {40, 400, 400, 24, 28, 28},     // no room: 40 / sqrt 2 = 28.3
  };
  for (const auto& c : cases) {
    RotateForm f(c.side);
    f.Show();
    cDIB img;
    ASSERT_TRUE(img.Create(c.W, c.H, c.bits, 0x336699));
    f.qCanvasRotate1.SetDIB(img);
    EXPECT_EQ(f.qCanvasRotate1.ShownWidth(), c.w) << c.W << "x" << c.H;
    EXPECT_EQ(f.qCanvasRotate1.ShownHeight(), c.h) << c.W << "x" << c.H;
    EXPECT_EQ(f.finished, 1);
    f.Unload(5);
  }
}

TEST_F(RotateTest, AngleRotatesTheReducedCopyAndCentresIt) {
  RotateForm f(280);
  f.Show();
  cDIB img;
  ASSERT_TRUE(img.Create(400, 300, 24, 0x336699));
  qCanvasRotate& c = f.qCanvasRotate1;
  c.SetDIB(img);
  EXPECT_EQ(c.Rotated().Width(), 180);  // angle 0: unrotated
  EXPECT_EQ(c.OffsetX(), 50);
  c.BackColorFill(0x00FF00);
  c.Angle(45);
  // 180 x 135 turned by 45 degrees: (180 + 135) / sqrt 2 = 222.7, the
  // engine's bounding box 223 x 223, centred at (280 - 223) / 2 = 28.5 -> 28.
  EXPECT_EQ(c.Rotated().Width(), 223);
  EXPECT_EQ(c.Rotated().Height(), 223);
  EXPECT_EQ(c.OffsetX(), 28);
  EXPECT_EQ(c.OffsetY(), 28);
  // A corner shows the fill colour, the centre the picture.
  EXPECT_EQ(GetPixel(c.picPaint.hDC(), 1, 1), RGB(0, 255, 0));
  EXPECT_EQ(GetPixel(c.picPaint.hDC(), 111, 111), 0x336699u);
  // The source itself is untouched.
  EXPECT_EQ(img.Width(), 400);
  EXPECT_EQ(GetPixel(img.hdc(), 0, 0), 0x336699u);
}

TEST_F(RotateTest, EightBitSourcesStayUnrotatedAndCheckerboardStartsAtTheCorner) {
  RotateForm f(280);
  f.Show();
  qCanvasRotate& c = f.qCanvasRotate1;
  cDIB grey;
  ASSERT_TRUE(grey.Create(100, 50, 8, 0));
  c.SetDIB(grey);
  c.Angle(30);
  EXPECT_EQ(c.Rotated().Width(), 100);
  EXPECT_EQ(c.Rotated().Height(), 50);
  cDIB clear;
  ASSERT_TRUE(clear.Create(100, 50, 32));  // transparent
  c.SetDIB(clear);
  // Offset (90, 115) > 0, yet the squares line up with picPaint's corner.
  EXPECT_EQ(GetPixel(c.picPaint.hDC(), 0, 0), RGB(204, 204, 204));
  EXPECT_EQ(GetPixel(c.picPaint.hDC(), 8, 0), RGB(255, 255, 255));
  formtest::FormDriver::Capture(f, "qcanvasrotate_checker.png");
}

}  // namespace
