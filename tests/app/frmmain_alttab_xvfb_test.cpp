// The real editor under Xvfb with openbox beside another program: a line
// drawn, Alt+Tab to the other window and back; the release of Alt went to
// the desktop's window switcher, and the editor must not go on as if Alt
// were held: E opens no menu (it would take the next keys), Ctrl+Z takes
// the line back, Ctrl+O opens the open dialog. Skipped where a tool is missing.
#include <fstream>
#include <sstream>

#include "tests/app/frmmain_fixture.h"
#include "tests/support/base/outside_tools.h"

using namespace plat;
using namespace plat::rt;

namespace mwtest {
namespace {

TEST_F(MainWindowTest, KeysAfterAltTabToAnotherProgramAndBack) {
  for (const char* tool : {"xvfb-run", "xdotool", "import", "openbox", "xmessage", "compare"})
    if (!testsupport::HaveTool(tool)) GTEST_SKIP() << tool << " is not installed";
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
  const POINT tool = screen(f->btnTool(5), 0, 0);  // 直线
  const POINT a = screen(f->qCanvas1, -60, -40), b = screen(f->qCanvas1, 60, 40);
  RECT cr = f->qCanvas1.PixelRect();
  const int cw = cr.right - cr.left, ch = cr.bottom - cr.top;
  const POINT c0 = screen(f->qCanvas1, -cw / 2, -ch / 2);

  const std::string out = TempFile("");
  const std::string log = TempFile("alttab.log");
  std::ostringstream cmd;
  cmd << "xvfb-run -a -s '-screen 0 1024x768x24' sh " << APP_SOURCE << "/xvfb_alttab.sh " << LUMORA_EXE << " "
      << photo << " " << out << " " << tool.x << " " << tool.y << " " << a.x << " " << a.y << " " << b.x << " " << b.y
      << " " << c0.x << " " << c0.y << " " << cw << " " << ch << " > " << log << " 2>&1";
  ASSERT_EQ(std::system(cmd.str().c_str()), 0) << cmd.str();
  std::ifstream in(log);
  std::string all, line;
  while (std::getline(in, line)) all += line + "\n";
  auto saw = [&](const char* what) { return all.find(std::string(what) + "\n") != std::string::npos; };
  ASSERT_TRUE(saw("drawn")) << "no line was drawn\n" << all;
  ASSERT_TRUE(saw("switched away")) << all;
  ASSERT_TRUE(saw("switched back")) << all;
  EXPECT_TRUE(saw("undone")) << "Ctrl+Z did not take the line back (E and Ctrl+Z taken with Alt)\n" << all;
  EXPECT_TRUE(saw("opened")) << "Ctrl+O opened no dialog\n" << all;
}

}  // namespace
}  // namespace mwtest
