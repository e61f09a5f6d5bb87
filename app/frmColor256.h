// 索引颜色: converts an image of more than 15 bits per pixel to 8-bit indexed
// colour with an optimal palette of a typed number of colours ("实际") or a
// built-in palette, dithered on request. The list choice and the count typed
// for "实际" are kept across openings.
#pragma once

#include <cstdint>

#include "Controls/buttons/QButtonXP.h"
#include "Controls/shared/clsOwnerDrawCombo.h"
#include "Controls/widgets/QHead.h"
#include "Controls/widgets/QMacTextBox.h"
#include "platform/runtime/builtin.h"
#include "platform/runtime/controls.h"
#include "platform/runtime/form.h"

class frmColor256 : public plat::rt::Form {
 public:
  QHead QHead1;
  plat::rt::Label lblName, Label1, Label2;
  plat::rt::ComboBox cmbColorTable;
  QMacTextBox txtColors;
  plat::rt::CheckBox chkDither;
  QButtonXP cmdOK, cmdCancel;

  frmColor256();

  // The list index chosen last and the count typed while "实际" was chosen
  // (0: none yet).
  int32_t m_LastIndex = 0;
  int32_t m_ColorCount = 0;

 private:
  void Form_Load();
  void Form_Activate();
  void Form_Unload(int16_t& Cancel);
  void cmbColorTable_Click();
  void cmdOK_Click();
  void cmdCancel_Click();

  clsOwnerDrawCombo m_OwnerDrawCombo;
  bool combosHooked_ = false;
  plat::HWND disabledMain_;
};

// The palette list of the colour-mode dialogs: "实际", a separator line, the
// names of the built-in palettes (list index k is palette k - 1).
void FillPaletteList(plat::rt::ComboBox& list);
