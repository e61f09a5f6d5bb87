// The editing menus tried as a new user would: the real editor under Xvfb on
// a photograph, a selection dragged with the selection tool, then every row
// of menu_e2e_table.tsv run by real keys in the one process (menu path →
// pixels changed inside the selection only, the whole image changed, a
// dialog accepted with Enter, or nothing), each change undone to the same
// screen. Skipped where Xvfb, xdotool, ImageMagick or Python is missing.
#include <cstdio>
#include <fstream>
#include <sstream>

#include "tests/app/frmmain_fixture.h"

using namespace plat;
using namespace plat::rt;

namespace mwtest {
namespace {

bool Have(const char* tool) { return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0; }

TEST_F(MainWindowTest, MenuCommandsByRealKeysOnAPhotograph) {
  for (const char* tool : {"xvfb-run", "xdotool", "import", "convert", "python3"})
    if (!Have(tool)) GTEST_SKIP() << tool << " is not installed";
  const std::string photo = std::string(APP_FIXTURES) + "/chelsea.png";
  ASSERT_TRUE(f->OpenFile(photo));
  test::Pump();
  RECT wr;
  GetWindowRect(f->hWnd(), &wr);
  auto screen = [&](Control& c, int dx, int dy) {
    RECT r = c.PixelRect();
    POINT p{(r.left + r.right) / 2 + dx, (r.top + r.bottom) / 2 + dy};
    ClientToScreen(c.Container()->hWnd(), &p);
    return POINT{p.x - wr.left, p.y - wr.top};
  };
  const POINT tool = screen(f->btnTool(1), 0, 0);
  const POINT a = screen(f->qCanvas1, -80, -50), b = screen(f->qCanvas1, 80, 50);
  RECT cr = f->qCanvas1.PixelRect();
  const POINT c0 = screen(f->qCanvas1, -(cr.right - cr.left) / 2, -(cr.bottom - cr.top) / 2);
  const POINT c1 = screen(f->qCanvas1, (cr.right - cr.left) / 2 - 1, (cr.bottom - cr.top) / 2 - 1);

  // Pictures of every step stay in the build folder, to look at.
  const std::string out = std::string(APP_OUT) + "/menus_e2e/";
  std::system(("rm -rf " + out + " && mkdir -p " + out).c_str());
  const std::string log = TempFile("menus.log");
  std::ostringstream cmd;
  cmd << "xvfb-run -a -s '-screen 0 1024x768x24' python3 " << APP_SOURCE << "/xvfb_menus.py " << LUMORA_EXE << " "
      << photo << " " << out << " " << APP_SOURCE << "/menu_e2e_table.tsv " << tool.x << " " << tool.y << " " << a.x
      << " " << a.y << " " << b.x << " " << b.y << " " << c0.x << " " << c0.y << " " << c1.x << " " << c1.y << " > "
      << log << " 2>&1";
  ASSERT_EQ(std::system(cmd.str().c_str()), 0) << cmd.str();
  std::ifstream in(log);
  std::string line;
  int rows = 0;
  while (std::getline(in, line)) {
    if (line.rfind("row ", 0) != 0) continue;
    ++rows;
    EXPECT_EQ(line.substr(line.size() - 3), " ok") << line;
  }
  EXPECT_GT(rows, 0) << "no row ran; log in " << log;
}

}  // namespace
}  // namespace mwtest
