// Cut, Copy and Paste of the main window.
#include "app/frmMain.h"
#include "document/mDocClipboard.h"

void frmMain::mnuCopy_Click() {
  if (!qCanvas1.uc_DIB || !qCanvas1.uc_DIBFilter) return;
  mDocClipboard::Copy(*qCanvas1.uc_DIB, *qCanvas1.uc_DIBFilter);
}

// The engine's end event records the step (and redraws the canvas).
void frmMain::mnuCut_Click() {
  if (!qCanvas1.uc_DIB || !qCanvas1.uc_DIBFilter) return;
  mDocClipboard::Cut(*qCanvas1.uc_DIB, *qCanvas1.uc_DIBFilter, picColor(1).Color());
}

void frmMain::mnuPaste_Click() {
  if (!qCanvas1.uc_DIB || !qCanvas1.uc_DIBFilter || !m_Clipboard) return;
  if (!mDocClipboard::Paste(*qCanvas1.uc_DIB, *qCanvas1.uc_DIBFilter, *m_Clipboard)) return;
  qCanvas1.Refresh();
  SaveUndoDIB();
  qCanvas1_PaintFinish();
  NavigatorImage();
}
