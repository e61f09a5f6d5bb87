// The displacement map dialog: horizontal and vertical scales, how the map
// fits the selection (stretched or tiled) and what happens beyond its edge
// (wrap around or repeat the edge pixels). No preview: OK asks for the map
// picture in the open dialog with its preview panel, then displaces the
// document's selection by it.
#pragma once

#include "Controls/buttons/QButtonXP.h"
#include "Controls/widgets/QHead.h"
#include "Controls/widgets/QMacTextBox.h"
#include "platform/runtime/builtin.h"
#include "platform/runtime/controls.h"
#include "platform/runtime/form.h"

class qCanvas;

class frmSwap : public plat::rt::Form {
 public:
  QHead QHead1;
  plat::rt::Label Label3, Label1, lblSwap, Label2;
  plat::rt::ControlArray<QMacTextBox> txtScale;
  plat::rt::Shape shpStretch, shpRepeat;
  plat::rt::PictureBox picStretch, picRepeat;
  plat::rt::ControlArray<plat::rt::OptionButton> optStretchMode, optRepeatMode;
  QButtonXP cmdOK, cmdCancel;

  static const char* const kMapFilter;

  frmSwap();

  // Loads, shows modally and returns when the dialog has closed.
  void Open(plat::rt::Form& mainWindow, qCanvas& canvas);

  // The scale of box i as the member takes it.
  int16_t Scale(int16_t i) const;

 private:
  void Form_Load();
  void Form_Unload(int16_t& Cancel);
  void cmdOK_Click();
  void cmdCancel_Click();

  plat::rt::Form* mainWindow_ = nullptr;
  qCanvas* canvas_ = nullptr;
};
