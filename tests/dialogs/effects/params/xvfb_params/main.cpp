// The mosaic, diffuse glow, polar coordinates, fragment and edge dialogs on
// a real X server, each opened over the main window showing a photo, a
// value moved, the screen grabbed and saved. Exit code 0 when every probe
// matches.
#include <cstdio>
#include <string>

#include "dialogs/effects/params/frmEdge.h"
#include "dialogs/effects/params/frmFragment.h"
#include "dialogs/effects/params/frmGlow.h"
#include "dialogs/effects/params/frmMozaic.h"
#include "dialogs/effects/params/frmPolar.h"
#include "platform/backend/backend.h"
#include "tests/dialogs/xvfb_dialog_shot.h"

using namespace plat;
using namespace plat::rt;

namespace {

// Once d is active: set(d), grab the screen into path, unload d. The probe
// is the left edge of the preview's grey outline at design x outlineX
// (shifted by the caption bar). 1 when the probe does not match.
template <class D, class Set>
int ShootOne(frmMain& main, D& d, const std::string& path, Set set, int outlineX = 7) {
  int rc = 2;
  d.Events.Activate = [&] {
    set(d);
    POINT origin{0, 0};
    ClientToScreen(d.hWnd(), &origin);
    const testsupport::ScreenProbe probes[] = {{outlineX + 3, 25 + 23 + 100, 0x707070, "preview outline"}};
    rc = testsupport::ProbeScreen(origin, probes, path);
    Unload(d);
  };
  d.Open(main, main.qCanvas1);
  return rc != 0;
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
    frmMozaic m;
    bad += ShootOne(main, m, out + "_mosaic.png", [](frmMozaic& d) {
      d.qmsStyle(0).Value(14);
      d.qmsStyle(1).Value(2);
      d.optMozaic(2).Value(true);
    });
    frmGlow g;
    main.picColor(1).Color(0x30A0FF);
    g.BackgroundPad = &main.picColor(1);
    bad += ShootOne(main, g, out + "_glow.png", [](frmGlow& d) { d.qmsStyle(0).Value(15); }, 299);
    frmPolar p;
    bad += ShootOne(main, p, out + "_polar.png", [](frmPolar& d) { d.optMode(1).Value(true); });
    frmFragment fr;
    bad += ShootOne(main, fr, out + "_fragment.png", [](frmFragment& d) { d.qmsStyle(1).Value(14); });
    frmEdge e;
    bad += ShootOne(main, e, out + "_edge.png", [](frmEdge& d) {
      d.cmbEdge.ListIndex(19);
      d.optEdge(0).Value(true);
      d.qmsStyle(0).Value(60);
    });
    main.Unload(5);
    DoEvents();
  }
  return bad == 0 ? 0 : 1;
}
