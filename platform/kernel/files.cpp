/*
 * Implements the file calls over POSIX descriptors and std::filesystem. Each open file or search
 * is an object stored in the handle registry and looked up by kind on every call. Paths pass
 * through NormalizePath first, and errno values become the platform's error codes through
 * SetErrno, which also tells a missing folder from a missing file. A search reads, filters and
 * sorts the whole folder at once, then hands out the entries one by one. The time conversions
 * count 100-ns ticks from 1601 and use the calendar helpers for day arithmetic.
 */
#include "platform/kernel/files.h"

#include "platform/kernel/calendar.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <filesystem>
#include <vector>

#include "platform/base/handles.h"
#include "platform/base/trace.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/process.h"

namespace plat {
namespace {

namespace fs = std::filesystem;

// An open file. fd is -1 until CreateFile stores the descriptor, and the destructor closes it only
// when it is set. CloseHandle reads writeThrough to decide whether to sync the data before
// dropping the handle.
struct FileObj : Object {
  int fd = -1;
  bool writeThrough = false;
  ~FileObj() override {
    if (fd >= 0) ::close(fd);
  }
};

// A search result fixed when FindFirstFile runs. items holds every matching entry in sorted order,
// and next is the index FindNextFile hands out, so files created or deleted afterwards do not
// show.
struct FindObj : Object {
  std::vector<WIN32_FIND_DATA> items;
  size_t next = 0;
};

FileObj* FindFile(HANDLE h) { return registry::Get<FileObj>(h.v, ObjKind::File); }

// Maps errno to the platform's error code.
void SetErrno(int e, std::string_view path = {}) {
  DWORD code;
  switch (e) {
    case ENOENT: {
      // A missing folder on the way is a path error.
      std::string p = NormalizePath(path);
      // Example: for "/a/b/c.txt" with /a/b absent the code is ERROR_PATH_NOT_FOUND, and with /a/b
      // present it is ERROR_FILE_NOT_FOUND. A name without a slash, or one directly under the root
      // (s == 0), always counts as a missing file.
      size_t s = p.rfind('/');
      std::error_code ec;
      code = (s != std::string::npos && s > 0 && !fs::is_directory(p.substr(0, s), ec)) ? ERROR_PATH_NOT_FOUND
                                                                                          : ERROR_FILE_NOT_FOUND;
      break;
    }
    case ENOTDIR: code = ERROR_PATH_NOT_FOUND; break;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS: code = ERROR_ACCESS_DENIED; break;
    case EEXIST: code = ERROR_FILE_EXISTS; break;
    case ENOTEMPTY: code = ERROR_DIR_NOT_EMPTY; break;
    case ENOSPC: code = ERROR_DISK_FULL; break;
    case ENOMEM: code = ERROR_NOT_ENOUGH_MEMORY; break;
    case EINVAL: code = ERROR_INVALID_PARAMETER; break;
    // Any errno not listed above, such as EIO, is reported as access denied.
    default: code = ERROR_ACCESS_DENIED; break;
  }
  SetLastError(code);
}

// Sets the mapped error and returns FALSE, so callers can end with return Fail(errno, p).
BOOL Fail(int e, std::string_view path = {}) {
  SetErrno(e, path);
  return FALSE;
}

// Converts seconds and nanoseconds to 100-ns ticks, split into low and high halves. The Unix epoch
// (tv_sec 0) becomes 116444736000000000 ticks.
FILETIME ToFileTime(const struct timespec& ts) {
  // 11644473600 s between 1601-01-01 and 1970-01-01.
  int64_t t = (static_cast<int64_t>(ts.tv_sec) + 11644473600LL) * 10000000LL + ts.tv_nsec / 100;
  // A time before 1601 would give negative ticks, so it is clamped to 0.
  if (t < 0) t = 0;
  return FILETIME{static_cast<DWORD>(t & 0xFFFFFFFF), static_cast<DWORD>(static_cast<uint64_t>(t) >> 32)};
}

// Builds the attribute bits from the stat result plus two further checks: write permission for the
// calling process, tested through access(), and a leading dot in name. A regular file always gets
// ARCHIVE, so NORMAL appears only for other kinds, such as a writable socket or device whose name
// has no leading dot.
DWORD Attributes(const std::string& path, const std::string& name, const struct stat& st) {
  DWORD a = 0;
  if (::access(path.c_str(), W_OK) != 0) a |= FILE_ATTRIBUTE_READONLY;
  // "." and ".." start with a dot but are not marked hidden.
  if (!name.empty() && name[0] == '.' && name != "." && name != "..") a |= FILE_ATTRIBUTE_HIDDEN;
  if (S_ISDIR(st.st_mode)) a |= FILE_ATTRIBUTE_DIRECTORY;
  else if (S_ISREG(st.st_mode)) a |= FILE_ATTRIBUTE_ARCHIVE;
  return a ? a : FILE_ATTRIBUTE_NORMAL;
}

// name is used only for the hidden test and for cFileName. stat follows symbolic links, so a link
// whose target is gone fails here, and FindFirstFile then drops it.
bool FillFindData(const std::string& path, const std::string& name, WIN32_FIND_DATA* d) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return false;
  d->dwFileAttributes = Attributes(path, name, st);
  d->ftLastWriteTime = ToFileTime(st.st_mtim);
  d->ftLastAccessTime = ToFileTime(st.st_atim);
  // The status-change time stands in for creation. It is replaced by the birth time only when
  // statx reports STATX_BTIME for this filesystem.
  d->ftCreationTime = ToFileTime(st.st_ctim);
  struct statx sx;
  if (::statx(AT_FDCWD, path.c_str(), 0, STATX_BTIME, &sx) == 0 && (sx.stx_mask & STATX_BTIME)) {
    struct timespec b{static_cast<time_t>(sx.stx_btime.tv_sec), static_cast<long>(sx.stx_btime.tv_nsec)};
    d->ftCreationTime = ToFileTime(b);
  }
  // A folder reports size 0. The 64-bit size is split in two: 5 GiB (0x140000000) gives high 1 and
  // low 0x40000000.
  uint64_t size = S_ISDIR(st.st_mode) ? 0 : static_cast<uint64_t>(st.st_size);
  d->nFileSizeHigh = static_cast<DWORD>(size >> 32);
  d->nFileSizeLow = static_cast<DWORD>(size & 0xFFFFFFFF);
  d->cFileName = name;
  return true;
}

// Folds only ASCII A to Z, so the bytes of multi-byte UTF-8 names are compared exactly.
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

}  // namespace

