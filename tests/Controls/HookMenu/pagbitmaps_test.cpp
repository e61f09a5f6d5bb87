// The menu pictures page opened on a ctxHookMenu of a form with menus: the
// list's rows, the buttons per row, adding, choosing a mask colour, opening a
// picture, panning it, clearing, the settings and the store handed back.
#include <cstdio>
#include <unistd.h>
#include <fstream>
#include <string>
#include <vector>

#include "Controls/HookMenu/pagBitmaps.h"
#include "platform/comdlg/comdlg.h"
#include "platform/runtime/core/err.h"
#include "platform/runtime/menu.h"
#include "tests/platform/runtime/runtime_fixture.h"
#include "tests/support/backend/our_screen.h"
#include "tests/support/runtime/form_driver.h"

namespace rttest {
namespace {

class HostForm : public Form {
 public:
  rt::Menu mnuFile, mnuOpen, mnuSep, mnuExit;
  ControlArray<rt::Menu> mnuRecent;
  ctxHookMenu hook;
  HostForm() : Form("frmHost", "ScaleMode = 3") {
    Layout(px(300, 200), {
        Row("mnuFile", mnuFile, R"x(Caption = "文件(&F)")x"),
        Row("mnuOpen", mnuOpen, R"x(Caption = "打开(&O)...\tCtrl+O")x").In(mnuFile),
        Row("mnuSep", mnuSep, R"(Caption = "-")").In(mnuFile),
        Row("mnuRecent", mnuRecent, 0, R"(Caption = "a.bmp")").In(mnuFile),
        Row("mnuRecent", mnuRecent, 1, R"(Caption = "b.bmp")").In(mnuFile),
        Row("mnuExit", mnuExit, R"x(Caption = "退出(&X)")x").In(mnuFile),
        Row("hook", hook, px(0, 0, 40, 40), ""),
    });
  }
};

// A 3 x 2 BMP whose bottom-left pixel is white and the rest red.
std::string WriteBmp() {
  std::string path = ::testing::TempDir() + "pagbitmaps_" + std::to_string(getpid()) + ".bmp";
  std::vector<uint8_t> b(54 + 2 * 12, 0);
  auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
  };
  b[0] = 'B', b[1] = 'M';
  put32(2, static_cast<uint32_t>(b.size()));
  put32(10, 54);
  put32(14, 40);
  put32(18, 3);
  put32(22, 2);
  b[26] = 1, b[28] = 24;
  put32(34, 24);
  for (int row = 0; row < 2; ++row)
    for (int x = 0; x < 3; ++x) {
      uint8_t* p = &b[54 + static_cast<size_t>(row * 12 + x * 3)];
      const bool white = row == 0 && x == 0;  // the first row stored is the bottom one
      p[0] = white ? 255 : 0, p[1] = white ? 255 : 0, p[2] = 255;
    }
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), static_cast<long>(b.size()));
  return path;
}

// The next file dialog gets the path typed in and confirmed.
void NextFile(const std::string& path) {
  test::WhenDialogOpens([path](HWND dlg) {
    SetDlgItemText(dlg, edt1, path.c_str());
    SendMessage(dlg, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), static_cast<LPARAM>(GetDlgItem(dlg, IDOK).v));
    test::Pump();
  });
}

// The next message box titled "Clear" is answered with the button of that text.
std::string g_answer;
void AnswerClear(HWND, UINT, uintptr_t id, DWORD) {
  KillTimer(HWND(), id);
  HWND box = FindWindowEx(HWND(), HWND(), nullptr, "Clear");
  HWND button = box ? FindWindowEx(box, HWND(), "Button", g_answer.c_str()) : HWND();
  if (button) SendMessage(button, BM_CLICK, 0, 0);
}

class PageTest : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    host = std::make_unique<HostForm>();
    host->Show();
    test::Pump();
    page = OpenPropertyPage<pagBitmaps>({&host->hook});
    test::Pump();
  }
  void TearDown() override {
    if (page && page->IsOpen()) page->CancelPage();
    page.reset();
    RuntimeTest::TearDown();
  }
  std::vector<std::string> Rows() const {
    std::vector<std::string> r;
    for (int i = 0; i < page->lstMenu.ListCount(); ++i) r.push_back(page->lstMenu.ItemText(i));
    return r;
  }
  // Selects a row as a click on it does.
  void Pick(int row) {
    page->lstMenu.ListIndex(row);
    page->lstMenu.Events.Click();
  }
  std::unique_ptr<HostForm> host;
  std::unique_ptr<pagBitmaps> page;
};

