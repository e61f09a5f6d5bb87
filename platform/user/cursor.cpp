// Cursors: the standard cursors of LoadCursor, SetCursor and GetCursor.
#include <algorithm>
#include <memory>
#include <vector>

#include "platform/base/trace.h"
#include "platform/user/user_internal.h"

namespace plat {
namespace user {

namespace {

// Cursor handle object: it records the standard cursor id it was loaded for and is registered
// under ObjKind::Other.
struct CursorObj : Object {
  uintptr_t id = 0;
};

}  // namespace

uintptr_t StandardCursorId(HCURSOR c) {
  // The dynamic_cast filters out other ObjKind::Other objects, so any handle that is not a cursor
  // maps to id 0.
  auto* o = dynamic_cast<CursorObj*>(registry::Find(c.v, ObjKind::Other));
  return o ? o->id : 0;
}

}  // namespace user

using namespace user;

HCURSOR LoadCursor(HINSTANCE inst, uintptr_t id) {
  static std::vector<std::pair<uintptr_t, HCURSOR>> cache;
  static const uintptr_t known[] = {IDC_ARROW, IDC_IBEAM, IDC_WAIT, IDC_CROSS, IDC_UPARROW,
                                    IDC_SIZENWSE, IDC_SIZENESW, IDC_SIZEWE, IDC_SIZENS,
                                    IDC_SIZEALL, IDC_NO, IDC_HAND, IDC_APPSTARTING};
  // Only the listed standard ids with a null instance are accepted; any other request fails with
  // ERROR_RESOURCE_TYPE_NOT_FOUND and a null handle.
  if (inst || std::find(std::begin(known), std::end(known), id) == std::end(known))
    return Fail(ERROR_RESOURCE_TYPE_NOT_FOUND, HCURSOR());
  // Each standard id is registered once, so repeated loads of the same id return the same handle.
  for (auto& c : cache)
    if (c.first == id) return c.second;
  auto obj = std::make_unique<CursorObj>();
  obj->id = id;
  HCURSOR h(registry::Add(ObjKind::Other, std::move(obj)));
  cache.emplace_back(id, h);
  return h;
}

HCURSOR SetCursor(HCURSOR c) {
  State& s = S();
  HCURSOR old = s.cursor;
  if (c == old) return old;
  s.cursor = c;
  // The backend receives both the handle and its standard id, which is 0 for a handle that is not
  // a loaded standard cursor.
  if (s.backend) s.backend->SetCursorShape(c, StandardCursorId(c));
  return old;
}

HCURSOR GetCursor() { return S().cursor; }

}  // namespace plat
