// The colour-mode submenu of the image menu, the colour table and the
// colour the tint items ask for. Every item of the colour menu and of 灰度
// is its row in the table of operations (canvas/mOperations.cpp).
#include "Controls/shared/CommDlgs.h"
#include "Controls/shared/MdlMain.h"
#include "Controls/shared/mdlOwnerDrawCombo.h"
#include "app/frmColor256.h"
#include "app/frmColorTable.h"
#include "app/frmMain.h"
#include "dialogs/effects/colour/frmBin.h"

using namespace plat::rt;

bool frmMain::AskTintColor(uint32_t& colour) {
  colour = picColor(0).Color();
  return CommDlgs::ShowColorDialog(m_hWnd, colour);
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
