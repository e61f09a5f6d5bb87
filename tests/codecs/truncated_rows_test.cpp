// Files cut short, read through the open path (CreateFromFile): every pixel
// a reader hands out is decoded or the format's colour for missing data, so
// that a read after a freed block of a pattern gives the pixels of a read in
// a fresh process. Each read runs in a child process of this program: one
// fresh, one whose freed memory (and, under the address sanitizer, every
// new block) holds 0xA5 before each file, and one such with a page map that
// reports no page in memory.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "image/cDIB.h"
#include "platform/base/memory.h"
#include "tests/codecs/codec_test_util.h"

extern char** environ;

namespace truncated_rows_test {

using ctest::Bytes;
namespace fs = std::filesystem;

constexpr uint8_t kPattern = 0xA5;
// The address sanitizer's allocator hands no freed block out again soon: it
// fills every new block with the pattern instead (RunChild).
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
constexpr size_t kBlock = size_t{96} << 20;

// 0xRRGGBB of colour-table entry i: entry 0 (the colour of pixels no data
// reached) is green, unlike black or the pattern.
uint32_t Entry(int i) { return static_cast<uint32_t>(i) << 16 | static_cast<uint32_t>(255 - i) << 8 | (i * 7 & 255); }

// The index of pixel x of file row r in the run-length pictures.
int Index(int x, int r, int colours) { return 1 + (x / 50 + r) % (colours - 1); }

// A BMP of w x h whose file-size field says `sizeDelta` bytes more than the
// file holds; `rows` file rows of data. Run-length data (8 or 4 bits) of
// runs of 50 pixels, each row closed by an end of line and no end of
// bitmap; uncompressed data of 8 bits (index x + r) or 24 bits.
Bytes MakeBmp(int w, int h, int bits, bool rle, int rows, int sizeDelta) {
  const int colours = bits == 4 ? 16 : bits == 8 ? 256 : 0;
  Bytes px;
  for (int r = 0; r < rows; ++r) {
    if (rle) {
      for (int x = 0; x < w; x += 50) {
        const int i = Index(x, r, colours);
        ctest::Put8(px, static_cast<uint32_t>(std::min(50, w - x)));
        ctest::Put8(px, static_cast<uint32_t>(bits == 4 ? i << 4 | i : i));
      }
      ctest::Put8(px, 0);
      ctest::Put8(px, 0);
    } else {
      const size_t start = px.size();
      for (int x = 0; x < w; ++x) {
        if (bits == 8) {
          ctest::Put8(px, static_cast<uint32_t>((x + r) & 255));
        } else {
          ctest::Put8(px, static_cast<uint32_t>(x & 255));
          ctest::Put8(px, static_cast<uint32_t>(r & 255));
          ctest::Put8(px, static_cast<uint32_t>((x + r) & 255));
        }
      }
      while ((px.size() - start) % 4) ctest::Put8(px, 0);
    }
  }
  ctest::Bmp b;
  b.w = w, b.h = h, b.bits = bits, b.compression = rle ? (bits == 8 ? 1 : 2) : 0;
  b.colorsUsed = 0, b.sizeImage = 0, b.sizeDelta = sizeDelta;
  for (int i = 0; i < colours; ++i) b.table.push_back(Entry(i));
  b.pixels = std::move(px);
  return b.Make();
}

// What a hand-made BMP shows at (x, y), y from the top: its data where the
// file reaches, the colour of entry 0 (indexed) or black (24 bits) beyond.
uint32_t BmpPixel(int x, int y, int h, int bits, bool rle, int rows) {
  const int r = h - 1 - y;  // bottom-up
  if (r >= rows) return 0xFF000000u | (bits == 24 ? 0 : Entry(0));
  if (bits == 24) return 0xFF000000u | static_cast<uint32_t>((x + r) & 255) << 16 | static_cast<uint32_t>(r & 255) << 8 | (x & 255);
  return 0xFF000000u | Entry(rle ? Index(x, r, bits == 4 ? 16 : 256) : (x + r) & 255);
}

struct Case {
  std::string name;
  std::function<bool(const std::string& path)> make;  // false: cannot be made here
  std::function<uint32_t(int x, int y)> expected;      // empty: compared between the reads only
  bool refused = false;                                // by every reader
};

// The first `keep` bytes of ImageMagick's encoding (with `args`) of a
// picture of 800 x 500 with a distinct colour in every row.
std::function<bool(const std::string&)> Cut(const std::string& args, double keep) {
  return [args, keep](const std::string& path) {
    if (!ctest::HaveImageMagick()) return false;
    const fs::path dir = fs::path(path).parent_path();
    const std::string source = (dir / "source.ppm").string();
    if (!fs::exists(source) &&
        std::system(("convert -size 500x800 gradient:red-blue -swirl 300 -rotate 90 '" + source + "'").c_str()) != 0)
      return false;
    const fs::path whole = dir / ("whole_" + fs::path(path).filename().string());
    if (std::system(("convert '" + source + "' " + args + " '" + whole.string() + "' 2>/dev/null").c_str()) != 0)
      return false;
    Bytes b = ctest::ReadFile(whole.string());
    fs::remove(whole);
    b.resize(static_cast<size_t>(static_cast<double>(b.size()) * keep));
    return ctest::WriteFile(path, b);
  };
}

std::vector<Case> Cases() {
  std::vector<Case> cases;
  auto bmp = [&](const std::string& name, int w, int h, int bits, bool rle, int rows, int sizeDelta) {
    cases.push_back({name, [=](const std::string& path) { return ctest::WriteFile(path, MakeBmp(w, h, bits, rle, rows, sizeDelta)); },
                     [=](int x, int y) { return BmpPixel(x, y, h, bits, rle, rows); }});
  };
  // A file-size field one byte off: the own reader declines, the platform's
  // reads the file.
  bmp("rle8_one_row_size_off_by_one.bmp", 3000, 2000, 8, true, 1, 1);
  bmp("rle8_half_size_off_by_one.bmp", 1600, 1000, 8, true, 500, -1);
  bmp("rle4_one_row_size_off_by_one.bmp", 1600, 1000, 4, true, 1, 1);
  // Beyond the platform reader's bound (4 bytes a pixel, 128 MiB), whatever
  // its depth: refused, as that reader refuses it, not read into a picture of
  // 36 MB from 1 KB.
  cases.push_back({"rle8_6000x6000_size_off_by_one.bmp",
                   [](const std::string& path) { return ctest::WriteFile(path, MakeBmp(6000, 6000, 8, true, 1, 1)); },
                   {}, true});
  // Read by the own reader (rows beyond the data as created); the first in
  // memory zeroed page by page (above 4 MiB).
  bmp("rle8_half.bmp", 2400, 1800, 8, true, 900, 0);
  bmp("rle4_half.bmp", 1600, 1000, 4, true, 500, 0);
  // Uncompressed data short of the rows (the own reader declines).
  bmp("bits24_half.bmp", 1600, 1000, 24, false, 500, 0);
  bmp("bits8_half.bmp", 1000, 800, 8, false, 400, 0);
  const struct {
    const char* name;
    const char* args;
  } im[] = {
      {"baseline.jpg", "-quality 90"},
      {"progressive.jpg", "-quality 90 -interlace Plane"},
      {"plain.png", "-define png:compression-level=1"},
      {"interlaced.png", "-define png:compression-level=1 -interlace PNG"},
      {"plain.gif", "+dither -colors 200"},
      {"interlaced.gif", "+dither -colors 200 -interlace GIF"},
      {"strips.tif", "-compress None"},
      {"lzw.tif", "-compress LZW"},
      {"raw.tga", "-compress None"},
      {"rle.tga", "-compress RLE"},
      {"rle.pcx", ""},
      {"plain.ico", "-resize 256x256!"},
  };
  for (const auto& c : im) cases.push_back({c.name, Cut(c.args, 0.5), {}});
  return cases;
}

// One read: the file's picture as CreateFromFile leaves it, a hash of each
// row of shown pixels, and the count of pixels other than expected.
struct Read {
  bool ok = false;
  int w = 0, h = 0, bits = 0;
  int64_t wrong = -1;  // -1: no expectation
  std::vector<uint64_t> rows;
};

uint64_t Hash(const uint32_t* p, size_t n) {
  uint64_t h = 1469598103934665603ull;
  for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
  return h;
}

// A page map that opens but reports no page in memory.
long BlindMap(void* into, size_t bytes, int64_t) {
  std::memset(into, 0, bytes);
  return static_cast<long>(bytes);
}

// The child's part: reads every case's file, each after a freed block of
// the pattern when asked (with a page map that knows no page: `blind`), and
// writes what it read.
void ReadAll(const std::string& dir, bool dirty, bool blind, const std::string& out) {
  plat::SetUpProcessMemory();
  if (blind) plat::SetPageMapReader(BlindMap);
  std::ofstream o(out);
  for (const Case& c : Cases()) {
    const std::string path = dir + "/" + c.name;
    if (!fs::exists(path)) continue;
    if (dirty && !kSanitized) {
      // Freed blocks of pictures are handed out again (SetUpProcessMemory).
      auto* block = static_cast<uint8_t*>(std::malloc(kBlock));
      ASSERT_NE(block, nullptr);
      std::memset(block, kPattern, kBlock);
      asm volatile("" : : "r"(block) : "memory");
      std::free(block);
    }
    cDIB d;
    const bool ok = d.CreateFromFile(path, false);
    o << c.name << ' ' << ok << ' ' << d.Width() << ' ' << d.Height() << ' ' << d.ColorBit();
    const ctest::Picture p = ok ? ctest::Shown(d) : ctest::Picture();
    int64_t wrong = -1;
    if (ok && c.expected) {
      wrong = 0;
      for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) wrong += p.px[static_cast<size_t>(y) * p.w + x] != c.expected(x, y);
    }
    o << ' ' << wrong;
    for (int y = 0; y < p.h; ++y) o << ' ' << Hash(&p.px[static_cast<size_t>(y) * p.w], static_cast<size_t>(p.w));
    o << '\n';
  }
}

