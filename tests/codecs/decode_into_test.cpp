// JPEG, PNG and GIF decoded straight into the caller's memory: the rows land
// there in either order with ImageMagick's pixels, nothing beyond each row's
// bytes is written, the image then lies over that memory, other formats keep
// memory of their own, and a file whose data runs out fails with the rows it
// never reached untouched. A GIF frame is composed there, writing only what
// is not zero into memory that says it reads zero. Files opened so load as
// ImageMagick reads them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/hostile_files.h"
#include "image/cDIB.h"
#include "platform/gdiplus/gdiplus.h"
#include "tests/codecs/codec_test_util.h"

using namespace plat;

namespace {

constexpr uint8_t kMark = 0xA5;  // what the caller's memory holds before the decode

// ImageMagick writes `out` (with the coder `format`, as "PNG32:", when given).
bool Convert(const std::string& args, const std::string& out, const std::string& format = "") {
  const std::string cmd = "convert " + args + " '" + format + ctest::TempPath(out) + "' 2>/dev/null";
  return std::system(cmd.c_str()) == 0;
}

// The memory a test hands to the decoder: rows of the format's bytes plus
// `extra` bytes, bottom-up or top-down; or none when it declines.
struct Memory {
  bool accept = true;
  bool bottomUp = true;
  bool zeroed = false;  // say the memory reads zero (whatever it holds)
  int extra = 5;
  int calls = 0;
  BitmapData asked;
  ColorPalette palette;
  int64_t pitch = 0, rowBytes = 0;
  std::vector<uint8_t> bytes;

  uint8_t* Row(int y) {
    const int h = static_cast<int>(asked.Height);
    return bytes.data() + (bottomUp ? h - 1 - y : y) * pitch;
  }
};

bool Give(void* context, BitmapData* data, const ColorPalette* palette) {
  Memory& m = *static_cast<Memory*>(context);
  ++m.calls;
  m.asked = *data;
  m.palette = *palette;
  if (!m.accept) return false;
  const int bpp = (data->PixelFormat >> 8) & 0xFF;
  m.rowBytes = (static_cast<int64_t>(data->Width) * bpp + 7) / 8;
  m.pitch = m.rowBytes + m.extra;
  m.bytes.assign(static_cast<size_t>(m.pitch) * data->Height, kMark);
  data->Scan0 = m.Row(0);
  data->Stride = static_cast<INT>(m.bottomUp ? -m.pitch : m.pitch);
  if (m.zeroed) data->Reserved = DecodeTargetZeroed;
  return true;
}

// The picture in the memory, 0xAARRGGBB top row first; indexed pixels through
// the palette the decoder reported. Alpha kept only when `alpha`.
ctest::Picture InMemory(Memory& m, bool alpha) {
  ctest::Picture p;
  p.w = static_cast<int32_t>(m.asked.Width), p.h = static_cast<int32_t>(m.asked.Height);
  const int bpp = (m.asked.PixelFormat >> 8) & 0xFF;
  for (int y = 0; y < p.h; ++y) {
    const uint8_t* r = m.Row(y);
    for (int x = 0; x < p.w; ++x) {
      uint32_t c;
      if (bpp == 24) {
        c = 0xFF000000u | r[x * 3 + 2] << 16 | r[x * 3 + 1] << 8 | r[x * 3];
      } else if (bpp == 32) {
        c = static_cast<uint32_t>(r[x * 4 + 3]) << 24 | r[x * 4 + 2] << 16 | r[x * 4 + 1] << 8 | r[x * 4];
      } else {
        const int i = bpp == 8 ? r[x] : bpp == 4 ? (r[x / 2] >> (x & 1 ? 0 : 4)) & 15 : (r[x / 8] >> (7 - x % 8)) & 1;
        c = i < static_cast<int>(m.palette.Count) ? m.palette.Entries[i] : 0xFF000000u;
      }
      p.px.push_back(alpha ? c : c | 0xFF000000u);
    }
  }
  return p;
}

// Bytes of the memory after the rows' own bytes that the decoder changed.
int PaddingWritten(Memory& m) {
  int n = 0;
  for (uint32_t y = 0; y < m.asked.Height; ++y)
    for (int64_t i = m.rowBytes; i < m.pitch; ++i) n += m.Row(static_cast<int>(y))[i] != kMark;
  return n;
}

bool RowUntouched(Memory& m, int y) {
  const uint8_t* r = m.Row(y);
  for (int64_t i = 0; i < m.pitch; ++i)
    if (r[i] != kMark) return false;
  return true;
}

class DecodeInto : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!ctest::HaveImageMagick()) return;
    // Odd sizes, so that rows end inside a byte and padding follows them.
    const std::string g = "-size 37x23 gradient:red-blue -strip ";
    const std::string noise = "-seed 7 -size 300x200 plasma:fractal -strip ";
    made_ = Convert(g + "-quality 90 -interlace JPEG", "prog.jpg") &&
            Convert(g + "-interlace PNG", "il48.png") &&
            Convert(g + "-alpha set -channel A -evaluate set 60% +channel -interlace PNG", "il32.png", "PNG32:") &&
            Convert(g + "-colors 16 -define png:bit-depth=4 -define png:color-type=3", "p4.png") &&
            Convert(g + "-colors 16 -interlace PNG -define png:bit-depth=4 -define png:color-type=3", "p4il.png") &&
            Convert(g + "-colors 4 -define png:bit-depth=2 -define png:color-type=3", "p2.png") &&
            Convert(g + "-colors 4 -interlace PNG -define png:bit-depth=2 -define png:color-type=3", "p2il.png") &&
            Convert(g + "-remap pattern:gray50 -colors 2 -define png:bit-depth=1 -define png:color-type=3",
                    "p1.png") &&
            Convert(g + "-colorspace Gray -threshold 50% -define png:bit-depth=1 -define png:color-type=0",
                    "grey1.png") &&
            Convert(g + "-colorspace Gray -depth 16 -define png:color-type=0", "grey16.png") &&
            Convert("-size 37x23 gradient:red-none -strip -colors 16", "trns.png", "PNG8:") &&
            Convert(noise + "-quality 90", "big.jpg") && Convert(noise + "-depth 8", "big.png") &&
            Convert(noise + "-depth 8 -interlace PNG", "bigil.png");
  }
  void SetUp() override {
    if (!ctest::HaveImageMagick()) GTEST_SKIP() << "ImageMagick not available";
    ASSERT_TRUE(made_);
    GdiplusStartupInput in;
    ASSERT_EQ(GdiplusStartup(&token_, &in, nullptr), Ok);
  }
  void TearDown() override {
    if (token_) GdiplusShutdown(token_);
  }
  static std::string File(const std::string& name) {
    return name.rfind("pc_", 0) == 0 ? ctest::Fixture(name) : ctest::TempPath(name);
  }
  static inline bool made_ = false;
  ULONG_PTR token_ = 0;
};

}  // namespace

