// The canvas size dialog: the picture placed unscaled on a canvas of the
// size fields' width and height at one of nine anchors, new area in the
// background colour. A shrinking side asks first; an unchanged size applies
// nothing. Acceptance only when the canvas was changed; otherwise a message
// says it could not be.
#pragma once

#include "Controls/widgets/NinePad.h"
#include "dialogs/effects/geometry/SizeDialog.h"

class frmResizeMap : public SizeDialog {
 public:
  plat::rt::Label lblMode;
  NinePad NinePad1;

  frmResizeMap();

 protected:
  void OwnLoadSteps() override;
  void cmdOK_Click() override;
};
