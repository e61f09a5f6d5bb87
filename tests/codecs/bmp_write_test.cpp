// The BMP writers: header fields, depths and options, reading back, and a
// failed write that must leave the old file.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <filesystem>

#include "codecs/mGDIpEx.h"
#include "image/cDIB.h"
#include "platform/kernel/global.h"
#include "tests/codecs/codec_test_util.h"
#include "tests/support/image/dib_fixtures.h"

namespace fs = std::filesystem;
using ctest::Bytes;
using ctest::Get16;
using ctest::Get32;

namespace {

// Tests reuse the same names in the one shared temporary folder, so each save replaces the file a
// previous case wrote.
std::string Out(const std::string& name) { return ctest::TempPath(name); }

// A w x h picture with a flat band (runs) and varied pixels.
std::vector<uint32_t> Pattern(int32_t w, int32_t h, uint32_t mask, uint32_t seed = 1) {
  // Row 1 and the first three columns get one fixed colour to give the RLE writers runs. The other
  // pixels come from a linear congruential sequence. The mask cuts each value to the depth, e.g.
  // mask 1 leaves indices 0 and 1.
  std::vector<uint32_t> px;
  uint32_t s = seed;
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      s = s * 1103515245u + 12345u;
      px.push_back((y == 1 || x < 3 ? 0x00A0B0C0u : s >> 4) & mask);
    }
  return px;
}

std::vector<uint32_t> Palette(int n) {
  std::vector<uint32_t> p;
  // Entry i is i times a constant, cut to 24 bits, so neighbouring indices get different colours.
  for (int i = 0; i < n; ++i) p.push_back(static_cast<uint32_t>(i) * 0x0F1D07u & 0xFFFFFF);
  return p;
}

}  // namespace