TEST_F(DecodeInto, RowsLandInTheCallersMemoryWithImageMagicksPixels) {
  // il48 and grey16 hold 16-bit samples, which ImageMagick's 8-bit output
  // truncates here and there (13518 gives 52) where the decoder rounds (53).
  struct Case {
    const char* file;
    PixelFormat format;
    int maxDiff;
  } cases[] = {
      {"pc_plain.jpg", PixelFormat24bppRGB, 1},     {"pc_grey.jpg", PixelFormat8bppIndexed, 1},
      {"pc_cmyk.jpg", PixelFormat24bppRGB, 2},      {"prog.jpg", PixelFormat24bppRGB, 1},
      {"pc_16.png", PixelFormat24bppRGB, 0},        {"pc_alpha.png", PixelFormat32bppARGB, 0},
      {"il48.png", PixelFormat24bppRGB, 1},         {"il32.png", PixelFormat32bppARGB, 0},
      {"p4.png", PixelFormat4bppIndexed, 0},        {"p4il.png", PixelFormat4bppIndexed, 0},
      {"p2.png", PixelFormat4bppIndexed, 0},        {"p2il.png", PixelFormat4bppIndexed, 0},
      {"p1.png", PixelFormat1bppIndexed, 0},
      {"grey1.png", PixelFormat8bppIndexed, 0},     {"grey16.png", PixelFormat8bppIndexed, 1},
      {"trns.png", PixelFormat8bppIndexed, 0},
  };
  for (const Case& c : cases) {
    const bool alpha = c.format == PixelFormat32bppARGB || c.format == PixelFormat8bppIndexed;
    const ctest::Picture expected = ctest::ImDecode(File(c.file), alpha);
    ASSERT_FALSE(expected.px.empty()) << c.file;
    for (bool bottomUp : {true, false}) {
      SCOPED_TRACE(std::string(c.file) + (bottomUp ? " bottom-up" : " top-down"));
      Memory m;
      m.bottomUp = bottomUp;
      GpImage img;
      ASSERT_EQ(GdipLoadImageFromFileInto(File(c.file).c_str(), Give, &m, &img), Ok);
      Unique<GpImage> owned(img);
      EXPECT_EQ(m.calls, 1);
      EXPECT_EQ(m.asked.PixelFormat, c.format);
      EXPECT_LE(ctest::MaxDiff(InMemory(m, alpha), expected), c.maxDiff);
      EXPECT_EQ(PaddingWritten(m), 0);
      // The image lies over the memory: a change there is the image's.
      uint8_t* first = m.Row(0);
      first[0] = static_cast<uint8_t>(~first[0]);
      ARGB got = 0;
      ASSERT_EQ(GdipBitmapGetPixel(img, 0, 0, &got), Ok);
      EXPECT_EQ(got, InMemory(m, true).px[0]);
    }
  }
}

