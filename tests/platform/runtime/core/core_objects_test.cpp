// Err and Resume, Collection, StdFont, the event log, pictures from files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>

#include "fuzz/hostile_files.h"
#include "platform/gdi/gdi.h"
#include "platform/base/vbmath.h"
#include "platform/runtime/core/collection.h"
#include "platform/runtime/core/err.h"
#include "platform/runtime/core/picture_codec.h"
#include "platform/runtime/core/stdfont.h"
#include "platform/runtime/core/stdpicture.h"
#include "tests/support/base/error_of.h"

using namespace plat;
using namespace plat::rt;
using testsupport::ErrorOf;

namespace {

TEST(RuntimeErr, RaiseCarriesNumberSourceAndStandardTextAndResumeKeepsIt) {
  try {
    Err().Raise(380);
    FAIL();
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.Number, 380);
    EXPECT_EQ(e.Source, App().EXEName());
    EXPECT_EQ(e.Description, "无效的属性值");
  }
  Err().Clear();
  EXPECT_FALSE(Resume([] { Err().Raise(static_cast<int32_t>(0x80040201u), "CLongScroll", "Client object must be a scrollbar."); }));
  EXPECT_EQ(Err().Number, static_cast<int32_t>(0x80040201u));
  EXPECT_EQ(Err().Source, "CLongScroll");
  EXPECT_TRUE(Resume([] {}));
  Err().Clear();
  EXPECT_EQ(Err().Number, 0);
}

TEST(RuntimeCollection, KeysIndexesAndTheirErrors) {
  Collection c;
  c.Add(Variant(int32_t(1)), "one");
  c.Add(Variant(int32_t(3)), "Three");
  c.Add(Variant(int32_t(2)), "", 2);  // before item 2
  EXPECT_EQ(c.Count(), 3);
  EXPECT_EQ(c.Item(2).ToLong(), 2);
  EXPECT_EQ(c.Item("THREE").ToLong(), 3);
  EXPECT_EQ(ErrorOf([&] { c.Add(Variant(int32_t(9)), "ONE"); }), 457);
  EXPECT_EQ(ErrorOf([&] { c.Item(4); }), 9);
  EXPECT_EQ(ErrorOf([&] { c.Item(0); }), 9);
  EXPECT_EQ(ErrorOf([&] { c.Item("none"); }), 5);
  c.Remove("one");
  EXPECT_EQ(c.Item(1).ToLong(), 2);
  EXPECT_EQ(ErrorOf([&] { c.Remove(3); }), 9);
}

TEST(RuntimeStdFont, ChangesInPlaceReachHoldersAndTheGdiHeightIsRounded) {
  auto f = StdFont::New();
  std::vector<std::string> seen;
  int token = f->Subscribe([&](const std::string& n) { seen.push_back(n); });
  f->Bold(true);
  f->Size(10.5);
  EXPECT_EQ(f->Weight(), 700);
  EXPECT_EQ(seen, (std::vector<std::string>{"Weight", "Size"}));
  f->Unsubscribe(token);
  f->Italic(true);
  EXPECT_EQ(seen.size(), 2u);
  // 10.5 pt x 96 / 72 = 14 px; 9 pt = 12 px.
  HFONT h = f->CreateHFont();
  LOGFONT lf;
  GetObject(h, sizeof lf, &lf);
  EXPECT_EQ(lf.lfHeight, -14);
  EXPECT_EQ(lf.lfWeight, 700);
  DeleteObject(h);
}

TEST(RuntimeEventLog, OneTabSeparatedLinePerEventInAPrivateFile) {
  std::string dir = testing::TempDir() + "lumora_events_" + std::to_string(getpid());
  std::string path = dir + "/sub/events.log";
  setenv("LUMORA_EVENT_LOG", path.c_str(), 1);
  App().LogEvent("cSubclass.Hook: 失败\r\nline", 1);
  App().LogEvent("ok");
  unsetenv("LUMORA_EVENT_LOG");
  std::ifstream in(path);
  std::string a, b;
  std::getline(in, a);
  std::getline(in, b);
  ASSERT_GT(a.size(), 20u);
  EXPECT_EQ(a.substr(19), "\t错误\t" + App().EXEName() + "\t1\tcSubclass.Hook: 失败  line");
  EXPECT_EQ(b.substr(19), "\t信息\t" + App().EXEName() + "\t1\tok");
  struct stat st;
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  std::filesystem::remove_all(dir);
}

