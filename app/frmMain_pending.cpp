// Commands of the main window whose bodies come with their own windows; each
// group moves into the file of the window that owns it.
#include "app/frmMain.h"

using namespace plat;

// ---- new image ----
void frmMain::mnuNew_Click() {}

// ---- properties ----
void frmMain::mnuImageProp_Click() {}

// ---- about ----
void frmMain::mnuAbout_Click() {}
