// JPEG files of every sampling cjpeg writes, baseline and progressive, read
// with djpeg's pixels; files of more scans than an encoder's script holds are
// refused before the picture's memory is asked for; the decode reports its
// progress as it goes, in steps that follow the time it takes.
#include <gtest/gtest.h>
#include <time.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "fuzz/hostile_files.h"
#include "image/cDIB.h"
#include "platform/gdiplus/gdiplus.h"
#include "tests/codecs/codec_test_util.h"

using namespace plat;

namespace {

bool HaveJpegTools() {
  static const bool ok =
      std::system("command -v cjpeg >/dev/null && command -v djpeg >/dev/null && command -v jpegtran >/dev/null") == 0;
  return ok;
}

bool Sh(const std::string& cmd) { return std::system((cmd + " 2>/dev/null").c_str()) == 0; }

// A 37 x 29 P6 picture (odd sizes: partial blocks at the right and bottom)
// whose channels change at different rates, so that sampled chroma shows.
const std::string& SourcePpm() {
  static const std::string path = [] {
    const std::string p = ctest::TempPath("jpeg_src.ppm");
    std::ofstream out(p, std::ios::binary);
    out << "P6\n37 29\n255\n";
    for (int y = 0; y < 29; ++y)
      for (int x = 0; x < 37; ++x) {
        const char px[3] = {static_cast<char>(x * 7 + y), static_cast<char>((x ^ y) * 9),
                            static_cast<char>(255 - y * 8 + (x % 3) * 20)};
        out.write(px, 3);
      }
    return p;
  }();
  return path;
}

// djpeg's decoding (default upsampling and IDCT) as RGB.
ctest::Picture Djpeg(const std::string& jpeg) {
  ctest::Picture p;
  const std::string ppm = ctest::TempPath("djpeg.ppm");
  if (!Sh("djpeg -rgb -outfile '" + ppm + "' '" + jpeg + "'") || !ctest::ReadPNM(ppm, p)) return {};
  return p;
}

// A scan script of 100 scans for one grey component: the DC, coefficients 1
// to 8 each on its own and the rest together, each in 11 scans (the top bits,
// then one bit a scan).
std::string Script100() {
  std::string s = "0: 0 0 0 0;\n";
  auto bits = [&](int from, int to) {
    const std::string band = "0: " + std::to_string(from) + " " + std::to_string(to) + " ";
    s += band + "0 10;\n";
    for (int al = 9; al >= 0; --al) s += band + std::to_string(al + 1) + " " + std::to_string(al) + ";\n";
  };
  for (int k = 1; k <= 8; ++k) bits(k, k);
  bits(9, 63);
  return s;
}

class JpegFiles : public testing::Test {
 protected:
  void SetUp() override {
    if (!HaveJpegTools()) GTEST_SKIP() << "cjpeg, djpeg or jpegtran not available";
  }
};

}  // namespace

TEST_F(JpegFiles, EverySamplingCjpegWritesReadsAsDjpegDecodesIt) {
  // Luma factors (chroma 1x1), then chroma factors of their own.
  const char* samplings[] = {"1x1", "2x1", "1x2", "2x2", "4x1", "1x4", "4x2", "2x4", "3x1", "1x3",
                             "3x2", "2x3", "2x2,2x1,2x1", "2x2,1x2,1x2", "1x1,2x2,2x2", "2x1,2x2,1x1",
                             "4x1,2x1,1x1"};
  for (const char* s : samplings)
    for (const char* mode : {"", "-progressive", "-grayscale", "-grayscale -progressive", "-rgb",
                             "-arithmetic -progressive"}) {
      const bool isGrey = std::string(mode).find("grayscale") != std::string::npos;
      // Grey files have one component: its own factors only.
      if (isGrey && std::string(s).find(',') != std::string::npos) continue;
      SCOPED_TRACE(std::string(s) + " " + mode);
      const std::string jpeg = ctest::TempPath("sampled.jpg");
      ASSERT_TRUE(Sh(std::string("cjpeg -sample ") + s + " " + mode + " -outfile '" + jpeg + "' '" + SourcePpm() + "'"));
      const ctest::Picture expected = Djpeg(jpeg);
      ASSERT_EQ(expected.w, 37);
      cDIB d;
      EXPECT_TRUE(d.CreateFromFile(jpeg));
      EXPECT_EQ(d.ColorBit(), isGrey ? 8 : 24);
      EXPECT_EQ(ctest::MaxDiff(ctest::Shown(d), expected), 0);
    }
}