TEST_F(DecodeInto, OtherFormatsAndADeclineKeepMemoryOfTheirOwn) {
  for (const char* f : {"pc_lzw.tif"}) {
    Memory m;
    GpImage img;
    ASSERT_EQ(GdipLoadImageFromFileInto(File(f).c_str(), Give, &m, &img), Ok) << f;
    GdipDisposeImage(img);
    EXPECT_EQ(m.calls, 0) << f;
  }
  // Declined: the decoder's own memory, the same picture.
  for (const char* f : {"pc_plain.jpg", "il48.png"}) {
    Memory m;
    m.accept = false;
    GpImage img;
    ASSERT_EQ(GdipLoadImageFromFileInto(File(f).c_str(), Give, &m, &img), Ok) << f;
    Unique<GpImage> owned(img);
    EXPECT_EQ(m.calls, 1) << f;
    EXPECT_TRUE(m.bytes.empty());
    const ctest::Picture expected = ctest::ImDecode(File(f));
    ARGB got = 0;
    ASSERT_EQ(GdipBitmapGetPixel(img, expected.w - 1, expected.h - 1, &got), Ok) << f;
    EXPECT_LE(ctest::MaxDiff({1, 1, {got}}, {1, 1, {expected.px.back()}}), 1) << f;
  }
}

TEST_F(DecodeInto, GifFramesAreComposedInTheCallersMemory) {
  ASSERT_TRUE(ctest::WriteFile(ctest::TempPath("restore.gif"), hostile::GifPixels(8, 6, 5, 3)));
  ASSERT_TRUE(ctest::WriteFile(ctest::TempPath("local.gif"), hostile::GifPixels(8, 6, 1, 0, true)));
  // Black but for one pixel: white, or green on transparent black.
  auto onePixel = [](int x, int y, uint32_t around, uint32_t c) {
    ctest::Picture p{8, 6, std::vector<uint32_t>(48, around)};
    p.px[static_cast<size_t>(y) * 8 + x] = c;
    return p;
  };
  const struct {
    const char* file;
    uint32_t frame;
    PixelFormat format;
    ctest::Picture expected;
    int written;  // pixels written into memory that reads zero
  } cases[] = {
      // Frames 0 to 2 were drawn and the screen before each restored.
      {"restore.gif", 3, PixelFormat8bppIndexed, onePixel(7, 3, 0xFF000000u, 0xFFFFFFFFu), 1},
      {"restore.gif", 9, PixelFormat8bppIndexed, onePixel(4, 3, 0xFF000000u, 0xFFFFFFFFu), 1},  // no frame 9: frame 0
      {"local.gif", 0, PixelFormat32bppARGB, onePixel(4, 3, 0, 0xFF00FF00u), 1},
      {"pc_anim.gif", 2, PixelFormat32bppARGB, ctest::Picture{8, 6, std::vector<uint32_t>(48, 0xFF0000FFu)}, 48},
  };
  for (const auto& c : cases) {
    for (bool zeroed : {false, true}) {
      SCOPED_TRACE(std::string(c.file) + " frame " + std::to_string(c.frame) + (zeroed ? " zeroed" : ""));
      Memory m;
      m.zeroed = zeroed;
      GpImage img;
      ASSERT_EQ(GdipLoadImageFromFileInto(File(c.file).c_str(), Give, &m, &img, c.frame), Ok);
      Unique<GpImage> owned(img);
      ASSERT_EQ(m.calls, 1);
      EXPECT_EQ(m.asked.PixelFormat, c.format);
      EXPECT_EQ(PaddingWritten(m), 0);
      const int bytes = c.format == PixelFormat8bppIndexed ? 1 : 4;
      if (zeroed) {
        // The memory holds kMark: what the decoder wrote stands out.
        int written = 0;
        for (int y = 0; y < 6; ++y)
          for (int x = 0; x < 8; ++x) written += std::any_of(m.Row(y) + x * bytes, m.Row(y) + (x + 1) * bytes,
                                                             [](uint8_t b) { return b != kMark; });
        EXPECT_EQ(written, c.written);
      } else {
        EXPECT_EQ(InMemory(m, true), c.expected);
      }
      // The image lies over the memory.
      ARGB got = 0;
      ASSERT_EQ(GdipBitmapGetPixel(img, 7, 3, &got), Ok);
      EXPECT_EQ(got, InMemory(m, true).px[3 * 8 + 7]);
    }
  }
}

