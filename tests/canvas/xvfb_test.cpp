// The canvas on a real X server (skipped where xvfb-run is missing).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

TEST(CanvasXvfb, PhotoAtHalfSizeWithACropBox) {
  if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
  std::string cmd = std::string("xvfb-run -a -s '-screen 0 1024x768x24' env QT_QPA_PLATFORM=xcb ASAN_OPTIONS=detect_leaks=0 ") +
                    LUMORA_CANVAS_XVFB + " " CANVAS_OUT "/canvas_xvfb.png";
  EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
}

}  // namespace
