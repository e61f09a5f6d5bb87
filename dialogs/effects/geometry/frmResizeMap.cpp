/*
 * Builds the canvas size dialog from the shared size rows plus a nine-anchor pad. On OK it
 * compares the pixel width and height with SourceSize: an equal size does nothing, a smaller side
 * needs confirmation, and a larger size goes ahead. ResizeMap then receives the pad's anchor index
 * and the background colour. The dialog is unloaded on every path.
 */
#include "dialogs/effects/geometry/frmResizeMap.h"

#include "Controls/shared/MdlMain.h"
#include "canvas/qCanvas.h"
#include "dialogs/effects/geometry/mGeometryHost.h"
#include "filters/frame/cDIBFilter_canvas.h"
#include "platform/runtime/system.h"

using namespace plat;
using namespace plat::rt;

frmResizeMap::frmResizeMap() : SizeDialog("frmResizeMap") {
  Rows rows = SizeRows(287, "画布大小");
  for (Rows part : {LockRow(70), PresetRows(13, 90),
                    Rows{Row("lblMode", lblMode, px(13, 120),
                             R"(Caption = "定位"  AutoSize = True  BackStyle = 0  ForeColor = &HF01010)"),
                         Row("NinePad1", NinePad1, px(72, 120, 72, 72), "")},
                    ButtonRows()})
    rows.insert(rows.end(), part.begin(), part.end());
  Layout(px(287, 225), rows);
}

// Each load starts again from anchor 0.
void frmResizeMap::OwnLoadSteps() { NinePad1.PadIndex(0); }

void frmResizeMap::cmdOK_Click() {
  // Cleared first, so any path that does not reach a successful ResizeMap reports the dialog as
  // not accepted.
  MdlMain::DialogAccepted = false;
  Hide();
  DoEvents();
  int32_t w = PixelValue(0), h = PixelValue(1);
  bool go = false;
  if (w == SourceSize[0] && h == SourceSize[1]) {
    go = false;  // unchanged: nothing to apply
  } else if (h < SourceSize[1] || w < SourceSize[0]) {
    go = MsgBox("新画布大小小于当前画布大小，要进行一些裁剪。", 1 + 32, "画布大小") == 1;
  } else {
    go = true;
  }
  qCanvas* canvas = DocumentCanvas();
  if (go && canvas && canvas->uc_DIB && canvas->uc_DIBFilter) {
    // The anchor comes from the pad; left and top are passed as 0.
    int32_t mode = NinePad1.PadIndex(), left = 0, top = 0;
    int32_t back = static_cast<int32_t>(mGeometryHost::Background());
    if (FamilyOf<cDIBFilter_canvas>(*canvas->uc_DIBFilter).ResizeMap(*canvas->uc_DIB, mode, w, h, left, top, back))
      MdlMain::DialogAccepted = true;
    else
      MsgBox("无法改变画布大小。", 48, "画布大小");
  }
  rt::Unload(*this);
}
