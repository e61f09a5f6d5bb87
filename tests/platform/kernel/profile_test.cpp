/*
 * Tests GetPrivateProfileString on INI files written to the test temp folder. It covers section
 * and key lookup, defaults, quoting, truncation to the caller's buffer, files that are not UTF-8,
 * and the NUL-separated lists of keys or sections returned when the key or section name is null.
 */
#include "platform/kernel/profile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>

using namespace plat;

namespace {

// Writes the bytes unchanged in binary mode, so CRLF endings and raw bytes reach the parser as
// given, and returns the full path.
std::string WriteFile(const std::string& name, const std::string& bytes) {
  std::string path = ::testing::TempDir() + name;
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

// Calls GetPrivateProfileString into a 256-byte buffer and returns the n bytes it reports; a
// smaller size can be passed to test truncation.
std::string Get(const char* sec, const char* key, const char* def, const std::string& file, DWORD size = 256,
                DWORD* len = nullptr) {
  char buf[256];
  // The buffer is filled with X, so the check that buf[n] is NUL proves the call wrote the
  // terminator itself.
  std::memset(buf, 'X', sizeof buf);
  DWORD n = GetPrivateProfileString(sec, key, def, buf, size, file.c_str());
  if (len) *len = n;
  EXPECT_EQ(buf[n], '\0');
  return std::string(buf, n);
}

}  // namespace

TEST(Profile, LookupRules) {
  // Lines starting with ; are comments even when they look like keys. Spaces around names and
  // values are trimmed, and both CRLF and LF endings work.
  std::string f = WriteFile("update.ini",
                            "; update info\r\n"
                            "[Version]\r\n"
                            "  Major = 2 \r\n"
                            "minor=15\r\n"
                            ";revision=9\r\n"
                            "revision=\"  7 \"\r\n"
                            "major=99\r\n"
                            "[ other ]\n"
                            "name=中文\n");
  EXPECT_EQ(Get("version", "MAJOR", "0", f), "2");  // first occurrence, names in any case
  EXPECT_EQ(Get("VERSION", "minor", "0", f), "15");
  EXPECT_EQ(Get("version", "revision", "0", f), "  7 ");  // quotes removed, inside kept
  EXPECT_EQ(Get("other", "name", "", f), "中文");
  // Trailing spaces of the default are dropped.
  EXPECT_EQ(Get("version", "missing", "dflt  ", f), "dflt");
  EXPECT_EQ(Get("nosection", "major", "d", f), "d");
  // A missing file falls back to the default, or to an empty string when the default is null.
  EXPECT_EQ(Get("version", "major", "d", ::testing::TempDir() + "no_such.ini"), "d");
  EXPECT_EQ(Get("version", "major", nullptr, ::testing::TempDir() + "no_such.ini"), "");
  EXPECT_EQ(ReadProfileString(f, "Version", "minor"), "15");
}

TEST(Profile, TruncationAndEncoding) {
  std::string f = WriteFile("trunc.ini", "[s]\nk=abcdef\nc=中文字\n");
  DWORD len;
  // Size 4 holds 3 characters plus the NUL, so the result is 3.
  EXPECT_EQ(Get("s", "k", "", f, 4, &len), "abc");
  EXPECT_EQ(len, 3u);
  // Each of the three characters takes 3 bytes; size 6 leaves room for 5 bytes, so only the first
  // whole character fits.
  EXPECT_EQ(Get("s", "c", "", f, 6), "中");  // cut at a character boundary
  char one[1] = {'X'};
  // With size 1 only the NUL is written and the result is 0; size 0 also returns 0.
  EXPECT_EQ(GetPrivateProfileString("s", "k", "", one, 1, f.c_str()), 0u);
  EXPECT_EQ(one[0], '\0');
  EXPECT_EQ(GetPrivateProfileString("s", "k", "", one, 0, f.c_str()), 0u);

  std::string g = WriteFile("gbk.ini", "[s]\nname=\xD6\xD0\xCE\xC4\n");  // GBK, not UTF-8
  EXPECT_EQ(Get("s", "name", "", g), "中文");
}

TEST(Profile, NameLists) {
  std::string f = WriteFile("lists.ini", "[a]\nx=1\ny=2\n[b]\n");
  DWORD len;
  // A null key lists the section's keys, each followed by a NUL; a null section lists the sections
  // the same way.
  std::string keys = Get("a", nullptr, "", f, 256, &len);
  EXPECT_EQ(keys, std::string("x\0y\0", 4));
  std::string secs = Get(nullptr, nullptr, "", f);
  EXPECT_EQ(secs, std::string("a\0b\0", 4));
  // Size 4 is too small for the whole list; the count returned is size - 2 = 2, which holds x and
  // its NUL.
  std::string cut = Get("a", nullptr, "", f, 4, &len);
  EXPECT_EQ(len, 2u);
  // A name cut inside a character: NULs fill the size - 2 bytes returned.
  std::string wide = WriteFile("wide.ini", "[c]\n中文=1\n");
  EXPECT_EQ(Get("c", nullptr, "", wide, 7, &len), std::string("中\0\0", 5));
  EXPECT_EQ(len, 5u);
}
