// The size fields shared by the image size and canvas size dialogs: width and
// height in pixels or in percent of the size at load, the aspect lock, the
// preset size menu and the coupling that keeps pixel and percent boxes of both
// rows consistent whichever box the user types in. No preview; OK, Cancel and
// Reset on the caption bar's window, Reset running the load steps again. A
// dialog derives, adds its own rows and its OK.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "Controls/buttons/QButtonXP.h"
#include "Controls/shared/clsOwnerDrawCombo.h"
#include "Controls/widgets/QMacTextBox.h"
#include "dialogs/effects/frame/ModalDialog.h"
#include "dialogs/effects/qSizeMenu.h"
#include "platform/runtime/builtin.h"
#include "platform/runtime/controls.h"

class SizeDialog : public ModalDialog {
 public:
  plat::rt::Label Label9, Label2;
  plat::rt::ControlArray<QMacTextBox> txtPixel, txtPercent;
  plat::rt::ControlArray<plat::rt::ComboBox> cmbMode;
  plat::rt::Image imgResize;
  plat::rt::CheckBox chkResize;
  QButtonXP cmdSize;
  qSizeMenu qSizeMenu1;

  // Width and height of the document image at load.
  std::array<int32_t, 2> SourceSize{0, 0};
  std::array<bool, 2> PixelTyping{false, false}, PercentTyping{false, false};

  bool Locked() const { return chkResize.Value() == 1; }
  // The whole-number values of the pixel boxes.
  int32_t PixelValue(int16_t i) const;

 protected:
  using Rows = std::vector<plat::rt::Row>;
  explicit SizeDialog(const char* name);
  // The common rows in control order, up to the aspect lock; then the
  // preset button (x, y) and the menu.
  Rows SizeRows(int32_t width, const std::string& title);
  Rows LockRow(int32_t y);
  Rows PresetRows(int32_t x, int32_t y);
  Rows ButtonRows();

  // The dialog's own load steps after the common ones (lists, pad …).
  virtual void OwnLoadSteps() {}

  // Runs the load steps again (the hook excepted when in place), the
  // document's size read afresh.
  void LoadSteps();
  void SetListHeights(plat::rt::ComboBox& c);

 private:
  void DialogLoad() final;
  void DialogUnload() final;
  bool ReportsAcceptance() const final { return true; }
  void cmdReset_Click() final { LoadSteps(); }
  void Form_Activate();
  void cmbMode_Click(int16_t i);
  void chkResize_Click();
  void txtPixel_NumberChange(int16_t i);
  void txtPercent_NumberChange(int16_t i);
  void qSizeMenu1_PhotoSize(int32_t longSide, int32_t shortSide);
  void cmdSize_Click();

  clsOwnerDrawCombo m_OwnerDrawCombo;
  plat::HWND hookedParent_{};
};

// The number at the start of a box's text.
double NumberOf(const std::string& text);
