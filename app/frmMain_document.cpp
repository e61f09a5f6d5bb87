// The document: Open, Close, Print and Quit, the commands that need a
// document, the zoom list and the commands that follow the colour mode.
#include <charconv>
#include <cstring>

#include "Controls/shared/CommDlgs.h"
#include "Controls/shared/MdlMain.h"
#include "app/frmMain.h"
#include "platform/comdlg/print.h"
#include "platform/runtime/system.h"

using namespace plat;
using namespace plat::rt;

namespace {

// The factors of the zoom ladder.
constexpr float kLadder[] = {0.125f, 0.2f, 0.25f, 0.5f, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};

// factor x 100 as the shortest decimal of a single, then "%".
std::string ZoomText(float factor) {
  char buf[32];
  auto res = std::to_chars(buf, buf + sizeof buf, factor * 100.0f);
  return std::string(buf, res.ptr) + "%";
}

}  // namespace

// ---- Open ----------------------------------------------------------------------

void frmMain::mnuOpen_Click() {
  if (!AskOpenFile) {
    OpenWithPreview();  // frmMain_docdialogs.cpp
    return;
  }
  const std::string path = AskOpenFile();
  if (path.empty()) return;
  OpenFile(path, 0);
}

bool frmMain::OpenFile(const std::string& path, int32_t picIndex) {
  // The picture is decoded from the path the dialog returned.
  BusyStep(0);
  cDIB pic;
  pic.PicIndex = picIndex;
  FollowLoad(pic);
  if (!pic.CreateFromFile(path, false) || pic.ColorBit() == 0) {
    BusyEnd();
    return false;
  }
  return OpenPicture(pic, path, picIndex);
}

bool frmMain::OpenPicture(cDIB& pic, const std::string& path, int32_t picIndex) {
  if (pic.ColorBit() == 0) {
    BusyEnd();
    return false;
  }
  // No progress bar beside the save question.
  if (CloseWouldAsk()) BusyEnd();
  mnuClose_Click();
  if (!MdlMain::DialogAccepted) {
    BusyEnd();
    return false;
  }
  BusyStep(kReadStep);
  SetMenuEnable(true);
  MdlMain::JpegQuality = 80;
  MdlMain::SaveRLE = false;
  MdlMain::SaveBits = static_cast<uint8_t>(pic.ColorBit());
  LastFilename_ = path;
  Caption(MdlMain::AppTitle + " - " + path);
  // The decoded picture is nobody else's: the canvas takes its memory.
  qCanvas1.TakeDIB(pic, true);
  qmsZoom.Enabled(true);
  cmbZoom.Enabled(true);
  BuildZoomList();
  SetColorModeUI(qCanvas1.uc_DIB->DIBColorMode);
  MousePointer(0);
  BusyStep(kPlacedStep);
  ClearUndoFiles();
  m_OpenedFromFile = true;
  // The frame asked for: a decode leaves PicIndex at 0.
  m_OpenedPicIndex = picIndex;
  SaveUndoDIB();
  picMap.Refresh();
  lblSize(0).Caption("宽：" + std::to_string(qCanvas1.uc_DIB->Width()));
  lblSize(1).Caption("高：" + std::to_string(qCanvas1.uc_DIB->Height()));
  // The thumbnail is made when its page shows (it reads the whole picture).
  NavigatorImage();
  picNavigate.SetNavigateRECT(qCanvas1.PicLeft(), qCanvas1.picTop(), qCanvas1.PicWidth(), qCanvas1.PicHeight(),
                              qCanvas1.ZoomScale());
  BusyEnd();
  return true;
}

bool frmMain::CloseWouldAsk() {
  return (!MdlMain::FileExists(LastFilename_) && m_UndoPos >= 1) || m_UndoPos > 1;
}

// ---- Close ---------------------------------------------------------------------

void frmMain::mnuClose_Click() {
  MdlMain::DialogAccepted = false;
  if (CloseWouldAsk()) {
    const int16_t answer = AskSaveQuestion();
    if (answer == 2) return;
    // A Save that was cancelled or failed keeps the document.
    if (answer == 6 && !SaveDocument()) return;
  }
  MdlMain::DialogAccepted = true;
  qCanvas1.Clear();
  picNavigate.Clear();
  lblCurPos(0).Caption("X：");
  lblCurPos(1).Caption("Y：");
  lblSize(0).Caption("宽：");
  lblSize(1).Caption("高：");
  cmbHist.ListIndex(-1);
  cmbHist.Enabled(false);
  picMap.Cls();
  mnuImageHist.Enabled(false);
  Caption(MdlMain::AppTitle);
  SetMenuEnable(false);
  ClearUndoFiles();
  m_OpenedFromFile = false;
  m_OpenedPicIndex = 0;
  MdlMain::TrimWorkingSet();
  cmbZoom.Clear();
  cmbZoom.ListIndex(-1);
  qmsZoom.Enabled(false);
  cmbZoom.Enabled(false);
}

// ---- Print, Quit ---------------------------------------------------------------

