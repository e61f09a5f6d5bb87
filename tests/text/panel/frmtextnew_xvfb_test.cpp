// The text tool panel and the character-art windows on a real X server, and
// the clipboard shared with another program (skipped where xvfb-run, xclip
// or ImageMagick is missing). The screenshots stay in the build folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/support/base/outside_tools.h"
#include "tests/support/runtime/form_driver.h"

namespace {

TEST(TextXvfb, PanelOverAPhotoAndTheCharacterArtWindows) {
  for (const char* tool : {"xvfb-run", "xclip", "convert"})
    if (!testsupport::HaveTool(tool)) GTEST_SKIP() << tool << " is not installed";
  const std::string dir = formtest::FormDriver::OutDir();
  const std::string small = dir + "/xvfb_text_small.png";
  ASSERT_EQ(std::system(("convert " TEXT_PHOTO " -resize 90x60! -type TrueColor PNG24:" + small).c_str()), 0);
  const std::string cmd = std::string("xvfb-run -a -s '-screen 0 1024x768x24' env QT_QPA_PLATFORM=xcb ASAN_OPTIONS=detect_leaks=0 ") +
                          LUMORA_TEXT_XVFB + " " TEXT_PHOTO " " + small + " " + dir + "/xvfb_text";
  EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
}

}  // namespace
