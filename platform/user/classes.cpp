// Window classes: registration, lookup, class information and class longs.
#include <algorithm>
#include <cstring>

#include "platform/base/trace.h"
#include "platform/user/controls/controls_internal.h"
#include "platform/user/user_internal.h"

namespace plat {
namespace user {

namespace {

// Each successful RegisterClassEx takes the next atom from here, counting upward; UnregisterClass
// does not hand atoms back.
ATOM g_nextAtom = 0xC000;

// The fields WNDCLASS and WNDCLASSEX share.
template <class From, class To>
void CopyClassFields(const From& f, To& t) {
  // Only the members both structs share are copied; cbSize and hIconSm are not touched here.
  t.style = f.style;
  t.lpfnWndProc = f.lpfnWndProc;
  t.cbClsExtra = f.cbClsExtra;
  t.cbWndExtra = f.cbWndExtra;
  t.hInstance = f.hInstance;
  t.hIcon = f.hIcon;
  t.hCursor = f.hCursor;
  t.hbrBackground = f.hbrBackground;
  t.lpszMenuName = f.lpszMenuName;
  t.lpszClassName = f.lpszClassName;
}

}  // namespace

std::shared_ptr<ClassObj> FindClass(const char* name) {
  if (!name) return nullptr;
  // The built-in control classes are registered before the search, so their names are found and
  // can't be registered again. The search is linear, and SameName decides what counts as the same
  // name.
  ctl::RegisterBuiltins();
  for (auto& c : S().classes)
    if (SameName(c->name, name)) return c;
  return nullptr;
}

}  // namespace user

using namespace user;

ATOM RegisterClassEx(const WNDCLASSEX* wc) {
  // Rejects a null or empty name, a null procedure, and extra byte counts outside
  // 0..kMaxExtraBytes. A name FindClass already knows, built-in ones included, fails with
  // ERROR_CLASS_ALREADY_EXISTS. The menu name is not kept.
  if (!wc || !wc->lpszClassName || !*wc->lpszClassName || !wc->lpfnWndProc ||
      wc->cbClsExtra < 0 || wc->cbWndExtra < 0 || wc->cbClsExtra > kMaxExtraBytes ||
      wc->cbWndExtra > kMaxExtraBytes)
    return Fail(ERROR_INVALID_PARAMETER, 0);
  if (FindClass(wc->lpszClassName)) return Fail(ERROR_CLASS_ALREADY_EXISTS, 0);
  auto c = std::make_shared<ClassObj>();
  c->name = wc->lpszClassName;
  c->style = wc->style;
  c->proc = wc->lpfnWndProc;
  c->clsExtra = wc->cbClsExtra;
  c->wndExtra = wc->cbWndExtra;
  c->inst = wc->hInstance;
  c->icon = wc->hIcon;
  c->iconSm = wc->hIconSm;
  c->cursor = wc->hCursor;
  c->brush = wc->hbrBackground;
  // Class extra bytes start zeroed and are what GetClassLong and SetClassLong reach through
  // non-negative indices.
  c->extra.assign(static_cast<size_t>(wc->cbClsExtra), 0);
  c->atom = g_nextAtom++;
  RememberProc(c->proc);
  S().classes.push_back(c);
  return c->atom;
}

ATOM RegisterClass(const WNDCLASS* wc) {
  if (!wc) return Fail(ERROR_INVALID_PARAMETER, 0);
  WNDCLASSEX x;
  CopyClassFields(*wc, x);
  return RegisterClassEx(&x);
}

BOOL UnregisterClass(const char* name, HINSTANCE) {
  auto c = FindClass(name);
  if (!c) return Fail(ERROR_CLASS_DOES_NOT_EXIST, FALSE);
  // A class still counted as used by any window stays registered.
  if (c->windows > 0) return Fail(ERROR_CLASS_HAS_WINDOWS, FALSE);
  auto& v = S().classes;
  // Removes by pointer identity, so only this class object goes even if another entry compares
  // equal by name.
  v.erase(std::remove(v.begin(), v.end(), c), v.end());
  return TRUE;
}

BOOL GetClassInfoEx(HINSTANCE, const char* name, WNDCLASSEX* out) {
  auto c = FindClass(name);
  if (!c || !out) return Fail(ERROR_CLASS_DOES_NOT_EXIST, FALSE);
  out->style = c->style;
  out->lpfnWndProc = c->proc;
  out->cbClsExtra = c->clsExtra;
  out->cbWndExtra = c->wndExtra;
  out->hInstance = c->inst;
  out->hIcon = c->icon;
  out->hCursor = c->cursor;
  out->hbrBackground = c->brush;
  // Always null, since RegisterClassEx stores no menu name.
  out->lpszMenuName = nullptr;
  out->lpszClassName = name;  // the caller's string: it lives as long as the caller wants
  out->hIconSm = c->iconSm;
  return TRUE;
}

BOOL GetClassInfo(HINSTANCE inst, const char* name, WNDCLASS* out) {
  WNDCLASSEX x;
  if (!out || !GetClassInfoEx(inst, name, &x)) return FALSE;
  CopyClassFields(x, *out);
  return TRUE;
}

int GetClassName(HWND hwnd, char* buf, int cap) {
  WindowObj* w = WinArg(hwnd);
  if (!w) return 0;
  if (!buf || cap <= 0) return Fail(ERROR_INVALID_PARAMETER, 0);
  const std::string& n = w->cls->name;
  // Keeps at most cap - 1 bytes, then steps back while the cut falls on a UTF-8 continuation byte
  // (10xxxxxx), so no character is split. Example: "ab" followed by a 3-byte character (5 bytes),
  // cap 4: k = 3, n[3] is a continuation byte, so k = 2; "ab" is written and 2 is returned.
  size_t k = std::min(n.size(), static_cast<size_t>(cap - 1));
  while (k > 0 && k < n.size() && (static_cast<unsigned char>(n[k]) & 0xC0) == 0x80) --k;
  std::memcpy(buf, n.data(), k);
  buf[k] = 0;
  return static_cast<int>(k);
}

uintptr_t GetClassLong(HWND hwnd, int index) {
  WindowObj* w = WinArg(hwnd);
  if (!w) return 0;
  ClassObj& c = *w->cls;
  switch (index) {
    case GCL_STYLE: return c.style;
    case GCL_WNDPROC: return reinterpret_cast<uintptr_t>(c.proc);
    case GCL_HBRBACKGROUND: return c.brush.v;
    case GCL_HCURSOR: return c.cursor.v;
    default:
      // Any other index that is not negative is a byte offset into the extra bytes; the whole
      // uintptr_t must fit. With 8 extra bytes and an 8-byte uintptr_t, only index 0 works and
      // index 1 fails. memcpy allows unaligned offsets.
      if (index >= 0 && static_cast<size_t>(index) + sizeof(uintptr_t) <= c.extra.size()) {
        uintptr_t v;
        std::memcpy(&v, c.extra.data() + index, sizeof v);
        return v;
      }
  }
  return Fail(ERROR_INVALID_INDEX, 0);
}

uintptr_t SetClassLong(HWND hwnd, int index, uintptr_t value) {
  WindowObj* w = WinArg(hwnd);
  if (!w) return 0;
  ClassObj& c = *w->cls;
  uintptr_t old = 0;
  switch (index) {
    case GCL_STYLE: old = c.style; c.style = static_cast<UINT>(value); return old;
    case GCL_WNDPROC:
      old = reinterpret_cast<uintptr_t>(c.proc);
      c.proc = reinterpret_cast<WNDPROC>(value);
      // The new procedure is remembered just as at registration.
      RememberProc(c.proc);
      return old;
    // The handle is rebuilt from the low 32 bits of value.
    case GCL_HBRBACKGROUND: old = c.brush.v; c.brush = HBRUSH(static_cast<uint32_t>(value)); return old;
    case GCL_HCURSOR: old = c.cursor.v; c.cursor = HCURSOR(static_cast<uint32_t>(value)); return old;
    default:
      if (index >= 0 && static_cast<size_t>(index) + sizeof(uintptr_t) <= c.extra.size()) {
        std::memcpy(&old, c.extra.data() + index, sizeof old);
        std::memcpy(c.extra.data() + index, &value, sizeof value);
        return old;
      }
  }
  return Fail(ERROR_INVALID_INDEX, 0);
}

}  // namespace plat
