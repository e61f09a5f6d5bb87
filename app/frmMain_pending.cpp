// Commands of the main window whose bodies come with their own windows; each
// group moves into the file of the window that owns it.
#include "app/frmMain.h"

using namespace plat;

// ---- save and options ----
bool frmMain::SaveDocument() { return false; }
void frmMain::mnuSave_Click() {}
void frmMain::mnuSaveAs_Click() {}

// ---- clipboard ----
void frmMain::mnuCut_Click() {}
void frmMain::mnuCopy_Click() {}
void frmMain::mnuPaste_Click() {}

// ---- new image ----
void frmMain::mnuNew_Click() {}

// ---- properties ----
void frmMain::mnuImageProp_Click() {}

// ---- update ----
void frmMain::mnuUpdate_Click() {}

// ---- about ----
void frmMain::mnuAbout_Click() {}
