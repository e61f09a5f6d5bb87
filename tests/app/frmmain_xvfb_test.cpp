// The real editor on a real X server (Xvfb, the xcb platform): a click on a
// tool button with the real pointer draws the tool palette exactly as the
// offscreen rendering of the same state; a click on the file menu opens it
// and its Quit item ends the program. Skipped where Xvfb or xdotool is
// missing.
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/user/menu.h"
#include "tests/app/frmmain_fixture.h"
#include "tests/support/backend/our_screen.h"
#include "tests/support/base/outside_tools.h"

using namespace plat;
using namespace plat::rt;

namespace mwtest {
namespace {

TEST_F(MainWindowTest, RealEditorUnderXvfbMatchesTheOffscreenRendering) {
  for (const char* tool : {"xvfb-run", "xdotool", "import"})
    if (!testsupport::HaveTool(tool)) GTEST_SKIP() << tool << " is not installed";
  // The same document in both: a two-tone picture.
  const std::string file = TempFile("e2e.bmp");
  {
    cDIB d;
    ASSERT_TRUE(d.Create(300, 200, 24, 0x336699));
    ASSERT_TRUE(d.SaveBMP(file));
  }
  ASSERT_TRUE(f->OpenFile(file));
  test::Pump();
  // Places relative to the window's outer corner.
  RECT wr;
  GetWindowRect(f->hWnd(), &wr);
  auto screenCentre = [&](Control& c) {
    RECT r = c.PixelRect();
    POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    ClientToScreen(c.Container()->hWnd(), &p);
    return POINT{p.x - wr.left, p.y - wr.top};
  };
  const POINT tool = screenCentre(f->btnTool(1));
  const POINT park = screenCentre(f->qCanvas1);
  RECT bar;
  ASSERT_TRUE(GetMenuItemRect(f->hWnd(), GetMenu(f->hWnd()), 0, &bar));
  const POINT menu{(bar.left + bar.right) / 2 - wr.left, (bar.top + bar.bottom) / 2 - wr.top};
  RECT pal = f->qFrameLeft.PixelRect();
  POINT palAt{pal.left, pal.top};
  ClientToScreen(f->hWnd(), &palAt);
  const int palW = pal.right - pal.left, palH = pal.bottom - pal.top;

  // The offscreen rendering of the same steps.
  auto ownPoint = [&](Control& c) {
    RECT r = c.PixelRect();
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  };
  POINT tp = ownPoint(f->btnTool(1));
  test::Click(f->btnTool(1).ContainerHwnd(), tp.x, tp.y);
  POINT cp = ownPoint(f->qCanvas1);
  test::MouseMove(f->hWnd(), cp.x, cp.y);
  for (int i = 0; i < 30; ++i) {
    test::Pump();
    usleep(50000);
  }
  EXPECT_EQ(f->qCanvas1.MouseMode(), 1);
  backend::Screenshot ours = testsupport::OurScreen(wr.right + 10, wr.bottom + 10);

  // The real editor.
  const std::string out = TempFile("");
  const std::string log = TempFile("e2e.log");
  std::ostringstream cmd;
  cmd << "xvfb-run -a -s '-screen 0 1024x768x24' sh " << LUMORA_E2E_SCRIPT << " " << LUMORA_EXE << " " << file << " "
      << out << " " << tool.x << " " << tool.y << " " << park.x << " " << park.y << " " << menu.x << " " << menu.y
      << " > " << log << " 2>&1";
  ASSERT_EQ(std::system(cmd.str().c_str()), 0) << cmd.str();
  std::ifstream in(log);
  std::string line, exitText;
  int X = -1, Y = -1, W = 0, H = 0;
  while (std::getline(in, line)) {
    std::istringstream l(line);
    std::string word;
    l >> word;
    if (word == "window") l >> X >> Y >> W >> H;
    if (word == "exit") l >> exitText;
  }
  ASSERT_GE(X, 0) << "no window found; log in " << log;
  EXPECT_EQ(W, wr.right - wr.left);
  EXPECT_EQ(H, wr.bottom - wr.top);
  // Quit from the file menu ended the program normally.
  EXPECT_EQ(exitText, "0");

  cDIB real, menuShot;
  ASSERT_TRUE(real.CreateFromFile(out + "tool.png", false));
  ASSERT_TRUE(menuShot.CreateFromFile(out + "menu.png", false));
  // The tool palette, pixel for pixel.
  int differ = 0;
  for (int y = 0; y < palH; ++y)
    for (int x = 0; x < palW; ++x) {
      const COLORREF want = ours.At(palAt.x + x, palAt.y + y);
      const COLORREF got = GetPixel(real.hdc(), X + (palAt.x - wr.left) + x, Y + (palAt.y - wr.top) + y);
      if (want != got) ++differ;
    }
  EXPECT_EQ(differ, 0) << "of " << palW * palH << " tool palette pixels";
  // The file menu opened below its bar item.
  int changed = 0;
  for (int y = 0; y < 80; ++y)
    for (int x = 0; x < 60; ++x) {
      const int sx = X + menu.x + x - 10, sy = Y + menu.y + 14 + y;
      if (GetPixel(real.hdc(), sx, sy) != GetPixel(menuShot.hdc(), sx, sy)) ++changed;
    }
  EXPECT_GT(changed, 1000);
}

}  // namespace
}  // namespace mwtest
