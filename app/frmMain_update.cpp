// The online update command of the main window.
#include "Controls/shared/MdlMain.h"
#include "app/frmMain.h"
#include "document/mUpdate.h"
#include "platform/kernel/process.h"

void frmMain::mnuUpdate_Click() {
  mUpdate::Host host;
  host.owner = this;
  host.tempPath = m_TempPath;
  host.major = plat::AppMajor();
  host.minor = plat::AppMinor();
  host.revision = plat::AppRevision();
  host.programFile = plat::GetModuleFileName();
  host.quitMessage = MdlMain::QuitMessage;
  host.ListenForQuit = [this] {
    if (m_cSubclass) m_cSubclass->AddMsg(static_cast<int32_t>(MdlMain::QuitMessage), cSubclass::MSG_BEFORE);
  };
  // A new download object for every check.
  mUpdate::CheckForUpdate(host);
}
