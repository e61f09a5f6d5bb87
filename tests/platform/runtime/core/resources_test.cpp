/*
 * Checks resource lookup through the public loaders. Palettes of type COLORPAD come back passed
 * through res::kScrambleTable byte for byte, while 16BIT tables match their source files as they
 * are. Type names match without regard to case, and any miss raises error 326. String ids 100 to
 * 111 hold the palette names.
 */
#include "platform/runtime/core/resources.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/base/errors.h"
#include "platform/runtime/core/scramble_table.h"
#include "tests/support/base/error_of.h"

using namespace plat;
using testsupport::ErrorOf;

namespace {

// Reads a file under the source tree's resources folder. If it cannot be opened, the test failure
// is recorded and an empty vector comes back, so the size checks that follow fail as well.
std::vector<uint8_t> SourceFile(const std::string& rel) {
  std::ifstream in(std::string(LUMORA_SOURCE_ROOT) + "/resources/" + rel, std::ios::binary);
  EXPECT_TRUE(in) << rel;
  std::stringstream ss;
  ss << in.rdbuf();
  std::string s = ss.str();
  return std::vector<uint8_t>(s.begin(), s.end());
}

}  // namespace

TEST(Resources, ScrambledResourcesAreStoredThroughTheTable) {
  std::vector<uint8_t> stored = LoadResData(106, "COLORPAD");
  ASSERT_EQ(stored.size(), 768u);
  // Type names are matched without regard to case: "COLORPAD", "colorpad" and "ColorPad" all name
  // the same resource.
  EXPECT_TRUE(IsResScrambled(106, "colorpad"));
  // The grey palette: colour n is (n, n, n); stored as kScrambleTable[n].
  for (int n = 0; n < 256; ++n) {
    // Only the red and blue bytes are checked, and both hold the substitute for n.
    ASSERT_EQ(stored[3 * n], res::kScrambleTable[n]) << n;
    ASSERT_EQ(stored[3 * n + 2], res::kScrambleTable[n]) << n;
  }
  // Every palette is its source file, substituted byte for byte.
  for (int id = 100; id <= 111; ++id) {
    std::vector<uint8_t> plain = SourceFile("colorpad/" + std::to_string(id) + ".bin");
    std::vector<uint8_t> s = LoadResData(id, "ColorPad");
    ASSERT_EQ(plain.size(), 768u);
    ASSERT_EQ(s.size(), plain.size()) << id;
    for (size_t i = 0; i < plain.size(); ++i) ASSERT_EQ(s[i], res::kScrambleTable[plain[i]]) << id << " " << i;
  }
}

TEST(Resources, PlainResourcesAreStoredAsTheyAre) {
  EXPECT_FALSE(IsResScrambled(200, "16BIT"));
  EXPECT_EQ(LoadResData(201, "16bit"), SourceFile("16bit/201.bin"));
  std::vector<uint8_t> t = LoadResData(200, "16BIT");
  ASSERT_EQ(t.size(), 768u);
  // Five bits per channel: 0..3 -> 0, 4..11 -> 8, 251..255 -> 255.
  EXPECT_EQ(t[3], 0);
  EXPECT_EQ(t[4], 8);
  EXPECT_EQ(t[11], 8);
  EXPECT_EQ(t[12], 16);
  EXPECT_EQ(t[250], 247);
  EXPECT_EQ(t[251], 255);
  // Five-six-five green: ((i + 2) \ 4, at most 63) * 4.
  std::vector<uint8_t> g = LoadResData(201, "16BIT");
  EXPECT_EQ(g[256 + 1], 0);
  EXPECT_EQ(g[256 + 2], 4);
  EXPECT_EQ(g[256 + 255], 252);
  EXPECT_EQ(g[255], 248);  // red: (259 \ 8 = 32, at most 31) * 8
}

TEST(Resources, MissingResourcesRaiseError326) {
  EXPECT_EQ(ErrorOf([] { LoadResData(99, "COLORPAD"); }), 326);
  EXPECT_EQ(ErrorOf([] { LoadResData(100, "NOSUCHTYPE"); }), 326);
  // A prefix of a type name is not a match.
  EXPECT_EQ(ErrorOf([] { LoadResData(100, "COLORPA"); }), 326);
  EXPECT_EQ(ErrorOf([] { LoadResString(112); }), 326);
  try {
    LoadResData(12345, "About");
    FAIL();
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.Description, "找不到带有标识符 '12345' 的资源");
  }
  std::span<const uint8_t> span;
  // A miss is reported through the return value, and the span stays empty.
  EXPECT_FALSE(FindResData(99, "COLORPAD", &span));
  EXPECT_TRUE(span.empty());
}

TEST(Resources, StringTable) {
  const char* names[] = {"默认", "Standard", "Windows", "Windows XP", "Macintosh", "Web Safe",
                         "灰度", "光谱", "纯色调", "柔和色调", "中间色调", "暗色调"};
  for (int i = 0; i < 12; ++i) EXPECT_EQ(LoadResString(100 + i), names[i]);
  // The palette list stops at the first id the table does not hold.
  int found = 0;
  // Once HasResString fails, the loop stops, so ids past a gap are never counted.
  for (int id = 100; id <= 119 && HasResString(id); ++id) ++found;
  EXPECT_EQ(found, 12);
}
