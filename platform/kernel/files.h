// Files and folders. Paths are UTF-8 and accept "\" and "/" alike. File and
// find handles are checked handles (registry kinds File and Find); a stale
// handle fails with ERROR_INVALID_HANDLE. Failures set GetLastError.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/base/types.h"

namespace plat {

inline const HANDLE INVALID_HANDLE_VALUE = HANDLE(0xFFFFFFFFu);

inline constexpr DWORD GENERIC_READ = 0x80000000u;
inline constexpr DWORD GENERIC_WRITE = 0x40000000u;
inline constexpr DWORD FILE_SHARE_READ = 0x1;
inline constexpr DWORD FILE_SHARE_WRITE = 0x2;
inline constexpr DWORD CREATE_NEW = 1;
inline constexpr DWORD CREATE_ALWAYS = 2;
inline constexpr DWORD OPEN_EXISTING = 3;
inline constexpr DWORD OPEN_ALWAYS = 4;
inline constexpr DWORD TRUNCATE_EXISTING = 5;
inline constexpr DWORD FILE_FLAG_WRITE_THROUGH = 0x80000000u;
inline constexpr DWORD FILE_BEGIN = 0;
inline constexpr DWORD FILE_CURRENT = 1;
inline constexpr DWORD FILE_END = 2;
inline constexpr DWORD INVALID_SET_FILE_POINTER = 0xFFFFFFFFu;
inline constexpr DWORD INVALID_FILE_SIZE = 0xFFFFFFFFu;
inline constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFFu;
inline constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x1;
inline constexpr DWORD FILE_ATTRIBUTE_HIDDEN = 0x2;
inline constexpr DWORD FILE_ATTRIBUTE_SYSTEM = 0x4;
inline constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x10;
inline constexpr DWORD FILE_ATTRIBUTE_ARCHIVE = 0x20;
inline constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;
inline constexpr DWORD MOVEFILE_REPLACE_EXISTING = 0x1;
inline constexpr DWORD MOVEFILE_COPY_ALLOWED = 0x2;

// 100-ns units since 1601-01-01 UTC.
struct FILETIME {
  DWORD dwLowDateTime = 0, dwHighDateTime = 0;
};

struct SYSTEMTIME;
// UTC file times <-> calendar times (FALSE for values outside 1601..30827);
// FileTimeToLocalFileTime shifts by the system's time-zone offset at that time.
BOOL FileTimeToSystemTime(const FILETIME* ft, SYSTEMTIME* st);
BOOL SystemTimeToFileTime(const SYSTEMTIME* st, FILETIME* ft);
BOOL FileTimeToLocalFileTime(const FILETIME* utc, FILETIME* local);

struct WIN32_FIND_DATA {
  DWORD dwFileAttributes = 0;
  FILETIME ftCreationTime, ftLastAccessTime, ftLastWriteTime;
  DWORD nFileSizeHigh = 0, nFileSizeLow = 0;
  std::string cFileName;  // the name without folder
};

// Share modes are accepted and not enforced; FILE_FLAG_WRITE_THROUGH makes
// CloseHandle flush the data to the disk. A folder cannot be opened
// (ERROR_ACCESS_DENIED). CREATE_ALWAYS / OPEN_ALWAYS on an existing file
// succeed with GetLastError ERROR_ALREADY_EXISTS; CREATE_NEW on one fails
// with ERROR_FILE_EXISTS.
HANDLE CreateFile(std::string_view path, DWORD access, DWORD share, const void* security, DWORD disposition,
                  DWORD flags, HANDLE templateFile = HANDLE());
// Moves up to n bytes; *done gets the count (short at the end of the file).
BOOL ReadFile(HANDLE h, void* buffer, DWORD n, DWORD* done, void* overlapped = nullptr);
BOOL WriteFile(HANDLE h, const void* buffer, DWORD n, DWORD* done, void* overlapped = nullptr);
// The new position's low 32 bits (the high ones into *distHigh when given);
// INVALID_SET_FILE_POINTER with ERROR_NEGATIVE_SEEK before the start.
DWORD SetFilePointer(HANDLE h, LONG dist, LONG* distHigh, DWORD method);
DWORD GetFileSize(HANDLE h, DWORD* high);
BOOL CloseHandle(HANDLE h);

BOOL DeleteFile(std::string_view path);
BOOL CopyFile(std::string_view from, std::string_view to, BOOL failIfExists);
BOOL MoveFile(std::string_view from, std::string_view to);
BOOL MoveFileEx(std::string_view from, std::string_view to, DWORD flags);
BOOL CreateDirectory(std::string_view path, const void* security = nullptr);
BOOL RemoveDirectory(std::string_view path);

// READONLY (no write permission), HIDDEN (a name starting with "."),
// DIRECTORY, ARCHIVE (every regular file), NORMAL when nothing else;
// INVALID_FILE_ATTRIBUTES when absent.
DWORD GetFileAttributes(std::string_view path);

// Names of the pattern's folder matching its last component ("*" and "?",
// ASCII case-insensitive), in name order, "." and ".." included where they
// match. INVALID_HANDLE_VALUE with ERROR_FILE_NOT_FOUND when nothing matches.
HANDLE FindFirstFile(std::string_view pattern, WIN32_FIND_DATA* data);
// FALSE with ERROR_NO_MORE_FILES at the end.
BOOL FindNextFile(HANDLE h, WIN32_FIND_DATA* data);
BOOL FindClose(HANDLE h);

// "*" / "?" match, ASCII letters compared without regard to case.
bool MatchPattern(std::string_view pattern, std::string_view name);

}  // namespace plat
