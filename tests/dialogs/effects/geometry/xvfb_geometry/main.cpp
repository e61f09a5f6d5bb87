// The geometry dialogs on a real X server, each opened from its menu command
// over the main window showing a photo, a value moved, the screen grabbed and
// saved. Exit code 0 when every probe matches.
#include <cstdio>
#include <functional>
#include <string>

#include "dialogs/effects/geometry/frmFlipXY.h"
#include "dialogs/effects/geometry/frmOffset.h"
#include "dialogs/effects/geometry/frmResizeMap.h"
#include "dialogs/effects/geometry/frmResizePic.h"
#include "dialogs/effects/geometry/frmRotate.h"
#include "dialogs/effects/geometry/frmSwap.h"
#include "platform/backend/backend.h"
#include "platform/backend/test_input.h"
#include "tests/dialogs/xvfb_dialog_shot.h"

using namespace plat;
using namespace plat::rt;

namespace {

// Once d is active (after its own Activate): set(d), grab the screen with
// the probe, unload d. open() runs the menu command.
template <class Dialog>
int Shoot(Dialog& d, const std::string& path, const testsupport::ScreenProbe& probe,
          const std::function<void(Dialog&)>& set, const std::function<void()>& open) {
  // Stays 2 when the dialog is never activated, so a dialog that fails to show counts as a bad
  // shot.
  int rc = 2;
  // The dialog's own Activate handler is kept so it can run first here and be put back afterwards.
  auto own = d.Events.Activate;
  d.Events.Activate = [&] {
    if (own) own();
    set(d);
    // The probe's offsets are measured from the dialog's client origin, turned into screen
    // coordinates here.
    POINT origin{0, 0};
    ClientToScreen(d.hWnd(), &origin);
    const testsupport::ScreenProbe probes[] = {probe};
    rc = testsupport::ProbeScreen(origin, probes, path);
    // Unloading inside the handler ends the dialog, which lets open() return.
    rt::Unload(d);
  };
  open();
  // Restored because the same default dialog is shot again later and must not be grabbed by this
  // handler.
  d.Events.Activate = own;
  return rc;
}

}  // namespace

int main(int argc, char** argv) {
  // Both the photo and the output prefix are required, and the backend must start; otherwise exit
  // 2.
  if (argc < 3 || !backend::Start()) {
    std::fprintf(stderr, "usage: photo out-prefix (and a display)\n");
    return 2;
  }
  xvfbdialog::StartProgram();
  // Counts the shots whose probe result was not 0.
  int bad = 0;
  {
    frmMain main;
    // Without the photo on screen no probe can match, so the run stops with 2.
    if (!xvfbdialog::ShowOnPhoto(main, argv[1])) return 2;
    const std::string out = argv[2];
    const testsupport::ScreenProbe preview{10, 25 + 23 + 100, 0x707070, "preview outline"};
    const testsupport::ScreenProbe white{51, 40, 0xC8C8C8, "width box frame"};
    const testsupport::ScreenProbe panel{10, 25 + 79 + 10, 0xC8C8C8, "panel frame"};
    // Each shot adds one to bad when its result is not 0, including 2 from a dialog that never
    // activated.
    bad += Shoot<frmResizePic>(
               Default<frmResizePic>(), out + "_image_size.png", white,
               [](frmResizePic& d) { d.cmbMode(1).ListIndex(1); }, [&] { main.mnuResizePicture_Click(); }) != 0;
    // 预设大小 reached by Tab: its dashed focus rectangle.
    bad += Shoot<frmResizePic>(
               Default<frmResizePic>(), out + "_image_size_focus.png", white,
               [](frmResizePic& d) {
                 d.cmbMode(1).SetFocus();
                 // Tabs at most three times and stops as soon as cmdSize has focus.
                 for (int i = 0; i < 3 && GetFocus() != d.cmdSize.hWnd(); ++i) test::KeyPress(VK_TAB);
               },
               [&] { main.mnuResizePicture_Click(); }) != 0;
    // Pad cell 5 is the bottom-right anchor, as the canvas test numbers them.
    bad += Shoot<frmResizeMap>(
               Default<frmResizeMap>(), out + "_canvas_size.png", white,
               [](frmResizeMap& d) { d.NinePad1.PadIndex(5); },
               [&] { main.mnuResizeMap_Click(); }) != 0;
    bad += Shoot<frmFlipXY>(
               Default<frmFlipXY>(), out + "_flip.png", preview, [](frmFlipXY& d) { d.btnFlip_Click(0); },
               [&] { main.mnuImageMirror_Click(0); }) != 0;
    bad += Shoot<frmOffset>(
               Default<frmOffset>(), out + "_offset.png", preview,
               [](frmOffset& d) {
                 d.qmsStyle(0).Value(120);
                 d.qmsStyle(1).Value(-60);
               },
               [&] { main.mnuFilterOther_Click(0); }) != 0;
    // No setter: the displacement dialog is grabbed as it opens.
    bad += Shoot<frmSwap>(
               Default<frmSwap>(), out + "_displace.png", panel, [](frmSwap&) {},
               [&] { main.mnuFilterTwist_Click(3); }) != 0;
    bad += Shoot<frmRotate>(
               Default<frmRotate>(), out + "_rotate.png", {10, 25 + 23 + 100, 0x707070, "preview outline"},
               [](frmRotate& d) { d.QMacRadius1.Angle(30); }, [&] { main.mnuImageRotate_Click(0); }) != 0;
    // The main window is unloaded and its events pumped before it is destroyed at the closing
    // brace.
    main.Unload(5);
    DoEvents();
  }
  // Exit 0 only when every shot matched.
  return bad == 0 ? 0 : 1;
}
