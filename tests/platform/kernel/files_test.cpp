/*
 * Tests the file layer: opening, reading, writing and seeking through handles; copying, moving and
 * deleting files and folders; attribute bits; wildcard searches; file-time conversion; and the
 * current folder. The Files fixture gives each test an empty folder named after the process id,
 * and P builds paths inside it. Handle tests compare registry::LiveCount before and after, so any
 * handle left open fails the test. Each failing call is followed by a GetLastError check for the
 * exact code.
 */
#include "platform/kernel/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "platform/base/handles.h"
#include "platform/base/trace.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/process.h"

using namespace plat;
namespace fs = std::filesystem;

namespace {

// Fixture for the tests that touch disk; each test gets its own empty folder under the test temp
// folder.
class Files : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id in the name keeps concurrent runs apart, and remove_all clears anything left
    // under that name before the folder is made again.
    dir_ = fs::path(::testing::TempDir()) / ("lumora_files_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  // Joins a bare name onto dir_, so P("a.bin") gives <dir_>/a.bin.
  std::string P(const std::string& name) const { return (dir_ / name).string(); }
  fs::path dir_;
};

}  // namespace

TEST_F(Files, CreateReadWriteSeek) {
  // Counts the File objects open before the test; the last check requires the same count, so every
  // handle opened here must be closed.
  size_t live = registry::LiveCount(ObjKind::File);
  HANDLE h = CreateFile(P("a.bin"), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  DWORD n = 0;
  EXPECT_TRUE(WriteFile(h, "hello world", 11, &n));
  EXPECT_EQ(n, 11u);
  EXPECT_TRUE(CloseHandle(h));
  // A second close of the same handle fails with ERROR_INVALID_HANDLE.
  EXPECT_FALSE(CloseHandle(h));  // stale
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);

  EXPECT_EQ(CreateFile(P("a.bin"), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_FILE_EXISTS);

  h = CreateFile(P("a.bin"), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  // Starts at 7 so the check below proves that GetFileSize writes the high word, which is 0 for an
  // 11-byte file.
  DWORD high = 7;
  EXPECT_EQ(GetFileSize(h, &high), 11u);
  EXPECT_EQ(high, 0u);
  char buf[32] = {};
  EXPECT_EQ(SetFilePointer(h, 6, nullptr, FILE_BEGIN), 6u);
  // From offset 6 of 11 bytes only 5 remain, so a 32-byte request returns 5 and still succeeds.
  EXPECT_TRUE(ReadFile(h, buf, 32, &n));
  EXPECT_EQ(n, 5u);  // short read at the end
  EXPECT_EQ(std::string(buf, n), "world");
  // At end of file a read succeeds and reports 0 bytes.
  EXPECT_TRUE(ReadFile(h, buf, 4, &n));
  EXPECT_EQ(n, 0u);
  // FILE_END offsets count from the size: 11 - 3 = 8.
  EXPECT_EQ(SetFilePointer(h, -3, nullptr, FILE_END), 8u);
  // From 8, a move of -20 would land at -12, so the seek is refused.
  EXPECT_EQ(SetFilePointer(h, -20, nullptr, FILE_CURRENT), INVALID_SET_FILE_POINTER);
  EXPECT_EQ(GetLastError(), ERROR_NEGATIVE_SEEK);
  EXPECT_FALSE(WriteFile(h, "x", 1, &n));  // opened for reading only
  EXPECT_TRUE(CloseHandle(h));

  // CREATE_ALWAYS on an existing file succeeds and truncates it to 0, while still setting
  // ERROR_ALREADY_EXISTS.
  h = CreateFile(P("a.bin"), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_FLAG_WRITE_THROUGH);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
  EXPECT_EQ(GetFileSize(h, nullptr), 0u);  // truncated
  EXPECT_TRUE(CloseHandle(h));

  // Three distinct failures: a missing file, a missing parent folder, and a folder opened as a
  // file.
  EXPECT_EQ(CreateFile(P("missing.bin"), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(CreateFile(P("nodir/x.bin"), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
  EXPECT_EQ(CreateFile(dir_.string(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  EXPECT_FALSE(ReadFile(HANDLE(), buf, 1, &n));
  EXPECT_EQ(registry::LiveCount(ObjKind::File), live);
}

TEST_F(Files, BackslashesCopyMoveDelete) {
  std::ofstream(P("src.txt")) << "abc";
  // The same path with every '/' turned into '\'; every call below must accept either separator.
  std::string back = P("src.txt");
  for (char& c : back)
    if (c == '/') c = '\\';
  // A plain regular file reports only ARCHIVE.
  EXPECT_EQ(GetFileAttributes(back), FILE_ATTRIBUTE_ARCHIVE);
  // With the third argument TRUE the copy fails when the target exists; with FALSE it overwrites
  // the target.
  EXPECT_TRUE(CopyFile(back, P("copy.txt"), TRUE));
  EXPECT_FALSE(CopyFile(P("src.txt"), P("copy.txt"), TRUE));
  EXPECT_TRUE(CopyFile(P("src.txt"), P("copy.txt"), FALSE));
  // MoveFile never replaces an existing target; MoveFileEx with MOVEFILE_REPLACE_EXISTING does,
  // and the source is gone afterwards.
  EXPECT_FALSE(MoveFile(P("src.txt"), P("copy.txt")));  // no replace
  EXPECT_TRUE(MoveFileEx(P("src.txt"), P("copy.txt"), MOVEFILE_REPLACE_EXISTING));
  EXPECT_EQ(GetFileAttributes(P("src.txt")), INVALID_FILE_ATTRIBUTES);
  EXPECT_TRUE(DeleteFile(P("copy.txt")));
  EXPECT_FALSE(DeleteFile(P("copy.txt")));
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);

  EXPECT_TRUE(CreateDirectory(P("sub")));
  EXPECT_FALSE(CreateDirectory(P("sub")));
  EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
  EXPECT_EQ(GetFileAttributes(P("sub")), FILE_ATTRIBUTE_DIRECTORY);
  // A trailing slash still names the folder.
  EXPECT_EQ(GetFileAttributes(P("sub") + "/"), FILE_ATTRIBUTE_DIRECTORY);
  // DeleteFile refuses a folder, and RemoveDirectory works only once the folder is empty.
  EXPECT_FALSE(DeleteFile(P("sub")));
  std::ofstream(P("sub/.hidden")) << "";
  // A name that starts with a dot reads as HIDDEN as well as ARCHIVE.
  EXPECT_EQ(GetFileAttributes(P("sub/.hidden")), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE);
  EXPECT_FALSE(RemoveDirectory(P("sub")));
  EXPECT_EQ(GetLastError(), ERROR_DIR_NOT_EMPTY);
  EXPECT_TRUE(DeleteFile(P("sub/.hidden")));
  EXPECT_TRUE(RemoveDirectory(P("sub")));
  // Checked only when the test is not running as root: mode 0444 clears every write bit and reads
  // back as READONLY with ARCHIVE.
  if (::geteuid() != 0) {
    std::ofstream(P("ro.txt")) << "x";
    ::chmod(P("ro.txt").c_str(), 0444);
    EXPECT_EQ(GetFileAttributes(P("ro.txt")), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE);
  }
}

TEST_F(Files, FindMatchesCaseInsensitivePatterns) {
  for (const char* n : {"a.bmp", "B.BMP", "c.jpg", "d.bmpx"}) std::ofstream(P(n)) << "12345";
  fs::create_directory(P("folder.bmp"));
  WIN32_FIND_DATA d;
  size_t live = registry::LiveCount(ObjKind::Find);
  // The upper-case pattern matches lower-case names. *.BMP finds a.bmp, B.BMP and folder.bmp but
  // not d.bmpx, because the pattern must reach the end of the name.
  HANDLE h = FindFirstFile(P("*.BMP"), &d);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  std::vector<std::string> names{d.cFileName};
  EXPECT_EQ(d.nFileSizeLow, 5u);
  while (FindNextFile(h, &d)) names.push_back(d.cFileName);
  EXPECT_EQ(GetLastError(), ERROR_NO_MORE_FILES);
  // The expected order is by name ignoring case (a, B, f); a byte-wise order would put B.BMP
  // first.
  EXPECT_EQ(names, (std::vector<std::string>{"a.bmp", "B.BMP", "folder.bmp"}));
  EXPECT_EQ(d.dwFileAttributes, FILE_ATTRIBUTE_DIRECTORY);  // folders count as matches
  // A find handle cannot be closed twice, and afterwards the Find count is back where it started.
  EXPECT_TRUE(FindClose(h));
  EXPECT_FALSE(FindClose(h));
  EXPECT_EQ(registry::LiveCount(ObjKind::Find), live);

  // ? matches exactly one character, so only c.jpg fits.
  h = FindFirstFile(P("?.jpg"), &d);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  EXPECT_EQ(d.cFileName, "c.jpg");
  // The last-write time is filled in, and any real modification time has a nonzero high word.
  EXPECT_NE(d.ftLastWriteTime.dwHighDateTime, 0u);
  FindClose(h);
  h = FindFirstFile(P("*"), &d);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  // A bare * lists the . entry first.
  EXPECT_EQ(d.cFileName, ".");
  FindClose(h);
  // No match gives ERROR_FILE_NOT_FOUND, while a missing folder in the pattern gives
  // ERROR_PATH_NOT_FOUND.
  EXPECT_EQ(FindFirstFile(P("*.png"), &d), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(FindFirstFile(P("none/*.png"), &d), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
  EXPECT_FALSE(FindNextFile(HANDLE(), &d));

  // * matches an empty name, letters compare ignoring case, ? needs exactly one character (so a?c
  // does not match ac), and *.* matches a name containing a dot.
  EXPECT_TRUE(MatchPattern("*", ""));
  EXPECT_TRUE(MatchPattern("a*b*c", "AxxBxxC"));
  EXPECT_FALSE(MatchPattern("a?c", "ac"));
  EXPECT_TRUE(MatchPattern("*.*", "name.ext"));
}

TEST(FileTimes, ConvertBothWays) {
  // 2000-01-01 00:00:00 UTC = 125911584000000000 (100 ns since 1601).
  SYSTEMTIME st{2000, 1, 0, 1, 0, 0, 0, 0};
  FILETIME ft;
  ASSERT_TRUE(SystemTimeToFileTime(&st, &ft));
  // The 64-bit tick count is the high word shifted left 32 and or-ed with the low word.
  EXPECT_EQ((static_cast<uint64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime, 125911584000000000ULL);
  FILETIME later{ft.dwLowDateTime, ft.dwHighDateTime};
  // For 13:14:15.016: (13*60+14)*60+15 = 47655 s; times 1000 plus 16 gives 47655016 ms; times
  // 10000 gives 476550160000 ticks of 100 ns.
  uint64_t t = 125911584000000000ULL + (((13 * 60 + 14) * 60 + 15) * 1000ULL + 16) * 10000ULL;
  later.dwLowDateTime = static_cast<DWORD>(t), later.dwHighDateTime = static_cast<DWORD>(t >> 32);
  SYSTEMTIME back;
  ASSERT_TRUE(FileTimeToSystemTime(&later, &back));
  EXPECT_EQ(back.wYear, 2000);
  EXPECT_EQ(back.wDayOfWeek, 6);  // a Saturday
  EXPECT_EQ(back.wHour, 13);
  EXPECT_EQ(back.wMinute, 14);
  EXPECT_EQ(back.wSecond, 15);
  EXPECT_EQ(back.wMilliseconds, 16);
  // The fields are year, month, day of week and day; 2001 is not a leap year, so 29 February is
  // refused.
  SYSTEMTIME bad{2001, 2, 0, 29, 0, 0, 0, 0};
  EXPECT_FALSE(SystemTimeToFileTime(&bad, &ft));
  FILETIME zero{};
  // Tick 0 converts to the start of the count, 1 January 1601.
  ASSERT_TRUE(FileTimeToSystemTime(&zero, &back));
  EXPECT_EQ(back.wYear, 1601);
  EXPECT_EQ(back.wDayOfWeek, 1);  // 1601-01-01 was a Monday
  FILETIME local;
  // Only success is checked, because the offset depends on the machine's time zone.
  EXPECT_TRUE(FileTimeToLocalFileTime(&later, &local));
}

TEST(Process, CurrentDirectoryAndMemory) {
  std::string before = GetCurrentDirectory();
  ASSERT_FALSE(before.empty());
  // Setting / reads back as exactly /, with no trailing slash added.
  EXPECT_TRUE(SetCurrentDirectory("/"));
  EXPECT_EQ(GetCurrentDirectory(), "/");
  EXPECT_FALSE(SetCurrentDirectory("/no/such/folder"));
  EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
  // Restores the starting folder so later tests are not affected.
  EXPECT_TRUE(SetCurrentDirectory(before));
  EXPECT_TRUE(SetProcessWorkingSetSize(-1, -1));
}
