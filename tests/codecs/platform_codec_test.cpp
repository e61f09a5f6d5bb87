// Loading and saving through the platform codecs: files ImageMagick wrote
// load with ImageMagick's pixels, frames and tags; files we write open in
// ImageMagick with the same pixels; the lossless rewrite is lossless or fails.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "codecs/cEXIF.h"
#include "codecs/mGDIpEx.h"
#include "codecs/mdlLoadPicFromArr.h"
#include "image/cDIB.h"
#include "platform/kernel/global.h"
#include "tests/codecs/codec_test_util.h"
#include "tests/support/image/dib_fixtures.h"

namespace {

namespace fs = std::filesystem;

// The tests that rewrite a file work on this overwritten temp copy, and the fixture itself is
// never changed.
std::string Copy(const std::string& fixture) {
  const std::string p = ctest::TempPath(fixture);
  fs::copy_file(ctest::Fixture(fixture), p, fs::copy_options::overwrite_existing);
  return p;
}

// ImageMagick's decoding of a file (one frame), 8 bits per channel.
ctest::Picture Im(const std::string& file, bool alpha = false) {
  ctest::Picture p = ctest::ImDecode(file, alpha);
  // The failure is recorded here, and the empty picture is still returned, so the caller's
  // comparison fails as well.
  if (p.px.empty()) ADD_FAILURE() << "ImageMagick could not decode " << file;
  return p;
}

std::string Identify(const std::string& file, const std::string& format) {
  const std::string out = ctest::TempPath("identify.txt");
  // identify's output goes to a temp file that is then read back. Any non-zero exit gives "?",
  // which matches no expected value.
  const std::string cmd = "identify -format '" + format + "' '" + file + "' > '" + out + "' 2>/dev/null";
  if (std::system(cmd.c_str()) != 0) return "?";
  const ctest::Bytes b = ctest::ReadFile(out);
  return std::string(b.begin(), b.end());
}

using ctest::MaxDiff;

class PlatformCodec : public testing::Test {
 protected:
  void SetUp() override {
    // Every TEST_F in this fixture is skipped without ImageMagick. The plain TEST cases run
    // anyway.
    if (!ctest::HaveImageMagick()) GTEST_SKIP() << "ImageMagick not available";
  }
};

}  // namespace

TEST_F(PlatformCodec, FilesImageMagickWroteLoadWithItsPixels) {
  struct Case {
    const char* file;
    int32_t type, bits, maxDiff;
  } cases[] = {{"pc_plain.jpg", 2, 24, 1}, {"pc_grey.jpg", 2, 8, 1}, {"pc_cmyk.jpg", 2, 24, 2},
               {"pc_16.png", 4, 24, 0},   {"pc_lzw.tif", 6, 24, 0},  {"pc_zip.tif", 6, 24, 0}};
  // The tolerance is 1 or 2 per channel for JPEG, 2 for CMYK, and 0 for the lossless PNG and TIFF.
  // The 16-bit PNG loads at 24 bits.
  for (const Case& c : cases) {
    cDIB d;
    ASSERT_TRUE(d.CreateFromFile(ctest::Fixture(c.file))) << c.file;
    EXPECT_EQ(d.picType(), c.type) << c.file;
    EXPECT_EQ(d.ColorBit(), c.bits) << c.file;
    EXPECT_EQ(d.PixelBit(), c.bits) << c.file;
    EXPECT_LE(MaxDiff(ctest::Shown(d), Im(ctest::Fixture(c.file))), c.maxDiff) << c.file;
  }
  cDIB g;
  ASSERT_TRUE(g.CreateFromFile(ctest::Fixture("pc_grey.jpg")));
  EXPECT_EQ(g.DIBColorMode, 2);  // a grey palette
}

