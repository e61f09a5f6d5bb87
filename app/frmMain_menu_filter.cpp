// The filter menu. Items with a row in frmMain_style.h open the one-value
// dialog; the others call a member at once or open their own dialog.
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
#include "filters/frame/cDIBFilter.h"

using namespace plat::rt;

// "进一步模糊" stays without an action.
void frmMain::mnuFilterBlur_Click(int16_t Index) {
  if (OpenStyleRow("mnuFilterBlur", Index)) return;
  if (Index == 0) Direct([](cDIBFilter& e, cDIB& d) { e.模糊ONE2(d, 1); });
}

void frmMain::mnuFilterShape_Click(int16_t Index) {
  if (OpenStyleRow("mnuFilterShape", Index)) return;
  if (Index == 3) {
    OpenPreviewDialog(Default<frmUSM>(), false);
    return;
  }
  if (Index == 0)
    Direct([](cDIBFilter& e, cDIB& d) { e.锐化(d, 64); });
  else if (Index == 1)
    Direct([](cDIBFilter& e, cDIB& d) { e.锐化(d, 150); });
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
  if (MdlMain::DialogAccepted) qCanvas1.uc_DIBFilter->SetProcessArea(0, -1, 0, -1);
}

void frmMain::mnuFilterPaint_Click(int16_t Index) {
  if (OpenStyleRow("mnuFilterPaint", Index)) return;
  switch (Index) {
    case 7:
      Direct([](cDIBFilter& e, cDIB& d) { e.水彩2(d); });
      break;
    case 8:
      Direct([](cDIBFilter& e, cDIB& d) { e.脱色(d); });
      break;
    case 9:
      Direct([](cDIBFilter& e, cDIB& d) { e.霓虹(d); });
      break;
    default:
      break;
  }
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
  // Hidden item "轮廓".
  if (Index == 2) Direct([](cDIBFilter& e, cDIB& d) { e.Outline(d, -50, 5); });
  if (Index == 3) OpenPreviewDialog(Default<frmVideo>(), false);
}

void frmMain::mnuFilterPro_Click(int16_t Index) {
  if (OpenStyleRow("mnuFilterPro", Index)) return;
  switch (Index) {
    case 0:
      Direct([](cDIBFilter& e, cDIB& d) { e.反转片(d); });
      break;
    case 4:
      OpenPreviewDialog(Default<frmRockBR>(), false);
      break;
    case 5:
      Direct([](cDIBFilter& e, cDIB& d) { e.欧式风格效果(d); });
      break;
    case 7:
      Direct([](cDIBFilter& e, cDIB& d) { e.暖色婚照(d); });
      break;
    case 9:
      Direct([](cDIBFilter& e, cDIB& d) { e.非主流色调(d); });
      break;
    case 10:
      Direct([](cDIBFilter& e, cDIB& d) { e.非主流美化(d); });
      break;
    case 11:
      Direct([](cDIBFilter& e, cDIB& d) { e.非主流Lab蓝色(d); });
      break;
    default:
      break;
  }
}

void frmMain::mnuFilterSpecial_Click(int16_t Index) {
  using Look = bool (cDIBFilter::*)(cDIB&);
  static constexpr Look kLooks[] = {&cDIBFilter::Aquarel,    &cDIBFilter::Comic,   &cDIBFilter::Contour,
                                    &cDIBFilter::DarkMoon,   &cDIBFilter::Despeckle, &cDIBFilter::Exposal,
                                    &cDIBFilter::Flame,      &cDIBFilter::Liquid,  &cDIBFilter::PurpleRain,
                                    &cDIBFilter::Retro,      &cDIBFilter::Spooky,  &cDIBFilter::Spotted,
                                    &cDIBFilter::TotalEclipse, &cDIBFilter::UnReal, &cDIBFilter::WetPaper,
                                    &cDIBFilter::Yellow};
  Look look = nullptr;
  switch (Index) {
    case 0:
      look = &cDIBFilter::Afrika;
      break;
    case 1:
    case 2: {
      int32_t style = Index == 1 ? 128 : 256;
      Direct([&style](cDIBFilter& e, cDIB& d) { e.Brown(d, style); });
      return;
    }
    case 4:
      look = &cDIBFilter::Heat;
      break;
    case 5:
      look = &cDIBFilter::Ice;
      break;
    default:
      if (Index >= 7 && Index <= 22) look = kLooks[Index - 7];
      break;
  }
  if (look) Direct([look](cDIBFilter& e, cDIB& d) { (e.*look)(d); });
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
  if (Index == 3) OpenPreviewDialog(Default<frmCustom>(), false);
}