TEST_F(DecodeInto, DataThatRunsOutFailsAndLeavesTheRowsItNeverReached) {
  struct Case {
    const char* file;
    double keep;  // the part of the file left
  } cases[] = {{"big.jpg", 0.6}, {"prog.jpg", 0.5}, {"big.png", 0.5}, {"bigil.png", 0.4}};
  for (const Case& c : cases) {
    ctest::Bytes b = ctest::ReadFile(File(c.file));
    b.resize(static_cast<size_t>(static_cast<double>(b.size()) * c.keep));
    const std::string cut = ctest::TempPath(std::string("cut_") + c.file);
    ASSERT_TRUE(ctest::WriteFile(cut, b));
    for (bool bottomUp : {true, false}) {
      SCOPED_TRACE(std::string(c.file) + (bottomUp ? " bottom-up" : " top-down"));
      Memory m;
      m.bottomUp = bottomUp;
      GpImage img;
      EXPECT_NE(GdipLoadImageFromFileInto(cut.c_str(), Give, &m, &img), Ok);
      EXPECT_FALSE(img);
      ASSERT_EQ(m.calls, 1);
      // The last row (odd: an interlaced file fills it in its last pass).
      EXPECT_TRUE(RowUntouched(m, static_cast<int>(m.asked.Height) - 1));
    }
  }
  // Memory with rows one byte short is refused before anything is written.
  Memory m;
  m.extra = -1;
  GpImage img;
  EXPECT_NE(GdipLoadImageFromFileInto(File("pc_plain.jpg").c_str(), Give, &m, &img), Ok);
  EXPECT_FALSE(img);
  EXPECT_EQ(std::count(m.bytes.begin(), m.bytes.end(), kMark), static_cast<ptrdiff_t>(m.bytes.size()));
}

TEST_F(DecodeInto, OpenedFilesHaveImageMagicksPixelsAtTheirDepth) {
  struct Case {
    const char* file;
    int32_t bits;
    bool alpha;
    int maxDiff;
  } cases[] = {{"prog.jpg", 24, false, 1}, {"il48.png", 24, false, 1}, {"il32.png", 32, true, 0},
               {"p4.png", 4, false, 0},    {"p4il.png", 4, false, 0},  {"p2.png", 4, false, 0},
               {"p1.png", 1, false, 0},    {"grey1.png", 8, false, 0}, {"grey16.png", 8, false, 1},
               {"trns.png", 32, true, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    cDIB d;
    ASSERT_TRUE(d.CreateFromFile(File(c.file)));
    EXPECT_EQ(d.ColorBit(), c.bits);
    EXPECT_EQ(d.PixelBit(), c.bits);
    EXPECT_EQ(d.picType(), std::string(c.file).ends_with(".png") ? 4 : 2);
    EXPECT_LE(ctest::MaxDiff(ctest::Shown(d), ctest::ImDecode(File(c.file), c.alpha)), c.maxDiff);
    // Rows padded to 4 bytes keep zero padding.
    const PixelRows rows = d.Rows();
    const int64_t used = (static_cast<int64_t>(d.Width()) * c.bits + 7) / 8;
    int written = 0;
    for (int32_t y = 0; y < d.Height(); ++y)
      for (int64_t i = used; i < rows.stride; ++i) written += rows.Row(y)[i] != 0;
    EXPECT_EQ(written, 0);
  }
}