TEST_F(PlatformCodec, GifFramesAndPngAlpha) {
  cDIB d;
  // Setting PicIndex before the load picks frame 2. Once the load is done, PicIndex reads 0.
  d.PicIndex = 2;
  ASSERT_TRUE(d.CreateFromFile(ctest::Fixture("pc_anim.gif")));
  EXPECT_EQ(d.PicFrames, 3);
  EXPECT_EQ(d.picType(), 3);
  EXPECT_EQ(d.PicIndex, 0);
  EXPECT_EQ(ctest::Shown(d).px[0], 0xFF0000FFu);  // the third frame is blue
  d.PicIndex = 1;
  ASSERT_TRUE(d.CreateFromFile(ctest::Fixture("pc_anim.gif")));
  EXPECT_EQ(ctest::Shown(d).px[0], 0xFF00FF00u);

  // 200,100,50 at alpha 127 (ImageMagick's 0.5): straight after a file load,
  // premultiplied from a block.
  cDIB a;
  ASSERT_TRUE(a.CreateFromFile(ctest::Fixture("pc_alpha.png")));
  EXPECT_EQ(a.ColorBit(), 32);
  EXPECT_EQ(ctest::Shown(a).px[0], 0x7FC86432u);
  cDIB n;
  n.noARGB = true;
  ASSERT_TRUE(n.CreateFromFile(ctest::Fixture("pc_alpha.png")));
  // 200 x 127 / 255 = 99.6, 100 x 127 / 255 = 49.8, 50 x 127 / 255 = 24.9
  EXPECT_EQ(ctest::Shown(n).px[0], 0x7F643219u);
  const ctest::Bytes bytes = ctest::ReadFile(ctest::Fixture("pc_alpha.png"));
  plat::HGLOBAL block = plat::GlobalFromBytes(bytes);
  cDIB p;
  // Loading from a memory block of the file's bytes also gives premultiplied pixels. The test
  // frees the block itself afterwards.
  ASSERT_TRUE(p.CreateFromPtr(block));
  EXPECT_EQ(ctest::Shown(p).px[0], 0x7F643219u);
  plat::GlobalFree(block);
}

TEST_F(PlatformCodec, ExifTableFromAJpegAndClearedByOtherLoads) {
  cDIB d;
  // The second argument asks for the tags to be read. The numbered EXIF_INFO texts come from
  // rationals reduced as the notes show.
  ASSERT_TRUE(d.CreateFromFile(ctest::Fixture("pc_exif.jpg"), true));
  EXPECT_EQ(d.EXIF_INFO(1), "Lumora Test");
  EXPECT_EQ(d.EXIF_INFO(3), "右上");
  EXPECT_EQ(d.EXIF_INFO(4), "150");        // 300/2
  EXPECT_EQ(d.EXIF_INFO(11), "1/250");     // 10/2500
  EXPECT_EQ(d.EXIF_INFO(12), "2.8");       // 28/10
  EXPECT_EQ(d.EXIF_INFO(22), "否。强制闪光模式");
  EXPECT_EQ(d.EXIF_INFO(23), "18 mm");     // 180/10
  EXPECT_EQ(d.EXIF_INFO(8), "");           // no DateTime tag: no date
  EXPECT_EQ(d.EXIF_INFO(17), "");          // nor an original date
  EXPECT_EQ(d.EXIF_INFO(32), "");
  // The same block as ImageMagick writes it.
  cDIB m;
  ASSERT_TRUE(m.CreateFromFile(ctest::Fixture("pc_exif_im.jpg"), true));
  EXPECT_EQ(m.EXIF_INFO(1), "Lumora Test");
  EXPECT_EQ(m.EXIF_INFO(12), "2.8");
  // Another file's load clears the texts; a failed one too.
  ASSERT_TRUE(d.CreateFromFile(ctest::Fixture("pc_alpha.png")));
  EXPECT_EQ(d.EXIF_INFO(1), "");
  ASSERT_TRUE(d.CreateFromFile(ctest::Fixture("pc_exif.jpg"), true));
  // With noReadEXIF set, loading a file that has the tags still leaves the texts empty.
  d.noReadEXIF = true;
  ASSERT_TRUE(d.CreateFromFile(ctest::Fixture("pc_exif.jpg"), true));
  EXPECT_EQ(d.EXIF_INFO(1), "");
}

