// The button's colour page: the colour style and the seventeen state colours
// of the selected buttons.
#pragma once

#include <array>

#include "Controls/widgets/ColorPad.h"
#include "platform/runtime/builtin.h"
#include "platform/runtime/controls.h"
#include "platform/runtime/propertypage.h"

class QButtonXP;

class pQB_Color : public plat::rt::PropertyPage {
 public:
  plat::rt::Frame fraStyle, fraColors, fraNormal, fraChecked;
  plat::rt::Label lblColorStyle, lblShadow;
  plat::rt::ComboBox cmbColorStyle;
  std::array<plat::rt::Label, 8> lblNormal, lblChecked;
  ColorPad clrBackColor, clrColorMain, clrColorDown, clrColorFrame, clrColorFrameNoFocus, clrForeColor,
      clrForeColorMove, clrForeColorDown;
  ColorPad clrBackColorChecked, clrColorMainChecked, clrColorDownChecked, clrColorFrameChecked,
      clrColorFrameNoFocusChecked, clrForeColorChecked, clrForeColorMoveChecked, clrForeColorDownChecked;
  ColorPad clrColorShadow;

  pQB_Color();
  // A page destroyed while open closes first, while its controls still exist.
  ~pQB_Color() override;

  void SelectionChanged() override;
  void ApplyChanges() override;

 protected:
  void Initialize() override;

 private:
  QButtonXP* Button(int32_t i) const;
};
