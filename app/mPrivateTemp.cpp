/*
 * Gives the process one private temporary folder, caches its path in a function-local static and
 * removes it at exit or on Remove. BaseFolder picks a base from the environment. Folder creates
 * the folder on the first call and returns the cached path on later calls, whatever base they
 * pass. CopyInto copies a file through a ".part" sibling that is renamed onto the target only on
 * success.
 */
#include "app/mPrivateTemp.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <system_error>

#include "Controls/shared/MdlMain.h"
#include "platform/kernel/process.h"

namespace mPrivateTemp {

namespace {

std::string& FolderPath() {
  static std::string path;
  return path;
}

void RemoveAtExit() { Remove(); }

}  // namespace

std::string BaseFolder() {
  std::string dir = plat::Environ("tmp");
  if (dir.empty()) dir = plat::Environ("temp");
  dir = MdlMain::AddBackslash(dir);
  // Neither set: the system's temporary folder, never the current folder.
  if (dir.empty()) dir = plat::GetTempPath();
  return dir;
}

std::string Folder(const std::string& base) {
  std::string& path = FolderPath();
  // Once created, the same path comes back whatever base is passed.
  if (!path.empty()) return path;
  std::string root = base.empty() ? plat::GetTempPath() : base;
  root = plat::NormalizePath(root);
  if (root.back() != '/') root += '/';
  std::string tpl = root + "lumora-XXXXXX";
  // mkdtemp replaces the six X's and creates the folder with mode 0700; on failure nothing is
  // cached, so the next call tries again.
  if (!::mkdtemp(tpl.data())) return std::string();
  path = tpl + "/";
  static bool registered = false;
  // registered turns true only when atexit succeeded, so a failed registration is tried again on a
  // later creation.
  if (!registered) registered = std::atexit(RemoveAtExit) == 0;
  return path;
}

void Remove() {
  std::string& path = FolderPath();
  if (path.empty()) return;
  std::error_code ec;
  // Errors are ignored and the path is cleared anyway, so the next Folder call makes a new folder.
  std::filesystem::remove_all(path, ec);
  path.clear();
}

bool CopyInto(const std::string& from, const std::string& target) {
  const int in = ::open(plat::NormalizePath(from).c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return false;
  const std::string temp = target + ".part";
  ::unlink(temp.c_str());
  // O_EXCL and O_NOFOLLOW refuse an existing file or link at the ".part" path; the copy is
  // readable by the owner only.
  const int out = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (out < 0) {
    ::close(in);
    return false;
  }
  // Each read fills what is written from it: no clearing first.
  constexpr size_t kChunk = size_t{1} << 20;
  const auto buf = std::make_unique_for_overwrite<char[]>(kChunk);
  bool ok = true;
  for (;;) {
    const ssize_t n = ::read(in, buf.get(), kChunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ok = false;
      break;
    }
    if (n == 0) break;
    for (ssize_t done = 0; done < n;) {
      const ssize_t w = ::write(out, buf.get() + done, static_cast<size_t>(n - done));
      if (w < 0 && errno == EINTR) continue;
      // A write of zero bytes counts as failure, so the loop cannot spin.
      if (w <= 0) {
        ok = false;
        break;
      }
      done += w;
    }
    if (!ok) break;
  }
  ::close(in);
  // A failing close of the output also fails the copy, since written data may only report errors
  // then.
  if (::close(out) != 0) ok = false;
  if (ok && ::rename(temp.c_str(), target.c_str()) != 0) ok = false;
  // On any failure the partial file goes and the target is left as it was.
  if (!ok) ::unlink(temp.c_str());
  return ok;
}

}  // namespace mPrivateTemp