// A greedy match with one backtrack point. star remembers the last '*', and mark is the name
// position it began absorbing from. On a mismatch the '*' takes one more character and matching
// resumes just after it. Example, "*.txt" on "a.txt": the '*' is recorded, '.' fails on 'a', the
// star absorbs 'a', then ".txt" matches. '?' consumes exactly one character, never zero.
bool MatchPattern(std::string_view p, std::string_view n) {
  size_t pi = 0, ni = 0, star = std::string_view::npos, mark = 0;
  while (ni < n.size()) {
    if (pi < p.size() && (p[pi] == '?' || Lower(p[pi]) == Lower(n[ni]))) {
      ++pi, ++ni;
    } else if (pi < p.size() && p[pi] == '*') {
      star = pi++;
      mark = ni;
    } else if (star != std::string_view::npos) {
      pi = star + 1;
      ni = ++mark;
    } else {
      return false;
    }
  }
  while (pi < p.size() && p[pi] == '*') ++pi;
  // Stars left at the end of the pattern match nothing, so "a*" matches "a". An empty pattern
  // matches only an empty name.
  return pi == p.size();
}

// Maps access to read/write open flags and disposition to O_CREAT, O_EXCL and O_TRUNC. A new file
// is created with mode 0644, less the process umask. The stat beforehand serves both the refusal
// of folders and the ERROR_ALREADY_EXISTS report. share, security and templateFile are ignored.
HANDLE CreateFile(std::string_view path, DWORD access, DWORD /*share*/, const void* /*security*/, DWORD disposition,
                  DWORD flags, HANDLE /*templateFile*/) {
  std::string p = NormalizePath(path);
  if (p.empty()) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  bool rd = access & GENERIC_READ, wr = access & GENERIC_WRITE;
  int oflags = O_CLOEXEC | (rd && wr ? O_RDWR : wr ? O_WRONLY : O_RDONLY);
  struct stat st;
  bool existed = ::stat(p.c_str(), &st) == 0;
  if (existed && S_ISDIR(st.st_mode)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return INVALID_HANDLE_VALUE;
  }
  switch (disposition) {
    case CREATE_NEW: oflags |= O_CREAT | O_EXCL; break;
    case CREATE_ALWAYS: oflags |= O_CREAT | O_TRUNC; break;
    case OPEN_EXISTING: break;
    case OPEN_ALWAYS: oflags |= O_CREAT; break;
    case TRUNCATE_EXISTING:
      if (!wr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
      }
      oflags |= O_TRUNC;
      break;
    default: SetLastError(ERROR_INVALID_PARAMETER); return INVALID_HANDLE_VALUE;
  }
  // POSIX truncation needs write access, so a read-only CREATE_ALWAYS open is widened to
  // read-write.
  if ((oflags & O_TRUNC) && !wr) oflags = (oflags & ~O_RDONLY) | O_RDWR;
  int fd = ::open(p.c_str(), oflags, 0644);
  if (fd < 0) {
    SetErrno(errno, p);
    return INVALID_HANDLE_VALUE;
  }
  auto f = std::make_unique<FileObj>();
  f->fd = fd;
  f->writeThrough = (flags & FILE_FLAG_WRITE_THROUGH) != 0;
  HANDLE h(registry::Add(ObjKind::File, std::move(f)));
  if (!h) return INVALID_HANDLE_VALUE;  // no handle value left; the file is closed again
  // A successful open clears the last error, unless CREATE_ALWAYS or OPEN_ALWAYS reused an
  // existing file.
  SetLastError(existed && (disposition == CREATE_ALWAYS || disposition == OPEN_ALWAYS) ? ERROR_ALREADY_EXISTS
                                                                                        : ERROR_SUCCESS);
  return h;
}

