// The about window over a striped window on a real X server (Xvfb: no
// compositing manager, so no translucency on the display), grabbed back and
// saved as a screenshot. Exit code 0 when its see-through corner shows the
// window behind it rather than black.
#include <cstdio>
#include <string>

#include "Controls/shared/MdlMain.h"
#include "app/frmAbout.h"
#include "platform/backend/backend.h"
#include "platform/kernel/clock.h"
#include "platform/runtime/form.h"
#include "platform/runtime/system.h"
#include "platform/user/user.h"
#include "tests/support/runtime/screen_probe.h"

using namespace plat;
using namespace plat::rt;

namespace {

constexpr COLORREF kStripe = 0x30A030, kGround = 0x4080C0;

class frmBehind : public Form {
 public:
  frmBehind() : Form("frmBehind", "BorderStyle = 0  ScaleMode = 3  AutoRedraw = True  BackColor = &H4080C0") {
    Layout(px(1024, 768), {});
    Events.Load = [this] {
      Move(0, 0);
      HBRUSH b = CreateSolidBrush(kStripe);
      for (LONG x = 0; x < 1024; x += 40) {
        const RECT rc{x, 0, x + 20, 768};
        FillRect(hDC(), &rc, b);
      }
      DeleteObject(b);
    };
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (!backend::Start()) return 2;
  const std::string path = argc > 1 ? argv[1] : "lumora-about.png";
  MdlMain::AppTitle = MdlMain::MakeAppTitle(1, 0, 0);
  frmBehind behind;
  behind.Show();
  frmAbout about;
  about.Show();
  // Let the fade finish and the text scroll to its place (about 2.7 s).
  const uint32_t start = timeGetTime();
  while (timeGetTime() - start < 3200) {
    DoEvents();
    Sleep(10);
  }
  std::printf("translucent display: %s\n", backend::TranslucentWindows() ? "yes" : "no");
  RECT r{};
  GetWindowRect(about.hWnd(), &r);
  const COLORREF under = (r.left % 40) < 20 ? kStripe : kGround;
  const testsupport::ScreenProbe probes[] = {
      {0, 0, under, "see-through corner"},
      {-2, 100, (r.left - 2) % 40 < 20 ? kStripe : kGround, "window behind"},
  };
  const int rc = testsupport::ProbeScreen(POINT{r.left, r.top}, probes, path);
  Unload(about);
  Unload(behind);
  return rc;
}
