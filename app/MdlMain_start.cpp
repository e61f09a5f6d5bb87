// The start routine.
#include "Controls/shared/MdlMain.h"
#include "app/frmMain.h"
#include "image/mDataPtr.h"
#include "platform/kernel/process.h"
#include "platform/user/user.h"

namespace MdlMain {

bool InitControlLibrary() { return true; }

void Main() {
  InitControlLibrary();
  AppTitle = MakeAppTitle(plat::AppMajor(), plat::AppMinor(), plat::AppRevision());
  mDataPtr::MapDataPointers();
  QuitMessage = plat::RegisterWindowMessage(("Lumora Quit:" + plat::AppPath()).c_str());
  frmMain& f = MainWindow();
  // Combo boxes made while the main window loads become owner-drawn.
  f.InstallComboHook();
  f.Show();
  f.RemoveComboHook();
}

}  // namespace MdlMain
