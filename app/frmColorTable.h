// 颜色表: edits the colour table of an indexed image in a palette pad. The
// image's own table, a built-in palette or the user's edits show on the
// canvas at once; OK stores them in the image's palette (cut to the image's
// table size) and sets DialogAccepted, Cancel restores the image's colours.
#pragma once

#include <cstdint>

#include "Controls/buttons/QButtonXP.h"
#include "Controls/shared/clsOwnerDrawCombo.h"
#include "Controls/widgets/QHead.h"
#include "Controls/widgets/QPalPad.h"
#include "platform/runtime/builtin.h"
#include "platform/runtime/controls.h"
#include "platform/runtime/form.h"

class frmColorTable : public plat::rt::Form {
 public:
  QHead QHead1;
  plat::rt::Label lblName;
  plat::rt::ComboBox cmbColorTable;
  QPalPad QColorTable;
  QButtonXP cmdOK, cmdCancel;

  frmColorTable();

  // The list index chosen last.
  int32_t m_LastIndex = 0;

 private:
  void Form_Load();
  void Form_Activate();
  void Form_Unload(int16_t& Cancel);
  void cmbColorTable_Click();
  void QColorTable_ColorChanged(const PadPalette& entries);
  void cmdOK_Click();
  void cmdCancel_Click();
  // How many entries the document image's colour table holds.
  static int32_t TableSize(const cDIB& image);

  clsOwnerDrawCombo m_OwnerDrawCombo;
  bool combosHooked_ = false;
};