namespace {
// The opening checks of ReadFile and WriteFile: the file, or null with the
// error set.
FileObj* FileForTransfer(HANDLE h, const void* buffer, DWORD n, DWORD* done) {
  // *done is zeroed first, so every failure path reports no bytes moved. A null buffer is accepted
  // when n is 0.
  if (done) *done = 0;
  FileObj* f = FindFile(h);
  if (!f) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  if (!buffer && n) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return f;
}
}  // namespace

// Loops because read may return fewer bytes than asked. It stops at n bytes or at end of file
// (read returns 0), so TRUE with a short *done means the end was reached. EINTR is retried; any
// other error reports the bytes read so far and fails.
BOOL ReadFile(HANDLE h, void* buffer, DWORD n, DWORD* done, void*) {
  FileObj* f = FileForTransfer(h, buffer, n, done);
  if (!f) return FALSE;
  DWORD got = 0;
  while (got < n) {
    ssize_t r = ::read(f->fd, static_cast<char*>(buffer) + got, n - got);
    if (r < 0) {
      if (errno == EINTR) continue;
      if (done) *done = got;
      return Fail(errno);
    }
    if (r == 0) break;
    got += static_cast<DWORD>(r);
  }
  if (done) *done = got;
  return TRUE;
}

// Loops until all n bytes are written, retrying on EINTR. On any other error *done holds the bytes
// already written, and Fail maps the error.
BOOL WriteFile(HANDLE h, const void* buffer, DWORD n, DWORD* done, void*) {
  FileObj* f = FileForTransfer(h, buffer, n, done);
  if (!f) return FALSE;
  DWORD put = 0;
  while (put < n) {
    ssize_t r = ::write(f->fd, static_cast<const char*>(buffer) + put, n - put);
    if (r < 0) {
      if (errno == EINTR) continue;
      if (done) *done = put;
      return Fail(errno);
    }
    put += static_cast<DWORD>(r);
  }
  if (done) *done = put;
  return TRUE;
}

// A dist given alone is sign-extended, so -10 means ten bytes back; with distHigh, the two form
// one signed 64-bit offset. Example: FILE_END on a 100-byte file with dist -10 gives base 100 and
// position 90.
DWORD SetFilePointer(HANDLE h, LONG dist, LONG* distHigh, DWORD method) {
  FileObj* f = FindFile(h);
  if (!f) {
    SetLastError(ERROR_INVALID_HANDLE);
    return INVALID_SET_FILE_POINTER;
  }
  int64_t move = distHigh ? static_cast<int64_t>((static_cast<uint64_t>(static_cast<uint32_t>(*distHigh)) << 32) |
                                                 static_cast<uint32_t>(dist))
                          : static_cast<int64_t>(dist);
  int whence = method == FILE_BEGIN ? SEEK_SET : method == FILE_CURRENT ? SEEK_CUR : method == FILE_END ? SEEK_END : -1;
  if (whence < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_SET_FILE_POINTER;
  }
  // FILE_CURRENT and FILE_END read their base with a zero-distance lseek. The final position is
  // then set absolutely, which lets the negative-position check run on the sum first.
  off_t base = whence == SEEK_SET ? 0 : ::lseek(f->fd, 0, whence);
  if (base + move < 0) {
    SetLastError(ERROR_NEGATIVE_SEEK);
    return INVALID_SET_FILE_POINTER;
  }
  off_t pos = ::lseek(f->fd, static_cast<off_t>(base + move), SEEK_SET);
  if (pos < 0) {
    SetErrno(errno);
    return INVALID_SET_FILE_POINTER;
  }
  if (distHigh) *distHigh = static_cast<LONG>(static_cast<uint64_t>(pos) >> 32);
  // The low half can equal INVALID_SET_FILE_POINTER on success, so the cleared error is how a
  // caller tells success from failure.
  SetLastError(ERROR_SUCCESS);
  return static_cast<DWORD>(static_cast<uint64_t>(pos) & 0xFFFFFFFF);
}

