// The editor's windows after its main window is minimised and brought back
// under Xvfb with openbox (xvfb_minimise.py): minimised from normal it comes
// back at its place, minimised from maximised it comes back maximised; a
// modal dialog (色阶), and the 字符画 window with a message box over it, are
// shown again with their owner and keep the keys. Skipped where Xvfb,
// openbox, xdotool, xprop, xwininfo or Python is missing.
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/app/frmmain_fixture.h"
#include "tests/support/base/outside_tools.h"
#include "text/art/frmStringPic.h"

using namespace plat;

namespace mwtest {
namespace {

// The centre of the 字符画 window's Copy button from the window's outer corner, "x y".
std::string CopyButtonArgs() {
  frmStringPic p;
  p.Show();
  test::Pump();
  RECT wr, r = p.cmdCopy.PixelRect();
  GetWindowRect(p.hWnd(), &wr);
  POINT c{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  ClientToScreen(p.cmdCopy.ContainerHwnd(), &c);
  p.Unload(5);
  return std::to_string(c.x - wr.left) + " " + std::to_string(c.y - wr.top);
}

TEST_F(MainWindowTest, WindowsComeBackAsTheyWereAfterTheMainWindowIsMinimisedUnderOpenbox) {
  for (const char* tool : {"xvfb-run", "openbox", "xdotool", "xprop", "xwininfo", "python3"})
    if (!testsupport::HaveTool(tool)) GTEST_SKIP() << tool << " is not installed";
  const std::string out = std::string(APP_OUT) + "/minimise_xvfb/";
  std::system(("rm -rf " + out + " && mkdir -p " + out).c_str());
  const std::string log = out + "minimise.log";
  std::ostringstream cmd;
  cmd << "xvfb-run -a -s '-screen 0 1024x768x24' python3 " << APP_SOURCE << "/xvfb_minimise.py " << LUMORA_EXE << " "
      << out << " " << CopyButtonArgs() << " > " << log << " 2>&1";
  // The command beside the pictures, to run it again by hand.
  std::ofstream(out + "command.sh") << cmd.str() << "\n";
  ASSERT_EQ(std::system(cmd.str().c_str()), 0) << cmd.str() << "\nlog in " << log;
  const std::string text = testsupport::ReadText(log);
  for (const char* check : {"normal", "maximised", "levels", "stringpic"})
    EXPECT_NE(text.find(std::string("check ") + check + " ok"), std::string::npos) << check << "\n" << text;
}

}  // namespace
}  // namespace mwtest
