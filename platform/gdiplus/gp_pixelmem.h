// Private to platform/gdiplus: the memory of decoded and created bitmaps.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <utility>
#include <vector>

namespace plat::gp {

// Pixel memory from calloc: a fresh large block is mapped on demand, so pages
// nobody writes cost nothing. resize() leaves new bytes as allocated (zero in
// a new vector; a vector that shrank and grows again keeps its old bytes).
template <class T>
struct ZeroAlloc {
  using value_type = T;
  ZeroAlloc() = default;
  template <class U>
  ZeroAlloc(const ZeroAlloc<U>&) {}
  T* allocate(size_t n) {
    if (void* p = std::calloc(n ? n : 1, sizeof(T))) return static_cast<T*>(p);
    throw std::bad_alloc();
  }
  void deallocate(T* p, size_t) { std::free(p); }
  template <class U>
  void construct(U* p) {
    ::new (static_cast<void*>(p)) U;
  }
  template <class U, class... A>
  void construct(U* p, A&&... a) {
    ::new (static_cast<void*>(p)) U(std::forward<A>(a)...);
  }
  template <class U>
  bool operator==(const ZeroAlloc<U>&) const {
    return true;
  }
};
using PixelVec = std::vector<uint8_t, ZeroAlloc<uint8_t>>;

// Memory written whole before it is read (a file read into it): resize()
// leaves new bytes unset instead of clearing them first.
template <class T>
struct UnsetAlloc {
  using value_type = T;
  UnsetAlloc() = default;
  template <class U>
  UnsetAlloc(const UnsetAlloc<U>&) {}
  T* allocate(size_t n) {
    if (void* p = std::malloc((n ? n : 1) * sizeof(T))) return static_cast<T*>(p);
    throw std::bad_alloc();
  }
  void deallocate(T* p, size_t) { std::free(p); }
  template <class U>
  void construct(U* p) {
    ::new (static_cast<void*>(p)) U;
  }
  template <class U, class... A>
  void construct(U* p, A&&... a) {
    ::new (static_cast<void*>(p)) U(std::forward<A>(a)...);
  }
  template <class U>
  bool operator==(const UnsetAlloc<U>&) const {
    return true;
  }
};
using ByteVec = std::vector<uint8_t, UnsetAlloc<uint8_t>>;

}  // namespace plat::gp
