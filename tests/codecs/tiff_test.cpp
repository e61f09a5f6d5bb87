// TIFF through the platform codecs: rows as stored on every path (the
// orientation tag is not applied), 16-bit samples rounded to 8 bits, alpha
// straight, and the EXIF items of the page.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>

#include "codecs/cEXIF.h"
#include "image/cDIB.h"
#include "tests/codecs/codec_test_util.h"

namespace {

bool Convert(const std::string& args) {
  return std::system(("convert " + args + " 2>/dev/null").c_str()) == 0;
}

// A 16-bit binary PNM (P5 grey or P6 RGB) of one row.
std::string Pnm16(const std::string& name, bool rgb, const std::vector<uint16_t>& samples) {
  const std::string p = ctest::TempPath(name);
  std::ofstream out(p, std::ios::binary);
  const size_t w = samples.size() / (rgb ? 3 : 1);
  out << (rgb ? "P6\n" : "P5\n") << w << " 1\n65535\n";
  for (uint16_t v : samples) out.put(static_cast<char>(v >> 8)).put(static_cast<char>(v & 0xFF));
  return p;
}

// Gives the first IFD of a TIFF (either byte order) the tag Make and an EXIF
// IFD with ExposureTime 10/2500, FNumber 28/10 and FocalLength 180/10: the
// IFD is written again at the end of the file, its old entries kept.
bool AddExif(const std::string& path) {
  ctest::Bytes b = ctest::ReadFile(path);
  if (b.size() < 8) return false;
  const bool big = b[0] == 'M';
  auto get = [&](size_t at, int n) {
    uint32_t v = 0;
    for (int i = 0; i < n; ++i) v |= static_cast<uint32_t>(b[at + (big ? n - 1 - i : i)]) << (8 * i);
    return v;
  };
  auto put = [&](ctest::Bytes& o, uint32_t v, int n) {
    for (int i = 0; i < n; ++i) o.push_back(static_cast<uint8_t>(v >> (8 * (big ? n - 1 - i : i))));
  };
  struct Entry {
    uint32_t tag, type, count;
    ctest::Bytes value;  // in the file's byte order; 4 bytes or the data
  };
  auto rational = [&](uint32_t n, uint32_t d) {
    ctest::Bytes v;
    put(v, n, 4), put(v, d, 4);
    return v;
  };
  const uint32_t ifd0 = get(4, 4), n = get(ifd0, 2);
  std::vector<Entry> first;
  for (uint32_t i = 0; i < n; ++i) {
    const size_t e = ifd0 + 2 + 12 * i;
    if (get(e, 2) != 271) first.push_back({get(e, 2), get(e + 2, 2), get(e + 4, 4), ctest::Bytes(&b[e + 8], &b[e + 12])});
  }
  const uint32_t next = get(ifd0 + 2 + 12 * n, 4);
  const std::string make = "Lumora Test";
  first.push_back({271, 2, static_cast<uint32_t>(make.size() + 1), ctest::Bytes(make.begin(), make.end())});
  first.back().value.push_back(0);
  std::vector<Entry> exif = {{0x829A, 5, 1, rational(10, 2500)}, {0x829D, 5, 1, rational(28, 10)},
                             {0x920A, 5, 1, rational(180, 10)}};
  // Writes an IFD at the (even) end of b; entries sorted by tag.
  auto write = [&](std::vector<Entry> entries, uint32_t nextIfd) {
    if (b.size() & 1) b.push_back(0);
    std::sort(entries.begin(), entries.end(), [](const Entry& x, const Entry& y) { return x.tag < y.tag; });
    const uint32_t at = static_cast<uint32_t>(b.size());
    uint32_t data = at + 2 + 12 * static_cast<uint32_t>(entries.size()) + 4;
    ctest::Bytes head, area;
    put(head, static_cast<uint32_t>(entries.size()), 2);
    for (const Entry& x : entries) {
      put(head, x.tag, 2), put(head, x.type, 2), put(head, x.count, 4);
      if (x.value.size() == 4 && !(x.type == 2 && x.count > 4)) {
        head.insert(head.end(), x.value.begin(), x.value.end());
      } else {
        put(head, data + static_cast<uint32_t>(area.size()), 4);
        area.insert(area.end(), x.value.begin(), x.value.end());
        if (area.size() & 1) area.push_back(0);
      }
    }
    put(head, nextIfd, 4);
    b.insert(b.end(), head.begin(), head.end());
    b.insert(b.end(), area.begin(), area.end());
    return at;
  };
  const uint32_t exifAt = write(exif, 0);
  ctest::Bytes pointer;
  put(pointer, exifAt, 4);
  first.push_back({0x8769, 4, 1, pointer});
  const uint32_t newFirst = write(first, next);
  ctest::Bytes head;
  put(head, newFirst, 4);
  std::copy(head.begin(), head.end(), b.begin() + 4);
  return ctest::WriteFile(path, b);
}

uint32_t Grey(uint32_t v) { return 0xFF000000u | v << 16 | v << 8 | v; }

class Tiff : public testing::Test {
 protected:
  void SetUp() override {
    if (!ctest::HaveImageMagick()) GTEST_SKIP() << "ImageMagick not available";
  }
};

}  // namespace

