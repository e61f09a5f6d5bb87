// The BMP readers: files ImageMagick wrote, hand-made files for every depth
// and rule, and damaged files, which leave the image as it was.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "image/cDIB.h"
#include "platform/kernel/files.h"
#include "tests/codecs/codec_test_util.h"
#include "tests/support/image/dib_fixtures.h"

using ctest::Bmp;
using ctest::Bytes;

namespace {

// Writes the bytes to a fresh temporary file and reads it back with LoadBMP, returning its result:
// the file's depth, or 0 when the file is refused. The static counter gives each call its own name
// (r1.bmp, r2.bmp, ...), so no load reads a file another call wrote.
int32_t Load(cDIB& d, const Bytes& file) {
  static int n = 0;
  const std::string p = ctest::TempPath("r" + std::to_string(++n) + ".bmp");
  ctest::WriteFile(p, file);
  return d.LoadBMP(p);
}

// A 2 x 2 24-bit picture as a file (rows bottom first, 8 bytes each).
Bmp Small24() {
  Bmp b;
  b.w = 2, b.h = 2;
  // Pixels are stored blue, green, red, and the second stored row is the top one, so the top row
  // reads 0x090807 and 0x0C0B0A.
  b.pixels = {1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0};
  return b;
}

// An image holding a known picture, to check that a refused file leaves it.
struct Before {
  cDIB d;
  Before() {
    // Three columns of 8-bit indices with a three-entry palette, plus PixelBit 8 and BMP16Mode 2:
    // ExpectUnchanged checks each of these, so a refused load that touched any field would show.
    imgtest::MakeImage(d, 3, 2, 8, {0, 1, 2, 2, 1, 0}, {0x102030, 0x405060, 0x708090});
    d.PixelBit(8);
    d.BMP16Mode = 2;
  }
  void ExpectUnchanged(const std::string& what) {
    SCOPED_TRACE(what);
    EXPECT_EQ(d.Width(), 3);
    EXPECT_EQ(d.ColorBit(), 8);
    EXPECT_EQ(d.PixelBit(), 8);
    EXPECT_EQ(d.BMP16Mode, 2);
    EXPECT_EQ(d.PAL.Count(), 3);
    EXPECT_EQ(imgtest::ReadPixels(d), (std::vector<uint32_t>{0, 1, 2, 2, 1, 0}));
  }
};

}  // namespace

TEST(BmpRead, FilesImageMagickWrote) {
  struct Case {
    const char* file;
    const char* ref;
    int32_t depth, storage;
  } cases[] = {
      {"bmp_1.bmp", "bmp_1.ppm", 1, 1},          {"bmp_4.bmp", "bmp_4.ppm", 4, 8},
      {"bmp_8.bmp", "bmp_8.ppm", 8, 8},          {"bmp_8rle.bmp", "bmp_8rle.ppm", 8, 8},
      {"bmp3_8rle.bmp", "bmp3_8rle.ppm", 8, 8},  {"bmp_24.bmp", "bmp_24.ppm", 24, 24},
      {"bmp_32.bmp", "bmp_32.pam", 32, 32},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    cDIB d;
    // LoadBMP returns the file's own depth, which PixelBit also reports, while ColorBit is the
    // storage; the 4-bit case is stored at 8 bits, the 1-bit case at 1.
    EXPECT_EQ(d.LoadBMP(ctest::Fixture(c.file)), c.depth);
    EXPECT_EQ(d.ColorBit(), c.storage);
    EXPECT_EQ(d.PixelBit(), c.depth);
    ctest::Picture ref;
    ASSERT_TRUE(ctest::ReadPNM(ctest::Fixture(c.ref), ref));
    EXPECT_TRUE(ctest::Shown(d) == ref);
  }
}