TEST_F(PageTest, ListsTheMenusAndTheSettings) {
  std::string title;
  GetWindowText(page->PageWindow(), &title, 100);
  EXPECT_EQ(title, "菜单图片");
  EXPECT_EQ(Rows(), (std::vector<std::string>{"\t文件(&F)\tmnuFile", "\t打开(&O)...\\tCtrl+O\tmnuOpen", "\t-\tmnuSep",
                                              "\ta.bmp\tmnuRecent:0", "\tb.bmp\tmnuRecent:1", "\t退出(&X)\tmnuExit"}));
  EXPECT_EQ(page->labNum.Caption(), "0 icon(s)");
  // The separator is not offered as a menu of an entry.
  ASSERT_EQ(page->cobMenus.ListCount(), 5);
  EXPECT_EQ(page->cobMenus.List(1), "mnuOpen (打开(&O)...\tCtrl+O)");
  EXPECT_EQ(page->cobMenus.List(2), "mnuRecent:0 (a.bmp)");
  EXPECT_EQ(page->cboAutoColumn.ListCount(), 1000);
  EXPECT_EQ(page->chkDisabled.Value(), 1);
  EXPECT_EQ(page->chkSystemFont.Value(), 1);
  EXPECT_EQ(page->cobSize.Text(), "16");
  EXPECT_EQ(page->cboDraw.Text(), "Default");
  EXPECT_EQ(page->cboMenuStyle.Text(), "Default");
  EXPECT_EQ(page->cboAutoColumn.Text(), "0");
  EXPECT_FALSE(page->Changed());
  // A menu without an entry: only Add; a separator: neither button.
  Pick(1);
  EXPECT_TRUE(page->cmdAdd.Enabled());
  EXPECT_FALSE(page->cmdRemove.Enabled());
  EXPECT_FALSE(page->fraControls.Visible());
  Pick(2);
  EXPECT_FALSE(page->cmdAdd.Enabled());
  EXPECT_FALSE(page->cmdRemove.Enabled());
  // A double click adds an entry, except on a separator.
  page->lstMenu.Events.DblClick();
  EXPECT_TRUE(page->WorkingStore().empty());
  Pick(5);
  page->lstMenu.Events.DblClick();
  ASSERT_EQ(page->WorkingStore().size(), 1u);
  EXPECT_EQ(page->WorkingStore()[0].Key, "#mnuExit");
}

TEST_F(PageTest, AddChooseAMaskApplyAndRemove) {
  Pick(1);
  page->cmdAdd.Events.Click();
  ASSERT_EQ(page->WorkingStore().size(), 1u);
  EXPECT_EQ(page->WorkingStore()[0].Key, "#mnuOpen");
  EXPECT_EQ(page->WorkingStore()[0].Mask, 0xFF00FF);
  EXPECT_EQ(page->lstMenu.ListIndex(), 1);
  EXPECT_EQ(Rows()[1], "+\t打开(&O)...\\tCtrl+O\tmnuOpen");
  EXPECT_EQ(page->lstMenu.ItemData(1), 1);
  EXPECT_TRUE(page->fraControls.Visible());
  EXPECT_EQ(page->cobMaskColor.Text(), "#FF00FF");
  EXPECT_EQ(page->cobMenus.Text(), "mnuOpen");
  EXPECT_FALSE(page->imgBmp.Picture() && page->imgBmp.Picture()->Type() != 0);
  EXPECT_FALSE(page->cmdAdd.Enabled());
  EXPECT_TRUE(page->cmdRemove.Enabled());
  EXPECT_EQ(page->labNum.Caption(), "1 icon(s)");
  EXPECT_TRUE(page->Changed());
  // Add on a menu that has an entry does nothing.
  page->cmdAdd.Events.Click();
  EXPECT_EQ(page->WorkingStore().size(), 1u);
  // The grey mask item, committed when another row is chosen; the
  // settings go to the control at the same time.
  page->cobMaskColor.ListIndex(1);
  page->chkDisabled.Value(0);
  page->cboAutoColumn.ListIndex(3);
  Pick(3);
  EXPECT_EQ(page->WorkingStore()[0].Mask, 0xC0C0C0);
  EXPECT_FALSE(host->hook.SelectDisabled());
  EXPECT_EQ(host->hook.AutoColumn(), 3);
  EXPECT_TRUE(host->hook.GetBitmapStore().empty());  // the store goes over on Apply only
  page->Apply();
  EXPECT_FALSE(page->Changed());
  ASSERT_EQ(host->hook.GetBitmapStore().size(), 1u);
  EXPECT_EQ(host->hook.GetBitmapStore()[0].Mask, 0xC0C0C0);
  // Reopened on the control, the entry is there; Remove takes it out.
  page->Select({&host->hook});
  Pick(1);
  EXPECT_EQ(page->cobMaskColor.Text(), "#C0C0C0");
  page->cmdRemove.Events.Click();
  EXPECT_TRUE(page->WorkingStore().empty());
  EXPECT_EQ(Rows()[1], "\t打开(&O)...\\tCtrl+O\tmnuOpen");
  EXPECT_TRUE(page->Changed());
}

