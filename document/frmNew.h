// The new-image dialog: name, size (typed or from the preset size menu),
// colour mode and background of a blank image, or an image made from the
// picture on the clipboard (the picture itself, copied onto a blank image,
// or scaled to it). OK puts the image on the main window's canvas.
#pragma once

#include <cstdint>

#include "Controls/buttons/QButtonXP.h"
#include "Controls/widgets/QHead.h"
#include "Controls/widgets/QMacTextBox.h"
#include "Controls/shared/clsOwnerDrawCombo.h"
#include "dialogs/effects/qSizeMenu.h"
#include "image/cDIB.h"
#include "platform/runtime/builtin.h"
#include "platform/runtime/controls.h"
#include "platform/runtime/form.h"

class frmNew : public plat::rt::Form {
 public:
  QHead QHead1;
  plat::rt::Label lblName, lblWidth, lblHeight, lblUnitW, lblUnitH, lblColorMode, lblBackMode, lblClip;
  QMacTextBox txtName, txtWidth, txtHeight;
  QButtonXP cmdSize;
  plat::rt::ComboBox cmbColorMode, cmbBackMode;
  plat::rt::ControlArray<plat::rt::OptionButton> optClipboard;
  QButtonXP cmdOK, cmdCancel, cmdReset;
  qSizeMenu qSizeMenu1;

  frmNew();

  // Storage bits of a colour-mode list position (24 or 32).
  static int32_t BitsOfColorMode(int32_t index);
  // The clipboard picture's width, height and bits (0 when there is none).
  int32_t ClipWidth() const { return ClipWidth_; }
  int32_t ClipHeight() const { return ClipHeight_; }
  int32_t ClipBits() const { return ClipBits_; }

 private:
  bool HasClipPicture() const { return ClipWidth_ >= 1 && ClipHeight_ >= 1 && ClipBits_ >= 1; }
  void Form_Load();
  void Form_Activate();
  void Form_Unload(int16_t& Cancel);
  void ReadClipboard();
  void SetDefaults();
  void cmdReset_Click();
  void optClipboard_Click(int16_t Index);
  void cmbColorMode_Click();
  void cmdSize_Click();
  void qSizeMenu1_PhotoSize(int32_t width, int32_t height);
  void cmdOK_Click();
  void cmdCancel_Click();
  bool BuildImage(cDIB& image);

  cDIB ClipDIB;
  int32_t ClipWidth_ = 0, ClipHeight_ = 0, ClipBits_ = 0;
  plat::HWND disabledMain_;
  // Draws the owner-drawn combo boxes (made so while the main window's
  // creation hook is installed) through their parent.
  clsOwnerDrawCombo m_OwnerDrawCombo;
  bool combosHooked_ = false;
};
