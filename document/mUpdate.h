// The online update check: the version file fetched over https (certificate
// and host name checked) into the run's private folder, read, deleted, and
// compared with the program's version. Downloaded data is never run; an
// updater program is only ever written into the private folder and started
// from there, which this platform refuses for programs anyway.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace plat::rt {
class Form;
}

namespace mUpdate {

// The update address and the certificates to trust, read from the section
// "update" (keys "url" and "cafile") of lumora/update.ini in the user's
// configuration folder ($XDG_CONFIG_HOME, else ~/.config).
struct Settings {
  std::string url;
  std::string caFile;
};
// The address used when no setting gives one.
std::string DefaultUrl();
std::string SettingsFile();
Settings ReadSettings();

// major x 10^8 + minor x 10^4 + revision.
double VersionValue(double major, double minor, double revision);

// The version file's numbers; false for a file without the section
// "version", without any of the keys "major", "minor" and "revision", or
// with a value that is not a whole decimal number (a single missing key
// counts as 0).
bool ReadVersionFile(const std::string& path, double& major, double& minor, double& revision);

// The run time's Timer value as text (up to seven significant digits).
std::string TimerText(float seconds);

enum class Outcome { DownloadError, Current, Declined, NoUpdater, WriteFailed, Started, NotStarted };

struct Host {
  plat::rt::Form* owner = nullptr;
  std::string tempPath;  // the run's private folder, with a trailing "/"
  int major = 0, minor = 0, revision = 0;  // the program's version
  std::string programFile;                 // the program's full path
  uint32_t quitMessage = 0;
  // Called once an updater was started: the main window listens for the
  // quit request from then on.
  std::function<void()> ListenForQuit;
};

// The update command with its messages.
Outcome CheckForUpdate(Host& host);

}  // namespace mUpdate