// Field offsets are those of the BMP file and info headers: 0 'BM', 2 file size, 10 pixel offset,
// 14 header size, 18 width, 22 height, 26 planes, 28 bits, 30 compression, 34 image size, 46 and
// 50 colour counts. Sizes traced for 3 x 2: a 24-bit row of 9 bytes pads to 12, so 24 + 54 = 78. A
// 16-bit row of 6 pads to 8. The 5-6-5 and 4-4-4 layouts add four mask words (header 56, offset
// 70, compression 3). At 4 bits, 3 pixels take 2 bytes padded to 4, and the table holds 16 entries
// of 4 bytes.
TEST(BmpWrite, HeaderFields) {
  cDIB d24, d32, d8, d1, white;
  imgtest::MakeImage(d24, 3, 2, 24, Pattern(3, 2, 0xFFFFFF));
  // The 24-bit file still writes no table: offset 54 and colour count 0.
  d24.PAL.InitializePalette(5);  // a palette the 24-bit file does not use
  imgtest::MakeImage(d32, 3, 2, 32, Pattern(3, 2, 0xFFFFFFFF));
  imgtest::MakeImage(d8, 3, 2, 8, Pattern(3, 2, 0xFF), Palette(256));
  imgtest::MakeImage(d1, 3, 2, 1, Pattern(3, 2, 1), {0, 0xFFFFFF});
  imgtest::MakeImage(white, 3, 2, 32, std::vector<uint32_t>(6, 0xFFFFFFFF));
  const struct {
    const char* what;
    cDIB* d;
    int32_t bpp, mode;
    uint32_t size, offset, headerSize, compression, colours, imageSize;
  } cases[] = {
      {"24 bits at the storage depth", &d24, 0, 0, 78, 54, 40, 0, 0, 24},
      {"16 bits 5-5-5", &d32, 16, 0, 70, 54, 40, 0, 0, 16},
      {"16 bits 5-6-5", &d32, 16, 1, 86, 70, 56, 3, 0, 16},
      {"16 bits 4-4-4", &d32, 16, 2, 86, 70, 56, 3, 0, 16},
      {"32 bits", &d32, 32, 0, 78, 54, 40, 0, 0, 24},
      {"8 bits, 256 entries", &d8, 8, 0, 54 + 1024 + 8, 54 + 1024, 40, 0, 256, 8},
      {"8-bit image at 4 bits: 16 entries", &d8, 4, 0, 54 + 64 + 8, 54 + 64, 40, 0, 16, 8},
      {"1 bit", &d1, 1, 0, 54 + 8 + 8, 62, 40, 0, 2, 8},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string p = Out("header.bmp");
    ASSERT_TRUE(c.d->SaveBMP(p, c.bpp, false, c.mode));
    const Bytes b = ctest::ReadFile(p);
    ASSERT_EQ(b.size(), c.size);
    EXPECT_EQ(Get16(b, 0), 0x4D42u);
    EXPECT_EQ(Get32(b, 2), c.size);
    EXPECT_EQ(Get32(b, 10), c.offset);
    EXPECT_EQ(Get32(b, 14), c.headerSize);
    EXPECT_EQ(Get32(b, 18), 3u);
    EXPECT_EQ(Get32(b, 22), 2u);
    EXPECT_EQ(Get16(b, 26), 1u);
    // A depth of 0 writes at the storage depth, which is 24 for every image the table passes with
    // 0.
    EXPECT_EQ(Get16(b, 28), static_cast<uint32_t>(c.bpp ? c.bpp : 24));
    EXPECT_EQ(Get32(b, 30), c.compression);
    EXPECT_EQ(Get32(b, 34), c.imageSize);
    EXPECT_EQ(Get32(b, 46), c.colours);
    EXPECT_EQ(Get32(b, 50), c.colours);
  }
  // Masks, and a white pixel in each 16-bit layout.
  const uint32_t words[] = {0x7FFF, 0xFFFF, 0x0FFF};
  const uint32_t masks[3][3] = {{0, 0, 0}, {0xF800, 0x07E0, 0x001F}, {0x0F00, 0x00F0, 0x000F}};
  for (int mode = 0; mode < 3; ++mode) {
    const std::string p = Out("white.bmp");
    ASSERT_TRUE(white.SaveBMP(p, 16, false, mode));
    const Bytes b = ctest::ReadFile(p);
    EXPECT_EQ(Get16(b, Get32(b, 10)), words[mode]) << mode;
    if (mode) {
      for (int i = 0; i < 4; ++i) EXPECT_EQ(Get32(b, 54 + 4 * i), i < 3 ? masks[mode][i] : 0u) << mode;
    }
  }
}

TEST(BmpWrite, EightBitImageAtFourBitsTakesTheFirstSixteenEntries) {
  // Entries 16..255 lie next to entry i Mod 16.
  std::vector<uint32_t> pal;
  // Entry i >= 16 is one grey level above entry i mod 16. So pixel 20 (grey 65) maps to entry 4
  // (64), and 255 (241) maps to entry 15 (240).
  for (int i = 0; i < 256; ++i) pal.push_back(static_cast<uint32_t>((i % 16) * 16 + (i >= 16 ? 1 : 0)) * 0x010101u);
  cDIB d;
  imgtest::MakeImage(d, 5, 1, 8, {0, 5, 15, 20, 255}, pal);
  const std::string p = Out("four.bmp");
  ASSERT_TRUE(d.SaveBMP(p, 4));
  cDIB r;
  // LoadBMP returns the file's depth, 4, while the image is held in 8-bit storage with the 16
  // entries.
  EXPECT_EQ(r.LoadBMP(p), 4);
  EXPECT_EQ(r.ColorBit(), 8);
  EXPECT_EQ(r.PAL.Count(), 16);
  EXPECT_EQ(imgtest::ReadPixels(r), (std::vector<uint32_t>{0, 5, 15, 4, 15}));
}

