// Arrays of user controls on a form: elements by index (gaps allowed), each
// declared by its own row. The host binds each element's events with its
// index. Elements live as long as the array, across loads of the form.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/base/errors.h"
#include "platform/runtime/control.h"

template <class T>
class UcArray {
 public:
  // Element i (error 340 when there is none).
  T& operator()(int16_t i) const {
    auto it = items_.find(i);
    if (it == items_.end()) plat::RaiseError(340);
    return *it->second;
  }
  bool Exists(int16_t i) const { return items_.count(i) != 0; }
  int16_t LBound() const { return items_.empty() ? 0 : items_.begin()->first; }
  int16_t UBound() const { return items_.empty() ? -1 : items_.rbegin()->first; }
  // Element i, made on first use (for the rows).
  T& Element(int16_t i) {
    auto& p = items_[i];
    if (!p) p = std::make_unique<T>();
    return *p;
  }
  // Calls f(index, element) for every element in index order.
  template <class F>
  void ForEach(F f) const {
    for (auto& [i, p] : items_) f(i, *p);
  }

 private:
  std::map<int16_t, std::unique_ptr<T>> items_;
};

// The row of element i: the element reads back its index through Index().
template <class T>
plat::rt::Row ElementRow(std::string name, UcArray<T>& a, int16_t i, plat::rt::Place place, std::string_view text) {
  plat::rt::Row r(std::move(name), a.Element(i), place, text);
  r.index = i;
  return r;
}
