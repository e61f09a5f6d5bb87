// The pixel pattern dialog on a real X server, opened by its opener over the
// main window showing a photo: once as it opens, once with the pattern list
// open on tile 8. Exit code 0 when every probe (the preview's grey outline)
// matches.
#include <cstdio>
#include <string>

#include "dialogs/effects/pixel/frmPixel.h"
#include "platform/backend/backend.h"
#include "tests/dialogs/xvfb_dialog_shot.h"

using namespace plat;
using namespace plat::rt;

namespace {

template <class Set>
int Shoot(frmMain& main, const std::string& path, Set set) {
  frmPixel d;
  int rc = 2;
  d.Events.Activate = [&] {
    set(d);
    POINT origin{0, 0};
    ClientToScreen(d.hWnd(), &origin);
    const testsupport::ScreenProbe probes[] = {{8 + 3, 176 + 25 + 70, 0x707070, "preview outline"}};
    rc = testsupport::ProbeScreen(origin, probes, path);
    Unload(d);
  };
  d.Open(main, main.qCanvas1);
  return rc;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || !backend::Start()) {
    std::fprintf(stderr, "usage: photo out-prefix (and a display)\n");
    return 2;
  }
  xvfbdialog::StartProgram();
  int bad = 0;
  {
    frmMain main;
    if (!xvfbdialog::ShowOnPhoto(main, argv[1])) return 2;
    const std::string out = argv[2];
    bad += Shoot(main, out + "_pixel.png", [](frmPixel&) {}) != 0;
    bad += Shoot(main, out + "_pixel_list.png", [](frmPixel& d) {
      d.btnStyle.Events.Click();
      d.picSList.Events.Click(8);
    }) != 0;
    main.Unload(5);
    DoEvents();
  }
  return bad == 0 ? 0 : 1;
}
