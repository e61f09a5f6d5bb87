// Open and Undo of a large picture show the progress bar on a real X server
// (Xvfb with openbox): the program lumora_busy_xvfb grabs the screen at a
// step of each (the line style box must show its line sample then, not its
// item's code) and saves busy_open.png and busy_undo.png into busy_xvfb/ of
// the build folder; opening a large JPEG, at two steps of its decode
// (busy_jpeg_1.png, busy_jpeg_2.png). Skipped where Xvfb or openbox is missing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "codecs/mGDIpEx.h"
#include "image/cDIB.h"
#include "tests/support/base/outside_tools.h"

namespace {

TEST(BusyXvfb, OpenAndUndoShowTheProgressBarOnTheScreen) {
  for (const char* tool : {"xvfb-run", "openbox", "xprop"})
    if (!testsupport::HaveTool(tool)) GTEST_SKIP() << tool << " is not installed";
  const std::string out = std::string(APP_OUT) + "/busy_xvfb";
  std::filesystem::create_directories(out);
  // A 3000 x 2000 picture with a gradient, so that the bar stays a moment.
  const std::string file = out + "/large.bmp";
  cDIB d;
  ASSERT_TRUE(d.Create(3000, 2000, 24));
  const PixelRows r = d.Rows();
  for (int y = 0; y < 2000; ++y)
    for (int x = 0; x < 3000 * 3; ++x) r.Row(y)[x] = static_cast<uint8_t>(x / 37 + y / 9);
  ASSERT_TRUE(d.SaveBMP(file));
  const std::string jpeg = out + "/large.jpg";
  ASSERT_TRUE(mGDIpEx::SaveImageGDIP(d, jpeg, 2, 90));
  const std::string log = out + "/busy.log";
  const std::string cmd = std::string("xvfb-run -a -s '-screen 0 1024x768x24' sh ") + LUMORA_BUSY_SCRIPT + " " +
                          LUMORA_BUSY_XVFB + " " + out + " " + file + " " + jpeg + " > " + log + " 2>&1";
  const int rc = std::system(cmd.c_str());
  std::ifstream in(log);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(rc, 0) << text;
  EXPECT_NE(text.find("open step 90: bar shown"), std::string::npos) << text;
  EXPECT_NE(text.find("undo step 90: bar shown"), std::string::npos) << text;
  // The owner-drawn line style box draws its sample while the editor is busy.
  EXPECT_NE(text.find("open step 90: line style sample shown"), std::string::npos) << text;
  EXPECT_NE(text.find("undo step 90: line style sample shown"), std::string::npos) << text;
  EXPECT_TRUE(std::filesystem::exists(out + "/busy_open.png"));
  // The bar moves while the JPEG decodes: shown at a step below 45 and at one
  // from 45 up, both before the picture is read (90).
  EXPECT_NE(text.find("jpeg_1 step"), std::string::npos) << text;
  EXPECT_NE(text.find("jpeg_2 step"), std::string::npos) << text;
  EXPECT_EQ(text.find("NOT SHOWN"), std::string::npos) << text;
}

}  // namespace
