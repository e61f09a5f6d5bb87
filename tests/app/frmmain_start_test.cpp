// The main window's start-up and shutdown order, its menu bar, the commands
// available without a document, the minimum size and the first activation.
#include "tests/app/frmmain_fixture.h"

#include <cstring>

#include "platform/gdi/gdi.h"
#include "platform/kernel/global.h"
#include "platform/user/clipboard/clipboard.h"
#include "platform/user/user.h"

using namespace plat;
using namespace plat::rt;

namespace mwtest {
namespace {

TEST_F(MainWindowTest, LoadRunsItsSixteenStepsInOrder) {
  const std::vector<std::string> want = {"offscreen", "handle", "temp",    "dialog",   "close",   "palettes",
                                         "font",      "combos", "width",   "zoom",     "visible", "adjuster",
                                         "draw",      "trim",   "subclass", "clipboard"};
  EXPECT_EQ(f->StepLog, want);
  EXPECT_EQ(f->m_hWnd, f->hWnd());
  EXPECT_TRUE(f->DialogPreview());
  EXPECT_EQ(f->DialogFitMode(), 0);
  EXPECT_EQ(f->Caption(), "Lumora 1.0.0 Beta");
  EXPECT_EQ(f->Font()->Name(), "宋体");
  EXPECT_EQ(f->qsnLine.Value(), 1);
  EXPECT_EQ(f->cmbHist.ListCount(), 6);
  EXPECT_EQ(f->cmbLine.ListCount(), 6);
  EXPECT_EQ(f->cmbLine.ListIndex(), 1);
  EXPECT_EQ(f->cmbLine.List(1), "#G@L00000000");
  EXPECT_EQ(f->cmbFill.ListCount(), 55);
  EXPECT_EQ(f->cmbFill.List(54), "#G@F00000052");
  EXPECT_EQ(f->cmbFill.ListIndex(), 0);
  EXPECT_EQ(f->cmbZoom.ListIndex(), -1);
  EXPECT_TRUE(f->QCA.Visible());
  // Shapes start unfilled: a black fill with alpha 0.
  EXPECT_EQ(f->qCanvas1.uc_Draw->FillColor1(), cGDIplus_Draw::GdiColor(0, 0));
  EXPECT_EQ(f->qCanvas1.DrawBackColor(), 0xFFFFFF);
  EXPECT_EQ(f->qCanvas1.MouseMode(), 0);
  // The snapshot folder is the run's private one: mode 0700.
  ASSERT_FALSE(f->m_TempPath.empty());
  EXPECT_EQ(f->m_TempPath.back(), '/');
  // Masking with perms::all drops the type and special bits, so only the nine permission bits are
  // compared; owner_all is 0700, so any group or other bit fails the check.
  const auto perms = std::filesystem::status(f->m_TempPath).permissions();
  EXPECT_EQ(perms & std::filesystem::perms::all, std::filesystem::perms::owner_all);
}

TEST_F(MainWindowTest, UnloadRunsItsStepsAndRemovesThePrivateFolder) {
  // The path is copied first because the test later checks that the folder it names no longer
  // exists.
  const std::string folder = f->m_TempPath;
  // TearDown calls Unload again only if the window still reports IsLoaded.
  ASSERT_TRUE(f->Unload(1));
  const std::vector<std::string> want = {"accepted false", "accepted true", "canvas cleared", "undo files",
                                         "subclass released", "clipboard released", "views unmapped"};
  EXPECT_EQ(f->StepLog, want);
  EXPECT_TRUE(MdlMain::DialogAccepted);
  EXPECT_FALSE(mDataPtr::ViewsMapped());
  EXPECT_FALSE(std::filesystem::exists(folder));
  // No document is open, so the AskSave hook installed in SetUp is never called; any entry here
  // would mean an unload with nothing to save still raised a prompt.
  EXPECT_TRUE(questions.empty());
}

TEST_F(MainWindowTest, WithoutADocumentOnlyTheFileHelpAndPaletteCommandsWork) {
  EXPECT_FALSE(f->mnu_Edit.Enabled());
  EXPECT_FALSE(f->mnu_Image.Enabled());
  EXPECT_FALSE(f->mnu_Color.Enabled());
  EXPECT_FALSE(f->mnu_Selection.Enabled());
  EXPECT_FALSE(f->mnu_Filter.Enabled());
  // Only the first text-image item needs a document; items 1 and 2 stay enabled without one.
  EXPECT_FALSE(f->mnuTextImage(0).Enabled());
  EXPECT_TRUE(f->mnuTextImage(1).Enabled());
  EXPECT_TRUE(f->mnuTextImage(2).Enabled());
  EXPECT_FALSE(f->mnuClose.Enabled());
  EXPECT_FALSE(f->mnuSave.Enabled());
  EXPECT_FALSE(f->mnuSaveAs.Enabled());
  EXPECT_FALSE(f->mnuReload.Enabled());
  EXPECT_FALSE(f->cmdToolbar(2).Enabled());
  EXPECT_FALSE(f->qFrameLeft.Enabled());
  EXPECT_FALSE(f->mnuImageHist.Enabled());
  EXPECT_TRUE(f->mnuNew.Enabled());
  EXPECT_TRUE(f->mnuOpen.Enabled());
  EXPECT_TRUE(f->mnuPrint.Enabled());
  EXPECT_TRUE(f->mnuQuit.Enabled());
  EXPECT_TRUE(f->mnu_About.Enabled());
  EXPECT_TRUE(f->mnu_ColorPad.Enabled());
  EXPECT_TRUE(f->cmdToolbar(0).Enabled());
  EXPECT_FALSE(f->qmsZoom.Enabled());
  EXPECT_FALSE(f->cmbZoom.Enabled());
}

TEST_F(MainWindowTest, MenuBarHoldsTheTopMenusInOrderWithHiddenItemsLeftOut) {
  HMENU bar = GetMenu(f->hWnd());
  ASSERT_TRUE(bar);
  // The native bar has nine entries, one per menu in the list below.
  EXPECT_EQ(GetMenuItemCount(bar), 9);
  std::vector<std::string> captions;
  for (Menu* m : {&f->mnu_File, &f->mnu_Edit, &f->mnu_Selection, &f->mnu_Image, &f->mnu_Color, &f->mnu_Filter,
                  &f->mnu_TextImage, &f->mnu_ColorPad, &f->mnu_About})
    captions.push_back(m->Caption());
  const std::vector<std::string> want = {"文件(&F)", "编辑(&E)", "选区",   "图像(&P)", "色彩(&C)",
                                         "滤镜(&F)", "字符画",   "调色板", "帮助(&H)"};
  EXPECT_EQ(captions, want);
  // Hidden items exist but are not in their menus.
  EXPECT_FALSE(f->mnuReload.Visible());
  EXPECT_FALSE(f->mnuBAT.Visible());
  EXPECT_FALSE(f->mnuUpdate.Visible());
  EXPECT_FALSE(f->mnuImageAdjust(12).Visible());
  EXPECT_FALSE(f->mnuImageAdjust(18).Visible());
  EXPECT_FALSE(f->mnuFilterSpecial(0).Visible());
  EXPECT_EQ(f->mnuOpen.Shortcut(), "Ctrl+O");
  EXPECT_EQ(f->mnuSelection(2).Shortcut(), "Del");
  EXPECT_EQ(f->mnuImageAdjustBalance(2).ParentMenu(), &f->mnuImageAdjust(17));
  EXPECT_EQ(f->mnuColorComplementary(120).Caption(), "补色");
  EXPECT_EQ(f->mnuImageRotate(10).Caption(), "旋转180度");
  // The file menu as the user sees it (hidden items taken out).
  HMENU file = GetSubMenu(bar, 0);
  std::vector<std::string> items;
  for (Menu* m : f->mnu_File.Items())
    if (m->Visible()) items.push_back(m->Caption());
  // The native submenu's count must equal the visible items, so hidden ones such as mnuReload are
  // left out of the native menu entirely rather than shown greyed.
  EXPECT_EQ(GetMenuItemCount(file), static_cast<int>(items.size()));
  const std::vector<std::string> fileWant = {"新建(&N)...", "打开(&O)...", "关闭(&L)", "-", "保存(&S)",
                                             "另存为(&A)...", "-", "打印(&P)...", "-", "退出(&Q)"};
  EXPECT_EQ(items, fileWant);
}

TEST_F(MainWindowTest, WindowCannotBeMadeSmallerThan450By300) {
  MINMAXINFO mmi{};
  // Starting from 100 x 100 shows that the handler raises the minimum to 450 x 300 instead of
  // keeping the incoming value.
  mmi.ptMinTrackSize = POINT{100, 100};
  SendMessage(f->hWnd(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
  EXPECT_EQ(mmi.ptMinTrackSize.x, 450);
  EXPECT_EQ(mmi.ptMinTrackSize.y, 300);
}

TEST_F(MainWindowTest, CentredOnTheFirstActivationOnly) {
  RECT wr;
  GetWindowRect(f->hWnd(), &wr);
  const int w = wr.right - wr.left, h = wr.bottom - wr.top;
  // Integer centring: for example, a 1024-wide screen and an 800-wide window give (1024 - 800) / 2
  // = 112.
  EXPECT_EQ(wr.left, (GetSystemMetrics(SM_CXSCREEN) - w) / 2);
  EXPECT_EQ(wr.top, (GetSystemMetrics(SM_CYSCREEN) - h) / 2);
  // Moved by the user, then activated again: it stays where it was put.
  SetWindowPos(f->hWnd(), HWND(), 5, 7, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  // A second activation after the move must not recentre, so centring happens on the first
  // activation only.
  SendMessage(f->hWnd(), WM_ACTIVATE, WA_ACTIVE, 0);
  test::Pump();
  GetWindowRect(f->hWnd(), &wr);
  EXPECT_EQ(wr.left, 5);
  EXPECT_EQ(wr.top, 7);
}

TEST_F(MainWindowTest, ResizePlacesTheCanvasBetweenTheFrames) {
  RECT cr;
  GetClientRect(f->hWnd(), &cr);
  // With the default size the client area is 783 wide. The canvas starts after the 81-pixel left
  // frame and the 40-pixel top bars, and leaves 166 for the right frame and 33 for the bottom
  // frame: 783 - 81 - 166 = 536 wide.
  EXPECT_EQ(cr.right, 783);
  RECT c = f->qCanvas1.PixelRect();
  EXPECT_EQ(c.left, 81);
  EXPECT_EQ(c.top, 40);
  EXPECT_EQ(c.right - c.left, 783 - 81 - 166);
  EXPECT_EQ(c.bottom - c.top, cr.bottom - 40 - 33);
  // After a resize to 1000 x 700 outer pixels the same insets must hold, with the right and bottom
  // frames following the client edges.
  SetWindowPos(f->hWnd(), HWND(), 0, 0, 1000, 700, SWP_NOMOVE | SWP_NOZORDER);
  test::Pump();
  GetClientRect(f->hWnd(), &cr);
  c = f->qCanvas1.PixelRect();
  EXPECT_EQ(c.right - c.left, cr.right - 81 - 166);
  EXPECT_EQ(c.bottom - c.top, cr.bottom - 40 - 33);
  EXPECT_EQ(f->qFrameRight.PixelRect().left, cr.right - 166);
  EXPECT_EQ(f->qFrameBottom.PixelRect().top, cr.bottom - 33);
}

TEST_F(MainWindowTest, PasteFollowsWhetherTheClipboardHoldsAPicture) {
  // A 4 x 4 bitmap placed on the clipboard. The pump lets the window react to the clipboard change
  // before Paste is checked.
  HBITMAP bmp = CreateCompatibleBitmap(HDC(), 4, 4);
  ASSERT_TRUE(OpenClipboard(f->hWnd()));
  EmptyClipboard();
  SetClipboardData(CF_BITMAP, bmp);
  CloseClipboard();
  test::Pump();
  EXPECT_TRUE(f->mnuPaste.Enabled());
  // Text only: Paste has nothing to take.
  HGLOBAL text = GlobalAlloc(GMEM_MOVEABLE, 3);
  std::memcpy(GlobalLock(text), "ab", 3);
  GlobalUnlock(text);
  ASSERT_TRUE(OpenClipboard(f->hWnd()));
  EmptyClipboard();
  SetClipboardData(CF_TEXT, text);
  CloseClipboard();
  test::Pump();
  EXPECT_FALSE(f->mnuPaste.Enabled());
}

TEST_F(MainWindowTest, QuitMessageIsIgnoredUntilAnUpdateListensForIt) {
  // Registering a string gives a nonzero message id. The window receives the message here but must
  // stay loaded.
  MdlMain::QuitMessage = RegisterWindowMessage("Lumora Quit:/opt/lumora");
  ASSERT_NE(MdlMain::QuitMessage, 0u);
  SendMessage(f->hWnd(), MdlMain::QuitMessage, 0, 0);
  test::Pump();
  EXPECT_TRUE(f->IsLoaded());
  // QuitMessage is program-wide and SetUp does not reset it, so it is cleared here to keep it from
  // reaching later tests.
  MdlMain::QuitMessage = 0;
}

}  // namespace
}  // namespace mwtest
