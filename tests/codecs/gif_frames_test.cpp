// GIF frames as the editor opens them: every frame of animations whose
// frames keep what they drew, restore the screen before them or clear to the
// background, with transparent pixels, palettes of their own, interlaced
// rows and a frame reaching past the screen, as ImageMagick composes them
// (-coalesce).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/hostile_files.h"
#include "image/cDIB.h"
#include "tests/codecs/codec_test_util.h"

namespace {

// ImageMagick writes the GIF `name` from `args`; true when it did.
bool MakeGif(const std::string& args, const std::string& name) {
  return std::system(("convert " + args + " '" + ctest::TempPath(name) + "' 2>/dev/null").c_str()) == 0;
}

// ImageMagick's coalesced frames of an animation, straight RGBA.
std::vector<ctest::Picture> Coalesced(const std::string& file) {
  const std::string out = file + "-%d.pam";
  if (std::system(("convert '" + file + "' -coalesce -depth 8 'PAM:" + out + "' 2>/dev/null").c_str()) != 0) return {};
  std::vector<ctest::Picture> frames;
  for (ctest::Picture p; ctest::ReadPNM(file + "-" + std::to_string(frames.size()) + ".pam", p); p = {})
    frames.push_back(p);
  return frames;
}

// Fully transparent pixels are equal whatever their colour.
ctest::Picture ClearTransparent(ctest::Picture p) {
  for (uint32_t& c : p.px)
    if ((c >> 24) == 0) c = 0;
  return p;
}

}  // namespace

TEST(GifFrames, EveryFrameAsImageMagickComposesIt) {
  if (!ctest::HaveImageMagick()) GTEST_SKIP() << "ImageMagick not available";
  // White, then two pieces; frames of one palette (indexed) or each of its
  // own (32 bits). ImageMagick keeps the first frame whatever its disposal
  // says, so it keeps it here.
  ASSERT_TRUE(MakeGif("xc:white xc:'#123456' xc:'#FEDCBA' xc:black +append", "palette.gif"));
  auto piecesWith = [](const std::string& disposal) {
    return "-dispose none -delay 10 -size 6x5 xc:white -dispose " + disposal +
           " \\( -size 3x2 xc:'#123456' -repage +1+1 \\) \\( -size 2x2 xc:'#FEDCBA' -repage +3+2 \\)";
  };
  const std::string onePalette = " -remap '" + ctest::TempPath("palette.gif") + "'";
  ASSERT_TRUE(MakeGif(piecesWith("previous") + onePalette, "previous.gif"));
  ASSERT_TRUE(MakeGif(piecesWith("none") + onePalette, "keep.gif"));
  ASSERT_TRUE(MakeGif(piecesWith("background"), "background.gif"));
  // A gradient, a transparent frame with one green pixel, a frame past the
  // screen's corner that restores, one that clears, and one that keeps; all
  // interlaced, one palette with a transparent entry only in some frames
  // (so composed in 32 bits).
  ASSERT_TRUE(MakeGif("-dispose none -delay 10 -size 8x10 gradient:red-blue "
                      "\\( -size 4x3 xc:none -fill lime -draw 'point 1,1' -repage +2+2 \\) "
                      "-dispose previous \\( -size 3x9 xc:yellow -repage +6+4 \\) "
                      "-dispose background \\( -size 2x2 xc:'#FF00FF' -repage +1+7 \\) "
                      "-dispose none \\( -size 5x5 xc:cyan -repage +0+0 \\) -interlace GIF",
                      "mixed.gif"));
  const struct {
    const char* file;
    int frames;
    int32_t bits;
  } cases[] = {{"previous.gif", 3, 8}, {"keep.gif", 3, 8}, {"background.gif", 3, 32}, {"mixed.gif", 5, 32}};
  for (const auto& c : cases) {
    const std::string path = ctest::TempPath(c.file);
    const std::vector<ctest::Picture> expected = Coalesced(path);
    ASSERT_EQ(expected.size(), static_cast<size_t>(c.frames)) << c.file;
    for (int n = 0; n < c.frames; ++n) {
      SCOPED_TRACE(std::string(c.file) + " frame " + std::to_string(n));
      cDIB d;
      d.PicIndex = n;
      ASSERT_TRUE(d.CreateFromFile(path));
      EXPECT_EQ(d.PicFrames, c.frames);
      EXPECT_EQ(d.ColorBit(), c.bits);
      EXPECT_EQ(ClearTransparent(ctest::Shown(d)), ClearTransparent(expected[static_cast<size_t>(n)]));
    }
  }
}

TEST(GifFrames, AFrameThatDoesNotDecodeOpensTheFirst) {
  // Two pixels, the second frame's first code one the table does not hold.
  hostile::Bytes b = hostile::GifPixels(8, 6, 2);
  ASSERT_EQ(b[b.size() - 4], 0x4C);
  b[b.size() - 4] = 0x7C;
  const std::string path = ctest::TempPath("second_damaged.gif");
  ASSERT_TRUE(ctest::WriteFile(path, b));
  cDIB d;
  d.PicIndex = 1;
  ASSERT_TRUE(d.CreateFromFile(path));
  EXPECT_EQ(d.PicFrames, 2);
  const ctest::Picture p = ctest::Shown(d);
  ASSERT_EQ(p.px.size(), 48u);
  EXPECT_EQ(p.px[3 * 8 + 4], 0xFFFFFFFFu);  // the first frame's pixel
  EXPECT_EQ(p.px[3 * 8 + 5], 0xFF000000u);
}
