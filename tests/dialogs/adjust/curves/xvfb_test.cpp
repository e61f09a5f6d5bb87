// The curves and shear dialogs on a real X server (skipped where xvfb-run,
// xdotool or ImageMagick is missing): pictures of both over a photo, and
// both used from the real editor by keys and a real mouse drag.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "tests/support/base/outside_tools.h"
#include "tests/support/runtime/form_driver.h"

namespace {

// Returns an empty path when convert fails, which both tests assert against before starting
// anything.
std::string Photo() {
  const std::string photo = formtest::FormDriver::OutDir() + "/xvfb_curves_photo.png";
  // The "!" forces exactly 800 x 600, ignoring the aspect ratio, and TrueColor PNG24 keeps a
  // 24-bit picture.
  if (std::system(("convert rose: -resize 800x600! -type TrueColor PNG24:" + photo).c_str()) != 0) return "";
  return photo;
}

TEST(CurvesXvfb, BothDialogsOverAPhoto) {
  // Skips rather than fails when either tool is missing from the path.
  for (const char* tool : {"xvfb-run", "convert"})
    if (!testsupport::HaveTool(tool)) GTEST_SKIP() << tool << " is not installed";
  const std::string photo = Photo();
  ASSERT_FALSE(photo.empty());
  // The helper program gets the photo and an output prefix; its exit status is 0 only when every
  // screen probe matched.
  const std::string cmd = std::string("xvfb-run -a -s '-screen 0 1024x768x24' env QT_QPA_PLATFORM=xcb "
                                      "ASAN_OPTIONS=detect_leaks=0 ") +
                          LUMORA_CURVES_XVFB + " " + photo + " " + formtest::FormDriver::OutDir() + "/xvfb_curves";
  EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
}

TEST(CurvesXvfb, RealKeysAndARealDragChangeThePhoto) {
  // Every tool the script and the screen comparison call must be present, or the test is skipped.
  for (const char* tool : {"xvfb-run", "xdotool", "import", "convert", "compare", "python3"})
    if (!testsupport::HaveTool(tool)) GTEST_SKIP() << tool << " is not installed";
  const std::string photo = Photo();
  ASSERT_FALSE(photo.empty());
  const std::string dir = formtest::FormDriver::OutDir() + "/curves_mouse";
  // Wiped first so a log or shots left by an earlier run cannot pass for this one.
  std::system(("rm -rf " + dir + " && mkdir -p " + dir).c_str());
  const std::string log = dir + "/mouse.log";
  const std::string cmd = "xvfb-run -a -s '-screen 0 1024x768x24' python3 " + std::string(CURVES_SOURCE) +
                          "/xvfb_curves/mouse.py " + LUMORA_EXE + " " + photo + " " + dir + " > " + log + " 2>&1";
  EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
  // Each line starting "dialog " is one dialog's verdict; exactly two are expected, each ending "
  // ok".
  const std::vector<std::string> rows = testsupport::LinesStarting(log, "dialog ");
  for (const std::string& line : rows) EXPECT_EQ(line.substr(line.size() - 3), " ok") << line;
  EXPECT_EQ(rows.size(), 2u) << "log in " << log;
}

}  // namespace
