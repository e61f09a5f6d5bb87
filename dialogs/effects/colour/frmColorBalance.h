// 色彩平衡: three bipolar sliders (cyan–red, magenta–green, yellow–blue:
// the values of 色彩平衡's row) showing the shifts of one tonal range (暗调,
// 中间调, 高光) at a time, nine values in all (slider s of range r at
// s x 3 + r), and "保持亮度". Preview filter 10 and OK run 色彩平衡 with the
// flag, then the shadows', midtones' and highlights' three shifts.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "dialogs/adjust/QMacSlider.h"
#include "dialogs/effects/frame/ParamDialog.h"

class frmColorBalance : public ParamSliders<QMacSlider> {
 public:
  plat::rt::Label Label9, Label7, Label1, Label2, Label4, Label5, Label6;
  plat::rt::ControlArray<plat::rt::OptionButton> optMode;
  plat::rt::CheckBox chkPreserveLuminosity;

  std::array<int16_t, 9> BalanceValues{};
  int16_t ToneRange = 1;

  frmColorBalance();

  std::vector<plat::rt::Variant> PreviewValues() override;

 protected:
  void Defaults() override;

 private:
  void Store(int16_t s);
  void optMode_Click(int16_t i);
  void ShowRange(int16_t i);
};