std::string WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) {
  std::string p = testing::TempDir() + name;
  std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return p;
}

// A BMP file of a 4 x 2 RLE8 picture: palette 0 black, 1 red, 2 blue.
std::vector<uint8_t> Rle8Bmp() {
  std::vector<uint8_t> dib = {40, 0, 0, 0, 4, 0, 0, 0, 2, 0, 0, 0, 1, 0, 8, 0, 1, 0, 0, 0,
                              0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0};
  uint8_t pal[12] = {0, 0, 0, 0, 0, 0, 255, 0, 255, 0, 0, 0};
  dib.insert(dib.end(), pal, pal + 12);
  // Bottom row: 4 red; end of line; top row: 1 blue, then the absolute run
  // (blue, red, blue) padded to a word; end of bitmap.
  uint8_t rle[] = {4, 1, 0, 0, 1, 2, 0, 3, 2, 1, 2, 0, 0, 1};
  dib.insert(dib.end(), rle, rle + sizeof rle);
  std::vector<uint8_t> f = {'B', 'M'};
  uint32_t size = static_cast<uint32_t>(14 + dib.size());
  for (int i = 0; i < 4; ++i) f.push_back(static_cast<uint8_t>(size >> (8 * i)));
  f.insert(f.end(), {0, 0, 0, 0, 54 + 12, 0, 0, 0});
  f.insert(f.end(), dib.begin(), dib.end());
  return f;
}

TEST(RuntimeLoadPicture, DecodesBmpWithRleAndRaisesItsErrors) {
  auto p = LoadPicture(WriteFile("rle8.bmp", Rle8Bmp()));
  ASSERT_EQ(p->Type(), 1);
  EXPECT_EQ(p->PixelWidth(), 4);
  EXPECT_EQ(p->PixelHeight(), 2);
  EXPECT_EQ(p->Width(), MulDiv(4, 2540, 96));
  HDC dc = CreateCompatibleDC(HDC());
  HGDIOBJ old = SelectObject(dc, HBITMAP(p->Handle()));
  EXPECT_EQ(GetPixel(dc, 0, 1), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(dc, 3, 1), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0, 0, 255));
  EXPECT_EQ(GetPixel(dc, 2, 0), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(dc, 3, 0), RGB(0, 0, 255));
  SelectObject(dc, old);
  DeleteDC(dc);
  EXPECT_EQ(LoadPicture("")->Type(), 0);
  EXPECT_EQ(ErrorOf([] { LoadPicture("/nonexistent/x.bmp"); }), 53);
  EXPECT_EQ(ErrorOf([] { LoadPicture(WriteFile("junk.bmp", {'B', 'M', 1, 2, 3})); }), 481);
  EXPECT_EQ(ErrorOf([] { LoadPicture(WriteFile("meta.wmf", {0xD7, 0xCD, 0xC6, 0x9A, 0, 0})); }), 481);
  // Run-length data that ends before the end of the bitmap and the last row
  // is cut short: refused, as rows whose data is missing are.
  std::vector<uint8_t> cut = Rle8Bmp();
  cut.resize(cut.size() - 10);
  EXPECT_EQ(ErrorOf([&] { LoadPicture(WriteFile("cut.bmp", cut)); }), 481);
}

