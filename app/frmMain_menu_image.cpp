// The image menu: adjustments, balance, flips and mirrors, rotations, size,
// histogram. Dialogs of later issues are wired where they land; until then
// their items do nothing.
#include "Controls/shared/MdlMain.h"
#include "app/frmMain.h"
#include "dialogs/adjust/frmColorAdjust.h"
#include "dialogs/adjust/frmContrast.h"
#include "dialogs/adjust/frmGamma.h"
#include "dialogs/adjust/colourmaps/frmGradientMapping.h"
#include "dialogs/adjust/colourmaps/frmGreyMk3.h"
#include "dialogs/adjust/colourmaps/frmSelectiveColor.h"
#include "filters/frame/cDIBFilter.h"

using namespace plat::rt;

void frmMain::mnuImageAdjust_Click(int16_t Index) {
  if (OpenStyleRow("mnuImageAdjust", Index)) return;
  switch (Index) {
    case 1:
      Direct([](cDIBFilter& e, cDIB& d) { e.自动色阶(d, 0.5f); });
      break;
    case 2:
      Direct([](cDIBFilter& e, cDIB& d) { e.自动对比度(d); });
      break;
    case 3:
      Direct([](cDIBFilter& e, cDIB& d) { e.自动色调(d, 0); });
      break;
    case 6:
      OpenPreviewDialog(Default<frmColorAdjust>(), false);
      break;
    case 7:
      OpenPreviewDialog(Default<frmContrast>(), false);
      break;
    case 9: {
      frmGreyMk3& d = Default<frmGreyMk3>();
      d.ForeColor = [this] { return picColor(0).Color(); };
      OpenPreviewDialog(d, true);
      break;
    }
    case 11:
      Direct([](cDIBFilter& e, cDIB& d) { e.去色(d); });
      break;
    case 13:
      OpenPreviewDialog(Default<frmSelectiveColor>(), true);
      break;
    case 15: {
      frmGradientMapping& d = Default<frmGradientMapping>();
      d.PadColor = [this](int16_t i) { return picColor(i).Color(); };
      OpenPreviewDialog(d, false);
      break;
    }
    case 19:
      Direct([](cDIBFilter& e, cDIB& d) { e.自动白平衡2(d, 0); });
      break;
    case 21:
      OpenPreviewDialog(Default<frmGamma>(), false);
      break;
    default:
      // 0 levels, 4 curves, 10 hue and saturation, 14 channel mixer (all
      // under the combo hook), 5 colour balance, 20 white balance, 22
      // RepairChannel: their dialogs are not built yet. 12 has no action; 8, 16 separators,
      // 17, 18 submenus.
      break;
  }
}

void frmMain::mnuImageAdjustBalance_Click(int16_t Index) {
  switch (Index) {
    case 0:
      Direct([](cDIBFilter& e, cDIB& d) { e.色彩均衡(d); });
      break;
    case 1:
      Direct([](cDIBFilter& e, cDIB& d) { e.色彩均衡_亮度对比度(d); });
      break;
    case 2:
      Direct([](cDIBFilter& e, cDIB& d) {
        uint8_t style = 255;
        e.色彩均衡_色彩饱和度(d, style);
      });
      break;
    default:
      break;
  }
}

// Under a hidden parent: never reached from the menu.
void frmMain::mnuImageAdjustHist_Click(int16_t Index) {
  switch (Index) {
    case 0:
      Direct([](cDIBFilter& e, cDIB& d) { e.HistogramLog(d); });
      break;
    case 1:
      Direct([](cDIBFilter& e, cDIB& d) { e.HistogramNormalize(d); });
      break;
    case 2:
      Direct([](cDIBFilter& e, cDIB& d) { e.HistogramRoot(d); });
      break;
    default:
      break;
  }
}

void frmMain::mnuImageMirror_Click(int16_t Index) {
  switch (Index) {
    case 2:
      Direct([](cDIBFilter& e, cDIB& d) { e.FlipX(d); });
      break;
    case 3:
      Direct([](cDIBFilter& e, cDIB& d) { e.FlipY(d); });
      break;
    case 5:
      Direct([](cDIBFilter& e, cDIB& d) { e.MirrorX(d); });
      break;
    case 6:
      Direct([](cDIBFilter& e, cDIB& d) { e.MirrorXRev(d); });
      break;
    case 8:
      Direct([](cDIBFilter& e, cDIB& d) { e.MirrorY(d); });
      break;
    case 9:
      Direct([](cDIBFilter& e, cDIB& d) { e.MirrorYRev(d); });
      break;
    default:
      // 0: the flip dialog is not built yet; 1, 4, 7 separators.
      break;
  }
}

// The fixed rotations work on the whole image and may change its size: after
// each of them, whatever DialogAccepted holds, the selection is dropped and
// the process rectangle is the whole image. The rotate dialog (not built
// yet) keeps its own test.
void frmMain::mnuImageRotate_Click(int16_t Index) {
  static constexpr float kAngle[] = {0, 0, 45, 90, 135, 0, -45, -90, -135};
  if (Index >= 2 && Index <= 8 && Index != 5) {
    const float angle = kAngle[Index];
    const auto back = picColor(1).Color();
    Direct([angle, back](cDIBFilter& e, cDIB& d) { e.DIBRotate(d, true, angle, back); });
  } else if (Index == 10) {
    Direct([](cDIBFilter& e, cDIB& d) { e.DIBRotate180Self(d); });
  } else {
    return;
  }
  qCanvas1.SetFocusDisable();
}

// The image size, canvas size and histogram dialogs are not built yet; when
// they land: DialogAccepted = False, the dialog under the combo hook, and
// AfterResize when accepted.
void frmMain::mnuResizePicture_Click() {}
void frmMain::mnuResizeMap_Click() {}
void frmMain::mnuImageHist_Click() {}
