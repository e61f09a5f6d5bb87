// The binary morphology dialog for one of 腐蚀运算, 膨胀运算, 开运算 and
// 闭运算 (chosen by the opener: title and preview filter 151..154) on a
// two-colour image, with a horizontal, a vertical or a custom 3 x 3
// structuring element marked on the pad. The fixed templates add their
// cells to the pad; while the custom template is chosen the element and the
// preview follow the pad's cells.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "Controls/widgets/QMacSliderNormal.h"
#include "dialogs/effects/filter/BinNinePad.h"
#include "dialogs/effects/frame/ParamDialog.h"

class frmFilterBin : public ParamSliders<QMacSliderNormal> {
 public:
  plat::rt::Label Label5;
  plat::rt::ControlArray<plat::rt::OptionButton> optOffset;
  BinNinePad BinNinePad1;

  int32_t TemplateMode = 0;
  // Entry k for pad cell k, row by row from the top-left (the engine's
  // order): -1 checked, 0 clear.
  std::array<int16_t, 9> TemplateElement{};

  frmFilterBin();

  // Loads the dialog and sets the title and preview filter of menu item
  // 0, 1, 3 or 4 of "二值运算"; false for any other item.
  bool Prepare(int16_t item);

  std::vector<plat::rt::Variant> PreviewValues() override;

 protected:
  void Defaults() override;

 private:
  void optOffset_Click(int16_t m);
  void SetTemplate(int32_t m);
};
