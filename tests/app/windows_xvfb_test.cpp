// The editor's windows on a real display: under Xvfb with openbox, owned
// windows and dialogs stay above the maximised main window, modal ones are
// marked modal and each carries its caption as its title (xvfb_windows.py);
// and the display going away under a modal dialog ends the editor without a
// sanitizer report or a hang (xvfb_display_lost.py). Skipped where Xvfb,
// openbox, xdotool, xprop, xwininfo or Python is missing.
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

TEST_F(MainWindowTest, OwnedWindowsStayAboveTheMaximisedMainWindowUnderOpenbox) {
  for (const char* tool : {"xvfb-run", "openbox", "xdotool", "xprop", "xwininfo", "import", "python3"})
    if (!testsupport::HaveTool(tool)) GTEST_SKIP() << tool << " is not installed";
  const std::string out = std::string(APP_OUT) + "/windows_xvfb/";
  std::system(("rm -rf " + out + " && mkdir -p " + out).c_str());
  const std::string log = out + "windows.log";
  std::ostringstream cmd;
  cmd << "xvfb-run -a -s '-screen 0 1024x768x24' python3 " << APP_SOURCE << "/xvfb_windows.py " << LUMORA_EXE << " "
      << APP_FIXTURES << "/chelsea.png " << out << " " << ToolPlaceArgs(8) << " " << CanvasInsetArgs() << " > " << log
      << " 2>&1";
  std::printf("%s\n", cmd.str().c_str());
  ASSERT_EQ(std::system(cmd.str().c_str()), 0) << cmd.str();
  const std::string text = testsupport::ReadText(log);
  EXPECT_NE(text.find("maximised True"), std::string::npos) << text;
  EXPECT_NE(text.find("check modal ok"), std::string::npos) << text;
  EXPECT_NE(text.find("check panel ok"), std::string::npos) << text;
}

TEST_F(MainWindowTest, LosingTheDisplayUnderAModalDialogEndsTheEditorCleanly) {
  for (const char* tool : {"Xvfb", "xdotool", "python3"})
    if (!testsupport::HaveTool(tool)) GTEST_SKIP() << tool << " is not installed";
  const std::string out = std::string(APP_OUT) + "/display_lost/";
  std::system(("rm -rf " + out + " && mkdir -p " + out).c_str());
  const std::string log = out + "lost.log";
  const std::string cmd = "python3 " + std::string(APP_SOURCE) + "/xvfb_display_lost.py " + LUMORA_EXE + " " +
                          APP_FIXTURES + "/chelsea.png " + out + " > " + log + " 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  const std::string text = testsupport::ReadText(log);
  EXPECT_EQ(text.find("dialog none"), std::string::npos) << text;
  // The editor ends by itself with status 1 and says why.
  EXPECT_NE(text.find("exit 1\n"), std::string::npos) << text;
  EXPECT_NE(text.find("the connection to the display was lost"), std::string::npos) << text;
  // The snapshot of the opened file is removed on the way out.
  EXPECT_NE(text.find("snapshots left 0\n"), std::string::npos) << text;
  for (const char* report : {"AddressSanitizer", "LeakSanitizer", "runtime error", "Segmentation"})
    EXPECT_EQ(text.find(report), std::string::npos) << report << "\n" << text;
}

}  // namespace
}  // namespace mwtest
