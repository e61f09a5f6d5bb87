// The filter menu. An item the menu tree or the table of operations
// describes runs from its row (RunMenuRow); the rest are cases here.
#include "Controls/shared/MdlMain.h"
#include "app/frmMain.h"
#include "dialogs/effects/filter/frmFilterBin.h"
#include "dialogs/effects/params/frmGlow.h"
#include "dialogs/effects/params/frmMozaic.h"
#include "dialogs/effects/geometry/frmOffset.h"
#include "dialogs/effects/geometry/frmSwap.h"
#include "dialogs/effects/pixel/frmPixel.h"
#include "filters/frame/cDIBFilterBase.h"

using namespace plat::rt;

// "进一步模糊" stays without an action.
void frmMain::mnuFilterBlur_Click(int16_t Index) { RunMenuRow("mnuFilterBlur", Index); }
void frmMain::mnuFilterShape_Click(int16_t Index) { RunMenuRow("mnuFilterShape", Index); }
void frmMain::mnuFilterPixelPoint_Click(int16_t Index) { RunMenuRow("mnuFilterPixelPoint", Index); }
void frmMain::mnu_Filter_Pixel_Mozaic_Click() { OpenPreviewDialog(Default<frmMozaic>(), false); }
// An accepted pattern mosaic replaced the image: the process rectangle is
// all of it.
void frmMain::mnuFilterPixelPixel_Click() {
  MdlMain::DialogAccepted = false;
  frmPixel& d = Default<frmPixel>();
  d.Finished = [this] { CV_SetFinish(); };
  d.Open(*this, qCanvas1);
  if (MdlMain::DialogAccepted) cDIBFilterBase::Of(*qCanvas1.uc_DIBFilter).SetProcessArea(0, -1, 0, -1);
}

void frmMain::mnuFilterPaint_Click(int16_t Index) { RunMenuRow("mnuFilterPaint", Index); }

void frmMain::mnuFilterTwist_Click(int16_t Index) {
  if (RunMenuRow("mnuFilterTwist", Index)) return;
  if (Index == 1) {
    frmGlow& d = Default<frmGlow>();
    d.BackgroundPad = &picColor(1);
    OpenPreviewDialog(d, false);
  } else if (Index == 3) {
    // 置换: no image handed over, nothing after the modal show.
    BindGeometryHost();
    Default<frmSwap>().Open(*this, qCanvas1);
  }
}

void frmMain::mnuFilterStyle_Click(int16_t Index) { RunMenuRow("mnuFilterStyle", Index); }
void frmMain::mnuFilterPro_Click(int16_t Index) { RunMenuRow("mnuFilterPro", Index); }
void frmMain::mnuFilterSpecial_Click(int16_t Index) { RunMenuRow("mnuFilterSpecial", Index); }

void frmMain::mnuFilterBin_Click(int16_t Index) {
  frmFilterBin& d = Default<frmFilterBin>();
  if (d.Prepare(Index)) OpenPreviewDialog(d, false);
}
void frmMain::mnuFilterOther_Click(int16_t Index) {
  if (RunMenuRow("mnuFilterOther", Index)) return;
  if (Index == 0) {
    // 位移: the first option's caption and the shift ranges from the image.
    BindGeometryHost();
    frmOffset& d = Default<frmOffset>();
    const cDIB& image = *qCanvas1.uc_DIB;
    d.SetImageSize(image.Width(), image.Height(), image.ColorBit() == 32);
    OpenPreviewDialog(d, false);
  }
}
