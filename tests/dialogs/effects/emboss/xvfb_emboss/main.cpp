// The emboss dialog on a real X server over the main window showing a photo:
// the angle stepped once it is up, the screen grabbed and saved. Exit code 0
// when the probe matches.
#include <cstdio>
#include <string>

#include "dialogs/effects/emboss/frmEmboss.h"
#include "platform/backend/backend.h"
#include "tests/dialogs/xvfb_dialog_shot.h"

using namespace plat;
using namespace plat::rt;

int main(int argc, char** argv) {
  if (argc < 3 || !backend::Start()) {
    std::fprintf(stderr, "usage: photo out.png (and a display)\n");
    return 2;
  }
  xvfbdialog::StartProgram();
  int rc = 2;
  {
    frmMain main;
    if (!xvfbdialog::ShowOnPhoto(main, argv[1])) return 2;
    frmEmboss d;
    rc = xvfbdialog::Shoot(
        d, argv[2], [](frmEmboss& d) { d.QMacRadius1.Angle(120); }, [&] { d.Open(main, main.qCanvas1); });
    main.Unload(5);
    DoEvents();
  }
  return rc;
}
