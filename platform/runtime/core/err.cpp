/*
 * Holds the run time's process-wide error state and application object, each a function-local
 * static created on first use. Raise turns a number into a thrown RuntimeError, filling an empty
 * source from App().EXEName() and an empty description from ErrorDescription. Resume runs one
 * statement and copies a caught RuntimeError into Err() instead of letting it propagate. LogEvent
 * writes one tab-separated line to the file EventLogPath chooses, rotating it once it passes 1
 * MiB.
 */
#include "platform/runtime/core/err.h"

#include <sys/stat.h>

#include <cstdio>
#include <ctime>
#include <filesystem>

#include "platform/base/trace.h"
#include "platform/kernel/process.h"

namespace plat::rt {

ErrObject& Err() {
  static ErrObject e;
  return e;
}

void ErrObject::Raise(int32_t number, const std::string& source, const std::string& description) {
  throw RuntimeError(number, source.empty() ? App().EXEName() : source,
                     description.empty() ? ErrorDescription(number) : description);
}

// Only RuntimeError is caught; any other exception passes through. A statement that succeeds
// leaves Err() untouched, so an earlier error stays visible until Clear.
bool Resume(const std::function<void()>& statement) {
  try {
    statement();
    return true;
  } catch (const RuntimeError& e) {
    Err().Number = e.Number;
    Err().Source = e.Source;
    Err().Description = e.Description;
    return false;
  }
}

AppObject& App() {
  static AppObject a;
  return a;
}

std::string AppObject::EXEName() const { return AppEXEName(); }
std::string AppObject::Path() const { return AppPath(); }
int32_t AppObject::Major() const { return AppMajor(); }
int32_t AppObject::Minor() const { return AppMinor(); }
int32_t AppObject::Revision() const { return AppRevision(); }
int32_t AppObject::ThreadID() const { return static_cast<int32_t>(GetCurrentThreadId()); }

std::string EventLogPath() {
  std::string p = Environ("LUMORA_EVENT_LOG");
  if (!p.empty()) return p;
  std::string state = Environ("XDG_STATE_HOME");
  if (state.empty()) state = Environ("HOME") + "/.local/state";
  return state + "/lumora/events.log";
}

void AppObject::LogEvent(const std::string& text, int32_t type) {
  // Types 1 and 2 each select their own label; every other value, not only 4, falls to the third.
  const char* kind = type == 1 ? "错误" : type == 2 ? "警告" : "信息";
  std::string clean = text;
  // Line breaks become spaces so the text cannot split one event across several lines of the file.
  for (char& c : clean)
    if (c == '\r' || c == '\n') c = ' ';
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &tm);
  // Fields are timestamp, kind, executable name, a fixed 1, then the text, all separated by tabs.
  std::string line = std::string(stamp) + "\t" + kind + "\t" + EXEName() + "\t1\t" + clean;
  Trace("event log: " + line);
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path path(EventLogPath());
  // Filesystem errors go into ec and are ignored. The directory gets mode 0700 only when this
  // branch creates it.
  if (path.has_parent_path() && !fs::exists(path.parent_path(), ec)) {
    fs::create_directories(path.parent_path(), ec);
    ::chmod(path.parent_path().c_str(), 0700);
  }
  // Past 1 MiB (1u << 20 bytes) the log is renamed to path + ".1", replacing any file already
  // there, so at most one older generation is kept.
  if (fs::exists(path, ec) && fs::file_size(path, ec) > (1u << 20)) fs::rename(path, path.string() + ".1", ec);
  // Checked before fopen creates the file, so 0600 is applied only to a file this call created.
  bool fresh = !fs::exists(path, ec);
  FILE* f = std::fopen(path.c_str(), "a");
  if (!f) return;  // write failures are ignored
  if (fresh) ::chmod(path.c_str(), 0600);
  std::fprintf(f, "%s\n", line.c_str());
  std::fclose(f);
}

}  // namespace plat::rt