TEST_F(PlatformCodec, DamagedFilesFailAndKeepTheImage) {
  const ctest::Bytes good = ctest::ReadFile(ctest::Fixture("pc_plain.jpg"));
  cDIB d;
  ASSERT_TRUE(d.CreateFromFile(ctest::Fixture("pc_alpha.png")));
  const ctest::Picture before = ctest::Shown(d);
  bool finished = true;
  // finished starts true, so the check below proves that the event reported false.
  d.events.LoadFinish = [&](bool ok) { finished = ok; };
  for (const char* f : {"pc_plain.jpg", "pc_16.png", "pc_anim.gif", "pc_lzw.tif"}) {
    ctest::Bytes b = ctest::ReadFile(ctest::Fixture(f));
    // Each file is cut to half its bytes. The load must fail, report false, and keep both the
    // PNG's pixels and its picType of 4.
    b.resize(b.size() / 2);
    const std::string p = ctest::TempPath(std::string("cut_") + f);
    ctest::WriteFile(p, b);
    EXPECT_FALSE(d.CreateFromFile(p)) << f;
    EXPECT_FALSE(finished);
    EXPECT_EQ(ctest::Shown(d), before) << f;
    EXPECT_EQ(d.picType(), 4);
  }
  EXPECT_FALSE(d.CreateFromFile(""));
  EXPECT_FALSE(d.CreateFromFile(ctest::TempPath("missing.jpg")));
  EXPECT_EQ(ctest::Shown(d), before);
}

TEST_F(PlatformCodec, SavedFilesOpenInImageMagickWithTheSamePixels) {
  cDIB d;
  ASSERT_TRUE(d.CreateFromFile(ctest::Fixture("pc_lzw.tif")));
  cDIB a;
  ASSERT_TRUE(a.Create(6, 3, 32, 0));
  for (int i = 0; i < 18; ++i) {
    uint8_t* p = a.lpBits() + i * 4;
    // Every pixel has its own alpha (i × 15) and green, so the PNG check covers straight alpha
    // across a range.
    p[0] = 30, p[1] = static_cast<uint8_t>(i * 13), p[2] = 200, p[3] = static_cast<uint8_t>(i * 15);
  }
  const std::string png = ctest::TempPath("s.png"), gif = ctest::TempPath("s.gif"), tif = ctest::TempPath("s.tif"),
                    jpg = ctest::TempPath("s.jpg");
  ASSERT_TRUE(mGDIpEx::SaveImageGDIP(a, png, 4));
  // The third argument includes alpha in the comparison. An absolute error count of 0 means every
  // pixel matches.
  EXPECT_EQ(ctest::CompareAE(png, ctest::Shown(a), true), 0);  // straight alpha kept
  cDIB back;
  ASSERT_TRUE(back.CreateFromFile(png));
  EXPECT_EQ(ctest::Shown(back), ctest::Shown(a));
  ASSERT_TRUE(mGDIpEx::SaveImageGDIP(d, gif, 3));
  // With these arguments the TIFF is written uncompressed, as identify's %C "None" confirms below.
  ASSERT_TRUE(mGDIpEx::SaveImageGDIP(d, tif, 6, 0, 24, 6));
  EXPECT_EQ(ctest::CompareAE(tif, ctest::Shown(d), false), 0);
  EXPECT_EQ(Identify(tif, "%C"), "None");
  ASSERT_TRUE(mGDIpEx::SaveImageGDIP(d, jpg, 2, 85));
  EXPECT_EQ(Identify(jpg, "%Q"), "85");
  cDIB j;
  ASSERT_TRUE(j.CreateFromFile(jpg));
  EXPECT_LE(MaxDiff(ctest::Shown(j), Im(jpg)), 1);
  // A picture of few colours goes to GIF exactly.
  cDIB few;
  // A single colour fits a GIF palette exactly, so no pixel changes.
  ASSERT_TRUE(few.Create(5, 4, 24, 0x336699));
  ASSERT_TRUE(mGDIpEx::SaveImageGDIP(few, gif, 3));
  EXPECT_EQ(ctest::CompareAE(gif, ctest::Shown(few), false), 0);
  // An unknown type writes nothing and keeps the old file.
  const ctest::Bytes old = ctest::ReadFile(png);
  EXPECT_FALSE(mGDIpEx::SaveImageGDIP(d, png, 9));
  EXPECT_EQ(ctest::ReadFile(png), old);
}

