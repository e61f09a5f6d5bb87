// Built-in controls and dialogs: scripted input against state and notices.
#include "tests/platform/user/user_fixture.h"

namespace usertest {
namespace {

TEST_F(UserTest, DebugDialog) {
  DlgTemplate tpl;
  tpl.title = "t";
  tpl.cx = 200;
  tpl.cy = 100;
  tpl.items.push_back({"Button", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 0, 10, 10, 75, 23, IDOK});
  HWND d = CreateDialogIndirectParam(HINSTANCE(), &tpl, HWND(), nullptr, 0);
  EXPECT_TRUE(d) << GetLastError();
  EXPECT_TRUE(GetDlgItem(d, IDOK));
  DestroyWindow(d);
}

}  // namespace
}  // namespace usertest
namespace usertest {
namespace {
HWND g_dbgDlg;
void DbgAnswer(HWND, UINT, uintptr_t id, DWORD) {
  KillTimer(HWND(), id);
  g_dbgDlg = GetActiveWindow();
  fprintf(stderr, "active %u focus %u\n", g_dbgDlg.v, GetFocus().v);
  test::KeyPress(VK_RETURN);
}
TEST_F(UserTest, DebugModal) {
  DlgTemplate tpl;
  tpl.title = "t";
  tpl.cx = 200;
  tpl.cy = 100;
  tpl.items.push_back({"Button", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 0, 10, 10, 75, 23, IDOK});
  SetTimer(HWND(), 0, 50, DbgAnswer);
  INT_PTR r = DialogBoxIndirectParam(HINSTANCE(), &tpl, HWND(), nullptr, 0);
  EXPECT_EQ(r, IDOK);
}
}  // namespace
}  // namespace usertest
