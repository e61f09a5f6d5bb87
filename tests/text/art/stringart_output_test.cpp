// The character-art output: GBK byte counts, the ".txt" rule, the save (GBK
// text plus CR LF, the old file kept when the write fails) and the copy.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/backend/backend.h"
#include "platform/base/text.h"
#include "platform/runtime/core/clipboard_object.h"
#include "platform/user/clipboard/clipboard.h"
#include "text/art/StringArtOutput.h"

namespace fs = std::filesystem;
using namespace plat;

namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string Scratch(const char* name) {
  const std::string dir = std::string(LUMORA_TEST_OUT) + "/art_scratch";
  fs::create_directories(dir);
  return dir + "/" + name;
}

TEST(StringArtOutput, ByteCountsInGbk) {
  struct Case {
    const char* text;
    int32_t bytes;
  } cases[] = {
      {"", 0},         {"AB", 2},   {"中文", 4},     {"─│┌", 6}, {"　", 2},  // U+3000
      {"Ｍ．", 4},     {"a\r\nb", 4}, {"■□", 4},    {"§№", 4},  {"⒈①㈠Ⅻ", 8},
  };
  for (const Case& c : cases) EXPECT_EQ(StringArtOutput::ByteCount(c.text), c.bytes) << c.text;
}

TEST(StringArtOutput, TxtAppendedUnlessTheNameEndsInTxtInAnyCase) {
  struct Case {
    const char* name;
    const char* saved;
  } cases[] = {
      {"art.txt", "art.txt"},       {"art.TXT", "art.TXT"},           {"art.Txt", "art.Txt"},
      {"art.text", "art.text.txt"}, {"a", "a.txt"},                   {"txt", "txt.txt"},
      {".txt", ".txt"},             {"字符画.TxT", "字符画.TxT"},     {"字符画", "字符画.txt"},
      {"/tmp/x.txt.bak", "/tmp/x.txt.bak.txt"},
  };
  for (const Case& c : cases) EXPECT_EQ(StringArtOutput::TxtName(c.name), c.saved) << c.name;
}

TEST(StringArtOutput, SaveWritesGbkTextAndOneCrLf) {
  const std::string text = "酷字 AB\r\n┌─┐";
  const std::string path = Scratch("art.txt");
  ASSERT_TRUE(StringArtOutput::SaveText(path, text));
  const std::string bytes = ReadAll(path);
  EXPECT_EQ(static_cast<int32_t>(bytes.size()), StringArtOutput::ByteCount(text) + 2);
  // GBK (iconv): 酷 is BF E1, ┐ is A9 B4.
  EXPECT_EQ(bytes.substr(0, 2), "\xBF\xE1");
  EXPECT_EQ(bytes.substr(bytes.size() - 4), "\xA9\xB4\r\n");  // ┐ then CR LF
  EXPECT_EQ(FromGBK(bytes), text + "\r\n");
  // An empty result is a file of CR LF only.
  ASSERT_TRUE(StringArtOutput::SaveText(path, ""));
  EXPECT_EQ(ReadAll(path), "\r\n");
}

// A write that cannot happen reports false and leaves what was there.
TEST(StringArtOutput, FailedSaveKeepsTheOldFile) {
  const std::string old = Scratch("kept.txt");
  {
    std::ofstream(old, std::ios::binary) << "old";
  }
  chmod(old.c_str(), 0444);
  EXPECT_FALSE(StringArtOutput::SaveText(old, "new"));
  EXPECT_EQ(ReadAll(old), "old");
  chmod(old.c_str(), 0644);

  // A read-only folder: a folder of a read-only file system (no one may
  // create a file there), and one without write permission when the tests
  // do not run as the superuser.
  EXPECT_FALSE(StringArtOutput::SaveText("/proc/lumora_art.txt", "x"));
  EXPECT_FALSE(fs::exists("/proc/lumora_art.txt"));
  const std::string dir = Scratch("readonly");
  fs::create_directories(dir);
  chmod(dir.c_str(), 0555);
  if (geteuid() != 0) {
    EXPECT_FALSE(StringArtOutput::SaveText(dir + "/a.txt", "x"));
    EXPECT_TRUE(fs::is_empty(dir));
  }
  chmod(dir.c_str(), 0755);
  EXPECT_FALSE(StringArtOutput::SaveText(Scratch("missing/folder/a.txt"), "x"));
}

TEST(StringArtOutput, CopySetsTheClipboard) {
  ASSERT_TRUE(backend::Start());
  const std::string text = "┌─┐\r\n│中│\r\n└─┘";
  ASSERT_TRUE(StringArtOutput::CopyText(text));
  EXPECT_EQ(rt::Clipboard().GetText(), text);
}

}  // namespace