TEST_F(PlatformCodec, LosslessRewriteKeepsPixelsOrFails) {
  const std::string p = Copy("pc_exif.jpg");
  const ctest::Picture orig = Im(p);
  {
    cEXIF e;
    ASSERT_TRUE(e.Load(p, nullptr));
    std::string text = "A new description";
    e.EXIF_ImageDescription(text);
    // Save rewrites only the tags: ImageMagick decodes the same pixels afterwards, and a
    // 19-character DateTime is written.
    EXPECT_TRUE(e.Save());
    EXPECT_TRUE(e.hImage());
    EXPECT_EQ(e.EXIF_ImageDescription(), "A new description");
  }
  EXPECT_EQ(Im(p), orig);  // the same pixels, not re-encoded
  EXPECT_EQ(Identify(p, "%[EXIF:ImageDescription]|%[EXIF:Make]"), "A new description|Lumora Test");
  EXPECT_EQ(Identify(p, "%[EXIF:DateTime]").size(), 19u);
  {
    cEXIF e;
    ASSERT_TRUE(e.Load(p, nullptr));
    int32_t deg = 14;
    // The result is checked against ImageMagick's 180-degree rotation of the original. After this
    // save, hImage is released.
    EXPECT_TRUE(e.SaveAs(deg));
    EXPECT_FALSE(e.hImage());
  }
  const std::string ref = ctest::TempPath("ref180.pam");
  ASSERT_EQ(std::system(("convert '" + ctest::Fixture("pc_exif.jpg") + "' -rotate 180 -depth 8 '" + ref + "'").c_str()), 0);
  ctest::Picture r;
  ASSERT_TRUE(ctest::ReadPNM(ref, r));
  EXPECT_LE(MaxDiff(Im(p), r), 2);
  // 17 pixels wide: a horizontal flip would drop the partial edge blocks.
  const std::string odd = Copy("pc_odd.jpg");
  const ctest::Bytes before = ctest::ReadFile(odd);
  cEXIF e;
  ASSERT_TRUE(e.Load(odd, nullptr));
  int32_t flip = 16;
  // The refused transform keeps the image open and leaves the file byte for byte as it was.
  EXPECT_FALSE(e.SaveAs(flip));
  EXPECT_TRUE(e.hImage());
  EXPECT_EQ(ctest::ReadFile(odd), before);
}

TEST(PropertyItem, ParsersAndText) {
  GDIPPropertyItem n;
  // A default item has id 0, no values, and the name that id 0 maps to.
  EXPECT_EQ(n.id(), 0);
  EXPECT_EQ(n.ValueCount(), 0);
  EXPECT_EQ(n.Name(), "GpsVer");
  GDIPPropertyItem xp;
  xp.InitFromBytes(0x9C9B, 4, 1, {0x41, 0, 0x42, 0});
  EXPECT_EQ(xp.Name(), "unknown (40091)");
  // These type 1 bytes are read as two-byte characters, low byte first, so A 0 B 0 gives "AB".
  EXPECT_EQ(xp.ParseString(), "AB");
  GDIPPropertyItem s;
  s.InitFromBytes(0x112, 4, 3, {1, 0, 2, 0});
  EXPECT_EQ(s.ValueCount(), 2);
  EXPECT_EQ(s.ParseShort(1), 1);
  // ParseShort counts from 1, and an index past the value count gives 0.
  EXPECT_EQ(s.ParseShort(2), 2);
  EXPECT_EQ(s.ParseShort(3), 0);
  GDIPPropertyItem r;
  const uint8_t v[8] = {72, 0, 0, 0, 1, 0, 0, 0};
  r.InitFromBuffer(0x11A, 8, 5, v, 8);
  ASSERT_TRUE(r.ParseRational(1).has_value());
  EXPECT_EQ(r.ParseRational(1)->first, 72);
  EXPECT_EQ(r.ParseRational(1)->second, 1);
  EXPECT_FALSE(r.ParseRational(2).has_value());
  int32_t tag = 0;
  // Tag 0 is refused and the item keeps its rational type 5.
  EXPECT_FALSE(r.SetPropertyStringValue("x", tag));
  EXPECT_EQ(r.ItemType(), 5);
  GDIPPropertyItem t;
  tag = 270;
  EXPECT_TRUE(t.SetPropertyStringValue("中文", tag));
  // The text is stored as 4 bytes of type 2 with no terminator, and ParseString reads it back
  // unchanged.
  EXPECT_EQ(t.Length(), 4);
  EXPECT_EQ(t.ItemType(), 2);
  EXPECT_EQ(t.Bytes(), (std::vector<uint8_t>{0xD6, 0xD0, 0xCE, 0xC4}));
  EXPECT_EQ(t.ParseString(), "中文");
  // At 4 bytes per value the count is length / 4 rounded half to even: 1.5 gives 2, 2.5 gives 2
  // and 3.5 gives 4.
  for (auto [len, want] : {std::pair{6, 2}, {10, 2}, {14, 4}}) {
    GDIPPropertyItem l;
    l.InitFromBytes(1, len, 4, std::vector<uint8_t>(static_cast<size_t>(len)));
    EXPECT_EQ(l.ValueCount(), want) << len;
  }
}

