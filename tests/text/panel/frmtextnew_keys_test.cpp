// The text tool by real input: the editor under Xvfb on a photograph, tool
// button 8 clicked, a text typed into the panel and OK clicked draws it
// (undone with Ctrl+Z); a text of spaces draws nothing. Skipped where Xvfb,
// xdotool, ImageMagick or Python is missing.
#include <cstdio>
#include <fstream>
#include <sstream>

#include "tests/app/frmmain_fixture.h"
#include "tests/support/base/outside_tools.h"

using namespace plat;
using namespace plat::rt;

namespace {

class TextKeysTest : public mwtest::MainWindowTest {};

TEST_F(TextKeysTest, TypedTextDrawnByOkAndBlankTextNot) {
  for (const char* tool : {"xvfb-run", "xdotool", "import", "compare", "python3"})
    if (!testsupport::HaveTool(tool)) GTEST_SKIP() << tool << " is not installed";
  ASSERT_TRUE(f->OpenFile(TEXT_PHOTO));
  test::Pump();
  RECT wr;
  GetWindowRect(f->hWnd(), &wr);
  auto screen = [&](Control& c, int dx, int dy) {
    RECT r = c.PixelRect();
    POINT p{(r.left + r.right) / 2 + dx, (r.top + r.bottom) / 2 + dy};
    ClientToScreen(c.Container()->hWnd(), &p);
    return POINT{p.x - wr.left, p.y - wr.top};
  };
  const POINT tool = screen(f->btnTool(8), 0, 0);
  RECT cr = f->qCanvas1.PixelRect();
  const POINT c0 = screen(f->qCanvas1, -(cr.right - cr.left) / 2, -(cr.bottom - cr.top) / 2);
  const POINT c1 = screen(f->qCanvas1, (cr.right - cr.left) / 2 - 1, (cr.bottom - cr.top) / 2 - 1);
  const std::string out = std::string(LUMORA_TEST_OUT) + "/text_keys/";
  std::system(("rm -rf " + out + " && mkdir -p " + out).c_str());
  const std::string log = out + "keys.log";
  std::ostringstream cmd;
  cmd << "xvfb-run -a -s '-screen 0 1024x768x24' python3 " << TEXT_SOURCE << "/xvfb_text_keys.py " << LUMORA_EXE
      << " " << TEXT_PHOTO << " " << out << " " << tool.x << " " << tool.y << " " << c0.x << " " << c0.y << " "
      << c1.x << " " << c1.y << " > " << log << " 2>&1";
  ASSERT_EQ(std::system(cmd.str().c_str()), 0) << cmd.str();
  const std::vector<std::string> steps = testsupport::LinesStarting(log, "step ");
  for (const std::string& line : steps) EXPECT_EQ(line.substr(line.size() - 3), " ok") << line;
  EXPECT_EQ(steps.size(), 2u) << "log in " << log;
}

}  // namespace
