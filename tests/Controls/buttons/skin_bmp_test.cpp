// The skin bitmap's BMP readers over ImageMagick's files (fixtures/
// make_fixtures.sh) and damaged copies of them, and the corpus of the fuzz
// entry.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Controls/buttons/cSkinDIB.h"
#include "fuzz/skin_fuzz.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// Builds a path under the SKIN_FIXTURES directory, where the reference bitmaps and their PPM or
// PAM twins live.
std::string Fixture(const std::string& n) { return std::string(SKIN_FIXTURES) + "/" + n; }

// Reads the whole file as bytes; a file that cannot be opened gives an empty vector, which the
// callers then see as a failed load or short data.
Bytes ReadAll(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

// Writes the bytes to the temp directory under a name carrying the process id, so parallel test
// processes do not overwrite each other's files; the caller removes it.
std::string Temp(const std::string& name, const Bytes& b) {
  const fs::path p = fs::temp_directory_path() / ("lumora_skin_bmp_" + std::to_string(::getpid()) + "_" + name);
  std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
  return p.string();
}

// PPM (P6) or PAM (P7, RGB_ALPHA): pixels top row first as R, G, B, A.
struct Pnm {
  int w = 0, h = 0;
  // Holds w x h entries, row-major from the top row, with alpha 255 when the file has no alpha
  // channel.
  std::vector<std::array<int, 4>> px;
};
// Only the first 200 bytes are searched for the header, and one byte per sample is read, so maxval
// must be at most 255.
Pnm ReadPnm(const std::string& path) {
  Pnm p;
  const Bytes b = ReadAll(path);
  std::string head(b.begin(), b.begin() + std::min<size_t>(b.size(), 200));
  size_t data = 0;
  bool alpha = false;
  if (head.rfind("P6", 0) == 0) {
    int maxv = 0, n = 0;
    // %n gives the characters consumed up to the maxval, and the +1 skips the single whitespace
    // byte after it: "P6\n9 4\n255\n" gives n = 10, so pixels start at byte 11.
    std::sscanf(head.c_str(), "P6 %d %d %d%n", &p.w, &p.h, &maxv, &n);
    data = static_cast<size_t>(n) + 1;
  } else {
    // The PAM branch reads WIDTH, HEIGHT and DEPTH by keyword; depth 4 means RGB_ALPHA, and e + 7
    // skips the seven bytes of "ENDHDR\n".
    int depth = 0;
    const size_t e = head.find("ENDHDR\n");
    std::sscanf(head.substr(head.find("WIDTH")).c_str(), "WIDTH %d", &p.w);
    std::sscanf(head.substr(head.find("HEIGHT")).c_str(), "HEIGHT %d", &p.h);
    std::sscanf(head.substr(head.find("DEPTH")).c_str(), "DEPTH %d", &depth);
    alpha = depth == 4;
    data = e + 7;
  }
  const int n = alpha ? 4 : 3;
  for (int i = 0; i < p.w * p.h; ++i) {
    const uint8_t* q = b.data() + data + static_cast<size_t>(i) * n;
    p.px.push_back({q[0], q[1], q[2], alpha ? q[3] : 255});
  }
  return p;
}

// Pixel (x, y) from the top of 32-bit storage as R, G, B, A.
std::array<int, 4> At32(const cSkinDIB& d, int x, int y) {
  // Rows are stored bottom-up, so row y from the top sits at Height - 1 - y; the bytes are B, G,
  // R, A and are reordered to the R, G, B, A order of Pnm.
  const uint8_t* q = d.lpBits() + (d.Height() - 1 - y) * d.widthBytes() + 4 * x;
  return {q[2], q[1], q[0], q[3]};
}

}  // namespace

