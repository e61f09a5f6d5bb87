// Copy and Paste of the main window with another program through the system
// clipboard of a real display (Xvfb and xclip).
#include <unistd.h>

#include <cstdlib>

#include "tests/document/docsave_fixture.h"
#include "tests/support/base/outside_tools.h"

namespace docsavetest {
namespace {

TEST_F(SaveDocTest, ClipboardWithAnotherProgram) {
  if (!testsupport::HaveTool("xvfb-run") || !testsupport::HaveTool("xclip"))
    GTEST_SKIP() << "xvfb-run or xclip is not installed";
  // Our picture: 5 x 3 in true colour (an indexed one would match the pasted
  // colours into its palette), and the other program's: 3 x 2.
  const std::string ours = root + "/ours.png", other = root + "/other.png";
  Shell("convert -size 5x3 xc:'#204060' -fill '#ff0000' -draw 'point 0,0' -fill '#00ff00' -draw 'point 4,2' PNG24:'" + ours + "'");
  Shell("convert -size 3x2 xc:'#ffff00' -fill '#0000ff' -draw 'point 2,1' '" + other + "'");
  const std::string cmd = "xvfb-run -a -s '-screen 0 1024x768x24' env QT_QPA_PLATFORM=xcb ASAN_OPTIONS=detect_leaks=0 " +
                          std::string(LUMORA_DOC_CLIP_XVFB) + " '" + ours + "' '" + other + "' '" + root + "'";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  // What the other program read is our picture.
  EXPECT_EQ(Identify(root + "/copied.png", "%m %w %h"), "PNG 5 3");
  EXPECT_EQ(MagickRGB(root + "/copied.png"), MagickRGB(ours));
  const Bytes targets = ReadFile(root + "/targets.txt");
  EXPECT_NE(std::string(targets.begin(), targets.end()).find("image/png"), std::string::npos);
  // Its picture went in at the top-left corner, unscaled.
  std::vector<uint32_t> want = MagickRGB(ours);
  const std::vector<uint32_t> theirs = MagickRGB(other);
  ASSERT_EQ(want.size(), 15u);
  ASSERT_EQ(theirs.size(), 6u);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) want[static_cast<size_t>(y) * 5 + x] = theirs[static_cast<size_t>(y) * 3 + x];
  EXPECT_EQ(MagickRGB(root + "/pasted.png"), want);
}

}  // namespace
}  // namespace docsavetest
