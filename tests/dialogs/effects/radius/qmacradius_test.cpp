// The angle dial driven by real mouse input on the offscreen platform:
// directions, Shift snapping, the event pairs, NumDigits, the square shape
// and the round window region.
#include "dialogs/effects/radius/QMacRadius.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/gdi/gdi_core.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/user/user.h"
#include "tests/support/runtime/form_driver.h"

using namespace plat;
using namespace plat::rt;

namespace {

using Log = std::vector<std::string>;

// The dial at (20, 20), 100 x 100: its centre is (50, 50) in its own pixels.
class DialForm : public Form {
 public:
  QMacRadius QMacRadius1, Wide, Tall;
  Log log;
  DialForm() : Form("frmDial", "ScaleMode = 3  BorderStyle = 0  BackColor = &HC0C0C0") {
    Layout(px(240, 140), {
        Row("QMacRadius1", QMacRadius1, px(20, 20, 100, 100), ""),
        Row("Wide", Wide, px(140, 20, 40, 30), ""),
        Row("Tall", Tall, px(190, 20, 30, 40), R"(NumDigits = Integer(2)  Radius = 1.5)"),
    });
    QMacRadius1.Events.RadiusChange = [this] { log.push_back("Change " + Deg()); };
    QMacRadius1.Events.RadiusChangeDone = [this] { log.push_back("Done " + Deg()); };
  }
  std::string Deg() const {
    char b[32];
    std::snprintf(b, sizeof b, "%g", static_cast<double>(QMacRadius1.Angle()));
    return b;
  }
};

class DialTest : public formtest::FormTest {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    f = &drive.Show(form);
    f->log.clear();
  }
  // Press and release at one point, Shift state held by the keys given.
  // Time passes first, so that presses at one place are no double click.
  void PressAt(int x, int y, std::initializer_list<int> keys = {}) {
    drive.Advance(1000);
    for (int k : keys) drive.KeyDown(k);
    drive.MouseDown(f->QMacRadius1, x, y);
    drive.MouseUp(f->QMacRadius1, x, y);
    for (int k : keys) drive.KeyUp(k);
  }
  DialForm form;
  DialForm* f = nullptr;
};

TEST_F(DialTest, PressTurnsTheNeedleZeroLeftClockwiseCentreUp) {
  struct Case {
    int x, y;
    float degrees;
  };
  // c = 50; a = atan((c - y) / (c - x)) by quarter: left 0, up 90, right 180, down 270.
  const Case cases[] = {
      {10, 50, 0},   {20, 20, 45},  {50, 10, 90},  {80, 20, 135}, {90, 50, 180},
      {80, 80, 225}, {50, 90, 270}, {20, 80, 315}, {50, 50, 90},  {57, 11, 100},  // 100.18 shown whole
  };
  QMacRadius& d = f->QMacRadius1;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
    d.Radius(c.degrees == 0 ? 1.0 : 0.0);  // a change is always due
    f->log.clear();
    PressAt(c.x, c.y);
    EXPECT_EQ(d.Angle(), c.degrees);
    const std::string deg = f->Deg();
    EXPECT_EQ(f->log, (Log{"Change " + deg, "Done " + deg}));
    EXPECT_FALSE(d.Dragging());
  }
  // The exact directions of the rays and the centre.
  EXPECT_DOUBLE_EQ(d.GetRadius(50, 50), QMacRadius::kPi / 2);
  EXPECT_DOUBLE_EQ(d.GetRadius(50, 90), 3 * QMacRadius::kPi / 2);
  EXPECT_DOUBLE_EQ(d.GetRadius(90, 50), QMacRadius::kPi);
}

TEST_F(DialTest, PressWithoutAChangeRaisesOnlyDone) {
  QMacRadius& d = f->QMacRadius1;
  PressAt(10, 50);  // 0 already
  EXPECT_EQ(f->log, (Log{"Done 0"}));
  // A direction within 0.0001 rad of the pointer's is kept as it is.
  d.Radius(0.00005);
  f->log.clear();
  PressAt(10, 50);
  EXPECT_EQ(d.Radius(), 0.00005);
  EXPECT_EQ(f->log, (Log{"Done 0"}));
  // Along one ray the direction changes once, at the press.
  d.Radius(1.0);
  f->log.clear();
  drive.Advance(1000);
  drive.MouseDown(d, 30, 50);
  drive.MouseMove(d, 20, 50);
  drive.MouseMove(d, 45, 50);
  drive.MouseUp(d, 45, 50);
  EXPECT_EQ(f->log, (Log{"Change 0", "Done 0"}));
}

