// ShellExecute without ever starting a program.
#include "platform/kernel/shell.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cctype>
#include <fstream>
#include <string>

#include "platform/kernel/process.h"

extern char** environ;

namespace plat {

namespace {

std::string Lower(std::string_view s) {
  std::string r(s);
  std::transform(r.begin(), r.end(), r.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return r;
}

bool IsAddress(std::string_view s) {
  const std::string l = Lower(s.substr(0, 8));
  return l.rfind("http://", 0) == 0 || l.rfind("https://", 0) == 0 || l.rfind("mailto:", 0) == 0;
}

}  // namespace

bool IsProgramFile(std::string_view path) {
  const std::string p = NormalizePath(path);
  struct stat st {};
  // Missing paths and folders never count as programs.
  if (::stat(p.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
  // Any execute bit makes the file a program, whatever its name.
  if (st.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) return true;
  const size_t dot = p.find_last_of('.'), slash = p.find_last_of('/');
  // The extension is taken only from the last path component, so a dot in a folder name does not
  // count.
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) {
    const std::string ext = Lower(p.substr(dot + 1));
    for (const char* e : {"exe", "com", "bat", "cmd", "scr", "pif", "msi", "sh", "desktop", "appimage", "jar"})
      if (ext == e) return true;
  }
  char head[4] = {};
  std::ifstream f(p, std::ios::binary);
  f.read(head, sizeof head);
  const auto n = f.gcount();
  // The first bytes are checked for a "#!" or "MZ" header, or for the four-byte ELF signature.
  if (n >= 2 && ((head[0] == '#' && head[1] == '!') || (head[0] == 'M' && head[1] == 'Z'))) return true;
  return n == 4 && head[0] == 0x7F && head[1] == 'E' && head[2] == 'L' && head[3] == 'F';
}

intptr_t ShellExecute(HWND, std::string_view verb, std::string_view file, std::string_view, std::string_view, int) {
  // An empty verb passes this check the same as "open".
  if (!verb.empty() && Lower(verb) != "open") return SE_ERR_NOASSOC;
  std::string target;
  // Addresses skip the existence and program checks and go to the handler as written.
  if (IsAddress(file)) {
    target = std::string(file);
  } else {
    target = NormalizePath(file);
    struct stat st {};
    if (target.empty() || ::stat(target.c_str(), &st) != 0) return SE_ERR_FNF;
    if (IsProgramFile(target)) return SE_ERR_ACCESSDENIED;
  }
  // The desktop's handler, detached through a short-lived middle process so
  // that the caller neither waits for it nor leaves a zombie behind.
  const char* argv[] = {"xdg-open", target.c_str(), nullptr};
  // The middle child only spawns xdg-open and exits at once. The caller then waits just for that
  // short process, and the handler runs on without it.
  const pid_t middle = ::fork();
  if (middle < 0) return SE_ERR_NOASSOC;
  if (middle == 0) {
    pid_t pid = 0;
    const int r = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char* const*>(argv), environ);
    ::_exit(r == 0 ? 0 : 1);
  }
  int status = 0;
  // waitpid is retried when a signal interrupts it.
  while (::waitpid(middle, &status, 0) < 0 && errno == EINTR) {
  }
  // Success must be above 32, and this fixed value is returned. A spawn failure in the middle
  // child shows up as exit status 1.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 42 : SE_ERR_NOASSOC;
}

}  // namespace plat