TEST(SkinBMP, ReadsImageMagickFilesTo32Bits) {
  // bits is both the expected return value and PixelBit; tol is the allowed difference per colour
  // channel.
  struct Case { const char* bmp; const char* ref; int bits; int tol; bool scale565; } cases[] = {
      {"b1_w1.bmp", "b1_w1.ppm", 1, 0, false}, {"b1_w7.bmp", "b1_w7.ppm", 1, 0, false},
      {"b1_w8.bmp", "b1_w8.ppm", 1, 0, false}, {"b1_w9.bmp", "b1_w9.ppm", 1, 0, false},
      {"b4_w1.bmp", "b4_w1.ppm", 4, 0, false}, {"b4_w7.bmp", "b4_w7.ppm", 4, 0, false},
      {"b4_w8.bmp", "b4_w8.ppm", 4, 0, false}, {"b4_w9.bmp", "b4_w9.ppm", 4, 0, false},
      {"b8_w7.bmp", "b8_w7.ppm", 8, 0, false}, {"b8_w8.bmp", "b8_w8.ppm", 8, 0, false},
      {"b8_w9.bmp", "b8_w9.ppm", 8, 0, false}, {"b8_w9_td.bmp", "b8_w9.ppm", 8, 0, false},
      {"b8_v4.bmp", "b8_v4.ppm", 8, 0, false}, {"b8_v5.bmp", "b8_v5.ppm", 8, 0, false},
      {"b24.bmp", "b24.ppm", 24, 0, false},    {"b24_td.bmp", "b24.ppm", 24, 0, false},
      // 5-5-5 scales by 271/33 (ImageMagick by 255/31): at most one apart.
      {"b16_555.bmp", "b16_555.ppm", 16, 1, false},
      // 5-6-5 keeps the levels as multiples of 8, 4, 8.
      {"b16_565.bmp", "b16_565.ppm", 16, 0, true},
      {"b32.bmp", "b32.pam", 32, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bmp);
    cDIB_ButtonXP d;
    cDIBPal pal;
    // LoadBMPTo32 returns the file's depth, while the storage is 32 bits in every case.
    ASSERT_EQ(d.LoadBMPTo32(Fixture(c.bmp), pal), c.bits);
    EXPECT_EQ(d.PixelBit(), c.bits);
    EXPECT_EQ(d.ColorBit(), 32);
    if (c.bits <= 8) {
      EXPECT_GT(pal.Count(), 0);
    }
    const Pnm ref = ReadPnm(Fixture(c.ref));
    ASSERT_EQ(d.Width(), ref.w);
    ASSERT_EQ(d.Height(), ref.h);
    for (int y = 0; y < ref.h; ++y)
      for (int x = 0; x < ref.w; ++x) {
        std::array<int, 4> e = ref.px[static_cast<size_t>(y * ref.w + x)];
        // The reference is quantised to the 5-6-5 levels: 255 becomes (255 x 31 + 127) / 255 = 31,
        // so 248 in red and blue, and 63, so 252 in green.
        if (c.scale565) e = {(e[0] * 31 + 127) / 255 * 8, (e[1] * 63 + 127) / 255 * 4, (e[2] * 31 + 127) / 255 * 8, 255};
        const std::array<int, 4> got = At32(d, x, y);
        for (int k = 0; k < 3; ++k) ASSERT_NEAR(got[k], e[k], c.tol) << x << "," << y << " channel " << k;
        // Alpha is compared only where it is defined: from the file at 32 bits, and 255 at 16
        // bits; the fourth byte of the other depths is not checked.
        if (c.bits == 32 || c.bits == 16) {
          ASSERT_EQ(got[3], e[3]) << x << "," << y;
        }
      }
  }
}

TEST(SkinBMP, LoadBMPKeepsDepths) {
  // LoadBMP keeps the file's depth in its storage, except that 4 bits are stored in 8 and 16 bits
  // in 32.
  struct Case { const char* bmp; int result, storage; } cases[] = {
      {"b1_w9.bmp", 1, 1}, {"b4_w9.bmp", 4, 8}, {"b8_w9.bmp", 8, 8},
      {"b16_565.bmp", 16, 32}, {"b24.bmp", 24, 24}, {"b32.bmp", 32, 32},
  };
  for (const Case& c : cases) {
    cDIB_ButtonXP d, shown;
    cDIBPal pal;
    ASSERT_EQ(d.LoadBMP(Fixture(c.bmp), pal), c.result) << c.bmp;
    EXPECT_EQ(d.PixelBit(), c.result);
    EXPECT_EQ(d.ColorBit(), c.storage);
    if (c.result == 32) continue;
    // Copied into 24 bits, the indexed files show ImageMagick's pixels.
    shown.Create(d.Width(), d.Height(), 24, 0);
    // The blit converts whatever storage depth into 24 bits, so each file is checked against
    // LoadBMPTo32's reading of the same file.
    plat::BitBlt(shown.hdc(), 0, 0, d.Width(), d.Height(), d.hdc(), 0, 0, plat::SRCCOPY);
    cDIB_ButtonXP to32;
    cDIBPal p2;
    to32.LoadBMPTo32(Fixture(c.bmp), p2);
    for (int y = 0; y < d.Height(); ++y)
      for (int x = 0; x < d.Width(); ++x) {
        const uint8_t* q = shown.lpBits() + (d.Height() - 1 - y) * shown.widthBytes() + 3 * x;
        const auto e = At32(to32, x, y);
        ASSERT_EQ((std::array<int, 3>{q[2], q[1], q[0]}), (std::array<int, 3>{e[0], e[1], e[2]})) << c.bmp;
      }
  }
}

