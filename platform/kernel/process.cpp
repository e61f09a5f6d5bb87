/*
 * Implements the process queries over POSIX. Environment lookups scan the global environ array
 * directly. Path results pass through NormalizePath, so backslashes become slashes. The program's
 * path is read from the /proc/self/exe link, and AppPath and AppEXEName are both derived from it.
 * GetTempFileName creates its file with O_EXCL, so a name it returns was free when it was made.
 * Several failures are reported through SetLastError, with platform codes mapped from errno.
 */
#include "platform/kernel/process.h"

#include <fcntl.h>
#include <malloc.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "lumora_version.h"
#include "platform/base/trace.h"
#include "platform/kernel/clock.h"

extern char** environ;

namespace plat {
namespace {

// Folds only the letters A to Z. Bytes of multibyte UTF-8 characters therefore compare exactly.
bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x + 32);
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y + 32);
    if (x != y) return false;
  }
  return true;
}

// Value of the first variable named `name` (any case); exact match first.
bool FindEnv(std::string_view name, bool anyCase, std::string* value) {
  if (name.empty() || !environ) return false;
  const char* found = nullptr;
  // An exact match returns at once, while only the first case-insensitive match is remembered.
  // With both PATH and Path set, a lookup of "Path" gets Path's value even when PATH comes first.
  for (char** e = environ; *e; ++e) {
    std::string_view entry(*e);
    size_t eq = entry.find('=');
    // Entries with no '=' are not variables and are skipped.
    if (eq == std::string_view::npos) continue;
    std::string_view n = entry.substr(0, eq);
    if (n == name) {
      *value = std::string(entry.substr(eq + 1));
      return true;
    }
    if (anyCase && !found && EqualNoCase(n, name)) found = *e + eq + 1;
  }
  if (found) {
    *value = found;
    return true;
  }
  return false;
}

}  // namespace

std::string NormalizePath(std::string_view path) {
  std::string p(path);
  for (char& c : p)
    if (c == '\\') c = '/';
  return p;
}

std::string Environ(std::string_view name) {
  std::string v;
  return FindEnv(name, true, &v) ? v : std::string();
}

std::string Environ(int32_t n) {
  // Entries count from 1. n = 1 gives the first "NAME=value" entry, and n = 0 or below gives "".
  if (n < 1 || !environ) return "";
  for (char** e = environ; *e; ++e)
    if (--n == 0) return *e;
  return "";
}

std::string GetTempPath() {
  std::string v;
  std::string dir;
  // tmp and temp match in any case, but TMPDIR only matches exactly. An empty value counts as
  // unset, so the next variable is tried.
  if (FindEnv("tmp", true, &v) && !v.empty()) dir = v;
  else if (FindEnv("temp", true, &v) && !v.empty()) dir = v;
  else if (FindEnv("TMPDIR", false, &v) && !v.empty()) dir = v;
  else dir = "/tmp";
  dir = NormalizePath(dir);
  // dir is never empty here, because each branch needs a non-empty value or falls back to /tmp.
  if (dir.back() != '/') dir += '/';
  return dir;
}

DWORD GetTempPath(DWORD size, char* buffer) {
  std::string p = GetTempPath();
  // The needed size counts the NUL. "/tmp/" needs 6; a buffer of 6 receives it and 5 is returned.
  if (!buffer || size < p.size() + 1) return static_cast<DWORD>(p.size() + 1);
  std::memcpy(buffer, p.c_str(), p.size() + 1);
  return static_cast<DWORD>(p.size());
}

std::string GetTempFileName(std::string_view path, std::string_view prefix, UINT unique) {
  std::string dir = NormalizePath(path);
  if (dir.empty()) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return "";
  }
  if (dir.back() != '/') dir += '/';
  // At most three characters of the prefix are kept.
  std::string pre(prefix.substr(0, 3));
  auto name = [&](UINT n) {
    char hex[16];
    // Only the low 16 bits appear, in uppercase hex with no padding, so 0x1A2B3 becomes "A2B3".
    std::snprintf(hex, sizeof hex, "%X", n & 0xFFFF);
    return dir + pre + hex + ".tmp";
  };
  if (unique != 0) return name(unique);
  // The search starts at a clock-derived number and wraps through all 65536 values, skipping 0.
  UINT start = static_cast<UINT>(GetTickCount()) & 0xFFFF;
  for (UINT k = 0; k < 0x10000; ++k) {
    UINT n = (start + k) & 0xFFFF;
    if (n == 0) continue;
    std::string p = name(n);
    // O_EXCL makes open fail with EEXIST when the name is taken, which moves the loop to the next
    // number. Any other error ends the search.
    int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd >= 0) {
      ::close(fd);
      SetLastError(ERROR_SUCCESS);
      return p;
    }
    if (errno != EEXIST) {
      SetLastError(errno == EACCES ? ERROR_ACCESS_DENIED : ERROR_PATH_NOT_FOUND);
      return "";
    }
  }
  // Every one of the 65535 nonzero names already exists.
  SetLastError(ERROR_ALREADY_EXISTS);
  return "";
}

std::string GetModuleFileName() {
  std::error_code ec;
  // On any error the result is "", and then AppPath and AppEXEName return "" as well.
  auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return "";
  return p.string();
}

std::string AppPath() {
  std::string f = GetModuleFileName();
  size_t s = f.rfind('/');
  if (s == std::string::npos) return "";
  // A file directly under the root gives "/" rather than an empty folder.
  return s == 0 ? "/" : f.substr(0, s);
}

std::string AppEXEName() {
  std::filesystem::path p(GetModuleFileName());
  // stem drops only the last extension, so "tool.x.bin" gives "tool.x".
  return p.stem().string();
}

int AppMajor() { return kVersionMajor; }
int AppMinor() { return kVersionMinor; }
int AppRevision() { return kVersionRevision; }

std::string GetCurrentDirectory() {
  std::error_code ec;
  std::string p = std::filesystem::current_path(ec).string();
  return ec ? std::string() : p;
}

BOOL SetCurrentDirectory(std::string_view path) {
  std::string p = NormalizePath(path);
  if (p.empty() || ::chdir(p.c_str()) != 0) {
    // EACCES maps to ERROR_ACCESS_DENIED; any other chdir error maps to ERROR_PATH_NOT_FOUND.
    SetLastError(errno == EACCES ? ERROR_ACCESS_DENIED : ERROR_PATH_NOT_FOUND);
    return FALSE;
  }
  return TRUE;
}

// Both limits are ignored. Only the heap trim happens, and TRUE is returned.
BOOL SetProcessWorkingSetSize(intptr_t, intptr_t) {
  ::malloc_trim(0);
  return TRUE;
}

DWORD GetCurrentProcessId() { return static_cast<DWORD>(::getpid()); }
// Uses the kernel thread id rather than a pthread handle, so each live thread gets a distinct
// number.
DWORD GetCurrentThreadId() { return static_cast<DWORD>(::syscall(SYS_gettid)); }

}  // namespace plat
