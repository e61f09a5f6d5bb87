// Pictures of the option dialogs' buttons: a green tick (OK), a red cross
// (Cancel) and the small step arrows, drawn once with smooth edges.
#pragma once

#include "platform/runtime/core/stdpicture.h"

class QButtonXP;

namespace mOptionDlg {

plat::rt::Picture OkPicture();
plat::rt::Picture CancelPicture();
// A small triangle pointing up (or down).
plat::rt::Picture StepPicture(bool up);
// Gives the OK and Cancel buttons their pictures.
void SetButtonPictures(QButtonXP& cmdOK, QButtonXP& cmdCancel);

}  // namespace mOptionDlg