TEST(BmpWrite, EveryDepthAndOptionReadsBack) {
  for (int bits : {1, 4, 8, 24, 32}) {
    const int32_t w = 13, h = 5;
    const uint32_t mask = bits == 1 ? 1 : bits == 4 ? 15 : bits == 8 ? 255 : bits == 24 ? 0xFFFFFF : 0xFFFFFFFF;
    const auto px = Pattern(w, h, mask, static_cast<uint32_t>(bits));
    cDIB d;
    ASSERT_TRUE(imgtest::MakeImage(d, w, h, bits, px, bits <= 8 ? Palette(1 << bits) : std::vector<uint32_t>{}));
    for (int variant = 0; variant < 4; ++variant) {
      // Each depth is written in all four combinations of top-first and RLE.
      const bool top = variant & 1, rle = variant & 2;
      SCOPED_TRACE(testing::Message() << bits << " bits, top first " << top << ", RLE " << rle);
      const std::string p = Out("depth.bmp");
      ASSERT_TRUE(d.SaveBMP(p, 0, top, 0, rle));
      const Bytes b = ctest::ReadFile(p);
      // A top-first file stores a negative height.
      EXPECT_EQ(static_cast<int32_t>(Get32(b, 22)), top ? -h : h);
      // RLE only changes the file at 8 bits (code 1) and 4 bits (code 2). Other depths stay
      // uncompressed when it is asked for.
      EXPECT_EQ(Get32(b, 30), rle && bits == 8 ? 1u : rle && bits == 4 ? 2u : 0u);
      EXPECT_EQ(Get32(b, 2), b.size());
      // The image size field counts every byte after the pixel offset, also for encoded data.
      EXPECT_EQ(Get32(b, 34), b.size() - Get32(b, 10));
      cDIB r;
      EXPECT_EQ(r.LoadBMP(p), bits);
      EXPECT_EQ(r.ColorBit(), bits == 4 ? 8 : bits);
      EXPECT_EQ(imgtest::ReadPixels(r), px);
    }
  }
  // An 8-bit image written at 4 bits, run-length encoded, top row first.
  cDIB d;
  // Masking to 15 keeps every index within the 16 entries a 4-bit file can hold.
  const auto px = Pattern(9, 4, 15);
  imgtest::MakeImage(d, 9, 4, 8, px, Palette(16));
  const std::string p = Out("four_rle.bmp");
  ASSERT_TRUE(d.SaveBMP(p, 4, true, 0, true));
  cDIB r;
  EXPECT_EQ(r.LoadBMP(p), 4);
  EXPECT_EQ(imgtest::ReadPixels(r), px);
}

TEST(BmpWrite, SixteenBitLayoutsReadBackAsTheNearestColours) {
  cDIB d;
  imgtest::MakeImage(d, 2, 1, 32, {0x00C86432, 0x00FFFFFF});
  const struct {
    int32_t mode;
    uint32_t first, second;
  } cases[] = {
      {0, 0xFFC56331, 0xFFFFFFFF},  // 200, 100, 50 -> levels 24, 12, 6 -> 197, 99, 49
      {1, 0xFFC86430, 0xFFF8FCF8},  // 5-6-5: 200, 100, 48
      {2, 0xFFCC6633, 0xFFFFFFFF},  // 4-4-4: 204, 102, 51
  };
  for (const auto& c : cases) {
    for (bool top : {false, true}) {
      const std::string p = Out("sixteen.bmp");
      ASSERT_TRUE(d.SaveBMP(p, 16, top, c.mode));
      cDIB r;
      // Cleared first so the check below shows that LoadBMP set the layout from the file.
      r.BMP16Mode = 0;
      EXPECT_EQ(r.LoadBMP(p), 16);
      EXPECT_EQ(r.BMP16Mode, c.mode);
      EXPECT_EQ(imgtest::ReadPixels(r), (std::vector<uint32_t>{c.first, c.second})) << c.mode;
    }
  }
}