TEST_F(PageTest, OpeningAPictureTakesItsBottomLeftColourAsTheMask) {
  const std::string bmp = WriteBmp();
  Pick(4);
  page->cmdAdd.Events.Click();
  NextFile(bmp);
  page->cmdOpen.Events.Click();
  ASSERT_TRUE(page->imgBmp.Picture());
  EXPECT_EQ(page->imgBmp.Picture()->Type(), 1);
  EXPECT_EQ(page->cobMaskColor.Text(), "#FFFFFF");
  // Centred in the box (1035 x 645 twips; the picture 45 x 30).
  EXPECT_EQ(page->imgBmp.Left(), static_cast<float>((page->picBmp.ScaleWidth() - 45) / 2 / 15 * 15));
  // The page as our screen shows it, to look at.
  test::Pump();
  RECT wr;
  GetWindowRect(page->PageWindow(), &wr);
  backend::Screenshot all = testsupport::OurScreen(wr.right, wr.bottom), shot;
  shot.width = wr.right - wr.left;
  shot.height = wr.bottom - wr.top;
  for (int y = wr.top; y < wr.bottom; ++y)
    for (int x = wr.left; x < wr.right; ++x) shot.pixels.push_back(all.pixels[static_cast<size_t>(y * all.width + x)]);
  EXPECT_TRUE(backend::SaveScreenshot(shot, formtest::FormDriver::OutDir() + "/lumora_pagbitmaps.png"));
  Pick(0);  // commit
  ASSERT_EQ(page->WorkingStore().size(), 1u);
  EXPECT_EQ(page->WorkingStore()[0].Key, "#mnuRecent:1");
  EXPECT_EQ(page->WorkingStore()[0].Mask, 0xFFFFFF);
  ASSERT_TRUE(page->WorkingStore()[0].Pic);
  // A file that is not a picture leaves the box empty and the entry as it was.
  const std::string junk = ::testing::TempDir() + "pagbitmaps_junk.bmp";
  std::ofstream(junk) << "not a picture";
  Pick(4);
  NextFile(junk);
  page->cmdOpen.Events.Click();
  EXPECT_FALSE(page->imgBmp.Picture() && page->imgBmp.Picture()->Type() != 0);
  EXPECT_FALSE(page->Modified());
  std::remove(bmp.c_str());
  std::remove(junk.c_str());
}

