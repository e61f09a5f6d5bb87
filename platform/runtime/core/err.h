// Err, Resume and the App object of the run time.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/base/errors.h"
#include "platform/base/types.h"

namespace plat::rt {

using plat::RuntimeError;

// The state of the last error taken by Resume (Err.Number 0: none).
struct ErrObject {
  int32_t Number = 0;
  std::string Source;
  std::string Description;
  void Clear() { Number = 0, Source.clear(), Description.clear(); }
  // Raise(number [, source [, description]]): source defaults to App.EXEName,
  // the description to the standard text of the number.
  [[noreturn]] void Raise(int32_t number, const std::string& source = "", const std::string& description = "");
};
ErrObject& Err();

// Runs one statement; a RuntimeError becomes the state of Err and the result
// is false ("ignore this statement's error and go on").
bool Resume(const std::function<void()>& statement);

// The application object.
class AppObject {
 public:
  std::string Title() const { return title_; }
  void Title(const std::string& t) { title_ = t; }
  std::string EXEName() const;
  std::string Path() const;
  int32_t Major() const;
  int32_t Minor() const;
  int32_t Revision() const;
  HINSTANCE hInstance() const { return HINSTANCE(0x400000u); }
  int32_t ThreadID() const;
  // Appends one line to the event log (type 1 error, 2 warning, 4 information).
  void LogEvent(const std::string& text, int32_t type = 4);

 private:
  std::string title_ = "Lumora";
};
AppObject& App();

// The event log file: LUMORA_EVENT_LOG, else $XDG_STATE_HOME/lumora/events.log,
// else ~/.local/state/lumora/events.log.
std::string EventLogPath();

}  // namespace plat::rt