std::map<std::string, Read> Parse(const std::string& path) {
  std::map<std::string, Read> reads;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream s(line);
    std::string name;
    Read r;
    s >> name >> r.ok >> r.w >> r.h >> r.bits >> r.wrong;
    for (uint64_t v; s >> v;) r.rows.push_back(v);
    reads[name] = r;
  }
  return reads;
}

// This program again, running only this test as the child `role`.
bool RunChild(const std::string& dir, const std::string& role, const std::string& out) {
  std::vector<std::string> env;
  // Not the parent's sanitizer options (extended below) nor its test
  // selection (a shard would leave this test out).
  for (char** e = environ; *e; ++e)
    if (std::strncmp(*e, "ASAN_OPTIONS=", 13) != 0 && std::strncmp(*e, "GTEST_", 6) != 0) env.emplace_back(*e);
  const char* asan = std::getenv("ASAN_OPTIONS");
  std::string asanOptions = std::string("ASAN_OPTIONS=") + (asan ? asan : "") + (asan && *asan ? ":" : "");
  if (role != "fresh") asanOptions += "malloc_fill_byte=" + std::to_string(kPattern) + ":max_malloc_fill_size=2147483647";
  env.push_back(asanOptions);
  env.push_back("LUMORA_TRUNCATED_ROWS=" + role + ";" + dir + ";" + out);
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string exe = fs::canonical("/proc/self/exe").string();
  std::string filter = "--gtest_filter=TruncatedRows.*";
  char* argv[] = {exe.data(), filter.data(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv, envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return false;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(TruncatedRows, SamePixelsAfterAFreedBlockAsInAFreshProcess) {
  if (const char* child = std::getenv("LUMORA_TRUNCATED_ROWS")) {
    std::string role, dir, out;
    std::istringstream s(child);
    std::getline(s, role, ';');
    std::getline(s, dir, ';');
    std::getline(s, out, ';');
    ReadAll(dir, role != "fresh", role == "blind", out);
    return;
  }
  const fs::path dir = fs::path(LUMORA_TEST_OUT) / "truncated_rows";
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::vector<Case> made;
  for (const Case& c : Cases())
    if (c.make((dir / c.name).string())) made.push_back(c);
  ASSERT_FALSE(made.empty());
  // Fresh; after the pattern; after the pattern with a page map that knows
  // no page.
  const char* roles[] = {"fresh", "dirty", "blind"};
  std::map<std::string, Read> reads[3];
  for (int k = 0; k < 3; ++k) {
    const std::string out = (dir / (std::string(roles[k]) + ".txt")).string();
    ASSERT_TRUE(RunChild(dir.string(), roles[k], out)) << roles[k];
    reads[k] = Parse(out);
  }
  for (const Case& c : made) {
    SCOPED_TRACE(c.name);
    for (const auto& r : reads) ASSERT_TRUE(r.count(c.name));
    const Read& x = reads[0].at(c.name);
    std::printf("%-34s %s %dx%d, %d bits; pixels other than the file's or the missing colour: fresh %lld, after the "
                "pattern %lld, and with a blind page map %lld\n",
                c.name.c_str(), x.ok ? "read" : "refused", x.w, x.h, x.bits, static_cast<long long>(x.wrong),
                static_cast<long long>(reads[1].at(c.name).wrong), static_cast<long long>(reads[2].at(c.name).wrong));
    // The hand-made files are read: their rows, then the missing colour.
    if (c.expected || c.refused) {
      EXPECT_EQ(x.ok, !c.refused);
    }
    for (int k = 0; k < 3; ++k) {
      SCOPED_TRACE(roles[k]);
      const Read& y = reads[k].at(c.name);
      EXPECT_EQ(y.ok, x.ok);
      EXPECT_EQ(y.w, x.w);
      EXPECT_EQ(y.h, x.h);
      EXPECT_EQ(y.bits, x.bits);
      if (c.expected) {
        EXPECT_EQ(y.wrong, 0);
      }
      ASSERT_EQ(y.rows.size(), x.rows.size());
      size_t differ = 0;
      for (size_t r = 0; r < x.rows.size(); ++r) differ += x.rows[r] != y.rows[r];
      EXPECT_EQ(differ, 0u) << "rows that differ from the fresh read";
    }
  }
  fs::remove_all(dir);
}

}  // namespace truncated_rows_test
