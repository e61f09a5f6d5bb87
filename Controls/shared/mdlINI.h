// One value of an INI file.
#pragma once

#include <string>
#include <string_view>

namespace mdlINI {

// The key's text in section of file, or def when the file, the section or
// the key is missing.
std::string ReadIniValue(std::string_view file, std::string_view section, std::string_view key, std::string_view def);
template <class T>
  requires(!std::is_convertible_v<T, std::string_view>)
std::string ReadIniValue(std::string_view file, std::string_view section, std::string_view key, const T& def) {
  return ReadIniValue(file, section, key, std::string_view(std::to_string(def)));
}

// What precedes the first NUL, without leading and trailing spaces.
std::string TrimAtNull(std::string_view text);

}  // namespace mdlINI