void frmMain::mnuPrint_Click() {
  CommDlgs::PrintDialogResult r =
      AskPrint ? AskPrint() : CommDlgs::ShowPrintDialog(hWnd(), -1, 2051);
  if (r.cancelled) return;
  cDIB* image = qCanvas1.uc_DIB.get();
  if (!image || !image->hdc() || image->Width() <= 0) {
    MsgBox("没有可以打印的图片。", 48, MdlMain::AppTitle);
    return;
  }
  // The dialog keeps the device mode's first bytes (names, copies, paper).
  DEVMODE dm;
  std::memcpy(static_cast<void*>(&dm), r.devMode.data(), std::min(sizeof dm, r.devMode.size()));
  std::string name = MdlMain::GetFileNamePart(LastFilename_);
  if (name.empty()) name = MdlMain::AppTitle;
  const PrintOutcome done =
      PrintPicture(hWnd(), &dm, r.printToFile, image->hdc(), RECT{0, 0, image->Width(), image->Height()}, name);
  LastPrint = done;
  if (done == PrintOutcome::failed) MsgBox("打印失败。", 16, MdlMain::AppTitle);
}

void frmMain::mnuQuit_Click() { Unload(1); }

// ---- commands that need a document ---------------------------------------------

void frmMain::SetMenuEnable(bool m_enable) {
  mnuTextImage(0).Enabled(m_enable);
  mnu_Edit.Enabled(m_enable);
  mnu_Image.Enabled(m_enable);
  mnu_Color.Enabled(m_enable);
  mnu_Selection.Enabled(m_enable);
  mnuClose.Enabled(m_enable);
  mnuSave.Enabled(m_enable);
  cmdToolbar(2).Enabled(m_enable);
  mnuSaveAs.Enabled(m_enable);
  mnuReload.Enabled(m_enable);
  if (m_enable) mnuImageHist.Enabled(true);
  if (!m_enable) mnu_Filter.Enabled(false);
  qFrameLeft.Enabled(m_enable);
}

void frmMain::SetColorModeUI(int32_t mode) {
  if (mode < 1 || mode > 5) return;
  const bool colour = mode >= 4;
  // Two-tone images keep the filter menu for its binary morphology group alone.
  mnu_Filter.Enabled(colour || mode == 1);
  for (Menu* group : {&mnu_Filter_Blur, &mnu_Filter_Shape, &mnu_Filter_Pixel, &mnu_Filter_Paint, &mnu_Filter_Twist,
                      &mnu_Filter_Style, &mnu_Filter_Pro, &mnu_Filter_Special, &mnu_Filter_Other})
    group->Enabled(mode != 1);
  mnu_Image_Adjust.Enabled(colour);
  mnu_Image_Rotate.Enabled(colour);
  if (mode == 4) mnuFilterPixelPixel.Enabled(true);
  if (mode == 5) mnuFilterPixelPixel.Enabled(false);
  qFrameLeft.Enabled(colour);
  mnuColorTable.Enabled(mode == 3);
  static const int16_t kItem[] = {0, 0, 2, 1, 3, 4};
  for (int16_t i = 0; i <= 4; ++i) mnuColorMode(i).Checked(i == kItem[mode]);
}

// ---- zoom list -----------------------------------------------------------------

void frmMain::BuildZoomList() {
  cDIB* image = qCanvas1.uc_DIB.get();
  if (!image || !image->hdc() || !image->hDib() || !image->lpBits()) return;
  const int32_t sel = cmbZoom.ListIndex();
  float previous = -255;
  if (sel >= 0 && static_cast<size_t>(sel) < ZoomLevels.size()) previous = ZoomLevels[static_cast<size_t>(sel)];
  size_t first = 4;  // 100 %
  for (size_t k = 0; k < 4; ++k) {
    if (image->Width() * kLadder[k] >= 24 && image->Height() * kLadder[k] >= 24) {
      first = k;
      break;
    }
  }
  ZoomLevels.assign(std::begin(kLadder) + static_cast<std::ptrdiff_t>(first), std::end(kLadder));
  const int32_t n = static_cast<int32_t>(ZoomLevels.size());
  m_InZoomSync = true;
  cmbZoom.Clear();
  for (float f : ZoomLevels) cmbZoom.AddItem(ZoomText(f));
  m_InZoomSync = false;
  int32_t pick = 0;
  if (previous == -255) {
    for (int32_t k = 0; k < n; ++k)
      if (ZoomLevels[static_cast<size_t>(k)] == 1.0f) pick = k;
  } else if (previous <= ZoomLevels.front()) {
    pick = 0;
  } else if (previous >= ZoomLevels.back()) {
    pick = n - 1;
  } else {
    for (int32_t j = 1; j <= n - 2; ++j) {
      if (ZoomLevels[static_cast<size_t>(j - 1)] < previous && previous <= ZoomLevels[static_cast<size_t>(j)]) {
        pick = j;
        break;
      }
    }
  }
  m_InZoomSync = true;
  qmsZoom.Min(0);
  qmsZoom.Max(n - 1);
  m_InZoomSync = false;
  cmbZoom.ListIndex(pick);  // its Click applies the factor
  m_InZoomSync = true;
  qmsZoom.Value(cmbZoom.ListIndex());
  m_InZoomSync = false;
}
