// The colour dialogs on a real X server, each opened by its opener over the
// main window showing a photo, a value moved, the screen grabbed and saved
// (out-prefix_NAME.png). Exit code 0 when every probe (a preview's grey
// outline) matches.
#include <cstdio>
#include <string>

#include "dialogs/effects/colour/frmBin.h"
#include "dialogs/effects/colour/frmColorBalance.h"
#include "dialogs/effects/colour/frmWhiteBalance.h"
#include "filters/frame/cDIBFilter.h"
#include "platform/backend/backend.h"
#include "tests/dialogs/xvfb_dialog_shot.h"

using namespace plat;
using namespace plat::rt;

namespace {

template <class Dialog, class Set, class Open>
int Shoot(Dialog& d, const std::string& path, int x, int y, Set set, Open open) {
  // rc starts at 2, so a dialog whose activation never fires counts as a failed shot.
  int rc = 2;
  // The handler replaces whatever Activate held. It applies the values, then probes one point for
  // the grey 0x707070 and saves the grab under path.
  d.Events.Activate = [&] {
    set(d);
    POINT origin{0, 0};
    // Probe offsets are taken from the dialog's client origin on screen, not from the window
    // frame.
    ClientToScreen(d.hWnd(), &origin);
    const testsupport::ScreenProbe probes[] = {{x, y, 0x707070, "preview outline"}};
    rc = testsupport::ProbeScreen(origin, probes, path);
    // Unloading from within the activation closes the dialog once its picture is taken.
    Unload(d);
  };
  open();
  return rc;
}

}  // namespace

int main(int argc, char** argv) {
  // Exit code 2 marks a usage or backend failure, apart from 1 for a probe mismatch.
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
    frmColorBalance cb;
    bad += Shoot(
               cb, out + "_colour_balance.png", 10, 25 + 23 + 100,
               [](frmColorBalance& d) {
                 d.qmsStyle(0).Value(40);
                 d.qmsStyle(2).Value(-30);
               },
               [&] { cb.Open(main, main.qCanvas1); }) != 0;
    frmWhiteBalance wb;
    bad += Shoot(
               wb, out + "_white_balance.png", 10, 25 + 23 + 100,
               [](frmWhiteBalance& d) {
                 d.clpMove.Color(0x4080C0);
                 d.clpNow.Color(0x4080C0);
                 // The event is raised by hand after the colour is set, as the pad's colour dialog
                 // would, so the right preview renders it.
                 d.clpNow.Events.ColorChange();
               },
               [&] { wb.Open(main, main.qCanvas1); }) != 0;
    frmBin bin;
    bad += Shoot(
               bin, out + "_two_tone.png", 10, 25 + 29 + 60, [](frmBin& d) { d.qsBin.Value(90); },
               [&] { bin.Open(main, *main.qCanvas1.uc_DIB); }) != 0;
    main.Unload(5);
    DoEvents();
  }
  // bad counts the shots whose probe failed; any such shot gives exit code 1.
  return bad == 0 ? 0 : 1;
}