TEST_F(PlatformCodec, TagTextsFromItems) {
  cEXIF e;
  ASSERT_TRUE(e.Load(ctest::Fixture("pc_plain.jpg"), nullptr));
  auto set = [&](int32_t tag, int32_t type, std::vector<uint8_t> b) {
    GDIPPropertyItem i;
    i.InitFromBytes(tag, static_cast<int32_t>(b.size()), type, b);
    e.SetPropertyItem(i);
  };
  // Numerator then denominator, each as 4 bytes with the low byte first.
  auto rat = [](int32_t n, int32_t d) {
    std::vector<uint8_t> b;
    for (int32_t v : {n, d})
      for (int k = 0; k < 4; ++k) b.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * k)));
    return b;
  };
  EXPECT_EQ(e.EXIFdistance(), "Unknown");
  set(274, 3, {0, 0});
  // Value 0 gives no text. Orientation also needs exactly one value, as the next case shows.
  EXPECT_EQ(e.EXIF_Orientation(), "");
  set(274, 3, {6, 0, 6, 0});
  EXPECT_EQ(e.EXIF_Orientation(), "");  // two values
  set(37383, 3, {9, 0});
  // Codes with no name fall back to their number, as 9 here, Flash 2 and ColorSpace 2 show. 0xFFFF
  // is the one named ColorSpace value tested.
  EXPECT_EQ(e.EXIF_MeteringMode(), "9");
  set(37385, 3, {0x41, 0});
  EXPECT_EQ(e.EXIF_Flash(), "是。防红眼模式");
  set(37385, 3, {2, 0});
  EXPECT_EQ(e.EXIF_Flash(), "2");
  set(40961, 3, {0xFF, 0xFF});
  EXPECT_EQ(e.EXIF_ColorSpace(), "Uncalibrated");
  set(40961, 3, {2, 0});
  EXPECT_EQ(e.EXIF_ColorSpace(), "2");
  set(33434, 5, rat(15, 10));
  EXPECT_EQ(e.EXIF_ExposureTime(false), "15/10");
  set(33434, 5, rat(1, 250));
  EXPECT_EQ(e.EXIF_ExposureTime(false), "1/250");
  EXPECT_EQ(e.EXIF_ExposureTime(true), "0.004");
  set(37386, 5, rat(5800, 1000));
  EXPECT_EQ(e.EXIF_FocalLength(), "5.8 mm");
  set(36864, 7, {'0', '1', '0', '0'});
  EXPECT_EQ(e.EXIF_Version(), "1");
  set(37382, 5, rat(3, 1));
  EXPECT_EQ(e.EXIFdistance(), "3");
  set(37377, 10, rat(8, 1));
  // The shutter value is a power of two: 8/1 gives 1/2^8 = 1/256 s.
  EXPECT_EQ(e.EXIF_ShutterSpeed(), "1/256 s");
  set(37380, 10, rat(-1, 3));
  EXPECT_EQ(e.EXIF_ExposureBiasValue(), "-0.33");
  std::string longText(1200, 'x');
  e.EXIF_ImageDescription(longText);
  // Setting the description trims the caller's own string to 999 characters as well.
  EXPECT_EQ(longText.size(), 999u);
  EXPECT_EQ(e.EXIF_ImageDescription().size(), 999u);
  EXPECT_NE(e.EXIF_DateTime(), 0.0);
  std::string id(40, 'k');
  e.EXIFid(id);
  // The id is kept to 32 characters.
  EXPECT_EQ(e.EXIFid(), std::string(32, 'k'));
  EXPECT_EQ(cEXIF::DateToExifText(cEXIF::ExifTextToDate("2008:12:24 09:05:07")), "2008:12:24 09:05:07");
  // A malformed date text gives 0.0 rather than a date.
  EXPECT_EQ(cEXIF::ExifTextToDate("2008:1x:24 09:05:07"), 0.0);
  EXPECT_EQ(e.FileType(), 2);
  EXPECT_EQ(e.EXIF_Start(), 20);  // SOI, a 16-byte JFIF segment, then no EXIF
  cEXIF x;
  ASSERT_TRUE(x.Load(ctest::Fixture("pc_exif.jpg"), nullptr));
  EXPECT_EQ(x.EXIF_Start(), 12);  // SOI then EXIF
}

