// The menus in each colour mode, for a look: the real editor under Xvfb on
// the photograph as RGB, 32-bit, greyscale, indexed and two-tone pictures
// (made by ImageMagick), its image, mode, adjust, colour and filter menus
// opened by keys and grabbed into menus_modes/ of the build folder
// (xvfb_mode_menus.py). Skipped where Xvfb, xdotool, ImageMagick or Python is
// missing.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "image/cDIB.h"
#include "tests/app/menu_xvfb_run.h"
#include "tests/support/base/outside_tools.h"

namespace mwtest {
namespace {

TEST_F(MenuXvfbTest, MenusInEachColourModeAreGrabbed) {
  for (const char* tool : {"xvfb-run", "xdotool", "import", "convert", "python3"})
    if (!testsupport::HaveTool(tool)) GTEST_SKIP() << tool << " is not installed";
  const std::string out = std::string(APP_OUT) + "/menus_modes/";
  std::system(("rm -rf " + out + " && mkdir -p " + out).c_str());
  const std::string photo = std::string(APP_FIXTURES) + "/chelsea.png";
  struct Mode {
    const char* name;
    const char* convert;  // ImageMagick's options and output
    int bits, mode;       // the picture as the editor reads it
  };
  const Mode modes[] = {{"rgb", "BMP3:rgb.bmp", 24, 4},
                        {"rgba", "-alpha on -define bmp:format=bmp4 BMP:rgba.bmp", 32, 5},
                        {"grey", "-colorspace Gray -type Palette BMP3:grey.bmp", 8, 2},
                        {"indexed", "-colors 64 -type Palette BMP3:indexed.bmp", 8, 3},
                        {"bitmap", "-monochrome -type Bilevel BMP3:bitmap.bmp", 1, 1}};
  std::string pictures;
  for (const Mode& m : modes) {
    const std::string cmd = "cd " + out + " && convert " + photo + " " + m.convert;
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    std::string file = m.convert;
    file = out + file.substr(file.rfind(':') + 1);
    cDIB d;
    ASSERT_TRUE(d.CreateFromFile(file, false)) << file;
    EXPECT_EQ(d.ColorBit(), m.bits) << file;
    EXPECT_EQ(static_cast<int>(d.DIBColorMode), m.mode) << file;
    pictures += std::string(" ") + m.name + "=" + file;
  }
  const std::string log = out + "modes.log";
  const std::string cmd = "xvfb-run -a -s '-screen 0 1024x768x24' python3 " + std::string(APP_SOURCE) +
                          "/xvfb_mode_menus.py " + LUMORA_EXE + " " + out + pictures + " > " + log + " 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  for (const Mode& m : modes)
    for (const char* menu : {"image", "mode", "adjust", "colour", "filter"}) {
      const std::string png = out + m.name + "_" + menu + ".png";
      EXPECT_TRUE(std::filesystem::exists(png)) << png;
    }
}

}  // namespace
}  // namespace mwtest
