// A modal dialog keeps the keyboard after a click on its disabled owner:
// under Xvfb with openbox, the main window maximised, a click on it while
// 色阶 or the save question of 文件 > 关闭 is up gives the activation back to
// the dialog, so Esc cancels 色阶 (the picture unchanged) and Enter takes
// the question's default answer. The question box and the Open dialog ask
// the desktop for neither a minimise nor a maximise button and openbox can
// neither maximise nor size them; the main window keeps all of it
// (xvfb_modal.py; the box in modal_xvfb/modal_save_box.png). Skipped where
// Xvfb, openbox, xdotool, xprop, xwininfo or Python is missing.
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/app/frmmain_fixture.h"
#include "tests/support/base/outside_tools.h"

using namespace plat;

namespace mwtest {
namespace {

TEST_F(MainWindowTest, AModalDialogKeepsTheKeysAfterAClickOnItsOwnerUnderOpenbox) {
  for (const char* tool : {"xvfb-run", "openbox", "xdotool", "xprop", "xwininfo", "python3"})
    if (!testsupport::HaveTool(tool)) GTEST_SKIP() << tool << " is not installed";
  const std::string out = std::string(APP_OUT) + "/modal_xvfb/";
  std::system(("rm -rf " + out + " && mkdir -p " + out).c_str());
  const std::string log = out + "modal.log";
  std::ostringstream cmd;
  cmd << "xvfb-run -a -s '-screen 0 1024x768x24' python3 " << APP_SOURCE << "/xvfb_modal.py " << LUMORA_EXE << " "
      << APP_FIXTURES << "/chelsea.png " << out << " " << CanvasInsetArgs() << " > " << log << " 2>&1";
  // The command beside the pictures, to run it again by hand.
  std::ofstream(out + "command.sh") << cmd.str() << "\n";
  ASSERT_EQ(std::system(cmd.str().c_str()), 0) << cmd.str() << "\nlog in " << log;
  const std::string text = testsupport::ReadText(log);
  EXPECT_NE(text.find("maximised True"), std::string::npos) << text;
  EXPECT_NE(text.find("check levels ok"), std::string::npos) << text;
  EXPECT_NE(text.find("check save ok"), std::string::npos) << text;
  EXPECT_NE(text.find("check frames ok"), std::string::npos) << text;
}

}  // namespace
}  // namespace mwtest