TEST(RuntimeLoadPicture, IconsKeepTheirMaskAndCursorsTheirHotSpot) {
  // A 2 x 2 cursor, 24 bits, hot spot (1, 0); AND mask makes (0, 0) transparent.
  std::vector<uint8_t> f = {0, 0, 2, 0, 1, 0, 2, 2, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 22, 0, 0, 0};
  std::vector<uint8_t> img = {40, 0, 0, 0, 2, 0, 0, 0, 4, 0, 0, 0, 1, 0, 24, 0};
  img.resize(40, 0);
  // Colour rows bottom-up, padded to 8 bytes: bottom row green, top row white.
  uint8_t rows[] = {0, 255, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255, 255, 255, 0, 0};
  img.insert(img.end(), rows, rows + sizeof rows);
  uint8_t mask[] = {0, 0, 0, 0, 0x80, 0, 0, 0};  // top row: first pixel transparent
  img.insert(img.end(), mask, mask + sizeof mask);
  uint32_t size = static_cast<uint32_t>(img.size());
  for (int i = 0; i < 4; ++i) f[14 + i] = static_cast<uint8_t>(size >> (8 * i));
  f.insert(f.end(), img.begin(), img.end());
  auto p = LoadPicture(WriteFile("c.cur", f));
  ASSERT_EQ(p->Type(), 3);
  ICONINFO ii;
  ASSERT_TRUE(GetIconInfo(HICON(p->Handle()), &ii));
  EXPECT_FALSE(ii.fIcon);
  EXPECT_EQ(ii.xHotspot, 1u);
  EXPECT_EQ(ii.yHotspot, 0u);
  HDC dc = CreateCompatibleDC(HDC());
  HGDIOBJ old = SelectObject(dc, ii.hbmMask);
  EXPECT_NE(GetPixel(dc, 0, 0), RGB(0, 0, 0));  // transparent
  EXPECT_EQ(GetPixel(dc, 1, 0), RGB(0, 0, 0));
  SelectObject(dc, ii.hbmColor);
  EXPECT_EQ(GetPixel(dc, 0, 1), RGB(0, 255, 0));
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(ii.hbmMask);
  DeleteObject(ii.hbmColor);
}

}  // namespace

namespace {

// GIF, JPEG and TIFF files written by ImageMagick decode through the codec back ends.
TEST(RuntimeLoadPicture, GifJpegAndTiffFromAnOutsideTool) {
  if (std::system("command -v convert >/dev/null 2>&1") != 0) GTEST_SKIP() << "ImageMagick is not installed";
  std::string dir = testing::TempDir();
  struct Case {
    const char* name;
    int tolerance;
  } cases[] = {{"pic.gif", 0}, {"pic.jpg", 8}, {"pic.tif", 0}};
  for (const Case& c : cases) {
    std::string path = dir + std::to_string(getpid()) + c.name;
    std::string cmd = "convert -size 6x4 'xc:rgb(200,40,10)' " + path;
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    auto p = LoadPicture(path);
    ASSERT_EQ(p->Type(), 1) << c.name;
    EXPECT_EQ(p->PixelWidth(), 6);
    EXPECT_EQ(p->PixelHeight(), 4);
    HDC dc = CreateCompatibleDC(HDC());
    HGDIOBJ old = SelectObject(dc, HBITMAP(p->Handle()));
    COLORREF px = GetPixel(dc, 3, 2);
    EXPECT_LE(std::abs(static_cast<int>(GetRValue(px)) - 200), c.tolerance) << c.name;
    EXPECT_LE(std::abs(static_cast<int>(GetGValue(px)) - 40), c.tolerance) << c.name;
    EXPECT_LE(std::abs(static_cast<int>(GetBValue(px)) - 10), c.tolerance) << c.name;
    SelectObject(dc, old);
    DeleteDC(dc);
    std::remove(path.c_str());
  }
}

}  // namespace

