// The filter dialogs on a real X server (skipped where xvfb-run or
// ImageMagick is missing); pictures in the build folder to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/support/runtime/form_driver.h"

namespace {

TEST(FilterDialogsXvfb, EachDialogOverAPhoto) {
  if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
  if (std::system("command -v convert >/dev/null 2>&1") != 0) GTEST_SKIP() << "ImageMagick is not installed";
  const std::string dir = formtest::FormDriver::OutDir();
  const std::string photo = dir + "/xvfb_filter_photo.png";
  ASSERT_EQ(std::system(("convert rose: -resize 800x600! -type TrueColor PNG24:" + photo).c_str()), 0);
  const std::string cmd = std::string("xvfb-run -a -s '-screen 0 1024x768x24' env QT_QPA_PLATFORM=xcb ASAN_OPTIONS=detect_leaks=0 ") +
                          LUMORA_FILTER_XVFB + " " + photo + " " + dir + "/xvfb_filter";
  EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
}

}  // namespace
