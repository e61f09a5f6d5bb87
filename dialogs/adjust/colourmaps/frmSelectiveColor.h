// The selective colour dialog: cyan, magenta, yellow and black amounts
// (-100..100 %) for each of nine colour ranges, relative or absolute. The
// list shows one of the first seven ranges on four bipolar sliders; every
// change is stored into the range on show; ranges 8 and 9 stay 0. Preview
// filter 15; OK runs the preview's member, 可选颜色_多通道, with all 36 values.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "Controls/shared/clsOwnerDrawCombo.h"
#include "Controls/widgets/QTabSimple.h"
#include "dialogs/adjust/QMacSlider.h"
#include "dialogs/effects/frame/ParamDialog.h"
#include "platform/runtime/builtin.h"

class frmSelectiveColor : public ParamSliders<QMacSlider> {
 public:
  plat::rt::ControlArray<plat::rt::Label> lblColor, lblPercent;
  plat::rt::ControlArray<plat::rt::Shape> shpColor;
  plat::rt::Label lblChanel, lblMode;
  plat::rt::ComboBox cmbChanel;
  QTabSimple tabInks;
  plat::rt::ControlArray<plat::rt::OptionButton> optMode;

  static const std::array<const char*, 7> kRanges;

  // For each of the engine's nine ranges: cyan, magenta, yellow, black.
  std::array<std::array<int32_t, 4>, 9> RangeValues{};
  bool FormReady = false;

  frmSelectiveColor();

  std::vector<plat::rt::Variant> PreviewValues() override;
  // 1 absolute ("绝对"), 0 relative ("相对").
  int16_t Mode();

 protected:
  void Defaults() override;
  void DialogLoad() override;

 private:
  void cmbChanel_Click();
  void Ink_ValueChange(int16_t i);
  void Ink_ValueChangeDone(int16_t i);
  void Step_Click(int16_t j);

  clsOwnerDrawCombo combo_;
  bool comboHooked_ = false;
};
