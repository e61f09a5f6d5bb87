// The run time's resource access: custom resources by type name and id, and
// the string table. A missing resource raises run-time error 326
// (plat::RuntimeError{326, "lumora", "找不到带有标识符 '<id>' 的资源"}).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// The bytes of custom resource (id, type) as stored: scrambled resources come
// back scrambled (the program undoes the substitution itself). Type names are
// compared without regard to ASCII case.
std::vector<uint8_t> LoadResData(int32_t id, std::string_view type);
// The text of string-table entry id.
std::string LoadResString(int32_t id);

// Our own code: the stored bytes without a copy (empty and false when absent).
bool FindResData(int32_t id, std::string_view type, std::span<const uint8_t>* out);
bool HasResString(int32_t id);
// Whether a resource is stored through the substitution table.
bool IsResScrambled(int32_t id, std::string_view type);

}  // namespace plat
