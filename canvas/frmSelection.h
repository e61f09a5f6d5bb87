// The selection amount dialog: one number of pixels, 1 to 10, edited by a
// slider, a numeric text box and two step buttons; OK hands it back through
// MdlMain::SelectionAmount and MdlMain::DialogAccepted. The opener loads it,
// sets lblSelection to the action's name and shows it modally.
#pragma once

#include "Controls/buttons/QButtonXP.h"
#include "Controls/widgets/QHead.h"
#include "Controls/widgets/QMacSliderNormal.h"
#include "Controls/widgets/QMacTextBox.h"
#include "platform/runtime/controls.h"
#include "platform/runtime/form.h"

class frmSelection : public plat::rt::Form {
 public:
  QHead QHead1;
  plat::rt::Label lblSelection;
  QMacTextBox txtSelection;
  plat::rt::ControlArray<QButtonXP> btnNumber;  // 0 steps down, 1 steps up
  QMacSliderNormal qmsSelection;
  QButtonXP cmdOK, cmdCancel;

  frmSelection();

  // True while the text box has the keyboard focus.
  bool TextFocus() const { return textFocus_; }

 private:
  void Form_Load();
  void qmsSelection_ValueChange();
  void txtSelection_Change();
  void btnNumber_Click(int16_t Index);
  void cmdOK_Click();
  void cmdCancel_Click();

  bool textFocus_ = false;
};
