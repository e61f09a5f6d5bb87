// The filter menu's items that the menu tree and the table of operations do
// not describe (MenuClick runs the others from their rows): the dialogs that
// need setting up.
#include "Controls/shared/MdlMain.h"
#include "app/frmMain.h"
#include "dialogs/effects/filter/frmFilterBin.h"
#include "dialogs/effects/params/frmGlow.h"
#include "dialogs/effects/geometry/frmOffset.h"
#include "dialogs/effects/geometry/frmSwap.h"
#include "dialogs/effects/pixel/frmPixel.h"
#include "filters/frame/cDIBFilterBase.h"

using namespace plat::rt;

// An accepted pattern mosaic replaced the image: the process rectangle is
// all of it.
void frmMain::mnuFilterPixelPixel_Click() {
  MdlMain::DialogAccepted = false;
  frmPixel& d = Default<frmPixel>();
  d.Finished = [this] { CV_SetFinish(); };
  d.Open(*this, qCanvas1);
  if (MdlMain::DialogAccepted) cDIBFilterBase::Of(*qCanvas1.uc_DIBFilter).SetProcessArea(0, -1, 0, -1);
}

void frmMain::mnuFilterTwist_Click(int16_t Index) {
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

void frmMain::mnuFilterBin_Click(int16_t Index) {
  frmFilterBin& d = Default<frmFilterBin>();
  if (d.Prepare(Index)) OpenPreviewDialog(d, false);
}
void frmMain::mnuFilterOther_Click(int16_t Index) {
  if (Index == 0) {
    // 位移: the first option's caption and the shift ranges from the image.
    BindGeometryHost();
    frmOffset& d = Default<frmOffset>();
    const cDIB& image = *qCanvas1.uc_DIB;
    d.SetImageSize(image.Width(), image.Height(), image.ColorBit() == 32);
    OpenPreviewDialog(d, false);
  }
}