TEST(SkinBMP, DamagedFilesAreRefusedAndChangeNothing) {
  const Bytes b8 = ReadAll(Fixture("b8_w9.bmp"));
  const Bytes b16 = ReadAll(Fixture("b16_565.bmp"));
  // b is taken by value and a changed copy is returned, so b8 and b16 stay intact for every case;
  // the bytes are written little-endian, as BMP fields are.
  auto put32 = [](Bytes b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
    return b;
  };
  auto put16 = [](Bytes b, size_t at, uint32_t v) {
    b[at] = static_cast<uint8_t>(v), b[at + 1] = static_cast<uint8_t>(v >> 8);
    return b;
  };
  // The size field at offset 2 is set to the shortened length, so only the missing pixel rows make
  // this file damaged.
  Bytes cut(b8.begin(), b8.end() - 20);
  cut = put32(cut, 2, static_cast<uint32_t>(cut.size()));
  Bytes notBm = b8;
  notBm[0] = 'X';
  struct Case { const char* name; Bytes bytes; } cases[] = {
      {"signature", notBm},
      {"file size field 0", put32(b8, 2, 0)},
      {"file size field too big", put32(b8, 2, static_cast<uint32_t>(b8.size() + 1))},
      {"width 0", put32(b8, 18, 0)},
      {"width negative", put32(b8, 18, 0xFFFFFFF7u)},
      {"height 0", put32(b8, 22, 0)},
      {"bit count 2", put16(b8, 28, 2)},
      {"RLE8", put16(b8, 30, 1)},
      {"pixel offset beyond the file", put32(b8, 10, 0x7FFFFFF0u)},
      {"rows cut short", cut},
      {"huge width", put32(b8, 18, 0x40000000u)},
      {"16-bit masks all 0", put32(put32(put32(b16, 54, 0), 58, 0), 62, 0)},
      {"16-bit compression 2", put16(b16, 30, 2)},
      {"header only", Bytes(b8.begin(), b8.begin() + 54)},
  };
  for (const Case& c : cases) {
    const std::string path = Temp("damaged.bmp", c.bytes);
    for (int reader = 0; reader < 2; ++reader) {
      cDIB_ButtonXP d;
      // A known 2 x 2 picture with PixelBit 24 lets the test see that a refused load leaves the
      // storage, the depth and the bytes as they were.
      d.Create(2, 2, 24, 0x112233);
      d.PixelBit(24);
      const Bytes before(d.lpBits(), d.lpBits() + d.Size());
      cDIBPal pal;
      const int r = reader == 0 ? d.LoadBMP(path, pal) : d.LoadBMPTo32(path, pal);
      EXPECT_EQ(r, 0) << c.name << " reader " << reader;
      EXPECT_EQ(d.ColorBit(), 24) << c.name;
      EXPECT_EQ(Bytes(d.lpBits(), d.lpBits() + d.Size()), before) << c.name;
      // LoadBMPTo32 records its result, 0 too; LoadBMP leaves PixelBit.
      EXPECT_EQ(d.PixelBit(), reader == 0 ? 24 : 0) << c.name;
    }
    fs::remove(path);
  }
}

TEST(SkinBMP, CreateFromFile) {
  cDIB_ButtonXP d;
  cDIBPal pal;
  std::vector<bool> loads;
  // Each CreateFromFile reports its outcome in order, so the empty path shows up as false and the
  // fixture as true.
  d.events.LoadFinish = [&](bool ok) { loads.push_back(ok); };
  EXPECT_FALSE(d.CreateFromFile("", pal));
  EXPECT_TRUE(d.CreateFromFile(Fixture("b24.bmp"), pal));
  EXPECT_EQ(d.picType(), "BMP");
  EXPECT_EQ(d.ColorBit(), 32);
  // The storage is 32 bits while PixelBit reports the file's own 24.
  EXPECT_EQ(d.PixelBit(), 24);
  EXPECT_EQ(loads, (std::vector<bool>{false, true}));
}

TEST(SkinBMP, FuzzCorpusReplays) {
  std::vector<fs::path> files;
  // Only regular files in the fuzz_skin_bmp directory are replayed; their order does not matter,
  // since each one is checked on its own.
  for (const auto& e : fs::directory_iterator(fs::path(FUZZ_CORPUS) / "fuzz_skin_bmp"))
    if (e.is_regular_file()) files.push_back(e.path());
  EXPECT_GE(files.size(), 10u);
  for (const auto& f : files) {
    const Bytes b = ReadAll(f.string());
    // Every file in the corpus must make the fuzz entry return true.
    EXPECT_TRUE(skinfuzz::BMP(b.data(), b.size())) << f;
  }
}