DWORD GetFileSize(HANDLE h, DWORD* high) {
  FileObj* f = FindFile(h);
  struct stat st;
  if (!f || ::fstat(f->fd, &st) != 0) {
    SetLastError(ERROR_INVALID_HANDLE);
    return INVALID_FILE_SIZE;
  }
  uint64_t size = static_cast<uint64_t>(st.st_size);
  if (high) *high = static_cast<DWORD>(size >> 32);
  // As in SetFilePointer, the cleared error separates a real low half of 0xFFFFFFFF from
  // INVALID_FILE_SIZE.
  SetLastError(ERROR_SUCCESS);
  return static_cast<DWORD>(size & 0xFFFFFFFF);
}

// Accepts file handles and find handles alike. With write-through the data is synced first. A sync
// failure is returned, but the handle is removed anyway.
BOOL CloseHandle(HANDLE h) {
  if (FileObj* f = FindFile(h)) {
    BOOL ok = TRUE;
    if (f->writeThrough && ::fdatasync(f->fd) != 0) ok = Fail(errno);
    registry::Remove(h.v);
    return ok;
  }
  if (registry::Find(h.v, ObjKind::Find)) {
    registry::Remove(h.v);
    return TRUE;
  }
  SetLastError(ERROR_INVALID_HANDLE);
  return FALSE;
}