TEST(LoadingTexts, ByteSizesAndTypeNames) {
  EXPECT_EQ(mDIB::FormatByteSize(512), "512.00 字节");
  EXPECT_EQ(mDIB::FormatByteSize(1023), "1,023.00 字节");
  EXPECT_EQ(mDIB::FormatByteSize(1536), "1.50 KB");
  EXPECT_EQ(mDIB::FormatByteSize(1048576), "1.00 MB");
  EXPECT_EQ(mDIB::FormatByteSize(int64_t{3} << 30), "3.00 GB");  // beyond 32 bits
  // Each row is padded to 4 bytes. 3 × 24 bits is 9 bytes, padded to 12, × 2 rows + 54 = 78. At 8
  // bits, 12 × 10 + 54 + 1024 of palette = 1198. At 1 bit, 4 + 54 + 8 = 66.
  EXPECT_EQ(mDIB::EstimateBmpFileSize(24, 3, 2), 78);
  EXPECT_EQ(mDIB::EstimateBmpFileSize(8, 10, 10), 1198);
  EXPECT_EQ(mDIB::EstimateBmpFileSize(1, 1, 1), 66);
  // 40000 × 40000 × 4 bytes needs 64 bits.
  EXPECT_EQ(mDIB::EstimateBmpFileSize(32, 40000, 40000), 54 + int64_t{6400000000});
  EXPECT_EQ(mGDIpEx::PicTypeName(0), "未知");
  EXPECT_EQ(mGDIpEx::PicTypeName(6), "TIFF");
  // A type code past the named ones gives an empty name.
  EXPECT_EQ(mGDIpEx::PicTypeName(8), "");
}

