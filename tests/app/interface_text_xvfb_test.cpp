// Screenshots of the interface text at 9 points on a real display: under
// Xvfb with openbox, the main window, each menu of its bar, five dialogs and
// the text panel with dense characters pasted into its box
// (xvfb_interface_text.py; the pictures stay in the build folder). Skipped
// where Xvfb, openbox, xdotool, xwininfo, xclip or Python is missing.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/app/frmmain_fixture.h"
#include "tests/support/base/outside_tools.h"

using namespace plat;

namespace mwtest {
namespace {

TEST_F(MainWindowTest, InterfaceTextScreenshotsUnderOpenbox) {
  for (const char* tool : {"xvfb-run", "openbox", "xdotool", "xwininfo", "xclip", "python3"})
    if (!testsupport::HaveTool(tool)) GTEST_SKIP() << tool << " is not installed";
  const std::string out = std::string(APP_OUT) + "/interface_text_xvfb/";
  std::system(("rm -rf " + out + " && mkdir -p " + out).c_str());
  const std::string log = out + "shots.log";
  std::ostringstream cmd;
  cmd << "xvfb-run -a -s '-screen 0 1024x768x24' python3 " << APP_SOURCE << "/xvfb_interface_text.py " << LUMORA_EXE
      << " " << APP_FIXTURES << "/chelsea.png " << out << " " << ToolPlaceArgs(8) << " > " << log << " 2>&1";
  std::printf("%s\n", cmd.str().c_str());
  ASSERT_EQ(std::system(cmd.str().c_str()), 0) << cmd.str();
  const std::vector<std::string> steps = testsupport::LinesStarting(log, "step ");
  for (const std::string& line : steps) EXPECT_EQ(line.substr(line.size() - 3), " ok") << line;
  // The main window, four menus, five dialogs and the panel.
  EXPECT_EQ(steps.size(), 11u) << "log in " << log;
}

}  // namespace
}  // namespace mwtest
