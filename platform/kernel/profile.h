// INI files read with the semantics of the platform's profile-string call.
#pragma once

#include <string>
#include <string_view>

#include "platform/base/types.h"

namespace plat {

// Section and key compared without regard to ASCII case, blanks around names
// and values trimmed, a value in matching quotes unquoted, ";" comment lines
// skipped, the file read as UTF-8 when it is valid UTF-8 and as GBK
// otherwise. A missing file, section or key gives `def` (trailing blanks
// removed). The text is cut to size - 1 bytes at a character boundary,
// NUL-terminated, and its length returned.
// A null key lists the section's keys, a null section the file's sections:
// names separated by NUL, ending in a double NUL (cut to size - 2).
DWORD GetPrivateProfileString(const char* section, const char* key, const char* def, char* buffer, DWORD size,
                              const char* file);

// The same lookup as a string.
std::string ReadProfileString(std::string_view file, std::string_view section, std::string_view key,
                              std::string_view def = "");

}  // namespace plat
