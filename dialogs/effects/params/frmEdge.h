// The edge dialog: one of 24 edge operators from a template list whose
// group header rows never stay selected, three modes and a strength (the
// values of 边缘增强's row); every choice previews (filter 117: type, mode,
// strength) and OK runs 边缘增强 with them. The list is an ordinary
// drop-down list.
#pragma once

#include <cstdint>

#include "Controls/shared/clsOwnerDrawCombo.h"
#include "Controls/widgets/QMacSliderNormal.h"
#include "dialogs/effects/frame/ParamDialog.h"
#include "platform/runtime/builtin.h"

class frmEdge : public ParamSliders<QMacSliderNormal> {
 public:
  plat::rt::Label lblAmount, Label2, Label5, Label4;
  plat::rt::ComboBox cmbEdge;
  plat::rt::ControlArray<plat::rt::OptionButton> optEdge;
  int32_t LastRow = 0;  // the row selected before the current click

  frmEdge();

  // The edge type of the list's current row (1..17, 19..25); 0 for a header
  // row or no selection.
  int32_t GetEdgeType();
  // The edge type of a list row, by the same table.
  static int32_t EdgeTypeOfRow(int32_t row);
  static bool IsHeaderRow(int32_t row);
  // 0, 1 or 2 by the selected mode option; 0 when none is.
  int16_t EdgeMode();

 protected:
  void Defaults() override;
  plat::rt::Variant OtherValue(size_t k) override;
  void DialogLoad() override;

 private:
  void cmbEdge_Click();

  clsOwnerDrawCombo m_OwnerDrawCombo;
};