TEST(BmpRead, RefusedFilesLeaveTheImage) {
  auto with = [](auto change) {
    Bmp b = Small24();
    change(b);
    return b.Make();
  };
  Bytes sizeOff = Small24().Make();
  ctest::Put8(sizeOff, 0);  // one byte more than the size field says
  Bytes badSig = Small24().Make();
  badSig[1] = 'A';
  Bytes shortData = Small24().Make();
  shortData.resize(shortData.size() - 1);
  // Byte 2 is the low byte of the file-size field; setting it to the shortened length keeps the
  // size check passing, so only the pixel data is wrong.
  shortData[2] = static_cast<uint8_t>(shortData.size());
  Bmp zeroMask;
  // The green mask is zero while red and blue are valid.
  zeroMask.bits = 16, zeroMask.compression = 3, zeroMask.masks = {0x7C00, 0, 0x1F};
  zeroMask.pixels = {0, 0, 0, 0};
  Bmp overlap = zeroMask;
  overlap.masks = {0xFFFF, 0xFFFF, 0xFFFF};
  Bmp comp5 = zeroMask;
  comp5.compression = 5, comp5.masks.clear();
  Bmp rle8in4;
  // Compression 1 is RLE8, here paired with a 4-bit depth.
  rle8in4.bits = 4, rle8in4.compression = 1, rle8in4.table = {0, 0xFFFFFF};
  rle8in4.pixels = {0, 1};
  Bmp comp7 = rle8in4;
  comp7.bits = 8, comp7.compression = 7;
  Bmp tableOut;
  // The header claims 200 palette entries, but the file holds only one and no pixels.
  tableOut.bits = 8, tableOut.colorsUsed = 200, tableOut.table = {0};
  tableOut.pixels = {};

  const struct {
    const char* what;
    Bytes file;
  } cases[] = {
      {"signature", badSig},
      {"file size off by one", sizeOff},
      {"shorter than the header", Bytes{'B', 'M'}},
      {"width 0", with([](Bmp& b) { b.w = 0; })},
      {"negative width", with([](Bmp& b) { b.w = -2; })},
      {"height 0", with([](Bmp& b) { b.h = 0; })},
      {"2 bits", with([](Bmp& b) { b.bits = 2; })},
      {"pixel data one byte short", shortData},
      {"a zero 16-bit mask", zeroMask.Make()},
      {"16-bit masks past the word", overlap.Make()},
      {"16 bits, compression 5", comp5.Make()},
      {"RLE8 in a 4-bit file", rle8in4.Make()},
      {"8 bits, compression 7", comp7.Make()},
      {"colour table beyond the file", tableOut.Make()},
      {"huge picture", with([](Bmp& b) { b.w = 40000, b.h = -40000; })},
  };
  for (const auto& c : cases) {
    // A fresh Before for each case, so one case's damage cannot mask another's.
    Before b;
    EXPECT_EQ(Load(b.d, c.file), 0) << c.what;
    b.ExpectUnchanged(c.what);
  }
  Before b;
  EXPECT_EQ(b.d.LoadBMP(ctest::TempPath("missing.bmp")), 0);
  EXPECT_EQ(b.d.LoadBMP(ctest::TempDir()), 0);
  EXPECT_EQ(b.d.LoadBMP(""), 0);
  b.ExpectUnchanged("missing file, folder, empty name");
}

TEST(BmpRead, NameIsAlwaysAPath) {
  // "12.bmp" reads as the number 12: it is still the file of that name.
  const auto cwd = std::filesystem::current_path();
  // A relative name resolves against the current directory, so the test moves into the temporary
  // folder. It moves back before the pixel check.
  std::filesystem::current_path(ctest::TempDir());
  ctest::WriteFile("12.bmp", Small24().Make());
  cDIB d;
  EXPECT_EQ(d.LoadBMP("12.bmp"), 24);
  std::filesystem::current_path(cwd);
  EXPECT_EQ(imgtest::ReadPixels(d), (std::vector<uint32_t>{0x090807, 0x0C0B0A, 0x030201, 0x060504}));
}