TEST_F(Tiff, RowsAsStoredWhateverTheOrientationOnEveryPath) {
  // A 5 x 4 picture whose corners differ, written once without orientation
  // and once tagged bottom-left and right-top: ImageMagick stores the same
  // rows and only tags them. Every tagged file loads as the untagged one.
  const std::string src = ctest::TempPath("orient_src.png");
  ASSERT_TRUE(Convert("-size 5x4 gradient:white-black -fill red -draw 'point 0,0' -fill blue -draw 'point 4,3' '" + src +
                      "'"));
  const struct {
    const char* what;
    const char* args;
    int bits;  // 0: indexed, 8 bits or fewer
  } cases[] = {
      {"RGB", "-type TrueColor", 24},
      {"RGB, JPEG-compressed YCbCr", "-type TrueColor -compress jpeg -quality 100", 24},
      {"grey", "-type Grayscale", 8},
      {"palette", "-type Palette", 0},
      {"bilevel", "-type Bilevel -depth 1", 1},
      {"RGB with alpha", "-type TrueColorAlpha", 32},
  };
  for (const auto& c : cases) {
    const std::string plain = ctest::TempPath("plain.tif");
    ASSERT_TRUE(Convert("'" + src + "' " + c.args + " '" + plain + "'")) << c.what;
    cDIB stored;
    ASSERT_TRUE(stored.CreateFromFile(plain)) << c.what;
    if (c.bits) EXPECT_EQ(stored.ColorBit(), c.bits) << c.what;
    else EXPECT_LE(stored.ColorBit(), 8) << c.what;
    const int tolerance = std::string(c.args).find("jpeg") != std::string::npos ? 3 : 0;
    EXPECT_LE(ctest::MaxDiff(ctest::Shown(stored), ctest::ImDecode(plain, c.bits == 32)), tolerance) << c.what;
    for (const char* orient : {"BottomLeft", "RightTop"}) {
      const std::string tif = ctest::TempPath("orient.tif");
      ASSERT_TRUE(Convert("'" + src + "' " + c.args + " -orient " + orient + " '" + tif + "'")) << c.what;
      cDIB d;
      ASSERT_TRUE(d.CreateFromFile(tif)) << c.what << ' ' << orient;
      EXPECT_EQ(d.ColorBit(), stored.ColorBit()) << c.what << ' ' << orient;
      EXPECT_EQ(ctest::Shown(d), ctest::Shown(stored)) << c.what << ' ' << orient;
    }
  }
}

TEST_F(Tiff, SixteenBitSamplesAreRounded) {
  // v x 255 / 65535 to the nearest: 255 gives 1 (its high byte 0), 65280
  // gives 254 (high byte 255), 32896 gives 128, 65535 gives 255.
  const std::vector<uint16_t> grey = {255, 65280, 32896, 65535};
  const std::vector<uint32_t> greyWant = {Grey(1), Grey(254), Grey(128), Grey(255)};
  const std::vector<uint16_t> rgb = {255, 65280, 32896, 0, 65535, 383};
  const std::vector<uint32_t> rgbWant = {0xFF01FE80u, 0xFF00FF01u};
  const struct {
    const char* what;
    std::string args;
    int bits;
    std::vector<uint32_t> want;
  } cases[] = {
      {"grey", "'" + Pnm16("g16.pgm", false, grey) + "' -depth 16", 8, greyWant},
      {"grey, tiled", "'" + Pnm16("g16t.pgm", false, grey) + "' -depth 16 -define tiff:tile-geometry=16x16", 8,
       greyWant},
      {"RGB", "'" + Pnm16("c16.ppm", true, rgb) + "' -depth 16", 24, rgbWant},
      {"RGB, LZW", "'" + Pnm16("c16l.ppm", true, rgb) + "' -depth 16 -compress lzw", 24, rgbWant},
      {"RGB with opaque alpha", "'" + Pnm16("c16a.ppm", true, rgb) + "' -depth 16 -alpha opaque", 32, rgbWant},
  };
  for (const auto& c : cases) {
    const std::string tif = ctest::TempPath("s16.tif");
    ASSERT_TRUE(Convert(c.args + " '" + tif + "'")) << c.what;
    cDIB d;
    ASSERT_TRUE(d.CreateFromFile(tif)) << c.what;
    EXPECT_EQ(d.ColorBit(), c.bits) << c.what;
    EXPECT_EQ(ctest::Shown(d).px, c.want) << c.what;
  }
}

