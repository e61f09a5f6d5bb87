// The text panel's keyboard: keys typed as soon as the panel opens reach its
// text box (the box's clipping picture box is no tab stop), and the box has
// them again when the panel is activated again after the main window.
#include "tests/text/panel/panel_fixture.h"

namespace paneltest {
namespace {

TEST_F(TextPanelTest, TheBoxHasTheKeysAtOnceAndAgainAfterTheMainWindow) {
  frmTextNew& p = OpenPanel();
  drive.Type("ab");
  drive.Pump();
  EXPECT_EQ(p.txtMain.Text(), "ab");
  EXPECT_EQ(f->qCanvas1.Text(), "ab");
  SetActiveWindow(f->hWnd());
  drive.Pump();
  EXPECT_FALSE(IsChild(p.hWnd(), GetFocus()));
  SetActiveWindow(p.hWnd());
  drive.Pump();
  drive.Type("c");
  drive.Pump();
  EXPECT_EQ(p.txtMain.Text(), "abc");
}

}  // namespace
}  // namespace paneltest
