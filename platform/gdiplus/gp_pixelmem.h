// Private to platform/gdiplus: the memory of decoded and created bitmaps.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <utility>
#include <vector>

namespace plat::gp {

// Memory whose resize() leaves new elements as allocated rather than value-
// initialising them. Zeroed: from calloc, for pixel memory (a fresh large
// block is mapped on demand, so pages nobody writes cost nothing; zero in a
// new vector, while a vector that shrank and grows again keeps its old
// bytes). Otherwise from malloc, for memory written whole before it is read
// (a file read into it).
template <class T, bool Zeroed>
struct UninitAlloc {
  using value_type = T;
  template <class U>
  struct rebind {
    using other = UninitAlloc<U, Zeroed>;
  };
  UninitAlloc() = default;
  template <class U>
  UninitAlloc(const UninitAlloc<U, Zeroed>&) {}
  T* allocate(size_t n) {
    const size_t count = n ? n : 1;
    if (void* p = Zeroed ? std::calloc(count, sizeof(T)) : std::malloc(count * sizeof(T))) return static_cast<T*>(p);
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
  bool operator==(const UninitAlloc<U, Zeroed>&) const {
    return true;
  }
};
template <class T>
using ZeroAlloc = UninitAlloc<T, true>;
template <class T>
using UnsetAlloc = UninitAlloc<T, false>;
using PixelVec = std::vector<uint8_t, ZeroAlloc<uint8_t>>;
using ByteVec = std::vector<uint8_t, UnsetAlloc<uint8_t>>;

}  // namespace plat::gp
