// The image properties dialog: uncompressed sizes and byte texts, file times
// in the user's time zone (hand-worked examples, for a UTC+8 user), the pages
// filled from a JPEG document with EXIF, a new image without a file, an
// empty file and an 8-bit grey image.
#include <fcntl.h>
#include <sys/stat.h>

#include <cstdlib>
#include <ctime>
#include <fstream>

#include "document/frmProp.h"
#include "tests/document/doc_fixture.h"

namespace doctest {
namespace {

FILETIME FromUnix(int64_t secs) {
  const uint64_t t = static_cast<uint64_t>(secs + 11644473600LL) * 10000000ULL;
  FILETIME f;
  f.dwLowDateTime = static_cast<DWORD>(t);
  f.dwHighDateTime = static_cast<DWORD>(t >> 32);
  return f;
}

class PropTest : public DocTest {
 protected:
  void SetUp() override {
    DocTest::SetUp();
    const char* tz = getenv("TZ");
    oldTz = tz ? tz : "";
    hadTz = tz != nullptr;
    setenv("TZ", "CST-8", 1);  // UTC+8
    tzset();
  }
  void TearDown() override {
    if (hadTz) setenv("TZ", oldTz.c_str(), 1);
    else unsetenv("TZ");
    tzset();
    DocTest::TearDown();
  }
  // The canvas shows `image`; the document is `fileName`.
  std::unique_ptr<frmProp> Open(const cDIB& image, const std::string& fileName) {
    HostForm& h = Host();
    h.qCanvas1.SetDIB(image, true);
    h.lastFilename = fileName;
    auto f = std::make_unique<frmProp>();
    f->Show();
    test::Pump();
    return f;
  }
  std::string oldTz;
  bool hadTz = false;
};

TEST_F(PropTest, UncompressedSizesAndTheirTexts) {
  const struct {
    int bits, w, h;
    int64_t bytes;
    const char* text;
  } cases[] = {{24, 640, 480, 921654, "900.05 KB"}, {8, 640, 480, 308278, "301.05 KB"}, {1, 7, 3, 74, "74.00 字节"},
               {32, 16, 16, 1078, "1.05 KB"}};
  for (const auto& c : cases) {
    EXPECT_EQ(frmProp::UncompressedSize(c.bits, c.w, c.h), c.bytes) << c.bits;
    EXPECT_EQ(mDIB::FormatByteSize(c.bytes), c.text) << c.bits;
  }
}

TEST_F(PropTest, FileTimesInTheUsersZone) {
  const struct {
    int64_t utc;
    const char* text;
  } cases[] = {
      {1230138309, "2008年12月25日,1:05:09"},  // 2008-12-24 17:05:09 UTC
      {1233433800, "2009年2月1日,4:30:00"},    // 2009-01-31 20:30:00 UTC, the last day of a month
      {1230767999, "2009年1月1日,7:59:59"},    // 2008-12-31 23:59:59 UTC: into the next year
  };
  for (const auto& c : cases) EXPECT_EQ(frmProp::FileTimeText(FromUnix(c.utc)), c.text) << c.utc;
}

TEST_F(PropTest, JpegDocumentWithExif) {
  const std::string path = Copy("pc_exif.jpg", "photo.jpg");
  const struct timespec times[2] = {{1230138309, 0}, {1230138309, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
  cDIB image;
  ASSERT_TRUE(image.CreateFromFile(path, false));
  auto f = Open(image, path);
  EXPECT_EQ(f->lblFileName.Text(), "photo.jpg");
  EXPECT_EQ(f->lblFilePath.Text(), root + "/");
  EXPECT_EQ(f->lblFileSize.Caption(), "479.00 字节");
  EXPECT_EQ(f->lblFileModifyTime.Text(), "2008年12月25日,1:05:09");
  EXPECT_FALSE(f->lblFileCreateTime.Text().empty());
  EXPECT_EQ(f->chkFileProp(0).Value(), 0);  // writable
  EXPECT_EQ(f->chkFileProp(1).Value(), 0);
  EXPECT_EQ(f->chkFileProp(2).Value(), 1);
  EXPECT_EQ(f->lblPicW.Caption(), "16 像素");
  EXPECT_EQ(f->lblPicH.Caption(), "16 像素");
  EXPECT_EQ(f->lblPicBit.Caption(), "24 位");
  EXPECT_EQ(f->lblColorTable.Caption(), "无");
  EXPECT_EQ(f->lblPicType.Caption(), "JPG");
  EXPECT_EQ(f->lblPicSize.Caption(), "822.00 字节");  // 54 + 48 x 16
  // Distinct colours as ImageMagick counts them in the same decode.
  FILE* p = popen(("identify -format %k '" + path + "'").c_str(), "r");
  char buf[32] = {};
  ASSERT_TRUE(p && fgets(buf, sizeof buf, p));
  pclose(p);
  EXPECT_EQ(f->lblColorUsed.Caption(), std::string(buf) + " 种");
  EXPECT_TRUE(f->QTab1.TabVisible(2));
  // EXIF page: 图像 with entries 0..10, 相机 with 11..31; the make from the file.
  ASSERT_EQ(f->QTreeList1.NodeCount(), 2);
  EXPECT_EQ(f->QTreeList1.NodeEntries(0).Count(), 11);
  EXPECT_EQ(f->QTreeList1.NodeEntries(1).Count(), 21);
  cDIB withExif;
  ASSERT_TRUE(withExif.CreateFromFile(path, true));
  EXPECT_EQ(withExif.EXIF_INFO(1), "Lumora Test");
  f->QTab1.TabCurrentIndex(2);
  test::Pump();
  formtest::FormDriver::Capture(f->hWnd(), "properties_exif.png");
  f->QTab1.TabCurrentIndex(1);
  test::Pump();
  formtest::FormDriver::Capture(f->hWnd(), "properties_image.png");
  f->QTab1.TabCurrentIndex(0);
  test::Pump();
  formtest::FormDriver::Capture(f->hWnd(), "properties_file.png");
  test::Click(f->cmdOK.hWnd(), 4, 4);
  EXPECT_FALSE(f->IsLoaded());
}

TEST_F(PropTest, ExifThumbnailNodeAndAnAbsentDate) {
  // A JPEG whose EXIF block holds a 160 x 120 thumbnail and no DateTime.
  const std::string main = root + "/main.jpg", thumb = root + "/thumb.jpg", path = root + "/thumbed.jpg";
  const std::string make = "convert -size 64x48 gradient:red-blue -quality 90 '" + main + "' && convert -seed 3 " +
                           "-size 160x120 plasma:fractal -quality 90 '" + thumb + "' && python3 '" CODEC_FIXTURES +
                           "/../add_exif_thumbnail.py' '" + main + "' '" + thumb + "' '" + path + "'";
  ASSERT_EQ(std::system(make.c_str()), 0) << make;
  cDIB image;
  ASSERT_TRUE(image.CreateFromFile(path, false));
  EXPECT_FALSE(image.EXIF_ThumbPic());  // not read without the EXIF
  auto f = Open(image, path);
  ASSERT_EQ(f->QTreeList1.NodeCount(), 3);
  EXPECT_EQ(f->QTreeList1.NodeEntries(0).Item(2).ToString(), "厂商|Lumora Test");
  EXPECT_EQ(f->QTreeList1.NodeEntries(0).Item(9).ToString(), "日期|");  // no tag, no date
  ASSERT_EQ(f->QTreeList1.NodeEntries(2).Count(), 1);
  // The thumbnail as the file holds it: 160 x 120.
  cDIB withExif;
  ASSERT_TRUE(withExif.CreateFromFile(path, true));
  EXPECT_EQ(withExif.EXIF_INFO(8), "");
  const std::shared_ptr<OlePicture>& pic = withExif.EXIF_ThumbPic();
  ASSERT_TRUE(pic);
  EXPECT_EQ(HimetricToPixels(pic->Width()), 160);
  EXPECT_EQ(HimetricToPixels(pic->Height()), 120);
  // Another load drops it.
  ASSERT_TRUE(withExif.CreateFromFile(main, true));
  EXPECT_FALSE(withExif.EXIF_ThumbPic());
  // The two text nodes folded by their glyphs, as a user would: the
  // thumbnail node shows with its picture.
  f->QTab1.TabCurrentIndex(2);
  test::Pump();
  for (int node : {0, 1}) {
    const RECT g = f->QTreeList1.GlyphRect(node);
    test::Click(f->QTreeList1.picMain.hWnd(), g.left + 4, g.top + 4);
    test::Pump();
    EXPECT_TRUE(f->QTreeList1.NodeClosed(node));
  }
  formtest::FormDriver::Capture(f->hWnd(), "properties_thumbnail.png");
  test::Click(f->cmdOK.hWnd(), 4, 4);
}

TEST_F(PropTest, NewImageEmptyFileAndGreyImage) {
  cDIB grey;
  ASSERT_TRUE(grey.Create(4, 4, 24, 0x808080));
  ASSERT_TRUE(grey.ChangeColorMode(2, 0, 0, 0));
  ASSERT_EQ(grey.ColorBit(), 8);
  grey.picType(1);
  auto f = Open(grey, "新建");
  // A name without a folder: the name as it stands, no folder, and no file
  // facts since there is no such file.
  EXPECT_EQ(f->lblFileName.Text(), "新建");
  EXPECT_EQ(f->lblFilePath.Text(), "");
  EXPECT_EQ(f->lblFileSize.Caption(), "");
  EXPECT_EQ(f->lblFileModifyTime.Text(), "");
  EXPECT_EQ(f->chkFileProp(2).Value(), 0);
  EXPECT_FALSE(f->QTab1.TabVisible(2));
  EXPECT_EQ(f->lblPicBit.Caption(), "8 位");
  EXPECT_EQ(f->lblColorTable.Caption(), std::to_string(grey.PAL.Count()) + " 色");
  EXPECT_EQ(f->lblColorUsed.Caption(), "1 种");
  rt::Unload(*f);

  const std::string empty = root + "/empty.bmp";
  std::ofstream(empty).close();
  auto g = Open(grey, empty);
  EXPECT_EQ(g->lblFileName.Text(), "empty.bmp");
  EXPECT_EQ(g->lblFileSize.Caption(), "0.00 字节");
}

}  // namespace
}  // namespace doctest
