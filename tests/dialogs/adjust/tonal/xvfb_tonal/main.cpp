// The histogram window and the levels, hue and saturation and channel mixer
// dialogs on a real X server, each opened over the main window showing a
// photo, a value moved, the screen grabbed and saved. Exit code 0 when every
// probe matches.
#include <cstdio>
#include <string>

#include "Controls/shared/mdlOwnerDrawCombo.h"
#include "dialogs/adjust/tonal/frmAdjustHSL.h"
#include "dialogs/adjust/tonal/frmAdjustLevel.h"
#include "dialogs/adjust/tonal/frmChanelMix.h"
#include "dialogs/adjust/tonal/frmHist.h"
#include "platform/backend/backend.h"
#include "platform/backend/test_input.h"
#include "tests/dialogs/xvfb_dialog_shot.h"

using namespace plat;
using namespace plat::rt;

namespace {

template <class D, class Set>
int Shoot(frmMain& main, D& d, const std::string& path, Set set) {
  // As the menu opens them: the lists are made under the combo hook; the
  // dialog's own activation (its list hooked for painting) runs first.
  auto own = d.Events.Activate;
  return xvfbdialog::Shoot(d, path, [&](D& x) {
    if (own) own();
    set(x);
  }, [&] {
    mdlOwnerDrawCombo::ComboHookScope hook;
    d.Open(main, main.qCanvas1);
  });
}

// The histogram window with its three channel maps; the probe is the main
// map's grey frame (its left edge, shifted by the caption bar).
int ShootHist(frmMain& main, const std::string& path) {
  frmHist d;
  int rc = 2;
  auto own = d.Events.Activate;
  d.Events.Activate = [&] {
    own();
    d.chkShowAllChanel.Value(1);
    DoEvents();
    POINT origin{0, 0};
    ClientToScreen(d.hWnd(), &origin);
    const testsupport::ScreenProbe probes[] = {{12, 25 + 40 + 50, 0x707070, "main map frame"}};
    rc = testsupport::ProbeScreen(origin, probes, path);
    rt::Unload(d);
  };
  mdlOwnerDrawCombo::ComboHookScope hook;
  d.Open(main, main.cDibHist.get(), main.cmbHist.ListIndex(), main.qCanvas1);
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
    bad += ShootHist(main, out + "_hist.png") != 0;
    frmAdjustLevel l;
    bad += Shoot(main, l, out + "_levels.png", [](frmAdjustLevel& d) {
      d.qmsInput.Value(0, 30);
      d.qmsInput.Value(2, 220);
      d.cmbChanel.ListIndex(0);
    }) != 0;
    // The middle ratio 1.00 selected and 0.50 typed: the box shows 0.50.
    frmAdjustLevel lt;
    bad += Shoot(main, lt, out + "_levels_typed.png", [](frmAdjustLevel& d) {
      d.txtInput(1).txtMain.SetFocus();
      d.txtInput(1).SelStart(0);
      d.txtInput(1).SelLength(4);
      test::Type("0.50");
    }) != 0;
    // Tab from the white box to the three-thumb slider: the focus rectangle
    // round the black thumb; Space passes it to the middle one, Page Down
    // moves that a fifth of the range.
    frmAdjustLevel lk;
    bad += Shoot(main, lk, out + "_levels_slider_focus.png", [](frmAdjustLevel& d) {
      d.txtInput(2).txtMain.SetFocus();
      test::KeyPress(VK_TAB);
      test::KeyPress(VK_SPACE);
      test::KeyPress(VK_NEXT);
    }) != 0;
    frmAdjustHSL h;
    bad += Shoot(main, h, out + "_hsl.png", [](frmAdjustHSL& d) {
      d.qmsStyle(0).Value(60);
      d.qmsStyle(1).Value(20);
      d.Preview();
    }) != 0;
    frmChanelMix m;
    bad += Shoot(main, m, out + "_mixer.png", [](frmChanelMix& d) {
      d.cmbChanel.ListIndex(1);
      d.qmsStyle(0).Value(60);
      d.cmbChanel.SetFocus();
      d.Preview();
    }) != 0;
    main.Unload(5);
    DoEvents();
  }
  return bad == 0 ? 0 : 1;
}
