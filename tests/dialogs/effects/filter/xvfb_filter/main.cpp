// The filter dialogs on a real X server, each opened by its opener over the
// main window showing a photo, a value moved, the screen grabbed and saved
// (out-prefix_NAME.png). Exit code 0 when every probe (the preview's grey
// outline) matches.
#include <cstdio>
#include <string>

#include "dialogs/effects/filter/frmCustom.h"
#include "dialogs/effects/filter/frmDistort.h"
#include "dialogs/effects/filter/frmFilterBin.h"
#include "dialogs/effects/filter/frmRockBR.h"
#include "dialogs/effects/filter/frmVideo.h"
#include "platform/backend/backend.h"
#include "tests/dialogs/xvfb_dialog_shot.h"

using namespace plat;
using namespace plat::rt;

namespace {

// Once d is active: set(d), grab the screen with the probe at (x, y) of its
// client area (the outline's left edge, after the caption bar's shift), unload.
template <class Dialog, class Set>
int Shoot(frmMain& main, Dialog& d, const std::string& path, int x, int y, Set set) {
  int rc = 2;
  d.Events.Activate = [&] {
    set(d);
    POINT origin{0, 0};
    ClientToScreen(d.hWnd(), &origin);
    const testsupport::ScreenProbe probes[] = {{x, y, 0x707070, "preview outline"}};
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
    const int px = 10, py = 25 + 23 + 100;  // the frame's outline at (7, 23)
    frmWave wave;
    bad += Shoot(main, wave, out + "_wave.png", px, py, [](frmDistort& d) { d.qmsStyle(1).Value(25); }) != 0;
    frmRipple ripple;
    bad += Shoot(main, ripple, out + "_ripple.png", px, py, [](frmDistort& d) { d.chkSmooth.Value(0); }) != 0;
    frmWhirlPinch whirl;
    bad += Shoot(main, whirl, out + "_whirl.png", px, py, [](frmDistort& d) { d.qmsStyle(0).Value(120); }) != 0;
    frmTileReflection tile;
    bad += Shoot(main, tile, out + "_tile.png", px, py, [](frmDistort& d) { d.qmsStyle(1).Value(30); }) != 0;
    frmRockBR rock;
    bad += Shoot(main, rock, out + "_rock.png", px, py, [](frmRockBR& d) { d.chkInvert.Value(1); }) != 0;
    frmVideo video;
    bad += Shoot(main, video, out + "_video.png", px, py, [](frmVideo& d) { d.optMode(3).Value(true); }) != 0;
    frmCustom custom;
    bad += Shoot(main, custom, out + "_custom.png", 8 + 3, 8 + 25 + 100,
                 [](frmCustom& d) { d.txtCustom(12).Text("6"); }) != 0;
    frmFilterBin bin;
    bin.Prepare(3);
    bad += Shoot(main, bin, out + "_open.png", px, py, [](frmFilterBin& d) {
      d.optOffset(2).Value(true);
      d.BinNinePad1.ButtonChecked(0, true);
    }) != 0;
    main.Unload(5);
    DoEvents();
  }
  return bad == 0 ? 0 : 1;
}
