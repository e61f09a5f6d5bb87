// The editor on a real display: the display going away under a modal dialog
// ends the editor without a sanitizer report or a hang
// (xvfb_display_lost.py). Skipped where Xvfb, xdotool or Python is missing.
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/app/frmmain_fixture.h"

using namespace plat;

namespace mwtest {
namespace {

bool Have(const char* tool) { return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0; }

std::string ReadAll(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST_F(MainWindowTest, LosingTheDisplayUnderAModalDialogEndsTheEditorCleanly) {
  for (const char* tool : {"Xvfb", "xdotool", "python3"})
    if (!Have(tool)) GTEST_SKIP() << tool << " is not installed";
  const std::string out = std::string(APP_OUT) + "/display_lost/";
  std::system(("rm -rf " + out + " && mkdir -p " + out).c_str());
  const std::string log = out + "lost.log";
  const std::string cmd = "python3 " + std::string(APP_SOURCE) + "/xvfb_display_lost.py " + LUMORA_EXE + " " +
                          APP_FIXTURES + "/chelsea.png " + out + " > " + log + " 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  const std::string text = ReadAll(log);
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
