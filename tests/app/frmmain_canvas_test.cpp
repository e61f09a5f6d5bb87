// The main window's reactions to the canvas's notifications, the toolbar and
// tool palette, the drawing settings and Print.
#include <cstring>
#include <fstream>

#include "filters/frame/cDIBFilter.h"
#include "platform/comdlg/comdlg.h"
#include "platform/gdi/gdi.h"
#include "tests/app/frmmain_fixture.h"
#include "text/panel/frmTextNew.h"

using namespace plat;
using namespace plat::rt;

namespace mwtest {
namespace {

class CanvasTest : public MainWindowTest {
 protected:
  void Open(int w = 100, int h = 50, uint8_t grey = 128) {
    path = TempFile("doc.bmp");
    cDIB d;
    ASSERT_TRUE(d.Create(w, h, 24));
    const PixelRows r = d.Rows();
    std::memset(r.bits, grey, static_cast<size_t>(r.stride) * static_cast<size_t>(h));
    ASSERT_TRUE(d.SaveBMP(path));
    ASSERT_TRUE(f->OpenFile(path));
  }
  // A change of the canvas image (one byte more at the first pixel), for the
  // notification that reports it: a change that leaves the image as it was
  // records nothing.
  void Touch() { ++f->qCanvas1.uc_DIB->Rows().bits[0]; }
  std::vector<std::string> Pos() {
    std::vector<std::string> v;
    for (int16_t i = 0; i < 6; ++i) v.push_back(f->lblPos(i).Caption());
    return v;
  }
  std::string path;
};

TEST_F(CanvasTest, LabelsFollowPointerSelectionAndSize) {
  Open();
  auto& e = f->qCanvas1.Events;
  e.MouseMove(99, 0);
  EXPECT_EQ(f->lblCurPos(0).Caption(), "X：99");
  EXPECT_EQ(f->lblCurPos(1).Caption(), "Y：0");
  e.FocusChange(10, 20, 29, 59);
  EXPECT_EQ(Pos(), (std::vector<std::string>{"左：10", "右：29", "上：20", "下：59", "宽：20", "高：40"}));
  e.FocusChanged(0, 0, 0, 0);
  EXPECT_EQ(Pos(), (std::vector<std::string>{"左：0", "右：0", "上：0", "下：0", "宽：1", "高：1"}));
  e.FocusDisable();
  EXPECT_EQ(Pos(), (std::vector<std::string>{"左：", "右：", "上：", "下：", "宽：", "高："}));
  // Notifications without a reaction change nothing and record nothing.
  e.MouseUp(1, 1);
  e.DrawText();
  e.ColorSucker(3, 3);
  e.LoadFinish(true);
  e.MouseOut();
  EXPECT_EQ(f->m_UndoPos, 1);
  EXPECT_EQ(f->lblCurPos(0).Caption(), "X：99");
}

TEST_F(CanvasTest, EveryFinishedChangeRecordsOneSnapshot) {
  Open();
  auto& e = f->qCanvas1.Events;
  Touch();
  e.DrawLineFinish();
  EXPECT_EQ(f->m_UndoPos, 2);
  // A text drawn while no dialog accepted it records nothing.
  MdlMain::DialogAccepted = false;
  Touch();
  e.DrawTextFinish();
  EXPECT_EQ(f->m_UndoPos, 2);
  MdlMain::DialogAccepted = true;
  e.DrawTextFinish();
  EXPECT_EQ(f->m_UndoPos, 3);
  // An engine operation: the bar shows between begin and end.
  e.ProgressBegin(5, 49);
  EXPECT_TRUE(f->qProgressBar1.Visible());
  EXPECT_EQ(f->qProgressBar1.Min(), 5);
  EXPECT_EQ(f->qProgressBar1.Max(), 49);
  EXPECT_EQ(f->qProgressBar1.Value(), 5);
  e.Progress(30);
  EXPECT_EQ(f->qProgressBar1.Value(), 30);
  Touch();
  int32_t ms = 12;
  e.ProgressEnd(ms);
  EXPECT_FALSE(f->qProgressBar1.Visible());
  EXPECT_EQ(f->m_UndoPos, 4);
  // A colour-mode change: the mode's commands, a snapshot, the labels.
  int32_t mode = 2;
  Touch();
  e.ColorModeChanged(mode);
  EXPECT_TRUE(f->mnuColorMode(2).Checked());
  EXPECT_FALSE(f->mnu_Filter.Enabled());
  EXPECT_EQ(f->m_UndoPos, 5);
  // A dialog replaced the 100 x 50 image with a 200 x 80 one.
  cDIB bigger;
  bigger.Create(200, 80, 24);
  f->qCanvas1.SetDIB(bigger);
  f->CV_SetFinish();
  EXPECT_EQ(f->lblSize(0).Caption(), "宽：200");
  EXPECT_EQ(f->lblSize(1).Caption(), "高：80");
  EXPECT_EQ(f->m_UndoPos, 6);
  EXPECT_EQ(f->picNavigate.uc_DIB != nullptr, true);
}

TEST_F(CanvasTest, RealEngineOperationRecordsExactlyOneSnapshot) {
  Open();
  cDIBFilter& engine = *f->qCanvas1.uc_DIBFilter;
  engine.SetProcessArea(0, -1, 0, -1);
  Touch();  // the picture is one grey: the flip alone changes nothing
  engine.FlipX(*f->qCanvas1.uc_DIB);
  EXPECT_EQ(f->m_UndoPos, 2);
  // With progress switched off nothing is recorded.
  engine.DisableProgress = true;
  engine.FlipX(*f->qCanvas1.uc_DIB);
  engine.DisableProgress = false;
  EXPECT_EQ(f->m_UndoPos, 2);
}

TEST_F(CanvasTest, EyedropperColourGoesToTheAdjuster) {
  Open();
  f->qCanvas1.Events.SuckerColor(0x12, 0x34, 0x56, 255, -1);
  EXPECT_EQ(f->QCA.Color(), 0x563412u);
}

TEST_F(CanvasTest, FloodFillThatChangedTheImageIsRecorded) {
  Open(100, 50, 128);
  f->btnTool(11).Value(true);
  f->qCanvas1.MouseMode(ToolFloodFill);
  f->qCanvas1.DrawForeColor(0x0000FF);
  test::Pump();
  HWND paint = f->qCanvas1.picPaint.hWnd();
  RECT rc;
  GetClientRect(paint, &rc);
  test::Click(paint, rc.right / 2, rc.bottom / 2);
  test::Pump();
  EXPECT_EQ(f->m_UndoPos, 2);
  EXPECT_EQ(GetPixel(f->qCanvas1.uc_DIB->hdc(), 50, 25), 0x0000FFu);
  // The same colour again changes nothing and records nothing.
  test::Click(paint, rc.right / 2, rc.bottom / 2);
  test::Pump();
  EXPECT_EQ(f->m_UndoPos, 2);
  // Undo brings the grey back.
  f->Undo();
  EXPECT_EQ(GetPixel(f->qCanvas1.uc_DIB->hdc(), 50, 25), RGB(128, 128, 128));
}

TEST_F(CanvasTest, DoubleClickOpensThroughTheSaveQuestion) {
  Open();
  Touch();
  f->qCanvas1.Events.DrawLineFinish();
  int asked = 0;
  f->AskOpenFile = [&] {
    ++asked;
    return path;
  };
  answer = 2;  // Cancel at the question: the document stays
  f->qCanvas1.Events.DblClick();
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(questions.size(), 1u);
  EXPECT_EQ(f->m_UndoPos, 2);
}

TEST_F(CanvasTest, ToolButtonsSetTheCanvasTool) {
  Open();
  for (int16_t i : {1, 2, 5, 6, 7, 10, 11, 0, 8}) {
    SCOPED_TRACE(i);
    QButtonXP& b = f->btnTool(i);
    RECT rc = b.PixelRect();
    test::Click(b.ContainerHwnd(), (rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
    EXPECT_EQ(f->qCanvas1.MouseMode(), i);
    EXPECT_TRUE(b.Value());
  }
  // Tool 8 also opens the text tool panel; its Cancel gives tool 0 back.
  EXPECT_TRUE(f->TextToolOpen);
  frmTextNew& panel = Default<frmTextNew>();
  ASSERT_TRUE(panel.hWnd());
  drive.Click(panel.cmdCancel);
  EXPECT_FALSE(f->TextToolOpen);
  EXPECT_EQ(f->qCanvas1.MouseMode(), 0);
  EXPECT_TRUE(f->btnTool(0).Value());
}

TEST_F(CanvasTest, ToolbarButtonsRunTheirCommands) {
  Open();
  Touch();
  f->qCanvas1.Events.DrawLineFinish();
  auto click = [&](int16_t i) {
    QButtonXP& b = f->cmdToolbar(i);
    RECT rc = b.PixelRect();
    test::Click(b.ContainerHwnd(), (rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
  };
  click(3);
  EXPECT_EQ(f->m_UndoPos, 1);
  click(4);
  EXPECT_EQ(f->m_UndoPos, 2);
  int opened = 0;
  f->AskOpenFile = [&] {
    ++opened;
    return std::string();
  };
  click(1);
  EXPECT_EQ(opened, 1);
  click(6);  // "选项": nothing
  EXPECT_TRUE(f->IsLoaded());
  answer = 7;
  click(7);  // "关闭": the shutdown with its question
  EXPECT_EQ(questions.size(), 1u);
  EXPECT_FALSE(f->IsLoaded());
}

TEST_F(CanvasTest, DrawingSettingsReachTheCanvasDrawingObject) {
  Open();
  cGDIplus_Draw& d = *f->qCanvas1.uc_Draw;
  f->cmbLine.ListIndex(0);
  EXPECT_EQ(d.LineType(), 4);
  f->cmbLine.ListIndex(4);
  EXPECT_EQ(d.LineType(), 0);
  EXPECT_EQ(d.LineDashStyle(), 3);
  f->picColor(1).Color(0x00FF00);
  f->cmbFill.ListIndex(1);
  EXPECT_EQ(d.BrushType(), 0);
  EXPECT_EQ(d.FillColor1(), cGDIplus_Draw::GdiColor(0x00FF00, 255));
  f->cmbFill.ListIndex(7);
  EXPECT_EQ(d.BrushType(), 3);
  EXPECT_EQ(d.BrushHatchStyle(), 5);
  // "无填充色" stays transparent although the background colour came first.
  f->cmbFill.ListIndex(0);
  EXPECT_EQ(d.FillColor1(), cGDIplus_Draw::GdiColor(0, 0));
  f->qsnLine.Value(7);
  EXPECT_EQ(f->txtLine.Text(), "7");
  EXPECT_EQ(d.DrawWidth(), 7);
  std::string twelve = "12";
  f->txtLine.Events.NumberChanged(twelve);
  EXPECT_EQ(f->qsnLine.Value(), 12);
  EXPECT_EQ(d.DrawWidth(), 12);
}

TEST_F(CanvasTest, NavigatorDragScrollsTheCanvas) {
  Open(2000, 1500);
  f->picNavigate.Events.NavigateChange(300, 200);
  EXPECT_EQ(f->qCanvas1.PicLeft(), -300);
  EXPECT_EQ(f->qCanvas1.picTop(), -200);
}

TEST_F(CanvasTest, ConfirmedPrintPrintsTheImageAndCancelledDoesNot) {
  Open(120, 80, 40);
  const std::string pdf = TempFile("print.pdf");
  CommDlgs::PrintDialogResult r;
  f->AskPrint = [&] { return r; };
  f->mnuPrint_Click();  // cancelled
  EXPECT_EQ(f->LastPrint, PrintOutcome::cancelled);
  // Printing to a file: the PDF file name comes from the save dialog.
  r.cancelled = false;
  r.printToFile = true;
  std::strcpy(reinterpret_cast<char*>(r.devMode.data()), "PDF 文件");
  plat::test::WhenDialogOpens([&](HWND dlg) {
    SetDlgItemText(dlg, edt1, pdf.c_str());
    SendMessage(GetDlgItem(dlg, IDOK), BM_CLICK, 0, 0);
    test::Pump();
  });
  f->mnuPrint_Click();
  EXPECT_EQ(f->LastPrint, PrintOutcome::printed);
  EXPECT_GT(std::filesystem::file_size(pdf), 0u);
}

}  // namespace
}  // namespace mwtest
