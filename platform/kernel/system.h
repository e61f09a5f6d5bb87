// The system we describe: a fixed version and a read-only registry that is
// empty unless a test puts values into it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/base/trace.h"
#include "platform/base/types.h"

namespace plat {

struct OSVERSIONINFO {
  DWORD dwOSVersionInfoSize = 148;
  DWORD dwMajorVersion = 0, dwMinorVersion = 0, dwBuildNumber = 0, dwPlatformId = 0;
  char szCSDVersion[128] = {};
};
// 5.1, build 2600, platform 2 (NT).
BOOL GetVersionEx(OSVERSIONINFO* info);

inline const HKEY HKEY_CLASSES_ROOT = HKEY(0x80000000u);
inline const HKEY HKEY_CURRENT_USER = HKEY(0x80000001u);
inline const HKEY HKEY_LOCAL_MACHINE = HKEY(0x80000002u);
inline constexpr DWORD KEY_QUERY_VALUE = 0x1;
inline constexpr DWORD KEY_READ = 0x20019;
inline constexpr DWORD REG_SZ = 1;
inline constexpr DWORD REG_DWORD = 4;
inline constexpr LONG ERROR_MORE_DATA = 234;

// LONG results: ERROR_SUCCESS, ERROR_FILE_NOT_FOUND (2) for a key or value
// that is not there, ERROR_INVALID_HANDLE (6) for a bad key, ERROR_MORE_DATA
// when the buffer is too small (*cbData then holds the size needed).
// Sub-key paths use "\" and compare without regard to ASCII case.
LONG RegOpenKeyEx(HKEY root, std::string_view subKey, DWORD options, DWORD access, HKEY* out);
// REG_SZ values come back as UTF-8 with their NUL counted in *cbData.
LONG RegQueryValueEx(HKEY key, std::string_view name, DWORD* reserved, DWORD* type, BYTE* data, DWORD* cbData);
LONG RegCloseKey(HKEY key);

namespace test {
// Puts a text value under root\subKey (creating the key); ClearRegistry
// empties the store again.
void SetRegistryString(HKEY root, std::string_view subKey, std::string_view name, std::string_view value);
void ClearRegistry();
}  // namespace test

}  // namespace plat
