// The filter menu. Items with a row in frmMain_style.h open the one-value
// dialog; items whose own dialog is not built yet do nothing.
#include "app/frmMain.h"
#include "dialogs/effects/emboss/frmEmboss.h"
#include "dialogs/effects/frmUSM.h"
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
void frmMain::mnu_Filter_Pixel_Mozaic_Click() {}
void frmMain::mnuFilterPixelPixel_Click() {}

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

void frmMain::mnuFilterTwist_Click(int16_t) {}

void frmMain::mnuFilterStyle_Click(int16_t Index) {
  if (Index == 0) {
    OpenPreviewDialog(Default<frmEmboss>(), false);
    return;
  }
  // Hidden item "轮廓".
  if (Index == 2) Direct([](cDIBFilter& e, cDIB& d) { e.Outline(d, -50, 5); });
}

void frmMain::mnuFilterPro_Click(int16_t Index) {
  if (OpenStyleRow("mnuFilterPro", Index)) return;
  switch (Index) {
    case 0:
      Direct([](cDIBFilter& e, cDIB& d) { e.反转片(d); });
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

void frmMain::mnuFilterBin_Click(int16_t) {}
void frmMain::mnuFilterOther_Click(int16_t) {}
