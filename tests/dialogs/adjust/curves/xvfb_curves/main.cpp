// The curves and shear dialogs on a real X server, opened from their menu
// items over the main window showing a photo; a curve bent by mouse messages
// to the editor, the screen grabbed and saved. Exit code 0 when every probe
// matches.
#include <cstdio>
#include <string>

#include "dialogs/adjust/curves/frmAdjustPoly.h"
#include "dialogs/adjust/curves/frmShear.h"
#include "platform/backend/backend.h"
#include "platform/runtime/menu.h"
#include "tests/dialogs/xvfb_dialog_shot.h"

using namespace plat;
using namespace plat::rt;

namespace {

Menu* MenuItem(frmMain& main, const std::string& name, int16_t index) {
  for (Control* c : main.Controls())
    if (c->Kind() == ControlKind::Menu && c->Name() == name && c->IsArrayElement() && c->Index() == index)
      return static_cast<Menu*>(c);
  return nullptr;
}

// A press, moves and a release on a surface, in its client pixels.
void Stroke(HWND h, int x1, int y1, int x2, int y2) {
  SendMessage(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x1, y1));
  for (int k = 1; k <= 4; ++k)
    SendMessage(h, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x1 + (x2 - x1) * k / 4, y1 + (y2 - y1) * k / 4));
  SendMessage(h, WM_LBUTTONUP, 0, MAKELPARAM(x2, y2));
  DoEvents();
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
    Menu* curves = MenuItem(main, "mnuImageAdjust", 4);
    Menu* shear = MenuItem(main, "mnuFilterTwist", 0);
    if (!curves || !shear) return 2;
    // Each shot chains to the dialog's own activation handler; the shots
    // below start from it again (a shot's handler lives only as long as it).
    frmAdjustPoly& c = Default<frmAdjustPoly>();
    const auto own = c.Events.Activate;
    // An S on the composite curve, the blue channel lifted.
    bad += xvfbdialog::Shoot(
               Default<frmAdjustPoly>(), out + "_curves.png",
               [](frmAdjustPoly& d) {
                 const HWND h = d.qPolyPanel1.picPoly.hWnd();
                 Stroke(h, 66, 200, 66, 215);
                 Stroke(h, 194, 70, 194, 50);
                 d.cmbChanel.ListIndex(3);
                 Stroke(h, 130, 129, 130, 90);
                 d.cmbChanel.ListIndex(0);
                 DoEvents();
               },
               [&] { curves->RaiseClick(); }) != 0;
    // The channel list dropped: RGB and the three coloured channel words.
    c.Events.Activate = own;
    bad += xvfbdialog::Shoot(
               Default<frmAdjustPoly>(), out + "_channels.png",
               [](frmAdjustPoly& d) {
                 SendMessage(d.cmbChanel.hWnd(), CB_SHOWDROPDOWN, TRUE, 0);
                 DoEvents();
               },
               [&] { curves->RaiseClick(); }) != 0;
    // The top end point pulled right, a bend to the left below the middle.
    // The preview (and its outline, the probe) stands right of the editor.
    frmShear& s = Default<frmShear>();
    int rc = 2;
    s.Events.Activate = [&] {
      const HWND h = s.qShearPanel1.picPoly.hWnd();
      Stroke(h, 80, 170, 60, 170);
      Stroke(h, 130, 2, 200, 2);
      DoEvents();
      POINT origin{0, 0};
      ClientToScreen(s.hWnd(), &origin);
      const testsupport::ScreenProbe probes[] = {{282, 25 + 23 + 100, 0x707070, "preview outline"}};
      rc = testsupport::ProbeScreen(origin, probes, out + "_shear.png");
      Unload(s);
    };
    shear->RaiseClick();
    bad += rc != 0;
    c.Events.Activate = own;
    main.Unload(5);
    DoEvents();
  }
  return bad == 0 ? 0 : 1;
}
