// The three adjustment dialogs on a real X server, each opened by its opener
// over the main window showing a photo, a value moved, the screen grabbed and
// saved. Exit code 0 when every probe matches.
#include <cstdio>
#include <string>

#include "Controls/shared/MdlMain.h"
#include "app/frmMain.h"
#include "dialogs/adjust/frmColorAdjust.h"
#include "dialogs/adjust/frmContrast.h"
#include "dialogs/adjust/frmGamma.h"
#include "image/mDataPtr.h"
#include "platform/backend/backend.h"
#include "platform/runtime/system.h"
#include "platform/user/user.h"
#include "tests/support/runtime/screen_probe.h"

using namespace plat;
using namespace plat::rt;

namespace {

// Shows d over the main window, moves a value, grabs the screen; the probe
// is the preview's grey outline (its left edge, shifted by the caption bar).
int Shoot(frmMain& main, ParamDialog& d, const std::string& path, void (*set)(ParamDialog&)) {
  int rc = 2;
  d.Events.Activate = [&] {
    set(d);
    POINT origin{0, 0};
    ClientToScreen(d.hWnd(), &origin);
    const testsupport::ScreenProbe probes[] = {{10, 25 + 23 + 100, 0x707070, "preview outline"}};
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
  MdlMain::AppTitle = MdlMain::MakeAppTitle(1, 0, 0);
  mDataPtr::MapDataPointers();
  int bad = 0;
  {
    frmMain main;
    main.AskSave = [](const std::string&) { return int16_t{7}; };
    main.InstallComboHook();
    main.Show();
    main.RemoveComboHook();
    DoEvents();
    if (!main.OpenFile(argv[1])) return 2;
    const std::string out = argv[2];
    frmColorAdjust a;
    bad += Shoot(main, a, out + "_color_adjust.png", [](ParamDialog& d) {
      d.SliderValue(0, 60);
      d.SliderValue(2, -80);
    }) != 0;
    frmContrast c;
    bad += Shoot(main, c, out + "_contrast.png", [](ParamDialog& d) {
      d.SliderValue(0, 20);
      d.SliderValue(1, 40);
    }) != 0;
    frmGamma g;
    bad += Shoot(main, g, out + "_gamma.png", [](ParamDialog& d) { d.SliderValue(1, 160); }) != 0;
    main.Unload(5);
    DoEvents();
  }
  return bad == 0 ? 0 : 1;
}
