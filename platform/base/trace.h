// The platform trace: the layer's only output (debug log and test capture).
// Facilities that are declared but not built write "not built: <name>"; the
// test main fails any test during which such an entry appears.
#pragma once

#include <functional>
#include <string>

namespace plat {

void Trace(const std::string& text);
// Reports a facility that is not built yet (and returns nothing).
void NotBuilt(const char* name);
// Replaces the trace listener (nullptr restores the default, stderr when
// LUMORA_TRACE is set, silence otherwise).
void SetTraceListener(std::function<void(const std::string&)> listener);

// GetLastError / SetLastError (one thread).
uint32_t GetLastError();
void SetLastError(uint32_t code);

inline constexpr uint32_t ERROR_SUCCESS = 0;
inline constexpr uint32_t ERROR_FILE_NOT_FOUND = 2;
inline constexpr uint32_t ERROR_PATH_NOT_FOUND = 3;
inline constexpr uint32_t ERROR_ACCESS_DENIED = 5;
inline constexpr uint32_t ERROR_INVALID_HANDLE = 6;
inline constexpr uint32_t ERROR_NOT_ENOUGH_MEMORY = 8;
inline constexpr uint32_t ERROR_NO_MORE_FILES = 18;
inline constexpr uint32_t ERROR_FILE_EXISTS = 80;
inline constexpr uint32_t ERROR_INVALID_PARAMETER = 87;
inline constexpr uint32_t ERROR_DISK_FULL = 112;
inline constexpr uint32_t ERROR_NEGATIVE_SEEK = 131;
inline constexpr uint32_t ERROR_DIR_NOT_EMPTY = 145;
inline constexpr uint32_t ERROR_INSUFFICIENT_BUFFER = 122;
inline constexpr uint32_t ERROR_ALREADY_EXISTS = 183;
inline constexpr uint32_t ERROR_INVALID_WINDOW_HANDLE = 1400;
inline constexpr uint32_t ERROR_CLIPBOARD_NOT_OPEN = 1418;

}  // namespace plat