TEST_F(DialTest, DragFollowsThePointerPastTheRimAndEndsOnce) {
  QMacRadius& d = f->QMacRadius1;
  drive.MouseDown(d, 10, 50);
  EXPECT_TRUE(d.Dragging());
  drive.MouseMove(d, 50, 10);
  drive.MouseMove(d, 110, 50);  // outside the disc and the control: captured
  EXPECT_EQ(d.Angle(), 180.0f);
  drive.MouseUp(d, 50, 95);
  EXPECT_EQ(f->log, (Log{"Change 90", "Change 180", "Change 270", "Done 270"}));
  // Moves after the release turn nothing.
  f->log.clear();
  drive.MouseMove(d, 10, 50);
  EXPECT_EQ(d.Angle(), 270.0f);
  EXPECT_TRUE(f->log.empty());
}

TEST_F(DialTest, OnlyShiftAloneSnapsTo45Degrees) {
  struct Case {
    int x, y;
    std::initializer_list<int> keys;
    float degrees;
  };
  // (57, 11) lies at 100.18 degrees, (65, 13) at 112.07, (66, 13) at 113.39.
  const Case cases[] = {
      {57, 11, {VK_SHIFT}, 90},
      {65, 13, {VK_SHIFT}, 90},
      {66, 13, {VK_SHIFT}, 135},
      {20, 80, {VK_SHIFT}, 315},
      {57, 11, {VK_CONTROL, VK_SHIFT}, 100},
      {57, 11, {VK_MENU, VK_SHIFT}, 100},
      {66, 13, {VK_CONTROL}, 113},
      {66, 13, {}, 113},
  };
  QMacRadius& d = f->QMacRadius1;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y) + " keys " + std::to_string(c.keys.size()));
    d.Radius(3.0);
    PressAt(c.x, c.y, c.keys);
    EXPECT_EQ(d.Angle(), c.degrees);
  }
  // A snapped direction is an exact multiple of 45 degrees.
  d.Radius(3.0);
  PressAt(57, 11, {VK_SHIFT});
  EXPECT_DOUBLE_EQ(d.Radius(), QMacRadius::kPi / 2);
}

TEST(DialSnap, HalvesGoToTheEvenStep) {
  struct Case {
    double in, out;
  };
  const Case cases[] = {{100, 90},     {112.5, 90},  {113, 135}, {22.5, 0},     {67.5, 90},
                        {157.5, 180},  {202.5, 180}, {247.5, 270}, {337.5, 360}, {359, 360}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    const double r = QMacRadius::SnapTo45(c.in / 180 * QMacRadius::kPi);
    EXPECT_NEAR(r * 180 / QMacRadius::kPi, c.out, 1e-9);
  }
}

TEST_F(DialTest, AngleRaisesOnlyDoneAndRadiusNothing) {
  QMacRadius& d = f->QMacRadius1;
  d.Angle(30);
  EXPECT_EQ(f->log, (Log{"Done 30"}));
  EXPECT_DOUBLE_EQ(d.Radius(), 30.0 / 180 * QMacRadius::kPi);
  f->log.clear();
  d.Radius(2.0);
  d.Radius(-7.5);  // a host's value is stored as it is
  EXPECT_TRUE(f->log.empty());
  EXPECT_EQ(d.Radius(), -7.5);
}

TEST_F(DialTest, NumDigitsRoundsWhatAngleReports) {
  struct Case {
    int16_t digits;
    double degrees;
    int16_t stored;
    float reported;
  };
  const Case cases[] = {
      {2, 33.333, 2, 33.33f},
      {0, 33.333, 0, 33.0f},
      {1, 33.333, 1, 33.3f},
      {0, 2.5, 0, 3.0f},  // the number format rounds halves away from zero
      {-5, 33.333, -1, static_cast<float>(33.333)},
      {-1, 0.1, -1, static_cast<float>(0.1)},
  };
  QMacRadius& d = f->QMacRadius1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.digits);
    d.NumDigits(c.digits);
    d.Radius(c.degrees / 180 * QMacRadius::kPi);
    EXPECT_EQ(d.NumDigits(), c.stored);
    EXPECT_EQ(d.Angle(), c.reported);
  }
  // Setting the value it has marks nothing.
  const size_t marks = d.ChangedProperties().size();
  d.NumDigits(-3);
  EXPECT_EQ(d.ChangedProperties().size(), marks);
}

