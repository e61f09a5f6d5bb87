// The gradient map, black-and-white and selective colour dialogs on a real X
// server, each opened by its opener over the main window showing a photo
// (the two with lists under the combo hook), values changed, the screen
// grabbed and saved. Exit code 0 when every probe matches.
#include <cstdio>
#include <string>

#include "Controls/shared/mdlOwnerDrawCombo.h"
#include "dialogs/adjust/QMacSlider.h"
#include "dialogs/adjust/colourmaps/frmGradientMapping.h"
#include "dialogs/adjust/colourmaps/frmGreyMk3.h"
#include "dialogs/adjust/colourmaps/frmSelectiveColor.h"
#include "filters/frame/cDIBFilter.h"
#include "platform/backend/backend.h"
#include "tests/dialogs/xvfb_dialog_shot.h"

using namespace plat;
using namespace plat::rt;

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
    main.picColor(0).Color(0x402000);  // dark blue
    main.picColor(1).Color(0x80FFFF);  // light yellow

    frmGradientMapping g;
    g.PadColor = [&](int16_t i) { return main.picColor(i).Color(); };
    bad += xvfbdialog::Shoot(g, out + "_gradient_map.png", [](frmGradientMapping& d) {
      // A third stop, orange, two fifths along; the first stop selected.
      qGradientPanel& p = d.qGradientPanel1;
      SendMessage(p.picBottom.hWnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(113, 10));
      SendMessage(p.picBottom.hWnd(), WM_LBUTTONUP, 0, MAKELPARAM(113, 10));
      p.SetColor(2, 0x0080FF);
      DoEvents();
    }, [&] { g.Open(main, main.qCanvas1); }) != 0;

    frmGreyMk3 k;
    k.ForeColor = [&] { return main.picColor(0).Color(); };
    bad += xvfbdialog::Shoot(k, out + "_black_white.png", [](frmGreyMk3& d) {
      d.cmbChanel.ListIndex(6);  // 红色滤镜
      d.chkHSL.Value(1);
      d.qmsS.Value(35);
      DoEvents();
    }, [&] {
      mdlOwnerDrawCombo::ComboHookScope hook;
      k.Open(main, main.qCanvas1);
    }) != 0;

    frmSelectiveColor s;
    bad += xvfbdialog::Shoot(s, out + "_selective_colour.png", [](frmSelectiveColor& d) {
      d.qmsStyle(0).Value(-60);
      d.qmsStyle(2).Value(45);
      DoEvents();
    }, [&] {
      mdlOwnerDrawCombo::ComboHookScope hook;
      s.Open(main, main.qCanvas1);
    }) != 0;
    main.Unload(5);
    DoEvents();
  }
  return bad == 0 ? 0 : 1;
}
