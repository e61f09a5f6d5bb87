// The main window's about command: the help menu item and the toolbar's last
// button show the about window modally; Esc ends it and the main window is
// usable again.
#include "app/frmAbout.h"
#include "platform/runtime/form.h"
#include "platform/user/user.h"
#include "tests/app/frmmain_fixture.h"

namespace mwtest {
namespace {

class AboutCommandTest : public MainWindowTest {
 protected:
  // The about window closes itself with Esc as soon as it has loaded; records
  // whether the main window was disabled while it showed.
  void CloseAboutOnceLoaded() {
    frmAbout& a = plat::rt::Default<frmAbout>();
    a.Events.Load = [&a, load = a.Events.Load] {
      load();
      plat::PostMessage(a.hWnd(), plat::WM_CHAR, 27, 0);
    };
    a.Events.Activate = [this, activate = a.Events.Activate] {
      mainEnabledDuringShow = plat::IsWindowEnabled(f->hWnd());
      activate();
    };
  }
  bool mainEnabledDuringShow = true;
};

TEST_F(AboutCommandTest, HelpMenuAndToolbarButtonShowTheAboutWindowModally) {
  for (int way = 0; way < 2; ++way) {
    CloseAboutOnceLoaded();
    mainEnabledDuringShow = true;
    if (way == 0)
      f->mnuAbout_Click();
    else
      f->cmdToolbar_Click(8);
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
