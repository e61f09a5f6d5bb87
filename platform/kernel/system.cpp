/*
 * Emulates the registry calls with an in-process map from canonical key paths to name/value text.
 * A root key becomes its eight-digit hex handle text. Sub-keys are lower-cased and joined with
 * backslashes, and an open key is a handle-registry object that records its full path. Only
 * test::SetRegistryString adds entries, so RegOpenKeyEx finds only keys a test created, and every
 * value reads back as REG_SZ text.
 */
#include "platform/kernel/system.h"

#include <cstring>
#include <map>

#include "platform/base/handles.h"
#include "platform/base/text.h"

namespace plat {
namespace {

// Key path ("80000001\control panel\appearance", lower case) -> values.
using Values = std::map<std::string, std::string>;  // lower-case name -> text
// A function-local static, so the store exists on first use.
std::map<std::string, Values>& Store() {
  static std::map<std::string, Values> s;
  return s;
}

struct KeyObj : Object {
  std::string path;
};

// Lower-cases, turns '/' into '\', and strips leading and trailing backslashes: "/Control
// Panel/Desktop/" becomes "control panel\desktop".
std::string Canon(std::string_view s) {
  std::string out = LCase(s);
  for (char& c : out)
    if (c == '/') c = '\\';
  while (!out.empty() && out.back() == '\\') out.pop_back();
  while (!out.empty() && out.front() == '\\') out.erase(0, 1);
  return out;
}

// The path of an open key or a root (empty when neither).
std::string PathOf(HKEY key) {
  if (key == HKEY_CLASSES_ROOT || key == HKEY_CURRENT_USER || key == HKEY_LOCAL_MACHINE) {
    char buf[16];
    // HKEY_CURRENT_USER becomes "80000001".
    std::snprintf(buf, sizeof buf, "%08x", key.v);
    return buf;
  }
  // Any other handle must be a live Key object in the handle registry.
  if (auto* k = registry::Get<KeyObj>(key.v, ObjKind::Key)) return k->path;
  return "";
}

}  // namespace

BOOL GetVersionEx(OSVERSIONINFO* info) {
  if (!info) return FALSE;
  info->dwMajorVersion = 5;
  info->dwMinorVersion = 1;
  info->dwBuildNumber = 2600;
  info->dwPlatformId = 2;
  std::memset(info->szCSDVersion, 0, sizeof info->szCSDVersion);
  return TRUE;
}

LONG RegOpenKeyEx(HKEY root, std::string_view subKey, DWORD, DWORD, HKEY* out) {
  if (!out) return ERROR_INVALID_PARAMETER;
  *out = HKEY();
  std::string base = PathOf(root);
  if (base.empty()) return ERROR_INVALID_HANDLE;
  std::string sub = Canon(subKey);
  std::string path = sub.empty() ? base : base + "\\" + sub;
  // Only stored paths open. The parent of a stored key is not a key unless it was set itself.
  if (!Store().count(path)) return ERROR_FILE_NOT_FOUND;
  auto k = std::make_unique<KeyObj>();
  k->path = path;
  *out = HKEY(registry::Add(ObjKind::Key, std::move(k)));
  return ERROR_SUCCESS;
}

LONG RegQueryValueEx(HKEY key, std::string_view name, DWORD*, DWORD* type, BYTE* data, DWORD* cbData) {
  std::string path = PathOf(key);
  if (path.empty()) return ERROR_INVALID_HANDLE;
  auto it = Store().find(path);
  if (it == Store().end()) return ERROR_FILE_NOT_FOUND;
  auto v = it->second.find(LCase(name));
  if (v == it->second.end()) return ERROR_FILE_NOT_FOUND;
  if (type) *type = REG_SZ;
  DWORD need = static_cast<DWORD>(v->second.size() + 1);
  // Without cbData, only a probe with no buffer succeeds; a buffer without a size is rejected.
  if (!cbData) return data ? ERROR_INVALID_PARAMETER : ERROR_SUCCESS;
  if (!data) {
    *cbData = need;
    return ERROR_SUCCESS;
  }
  if (*cbData < need) {
    *cbData = need;
    return ERROR_MORE_DATA;
  }
  std::memcpy(data, v->second.c_str(), need);
  *cbData = need;
  return ERROR_SUCCESS;
}

LONG RegCloseKey(HKEY key) {
  // Root keys are never removed, and closing one succeeds.
  if (key == HKEY_CLASSES_ROOT || key == HKEY_CURRENT_USER || key == HKEY_LOCAL_MACHINE) return ERROR_SUCCESS;
  if (!registry::Find(key.v, ObjKind::Key)) return ERROR_INVALID_HANDLE;
  registry::Remove(key.v);
  return ERROR_SUCCESS;
}

namespace test {
void SetRegistryString(HKEY root, std::string_view subKey, std::string_view name, std::string_view value) {
  std::string base = PathOf(root);
  if (base.empty()) return;
  std::string sub = Canon(subKey);
  // Paths and value names are stored lower-cased so later lookups match in any case. Setting the
  // same name again replaces its value.
  Store()[sub.empty() ? base : base + "\\" + sub][LCase(name)] = std::string(value);
}
void ClearRegistry() { Store().clear(); }
}  // namespace test

}  // namespace plat
