// The batch dialog: a list of image files and an ordered list of processing
// steps, each kept as its one-line text. Steps are chosen in the operation
// chooser and set up in one of five parameter panels. Nothing runs them.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "Controls/buttons/QButtonXP.h"
#include "Controls/widgets/NinePad.h"
#include "Controls/widgets/QHead.h"
#include "Controls/widgets/QMacSliderNormal.h"
#include "Controls/widgets/QMacTextBox.h"
#include "Controls/widgets/QTabHeadSimple.h"
#include "batch/mBatchPanels.h"
#include "batch/qFilterMenu.h"
#include "dialogs/effects/qSizeMenu.h"
#include "dialogs/effects/radius/QMacRadius.h"
#include "platform/runtime/builtin.h"
#include "platform/runtime/controls.h"
#include "platform/runtime/form.h"

class frmBAT : public plat::rt::Form {
 public:
  QHead QHead1;
  plat::rt::Label Label1, Label2;
  plat::rt::PictureBox picListFrameOut, picListFrameIn, picListFrameOut2, picListFrameIn2;
  plat::rt::ListBox lstFile, lstFilter;
  QButtonXP btnAdd, btnRemove, btnClear, btnFilterAdd, btnFilterRemove, btnFilterUp, btnFilterDown;
  qFilterMenu qFilterMenu1;

  // Angle panel.
  QTabHeadSimple qtFilter1Radius;
  plat::rt::Label lblFilterName1Radius, lblName1Radius, Label10;
  QMacTextBox txtStyle1Radius;
  QMacRadius QMacRadius1Radius;
  QButtonXP cmdOK1Radius, cmdCancel1Radius;
  // Size panel.
  QTabHeadSimple qtFilter2Text;
  plat::rt::Label lblFilterName2Text, Label7, Label8, lblMode2Text;
  plat::rt::ControlArray<plat::rt::Label> lblName2Text;
  plat::rt::ControlArray<QMacTextBox> txtStyle2Text;
  QButtonXP cmdSize2Text, cmdOK2Text, cmdCancel2Text;
  qSizeMenu qSizeMenu2Text;
  NinePad NinePad2Text;
  // Channel panel.
  QTabHeadSimple qtFilter3Chk;
  plat::rt::Label lblFilterName3Chk;
  plat::rt::ControlArray<plat::rt::CheckBox> chkRGB;
  QButtonXP cmdOK3Chk, cmdCancel3Chk;
  // Slider panel.
  QTabHeadSimple qtFilter3Sld;
  plat::rt::Label lblFilterName3Sld;
  plat::rt::ControlArray<plat::rt::Label> lblName3SLd, lblPercent3Sld;
  plat::rt::ControlArray<QMacTextBox> txtStyle3Sld;
  plat::rt::ControlArray<QButtonXP> btnNumber3SLd;
  plat::rt::ControlArray<QMacSliderNormal> qmsStyle3Sld;
  QButtonXP cmdOK3Sld, cmdCancel3Sld;
  // Option panel.
  QTabHeadSimple qtFilter4Opt;
  plat::rt::Label lblFilterName4Opt;
  plat::rt::ControlArray<plat::rt::OptionButton> optVideo;
  QButtonXP cmdOK4Opt, cmdCancel4Opt;

  // The id chosen last in the chooser.
  int32_t CurrentOperation = -1;

  frmBAT();

  // The operation chooser's event: adds the step, asks for a colour or
  // opens the id's panel.
  void qFilterMenu1_FilterClick(int32_t id);
  // The panel open now (nullptr when none).
  QTabHeadSimple* OpenPanel() const { return openPanel_; }
  // The step text of the open panel's values (CurrentOperation's format).
  std::string PanelStepText() const;
  // The file list's entries in order.
  std::vector<std::string> Files() const;
  std::vector<std::string> Steps() const;

 private:
  void Form_Load();
  void btnAdd_Click();
  void btnRemove_Click();
  void btnClear_Click();
  void lstFile_MouseMove(int16_t Button);
  void btnFilterAdd_Click();
  void btnFilterRemove_Click();
  void btnFilterUp_Click();
  void btnFilterDown_Click();
  void cmdSize2Text_Click();
  void txtStyle3Sld_Change(int16_t i);
  void PanelOK();
  void PanelCancel();
  void EnableMainControls(bool enabled);
  void AddStep(const std::string& text);
  void ShowPanel(QTabHeadSimple& panel, QButtonXP& ok, QButtonXP& cancel, int32_t width, int32_t height,
                 int32_t okX, int32_t okY, int32_t cancelX, int32_t cancelY);
  void SetSliderRow(int16_t i, const mBatchPanels::SliderRow& row);

  QTabHeadSimple* openPanel_ = nullptr;
  QButtonXP* openOK_ = nullptr;
  QButtonXP* openCancel_ = nullptr;
  std::array<bool, 3> syncing_{};
};