TEST(BmpWrite, RefusedCallsLeaveTheFile) {
  cDIB d24, d8, none;
  imgtest::MakeImage(d24, 4, 2, 24, Pattern(4, 2, 0xFFFFFF));
  imgtest::MakeImage(d8, 4, 2, 8, Pattern(4, 2, 0xFF), Palette(256));
  const std::string p = Out("keep.bmp");
  const Bytes old = {'o', 'l', 'd'};
  ctest::WriteFile(p, old);
  // Each refused call returns false without replacing the file, as the comparison with the three
  // old bytes shows.
  EXPECT_FALSE(d24.SaveBMP(p, 8));       // 24-bit storage at 8 bits
  EXPECT_FALSE(d24.SaveBMP(p, 16));      // 16 bits come from 32-bit storage
  EXPECT_FALSE(d24.SaveBMP(p, 3));       // no such depth
  EXPECT_FALSE(d8.SaveBMP(p, 24));
  EXPECT_FALSE(none.SaveBMP(p));         // no picture
  cDIB d32;
  imgtest::MakeImage(d32, 4, 2, 32, Pattern(4, 2, 0xFFFFFFFF));
  EXPECT_FALSE(d32.SaveBMP(p, 16, false, 3));  // no such layout
  EXPECT_EQ(ctest::ReadFile(p), old);
  // A path in a missing folder and a path naming a directory both fail.
  EXPECT_FALSE(d24.SaveBMP(ctest::TempPath("no/such/folder/x.bmp")));
  EXPECT_FALSE(d24.SaveBMP(ctest::TempDir()));
}

TEST(BmpWrite, FailedWriteKeepsTheOldFile) {
  cDIB d;
  imgtest::MakeImage(d, 64, 64, 24, Pattern(64, 64, 0xFFFFFF));
  const std::string dir = ctest::TempPath("full");
  fs::create_directories(dir);
  const std::string p = dir + "/snapshot.qsx";
  const Bytes old = {'o', 'l', 'd'};
  ctest::WriteFile(p, old);
  // A file size limit makes the write come short, as a full disk does.
  struct sigaction ignore {}, before {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGXFSZ, &ignore, &before);
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  rlimit small = saved;
  small.rlim_cur = 4096;
  setrlimit(RLIMIT_FSIZE, &small);
  const bool bmp = d.SaveBMP(p), bmpTop = d.SaveBMP(p, 0, true), tga = d.SaveTGA(p), pcx = d.SavePCX(p);
  // The limit and handler are restored right after the saves, so later tests run without them.
  setrlimit(RLIMIT_FSIZE, &saved);
  sigaction(SIGXFSZ, &before, nullptr);
  EXPECT_FALSE(bmp);
  EXPECT_FALSE(bmpTop);
  EXPECT_FALSE(tga);
  EXPECT_FALSE(pcx);
  EXPECT_EQ(ctest::ReadFile(p), old);
  size_t files = 0;
  // A single regular file means the writers left nothing next to the target after failing.
  for (const auto& e : fs::directory_iterator(dir)) files += e.is_regular_file();
  EXPECT_EQ(files, 1u);  // no temporary file left behind
}

// Saving through a link rewrites the target: the link stays a link and the target keeps its
// owner-only permissions.
TEST(BmpWrite, ReplacesInPlaceKeepingModeAndLinks) {
  cDIB d;
  imgtest::MakeImage(d, 4, 2, 24, Pattern(4, 2, 0xFFFFFF));
  const std::string target = Out("target.bmp"), link = Out("link.bmp");
  ctest::WriteFile(target, {'o', 'l', 'd'});
  fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write);
  fs::create_symlink(target, link);
  ASSERT_TRUE(d.SaveBMP(link, 0, false, 0, false, false));
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(fs::status(target).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  cDIB r;
  EXPECT_EQ(r.LoadBMP(target), 24);
  EXPECT_EQ(imgtest::ReadPixels(r), imgtest::ReadPixels(d));
}

