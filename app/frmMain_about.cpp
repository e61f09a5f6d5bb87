// The help menu's about command (also the toolbar's last button).
#include "app/frmAbout.h"
#include "app/frmMain.h"

void frmMain::mnuAbout_Click() { plat::rt::Default<frmAbout>().Show(1, this); }
