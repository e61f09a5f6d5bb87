// The text panel's box keeps the keyboard, by real input under Xvfb with
// openbox: keys typed as soon as the panel opens reach its box, and the box
// has them again after Alt+Tab to the main window and back, and after a click
// on the main window and one on the panel's caption (xvfb_text_focus.py;
// the box's text is read from the canvas's preview). Skipped where Xvfb,
// openbox, xdotool, xprop, xwininfo or Python is missing.
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/app/frmmain_fixture.h"
#include "tests/support/base/outside_tools.h"

namespace {

class TextFocusTest : public mwtest::MainWindowTest {};

TEST_F(TextFocusTest, ThePanelsBoxHasTheKeysWhenItOpensAndWhenItIsActivatedAgain) {
  for (const char* tool : {"xvfb-run", "openbox", "xdotool", "xprop", "xwininfo", "python3"})
    if (!testsupport::HaveTool(tool)) GTEST_SKIP() << tool << " is not installed";
  const std::string out = std::string(LUMORA_TEST_OUT) + "/text_focus/";
  std::system(("rm -rf " + out + " && mkdir -p " + out).c_str());
  const std::string log = out + "focus.log";
  std::ostringstream cmd;
  cmd << "xvfb-run -a -s '-screen 0 1024x768x24' python3 " << TEXT_SOURCE << "/xvfb_text_focus.py " << LUMORA_EXE
      << " " << TEXT_PHOTO << " " << out << " " << ToolPlaceArgs(8) << " " << CanvasInsetArgs() << " > " << log
      << " 2>&1";
  std::ofstream(out + "command.sh") << cmd.str() << "\n";
  ASSERT_EQ(std::system(cmd.str().c_str()), 0) << cmd.str() << "\nlog in " << log;
  const std::string text = testsupport::ReadText(log);
  for (const char* name : {"typed", "open", "alttab", "caption"})
    EXPECT_NE(text.find(std::string("check ") + name + " ok"), std::string::npos) << name << "\n" << text;
}

}  // namespace
