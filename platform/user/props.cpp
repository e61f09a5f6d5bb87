// Window properties (SetProp, GetProp, RemoveProp: case-insensitive names,
// dropped with the window) and registered messages (RegisterWindowMessage,
// D25).
#include "platform/base/trace.h"
#include "platform/user/user_internal.h"

namespace plat {
using namespace user;

// Names are matched case-insensitively, so each name appears at most once. Setting an existing
// name overwrites its value, and a new name is stored as given.
BOOL SetProp(HWND hwnd, const char* name, LONG_PTR value) {
  WindowObj* w = WinArg(hwnd);
  if (!w) return FALSE;
  if (!name) return Fail(ERROR_INVALID_PARAMETER, FALSE);
  for (auto& p : w->props)
    if (SameName(p.first, name)) {
      p.second = value;
      return TRUE;
    }
  w->props.emplace_back(name, value);
  return TRUE;
}

LONG_PTR GetProp(HWND hwnd, const char* name) {
  WindowObj* w = Win(hwnd);
  if (!w || !name) return 0;
  for (auto& p : w->props)
    if (SameName(p.first, name)) return p.second;
  return 0;
}

LONG_PTR RemoveProp(HWND hwnd, const char* name) {
  WindowObj* w = Win(hwnd);
  if (!w || !name) return 0;
  for (auto it = w->props.begin(); it != w->props.end(); ++it)
    if (SameName(it->first, name)) {
      LONG_PTR v = it->second;
      // The value is copied before erasing the entry that held it.
      w->props.erase(it);
      return v;
    }
  return 0;
}

UINT RegisterWindowMessage(const char* name) {
  if (!name || !*name) return Fail(ERROR_INVALID_PARAMETER, 0);
  // Names that differ only in ASCII case share one key, and so one message value.
  std::string key = Lower(name);
  auto& reg = S().registered;
  for (auto& r : reg)
    if (r.first == key) return r.second;
  uint32_t h = 2166136261u;  // FNV-1a over the case-folded bytes
  for (unsigned char c : key) {
    h ^= c;
    h *= 16777619u;
  }
  // Maps the hash into 0xC000-0xFFFF. A value already taken by another name is probed upward,
  // wrapping from 0xFFFF back to 0xC000.
  UINT v = 0xC000 + (h % 0x4000);
  for (;;) {
    bool used = false;
    for (auto& r : reg)
      if (r.second == v) used = true;
    if (!used) break;
    v = v == 0xFFFF ? 0xC000 : v + 1;
  }
  reg.emplace_back(key, v);
  return v;
}

}  // namespace plat
