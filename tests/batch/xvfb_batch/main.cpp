// The batch dialog on a real X server: opened from code over the main
// window, then driven by the real pointer and keys (xdotool): the chooser
// popped by its button, Gamma picked by mnemonics and arrows, a row
// stepped up, the panel shown with the chooser open over it, OK, and a
// step added through the 滤镜 submenu. Screens grabbed at the two points.
// Exit code 0 when the steps came out as the keys chose them.
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "Controls/shared/MdlMain.h"
#include "app/frmMain.h"
#include "batch/frmBAT.h"
#include "image/mDataPtr.h"
#include "platform/backend/backend.h"
#include "platform/kernel/clock.h"
#include "platform/runtime/system.h"
#include "platform/user/user.h"
#include "tests/support/user/timed_steps.h"

using namespace plat;
using namespace plat::rt;

namespace {

void Xdo(const std::string& args) {
  const std::string cmd = "xdotool " + args;
  if (std::system(cmd.c_str()) != 0) std::fprintf(stderr, "failed: %s\n", cmd.c_str());
}

POINT ScreenCentre(Control& c) {
  RECT r = c.PixelRect();
  POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  ClientToScreen(GetParent(c.hWnd()), &p);
  return p;
}

void Shot(const std::string& path) {
  testsupport::HoldSteps hold;  // the next steps wait for the picture
  for (int i = 0; i < 10; ++i) {
    DoEvents();
    Sleep(20);
  }
  backend::Screenshot s;
  if (backend::GrabScreen(&s) && backend::SaveScreenshot(s, path)) std::printf("screenshot: %s\n", path.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || !backend::Start()) {
    std::fprintf(stderr, "usage: out-prefix (and a display)\n");
    return 2;
  }
  MdlMain::AppTitle = MdlMain::MakeAppTitle(1, 0, 0);
  mDataPtr::MapDataPointers();
  const std::string out = argv[1];
  std::vector<std::string> steps;
  {
    frmMain main;
    main.AskSave = [](const std::string&) { return int16_t{7}; };
    main.InstallComboHook();
    main.Show();
    main.RemoveComboHook();
    DoEvents();
    frmBAT d;
    bool armed = false;
    d.Events.Activate = [&] {
      if (armed) return;
      armed = true;
      d.lstFile.AddItem("/home/user/图片/海边.jpg");
      d.lstFile.AddItem("/home/user/图片/sunset.png");
      const POINT add = ScreenCentre(d.btnFilterAdd);
      using testsupport::GatedStep;
      using testsupport::MenusOpen;
      // Each step waits for what the input before it opened or changed.
      auto key = [](const char* k, std::function<bool()> ready = {}) {
        return GatedStep{std::move(ready), [k] { Xdo(std::string("key ") + k); }};
      };
      auto menus = [](int n) { return [n] { return MenusOpen() == n; }; };
      auto clickAt = [](const POINT p) {
        Xdo("mousemove " + std::to_string(p.x) + " " + std::to_string(p.y) + " click 1");
      };
      testsupport::RunGatedSteps({
          {{}, [=] { clickAt(add); }},
          key("c", menus(1)), key("a", menus(2)), key("Down", menus(3)), key("Down"), key("Down"), key("Down"),
          key("Down"), key("Return"),
          {[&] { return d.OpenPanel() == &d.qtFilter3Sld && MenusOpen() == 0; },
           [&] {  // Gamma's panel: the red row stepped up three times.
             const POINT plus = ScreenCentre(d.btnNumber3SLd(1));
             Xdo("mousemove " + std::to_string(plus.x) + " " + std::to_string(plus.y) +
                 " click --repeat 3 --delay 150 1");
           }},
          {[&] { return d.PanelStepText().find("红色通道:93") != std::string::npos; },
           [&] {  // The chooser over the open panel, three levels deep.
             POINT p{0, 0};
             ClientToScreen(d.hWnd(), &p);
             d.qFilterMenu1.PopMenu(p.x + 250, p.y + 60);
           }},
          key("f", menus(1)), key("Down", menus(2)), key("Down"), key("Down"), key("Right"),
          {menus(3), [&] { Shot(out + "_panel_chooser.png"); }},
          key("Escape"), key("Escape"), key("Escape"),
          // OK by the pointer (Enter would press the focused step button)
          {menus(0), [&] { clickAt(ScreenCentre(d.cmdOK3Sld)); }},
          {[&] { return d.OpenPanel() == nullptr && d.Steps().size() == 1; }, [=] { clickAt(add); }},
          key("f", menus(1)), key("Down", menus(2)), key("Down"), key("Down"), key("Right"), key("Down", menus(3)),
          key("Return"),
          {[&] { return d.OpenPanel() != nullptr && MenusOpen() == 0; }, [&] { Shot(out + "_second_panel.png"); }},
          key("Return"),
          {[&] { return d.Steps().size() == 2; }, [&] { Shot(out + "_steps.png"); }},
          {{}, [&] {
             steps = d.Steps();
             Unload(d);
           }},
      });
    };
    d.Show(1, &main);
    main.Unload(5);
    DoEvents();
  }
  const std::vector<std::string> want = {"Gamma 红色通道:93,绿色通道:110,蓝色通道:120", "水彩画 参数:3"};
  for (const std::string& s : steps) std::printf("step: %s\n", s.c_str());
  return steps == want ? 0 : 1;
}
