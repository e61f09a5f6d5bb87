// The batch dialog's two lists: files added through the scripted open
// dialog (duplicates skipped, order kept), removal, the tooltip; steps
// inserted before the selection, the step buttons, the colour steps, the
// keyboard, and a fresh start after closing.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "batch/frmBAT.h"
#include "platform/backend/test_input.h"
#include "platform/comdlg/comdlg.h"
#include "tests/support/runtime/form_driver.h"

using namespace plat;
using namespace plat::rt;
namespace fs = std::filesystem;

namespace {

class BatchLists : public formtest::FormTest {};

void PressItem(HWND dlg, int id) {
  SendMessage(GetDlgItem(dlg, id), BM_CLICK, 0, 0);
  test::Pump();
}

using Strings = std::vector<std::string>;

// Opens the file dialog from 添加文件 and confirms the typed names.
void AddFiles(formtest::FormDriver& drive, frmBAT& d, const std::string& names, std::string* title = nullptr) {
  test::WhenDialogOpens([&](HWND dlg) {
    if (title) *title = GetWindowText(dlg);
    SetDlgItemText(dlg, edt1, names.c_str());
    PressItem(dlg, IDOK);
  });
  drive.Click(d.btnAdd);
}

TEST_F(BatchLists, AddedFilesSkipListedPathsAndKeepTheirOrder) {
  const std::string dir = ScratchDir();
  for (const char* n : {"a.png", "b.png", "B.png", "c.jpg", "d.bmp"}) std::ofstream(dir + "/" + n) << "x";
  const fs::path before = fs::current_path();
  fs::current_path(dir);
  frmBAT d;
  drive.Show(d);
  std::string title;
  AddFiles(drive, d, "\"b.png\"", &title);
  EXPECT_EQ(title, "添加文件");
  EXPECT_EQ(d.Files(), Strings{dir + "/b.png"});
  // Several names: folder and name joined by one "/"; the listed b.png is
  // skipped, B.png differs in case and is its own file; the order is the
  // dialog's.
  AddFiles(drive, d, "\"d.bmp\" \"b.png\" \"B.png\" \"a.png\"");
  EXPECT_EQ(d.Files(), (Strings{dir + "/b.png", dir + "/d.bmp", dir + "/B.png", dir + "/a.png"}));
  // Cancelled: nothing.
  test::WhenDialogOpens([](HWND dlg) { PressItem(dlg, IDCANCEL); });
  drive.Click(d.btnAdd);
  EXPECT_EQ(d.Files().size(), 4u);
  // The same single file again: nothing.
  AddFiles(drive, d, "\"a.png\"");
  AddFiles(drive, d, "\"c.jpg\"");
  EXPECT_EQ(d.Files().back(), dir + "/c.jpg");
  EXPECT_EQ(d.Files().size(), 5u);
  fs::current_path(before);

  // Remove with nothing selected changes nothing; with 1 and 3 selected
  // leaves 0, 2 and 4 in order.
  drive.Click(d.btnRemove);
  EXPECT_EQ(d.Files().size(), 5u);
  d.lstFile.Selected(1, true);
  d.lstFile.Selected(3, true);
  drive.Click(d.btnRemove);
  EXPECT_EQ(d.Files(), (Strings{dir + "/b.png", dir + "/B.png", dir + "/c.jpg"}));

  // The tooltip names the path under the pointer; past the last item, none.
  drive.MouseMove(d.lstFile, 20, 3);
  const std::string first = d.lstFile.ToolTipText();
  const LRESULT h = SendMessage(d.lstFile.hWnd(), LB_GETITEMHEIGHT, 0, 0);
  drive.MouseMove(d.lstFile, 20, static_cast<int>(h) + 3);
  const std::string second = d.lstFile.ToolTipText();
  drive.MouseMove(d.lstFile, 20, 200);
  EXPECT_EQ(first, dir + "/b.png");
  EXPECT_EQ(second, dir + "/B.png");
  EXPECT_EQ(d.lstFile.ToolTipText(), "");

  // Shift and Ctrl extend the selection.
  drive.Click(d.lstFile, 20, 3);
  drive.KeyDown(VK_SHIFT);
  drive.Click(d.lstFile, 20, static_cast<int>(h) + 3);
  drive.KeyUp(VK_SHIFT);
  EXPECT_EQ(d.lstFile.SelCount(), 2);
  drive.KeyDown(VK_CONTROL);
  drive.Click(d.lstFile, 20, 2 * static_cast<int>(h) + 3);
  drive.KeyUp(VK_CONTROL);
  EXPECT_EQ(d.lstFile.SelCount(), 3);
  drive.Click(d.btnClear);
  EXPECT_TRUE(d.Files().empty());
}

TEST_F(BatchLists, StepsGoBeforeTheSelectionAndTheButtonsMoveThem) {
  frmBAT d;
  drive.Show(d);
  for (int32_t id : {2, 3, 6}) d.qFilterMenu1_FilterClick(id);
  EXPECT_EQ(d.Steps(), (Strings{"水平翻转", "垂直翻转", "普通灰度"}));
  // Step 1 selected: an added-at-once step and a panel step both go before
  // it, and it stays selected.
  d.lstFilter.ListIndex(1);
  d.qFilterMenu1_FilterClick(52);
  EXPECT_EQ(d.lstFilter.ListIndex(), 2);
  d.qFilterMenu1_FilterClick(39);
  drive.Click(d.cmdOK3Sld);
  EXPECT_EQ(d.Steps(), (Strings{"水平翻转", "脱色", "模糊 模糊半径:3像素", "垂直翻转", "普通灰度"}));
  EXPECT_EQ(d.lstFilter.ListIndex(), 3);
  // ↑ moves the selected step up, ↓ down; nothing at the ends.
  drive.Click(d.btnFilterUp);
  EXPECT_EQ(d.Steps(), (Strings{"水平翻转", "脱色", "垂直翻转", "模糊 模糊半径:3像素", "普通灰度"}));
  EXPECT_EQ(d.lstFilter.ListIndex(), 2);
  d.lstFilter.ListIndex(0);
  drive.Click(d.btnFilterUp);
  d.lstFilter.ListIndex(4);
  drive.Click(d.btnFilterDown);
  EXPECT_EQ(d.Steps(), (Strings{"水平翻转", "脱色", "垂直翻转", "模糊 模糊半径:3像素", "普通灰度"}));
  d.lstFilter.ListIndex(0);
  drive.Click(d.btnFilterDown);
  EXPECT_EQ(d.Steps(), (Strings{"脱色", "水平翻转", "垂直翻转", "模糊 模糊半径:3像素", "普通灰度"}));
  EXPECT_EQ(d.lstFilter.ListIndex(), 1);
  // ─ removes the selected step; the next one is selected.
  drive.Click(d.btnFilterRemove);
  EXPECT_EQ(d.Steps(), (Strings{"脱色", "垂直翻转", "模糊 模糊半径:3像素", "普通灰度"}));
  EXPECT_EQ(d.lstFilter.ListIndex(), 1);
  d.lstFilter.ListIndex(3);
  drive.Click(d.btnFilterRemove);
  EXPECT_EQ(d.lstFilter.ListIndex(), 2);
  // Without a selection the three buttons do nothing.
  d.lstFilter.ListIndex(-1);
  for (QButtonXP* b : {&d.btnFilterRemove, &d.btnFilterUp, &d.btnFilterDown}) drive.Click(*b);
  EXPECT_EQ(d.Steps(), (Strings{"脱色", "垂直翻转", "模糊 模糊半径:3像素"}));
  // With no selection a new step is appended.
  d.qFilterMenu1_FilterClick(75);
  EXPECT_EQ(d.Steps().back(), "非主流蓝色");
}

TEST_F(BatchLists, ColourStepsSplitTheChosenColour) {
  frmBAT d;
  drive.Show(d);
  struct {
    int32_t id;
    int r, g, b;
    const char* text;
  } cases[] = {
      {33, 255, 255, 255, "改变色调(模式1) 红:255,绿:255,蓝:255"},  // white
      {34, 0, 0, 255, "改变色调(模式2) 红:0,绿:0,蓝:255"},          // pure blue
      {35, 18, 52, 86, "改变色调(模式3) 红:18,绿:52,蓝:86"},
  };
  for (const auto& c : cases) {
    std::string startRed;
    test::WhenDialogOpens([&](HWND dlg) {
      startRed = GetWindowText(GetDlgItem(dlg, COLOR_RED));
      SetDlgItemText(dlg, COLOR_RED, std::to_string(c.r).c_str());
      SetDlgItemText(dlg, COLOR_GREEN, std::to_string(c.g).c_str());
      SetDlgItemText(dlg, COLOR_BLUE, std::to_string(c.b).c_str());
      PressItem(dlg, IDOK);
    });
    d.qFilterMenu1_FilterClick(c.id);
    EXPECT_EQ(startRed, "0");  // opens on black
    EXPECT_EQ(d.Steps().back(), c.text);
    EXPECT_EQ(d.OpenPanel(), nullptr);
    EXPECT_TRUE(d.btnFilterAdd.Enabled());
  }
  // Cancelled: no step, the main controls enabled.
  test::WhenDialogOpens([](HWND dlg) { PressItem(dlg, IDCANCEL); });
  d.qFilterMenu1_FilterClick(33);
  EXPECT_EQ(d.Steps().size(), 3u);
  EXPECT_TRUE(d.lstFilter.Enabled());
}

TEST_F(BatchLists, KeysAndAFreshStartAfterClosing) {
  frmBAT d;
  drive.Show(d);
  // Enter takes the open panel's OK, Esc its Cancel.
  d.qFilterMenu1_FilterClick(40);
  drive.Click(d.txtStyle3Sld(0));
  drive.Enter();
  EXPECT_EQ(d.Steps(), Strings{"锐化 程度:64%"});
  EXPECT_EQ(d.OpenPanel(), nullptr);
  d.qFilterMenu1_FilterClick(40);
  drive.Click(d.txtStyle3Sld(0));
  drive.Esc();
  EXPECT_EQ(d.OpenPanel(), nullptr);
  EXPECT_EQ(d.Steps().size(), 1u);
  // With no panel open, Enter and Esc press nothing.
  drive.Click(d.lstFilter, 10, 3);
  drive.Enter();
  drive.Esc();
  EXPECT_EQ(d.Steps().size(), 1u);
  // Tab goes round the main controls in their order.
  drive.Click(d.lstFile, 10, 3);
  std::vector<HWND> order;
  for (int i = 0; i < 5; ++i) {
    drive.Tab();
    order.push_back(GetFocus());
  }
  auto inside = [](HWND focus, Control& c) { return focus == c.hWnd() || IsChild(c.hWnd(), focus); };
  EXPECT_TRUE(inside(order[0], d.btnAdd));
  EXPECT_TRUE(inside(order[1], d.btnRemove));
  EXPECT_TRUE(inside(order[2], d.btnClear));
  EXPECT_TRUE(inside(order[3], d.lstFilter));
  EXPECT_TRUE(inside(order[4], d.btnFilterAdd));

  // Closed with a panel open: the next opening starts empty and idle.
  d.lstFile.AddItem("/x/a.png");
  d.qFilterMenu1_FilterClick(23);
  Unload(d);
  drive.Show(d);
  EXPECT_TRUE(d.Files().empty());
  EXPECT_TRUE(d.Steps().empty());
  EXPECT_EQ(d.OpenPanel(), nullptr);
  EXPECT_FALSE(d.qtFilter3Sld.Visible());
  EXPECT_TRUE(d.btnFilterAdd.Enabled());
  d.qFilterMenu1.mnuColorAdjustBalance(1).RaiseClick();
  EXPECT_EQ(d.Steps(), Strings{"色彩均衡 亮度对比度"});
}

}  // namespace