TEST_F(JpegFiles, FilesOfMoreScansThanAnEncodersScriptAreRefusedBeforeTheirMemory) {
  const std::string plain = ctest::TempPath("scans_plain.jpg");
  ASSERT_TRUE(Sh("cjpeg -grayscale -outfile '" + plain + "' '" + SourcePpm() + "'"));
  // 100 scans, the most jpegtran's scripts take: read as djpeg reads them.
  {
    const std::string script = ctest::TempPath("scans100.txt"), jpeg = ctest::TempPath("scans100.jpg");
    std::ofstream(script) << Script100();
    ASSERT_TRUE(Sh("jpegtran -scans '" + script + "' -outfile '" + jpeg + "' '" + plain + "'"));
    cDIB d;
    ASSERT_TRUE(d.CreateFromFile(jpeg));
    EXPECT_EQ(ctest::MaxDiff(ctest::Shown(d), Djpeg(jpeg)), 0);
  }
  // Every AC coefficient sent on its own, bit by bit: 883 scans. djpeg
  // reads it; the editor refuses it without asking for the picture's memory.
  const std::string many = ctest::TempPath("many_scans.jpg");
  ASSERT_TRUE(ctest::WriteFile(many, hostile::JpegScans(37, 29)));
  const ctest::Picture flat = Djpeg(many);
  ASSERT_EQ(flat.w, 37);
  EXPECT_EQ(std::count(flat.px.begin(), flat.px.end(), 0xFF808080u), 37 * 29);
  cDIB d;
  d.Create(3, 2, 24, 0x123456);
  const ctest::Picture old = ctest::Shown(d);
  EXPECT_FALSE(d.CreateFromFile(many));
  EXPECT_EQ(ctest::Shown(d), old);
  ULONG_PTR token = 0;
  GdiplusStartupInput in;
  ASSERT_EQ(GdiplusStartup(&token, &in, nullptr), Ok);
  int asked = 0;
  auto target = [](void* context, BitmapData*, const ColorPalette*) {
    ++*static_cast<int*>(context);
    return false;
  };
  GpImage img;
  const Status st = GdipLoadImageFromFileInto(many.c_str(), target, &asked, &img);
  EXPECT_NE(st, Ok);
  if (st == Ok) GdipDisposeImage(img);
  EXPECT_EQ(asked, 0);
  GdiplusShutdown(token);
}

namespace {

// The caller's memory of a decode (top-down rows of 0xA5) and the reports
// of its progress.
struct Watched {
  std::vector<uint8_t> bytes;
  int64_t pitch = 0;
  uint32_t height = 0;
  std::vector<uint32_t> done, total;
  std::vector<bool> lastRowWritten;  // at each report
  bool throwAt = false;              // the third report throws
};

bool GiveRows(void* context, BitmapData* data, const ColorPalette*) {
  Watched& w = *static_cast<Watched*>(context);
  w.pitch = (static_cast<int64_t>(data->Width) * ((data->PixelFormat >> 8) & 0xFF) + 7) / 8;
  w.height = data->Height;
  w.bytes.assign(static_cast<size_t>(w.pitch) * data->Height, 0xA5);
  data->Scan0 = w.bytes.data();
  data->Stride = static_cast<INT>(w.pitch);
  return true;
}

void Note(void* context, uint32_t done, uint32_t total) {
  Watched& w = *static_cast<Watched*>(context);
  w.done.push_back(done), w.total.push_back(total);
  const uint8_t* last = w.bytes.data() + static_cast<size_t>(w.pitch) * (w.height - 1);
  w.lastRowWritten.push_back(std::any_of(last, last + w.pitch, [](uint8_t b) { return b != 0xA5; }));
  if (w.throwAt && w.done.size() == 3) throw std::runtime_error("stop");
}

}  // namespace

