// ShellExecute: opens documents, folders and addresses with the desktop's
// handler (xdg-open). Programs are never started: an executable file (any
// execute permission, a program extension or a program header) is refused
// with SE_ERR_ACCESSDENIED.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/base/types.h"

namespace plat {

inline constexpr intptr_t SE_ERR_FNF = 2;
inline constexpr intptr_t SE_ERR_ACCESSDENIED = 5;
inline constexpr intptr_t SE_ERR_NOASSOC = 31;

// Above 32 on success; SE_ERR_FNF for a missing file, SE_ERR_ACCESSDENIED for
// a program, SE_ERR_NOASSOC for a verb other than "open" (or none) or when
// the handler cannot be started. parameters and folder are not used.
intptr_t ShellExecute(HWND hwnd, std::string_view verb, std::string_view file, std::string_view parameters,
                      std::string_view folder, int show);

// Whether ShellExecute counts the file as a program.
bool IsProgramFile(std::string_view path);

}  // namespace plat
