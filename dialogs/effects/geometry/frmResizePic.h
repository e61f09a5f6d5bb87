// The image size dialog: the document image resampled to the width and
// height of the size fields with one of four methods. OK reports acceptance
// only when the image was resized; otherwise a message says it could not be.
#pragma once

#include "dialogs/effects/geometry/SizeDialog.h"

class frmResizePic : public SizeDialog {
 public:
  plat::rt::Label lblMode;
  plat::rt::ComboBox cmbScaleMode;

  frmResizePic();

 protected:
  void OwnLoadSteps() override;
  void cmdOK_Click() override;
};
