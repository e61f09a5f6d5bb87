// The button's page of mode, styles, text, mouse behaviour, shape, picture
// and transparency for the selected buttons.
#pragma once

#include "Controls/buttons/QButtonXP.h"
#include "Controls/widgets/ColorPad.h"
#include "Controls/widgets/QMacTextBox.h"
#include "platform/runtime/builtin.h"
#include "platform/runtime/controls.h"
#include "platform/runtime/propertypage.h"

class pQB_Image : public plat::rt::PropertyPage {
 public:
  plat::rt::Frame fraButton, fraText, fraMouse, fraStyle, fraShape, fraSurface, fraFrame, fraPicture, fraPicSize,
      fraLimit, fraMask;
  plat::rt::Label lblButtonMode, lblButtonStyle, lblTextPosition, lblText3DStyle, lblMouseMoveMode, lblFade, lblRound,
      lblPic, lblW, lblH;
  plat::rt::ComboBox cmbButtonMode, cmbButtonStyle, cmbTextPosition, cmbText3DStyle, cmbMouseMoveMode, cmbShape,
      cmbButtonXPStyle, cmbButton3DStyle;
  plat::rt::CheckBox chkAutoSize, chkShineShowText, chkFade, chkPicContrast, chkManualPicSize, chkAutoMaskColor;
  QMacTextBox txtRoundX, txtRoundY, txtManualPicW, txtManualPicH;
  plat::rt::TextBox txtPic;
  // The page's own picture-browse and clear-picture buttons are QButtonXP controls too.
  QButtonXP cmdPic, btnClearPic;
  ColorPad clrColorMask;

  pQB_Image();
  // A page destroyed while open closes first, while its controls still exist.
  ~pQB_Image() override;

  void SelectionChanged() override;
  void ApplyChanges() override;
  // True only while SelectionChanged is copying button values into the controls.
  bool Loading() const { return m_Loading; }

 protected:
  void Initialize() override;

 private:
  // Set by SelectionChanged; MarkChanged does nothing while it is true.
  bool m_Loading = false;

  QButtonXP* Button(int32_t i) const;
  // Number of selected controls, counting any that are not QButtonXP.
  int32_t Count() const { return SelectedControls().Count(); }
  void MarkChanged();
  // Enables the round-corner boxes, shine check and size-limit frame according to the shape list,
  // text-effect list and limit check.
  void FollowMasters();
  void cmdPic_Click();
  void btnClearPic_Click();
};
