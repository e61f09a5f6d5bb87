// The TGA options of Save As: run-length compression and row order.
#pragma once

#include "Controls/buttons/QButtonXP.h"
#include "Controls/widgets/QHead.h"
#include "platform/runtime/builtin.h"
#include "platform/runtime/form.h"

class frmTGA : public plat::rt::Form {
 public:
  QHead QHead1;
  plat::rt::CheckBox chkRLE, chkHeightX;
  QButtonXP cmdOK, cmdCancel;

  frmTGA();

 private:
  void Form_Load();
  void cmdOK_Click();
  void cmdCancel_Click();
};