TEST_F(JpegFiles, TheDecodeReportsItsProgressRowByRow) {
  // 40 x 1200: a tall picture of many rows of blocks.
  const std::string ppm = ctest::TempPath("tall.ppm");
  {
    std::ofstream out(ppm, std::ios::binary);
    out << "P6\n40\n1200\n255\n";
    for (int i = 0; i < 40 * 1200 * 3; ++i) out.put(static_cast<char>(i * 13 / 7));
  }
  ULONG_PTR token = 0;
  GdiplusStartupInput in;
  ASSERT_EQ(GdiplusStartup(&token, &in, nullptr), Ok);
  for (const char* mode : {"", "-progressive", "-grayscale -progressive"}) {
    SCOPED_TRACE(mode);
    const std::string jpeg = ctest::TempPath("tall.jpg");
    ASSERT_TRUE(Sh(std::string("cjpeg ") + mode + " -outfile '" + jpeg + "' '" + ppm + "'"));
    Watched w;
    GpImage img;
    ASSERT_EQ(GdipLoadImageFromFileInto(jpeg.c_str(), GiveRows, &w, &img, 0, Note), Ok);
    GdipDisposeImage(img);
    ASSERT_GE(w.done.size(), 20u);
    EXPECT_TRUE(std::is_sorted(w.done.begin(), w.done.end()));
    EXPECT_EQ(std::adjacent_find(w.done.begin(), w.done.end()), w.done.end());
    EXPECT_EQ(std::count(w.total.begin(), w.total.end(), w.total[0]), static_cast<ptrdiff_t>(w.total.size()));
    EXPECT_EQ(w.done.back(), w.total[0]);
    // Reports come while rows are still to be written; the last row is in
    // place by the last report.
    EXPECT_FALSE(w.lastRowWritten[w.done.size() / 2]);
    EXPECT_TRUE(w.lastRowWritten.back());
    // A report that throws ends the decode.
    Watched stop;
    stop.throwAt = true;
    EXPECT_NE(GdipLoadImageFromFileInto(jpeg.c_str(), GiveRows, &stop, &img, 0, Note), Ok);
    EXPECT_EQ(stop.done.size(), 3u);
  }
  GdiplusShutdown(token);
}

namespace {

double ThreadMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + t.tv_nsec / 1e6;
}

double WallMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + t.tv_nsec / 1e6;
}

// The reports of a decode against the time they came: fresh memory from the
// system for the rows, as a new picture's.
struct Timed {
  std::vector<uint8_t*> memory;
  std::vector<double> cpu, wall, share;
  ~Timed() {
    for (uint8_t* m : memory) std::free(m);
  }
};

bool FreshRows(void* context, BitmapData* data, const ColorPalette*) {
  Timed& t = *static_cast<Timed*>(context);
  const int64_t pitch = ((static_cast<int64_t>(data->Width) * ((data->PixelFormat >> 8) & 0xFF) + 31) / 32) * 4;
  auto* m = static_cast<uint8_t*>(std::calloc(static_cast<size_t>(pitch) * data->Height, 1));
  if (!m) return false;
  t.memory.push_back(m);
  data->Scan0 = m;
  data->Stride = static_cast<INT>(pitch);
  return true;
}

void NoteTime(void* context, uint32_t done, uint32_t total) {
  Timed& t = *static_cast<Timed*>(context);
  t.cpu.push_back(ThreadMs()), t.wall.push_back(WallMs());
  t.share.push_back(static_cast<double>(done) / total);
}

// Where the reports stood at a quarter, a half and three quarters of the
// time from `start` to `end` (the last report at or before each).
std::vector<double> Quarters(const std::vector<double>& at, const std::vector<double>& share, double start,
                             double end) {
  std::vector<double> q;
  for (double f : {0.25, 0.5, 0.75}) {
    double stood = 0;
    for (size_t i = 0; i < at.size() && at[i] <= start + f * (end - start); ++i) stood = share[i];
    q.push_back(stood);
  }
  return q;
}

}  // namespace

