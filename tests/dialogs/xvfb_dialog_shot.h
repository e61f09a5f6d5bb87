// Shared by the programs that show the parameter dialogs on a real X server:
// the main window opened on a photo, and one dialog shown over it with a
// value moved and the screen grabbed.
#pragma once

#include <string>

#include "Controls/shared/MdlMain.h"
#include "app/frmMain.h"
#include "image/mDataPtr.h"
#include "platform/runtime/system.h"
#include "platform/user/user.h"
#include "tests/support/runtime/screen_probe.h"

namespace xvfbdialog {

// What the start routine sets up before the main window exists.
inline void StartProgram() {
  MdlMain::AppTitle = MdlMain::MakeAppTitle(1, 0, 0);
  mDataPtr::MapDataPointers();
}

// Shows main with the photo open; false when the photo does not open.
inline bool ShowOnPhoto(frmMain& main, const char* photo) {
  main.AskSave = [](const std::string&) { return int16_t{7}; };
  main.InstallComboHook();
  main.Show();
  main.RemoveComboHook();
  plat::rt::DoEvents();
  return main.OpenFile(photo);
}

// Once d is active: set(d), grab the screen into path and unload d; open()
// shows d modally. The probe is the preview's grey outline (its left edge,
// shifted by the caption bar). 0 when the probe matches.
template <class Dialog, class Set, class Open>
int Shoot(Dialog& d, const std::string& path, Set set, Open open) {
  int rc = 2;
  // The dialog's own Activate (a combo box hooked once it shows) runs first.
  auto before = d.Events.Activate;
  d.Events.Activate = [&, before] {
    if (before) before();
    set(d);
    plat::POINT origin{0, 0};
    plat::ClientToScreen(d.hWnd(), &origin);
    const testsupport::ScreenProbe probes[] = {{10, 25 + 23 + 100, 0x707070, "preview outline"}};
    rc = testsupport::ProbeScreen(origin, probes, path);
    plat::rt::Unload(d);
  };
  open();
  return rc;
}

}  // namespace xvfbdialog
