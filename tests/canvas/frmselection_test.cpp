// The selection amount dialog: its load, the slider and text box following
// each other only away from the text box's focus, the step buttons at the
// limits, and what OK, Cancel and the close box leave in the program-wide
// amount and accepted flag.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "Controls/shared/MdlMain.h"
#include "canvas/frmSelection.h"
#include "platform/backend/backend.h"
#include "platform/backend/test_input.h"
#include "platform/kernel/clock.h"
#include "platform/runtime/form.h"
#include "tests/support/runtime/form_driver.h"

using namespace plat;
using namespace plat::rt;

namespace {

class SelectionTest : public formtest::FormTest {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    MdlMain::SelectionAmount = 0;
    MdlMain::DialogAccepted = true;
  }
  void TearDown() override {
    FormTest::TearDown();
    MdlMain::SelectionAmount = 0;
    MdlMain::DialogAccepted = false;
  }
  std::unique_ptr<frmSelection> Open(int32_t amount) {
    MdlMain::SelectionAmount = amount;
    auto f = std::make_unique<frmSelection>();
    // As the opener does: load, name the action, show.
    rt::Load(*f);
    f->lblSelection.Caption("扩展");
    f->Show();
    test::Pump();
    return f;
  }
  void ClickButton(QButtonXP& b) { drive.Click(b); }
};

TEST_F(SelectionTest, OpeningShowsTheStoredAmountAndOkStoresTheSlider) {
  const struct {
    int32_t stored, shown;
  } cases[] = {{0, 1}, {7, 7}, {10, 10}, {25, 10}};
  for (const auto& c : cases) {
    auto f = Open(c.stored);
    EXPECT_FALSE(MdlMain::DialogAccepted);
    EXPECT_EQ(f->lblSelection.Caption(), "扩展");  // the opener's caption
    EXPECT_EQ(f->qmsSelection.Value(), c.shown) << c.stored;
    EXPECT_EQ(f->txtSelection.Text(), std::to_string(c.shown)) << c.stored;
    if (c.stored == 7) formtest::FormDriver::Capture(*f, "selection_dialog.png");
    ClickButton(f->cmdOK);
    EXPECT_TRUE(MdlMain::DialogAccepted);
    EXPECT_EQ(MdlMain::SelectionAmount, c.shown);
    EXPECT_FALSE(f->IsLoaded());
  }
}

TEST_F(SelectionTest, CancelAndCloseBoxLeaveTheAmount) {
  for (int way = 0; way < 2; ++way) {
    auto f = Open(4);
    f->qmsSelection.SetFocus();  // the text box had the first focus
    f->qmsSelection.Value(9);
    EXPECT_EQ(f->txtSelection.Text(), "9");  // the text box has no focus: it follows
    if (way == 0) {
      ClickButton(f->cmdCancel);
    } else {
      RECT r = f->QHead1.CloseRect();
      test::Click(f->QHead1.hWnd(), (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    EXPECT_FALSE(f->IsLoaded()) << way;
    EXPECT_FALSE(MdlMain::DialogAccepted);
    EXPECT_EQ(MdlMain::SelectionAmount, 4);
  }
}

TEST_F(SelectionTest, TypedNumbersReachTheSliderWithinItsLimits) {
  auto f = Open(3);
  f->txtSelection.txtMain.SetFocus();
  test::Pump();
  ASSERT_TRUE(f->TextFocus());
  f->txtSelection.txtMain.Text("");
  test::Type("15");
  EXPECT_EQ(f->qmsSelection.Value(), 10);
  // The slider moved while the text box has the focus: the text stays.
  const std::string typed = f->txtSelection.Text();
  f->qmsSelection.Value(4);
  EXPECT_EQ(f->txtSelection.Text(), typed);
  // Once the focus has left, the text follows the slider again.
  f->qmsSelection.SetFocus();
  test::Pump();
  EXPECT_FALSE(f->TextFocus());
  f->qmsSelection.Value(6);
  EXPECT_EQ(f->txtSelection.Text(), "6");
  // Text that is no number counts as 0, which the slider makes 1.
  f->txtSelection.txtMain.SetFocus();
  test::Pump();
  f->txtSelection.txtMain.Text("abc");
  EXPECT_EQ(f->qmsSelection.Value(), 1);
}

TEST_F(SelectionTest, StepButtonsStopAtTheLimits) {
  const struct {
    int32_t start;
    int button;
    int32_t after;
  } cases[] = {{1, 0, 1}, {10, 1, 10}, {5, 0, 4}, {5, 1, 6}};
  for (const auto& c : cases) {
    auto f = Open(c.start);
    ClickButton(f->btnNumber(static_cast<int16_t>(c.button)));
    EXPECT_EQ(f->qmsSelection.Value(), c.after) << c.start << " " << c.button;
    ClickButton(f->cmdOK);
    EXPECT_EQ(MdlMain::SelectionAmount, c.after);
  }
}

// By the keyboard: the amount box has the focus, typed digits replace its
// text, Enter is OK and Esc is Cancel.
TEST_F(SelectionTest, EnterTakesTheTypedAmountAndEscLeavesIt) {
  auto f = Open(4);
  EXPECT_EQ(GetFocus(), f->txtSelection.txtMain.hWnd());
  test::Type("6");
  test::KeyPress(VK_RETURN);
  EXPECT_FALSE(f->IsLoaded());
  EXPECT_TRUE(MdlMain::DialogAccepted);
  EXPECT_EQ(MdlMain::SelectionAmount, 6);
  auto g = Open(4);
  test::Type("8");
  test::KeyPress(VK_ESCAPE);
  EXPECT_FALSE(g->IsLoaded());
  EXPECT_FALSE(MdlMain::DialogAccepted);
  EXPECT_EQ(MdlMain::SelectionAmount, 4);
}

}  // namespace