TEST_F(DialTest, PlacedOblongItBecomesSquareByItsShorterSide) {
  EXPECT_EQ(f->Wide.Width(), 30.0f);
  EXPECT_EQ(f->Wide.Height(), 30.0f);
  EXPECT_EQ(f->Tall.Width(), 30.0f);
  EXPECT_EQ(f->Tall.Height(), 30.0f);
  // Read from its row: the digits and the direction.
  EXPECT_EQ(f->Tall.NumDigits(), 2);
  EXPECT_EQ(f->Tall.Radius(), 1.5);
  EXPECT_EQ(f->Tall.Angle(), 85.94f);  // 1.5 x 180 / pi = 85.9437
}

TEST_F(DialTest, OutsideTheDiscIsNotTheControl) {
  QMacRadius& d = f->QMacRadius1;
  HRGN r = CreateRectRgn(0, 0, 0, 0);
  ASSERT_NE(GetWindowRgn(d.hWnd(), r), 0);
  RECT box;
  GetRgnBox(r, &box);
  EXPECT_EQ(box.left, 0);
  EXPECT_EQ(box.top, 0);
  EXPECT_EQ(box.right, 100);
  EXPECT_EQ(box.bottom, 100);
  EXPECT_FALSE(PtInRegion(r, 1, 1));     // the corner
  EXPECT_FALSE(PtInRegion(r, 98, 98));
  EXPECT_TRUE(PtInRegion(r, 50, 1));     // the top of the rim
  EXPECT_TRUE(PtInRegion(r, 50, 50));
  DeleteObject(r);
  // A press in the corner reaches the form, not the dial.
  d.Radius(1.0);
  f->log.clear();
  drive.ClickAt(f->hWnd(), 20 + 2, 20 + 2);
  EXPECT_TRUE(f->log.empty());
  EXPECT_EQ(d.Radius(), 1.0);
  EXPECT_EQ(ChildWindowFromPoint(f->hWnd(), POINT{22, 22}), f->hWnd());
  EXPECT_EQ(ChildWindowFromPoint(f->hWnd(), POINT{70, 25}), d.hWnd());
  // Inside the disc the same press turns it (upper left: 45).
  drive.ClickAt(f->hWnd(), 20 + 20, 20 + 20);
  EXPECT_EQ(d.Angle(), 45.0f);
}

TEST_F(DialTest, FaceShowsDiscRimDotAndNeedle) {
  QMacRadius& d = f->QMacRadius1;
  d.Angle(0);
  const std::string path = formtest::FormDriver::Capture(*f, "qmacradius_left.png");
  EXPECT_FALSE(path.empty());
  HDC dc = d.hDC();
  // The centre dot, the disc, and the needle on the left ray (anti-aliased:
  // dark on its row).
  EXPECT_LT(GetRValue(GetPixel(dc, 50, 50)), 80);
  EXPECT_EQ(GetPixel(dc, 75, 30), RGB(240, 240, 240));
  EXPECT_LT(GetRValue(GetPixel(dc, 25, 50)), 200);
  EXPECT_EQ(GetPixel(dc, 50, 25), RGB(240, 240, 240));
  // Turned up, the left ray is clear and the upward one dark.
  d.Angle(90);
  EXPECT_EQ(GetPixel(dc, 25, 50), RGB(240, 240, 240));
  EXPECT_LT(GetRValue(GetPixel(dc, 50, 25)), 200);
  formtest::FormDriver::Capture(*f, "qmacradius_up.png");
  // Outside the disc the form shows through on the screen.
  HDC screen = GetDC(f->hWnd());
  EXPECT_EQ(GetPixel(screen, 21, 21), RGB(192, 192, 192));
  ReleaseDC(f->hWnd(), screen);
}

TEST_F(DialTest, OnlyChangedPropertiesAreSaved) {
  DesignHost host;
  QMacRadius d;
  host.Place(d, "QMacRadius1", RECT{0, 0, 60, 60});
  EXPECT_EQ(host.Save(d), "");
  d.NumDigits(1);
  d.BackColor(0x00C0C0C0);
  d.Radius(0.5);
  const std::string saved = host.Save(d);
  QMacRadius e;
  host.PlaceFrom(e, "QMacRadius2", RECT{0, 0, 60, 60}, saved);
  EXPECT_EQ(e.NumDigits(), 1);
  EXPECT_EQ(e.BackColor(), 0x00C0C0C0u);
  EXPECT_EQ(e.Radius(), 0.5);
}

}  // namespace