namespace {

// The load of a small picture decodes a picture of each kind up to its bound
// and refuses one a pixel beyond it, which the load of any size decodes.
TEST(RuntimeLoadPicture, SmallPictureLoadRefusesFromTheHeadersWhatIsBeyondItsBound) {
  using hostile::Bytes;
  // An icon's packed DIB: a 24-bit bitmap file of twice the rows, without its
  // file header (the mask's rows are the colour rows' second half).
  auto icon = [](int32_t w, int32_t h) {
    const Bytes bmp = hostile::Bmp(w, 2 * h, 24, 0, Bytes(static_cast<size_t>(2 * h) * ((w * 3 + 3) & ~3), 0x40));
    return hostile::Ico(Bytes(bmp.begin() + 14, bmp.end()));
  };
  auto bmp = [](int32_t w, int32_t h) {
    return hostile::Bmp(w, h, 24, 0, Bytes(static_cast<size_t>(h) * ((w * 3 + 3) & ~3), 0x40));
  };
  const struct {
    const char* what;
    Bytes at, beyond;  // 8 x 8; one side 9
    int type;          // the picture's type
  } cases[] = {
      {"BMP", bmp(8, 8), bmp(8, 9), 1},
      {"ICO", icon(8, 8), icon(9, 8), 3},
      {"PNG", hostile::PngZeros(8, 8, 8), hostile::PngZeros(9, 8, 8), 1},
      {"GIF", hostile::GifScreen(8, 8), hostile::GifScreen(8, 9), 1},
      {"TIFF", hostile::Tiff(8, 8, 1, 1, 0, 0, 64), hostile::Tiff(9, 8, 1, 1, 0, 0, 72), 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Picture p = LoadPictureFromBytes(c.at, 8);
    EXPECT_EQ(p->Type(), c.type);
    EXPECT_EQ(p->PixelWidth(), 8);
    EXPECT_EQ(p->PixelHeight(), 8);
    EXPECT_EQ(LoadPictureFromBytes(c.beyond)->Type(), c.type);
    EXPECT_EQ(ErrorOf([&] { LoadPictureFromBytes(c.beyond, 8); }), 481);
  }
  // Bytes whose headers tell no size.
  EXPECT_EQ(ErrorOf([] { LoadPictureFromBytes(Bytes{'B', 'M', 1, 2, 3}, 8); }), 481);
  EXPECT_EQ(ErrorOf([] { LoadPictureFromBytes(Bytes{0xFF, 0xD8, 0xFF, 0xD9}, 8); }), 481);
}

}  // namespace

namespace {

// For each format whose headers can repeat or contradict a size, a file that
// does (written beside the test program): the size the headers declare is the
// size the decoder reads, or both refuse the file. The sizes read are those
// outside readers take: libtiff the first of repeated tags, LONG8 values too
// (ImageMagick's identify: 2000 x 2000), libpng refuses a second IHDR
// (pngfix: "IHDR: out of place"), libjpeg a second frame header (djpeg: "two
// SOF markers"), a GIF is its screen (identify: page 16 x 16), an icon's size
// is its bitmap's, whatever its directory says.
TEST(RuntimeLoadPicture, DeclaredSizeIsTheSizeTheDecoderReads) {
  using hostile::Bytes;
  const Bytes dib40x30 = [] {
    const Bytes bmp = hostile::Bmp(40, 60, 24, 0, Bytes(60 * 120, 0x40));
    return Bytes(bmp.begin() + 14, bmp.end());
  }();
  const struct {
    const char* name;
    Bytes file;
    int w, h;                      // read; 0 x 0 refused
    int64_t declaredW, declaredH;  // 0 x 0 refused
  } cases[] = {
      {"tiff_sizes_twice.tif", hostile::TiffRepeatedSize(2000, 2000, 16, 16), 2000, 2000, 2000, 2000},
      {"tiff_sizes_twice_long8.tif", hostile::TiffRepeatedSize(2000, 2000, 16, 16, true), 2000, 2000, 2000, 2000},
      {"png_ihdr_twice.png", hostile::PngTwoHeaders(2000, 2000, 16, 16), 0, 0, 0, 0},
      {"jpeg_sof_twice.jpg", hostile::JpegFlat(16, 16, 2000, 2000), 0, 0, 0, 0},
      {"bmp_core_header.bmp", hostile::BmpCore(16, 16), 0, 0, 0, 0},
      {"bmp_width_below_0.bmp", hostile::Bmp(-40, 30, 24, 0, Bytes(30 * 120, 0x40)), 0, 0, 0, 0},
      {"ico_directory_256_dib_40x30.ico", hostile::Ico(dib40x30), 40, 30, 40, 30},
      // The frame's rows are read whole, beyond the screen too.
      {"gif_screen_16_frame_40x30.gif", hostile::GifFrame(16, 16, 40, 30), 16, 16, 40, 30},
  };
  const std::filesystem::path dir = std::filesystem::canonical("/proc/self/exe").parent_path() / "declared_size";
  std::filesystem::create_directories(dir);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = (dir / c.name).string();
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(c.file.data()), static_cast<std::streamsize>(c.file.size()));
    int64_t w = 0, h = 0;
    EXPECT_EQ(codec::DeclaredSize(c.file, w, h), c.declaredW != 0);
    if (c.declaredW) {
      EXPECT_EQ(w, c.declaredW);
      EXPECT_EQ(h, c.declaredH);
    }
    if (c.w) {
      const Picture p = LoadPicture(path);
      EXPECT_EQ(p->PixelWidth(), c.w);
      EXPECT_EQ(p->PixelHeight(), c.h);
    } else {
      EXPECT_EQ(ErrorOf([&] { LoadPicture(path); }), 481);
    }
  }
  // As a thumbnail: refused from its first size.
  EXPECT_EQ(ErrorOf([] { LoadPictureFromBytes(hostile::TiffRepeatedSize(2000, 2000, 16, 16), 1024); }), 481);
}

}  // namespace
