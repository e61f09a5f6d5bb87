// Alpha as the files hold it: every decoder's pixels load straight (as
// ImageMagick decodes them), transparent palette entries make a 32-bit
// picture, a 32-bit BMP without alpha is opaque, and a re-save as PNG keeps
// what was loaded.
#include <gtest/gtest.h>

#include <cstdlib>

#include "codecs/mGDIpEx.h"
#include "image/cDIB.h"
#include "tests/codecs/codec_test_util.h"

using ctest::Bytes;

namespace {

bool ConvertKeepingAlpha(const std::string& args) {
  return std::system(("convert " + args + " 2>/dev/null").c_str()) == 0;
}

// A 32-bit BI_RGB BMP of w x 1 with the given BGRA pixels.
Bytes Bmp32(const std::vector<uint32_t>& bgra) {
  const uint32_t w = static_cast<uint32_t>(bgra.size());
  Bytes b = {'B', 'M'};
  ctest::Put32(b, 54 + 4 * w);
  ctest::Put32(b, 0);
  ctest::Put32(b, 54);
  ctest::Put32(b, 40);
  ctest::Put32(b, w);
  ctest::Put32(b, 1);
  ctest::Put16(b, 1);
  ctest::Put16(b, 32);
  for (int i = 0; i < 6; ++i) ctest::Put32(b, 0);
  for (uint32_t v : bgra) ctest::Put32(b, v);
  return b;
}

class Transparency : public testing::Test {
 protected:
  void SetUp() override {
    if (!ctest::HaveImageMagick()) GTEST_SKIP() << "ImageMagick not available";
  }
  // Loads `file`, compares it with ImageMagick's decode, saves it as PNG and
  // compares that file with what was loaded.
  void LoadAndResave(const std::string& file, int bits, int maxDiff, const char* what) {
    cDIB d;
    ASSERT_TRUE(d.CreateFromFile(file)) << what;
    EXPECT_EQ(d.ColorBit(), bits) << what;
    const ctest::Picture shown = ctest::Shown(d);
    EXPECT_LE(ctest::MaxDiff(shown, ctest::ImDecode(file, true)), maxDiff) << what;
    const std::string png = ctest::TempPath("resaved.png");
    ASSERT_TRUE(mGDIpEx::SaveImageGDIP(d, png, 4)) << what;
    EXPECT_EQ(ctest::MaxDiff(ctest::ImDecode(png, true), shown), 0) << what;
  }
};

}  // namespace

TEST_F(Transparency, ThirtyTwoBitBmpWithoutAlphaIsOpaque) {
  // All fourth bytes 0: opaque, as ImageMagick reads it.
  const std::string none = ctest::TempPath("noalpha.bmp");
  ctest::WriteFile(none, Bmp32({0x00102030, 0x00405060, 0x00FFFFFF}));
  cDIB d;
  ASSERT_EQ(d.LoadBMP(none), 32);
  EXPECT_EQ(ctest::Shown(d).px, (std::vector<uint32_t>{0xFF102030, 0xFF405060, 0xFFFFFFFF}));
  LoadAndResave(none, 32, 0, "BMP without alpha");
  // One pixel with alpha: the fourth bytes are alpha, kept as they are.
  const std::string some = ctest::TempPath("somealpha.bmp");
  ctest::WriteFile(some, Bmp32({0x00102030, 0x80405060}));
  cDIB a;
  ASSERT_EQ(a.LoadBMP(some), 32);
  EXPECT_EQ(ctest::Shown(a).px, (std::vector<uint32_t>{0x00102030, 0x80405060}));
}

TEST_F(Transparency, PalettePicturesKeepTheirTransparentEntries) {
  const std::string src = ctest::TempPath("pal_src.png");
  ASSERT_TRUE(ConvertKeepingAlpha("-size 3x2 xc:red xc:none xc:'rgba(0,0,255,0.5)' +append '" + src + "'"));
  const struct {
    const char* what;
    std::string file;
  } cases[] = {
      {"indexed PNG with tRNS", "PNG8:" + ctest::TempPath("pal.png")},
      {"GIF with a transparent index", ctest::TempPath("pal.gif")},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(ConvertKeepingAlpha("'" + src + "' '" + c.file + "'")) << c.what;
    const std::string file = c.file.substr(c.file.find(':') == 4 ? 5 : 0);
    LoadAndResave(file, 32, 0, c.what);
    cDIB d;
    ASSERT_TRUE(d.CreateFromFile(file));
    EXPECT_EQ(ctest::Shown(d).px[0] >> 24, 255u) << c.what;  // red
    EXPECT_EQ(ctest::Shown(d).px[3] >> 24, 0u) << c.what;    // none
  }
  // An opaque palette stays indexed.
  const std::string opaque = ctest::TempPath("opaque.gif");
  ASSERT_TRUE(ConvertKeepingAlpha("-size 3x2 xc:red xc:lime +append '" + opaque + "'"));
  cDIB o;
  ASSERT_TRUE(o.CreateFromFile(opaque));
  EXPECT_EQ(o.ColorBit(), 8);
}

TEST_F(Transparency, SemiTransparentPixelsLoadStraight) {
  // Alpha 64 of 255 over (200, 100, 50), and a ramp of alphas.
  const std::string src = ctest::TempPath("semi.png");
  ASSERT_TRUE(ConvertKeepingAlpha("-size 4x2 xc:'rgba(200,100,50,0.25)' \\( -size 4x2 gradient:'rgba(30,220,90,1)-rgba(30,220,90,0.02)' "
                      "\\) +append '" + src + "'"));
  const struct {
    const char* what;
    std::string args, file;
    int maxDiff;
  } cases[] = {
      {"32-bit TIFF", "", ctest::TempPath("semi.tif"), 0},
      {"32-bit TIFF, LZW", "-compress lzw", ctest::TempPath("semi_lzw.tif"), 0},
      {"32-bit TIFF, associated alpha", "-define tiff:alpha=associated", ctest::TempPath("semi_assoc.tif"), 1},
      {"icon with a PNG entry", "-resize 256x256!", ctest::TempPath("semi.ico"), 0},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(ConvertKeepingAlpha("'" + src + "' " + c.args + " '" + c.file + "'")) << c.what;
    LoadAndResave(c.file, 32, c.maxDiff, c.what);
  }
}