// A photograph's decode, progressive (cjpeg's script: the first scans write
// the whole buffer of coefficients, the last ones read most of the bytes,
// then the rows are put out) and baseline: at a quarter, a half and three
// quarters of the decode's time, its reports stand within 15 points of that
// share. The time is the processor time the decode took (which a busy machine
// does not skew; the wall clock's quarters are printed beside it).
TEST_F(JpegFiles, TheReportsFollowTheTimeTheDecodeTakes) {
  // 3200 x 2000: smooth fields and fine grain, like a photograph.
  constexpr int W = 3200, H = 2000;
  const std::string ppm = ctest::TempPath("photo.ppm");
  {
    std::vector<char> rows(static_cast<size_t>(W) * H * 3);
    uint32_t seed = 2024;
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) {
        seed = seed * 1664525u + 1013904223u;
        const int n = static_cast<int>(seed >> 28) - 8;
        const double u = x / double(W), v = y / double(H);
        const double c[3] = {120 + 90 * std::sin(6.1 * u + 2.3 * v) + 30 * std::sin(23 * u * v),
                             110 + 80 * std::sin(4.7 * v - 3.1 * u + 1) + 25 * std::cos(17 * u),
                             100 + 70 * std::cos(5.3 * u + 4.1 * v) + 40 * std::sin(11 * v * v)};
        for (int k = 0; k < 3; ++k)
          rows[(static_cast<size_t>(y) * W + x) * 3 + k] = static_cast<char>(std::lround(std::fmin(255, std::fmax(0, c[k] + n))));
      }
    std::ofstream out(ppm, std::ios::binary);
    out << "P6\n" << W << " " << H << "\n255\n";
    out.write(rows.data(), static_cast<std::streamsize>(rows.size()));
  }
  ULONG_PTR token = 0;
  GdiplusStartupInput in;
  ASSERT_EQ(GdiplusStartup(&token, &in, nullptr), Ok);
  for (const char* mode : {"-progressive", ""}) {
    SCOPED_TRACE(mode);
    const std::string jpeg = ctest::TempPath("photo.jpg");
    ASSERT_TRUE(Sh(std::string("cjpeg -quality 90 ") + mode + " -outfile '" + jpeg + "' '" + ppm + "'"));
    // A busy machine changes the processor time a stretch of the work takes
    // as other programs come and go (the memory shared, the clock of a
    // processor that has more company), or stalls one decode at a point of
    // its own (the system backing fresh pages under memory pressure), and no
    // estimate foresees that: up to six decodes, a quarter of a second
    // apart, and the first whose quarters stand within the bounds counts. A
    // bar that stands still or runs ahead misses them every time.
    bool within = false;
    std::vector<double> cpu;
    for (int attempt = 0; attempt < 6 && !within; ++attempt) {
      if (attempt > 0) std::this_thread::sleep_for(std::chrono::milliseconds(250));
      Timed t;
      GpImage img;
      const double cpu0 = ThreadMs(), wall0 = WallMs();
      ASSERT_EQ(GdipLoadImageFromFileInto(jpeg.c_str(), FreshRows, &t, &img, 0, NoteTime), Ok);
      const double cpu1 = ThreadMs(), wall1 = WallMs();
      GdipDisposeImage(img);
      cpu = Quarters(t.cpu, t.share, cpu0, cpu1);
      const std::vector<double> wall = Quarters(t.wall, t.share, wall0, wall1);
      std::printf("%s: %.0f ms of processor time (%.0f ms): at its quarters %.0f %.0f %.0f %% (wall clock %.0f %.0f %.0f %%)\n",
                  *mode ? mode : "baseline", cpu1 - cpu0, wall1 - wall0, cpu[0] * 100, cpu[1] * 100, cpu[2] * 100,
                  wall[0] * 100, wall[1] * 100, wall[2] * 100);
      within = true;
      for (int k = 0; k < 3; ++k) within = within && std::fabs(cpu[static_cast<size_t>(k)] - 0.25 * (k + 1)) <= 0.15;
    }
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(cpu[static_cast<size_t>(k)], 0.25 * (k + 1), 0.15) << "quarter " << k + 1;
  }
  GdiplusShutdown(token);
}