TEST(BmpWrite, DanglingLinksAreWrittenWhereTheyPoint) {
  cDIB d;
  imgtest::MakeImage(d, 4, 2, 24, Pattern(4, 2, 0xFFFFFF));
  const std::string dir = Out("dangling");
  fs::create_directories(dir);
  // A link to a file not there yet (by a relative name), and a link to it.
  fs::create_symlink("new.bmp", dir + "/link.bmp");
  fs::create_symlink(dir + "/link.bmp", dir + "/link2.bmp");
  ASSERT_TRUE(d.SaveBMP(dir + "/link2.bmp", 0, false, 0, false, false));
  EXPECT_TRUE(fs::is_symlink(dir + "/link.bmp"));
  EXPECT_TRUE(fs::is_symlink(dir + "/link2.bmp"));
  cDIB r;
  EXPECT_EQ(r.LoadBMP(dir + "/new.bmp"), 24);
  EXPECT_EQ(imgtest::ReadPixels(r), imgtest::ReadPixels(d));
  // Links that lead round in a circle lead nowhere: nothing is written.
  fs::create_symlink("loop_b.bmp", dir + "/loop_a.bmp");
  fs::create_symlink("loop_a.bmp", dir + "/loop_b.bmp");
  EXPECT_FALSE(d.SaveBMP(dir + "/loop_a.bmp"));
  EXPECT_TRUE(fs::is_symlink(dir + "/loop_a.bmp"));
  size_t files = 0;
  // symlink_status keeps links from being followed, so only new.bmp counts.
  for (const auto& e : fs::directory_iterator(dir)) files += fs::is_regular_file(fs::symlink_status(e.path()));
  EXPECT_EQ(files, 1u);
}

TEST(BmpWrite, NamesAsLongAsTheSystemAllowsAreWrittenInEveryFormat) {
  cDIB d;
  imgtest::MakeImage(d, 4, 2, 24, Pattern(4, 2, 0xFFFFFF));
  const std::string dir = Out("long");
  fs::create_directories(dir);
  // Each of these characters is 3 bytes in UTF-8.
  std::string chinese;  // 80 characters, 240 bytes
  for (int i = 0; i < 80; ++i) chinese += "图";
  // Types: 1 BMP, 2 JPEG, 3 GIF, 4 PNG, 5 TGA, 6 TIFF, 7 PCX.
  const char* const ext[] = {"", ".bmp", ".jpg", ".gif", ".png", ".tga", ".tif", ".pcx"};
  for (int type = 1; type <= 7; ++type) {
    // 251 'n' plus a four-byte extension is exactly 255 bytes; the Chinese stem gives 244.
    for (const std::string& stem : {std::string(255 - 4, 'n'), chinese}) {
      const std::string name = stem + ext[type];
      ASSERT_LE(name.size(), 255u);
      SCOPED_TRACE(std::to_string(name.size()) + " bytes, " + ext[type]);
      const std::string p = dir + "/" + name;
      auto save = [&](cDIB& image) {
        switch (type) {
          case 1: return image.SaveBMP(p);
          case 5: return image.SaveTGA(p);
          case 7: return image.SavePCX(p);
          default: return mGDIpEx::SaveImageGDIP(image, p, type, 90);
        }
      };
      ASSERT_TRUE(save(d));
      // Opened and saved back over itself.
      cDIB r;
      ASSERT_TRUE(r.CreateFromFile(p));
      EXPECT_EQ(r.Width(), 4);
      EXPECT_TRUE(save(r));
      fs::remove(p);
    }
  }
  // Every saved file was removed above, so an empty folder means no writer left another file
  // behind.
  EXPECT_TRUE(fs::is_empty(dir));  // no temporary file left behind
}

