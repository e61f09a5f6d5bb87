// The batch dialog driven by real input on Xvfb (skipped where xvfb-run or
// xdotool is missing).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/support/runtime/form_driver.h"

namespace {

TEST(BatchXvfb, ChooserPanelAndStepsByRealInput) {
  for (const char* tool : {"xvfb-run", "xdotool"})
    if (std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) != 0)
      GTEST_SKIP() << tool << " is not installed";
  const std::string cmd = std::string("xvfb-run -a -s '-screen 0 1024x768x24' env QT_QPA_PLATFORM=xcb ASAN_OPTIONS=detect_leaks=0 ") +
                          LUMORA_BATCH_XVFB + " " + formtest::FormDriver::OutDir() + "/xvfb_batch";
  EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
}

}  // namespace