// lstat does not follow links, so a symbolic link to a folder is unlinked, while a real folder is
// refused with ERROR_ACCESS_DENIED.
BOOL DeleteFile(std::string_view path) {
  std::string p = NormalizePath(path);
  struct stat st;
  if (::lstat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  if (::unlink(p.c_str()) != 0) return Fail(errno, p);
  return TRUE;
}

BOOL CopyFile(std::string_view from, std::string_view to, BOOL failIfExists) {
  std::string a = NormalizePath(from), b = NormalizePath(to);
  std::error_code ec;
  // A source that exists but is not a regular file, such as a folder, gives ERROR_ACCESS_DENIED. A
  // missing source goes through the ENOENT path check.
  if (!fs::is_regular_file(a, ec)) return Fail(fs::exists(a, ec) ? EACCES : ENOENT, a);
  if (fs::is_directory(b, ec)) return Fail(EACCES);
  // failIfExists is checked here, before copying; copy_file itself then always overwrites.
  if (failIfExists && fs::exists(b, ec)) return Fail(EEXIST);
  fs::copy_file(a, b, fs::copy_options::overwrite_existing, ec);
  if (ec) return Fail(ec.value(), b);
  return TRUE;
}

// An existing target is replaced only with MOVEFILE_REPLACE_EXISTING, and never when it is a
// folder. Both refusals give ERROR_ALREADY_EXISTS.
BOOL MoveFileEx(std::string_view from, std::string_view to, DWORD flags) {
  std::string a = NormalizePath(from), b = NormalizePath(to);
  struct stat st;
  if (::lstat(a.c_str(), &st) != 0) return Fail(errno, a);
  struct stat dst;
  if (::lstat(b.c_str(), &dst) == 0) {
    if (!(flags & MOVEFILE_REPLACE_EXISTING) || S_ISDIR(dst.st_mode)) {
      SetLastError(ERROR_ALREADY_EXISTS);
      return FALSE;
    }
  }
  if (::rename(a.c_str(), b.c_str()) == 0) return TRUE;
  // rename cannot cross filesystems (EXDEV). In that case, with MOVEFILE_COPY_ALLOWED, a regular
  // file is copied and its source unlinked.
  if (errno == EXDEV && (flags & MOVEFILE_COPY_ALLOWED) && S_ISREG(st.st_mode)) {
    if (!CopyFile(a, b, FALSE)) return FALSE;
    ::unlink(a.c_str());
    return TRUE;
  }
  return Fail(errno, b);
}

// Passes only MOVEFILE_COPY_ALLOWED, so an existing target makes MoveFile fail.
BOOL MoveFile(std::string_view from, std::string_view to) { return MoveFileEx(from, to, MOVEFILE_COPY_ALLOWED); }

BOOL CreateDirectory(std::string_view path, const void*) {
  std::string p = NormalizePath(path);
  // Makes one level with mode 0755. A missing parent fails through the ENOENT path check.
  if (::mkdir(p.c_str(), 0755) != 0) {
    // An existing name, whether file or folder, gives ERROR_ALREADY_EXISTS here, not the
    // ERROR_FILE_EXISTS that SetErrno would set.
    if (errno == EEXIST) {
      SetLastError(ERROR_ALREADY_EXISTS);
      return FALSE;
    }
    return Fail(errno, p);
  }
  return TRUE;
}

BOOL RemoveDirectory(std::string_view path) {
  std::string p = NormalizePath(path);
  if (::rmdir(p.c_str()) != 0) return Fail(errno, p);
  return TRUE;
}

DWORD GetFileAttributes(std::string_view path) {
  // Trailing slashes are dropped, so "dir/" is named "dir" for the hidden test, while "/" keeps
  // its single slash.
  std::string p = NormalizePath(path);
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  struct stat st;
  if (p.empty() || ::stat(p.c_str(), &st) != 0) {
    SetErrno(p.empty() ? ENOENT : errno, p);
    return INVALID_FILE_ATTRIBUTES;
  }
  size_t s = p.rfind('/');
  return Attributes(p, s == std::string::npos ? p : p.substr(s + 1), st);
}

// Splits the pattern at its last slash: "*.txt" searches ".", and "/x*" searches "/". A pattern
// ending in a slash has an empty last part and fails with ERROR_FILE_NOT_FOUND.
HANDLE FindFirstFile(std::string_view pattern, WIN32_FIND_DATA* data) {
  std::string p = NormalizePath(pattern);
  size_t s = p.rfind('/');
  std::string dir = s == std::string::npos ? "." : (s == 0 ? "/" : p.substr(0, s));
  std::string pat = s == std::string::npos ? p : p.substr(s + 1);
  if (pat.empty() || !data) {
    SetLastError(pat.empty() ? ERROR_FILE_NOT_FOUND : ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  // directory_iterator never yields "." and "..", so they are added by hand, except at the root.
  // An iteration error ends the listing with whatever was read so far.
  std::vector<std::string> names{".", ".."};
  if (dir == "/") names.clear();
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
    names.push_back(it->path().filename().string());
  // Orders names without regard to case and breaks ties on exact bytes. "b", "B", "a" sort as "a",
  // "B", "b".
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    std::string la = a, lb = b;
    for (char& c : la) c = Lower(c);
    for (char& c : lb) c = Lower(c);
    return la != lb ? la < lb : a < b;
  });
  auto obj = std::make_unique<FindObj>();
  std::string base = dir == "/" ? "/" : dir + "/";
  for (const std::string& n : names) {
    if (!MatchPattern(pat, n)) continue;
    WIN32_FIND_DATA d;
    if (FillFindData(base + n, n, &d)) obj->items.push_back(std::move(d));
  }
  // Reached when nothing matched, or when every match failed stat.
  if (obj->items.empty()) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  *data = obj->items[0];
  // The first entry goes straight to data, so FindNextFile starts at index 1.
  obj->next = 1;
  SetLastError(ERROR_SUCCESS);
  return HANDLE(registry::Add(ObjKind::Find, std::move(obj)));
}

BOOL FindNextFile(HANDLE h, WIN32_FIND_DATA* data) {
  auto* f = registry::Get<FindObj>(h.v, ObjKind::Find);
  if (!f || !data) {
    SetLastError(f ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // After the last entry the handle stays valid until FindClose or CloseHandle.
  if (f->next >= f->items.size()) {
    SetLastError(ERROR_NO_MORE_FILES);
    return FALSE;
  }
  *data = f->items[f->next++];
  return TRUE;
}

BOOL FindClose(HANDLE h) {
  if (!registry::Find(h.v, ObjKind::Find)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  registry::Remove(h.v);
  return TRUE;
}

// ---- file times ---------------------------------------------------------------------
namespace {
constexpr int64_t kTicksPerSec = 10000000;
constexpr int64_t kEpochDiff = 11644473600LL;  // seconds from 1601 to 1970

// Joins the two halves. A value with the top bit set becomes negative, and FileTimeToSystemTime
// rejects it.
int64_t Ticks(const FILETIME& ft) {
  return static_cast<int64_t>((static_cast<uint64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime);
}
FILETIME FromTicks(int64_t t) {
  return FILETIME{static_cast<DWORD>(static_cast<uint64_t>(t) & 0xFFFFFFFF), static_cast<DWORD>(static_cast<uint64_t>(t) >> 32)};
}
using calendar::DaysFromCivil;
using calendar::FloorDiv;
}  // namespace

// Splits ticks into whole seconds since 1970 and milliseconds. It then splits the seconds into
// days and second-of-day with FloorDiv, so a time before 1970 keeps sod in 0..86399. Example:
// ticks 0 give secs -11644473600, days -134774 and sod 0, which is 1601-01-01 00:00:00. The
// weekday is (-3 + 11) % 7 = 1, Monday.
BOOL FileTimeToSystemTime(const FILETIME* ft, SYSTEMTIME* st) {
  if (!ft || !st || Ticks(*ft) < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  int64_t t = Ticks(*ft);
  int64_t secs = t / kTicksPerSec - kEpochDiff;
  int64_t ms = (t % kTicksPerSec) / 10000;
  int64_t days = FloorDiv(secs, 86400), sod = secs - days * 86400;
  auto [y, m, d] = calendar::CivilFromDays(days);
  // The largest tick values reach far past year 30827, the last year accepted.
  if (y > 30827) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  st->wYear = static_cast<WORD>(y);
  st->wMonth = static_cast<WORD>(m);
  st->wDay = static_cast<WORD>(d);
  st->wDayOfWeek = static_cast<WORD>(((days % 7) + 11) % 7);  // 1970-01-01 was a Thursday
  st->wHour = static_cast<WORD>(sod / 3600);
  st->wMinute = static_cast<WORD>(sod / 60 % 60);
  st->wSecond = static_cast<WORD>(sod % 60);
  st->wMilliseconds = static_cast<WORD>(ms);
  return TRUE;
}

// wDayOfWeek is ignored. The field ranges are checked first, then the day against the length of
// its month.
BOOL SystemTimeToFileTime(const SYSTEMTIME* st, FILETIME* ft) {
  if (!st || !ft || st->wYear < 1601 || st->wYear > 30827 || st->wMonth < 1 || st->wMonth > 12 || st->wDay < 1 ||
      st->wDay > 31 || st->wHour > 23 || st->wMinute > 59 || st->wSecond > 59 || st->wMilliseconds > 999) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  int64_t days = DaysFromCivil(st->wYear, st->wMonth, st->wDay);
  // Reject a day beyond the month's end (31 April).
  int64_t next = DaysFromCivil(st->wMonth == 12 ? st->wYear + 1 : st->wYear, st->wMonth == 12 ? 1 : st->wMonth + 1, 1);
  // next is the first day of the following month, with December rolling into January of the next
  // year. A day count at or past it is rejected, such as 29 February in a common year.
  if (days >= next) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // Ticks are seconds since 1601 times 10^7, plus milliseconds times 10^4. 1970-01-01 00:00:00.500
  // gives 116444736005000000.
  int64_t secs = days * 86400 + st->wHour * 3600 + st->wMinute * 60 + st->wSecond;
  *ft = FromTicks((secs + kEpochDiff) * kTicksPerSec + st->wMilliseconds * 10000LL);
  return TRUE;
}

// Adds the zone offset in force at that UTC instant (tm_gmtoff, in seconds east of UTC). An offset
// of +3600 s adds 36000000000 ticks.
BOOL FileTimeToLocalFileTime(const FILETIME* utc, FILETIME* local) {
  if (!utc || !local) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  int64_t t = Ticks(*utc);
  time_t secs = static_cast<time_t>(t / kTicksPerSec - kEpochDiff);
  std::tm tm{};
  localtime_r(&secs, &tm);
  *local = FromTicks(t + static_cast<int64_t>(tm.tm_gmtoff) * kTicksPerSec);
  return TRUE;
}

}  // namespace plat