TEST(BmpRead, OpenHandleIsReadFromItsPositionAndStaysOpen) {
  Bytes file = {'x', 'y', 'z'};
  const Bytes bmp = Small24().Make();
  file.insert(file.end(), bmp.begin(), bmp.end());
  const std::string p = ctest::TempPath("handle.bin");
  ctest::WriteFile(p, file);
  plat::HANDLE h = plat::CreateFile(p, plat::GENERIC_READ, 0, nullptr, plat::OPEN_EXISTING, 0);
  ASSERT_NE(h, plat::INVALID_HANDLE_VALUE);
  // Three unrelated bytes precede the bitmap, so the reader must start at the handle's position
  // and not at offset 0.
  ASSERT_EQ(plat::SetFilePointer(h, 3, nullptr, plat::FILE_BEGIN), 3u);
  cDIB d;
  EXPECT_EQ(d.LoadBMP(h), 24);
  EXPECT_EQ(imgtest::ReadPixels(d), (std::vector<uint32_t>{0x090807, 0x0C0B0A, 0x030201, 0x060504}));
  // After the read the position is back at 3, where the caller left it.
  EXPECT_EQ(plat::SetFilePointer(h, 0, nullptr, plat::FILE_CURRENT), 3u);
  EXPECT_TRUE(plat::CloseHandle(h));
  cDIB e;
  EXPECT_EQ(e.LoadBMP(h), 0);  // closed
}

TEST(BmpRead, TopDownRowsGiveTheSamePicture) {
  for (int bits : {1, 4, 8, 16, 24, 32}) {
    SCOPED_TRACE(bits);
    Bmp up;
    up.w = 3, up.h = 3, up.bits = bits;
    if (bits <= 8) up.table = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF};
    // Each row is padded to a multiple of 4 bytes. For example, 3 pixels at 24 bits: (72 + 31) /
    // 32 = 3 words, 12 bytes; at 1 bit: 1 word, 4 bytes.
    const int64_t stride = (3 * bits + 31) / 32 * 4;
    const int mask = bits == 4 ? 0x33 : bits == 8 ? 0x03 : 0xFF;  // indices inside the table
    for (int i = 0; i < stride * 3; ++i) up.pixels.push_back(static_cast<uint8_t>((i * 37 + 5) & mask));
    Bmp down = up;
    down.h = -3;
    down.pixels.clear();
    // The top-down copy stores the same rows in reverse order and has a negative height; the
    // loaded image must match the bottom-up one and report height 3.
    for (int r = 2; r >= 0; --r)
      down.pixels.insert(down.pixels.end(), up.pixels.begin() + r * stride, up.pixels.begin() + (r + 1) * stride);
    cDIB a, b;
    EXPECT_EQ(Load(a, up.Make()), bits);
    EXPECT_EQ(Load(b, down.Make()), bits);
    EXPECT_EQ(imgtest::ReadPixels(a), imgtest::ReadPixels(b));
    EXPECT_EQ(b.Height(), 3);
  }
}

TEST(BmpRead, SixteenBitExpansions) {
  struct Case {
    int32_t compression;
    std::vector<uint32_t> masks;
    uint16_t word;
    uint32_t bgra;  // 0xAARRGGBB
    int32_t mode;   // BMP16Mode after (it starts at 2)
  } cases[] = {
      {0, {}, 0x7FFF, 0xFFFFFFFF, 0},
      {0, {}, 0x0000, 0xFF000000, 0},
      {0, {}, 7 << 10, 0xFF390000, 0},  // red level 7 -> 57
      {0, {}, 16 << 10 | 16 << 5 | 16, 0xFF838484, 0},  // red 131, green and blue 132
      {0, {}, 30 << 10, 0xFFF60000, 0},
      {3, {0xF800, 0x07E0, 0x001F}, 0xFFFF, 0xFFF8FCF8, 1},
      {3, {0x0F00, 0x00F0, 0x000F}, 0x0F21, 0xFFFF2211, 2},
      {3, {0x7C00, 0x03E0, 0x001F}, 0x7FFF, 0xFFFFFFFF, 2},  // masks of layout 0: mode left alone
      {3, {0xF800, 0x07E0, 0x001F, 0x0001}, 0x0001, 0x00000008, 1},  // alpha 255 - 1 x 255 = 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.word);
    Bmp b;
    b.bits = 16, b.compression = c.compression, b.masks = c.masks;
    // The 16-bit word is stored low byte first, followed by two padding bytes to fill the 4-byte
    // row.
    b.pixels = {static_cast<uint8_t>(c.word), static_cast<uint8_t>(c.word >> 8), 0, 0};
    Bytes file = b.Make();
    if (c.masks.size() == 4) file[14] = 56;  // a header that holds the alpha mask
    cDIB d;
    d.BMP16Mode = 2;
    EXPECT_EQ(Load(d, file), 16);
    // A 16-bit file is expanded into 32-bit storage, while PixelBit still reports 16.
    EXPECT_EQ(d.ColorBit(), 32);
    EXPECT_EQ(d.PixelBit(), 16);
    EXPECT_EQ(imgtest::ReadPixels(d)[0], c.bgra);
    EXPECT_EQ(d.BMP16Mode, c.mode);
  }
}

