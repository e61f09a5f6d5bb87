// Built-in controls and dialogs: scripted input against state and notices.
#include <cstring>

#include "platform/base/text.h"
#include "platform/kernel/global.h"
#include "platform/user/clipboard/clipboard.h"
#include "platform/user/input.h"
#include "tests/platform/user/user_fixture.h"

namespace usertest {
namespace {

// WM_COMMAND notices the parent received: (id, code).
std::vector<std::pair<int, int>> Commands(HWND parent) {
  std::vector<std::pair<int, int>> r;
  for (auto& e : Log())
    if (e.hwnd == parent && e.msg == WM_COMMAND) r.push_back({LOWORD(e.w), HIWORD(e.w)});
  return r;
}

HWND Make(const char* cls, const char* text, DWORD style, int x, int y, int w, int h, HWND parent, int id) {
  return CreateWindowEx(0, cls, text, style | WS_CHILD | WS_VISIBLE, x, y, w, h, parent,
                        HMENU(static_cast<uint32_t>(id)), HINSTANCE(), nullptr);
}

void SaveCrop(const std::string& name, RECT r) {
  backend::Screenshot shot;
  ASSERT_TRUE(backend::GrabScreen(&shot));
  backend::Screenshot crop;
  crop.width = r.right - r.left;
  crop.height = r.bottom - r.top;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) crop.pixels.push_back(shot.pixels[static_cast<size_t>(y * shot.width + x)]);
  std::string path = ::testing::TempDir() + name;
  ASSERT_TRUE(backend::SaveScreenshot(crop, path));
  std::printf("screenshot: %s\n", path.c_str());
}

TEST_F(UserTest, DialogWithEveryControlScreenshot) {
  HWND host = Top(0, 0, 520, 400);
  DlgTemplate tpl;
  tpl.title = "控件示例";
  tpl.style = WS_CHILD | WS_CAPTION | WS_DLGFRAME | WS_VISIBLE;
  tpl.x = 10;
  tpl.y = 10;
  tpl.cx = 480;
  tpl.cy = 330;
  tpl.items = {
      {"Button", "选项(&O)", BS_GROUPBOX, 0, 10, 8, 150, 120, 100},
      {"Button", "复选框(&C)", BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP, 0, 20, 28, 120, 18, 101},
      {"Button", "三态(&T)", BS_AUTO3STATE | WS_TABSTOP, 0, 20, 50, 120, 18, 102},
      {"Button", "单选一(&1)", BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP, 0, 20, 72, 120, 18, 103},
      {"Button", "单选二(&2)", BS_AUTORADIOBUTTON, 0, 20, 94, 120, 18, 104},
      {"Static", "名称(&N):", SS_LEFT | WS_GROUP, 0, 175, 12, 60, 16, 105},
      {"Edit", "Lumora 图像", ES_AUTOHSCROLL | WS_TABSTOP | WS_GROUP, WS_EX_CLIENTEDGE, 240, 8, 150, 21, 106},
      {"Static", "说明:", SS_LEFT, 0, 175, 40, 60, 16, 107},
      {"Edit", "第一行\r\n第二行 second line\r\n第三行\r\n第四行\r\n第五行\r\n第六行", ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE, 240, 36, 150, 70, 108},
      {"ListBox", "", LBS_NOTIFY | WS_VSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE, 10, 140, 150, 100, 109},
      {"ComboBox", "", CBS_DROPDOWNLIST | WS_TABSTOP, 0, 175, 120, 120, 200, 110},
      {"ComboBox", "宋体", CBS_DROPDOWN | WS_TABSTOP, 0, 305, 120, 120, 200, 111},
      {"ScrollBar", "", SBS_HORZ | WS_TABSTOP, 0, 175, 160, 215, 16, 112},
      {"ScrollBar", "", SBS_VERT | WS_TABSTOP, 0, 400, 8, 16, 150, 113},
      {"Static", "右对齐文字", SS_RIGHT, 0, 175, 190, 215, 16, 114},
      {"Button", "禁用按钮", BS_PUSHBUTTON | WS_DISABLED, 0, 175, 215, 90, 23, 115},
      {"Button", "确定", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 0, 300, 295, 80, 23, IDOK},
      {"Button", "取消", BS_PUSHBUTTON | WS_TABSTOP, 0, 390, 295, 80, 23, IDCANCEL},
  };
  HWND dlg = CreateDialogIndirectParam(HINSTANCE(), &tpl, host, nullptr, 0);
  ASSERT_TRUE(dlg);
  CheckDlgButton(dlg, 101, BST_CHECKED);
  CheckDlgButton(dlg, 102, BST_INDETERMINATE);
  CheckDlgButton(dlg, 103, BST_CHECKED);
  for (const char* s : {"红色", "绿色", "蓝色", "Alpha", "Beta", "Gamma", "Delta", "Epsilon"}) {
    SendDlgItemMessage(dlg, 109, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    SendDlgItemMessage(dlg, 110, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    SendDlgItemMessage(dlg, 111, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
  }
  SendDlgItemMessage(dlg, 109, LB_SETCURSEL, 2, 0);
  SendDlgItemMessage(dlg, 110, CB_SETCURSEL, 1, 0);
  SCROLLINFO si;
  si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  si.nMin = 0;
  si.nMax = 100;
  si.nPage = 20;
  si.nPos = 30;
  SetScrollInfo(GetDlgItem(dlg, 112), SB_CTL, &si, TRUE);
  SetScrollInfo(GetDlgItem(dlg, 113), SB_CTL, &si, TRUE);
  SetFocus(GetDlgItem(dlg, 106));
  SendDlgItemMessage(dlg, 106, EM_SETSEL, 0, 6);
  test::Pump();
  SaveCrop("controls_dialog.png", RECT{0, 0, 520, 400});

  // The drop-down list open.
  HWND combo = GetDlgItem(dlg, 110);
  SendMessage(combo, CB_SHOWDROPDOWN, TRUE, 0);
  test::Pump();
  EXPECT_TRUE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0));
  SaveCrop("controls_dialog_dropped.png", RECT{0, 0, 520, 400});
  SendMessage(combo, CB_SHOWDROPDOWN, FALSE, 0);
  DestroyWindow(dlg);
}

}  // namespace
}  // namespace usertest