TEST_F(Tiff, ExifOfThePageIsRead) {
  const std::string tif = ctest::TempPath("exif.tif");
  ASSERT_TRUE(Convert("'" + ctest::Fixture("pc_lzw.tif") + "' '" + tif + "'"));
  ASSERT_TRUE(AddExif(tif));
  ASSERT_EQ(ctest::ImDecode(tif), ctest::ImDecode(ctest::Fixture("pc_lzw.tif")));  // still the same picture
  cEXIF e;
  ASSERT_TRUE(e.Load(tif, nullptr));
  EXPECT_EQ(e.FileType(), 6);
  EXPECT_EQ(e.EXIF_Make(), "Lumora Test");
  EXPECT_EQ(e.EXIF_FNumber(true), "2.8");         // 28/10
  EXPECT_EQ(e.EXIF_ExposureTime(false), "1/250");  // 10/2500
  EXPECT_EQ(e.EXIF_FocalLength(), "18 mm");        // 180/10
  // Big-endian files too.
  const std::string mm = ctest::TempPath("exif_mm.tif");
  ASSERT_TRUE(Convert("'" + ctest::Fixture("pc_lzw.tif") + "' -endian MSB '" + mm + "'"));
  ASSERT_TRUE(AddExif(mm));
  cEXIF b;
  ASSERT_TRUE(b.Load(mm, nullptr));
  EXPECT_EQ(b.EXIF_Make(), "Lumora Test");
  EXPECT_EQ(b.EXIF_FNumber(true), "2.8");
  // A TIFF without EXIF has none of these.
  cEXIF plain;
  ASSERT_TRUE(plain.Load(ctest::Fixture("pc_lzw.tif"), nullptr));
  EXPECT_EQ(plain.EXIF_FNumber(true), "");
}

TEST_F(Tiff, HalfFloatsAndCmykWithAlphaReadAsImageMagickReadsThem) {
  // A picture with every level of red, green and alpha, written by
  // ImageMagick as half floats (its 16-bit floating-point samples) and as
  // CMYK with an alpha sample.
  const std::string src = ctest::TempPath("rgba_src.png");
  ASSERT_TRUE(Convert("-size 64x48 gradient:red-blue \\( -size 64x48 gradient:white-black \\) -alpha off "
                      "-compose copy_opacity -composite '" + src + "'"));
  const std::string half = "-define quantum:format=floating-point -depth 16 -compress zip";
  const struct {
    const char* what;
    std::string args;
    int bits;
  } cases[] = {
      {"half floats, RGB", "-alpha off " + half, 24},
      {"half floats, RGB with alpha", half, 32},
      {"half floats, grey", "-alpha off -colorspace gray " + half, 8},
      {"CMYK with alpha, 8 bits", "-depth 8 -colorspace CMYK", 32},
      {"CMYK with alpha, 16 bits", "-depth 16 -colorspace CMYK", 32},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string tif = ctest::TempPath("hc.tif");
    ASSERT_TRUE(Convert("'" + src + "' " + c.args + " '" + tif + "'"));
    cDIB d;
    ASSERT_TRUE(d.CreateFromFile(tif));
    EXPECT_EQ(d.ColorBit(), c.bits);
    EXPECT_LE(ctest::MaxDiff(ctest::Shown(d), ctest::ImDecode(tif, c.bits == 32)), 1);
  }
  // Other floating-point samples are refused, not read as another picture.
  const std::string f32 = ctest::TempPath("f32.tif");
  ASSERT_TRUE(Convert("'" + src + "' -define quantum:format=floating-point -depth 32 -compress zip '" + f32 + "'"));
  cDIB d;
  EXPECT_FALSE(d.CreateFromFile(f32));
}
