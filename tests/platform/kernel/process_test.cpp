/*
 * Tests how the process layer reads its surroundings: the temp-folder lookup and its priority
 * order, fresh temp file names, case-insensitive variable lookup and listing, and the program's
 * own path, name and version. TempEnv clears every temp variable for the length of a test, so the
 * order can be checked from a known start.
 */
#include "platform/kernel/process.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <vector>

#include "platform/base/text.h"

using namespace plat;

namespace {

// Removes every tmp/temp/TMPDIR variable for the test and restores them.
class TempEnv {
 public:
  // Saves each variable named tmp, temp or tmpdir in any case, then unsets them in a second loop
  // once the walk over environ is finished.
  TempEnv() {
    for (char** e = environ; *e; ++e) {
      std::string entry(*e);
      size_t eq = entry.find('=');
      std::string name = entry.substr(0, eq);
      std::string l = LCase(name);
      if (l == "tmp" || l == "temp" || l == "tmpdir") saved_[name] = entry.substr(eq + 1);
    }
    for (auto& [n, v] : saved_) unsetenv(n.c_str());
  }
  // Unsets every spelling the tests may have set, then restores the saved values under their
  // original spellings.
  ~TempEnv() {
    for (const char* n : {"tmp", "TMP", "Tmp", "temp", "TEMP", "Temp", "TMPDIR"}) unsetenv(n);
    for (auto& [n, v] : saved_) setenv(n.c_str(), v.c_str(), 1);
  }

 private:
  std::map<std::string, std::string> saved_;
};

}  // namespace

TEST(Process, TempFolderOrder) {
  TempEnv env;
  // With nothing set the result is /tmp/. Each later variable wins over the one before it: TEMP
  // over TMPDIR, then TMP in any case over TEMP, with a trailing slash added when missing.
  EXPECT_EQ(GetTempPath(), "/tmp/");
  setenv("TMPDIR", "/var/tmpdir", 1);
  EXPECT_EQ(GetTempPath(), "/var/tmpdir/");
  setenv("TEMP", "/x/temp/", 1);
  EXPECT_EQ(GetTempPath(), "/x/temp/");
  setenv("Tmp", "C:\\work\\t", 1);  // any case; "\" becomes "/"
  EXPECT_EQ(GetTempPath(), "C:/work/t/");
  setenv("Tmp", "", 1);  // empty values do not count
  EXPECT_EQ(GetTempPath(), "/x/temp/");
  char buf[9];
  // When the path fits, the result is its length without the NUL (8); with an 8-byte buffer the
  // result is 9, the size needed including the NUL.
  EXPECT_EQ(GetTempPath(sizeof buf, buf), 8u);
  EXPECT_STREQ(buf, "/x/temp/");
  EXPECT_EQ(GetTempPath(8, buf), 9u);  // too small: the size needed
}

TEST(Process, TempFileNamesAreFreshFiles) {
  std::string dir = ::testing::TempDir();
  // Two calls in the same folder give different names; each is an existing empty file ending in
  // .tmp.
  std::string a = GetTempFileName(dir, "qsxabc");
  std::string b = GetTempFileName(dir, "qsx");
  ASSERT_FALSE(a.empty());
  ASSERT_FALSE(b.empty());
  EXPECT_NE(a, b);
  EXPECT_TRUE(std::filesystem::exists(a));
  EXPECT_EQ(std::filesystem::file_size(a), 0u);
  EXPECT_NE(a.find("/qsx"), std::string::npos);
  EXPECT_EQ(a.substr(a.size() - 4), ".tmp");
  std::filesystem::remove(a);
  std::filesystem::remove(b);
  // A folder that does not exist gives an empty string.
  EXPECT_EQ(GetTempFileName("/no/such/folder", "x"), "");
}

TEST(Process, EnvironmentProgramAndVersion) {
  setenv("LumoraTestVar", "v1", 1);
  EXPECT_EQ(Environ("LumoraTestVar"), "v1");
  // Names match ignoring case, and unknown or empty names give an empty string.
  EXPECT_EQ(Environ("LUMORATESTVAR"), "v1");
  EXPECT_EQ(Environ("NoSuchVariableHere"), "");
  EXPECT_EQ(Environ(""), "");
  bool listed = false;
  // Environ(i) lists name=value entries from index 1 up to the first empty string; index 0 gives
  // an empty string.
  for (int i = 1; !Environ(i).empty(); ++i) listed |= Environ(i) == "LumoraTestVar=v1";
  EXPECT_TRUE(listed);
  EXPECT_EQ(Environ(0), "");
  unsetenv("LumoraTestVar");

  std::string exe = GetModuleFileName();
  EXPECT_TRUE(std::filesystem::exists(exe));
  // The full path equals AppPath and AppEXEName joined with /.
  EXPECT_EQ(AppPath() + "/" + AppEXEName(), exe);
  EXPECT_EQ(AppEXEName(), "test_platform_kernel");
  EXPECT_GE(AppMajor(), 1);
  EXPECT_GE(AppMinor(), 0);
  EXPECT_GE(AppRevision(), 0);
  EXPECT_EQ(GetCurrentProcessId(), static_cast<DWORD>(getpid()));
}
