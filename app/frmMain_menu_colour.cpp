// The colour menu and the colour-mode submenu of the image menu. Channel
// codes: red when even, green when a multiple of 3, blue when a multiple of 5.
#include "Controls/shared/CommDlgs.h"
#include "Controls/shared/MdlMain.h"
#include "Controls/shared/mdlOwnerDrawCombo.h"
#include "app/frmColor256.h"
#include "app/frmColorTable.h"
#include "app/frmMain.h"
#include "dialogs/effects/colour/frmBin.h"
#include "filters/colour/cDIBFilter_brightness.h"
#include "filters/colour/cDIBFilter_casts.h"
#include "filters/colour/cDIBFilter_equalize.h"
#include "filters/colour/cDIBFilter_grey.h"
#include "filters/colour/cDIBFilter_greymap.h"
#include "filters/colour/cDIBFilter_hue.h"

using namespace plat::rt;

bool frmMain::AskTintColor(uint32_t& colour) {
  colour = picColor(0).Color();
  return CommDlgs::ShowColorDialog(m_hWnd, colour);
}

void frmMain::mnuColorRemove_Click(int16_t Index) {
  static constexpr uint8_t kCode[] = {15, 10, 6, 0, 2, 3, 5};
  if (Index < 0 || Index > 6 || Index == 3) return;
  const uint8_t code = kCode[Index];
  Direct([code](cDIBFilter& e, cDIB& d) { FamilyOf<cDIBFilter_brightness>(e).单色(d, code); });
}

void frmMain::mnuColorRotate_Click(int16_t Index) {
  if (Index >= 0 && Index <= 2) {
    const int32_t style = 2 - Index;
    Direct([style](cDIBFilter& e, cDIB& d) { FamilyOf<cDIBFilter_grey>(e).颜色互换(d, style); });
  } else if (Index == 4 || Index == 5) {
    const int32_t style = Index == 4 ? 1 : 0;
    Direct([style](cDIBFilter& e, cDIB& d) { FamilyOf<cDIBFilter_grey>(e).颜色轮换(d, style); });
  }
}

// The codes follow the captions: "反转蓝色" inverts blue, "固定蓝色" keeps blue.
void frmMain::mnuColorInvert_Click(int16_t Index) {
  static constexpr int32_t kCode[] = {30, 0, 2, 5, 3, 0, 15, 6, 10};
  if (Index < 0 || Index > 8 || kCode[Index] == 0) return;
  const int32_t code = kCode[Index];
  Direct([code](cDIBFilter& e, cDIB& d) { FamilyOf<cDIBFilter_brightness>(e).反色(d, code); });
}

void frmMain::mnuColorHard_Click(int16_t Index) {
  if (Index < 0 || Index > 3) return;
  Direct([Index](cDIBFilter& e, cDIB& d) { FamilyOf<cDIBFilter_casts>(e).HardColor(d, Index + 1); });
}

void frmMain::mnuColorSoft_Click(int16_t Index) {
  if (Index < 0 || Index > 4) return;
  Direct([Index](cDIBFilter& e, cDIB& d) { FamilyOf<cDIBFilter_casts>(e).SoftColor(d, Index + 1); });
}

void frmMain::mnuColorGrey2RGB_Click(int16_t Index) {
  if (Index == 0) {
    uint32_t colour = 0;
    if (!AskTintColor(colour)) return;
    Direct([colour](cDIBFilter& e, cDIB& d) { FamilyOf<cDIBFilter_greymap>(e).灰阶着色(d, colour); });
  } else if (Index == 1) {
    Direct([](cDIBFilter& e, cDIB& d) { FamilyOf<cDIBFilter_greymap>(e).灰阶转彩色(d); });
  }
}

void frmMain::mnuColorChange_Click(int16_t Index) {
  if (Index < 0 || Index > 2) return;
  uint32_t colour = 0;
  if (!AskTintColor(colour)) return;
  switch (Index) {
    case 0:
      Direct([colour](cDIBFilter& e, cDIB& d) { FamilyOf<cDIBFilter_greymap>(e).色调1(d, colour); });
      break;
    case 1:
      Direct([colour](cDIBFilter& e, cDIB& d) {
        cDIBPal none;
        FamilyOf<cDIBFilter_greymap>(e).色调2(d, colour, none);
      });
      break;
    default:
      Direct([colour](cDIBFilter& e, cDIB& d) { FamilyOf<cDIBFilter_hue>(e).色调3(d, colour); });
      break;
  }
}

void frmMain::mnuColorComplementary_Click(int16_t Index) {
  if (Index != 120) return;
  Direct([](cDIBFilter& e, cDIB& d) { FamilyOf<cDIBFilter_hue>(e).补色(d); });
}

// The one-value dialog with its row in the table of operations.
void frmMain::mnuColorSeparate_Click() { RunMenuRow("mnuColorSeparate", -1); }

void frmMain::mnuColorAverage_Click() {
  Direct([](cDIBFilter& e, cDIB& d) { FamilyOf<cDIBFilter_equalize>(e).色调均化(d, 1, 1); });
}

// A conversion raises ColorModeChanged, whose handling updates this menu,
// takes the snapshot and refreshes (frmMain_canvas.cpp); nothing follows here.
void frmMain::mnuColorMode_Click(int16_t Index) {
  if (Index < 0 || Index > 4 || mnuColorMode(Index).Checked()) return;
  cDIB& image = *qCanvas1.uc_DIB;
  switch (Index) {
    case 0:
      Default<frmBin>().Open(*this, image);
      break;
    case 1:
      if (image.PixelBit() == 1) {
        image.ChangeColorMode(3, 0, 128, 256);
      } else if (image.PixelBit() > 15) {
        mdlOwnerDrawCombo::ComboHookScope hook;
        Default<frmColor256>().Show(1, this);
      }
      break;
    case 2:
      image.ChangeColorMode(2, 0, 128, 256);
      break;
    case 3:
      image.ChangeColorMode(4, 0, 128, 256);
      break;
    default:
      image.ChangeColorMode(5, 0, 128, 256);
      break;
  }
}

void frmMain::mnuRGBtoGrey_Click(int16_t Index) {
  if (Index == 0)
    Direct([](cDIBFilter& e, cDIB& d) { FamilyOf<cDIBFilter_grey>(e).黑白(d); });
  else if (Index == 2)
    Direct([](cDIBFilter& e, cDIB& d) { FamilyOf<cDIBFilter_casts>(e).Lab灰度(d); });
}

// A confirmed table is one more step of the history.
void frmMain::mnuColorTable_Click() {
  {
    mdlOwnerDrawCombo::ComboHookScope hook;
    Default<frmColorTable>().Show(1, this);
  }
  if (!MdlMain::DialogAccepted) return;
  RefreshHistogramPage();
  NavigatorImage();
  Snapshot();
}
