// The process-wide handle registry. Every handle value of the layer (GDI
// objects, DCs, windows, menus, global blocks, GDI+ objects ...) comes from one
// counter whose start depends on the process id; values step by 4, stay
// below 2^31 and are never reused. The registry maps a value to its kind and
// object; a stale, foreign or wrong-kind value looks up as nullptr.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/base/types.h"

namespace plat {

enum class ObjKind : uint8_t {
  None = 0,
  // GDI (the numbers are not the OBJ_ values; GetObjectType maps them)
  Pen, Brush, Font, Bitmap, Region, Palette, MemDC, DC, Icon,
  // window manager and kernel
  Window, Menu, Global, Hook, Key, File, Find, Module, Timer,
  // GDI+
  GpGraphics, GpImage, GpPen, GpBrush, GpPath, GpRegion, GpFontFamily, GpFont,
  GpStringFormat, GpMatrix,
  // anything else that needs a checked number (run-time object references)
  Other,
};

// Base of every object the registry holds.
struct Object {
  virtual ~Object() = default;
};

namespace registry {

// Registers obj under a fresh value and returns the value. Values are never
// reused: once the counter has handed out its last value below 2^31 every
// call fails (returns 0, destroys obj, ERROR_NOT_ENOUGH_MEMORY), however far
// off that is.
uint32_t Add(ObjKind kind, std::unique_ptr<Object> obj);
// The object under value v when it is of kind k; nullptr otherwise.
Object* Find(uint32_t v, ObjKind k);
// The kind under value v (None when v is not live).
ObjKind KindOf(uint32_t v);
// The object under value v whatever its kind (nullptr when not live).
Object* FindAny(uint32_t v);
// Removes v and destroys its object; false when v is not live.
bool Remove(uint32_t v);
// Removes v without destroying its object and hands it back.
std::unique_ptr<Object> Release(uint32_t v);
// Number of live values (tests check for leaks with it).
size_t LiveCount();
size_t LiveCount(ObjKind k);
// The value the next Add hands out; tests move it near the end of the range
// (and back) to see the counter run out.
uint32_t NextValue();
void SetNextValueForTest(uint32_t v);

// Typed lookup: Get<BitmapObj>(h.v, ObjKind::Bitmap).
template <class T>
T* Get(uint32_t v, ObjKind k) {
  return static_cast<T*>(Find(v, k));
}

}  // namespace registry
}  // namespace plat