TEST(BmpRead, Into32Bits) {
  // 8 bits, entries with a reserved byte: each pixel becomes its entry.
  Bmp b;
  b.w = 3, b.bits = 8, b.table = {0x102030, 0x405060};
  b.pixels = {1, 0, 1, 0};
  Bytes file = b.Make();
  // The header is 54 bytes and each table entry is 4 bytes, so offset 54 + 4 + 3 is entry 1's
  // fourth byte. It comes out as the alpha of the pixels that use entry 1.
  file[54 + 4 + 3] = 0x7F;  // entry 1's reserved byte
  const std::string p = ctest::TempPath("to32.bmp");
  ctest::WriteFile(p, file);
  Before before;
  cDIBPal pal;
  EXPECT_EQ(before.d.LoadBMPTo32(p, pal), 8);
  EXPECT_EQ(before.d.ColorBit(), 32);
  EXPECT_EQ(before.d.PixelBit(), 8);
  EXPECT_EQ(imgtest::ReadPixels(before.d), (std::vector<uint32_t>{0x7F405060, 0x00102030, 0x7F405060}));
  EXPECT_EQ(pal.Count(), 2);
  EXPECT_EQ(pal.GetRGB(1), 0x605040);
  EXPECT_EQ(before.d.PAL.Count(), 3);  // the image's own palette is left alone
  // 24 bits: the fourth byte 0; 16 bits through the expansion.
  cDIB d;
  ctest::WriteFile(p, Small24().Make());
  EXPECT_EQ(d.LoadBMPTo32(p, pal), 24);
  EXPECT_EQ(imgtest::ReadPixels(d), (std::vector<uint32_t>{0x090807, 0x0C0B0A, 0x030201, 0x060504}));
  Bmp s16;
  // 0x7FFF, stored as FF 7F, fills all three 5-bit fields, which gives opaque white.
  s16.bits = 16, s16.pixels = {0xFF, 0x7F, 0, 0};
  ctest::WriteFile(p, s16.Make());
  EXPECT_EQ(d.LoadBMPTo32(p, pal), 16);
  EXPECT_EQ(imgtest::ReadPixels(d), std::vector<uint32_t>{0xFFFFFFFF});
  // An image-size field beyond the file is bounded by it; data short of the
  // rows is refused.
  file = Small24().Make();
  // Put32 appends four zero bytes. Bytes 34 and 35 then set the image-size field far past the
  // file's end, and byte 2 updates the file size. The load still succeeds, since the pixel rows
  // themselves are all present.
  ctest::Put32(file, 0);
  file[34] = 0xFF, file[35] = 0xFF;
  file[2] = static_cast<uint8_t>(file.size());
  ctest::WriteFile(p, file);
  EXPECT_EQ(d.LoadBMPTo32(p, pal), 24);
  file = Small24().Make();
  // Two bytes short of the last row: LoadBMPTo32 refuses the file and the image stays as Before
  // made it.
  file.resize(file.size() - 2);
  file[2] = static_cast<uint8_t>(file.size());
  ctest::WriteFile(p, file);
  Before kept;
  EXPECT_EQ(kept.d.LoadBMPTo32(p, pal), 0);
  kept.ExpectUnchanged("short pixel data");
  // Compressed indexed files are not read into 32 bits.
  b.compression = 1;
  ctest::WriteFile(p, b.Make());
  EXPECT_EQ(kept.d.LoadBMPTo32(p, pal), 0);
}
