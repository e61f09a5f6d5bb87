// The filter menu. Items with a dialog row in the table of operations
// open the one-value dialog; the others call a member at once or open their own dialog.
#include "Controls/shared/MdlMain.h"
#include "app/frmMain.h"
#include "dialogs/adjust/curves/frmShear.h"
#include "dialogs/effects/emboss/frmEmboss.h"
#include "dialogs/effects/filter/frmCustom.h"
#include "dialogs/effects/filter/frmDistort.h"
#include "dialogs/effects/filter/frmFilterBin.h"
#include "dialogs/effects/filter/frmRockBR.h"
#include "dialogs/effects/filter/frmVideo.h"
#include "dialogs/effects/frmUSM.h"
#include "dialogs/effects/params/frmEdge.h"
#include "dialogs/effects/params/frmFragment.h"
#include "dialogs/effects/params/frmGlow.h"
#include "dialogs/effects/params/frmMozaic.h"
#include "dialogs/effects/params/frmPolar.h"
#include "dialogs/effects/geometry/frmOffset.h"
#include "dialogs/effects/geometry/frmSwap.h"
#include "dialogs/effects/pixel/frmPixel.h"
#include "filters/frame/cDIBFilterBase.h"

using namespace plat::rt;

// "进一步模糊" stays without an action.
void frmMain::mnuFilterBlur_Click(int16_t Index) {
  if (!OpenStyleRow("mnuFilterBlur", Index)) RunAtOnceRow("mnuFilterBlur", Index);
}

void frmMain::mnuFilterShape_Click(int16_t Index) {
  if (OpenStyleRow("mnuFilterShape", Index) || RunAtOnceRow("mnuFilterShape", Index)) return;
  if (Index == 3) OpenPreviewDialog(Default<frmUSM>(), false);
}

void frmMain::mnuFilterPixelPoint_Click(int16_t Index) { OpenStyleRow("mnuFilterPixelPoint", Index); }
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

void frmMain::mnuFilterPaint_Click(int16_t Index) {
  if (!OpenStyleRow("mnuFilterPaint", Index)) RunAtOnceRow("mnuFilterPaint", Index);
}

void frmMain::mnuFilterTwist_Click(int16_t Index) {
  switch (Index) {
    case 0:
      OpenPreviewDialog(Default<frmShear>(), false);
      break;
    case 1: {
      frmGlow& d = Default<frmGlow>();
      d.BackgroundPad = &picColor(1);
      OpenPreviewDialog(d, false);
      break;
    }
    case 2:
      OpenPreviewDialog(Default<frmPolar>(), false);
      break;
    case 3:
      // 置换: no image handed over, nothing after the modal show.
      BindGeometryHost();
      Default<frmSwap>().Open(*this, qCanvas1);
      break;
    case 4:
      OpenPreviewDialog(Default<frmFragment>(), false);
      break;
    case 5:
      OpenPreviewDialog(Default<frmTileReflection>(), false);
      break;
    case 6:
      OpenPreviewDialog(Default<frmWave>(), false);
      break;
    case 7:
      OpenPreviewDialog(Default<frmRipple>(), false);
      break;
    case 8:
      OpenPreviewDialog(Default<frmWhirlPinch>(), false);
      break;
    default:
      break;
  }
}

void frmMain::mnuFilterStyle_Click(int16_t Index) {
  if (Index == 0) {
    OpenPreviewDialog(Default<frmEmboss>(), false);
    return;
  }
  if (Index == 1) OpenPreviewDialog(Default<frmEdge>(), false);
  if (Index == 2) RunAtOnceRow("mnuFilterStyle", Index);
  if (Index == 3) OpenPreviewDialog(Default<frmVideo>(), false);
}

void frmMain::mnuFilterPro_Click(int16_t Index) {
  if (OpenStyleRow("mnuFilterPro", Index) || RunAtOnceRow("mnuFilterPro", Index)) return;
  if (Index == 4) OpenPreviewDialog(Default<frmRockBR>(), false);
}

void frmMain::mnuFilterSpecial_Click(int16_t Index) { RunAtOnceRow("mnuFilterSpecial", Index); }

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
  if (Index == 3) OpenPreviewDialog(Default<frmCustom>(), false);
}
