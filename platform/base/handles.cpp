#include "platform/base/handles.h"

#include <unistd.h>

#include <unordered_map>

#include "platform/base/trace.h"

namespace plat::registry {
namespace {

struct Entry {
  ObjKind kind;
  std::unique_ptr<Object> obj;
};

struct Registry {
  std::unordered_map<uint32_t, Entry> map;
  uint32_t next;
  Registry() {
    // Start between 0x10000 and about 0x4010000, on a multiple of 4, so two
    // running instances hand out different numbers.
    uint32_t pid = static_cast<uint32_t>(getpid());
    next = 0x10000u + ((pid * 2654435761u) % 0x1000000u) * 4u;
  }
};

Registry& R() {
  static Registry* r = new Registry();  // lives to the end of the process
  return *r;
}

}  // namespace

// The last value handed out: values stay below 2^31 (positive as 32-bit
// integers).
constexpr uint32_t kLastValue = 0x7FFFFFFCu;

uint32_t Add(ObjKind kind, std::unique_ptr<Object> obj) {
  Registry& r = R();
  if (r.next > kLastValue) {
    // Used up: fail rather than hand a value out again (D18).
    SetLastError(8);  // ERROR_NOT_ENOUGH_MEMORY
    return 0;
  }
  const uint32_t v = r.next;
  r.next += 4;
  r.map.emplace(v, Entry{kind, std::move(obj)});
  return v;
}

uint32_t NextValue() { return R().next; }
void SetNextValueForTest(uint32_t v) { R().next = v; }

Object* Find(uint32_t v, ObjKind k) {
  if (v == 0) return nullptr;
  auto& m = R().map;
  auto it = m.find(v);
  if (it == m.end() || it->second.kind != k) return nullptr;
  return it->second.obj.get();
}

Object* FindAny(uint32_t v) {
  if (v == 0) return nullptr;
  auto& m = R().map;
  auto it = m.find(v);
  return it == m.end() ? nullptr : it->second.obj.get();
}

ObjKind KindOf(uint32_t v) {
  if (v == 0) return ObjKind::None;
  auto& m = R().map;
  auto it = m.find(v);
  return it == m.end() ? ObjKind::None : it->second.kind;
}

bool Remove(uint32_t v) {
  auto obj = Release(v);
  return obj != nullptr;
}

std::unique_ptr<Object> Release(uint32_t v) {
  auto& m = R().map;
  auto it = m.find(v);
  if (it == m.end()) return nullptr;
  std::unique_ptr<Object> obj = std::move(it->second.obj);
  m.erase(it);
  if (!obj) obj = std::make_unique<Object>();
  return obj;
}

size_t LiveCount() { return R().map.size(); }

size_t LiveCount(ObjKind k) {
  size_t n = 0;
  for (auto& [v, e] : R().map)
    if (e.kind == k) ++n;
  return n;
}

}  // namespace plat::registry
