// The channel mixer dialog: for the output channel chosen in a list, the
// percentages of the source red, green and blue channels and a constant
// (-200..200); in monochrome mode one set of four that makes a grey image.
// Live preview (filter 16: lead value 1 the three-row mixer, 2 the one-row
// mixer); OK runs the preview's member with the same values.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "Controls/widgets/QTabSimple.h"
#include "dialogs/adjust/QMacSlider.h"
#include "dialogs/effects/frame/ParamDialog.h"
#include "dialogs/adjust/tonal/ListHook.h"
#include "platform/runtime/builtin.h"

class frmChanelMix : public ParamSliders<QMacSlider> {
 public:
  plat::rt::Label lblOutput, lblFrame, lblConst;
  plat::rt::ControlArray<plat::rt::Label> lblColor, lblPercent;
  plat::rt::ComboBox cmbChanel;
  plat::rt::CheckBox chkGrey;
  QTabSimple fraSource;

  // Output o (0 red, 1 green, 2 blue) at 4o .. 4o + 3: red, green, blue, constant.
  std::array<int32_t, 12> MixMatrix{};
  std::array<int32_t, 4> GreyMix{};
  int16_t SavedOutput = 0;
  // Whether a switch-off copies the grey mix into the three rows: clear
  // only while the dialog unchecks the box itself.
  bool CopyGreyOnUncheck = false;
  bool FormReady = false;

  frmChanelMix();

  std::vector<plat::rt::Variant> PreviewValues() override;
  bool Monochrome() const { return chkGrey.Value() == 1; }

 protected:
  void Defaults() override;
  void DialogLoad() override;

 private:
  void StartValues();
  void UncheckOwn();
  void cmbChanel_Click();
  void chkGrey_Click();
  void Slider_ValueChange(int16_t i);
  void Step(int16_t j);
  void FillList(bool monochrome);

  ListHook lists_;
};
