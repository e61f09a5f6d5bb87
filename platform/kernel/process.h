// The process: environment, temporary folder, program file and version.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/base/types.h"

namespace plat {

// Environ(name): the value of an environment variable, names compared
// without regard to ASCII case (an exact match wins); "" when absent.
std::string Environ(std::string_view name);
// Environ(n): the n-th entry "NAME=value" (1-based); "" beyond the end.
std::string Environ(int32_t n);

// The temporary folder: variable tmp, then temp (names in any case), then
// TMPDIR, then /tmp; "\" becomes "/" and a trailing "/" is always present.
std::string GetTempPath();
// The same into a buffer: the length copied, or the size needed (with the
// NUL) when the buffer is too small (nothing copied then).
DWORD GetTempPath(DWORD size, char* buffer);
// Creates an empty file "<path><first 3 chars of prefix><hex>.tmp" that did
// not exist before and returns its path ("" on failure, GetLastError set).
// unique != 0 names the file with that number without creating it.
std::string GetTempFileName(std::string_view path, std::string_view prefix, UINT unique = 0);

// The executable's full path (from /proc/self/exe).
std::string GetModuleFileName();
// The program folder (App.Path): the executable's folder without a trailing "/".
std::string AppPath();
// The executable's name without folder and extension (App.EXEName).
std::string AppEXEName();
// The program version from the build.
int AppMajor();
int AppMinor();
int AppRevision();

DWORD GetCurrentProcessId();
DWORD GetCurrentThreadId();

// The working folder ("/" separators, no trailing "/"); SetCurrentDirectory
// fails with ERROR_PATH_NOT_FOUND for a folder that does not exist.
std::string GetCurrentDirectory();
BOOL SetCurrentDirectory(std::string_view path);
// Returns unused memory to the system (malloc_trim); no other effect.
BOOL SetProcessWorkingSetSize(intptr_t minimum, intptr_t maximum);

// "\" and "/" alike on input; "/" on output.
std::string NormalizePath(std::string_view path);

}  // namespace plat
