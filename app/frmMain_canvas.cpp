// What the main window does when the editing canvas reports: labels,
// navigator, histogram page, progress bar, colour adjuster and one undo
// snapshot per finished change.
#include <chrono>

#include "Controls/shared/MdlMain.h"
#include "app/frmMain.h"

using namespace plat;
using namespace plat::rt;

namespace {
std::string Num(int64_t v) { return std::to_string(v); }
}  // namespace

// A thumbnail of a 24 MP image costs tens of milliseconds: it is made when
// the navigator's page shows, not for every change behind another page.
void frmMain::NavigatorImage() {
  if (!qCanvas1.uc_DIB) return;
  m_NavigatorStale = !NavigatorShowing();
  if (!m_NavigatorStale) picNavigate.SetDIB(*qCanvas1.uc_DIB);
}

void frmMain::NavigatorRect() {
  picNavigate.SetNavigateRECT(qCanvas1.PicLeft(), qCanvas1.picTop(), qCanvas1.PicWidth(), qCanvas1.PicHeight(),
                              qCanvas1.ZoomScale());
}

void frmMain::SelectionLabels(int32_t l, int32_t t, int32_t r, int32_t b) {
  lblPos(0).Caption("左：" + Num(l));
  lblPos(1).Caption("右：" + Num(r));
  lblPos(2).Caption("上：" + Num(t));
  lblPos(3).Caption("下：" + Num(b));
  lblPos(4).Caption("宽：" + Num(int64_t{r} - l + 1));
  lblPos(5).Caption("高：" + Num(int64_t{b} - t + 1));
}

void frmMain::SizeLabels() {
  const int32_t w = qCanvas1.uc_DIB ? qCanvas1.uc_DIB->Width() : 0;
  const int32_t h = qCanvas1.uc_DIB ? qCanvas1.uc_DIB->Height() : 0;
  lblSize(0).Caption("宽：" + Num(w));
  lblSize(1).Caption("高：" + Num(h));
  RefreshHistogramPage();
}

void frmMain::Snapshot() { SaveUndoDIB(); }

void frmMain::qCanvas1_MouseMove(int32_t X, int32_t Y) {
  lblCurPos(0).Caption("X：" + Num(X));
  lblCurPos(1).Caption("Y：" + Num(Y));
}

void frmMain::qCanvas1_MouseUp(int32_t X, int32_t Y) {
  // The canvas fills after this notification and reports nothing more; the
  // posted check afterwards records a fill that changed the image.
  if (qCanvas1.MouseMode() != ToolFloodFill || m_UndoPos == 0 || !qCanvas1.uc_DIB || !qCanvas1.uc_DIB->hdc()) return;
  m_FillX = X, m_FillY = Y;
  m_FillBefore = GetPixel(qCanvas1.uc_DIB->hdc(), X, Y);
  m_FillPending = true;
  PostMessage(m_hWnd, kFloodFillDone, 0, 0);
}

void frmMain::FloodFillDone() {
  if (!m_FillPending) return;
  m_FillPending = false;
  if (!qCanvas1.uc_DIB || !qCanvas1.uc_DIB->hdc()) return;
  if (GetPixel(qCanvas1.uc_DIB->hdc(), m_FillX, m_FillY) != m_FillBefore) qCanvas1_DrawLineFinish();
}

void frmMain::qCanvas1_ClipChange(int32_t, int32_t, int32_t, int32_t) {
  NavigatorImage();
  NavigatorRect();
}

void frmMain::qCanvas1_FocusChange(int32_t l, int32_t t, int32_t r, int32_t b) { SelectionLabels(l, t, r, b); }

void frmMain::qCanvas1_FocusChanged(int32_t l, int32_t t, int32_t r, int32_t b) {
  SelectionLabels(l, t, r, b);
  RefreshHistogramPage();
}

void frmMain::qCanvas1_ZoomChange() { NavigatorRect(); }

void frmMain::qCanvas1_FocusDisable() {
  static const char* const kEmpty[] = {"左：", "右：", "上：", "下：", "宽：", "高："};
  for (int16_t i = 0; i < 6; ++i) lblPos(i).Caption(kEmpty[i]);
  RefreshHistogramPage();
}

void frmMain::qCanvas1_PicMove() { NavigatorRect(); }

void frmMain::qCanvas1_DrawLineFinish() {
  RefreshHistogramPage();
  NavigatorImage();
  Snapshot();
}

void frmMain::qCanvas1_DrawTextFinish() {
  if (!MdlMain::DialogAccepted) return;
  qCanvas1_DrawLineFinish();
}

void frmMain::qCanvas1_DrawText() {}

void frmMain::qCanvas1_ColorSucker(int32_t, int32_t) {}

void frmMain::qCanvas1_SuckerColor(uint8_t sR, uint8_t sG, uint8_t sB, int16_t, int32_t) {
  QCA.Color(static_cast<int32_t>(sR | (sG << 8) | (sB << 16)));
}

void frmMain::qCanvas1_LoadFinish(bool) {}

void frmMain::qCanvas1_PaintFinish() { SizeLabels(); }

void frmMain::qCanvas1_MouseOut() {}

void frmMain::qCanvas1_ColorModeChanged(int32_t& mode) {
  SetColorModeUI(mode);
  Snapshot();
  SizeLabels();
  NavigatorImage();
}

void frmMain::qCanvas1_ProgressBegin(int32_t first, int32_t last) {
  qProgressBar1.Min(first);
  qProgressBar1.Max(last);
  qProgressBar1.Value(qProgressBar1.Min());
  qProgressBar1.Visible(true);
  m_ProgressShownMs = 0;
}

// The bar redraws whole on every value: it follows the first step of an
// operation at once and later steps at most at the screen's pace.
void frmMain::qCanvas1_Progress(int32_t value) {
  const int64_t now = std::chrono::duration_cast<std::chrono::milliseconds>(
                          std::chrono::steady_clock::now().time_since_epoch()).count();
  if (m_ProgressShownMs != 0 && now - m_ProgressShownMs < 16) return;
  m_ProgressShownMs = now;
  qProgressBar1.Value(value);
}

void frmMain::qCanvas1_ProgressEnd(int32_t& ms) {
  (void)ms;
  qProgressBar1.Visible(false);
  RefreshHistogramPage();
  NavigatorImage();
  Snapshot();
  MdlMain::TrimWorkingSet();
}

void frmMain::qCanvas1_DblClick() { mnuOpen_Click(); }

void frmMain::CV_SetFinish() {
  Snapshot();
  SizeLabels();
  NavigatorImage();
}