TEST_F(PlatformCodec, PaintDcAndPicturesToLookAt) {
  // PaintDC at the natural size (w or h below 1) and scaled.
  cDIBPal pal;
  cEXIF one;
  ASSERT_TRUE(one.Load(std::string(FUZZ_CORPUS) + "/fuzz_gif/single.gif", &pal));
  EXPECT_EQ(one.ColorBit(), 8);  // one palette for the file: indexed
  EXPECT_GE(pal.Count(), 2);
  cEXIF e;
  ASSERT_TRUE(e.Load(ctest::Fixture("pc_anim.gif"), nullptr));
  EXPECT_EQ(e.ColorBit(), 32);  // a colour map per frame: composed in 32 bits
  EXPECT_EQ(e.FileType(), 3);
  EXPECT_EQ(e.GIF_Frames(), 3);
  cDIB canvas;
  ASSERT_TRUE(canvas.Create(20, 10, 24, 0xFFFFFF));
  e.PaintDC(canvas.hdc(), 1, 1, 100, 0);
  e.LoadGIF(2);
  e.PaintDC(canvas.hdc(), 10, 2, 4, 3);
  const ctest::Picture p = ctest::Shown(canvas);
  // Frame 0 at natural size covers x 1 to 8 and y 1 to 6, so (8, 6) is red and (8, 7) is the white
  // canvas. Frame 2 scaled to 4 x 3 covers x 10 to 13 and y 2 to 4.
  EXPECT_EQ(p.px[1 * 20 + 1], 0xFFFF0000u);   // frame 0 at (1,1), natural size 8 x 6
  EXPECT_EQ(p.px[6 * 20 + 8], 0xFFFF0000u);
  EXPECT_EQ(p.px[7 * 20 + 8], 0xFFFFFFFFu);
  EXPECT_EQ(p.px[2 * 20 + 10], 0xFF0000FFu);  // frame 2 scaled to 4 x 3 at (10,2)
  EXPECT_EQ(p.px[4 * 20 + 13], 0xFF0000FFu);
  EXPECT_EQ(p.px[5 * 20 + 13], 0xFFFFFFFFu);
  // Invert twice restores a 32-bit picture.
  cEXIF a;
  ASSERT_TRUE(a.Load(ctest::Fixture("pc_alpha.png"), nullptr));
  // A decoded picture drawn 1:1 or scaled onto an empty 32-bit image leaves
  // premultiplied pixels: 200,100,50 at alpha 127 gives 100,50,25.
  for (int32_t w : {0, 8}) {
    cDIB empty;
    ASSERT_TRUE(empty.Create(8, 2, 32));
    a.PaintDC(empty.hdc(), 0, 0, w, 0);
    EXPECT_EQ(ctest::Shown(empty).px[0], 0x7F643219u) << w;
    EXPECT_EQ(ctest::Shown(empty).px[3], 0x7F643219u) << w;
  }
  a.Invert();
  plat::ARGB c = 0;
  plat::GdipBitmapGetPixel(a.hImage(), 0, 0, &c);
  // Inverting flips each colour channel and keeps alpha: 255 - 200 = 0x37, 255 - 100 = 0x9B and
  // 255 - 50 = 0xCD.
  EXPECT_EQ(c, 0x7F379BCDu);
  a.Invert();
  plat::GdipBitmapGetPixel(a.hImage(), 0, 0, &c);
  EXPECT_EQ(c, 0x7FC86432u);
  // Decoded pictures as PNGs (LUMORA_LOOK names a folder to keep them in).
  if (const char* look = std::getenv("LUMORA_LOOK")) {
    for (const char* f : {"pc_cmyk.jpg", "pc_exif.jpg", "pc_lzw.tif", "pc_16.png"}) {
      cDIB d;
      ASSERT_TRUE(d.CreateFromFile(ctest::Fixture(f)));
      EXPECT_TRUE(mGDIpEx::SaveImageGDIP(d, std::string(look) + "/" + f + ".png", 4));
    }
    cDIB g;
    g.PicIndex = 2;
    ASSERT_TRUE(g.CreateFromFile(std::string(FUZZ_CORPUS) + "/fuzz_gif/dispose.gif"));
    EXPECT_TRUE(mGDIpEx::SaveImageGDIP(g, std::string(look) + "/dispose2.png", 4));
    EXPECT_TRUE(mGDIpEx::SaveImageGDIP(canvas, std::string(look) + "/paintdc.png", 4));
  }
}

TEST(LoadPictureFromHGlobal, TheCopyCommandsBlockBecomesAPictureAndIsReleasedOnce) {
  cDIB d;
  ASSERT_TRUE(d.Create(7, 3, 24, 0x3366CC));
  plat::HGLOBAL block;
  ASSERT_TRUE(d.SaveBMPtoMEM(block));
  const plat::HGLOBAL held = block;
  // The handle variable is cleared, and the block's size reading 0 shows that it was released.
  plat::rt::Picture p = mdlLoadPicFromArr::LoadPictureFromHGlobal(block, false);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->Type(), 1);
  EXPECT_EQ(p->PixelWidth(), 7);
  EXPECT_EQ(p->PixelHeight(), 3);
  EXPECT_FALSE(block);
  EXPECT_EQ(plat::GlobalSize(held), 0u);  // gone with the stream
  // Nothing for no block; bytes that are no picture give nothing and are released too.
  plat::HGLOBAL none;
  EXPECT_FALSE(mdlLoadPicFromArr::LoadPictureFromHGlobal(none, true));
  const uint8_t junk[] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  plat::HGLOBAL bad = plat::GlobalFromBytes(junk);
  const plat::HGLOBAL badHeld = bad;
  // Bytes that hold no picture give no picture, and their block is released and cleared just the
  // same.
  EXPECT_FALSE(mdlLoadPicFromArr::LoadPictureFromHGlobal(bad, false));
  EXPECT_FALSE(bad);
  EXPECT_EQ(plat::GlobalSize(badHeld), 0u);
}
