// The screen while a picture opens, by real input under Xvfb with openbox
// (xvfb_open.py): Ctrl+O, the path of a 5120 x 2880 progressive JPEG (cjpeg),
// Enter. While it decodes, the canvas the Open dialog covered shows the
// document again (no image of the closed dialog stays), and the progress bar
// moves with the wait: within 15 points of 25, 50 and 75 % at a quarter, a
// half and three quarters of it (the first of up to three opens). Pictures in open_xvfb/ of the build folder: the dialog
// with the path typed, the screen 100 ms after Enter and after the open.
// Skipped where Xvfb, openbox, xdotool, xprop, xwininfo, Python or cjpeg is
// missing.
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/app/frmmain_fixture.h"
#include "tests/support/base/outside_tools.h"

using namespace plat;

namespace mwtest {
namespace {

TEST_F(MainWindowTest, TheScreenWhileAPictureOpensUnderOpenbox) {
  for (const char* tool : {"xvfb-run", "openbox", "xdotool", "xprop", "xwininfo", "python3", "cjpeg"})
    if (!testsupport::HaveTool(tool)) GTEST_SKIP() << tool << " is not installed";
  const std::string out = std::string(APP_OUT) + "/open_xvfb/";
  std::system(("rm -rf " + out + " && mkdir -p " + out).c_str());
  // 5120 x 2880, smooth fields with fine grain: a long decode.
  constexpr int W = 5120, H = 2880;
  const std::string ppm = out + "large.ppm", jpeg = out + "large.jpg";
  {
    std::vector<char> rows(static_cast<size_t>(W) * H * 3);
    uint32_t seed = 7;
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) {
        seed = seed * 1664525u + 1013904223u;
        const int grain = static_cast<int>(seed >> 28) - 8;
        char* p = &rows[(static_cast<size_t>(y) * W + x) * 3];
        p[0] = static_cast<char>(std::clamp(40 + x / 30 + grain, 0, 255));
        p[1] = static_cast<char>(std::clamp(60 + y / 16 + grain, 0, 255));
        p[2] = static_cast<char>(std::clamp(200 - (x + y) / 45 + grain, 0, 255));
      }
    std::ofstream f(ppm, std::ios::binary);
    f << "P6\n" << W << " " << H << "\n255\n";
    f.write(rows.data(), static_cast<std::streamsize>(rows.size()));
  }
  ASSERT_EQ(std::system(("cjpeg -progressive -quality 90 -outfile '" + jpeg + "' '" + ppm + "'").c_str()), 0);
  std::remove(ppm.c_str());
  const std::string log = out + "open.log";
  std::ostringstream cmd;
  cmd << "xvfb-run -a -s '-screen 0 1024x768x24' python3 " << APP_SOURCE << "/xvfb_open.py " << LUMORA_EXE << " "
      << APP_FIXTURES << "/chelsea.png " << jpeg << " " << out << " " << CanvasInsetArgs() << " "
      << InsetArgs(f->qProgressBar1) << " > " << log << " 2>&1";
  // The command beside the pictures, to run it again by hand.
  std::ofstream(out + "command.sh") << cmd.str() << "\n";
  ASSERT_EQ(std::system(cmd.str().c_str()), 0) << cmd.str() << "\nlog in " << log;
  const std::string text = testsupport::ReadText(log);
  EXPECT_NE(text.find("check uncovered ok"), std::string::npos) << text;
  EXPECT_NE(text.find("check bar ok"), std::string::npos) << text;
}

}  // namespace
}  // namespace mwtest
