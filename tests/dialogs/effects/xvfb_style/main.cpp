// The one-parameter effect dialog on a real X server, opened by its opener
// over the main window showing a photo as two commands set it up, and the
// unsharp mask dialog; a value moved, the screen grabbed and saved. Exit
// code 0 when every probe matches.
#include <cstdio>
#include <string>

#include "Controls/shared/MdlMain.h"
#include "app/frmMain.h"
#include "dialogs/effects/frmStyle.h"
#include "dialogs/effects/frmUSM.h"
#include "image/mDataPtr.h"
#include "platform/backend/backend.h"
#include "platform/runtime/system.h"
#include "platform/user/user.h"
#include "tests/support/runtime/screen_probe.h"

using namespace plat;
using namespace plat::rt;

namespace {

// Shows the dialog over the main window, steps the value up, grabs the
// screen; the probe is the preview's grey outline (its left edge, shifted by
// the caption bar).
int Shoot(frmMain& main, const StyleSettings& s, const std::string& path) {
  frmStyle d;
  int rc = 2;
  d.Events.Activate = [&] {
    d.qmsStyle(0).Value(d.qmsStyle(0).Value() + 1);
    POINT origin{0, 0};
    ClientToScreen(d.hWnd(), &origin);
    const testsupport::ScreenProbe probes[] = {{10, 25 + 23 + 100, 0x707070, "preview outline"}};
    rc = testsupport::ProbeScreen(origin, probes, path);
    Unload(d);
  };
  OpenStyle(d, main, main.qCanvas1, s);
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
    bad += Shoot(main, {"范围:1～50", "最佳:1～5", 1, 50, "3", 1, 50, 3, "半径", "像素", "旋转模糊", 83},
                 out + "_spin_blur.png") != 0;
    bad += Shoot(main, {"范围:0～100", "最佳:50～90", 0, 100, "70", 0, 100, 70, "陈旧度", "%", "旧照片", 122},
                 out + "_old_photo.png") != 0;
    {
      frmUSM u;
      int rc = 2;
      u.Events.Activate = [&] {
        u.qmsStyle(0).Value(250);
        POINT origin{0, 0};
        ClientToScreen(u.hWnd(), &origin);
        const testsupport::ScreenProbe probes[] = {{10, 25 + 23 + 100, 0x707070, "preview outline"}};
        rc = testsupport::ProbeScreen(origin, probes, out + "_unsharp_mask.png");
        Unload(u);
      };
      u.Open(main, main.qCanvas1);
      bad += rc != 0;
    }
    main.Unload(5);
    DoEvents();
  }
  return bad == 0 ? 0 : 1;
}
