// The controls around the canvas: toolbar, tool palette, drawing settings,
// zoom controls, navigator, histogram panel and progress bar.
#include <cmath>

#include "Controls/shared/MdlMain.h"
#include "app/frmMain.h"
#include "platform/runtime/system.h"

using namespace plat;
using namespace plat::rt;

// Toolbar buttons 0 to 8 run the same handlers as their menu commands; any other index does
// nothing.
void frmMain::cmdToolbar_Click(int16_t Index) {
  switch (Index) {
    case 0: mnuNew_Click(); break;
    case 1: mnuOpen_Click(); break;
    case 2: mnuSave_Click(); break;
    case 3: Undo(); break;
    case 4: Redo(); break;
    case 5: {
      // The palette menu just below the button.
      QButtonXP& b = cmdToolbar(5);
      // The button's rectangle is in its container's pixels, so its bottom-left corner (one pixel
      // up) goes to screen and then to this window's client coordinates, which PopupMenu expects.
      RECT rc = b.PixelRect();
      POINT p{rc.left, rc.bottom - 1};
      ClientToScreen(b.ContainerHwnd(), &p);
      ScreenToClient(hWnd(), &p);
      PopupMenu(mnu_ColorPad, 0, static_cast<float>(p.x), static_cast<float>(p.y));
      break;
    }
    case 6: break;  // "选项" opens nothing
    // The button goes with the window: the unload runs once its click is over.
    case 7: PostMessage(hWnd(), kQuitAfterClick, 0, 0); break;
    case 8: mnuAbout_Click(); break;
    default: break;
  }
}

void frmMain::btnTool_Click(int16_t Index) {
  // The canvas leaves the previous tool itself (its crop question).
  qCanvas1.MouseMode(Index);
  // The canvas has already switched mode; tool 8 also opens the text panel.
  if (Index == 8) OpenTextTool();
}

void frmMain::cmbLine_Click() {
  const int32_t i = cmbLine.ListIndex();
  cGDIplus_Draw& d = *qCanvas1.uc_Draw;
  // Entry 0 is line type 4; entries 1 to 5 are line type 0 with dash style i - 1 (entry 3 gives
  // style 2); other indexes change nothing.
  if (i == 0) {
    d.LineType(4);
  } else if (i >= 1 && i <= 5) {
    d.LineType(0);
    d.LineDashStyle(i - 1);
  }
}

void frmMain::cmbFill_Click() {
  cGDIplus_Draw& d = *qCanvas1.uc_Draw;
  // The pad 1 colour, fully opaque, is set first; entry 0 then replaces it with alpha 0 (no fill),
  // entry 1 keeps it with a solid brush, and entries from 2 use hatch style i - 2 (entry 5 gives
  // hatch 3).
  d.FillColor1(cGDIplus_Draw::GdiColor(static_cast<int32_t>(picColor(1).Color()), 255));
  const int32_t i = cmbFill.ListIndex();
  if (i == 0) {
    d.BrushType(0);
    d.FillColor1(cGDIplus_Draw::GdiColor(0, 0));
  } else if (i == 1) {
    d.BrushType(0);
  } else if (i >= 2) {
    d.BrushType(3);
    d.BrushHatchStyle(i - 2);
  }
}

void frmMain::qsnLine_ValueChange() {
  // Writing the text box raises NumberChanged, whose handler sets the slider back; the flag stops
  // that echo.
  if (m_InLineSync) return;
  m_InLineSync = true;
  txtLine.Text(std::to_string(qsnLine.Value()));
  m_InLineSync = false;
  qCanvas1.uc_Draw->DrawWidth(qsnLine.Value());
}

void frmMain::txtLine_NumberChanged(std::string& cNumber) {
  if (m_InLineSync) return;
  // The typed number is rounded to the nearest whole width before it reaches the slider.
  qsnLine.Value(static_cast<int32_t>(std::lround(mNumText::Value(cNumber))));
}

void frmMain::cmbZoom_Click() {
  // The combo and the slider mirror each other; m_InZoomSync swallows the event each one raises
  // while the other is being set. The zoom is applied even when the index is outside the slider's
  // range.
  if (m_InZoomSync) return;
  const int32_t i = cmbZoom.ListIndex();
  m_InZoomSync = true;
  if (i >= qmsZoom.Min() && i <= qmsZoom.Max()) qmsZoom.Value(i);
  m_InZoomSync = false;
  ApplyZoom(i);
}

void frmMain::qmsZoom_ValueChange() {
  if (m_InZoomSync) return;
  const int32_t v = qmsZoom.Value();
  m_InZoomSync = true;
  // The combo is moved only to a different index in -1 to ListCount - 1.
  if (cmbZoom.ListIndex() != v && v >= -1 && v < cmbZoom.ListCount()) cmbZoom.ListIndex(v);
  m_InZoomSync = false;
  ApplyZoom(v);
}

void frmMain::ApplyZoom(int32_t i) {
  // An index outside ZoomLevels, -1 included, leaves the zoom as it is.
  if (i >= 0 && static_cast<size_t>(i) < ZoomLevels.size()) qCanvas1.ZoomScale(ZoomLevels[static_cast<size_t>(i)]);
}

void frmMain::picNavigate_NavigateChange(int32_t RealX, int32_t RealY) { qCanvas1.SetRealPosition(-RealX, -RealY); }

void frmMain::qtbPad_TabClick(int16_t Index, int16_t TabIndex) {
  // The navigator page is redrawn only when marked stale. The histogram page is recomputed on
  // every click while an image and a filter exist.
  if (Index == 0 && TabIndex == 1 && m_NavigatorStale) {
    NavigatorImage();
    NavigatorRect();
  }
  if (Index == 0 && TabIndex == 2 && qCanvas1.uc_DIB && qCanvas1.uc_DIBFilter)
    RefreshHistogram(*qCanvas1.uc_DIB, *qCanvas1.uc_DIBFilter);
}

void frmMain::qFrameBottom_ResizeFinish() {
  const float w = qFrameBottom.Width() - 95.0f;  // pixels of the window
  // 95 pixels are reserved; the rest, clamped at 0, goes in at 15 twips a pixel: a 295-pixel frame
  // gives 3000.
  qProgressBar1.Width((w > 0 ? w : 0) * 15.0f);    // twips inside the frame
}

// Both check that a pad exists before reading page 0's tab: 1 is the navigator, 2 the histogram.
bool frmMain::NavigatorShowing() { return qtbPad.Count() > 0 && qtbPad(0).TabCurrentIndex() == 1; }

bool frmMain::HistogramShowing() { return qtbPad.Count() > 0 && qtbPad(0).TabCurrentIndex() == 2; }

void frmMain::RefreshHistogramPage() {
  if (HistogramShowing() && qCanvas1.uc_DIB && qCanvas1.uc_DIBFilter)
    RefreshHistogram(*qCanvas1.uc_DIB, *qCanvas1.uc_DIBFilter);
}