TEST(BmpWrite, FileImageInMemory) {
  cDIB d8, d24, d16, none;
  imgtest::MakeImage(d8, 5, 3, 8, Pattern(5, 3, 0xFF), Palette(256));
  imgtest::MakeImage(d24, 5, 3, 24, Pattern(5, 3, 0xFFFFFF));
  imgtest::MakeImage(d16, 5, 3, 16, Pattern(5, 3, 0x7FFF));
  for (cDIB* d : {&d8, &d24}) {
    // An empty handle lets SaveBMPtoMEM allocate the block itself; its bytes must match the file
    // SaveBMP writes.
    plat::HGLOBAL mem;
    ASSERT_TRUE(d->SaveBMPtoMEM(mem));
    const std::string p = Out("mem.bmp");
    ASSERT_TRUE(d->SaveBMP(p));
    const auto block = plat::GlobalBytes(mem);
    EXPECT_EQ(Bytes(block.begin(), block.end()), ctest::ReadFile(p));
    // A block given by the caller must hold the whole file image.
    plat::HGLOBAL small = plat::GlobalAlloc(plat::GMEM_FIXED, block.size() - 1);
    EXPECT_FALSE(d->SaveBMPtoMEM(small));
    plat::GlobalFree(small);
    plat::GlobalFree(mem);
  }
  plat::HGLOBAL mem;
  // For 16-bit storage the call fails yet still returns a block holding the header: 'B' at 0 and a
  // bit count of 16 at 28.
  EXPECT_FALSE(d16.SaveBMPtoMEM(mem));  // 16-bit storage: the header only
  ASSERT_TRUE(static_cast<bool>(mem));
  EXPECT_EQ(plat::GlobalBytes(mem)[0], 'B');
  EXPECT_EQ(plat::GlobalBytes(mem)[28], 16);
  plat::GlobalFree(mem);
  plat::HGLOBAL empty;
  // With no picture the call fails and the handle stays empty.
  EXPECT_FALSE(none.SaveBMPtoMEM(empty));
  EXPECT_FALSE(static_cast<bool>(empty));
}

TEST(BmpWrite, From32BitImages) {
  const std::vector<uint32_t> px = {0x000A0A0A, 0x00FAF0F5, 0x00C81E14, 0x000000B4, 0x00FFFFFF, 0x00101010};
  cDIB d32, d24;
  imgtest::MakeImage(d32, 3, 2, 32, px);
  imgtest::MakeImage(d24, 3, 2, 24, px);
  cDIBPal none;
  // 24 and 32 bits: the same file as the plain writer makes.
  const std::string a = Out("from32.bmp"), b = Out("plain.bmp");
  // At 24 and 16 bits SaveBMPFrom32 writes the same bytes as SaveBMP with the same options.
  ASSERT_TRUE(d32.SaveBMPFrom32(a, none, 24, true));
  ASSERT_TRUE(d24.SaveBMP(b, 24, true));
  EXPECT_EQ(ctest::ReadFile(a), ctest::ReadFile(b));
  ASSERT_TRUE(d32.SaveBMPFrom32(a, none, 16, false, 1));
  ASSERT_TRUE(d32.SaveBMP(b, 16, false, 1));
  EXPECT_EQ(ctest::ReadFile(a), ctest::ReadFile(b));
  // Indexed: every pixel takes the nearest entry of the palette given.
  cDIBPal pal;
  pal.InitializePalette(4);
  pal.SetRGB(1, 0xFFFFFF);
  pal.SetRGB(2, 0x0000FF);  // red
  pal.SetRGB(3, 0xFF0000);  // blue
  for (int bits : {8, 4, 1}) {
    SCOPED_TRACE(bits);
    ASSERT_TRUE(d32.SaveBMPFrom32(a, pal, bits));
    cDIB r;
    EXPECT_EQ(r.LoadBMP(a), bits);
    EXPECT_EQ(r.PAL.Count(), bits == 1 ? 2 : 4);
    // Traced: the pixel C8,1E,14 goes to entry 2 and 00,00,B4 to entry 3. A 1-bit file keeps two
    // entries, so those pixels fall to entry 0.
    EXPECT_EQ(imgtest::ReadPixels(r), bits == 1 ? (std::vector<uint32_t>{0, 1, 0, 0, 1, 0})
                                                : (std::vector<uint32_t>{0, 1, 2, 3, 1, 0}));
  }
  // Refused: a source that is not 32-bit, an indexed depth with an empty palette, and depth 0.
  EXPECT_FALSE(d24.SaveBMPFrom32(a, pal, 24));  // not a 32-bit image
  EXPECT_FALSE(d32.SaveBMPFrom32(a, none, 8));  // no palette to reduce to
  EXPECT_FALSE(d32.SaveBMPFrom32(a, pal, 0));
}
