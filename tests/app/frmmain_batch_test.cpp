// The main window's batch command: its item stays hidden, and its click
// shows the batch dialog modally over the main window (no document needed);
// the caption bar's close box ends it, gives the main window back, and the
// next opening starts with empty lists.
#include "batch/frmBAT.h"
#include "platform/user/user.h"
#include "tests/app/frmmain_fixture.h"

namespace mwtest {
namespace {

using BatchCommandTest = MainWindowTest;

TEST_F(BatchCommandTest, HiddenItemShowsTheBatchDialogModally) {
  ASSERT_FALSE(f->mnuBAT.Visible());
  EXPECT_EQ(f->mnuBAT.Caption(), "批量处理");
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    bool shown = false, mainEnabled = true;
    std::string title, shot;
    drive.When<frmBAT>([&](frmBAT& d) {
      shown = d.Visible();
      mainEnabled = plat::IsWindowEnabled(f->hWnd());
      title = d.QHead1.Caption();
      EXPECT_EQ(d.lstFile.ListCount(), 0);
      EXPECT_EQ(d.lstFilter.ListCount(), 0);
      if (round == 0) shot = formtest::FormDriver::Capture(d, "main_batch_dialog.png");
      d.lstFile.AddItem("/tmp/a.png");  // the next opening starts empty
      // The close box, at the right of the caption bar.
      const plat::RECT box = d.QHead1.CloseRect();
      drive.Click(d.QHead1, (box.left + box.right) / 2, (box.top + box.bottom) / 2);
    });
    drive.Run([&] { f->mnuBAT.RaiseClick(); });
    EXPECT_TRUE(shown);
    EXPECT_FALSE(mainEnabled) << "the batch dialog is modal";
    EXPECT_EQ(title, "批量处理");
    EXPECT_FALSE(plat::rt::Default<frmBAT>().IsLoaded());
    EXPECT_TRUE(plat::IsWindowEnabled(f->hWnd()));
    if (round == 0) {
      EXPECT_FALSE(shot.empty());
    }
  }
}

}  // namespace
}  // namespace mwtest
