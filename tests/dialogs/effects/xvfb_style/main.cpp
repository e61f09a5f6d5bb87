// The one-parameter effect dialog on a real X server, opened by its opener
// over the main window showing a photo as two commands set it up, and the
// unsharp mask dialog; a value moved, the screen grabbed and saved. Exit
// code 0 when every probe matches.
#include <cstdio>
#include <string>

#include "dialogs/effects/frmStyle.h"
#include "dialogs/effects/frmUSM.h"
#include "platform/backend/backend.h"
#include "tests/dialogs/xvfb_dialog_shot.h"

using namespace plat;
using namespace plat::rt;

namespace {

// Steps the value up once the dialog is shown.
int Shoot(frmMain& main, const StyleSettings& s, const std::string& path) {
  frmStyle d;
  return xvfbdialog::Shoot(
      d, path, [](frmStyle& d) { d.qmsStyle(0).Value(d.qmsStyle(0).Value() + 1); },
      [&] { OpenStyle(d, main, main.qCanvas1, s); });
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
    bad += Shoot(main, {"范围:1～50", "最佳:1～5", 1, 50, "3", 1, 50, 3, "半径", "像素", "旋转模糊", 83},
                 out + "_spin_blur.png") != 0;
    bad += Shoot(main, {"范围:0～100", "最佳:50～90", 0, 100, "70", 0, 100, 70, "陈旧度", "%", "旧照片", 122},
                 out + "_old_photo.png") != 0;
    frmUSM u;
    bad += xvfbdialog::Shoot(
               u, out + "_unsharp_mask.png", [](frmUSM& u) { u.qmsStyle(0).Value(250); },
               [&] { u.Open(main, main.qCanvas1); }) != 0;
    main.Unload(5);
    DoEvents();
  }
  return bad == 0 ? 0 : 1;
}
