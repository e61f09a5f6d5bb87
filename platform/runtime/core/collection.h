// Collection: Variants numbered from 1 with optional unique keys (compared
// without regard to ASCII case). A duplicate key raises 457, a missing index
// 9, a missing key 5.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/runtime/core/variant.h"

namespace plat::rt {

class Collection {
 public:
  // before / after: a 1-based index (at most one of them).
  void Add(const Variant& item, const std::string& key = "", std::optional<int32_t> before = {},
           std::optional<int32_t> after = {});
  void Remove(int32_t index);
  void Remove(const std::string& key);
  const Variant& Item(int32_t index) const;
  const Variant& Item(const std::string& key) const;
  int32_t Count() const { return static_cast<int32_t>(items_.size()); }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

  struct Entry {
    Variant value;
    std::string key;
    const Variant& operator*() const { return value; }
  };

 private:
  int32_t IndexOf(const std::string& key) const;
  std::vector<Entry> items_;
};

}  // namespace plat::rt
