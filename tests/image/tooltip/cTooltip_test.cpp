// cTooltip over the tooltip window class: delays clamped, the width applied
// at creation or at once, centred tips, messages without a window.
#include <gtest/gtest.h>

#include "image/tooltip/cTooltip.h"
#include "platform/backend/backend.h"
#include "platform/backend/test_input.h"
#include "platform/kernel/clock.h"

using namespace plat;

namespace {

class Tooltip : public ::testing::Test {
 protected:
  // The fake clock starts the tooltip timers at a fixed time, so the tests move time only through
  // AdvanceClock. The parent is activated and pumped so the tip sees an active window.
  void SetUp() override {
    ASSERT_TRUE(backend::Start());
    clock = std::make_unique<test::FakeClock>(100000);
    parent = CreateWindowEx(0, "Static", "", WS_POPUP | WS_VISIBLE | SS_NOTIFY, 100, 100, 300, 200, HWND(), HMENU(),
                            HINSTANCE(), nullptr);
    control = CreateWindowEx(0, "Button", "按钮", WS_CHILD | WS_VISIBLE, 50, 40, 100, 30, parent, HMENU(1u),
                             HINSTANCE(), nullptr);
    SetActiveWindow(parent);
    test::Pump();
  }
  // Destroying the parent also destroys its child controls. Clearing pointer hover before the
  // clock goes stops a later test from inheriting hover state.
  void TearDown() override {
    DestroyWindow(parent);
    test::MouseLeaveAll();
    test::Pump();
    clock.reset();
  }
  std::unique_ptr<test::FakeClock> clock;
  HWND parent, control;
};

TEST_F(Tooltip, DelaysAreClampedAndTheWidthFollows) {
  cTooltip tip;
  // Nothing to talk to yet: no effect, no failure.
  EXPECT_EQ(tip.DelayTime(), 0);
  tip.MaxWidth(250);  // applied when Create runs
  tip.Create(parent);
  ASSERT_TRUE(IsWindow(tip.mTipHwnd));
  char cls[32];
  GetClassName(tip.mTipHwnd, cls, sizeof cls);
  EXPECT_STREQ(cls, "tooltips_class32");
  // Both of the two lowest style bits are set on the created tip window.
  EXPECT_EQ(GetWindowLong(tip.mTipHwnd, GWL_STYLE) & 3, 3);
  EXPECT_TRUE(GetWindowLong(tip.mTipHwnd, GWL_EXSTYLE) & WS_EX_TOPMOST);
  EXPECT_EQ(SendMessage(tip.mTipHwnd, TTM_GETMAXTIPWIDTH, 0, 0), 250);
  tip.MaxWidth(120);  // sent at once
  EXPECT_EQ(SendMessage(tip.mTipHwnd, TTM_GETMAXTIPWIDTH, 0, 0), 120);
  EXPECT_EQ(tip.MaxWidth(), 120);
  tip.DelayTime(40000);
  // Delays are clamped to 0 through 32767, so 40000 reads back as 32767 and -5 as 0.
  EXPECT_EQ(tip.DelayTime(), 32767);
  tip.DelayTime(-5);
  EXPECT_EQ(tip.DelayTime(), 0);
  tip.VisibleTime(1500);
  EXPECT_EQ(tip.VisibleTime(), 1500);
  HWND h = tip.mTipHwnd;
  tip.Destroy();
  EXPECT_FALSE(IsWindow(h));
  EXPECT_EQ(tip.mTipHwnd, h);  // the handle stays; messages to it do nothing
  tip.DelayTime(10);
  // After Destroy, messages to the dead handle do nothing, so the set has no effect and the getter
  // reports 0.
  EXPECT_EQ(tip.DelayTime(), 0);
}

TEST_F(Tooltip, CentredTipUnderTheControl) {
  cTooltip tip;
  tip.Create(parent);
  tip.AddControl(control, "居中的提示", true);
  tip.DelayTime(100);
  // The pointer rests on the control and the clock moves 150 past the 100 delay, so the tip shows.
  test::MouseMove(control, 20, 10);
  test::AdvanceClock(150);
  ASSERT_TRUE(IsWindowVisible(tip.mTipHwnd));
  RECT c, t;
  GetWindowRect(control, &c);
  GetWindowRect(tip.mTipHwnd, &t);
  // A one-pixel tolerance covers integer halving of odd widths.
  EXPECT_NEAR((t.left + t.right) / 2, (c.left + c.right) / 2, 1);
  EXPECT_GE(t.top, c.bottom);
  // Without centring the tip hangs below the pointer.
  cTooltip other;
  other.Create(parent);
  HWND second = CreateWindowEx(0, "Button", "二", WS_CHILD | WS_VISIBLE, 200, 40, 60, 30, parent, HMENU(2u), HINSTANCE(),
                               nullptr);
  other.AddControl(second, "提示");
  other.DelayTime(100);
  test::MouseMove(second, 5, 5);
  test::AdvanceClock(150);
  ASSERT_TRUE(IsWindowVisible(other.mTipHwnd));
  POINT p{5, 5};
  ClientToScreen(second, &p);
  GetWindowRect(other.mTipHwnd, &t);
  // The tip's left edge sits at the pointer's screen x and its top lies below the pointer.
  EXPECT_EQ(t.left, p.x);
  EXPECT_GT(t.top, p.y);
}

}  // namespace
