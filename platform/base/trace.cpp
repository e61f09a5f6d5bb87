/*
 * Sends trace text to a replaceable listener, or else to stderr when LUMORA_TRACE is set. It also
 * keeps the last-error code in one process-wide variable.
 */
#include "platform/base/trace.h"

#include <cstdio>
#include <cstdlib>

namespace plat {
namespace {

std::function<void(const std::string&)>& Listener() {
  static std::function<void(const std::string&)> l;
  return l;
}

uint32_t g_lastError = 0;

}  // namespace

void Trace(const std::string& text) {
  if (auto& l = Listener()) {
    l(text);
    return;
  }
  // The environment is read once, on the first trace made without a listener.
  static const bool toStderr = std::getenv("LUMORA_TRACE") != nullptr;
  if (toStderr) std::fprintf(stderr, "[plat] %s\n", text.c_str());
}

void NotBuilt(const char* name) { Trace(std::string("not built: ") + name); }

void SetTraceListener(std::function<void(const std::string&)> listener) {
  Listener() = std::move(listener);
}

uint32_t GetLastError() { return g_lastError; }
void SetLastError(uint32_t code) { g_lastError = code; }

}  // namespace plat
