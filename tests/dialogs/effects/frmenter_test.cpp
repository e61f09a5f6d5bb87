// Enter and Esc in the parameter dialogs opened from the main window's
// menus: Enter applies the dialog from a number box, from the step button
// that Tab reaches after it and after a click on a button that toggles a
// setting; a focused push button (Cancel) takes Enter itself.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Controls/buttons/QButtonXP.h"
#include "Controls/widgets/QMacTextBox.h"
#include "app/frmMain.h"
#include "dialogs/effects/geometry/frmFlipXY.h"
#include "filters/frame/cDIBFilter.h"
#include "tests/dialogs/adjust/dialog_fixture.h"

using namespace plat;
using namespace plat::rt;

namespace dlgtest {
namespace {

using formtest::FormDriver;
using formtest::InnermostModal;

// The user control that has the focus or holds the focused window, by its
// row name ("" when none of the form's).
std::string FocusedName(Form& d) {
  for (HWND h = GetFocus(); h && h != d.hWnd(); h = GetParent(h))
    for (Control* c : d.Controls())
      if (auto* uc = dynamic_cast<UserControl*>(c); uc && uc->hWnd() == h) return c->Name();
  return "";
}

TEST_F(DialogTest, EnterAppliesFromTheBoxAndFromTheStepButtonAfterIt) {
  if (!OpenPhoto(160, 120)) GTEST_SKIP() << "ImageMagick is not installed";
  struct Case {
    const char* what;
    std::function<void(frmMain&)> open;
    int index;  // of the number box txtStyle typed into; -1: a single box
  };
  const Case cases[] = {
      {"Gamma", [](frmMain& m) { m.mnuImageAdjust(21).RaiseClick(); }, 0},
      {"亮度对比度 (bipolar sliders)", [](frmMain& m) { m.mnuImageAdjust(7).RaiseClick(); }, 0},
      {"色彩平衡", [](frmMain& m) { m.mnuImageAdjust(5).RaiseClick(); }, 0},
      {"黑白", [](frmMain& m) { m.mnuImageAdjust(9).RaiseClick(); }, 0},
      {"USM锐化", [](frmMain& m) { m.mnuFilterShape(3).RaiseClick(); }, 0},
      {"马赛克", [](frmMain& m) { m.mnu_Filter_Pixel_Mozaic.RaiseClick(); }, 0},
      {"旋转 (a plain form)", [](frmMain& m) { m.mnuImageRotate_Click(0); }, -1},
  };
  for (const Case& c : cases) {
    for (const bool tabOut : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (tabOut ? ", Tab to the step button" : ", in the box"));
      const int32_t undo = f->m_UndoPos;
      std::string focused;
      drive.WhenModal([&](Form& d) {
        auto& box = dynamic_cast<QMacTextBox&>(FormDriver::Find(d, "txtStyle", c.index));
        drive.Click(box.txtMain);
        box.SelStart(0);
        box.SelLength(static_cast<int32_t>(box.Text().size()));
        drive.Type("6");
        if (tabOut) drive.Tab();
        focused = FocusedName(d);
        drive.Enter();
      });
      drive.Run([&] { c.open(*f); });
      EXPECT_EQ(focused, tabOut ? "btnNumber" : "txtStyle");
      EXPECT_EQ(InnermostModal(), nullptr) << "Enter left the dialog open";
      EXPECT_GT(f->m_UndoPos, undo) << "Enter did not apply the dialog";
      // The next case starts from the photo (a second 黑白 or 马赛克 of the
      // same size changes nothing and takes no undo step).
      if (f->m_UndoPos > undo) f->Undo();
    }
  }
}

// A click on 水平翻转 toggles the horizontal flip; Enter then applies it.
TEST_F(DialogTest, EnterAppliesTheFlipAfterAClickOnItsToggle) {
  if (!OpenPhoto(120, 90)) GTEST_SKIP() << "ImageMagick is not installed";
  cDIB want;
  ASSERT_TRUE(Document().CloneDIB(want));
  cDIBFilter e;
  e.FlipXY(want, 2);
  drive.When<frmFlipXY>([&](frmFlipXY& g) {
    drive.Click(g.btnFlip(0));
    EXPECT_EQ(GetFocus(), g.btnFlip(0).hWnd());
    drive.Enter();
  });
  drive.Run([&] { f->mnuImageMirror_Click(0); });
  EXPECT_EQ(InnermostModal(), nullptr);
  EXPECT_TRUE(SameBytes(Document(), want));
}

// Tab to Cancel, Enter: the push button takes it and nothing changes; Esc
// cancels from a step button.
TEST_F(DialogTest, AFocusedPushButtonTakesEnterAndEscCancelsFromAnyControl) {
  if (!OpenPhoto(120, 90)) GTEST_SKIP() << "ImageMagick is not installed";
  cDIB before;
  ASSERT_TRUE(Document().CloneDIB(before));
  for (const bool viaStep : {false, true}) {
    drive.WhenModal([&](Form& d) {
      auto& box = dynamic_cast<QMacTextBox&>(FormDriver::Find(d, "txtStyle", 0));
      drive.Type("1");  // typed where the focus starts
      if (viaStep) {
        drive.Click(box.txtMain);
        drive.Tab();
        EXPECT_EQ(FocusedName(d), "btnNumber");
        drive.Esc();
      } else {
        auto& cancel = dynamic_cast<QButtonXP&>(FormDriver::Find(d, "cmdCancel"));
        cancel.SetFocus();
        drive.Enter();
      }
    });
    drive.Run([&] { f->mnuImageAdjust(21).RaiseClick(); });
    EXPECT_EQ(InnermostModal(), nullptr);
    EXPECT_TRUE(SameBytes(Document(), before));
  }
}

}  // namespace
}  // namespace dlgtest
