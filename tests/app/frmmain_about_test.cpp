// The main window's about command: the help menu item and the toolbar's last
// button show the about window modally; Esc ends it and the main window is
// usable again.
#include "app/frmAbout.h"
#include "platform/runtime/form.h"
#include "platform/user/user.h"
#include "tests/app/frmmain_fixture.h"

namespace mwtest {
namespace {

using AboutCommandTest = MainWindowTest;

TEST_F(AboutCommandTest, HelpMenuAndToolbarButtonShowTheAboutWindowModally) {
  for (int way = 0; way < 2; ++way) {
    bool mainEnabledDuringShow = true;
    drive.When<frmAbout>([&](frmAbout&) {
      mainEnabledDuringShow = plat::IsWindowEnabled(f->hWnd());
      drive.Esc();
    });
    drive.Run([&] {
      if (way == 0)
        f->mnuAbout_Click();
      else
        f->cmdToolbar_Click(8);
    });
    frmAbout& a = plat::rt::Default<frmAbout>();
    EXPECT_FALSE(a.IsLoaded()) << way;
    EXPECT_FALSE(mainEnabledDuringShow) << way;
    EXPECT_TRUE(plat::IsWindowEnabled(f->hWnd())) << way;
    ASSERT_FALSE(a.Presented().empty());
    EXPECT_EQ(a.Presented().front(), 0);
    EXPECT_EQ(a.Presented().back(), 0);  // faded out
  }
}

}  // namespace
}  // namespace mwtest
