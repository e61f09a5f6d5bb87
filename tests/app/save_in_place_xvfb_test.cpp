// A picture named on the command line by a relative name (coffee.png in its
// folder, sub/pic.png, ../pic.png, link/../pic.png past a linked folder) is
// the document's own file: under Xvfb with openbox, after 全部反转 by keys,
// Ctrl+S writes the inverted picture in place with no dialog and touches no
// other file (xvfb_save_in_place.py).
// Screenshots after each save in save_in_place_xvfb/ of the build folder.
// Skipped where Xvfb, openbox, xdotool, xprop, xwininfo, Python or
// ImageMagick is missing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/base/outside_tools.h"

namespace {

TEST(SaveInPlaceXvfb, CtrlSWritesAPictureNamedRelativelyOnTheCommandLineInPlace) {
  for (const char* tool : {"xvfb-run", "openbox", "xdotool", "xprop", "xwininfo", "python3", "convert", "compare"})
    if (!testsupport::HaveTool(tool)) GTEST_SKIP() << tool << " is not installed";
  const std::string out = std::string(APP_OUT) + "/save_in_place_xvfb/";
  std::system(("rm -rf " + out + " && mkdir -p " + out).c_str());
  const std::string log = out + "save_in_place.log";
  std::ostringstream cmd;
  cmd << "xvfb-run -a -s '-screen 0 1024x768x24' python3 " << APP_SOURCE << "/xvfb_save_in_place.py " << LUMORA_EXE
      << " " << APP_FIXTURES << "/chelsea.png " << out << " > " << log << " 2>&1";
  // The command beside the pictures, to run it again by hand.
  std::ofstream(out + "command.sh") << cmd.str() << "\n";
  ASSERT_EQ(std::system(cmd.str().c_str()), 0) << cmd.str() << "\nlog in " << log;
  const std::string text = testsupport::ReadText(log);
  for (const char* name : {"plain", "sub", "up", "link"})
    EXPECT_NE(text.find(std::string("check ") + name + " ok"), std::string::npos) << name << "\n" << text;
}

}  // namespace
