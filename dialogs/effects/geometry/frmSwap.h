// The displacement map dialog: horizontal and vertical scales, how the map
// fits the selection (stretched or tiled) and what happens beyond its edge
// (wrap around or repeat the edge pixels). No preview: OK asks for the map
// picture in the open dialog with its preview panel, then displaces the
// document's selection by it.
#pragma once

#include <cstdint>

#include "Controls/widgets/QMacTextBox.h"
#include "dialogs/effects/frame/ModalDialog.h"
#include "platform/runtime/builtin.h"
#include "platform/runtime/controls.h"

class frmSwap : public ModalDialog {
 public:
  plat::rt::Label Label3, Label1, lblSwap, Label2;
  plat::rt::ControlArray<QMacTextBox> txtScale;
  plat::rt::Shape shpStretch, shpRepeat;
  plat::rt::PictureBox picStretch, picRepeat;
  plat::rt::ControlArray<plat::rt::OptionButton> optStretchMode, optRepeatMode;

  static const char* const kMapFilter;

  frmSwap();

  // The scale of box i as the member takes it.
  int16_t Scale(int16_t i) const;

 private:
  void cmdOK_Click() override;
};
