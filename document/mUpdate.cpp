// The online update check.
#include "document/mUpdate.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <span>

#include "Controls/shared/MdlMain.h"
#include "Controls/shared/mdlINI.h"
#include "document/CFileDownload.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/process.h"
#include "platform/kernel/shell.h"
#include "platform/runtime/core/resources.h"
#include "platform/runtime/system.h"

namespace mUpdate {

namespace {

constexpr const char* kDownloadError = "无法连接网络或下载更新文件错误。";
// A version file is a few lines; anything much larger is not one.
constexpr int64_t kMaxVersionFile = 64 * 1024;
// A marker no INI value can hold: tells a missing key from a present one.
constexpr const char* kMissing = "\x01";

bool WholeNumber(const std::string& s) {
  return !s.empty() && s.size() <= 9 && std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c); });
}

}  // namespace

std::string DefaultUrl() { return "https://update.lumora.invalid/Update/update.txt"; }

std::string SettingsFile() {
  std::string base = plat::Environ("XDG_CONFIG_HOME");
  if (base.empty()) {
    const std::string home = plat::Environ("HOME");
    if (home.empty()) return std::string();
    base = home + "/.config";
  }
  return MdlMain::AddBackslash(base) + "lumora/update.ini";
}

Settings ReadSettings() {
  Settings s;
  const std::string file = SettingsFile();
  if (!file.empty()) {
    s.url = mdlINI::ReadIniValue(file, "update", "url", "");
    s.caFile = mdlINI::ReadIniValue(file, "update", "cafile", "");
  }
  if (s.url.empty()) s.url = DefaultUrl();
  return s;
}

double VersionValue(double major, double minor, double revision) { return major * 1e8 + minor * 1e4 + revision; }

bool ReadVersionFile(const std::string& path, double& major, double& minor, double& revision) {
  double* out[3] = {&major, &minor, &revision};
  const char* keys[3] = {"major", "minor", "revision"};
  int present = 0;
  for (int i = 0; i < 3; ++i) {
    const std::string v = mdlINI::ReadIniValue(path, "version", keys[i], kMissing);
    if (v == kMissing) {
      *out[i] = 0;
      continue;
    }
    if (!WholeNumber(v)) return false;
    *out[i] = static_cast<double>(std::stol(v));
    ++present;
  }
  return present > 0;
}

std::string TimerText(float seconds) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.7G", static_cast<double>(seconds));
  return buf;
}

Outcome CheckForUpdate(Host& host) {
  using plat::rt::MsgBox;
  // 1. The version file, into the private folder.
  const std::string dest = host.tempPath + "Update.qsx";
  const Settings settings = ReadSettings();
  plat::DownloadOptions options;
  options.caFile = settings.caFile;
  options.httpsOnly = true;
  options.maxBytes = kMaxVersionFile;
  CFileDownload download;
  // 2. Only an https address is fetched; any failure (also of the certificate
  //    or the host name) is the download error.
  const bool https = settings.url.size() > 8 && settings.url.compare(0, 8, "https://") == 0;
  const bool fetched = !host.tempPath.empty() && https && download.StartDownloading(settings.url, dest, &options);
  // 3. The numbers; the file goes at once.
  double major = 0, minor = 0, revision = 0;
  const bool readable = fetched && ReadVersionFile(dest, major, minor, revision);
  if (fetched) ::unlink(dest.c_str());
  if (!readable) {
    MsgBox(kDownloadError, 16, "无法在线更新");
    return Outcome::DownloadError;
  }
  // 4. Compare.
  if (VersionValue(host.major, host.minor, host.revision) >= VersionValue(major, minor, revision)) {
    MsgBox("当前已是最新版本。", 64, "无需更新");
    return Outcome::Current;
  }
  // 5. Ask.
  if (MsgBox("发现有新版本，是否更新？", 4 + 32, "在线更新") != 6) return Outcome::Declined;
  // 6, 7. The updater, made exclusively and private in the private folder.
  std::span<const uint8_t> updater;
  if (!plat::FindResData(101, "update", &updater) || updater.empty()) {
    MsgBox("没有可用的更新程序，无法自动更新。", 48, "在线更新");
    return Outcome::NoUpdater;
  }
  const std::string exe = host.tempPath + "qsx_" + TimerText(plat::Timer()) + ".exe";
  const int fd = ::open(exe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0700);
  if (fd < 0) return Outcome::WriteFailed;
  size_t done = 0;
  while (done < updater.size()) {
    const ssize_t w = ::write(fd, updater.data() + done, updater.size() - done);
    if (w <= 0) break;
    done += static_cast<size_t>(w);
  }
  const bool written = ::close(fd) == 0 && done == updater.size();
  if (!written) {
    ::unlink(exe.c_str());
    return Outcome::WriteFailed;
  }
  // 8, 9. Started from the private folder only; the quit request is listened
  // for only once an updater of this run is running.
  const std::string parameters = host.programFile + "\n" + std::to_string(host.quitMessage);
  const plat::HWND owner = host.owner ? host.owner->hWnd() : plat::HWND();
  if (plat::ShellExecute(owner, "open", exe, parameters, "", 1) <= 32) return Outcome::NotStarted;
  if (host.quitMessage != 0 && host.ListenForQuit) host.ListenForQuit();
  return Outcome::Started;
}

}  // namespace mUpdate
