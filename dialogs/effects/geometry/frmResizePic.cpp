/*
 * Builds the image size dialog from the shared size rows plus a scaling method list. On OK the
 * list's index and the two pixel values go to DIBScale on the document's image. The dialog is
 * unloaded whether or not the scaling succeeded.
 */
#include "dialogs/effects/geometry/frmResizePic.h"

#include "Controls/shared/MdlMain.h"
#include "canvas/qCanvas.h"
#include "filters/frame/cDIBFilter_scale.h"
#include "platform/runtime/system.h"

using namespace plat;
using namespace plat::rt;

frmResizePic::frmResizePic() : SizeDialog("frmResizePic") {
  Rows rows = SizeRows(287, "图像大小");
  for (Rows part : {LockRow(72),
                    Rows{Row("lblMode", lblMode, px(12, 95),
                             R"(Caption = "缩放类型"  AutoSize = True  BackStyle = 0  ForeColor = &HF01010)"),
                         Row("cmbScaleMode", cmbScaleMode, px(67, 91, 120, 200), "Style = 2")},
                    PresetRows(10, 120), ButtonRows()})
    rows.insert(rows.end(), part.begin(), part.end());
  Layout(px(287, 179), rows);
}

void frmResizePic::OwnLoadSteps() {
  // The list is filled only when empty, so a later load does not add the four methods twice.
  if (cmbScaleMode.ListCount() == 0)
    for (const char* m : {"最邻近插值", "StretchBlt", "双线性内插值", "三次卷积法"}) cmbScaleMode.AddItem(m);
  SetListHeights(cmbScaleMode);
  // The list index is passed straight to DIBScale as the method, so the order of these items fixes
  // the mapping 0..3.
  cmbScaleMode.ListIndex(0);
}

void frmResizePic::cmdOK_Click() {
  // Hiding and processing events first takes the dialog off screen before the scaling runs.
  Hide();
  DoEvents();
  bool ok = false;
  qCanvas* canvas = DocumentCanvas();
  if (canvas && canvas->uc_DIB && canvas->uc_DIBFilter)
    ok = FamilyOf<cDIBFilter_scale>(*canvas->uc_DIBFilter)
             .DIBScale(*canvas->uc_DIB, PixelValue(0), PixelValue(1), cmbScaleMode.ListIndex());
  if (ok) MdlMain::DialogAccepted = true;
  else MsgBox("无法改变图像大小。", 48, "图像大小");
  rt::Unload(*this);
}
