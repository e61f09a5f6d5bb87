// The text tool panel: a modeless tool window over the main window whose
// controls write the text, its position and the drawing object's text
// settings straight into the canvas, which repaints its text overlay. Pages
// "文字" (font, alignment, position, warp), "特效" (effect, colours with
// opacity, outline, angle) and "阴影" (shadow); OK draws the text into the
// image, Cancel and the close box leave it.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "Controls/buttons/QButtonXP.h"
#include "Controls/buttons/QTab.h"
#include "Controls/shared/clsOwnerDrawCombo.h"
#include "Controls/widgets/ColorPad.h"
#include "Controls/widgets/NinePad.h"
#include "Controls/widgets/QHead.h"
#include "Controls/widgets/QMacSliderNormal.h"
#include "Controls/widgets/QMacTextBox.h"
#include "Controls/widgets/QMacTextBoxMultiLine.h"
#include "dialogs/adjust/QMacSlider.h"
#include "dialogs/effects/radius/QMacRadius.h"
#include "platform/runtime/builtin.h"
#include "platform/runtime/controls.h"
#include "platform/runtime/form.h"
#include "text/panel/TextToolHost.h"

class qCanvas;

class frmTextNew : public plat::rt::Form {
 public:
  QHead QHead1;
  QTab QTab1;
  plat::rt::PictureBox picFont, picText, picShadow, picShape;
  plat::rt::Label Label3;
  QMacTextBoxMultiLine txtMain;
  QButtonXP cmdOK, cmdCancel;

  // Page "文字".
  plat::rt::Label Label5, Label6, Label7, Label4, lblWarpText, lblWarpTextInfo;
  QMacTextBox txtFontInfo, txtWarpText;
  QButtonXP cmdFont;
  plat::rt::CheckBox chkFont;
  plat::rt::ControlArray<QButtonXP> btnAlign;
  NinePad NinePad1;
  plat::rt::ComboBox cmbWarpText;
  plat::rt::ControlArray<plat::rt::OptionButton> optWarpText;
  QMacSlider qmsWarpText;

  // Page "特效".
  plat::rt::Label Label1, lblTextAngle, lblTextAngleInfo, lblTextOutSize, lblTextOutSizeInfo;
  plat::rt::ComboBox cmbText;
  QMacRadius qmrTextAngle;
  QMacTextBox txtTextAngle, txtTextOutSize;
  plat::rt::ControlArray<plat::rt::Label> lblTextClr, lblAlpha;
  std::array<ColorPad, 2> clrText;
  plat::rt::ControlArray<QMacTextBox> txtAlpha;
  plat::rt::ControlArray<QMacSliderNormal> qmsAlpha;
  QMacSliderNormal qmsTextOutSize;

  // Page "阴影".
  plat::rt::Label Label2, lblShadowClr, lblShadowAlpha, lblShadowAngle, lblShadowAngleInfo, lblShadowSize,
      lblShadowSizeInfo, lblShadowDistance, lblShadowDistanceInfo, lblShadowAdvance, lblShadowAdvanceInfo;
  plat::rt::ComboBox cmbShadow;
  ColorPad clrShadow;
  QMacRadius qmrShadowAngle;
  QMacTextBox txtShadowAlpha, txtShadowAngle, txtShadowSize, txtShadowDistance, txtShadowAdvance;
  QMacSliderNormal qmsShadowAlpha, qmsShadowSize, qmsShadowDistance, qmsShadowAdvance;

  // Page "拉伸扭曲" (its tab is hidden; the pairs only keep each other in step).
  plat::rt::Label lblStretching, lblShear;
  plat::rt::ControlArray<QMacTextBox> txtStretching, txtShear;
  plat::rt::ControlArray<QMacSliderNormal> qmsStretching, qmsShear;

  frmTextNew();

  // Tool button 8: shows the panel modeless, owned by owner, over host's
  // canvas. The opener has disabled its frames and menus.
  void Open(plat::rt::Form& owner, TextToolHost& host);

  // The font the font dialog edits (a copy of the window's font at load).
  std::shared_ptr<plat::rt::StdFont> PanelFont;
  // The warp list entry chosen before the current one.
  int16_t LastWarpIndex = 0;

  // The font line: "宋体,10.5磅,粗体,斜体,下划线".
  static std::string FontLine(const plat::rt::StdFont& f);
  // The left or top edge the position pad gives: round((size - text) x f),
  // halves to even; f is 0, 0.5 or 1 by cell and axis.
  static int32_t PadEdge(int32_t imageSize, float textSize, int16_t cell, bool vertical);

 private:
  void Form_Load();
  void Form_Unload(int16_t& Cancel);
  void cmdOK_Click();
  void cmdCancel_Click();
  void txtMain_Change();
  void cmdFont_Click();
  void chkFont_Click();
  void btnAlign_Click(int16_t Index);
  void NinePad1_PadClick(int16_t& Index);
  void cmbWarpText_Click();
  void qmsWarpText_Change();
  void optWarpText_Click(int16_t Index);
  void cmbText_Click();
  void cmbShadow_Click();
  void WriteTextColor(int16_t i);
  void WriteShadowColor();
  void qmrTextAngle_Change();
  void qmrShadowAngle_Change();
  void PreviewFont();
  void BindPages();

  qCanvas& Canvas() const;
  void Refresh() const;

  TextToolHost* host_ = nullptr;
  clsOwnerDrawCombo m_OwnerDrawCombo;
};