TEST_F(PageTest, ClearAsksFirstAndReselectingKeepsTheEdits) {
  Pick(0);
  page->cmdAdd.Events.Click();
  Pick(3);
  page->cmdAdd.Events.Click();
  ASSERT_EQ(page->WorkingStore().size(), 2u);
  g_answer = "否(&N)";
  SetTimer(HWND(), 0, 50, AnswerClear);
  page->cmdClear.Events.Click();
  EXPECT_EQ(page->WorkingStore().size(), 2u);
  // The same control selected again: the edits and the Changed state stay.
  page->Select({&host->hook});
  EXPECT_EQ(page->WorkingStore().size(), 2u);
  EXPECT_TRUE(page->Changed());
  g_answer = "是(&Y)";
  SetTimer(HWND(), 0, 50, AnswerClear);
  page->cmdClear.Events.Click();
  EXPECT_TRUE(page->WorkingStore().empty());
  EXPECT_EQ(page->labNum.Caption(), "0 icon(s)");
  EXPECT_EQ(Rows()[0], "\t文件(&F)\tmnuFile");
}

TEST_F(PageTest, ReTargetingToAMenuWithAnEntryKeepsBoth) {
  Pick(0);
  page->cmdAdd.Events.Click();
  Pick(1);
  page->cmdAdd.Events.Click();
  page->cobMenus.Text("mnuFile (文件(&F))");  // mnuOpen's entry to mnuFile, which has one
  page->cobMaskColor.Text("#123");
  Pick(5);
  ASSERT_EQ(page->WorkingStore().size(), 2u);
  EXPECT_EQ(page->WorkingStore()[0].Key, "#mnuFile");
  EXPECT_EQ(page->WorkingStore()[1].Key, "#mnuOpen");
  EXPECT_EQ(page->WorkingStore()[1].Mask, 0x123);
  // To a menu without one, the entry moves.
  Pick(1);
  page->cobMenus.Text("mnuExit (退出(&X))");
  Pick(0);
  EXPECT_EQ(page->WorkingStore()[1].Key, "#mnuExit");
  EXPECT_EQ(Rows()[5], "+\t退出(&X)\tmnuExit");
}

TEST_F(PageTest, TextsAsShownAndASettingThatDoesNotFit) {
  EXPECT_EQ(page->fraControls.Caption(), "采单图片");
  EXPECT_EQ(page->Label3.Caption(), "遮照颜色");
  // Without an entry to commit, a size too large for its property stops the
  // commit there with the run time's error: the later settings stay.
  page->cobSize.Text("99999999999");
  page->cboDraw.ListIndex(1);
  Err().Clear();
  EXPECT_FALSE(Resume([&] { Pick(0); }));
  EXPECT_EQ(Err().Number, 6);
  EXPECT_EQ(host->hook.DrawStyle(), 1);
  // After a committed entry the remaining settings are still written.
  page->cobSize.Text("16");
  page->cmdAdd.Events.Click();
  page->cobSize.Text("99999999999");
  page->cobMaskColor.Text("#FF");
  Pick(1);
  EXPECT_EQ(page->WorkingStore()[0].Mask, 0xFF);
  EXPECT_EQ(host->hook.DrawStyle(), 2);
  EXPECT_EQ(host->hook.BitmapSize(), 16);
}

TEST_F(PageTest, DraggedPictureStaysOverTheBox) {
  // A picture larger than its box: dragged far up and left, it stops with
  // its right and bottom edges on the box's.
  page->imgBmp.Picture(StdPicture::FromPixels(200, 100, std::vector<uint32_t>(200 * 100, 0xFF00FF00u).data()));
  page->imgBmp.Move(0, 0);
  page->fraControls.Visible(true);
  test::Pump();
  HWND box = page->picBmp.hWnd();
  test::MouseDown(box, 10, 10);
  test::MouseMove(box, -400, -300);
  test::MouseUp(box, -400, -300);
  const float bw = page->picBmp.ScaleWidth(), bh = page->picBmp.ScaleHeight();
  EXPECT_EQ(page->imgBmp.Left(), bw - 3000);
  EXPECT_EQ(page->imgBmp.Top(), bh - 1500);
  // Dragged down and right past the top left, it stops at 0, 0.
  test::AdvanceClock(600);  // a new press, not a double click
  test::MouseDown(box, 10, 10);
  test::MouseMove(box, 900, 900);
  test::MouseUp(box, 900, 900);
  EXPECT_EQ(page->imgBmp.Left(), 0);
  EXPECT_EQ(page->imgBmp.Top(), 0);
}

}  // namespace
}  // namespace rttest
