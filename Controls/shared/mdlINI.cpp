/*
 * Reads one INI value into a fixed buffer and returns the text before the first NUL, without
 * surrounding spaces.
 */
#include "Controls/shared/mdlINI.h"

#include <string>

#include "platform/kernel/profile.h"

namespace mdlINI {

std::string ReadIniValue(std::string_view file, std::string_view section, std::string_view key, std::string_view def) {
  // A value longer than the buffer comes back cut short.
  char buffer[254] = {};
  std::string f(file), s(section), k(key), d(def);
  plat::GetPrivateProfileString(s.c_str(), k.c_str(), d.c_str(), buffer, sizeof buffer, f.c_str());
  // The whole buffer is passed; TrimAtNull stops at the first NUL.
  return TrimAtNull(std::string_view(buffer, sizeof buffer));
}

std::string TrimAtNull(std::string_view text) {
  size_t nul = text.find('\0');
  if (nul != std::string_view::npos) text = text.substr(0, nul);
  size_t a = 0, b = text.size();
  while (a < b && text[a] == ' ') ++a;
  while (b > a && text[b - 1] == ' ') --b;
  return std::string(text.substr(a, b - a));
}

}  // namespace mdlINI
