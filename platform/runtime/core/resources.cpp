/*
 * Looks up resources in the generated tables by linear scan: custom data by id and type name,
 * comparing type names without ASCII case, and strings by id. LoadResData and LoadResString copy
 * what they find and raise the not-found error for a missing id. FindResData, HasResString and
 * IsResScrambled report absence without raising.
 */
#include "platform/runtime/core/resources.h"

#include "platform/base/errors.h"
#include "platform/runtime/core/resource_table.h"

namespace plat {
namespace {

// Both names must end together, so "RC" does not match "RCDATA".
bool SameType(const char* a, std::string_view b) {
  size_t i = 0;
  for (; a[i] && i < b.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 32);
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 32);
    if (x != y) return false;
  }
  return !a[i] && i == b.size();
}

// The first entry in table order with a matching id and type wins.
const res::ResData* Find(int32_t id, std::string_view type) {
  for (size_t i = 0; i < res::kResDataCount; ++i) {
    const res::ResData& r = res::kResData[i];
    if (r.id == id && SameType(r.type, type)) return &r;
  }
  return nullptr;
}

const res::ResString* FindString(int32_t id) {
  for (size_t i = 0; i < res::kResStringCount; ++i)
    if (res::kResStrings[i].id == id) return &res::kResStrings[i];
  return nullptr;
}

[[noreturn]] void NotFound(int32_t id) {
  RaiseError(err::ResourceNotFound, "找不到带有标识符 '" + std::to_string(id) + "' 的资源");
}

}  // namespace

std::vector<uint8_t> LoadResData(int32_t id, std::string_view type) {
  const res::ResData* r = Find(id, type);
  if (!r) NotFound(id);
  return std::vector<uint8_t>(r->bytes, r->bytes + r->size);
}

std::string LoadResString(int32_t id) {
  const res::ResString* s = FindString(id);
  if (!s) NotFound(id);
  return s->text;
}

bool FindResData(int32_t id, std::string_view type, std::span<const uint8_t>* out) {
  const res::ResData* r = Find(id, type);
  if (out) *out = r ? std::span<const uint8_t>(r->bytes, r->size) : std::span<const uint8_t>();
  return r != nullptr;
}

bool HasResString(int32_t id) { return FindString(id) != nullptr; }

bool IsResScrambled(int32_t id, std::string_view type) {
  const res::ResData* r = Find(id, type);
  return r && r->scrambled;
}

}  // namespace plat
