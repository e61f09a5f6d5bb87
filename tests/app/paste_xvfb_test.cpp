// Pictures another program puts on the clipboard go through the readers of
// picture files: under Xvfb with openbox, xclip offers a file and Ctrl+V
// pastes it into the editor (xvfb_paste.py). An offer alone (a 2560 x 1600
// JPEG, a GIF of 35 bytes declaring a 65535 x 2000 screen) converts nothing:
// the idle editor spends under 0.08 s of processor time and 15 MB on it.
// Files the file readers refuse (a JPEG, a GIF and a PNG of the hostile
// shapes: headers of a huge picture, a few bytes of data) leave the document
// as it was, at under 0.5 s and 50 MB; pasting the 35-byte GIF and a TIFF of
// 32 KB whose size tags repeat (16384 x 16384 first) costs about what
// opening them costs; a PNG and a BMP ImageMagick wrote, an 8-bit GIF and
// the 2560 x 1600 JPEG paste with the pixels ImageMagick reads in them.
// Pictures in paste_xvfb/ of the build folder. Skipped where Xvfb, openbox,
// xdotool, xclip, ImageMagick or Python is missing.
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "fuzz/hostile_files.h"
#include "tests/app/frmmain_fixture.h"
#include "tests/support/base/outside_tools.h"

namespace mwtest {
namespace {

TEST_F(MainWindowTest, PicturesFromAnotherProgramPasteThroughTheFileReaders) {
  for (const char* tool : {"xvfb-run", "openbox", "xdotool", "xprop", "xwininfo", "xclip", "convert", "python3"})
    if (!testsupport::HaveTool(tool)) GTEST_SKIP() << tool << " is not installed";
  const std::string out = std::string(APP_OUT) + "/paste_xvfb/";
  std::system(("rm -rf " + out + " && mkdir -p " + out).c_str());
  auto write = [&](const std::string& name, const hostile::Bytes& b) {
    std::ofstream(out + name, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
    return out + name;
  };
  auto convert = [&](const std::string& args) { return std::system(("convert " + args).c_str()) == 0; };
  // The document: one flat colour in 24 bits, small enough to show at full size.
  ASSERT_TRUE(convert("-size 300x200 'xc:rgb(200,200,200)' PNG24:" + out + "doc.png"));
  ASSERT_TRUE(convert("-size 64x48 -seed 7 plasma:red-blue -depth 8 " + out + "good.png"));
  ASSERT_TRUE(convert("-size 50x40 -seed 11 plasma:green-yellow -depth 8 BMP3:" + out + "good.bmp"));
  ASSERT_TRUE(convert("-size 70x30 -seed 5 plasma:blue-orange -colors 16 " + out + "good.gif"));
  ASSERT_TRUE(convert(out + "good.png -depth 8 rgb:" + out + "good_png.rgb"));
  ASSERT_TRUE(convert(out + "good.bmp -depth 8 rgb:" + out + "good_bmp.rgb"));
  ASSERT_TRUE(convert(out + "good.gif -depth 8 rgb:" + out + "good_gif.rgb"));
  ASSERT_TRUE(convert("-size 2560x1600 -seed 3 plasma:red-green -quality 90 " + out + "photo.jpg"));
  // What a paste of the photo leaves on the 300x200 document: its top-left corner.
  ASSERT_TRUE(convert(out + "photo.jpg -crop 300x200+0+0 -depth 8 rgb:" + out + "photo_crop.rgb"));
  const std::string gif = write("screen.gif", hostile::GifScreen(65535, 2000));
  const std::string tiff = write("sizes_twice.tif", hostile::TiffRepeatedSize(16384, 16384, 16, 16));
  std::ostringstream steps;
  steps << " open gif " << gif << " open tiff " << tiff;
  steps << " idle idle_gif " << gif << " image/gif";
  steps << " idle idle_jpeg " << out << "photo.jpg image/jpeg";
  steps << " hostile hostile_jpeg " << write("hostile.jpg", hostile::JpegSized(hostile::JpegFlat(16, 16), 8000, 4000))
        << " image/jpeg";
  steps << " hostile hostile_gif " << write("hostile.gif", hostile::Gif(8000, 8000)) << " image/gif";
  steps << " hostile hostile_png " << write("hostile.png", hostile::Png(1, 50000000, 0)) << " image/png";
  steps << " paste paste_gif " << gif << " image/gif gif 300 200";
  steps << " paste paste_tiff " << tiff << " image/tiff tiff 300 200";
  steps << " good good_png " << out << "good.png image/png " << out << "good_png.rgb 64 48";
  steps << " good good_bmp " << out << "good.bmp image/bmp " << out << "good_bmp.rgb 50 40";
  steps << " good good_gif " << out << "good.gif image/gif " << out << "good_gif.rgb 70 30";
  steps << " good good_photo " << out << "photo.jpg image/jpeg " << out << "photo_crop.rgb 300 200";
  const std::string log = out + "paste.log";
  std::ostringstream cmd;
  cmd << "xvfb-run -a -s '-screen 0 1024x768x24' python3 " << APP_SOURCE << "/xvfb_paste.py " << LUMORA_EXE << " "
      << out << "doc.png " << out << " " << CanvasInsetArgs() << steps.str() << " > " << log << " 2>&1";
  // The command beside the pictures, to run it again by hand.
  std::ofstream(out + "command.sh") << cmd.str() << "\n";
  ASSERT_EQ(std::system(cmd.str().c_str()), 0) << cmd.str() << "\nlog in " << log;
  const std::string text = testsupport::ReadText(log);
  for (const char* check : {"idle_jpeg", "idle_gif", "hostile_jpeg", "hostile_gif", "hostile_png", "paste_gif",
                            "paste_tiff", "good_png", "good_bmp", "good_gif", "good_photo"})
    EXPECT_NE(text.find(std::string("check ") + check + " ok"), std::string::npos) << check << "\n" << text;
  EXPECT_EQ(text.find("FAIL"), std::string::npos) << text;
}

}  // namespace
}  // namespace mwtest
