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
#include "filters/colour/cDIBFilter_whitebalance.h"
#include "filters/frame/cDIBFilter_rotate.h"

using namespace plat::rt;

void frmMain::mnuImageAdjust_Click(int16_t Index) {
  if (RunMenuRow("mnuImageAdjust", Index)) return;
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
    case 19:
      Direct([](cDIBFilter& e, cDIB& d) { FamilyOf<cDIBFilter_whitebalance>(e).自动白平衡2(d, 0); });
      break;
    case 20:
      Default<frmWhiteBalance>().Open(*this, qCanvas1);
      break;
    default:
      // 0, 5, 6, 7, 10, 13, 14 and 21 open their dialogs and 22 the
      // one-value dialog from their rows. 12 has no action; 8, 16
      // separators, 17, 18 submenus.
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

void frmMain::mnuImageAdjustBalance_Click(int16_t Index) { RunMenuRow("mnuImageAdjustBalance", Index); }

// Under a hidden parent: never reached from the menu.
void frmMain::mnuImageAdjustHist_Click(int16_t Index) { RunMenuRow("mnuImageAdjustHist", Index); }

void frmMain::mnuImageMirror_Click(int16_t Index) {
  if (RunMenuRow("mnuImageMirror", Index)) return;
  switch (Index) {
    case 0:
      BindGeometryHost();
      OpenPreviewDialog(Default<frmFlipXY>(), false);
      break;
    default:
      // 1, 4, 7 separators.
      break;
  }
}

// The fixed rotations work on the whole image and may change its size: after
// each of them, whatever DialogAccepted holds, the selection is dropped and
// the process rectangle is the whole image. The rotate dialog does the same
// only when it reports acceptance.
void frmMain::mnuImageRotate_Click(int16_t Index) {
  static constexpr float kAngle[] = {0, 0, 45, 90, 135, 0, -45, -90, -135};
  if (Index == 0) {
    MdlMain::DialogAccepted = false;
    BindGeometryHost();
    Default<frmRotate>().Open(*this, qCanvas1);
    if (!MdlMain::DialogAccepted) return;
  } else if (Index >= 2 && Index <= 8 && Index != 5) {
    const float angle = kAngle[Index];
    const auto back = picColor(1).Color();
    Direct([angle, back](cDIBFilter& e, cDIB& d) { FamilyOf<cDIBFilter_rotate>(e).DIBRotate(d, true, angle, back); });
  } else if (Index == 10) {
    Direct([](cDIBFilter& e, cDIB& d) { FamilyOf<cDIBFilter_rotate>(e).DIBRotate180Self(d); });
  } else {
    return;
  }
  qCanvas1.SetFocusDisable();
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
