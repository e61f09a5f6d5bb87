// The three adjustment dialogs on a real X server, each opened by its opener
// over the main window showing a photo, a value moved, the screen grabbed and
// saved. Exit code 0 when every probe matches.
#include <cstdio>
#include <string>

#include "dialogs/adjust/frmColorAdjust.h"
#include "dialogs/adjust/frmContrast.h"
#include "dialogs/adjust/frmGamma.h"
#include "platform/backend/backend.h"
#include "platform/backend/test_input.h"
#include "tests/dialogs/xvfb_dialog_shot.h"

using namespace plat;
using namespace plat::rt;

namespace {

int Shoot(frmMain& main, ParamDialog& d, const std::string& path, void (*set)(ParamDialog&)) {
  return xvfbdialog::Shoot(d, path, set, [&] { d.Open(main, main.qCanvas1); });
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
    // By the keyboard: Tab from the red box to its step-down button, and on
    // to the slider, moved by Right; the focus rectangles show where they are.
    frmGamma gs;
    bad += Shoot(main, gs, out + "_gamma_step_focus.png", [](ParamDialog& d) {
      d.txtStyle(0).txtMain.SetFocus();
      test::KeyPress(VK_TAB);
    }) != 0;
    frmGamma gk;
    bad += Shoot(main, gk, out + "_gamma_slider_focus.png", [](ParamDialog& d) {
      d.txtStyle(0).txtMain.SetFocus();
      for (int i = 0; i < 3; ++i) test::KeyPress(VK_TAB);
      for (int i = 0; i < 10; ++i) test::KeyPress(VK_RIGHT);
    }) != 0;
    frmContrast ck;
    bad += Shoot(main, ck, out + "_contrast_slider_focus.png", [](ParamDialog& d) {
      d.txtStyle(1).txtMain.SetFocus();
      for (int i = 0; i < 3; ++i) test::KeyPress(VK_TAB);
      test::KeyPress(VK_NEXT);
    }) != 0;
    main.Unload(5);
    DoEvents();
  }
  return bad == 0 ? 0 : 1;
}
