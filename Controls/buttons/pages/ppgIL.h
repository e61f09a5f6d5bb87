// The image list's page: size and transparency modes (written on Apply) and
// the images themselves (added, removed, moved, keyed and cleared at once).
#pragma once

#include "Controls/buttons/QImageList.h"
#include "platform/runtime/builtin.h"
#include "platform/runtime/controls.h"
#include "platform/runtime/propertypage.h"

class ppgIL : public plat::rt::PropertyPage {
 public:
  plat::rt::Frame fraSize, fraAlpha, fraRGB, fraImages, fraStrip;
  plat::rt::ControlArray<plat::rt::OptionButton> optSize, optAlpha;
  plat::rt::TextBox txtSizeX, txtSizeY, txtIndex, txtKey;
  plat::rt::ControlArray<plat::rt::TextBox> txtRGB;
  plat::rt::Label lblTimes, lblR, lblG, lblB, lblIndex, lblKey;
  plat::rt::ControlArray<plat::rt::CommandButton> cmdIndex;
  plat::rt::PictureBox picImages;
  plat::rt::HScrollBar HSImages;
  plat::rt::CommandButton cmdAdd, cmdRemove, cmdMoveDown, cmdMoveUp, cmdClear;

  ppgIL();
  // A page destroyed while open closes first, while its controls still exist.
  ~ppgIL() override;

  void SelectionChanged() override;
  void ApplyChanges() override;
  int32_t Selection() const { return m_Index; }

 private:
  int32_t m_Index = 0;
  bool m_Loaded = false, m_Loading = false;

  QImageList* List() const;
  void DrawImageStrip();
  void ShowSelection();
  void SaveKey();
  void cmdAdd_Click();
  void cmdRemove_Click();
  void cmdMove_Click(bool back);
  void cmdClear_Click();
  void cmdIndex_Click(int16_t Index);
  void picImages_MouseDown(float X);
  void txtKey_Change();
};
