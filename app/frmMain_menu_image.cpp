// The image menu: adjustments, balance, flips and mirrors, rotations, size,
// histogram.
#include "Controls/shared/MdlMain.h"
#include "Controls/shared/mdlOwnerDrawCombo.h"
#include "app/frmMain.h"
#include "dialogs/adjust/cDibSectionHistgram.h"
#include "dialogs/adjust/curves/frmAdjustPoly.h"
#include "dialogs/adjust/colourmaps/frmGradientMapping.h"
#include "dialogs/adjust/colourmaps/frmGreyMk3.h"
#include "dialogs/effects/geometry/frmFlipXY.h"
#include "dialogs/effects/geometry/frmResizeMap.h"
#include "dialogs/effects/geometry/frmResizePic.h"
#include "dialogs/effects/geometry/frmRotate.h"
#include "dialogs/effects/geometry/mGeometryHost.h"
#include "document/fDialogEx.h"
#include "document/mDialogEx.h"
#include "dialogs/adjust/tonal/frmHist.h"
#include "dialogs/effects/colour/frmWhiteBalance.h"

using namespace plat::rt;

// The items the table of operations and the menu tree do not describe: the
// dialogs that need setting up.
void frmMain::mnuImageAdjust_Click(int16_t Index) {
  switch (Index) {
    case 4:
      OpenCurves();
      break;
    case 9: {
      frmGreyMk3& d = Default<frmGreyMk3>();
      d.ForeColor = [this] { return picColor(0).Color(); };
      OpenPreviewDialog(d, true);
      break;
    }
    case 15: {
      frmGradientMapping& d = Default<frmGradientMapping>();
      d.PadColor = [this](int16_t i) { return picColor(i).Color(); };
      OpenPreviewDialog(d, false);
      break;
    }
    case 20:
      Default<frmWhiteBalance>().Open(*this, qCanvas1);
      break;
    default:
      // 0, 5, 6, 7, 10, 13, 14 and 21 open their dialogs, 22 the one-value
      // dialog and 1..3, 11 and 19 run from their rows. 12 has no action; 8,
      // 16 separators, 17, 18 submenus.
      break;
  }
}

// The combo hook around the load and the modal show; the histogram of the
// document over the process rectangle (the side panel's is current while its
// page shows) handed to the curves editor before the preview takes the image.
void frmMain::OpenCurves() {
  if (!qCanvas1.uc_DIB || !qCanvas1.uc_DIBFilter) return;
  mdlOwnerDrawCombo::ComboHookScope hook;
  frmAdjustPoly& d = Default<frmAdjustPoly>();
  plat::rt::Load(d);
  if (!cDibHist) cDibHist = std::make_shared<cDibSectionHistgram>();
  if (!HistogramShowing()) {
    const cDIBFilterBase& e = cDIBFilterBase::Of(*qCanvas1.uc_DIBFilter);
    cDibHist->InputDIB(*qCanvas1.uc_DIB);
    cDibHist->SetProcessArea(e.rLeft, e.rRight, e.rTop, e.rBottom);
    cDibHist->GetHistgramData(*qCanvas1.uc_DIB);
  }
  d.qPolyPanel1.SetHist(*cDibHist);
  d.Open(*this, qCanvas1);
}

// The flips and mirrors are their rows; 1, 4, 7 separators.
void frmMain::mnuImageMirror_Click(int16_t Index) {
  if (Index != 0) return;
  BindGeometryHost();
  OpenPreviewDialog(Default<frmFlipXY>(), false);
}

// The fixed rotations are their rows (with the background colour; the
// selection dropped after each). The rotate dialog drops the selection and
// makes the process rectangle the whole image only when it reports
// acceptance.
void frmMain::mnuImageRotate_Click(int16_t Index) {
  if (Index != 0) return;
  MdlMain::DialogAccepted = false;
  BindGeometryHost();
  Default<frmRotate>().Open(*this, qCanvas1);
  if (MdlMain::DialogAccepted) qCanvas1.SetFocusDisable();
}

// The sizing dialogs: DialogAccepted cleared, the dialog under the combo
// hook, and the follow-up of a size change only when it was accepted.
template <class Dialog>
static bool OpenSizeDialog(frmMain& f, Dialog& d) {
  MdlMain::DialogAccepted = false;
  {
    mdlOwnerDrawCombo::ComboHookScope hook;
    d.Open(f, f.qCanvas1);
  }
  return MdlMain::DialogAccepted;
}

void frmMain::mnuResizePicture_Click() {
  BindGeometryHost();
  if (OpenSizeDialog(*this, Default<frmResizePic>())) AfterResize();
}

void frmMain::mnuResizeMap_Click() {
  BindGeometryHost();
  if (OpenSizeDialog(*this, Default<frmResizeMap>())) AfterResize();
}

// The histogram window reads the panel's counts and channel and the canvas.
void frmMain::mnuImageHist_Click() {
  mdlOwnerDrawCombo::ComboHookScope hook;
  Default<frmHist>().Open(*this, cDibHist.get(), cmbHist.ListIndex(), qCanvas1);
}

void frmMain::BindGeometryHost() {
  mGeometryHost::BackgroundColor = [this] { return picColor(1).Color(); };
  mGeometryHost::LastFilename = [this] { return LastFilename_; };
  mGeometryHost::ShowOpenDialog = [this](const std::string& initFile, std::string& filter, int32_t& filterIndex,
                                         const std::string& title) {
    fDialogEx panel;
    panel.Load();
    plat::HWND owner;
    const std::string path = mDialogEx::ShowFileDialogEx(initFile, filter, filterIndex, title, true, panel, owner);
    panel.Unload(1);
    mDialogEx::ReleasePreviewDIB();
    return path;
  };
}
