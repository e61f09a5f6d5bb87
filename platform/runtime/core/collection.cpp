/*
 * Keeps an ordered list of Variant entries, each with an optional string key, addressed by 1-based
 * position or by key. Keys are found by a linear scan that ignores case for ASCII letters only. A
 * bad position raises 9, and a duplicate key raises 457. A missing key, or giving both before and
 * after, raises 5.
 */
#include "platform/runtime/core/collection.h"

#include "platform/base/errors.h"

namespace plat::rt {
namespace {
// Only a-z are folded to upper case, so "Key" matches "KEY". Any other byte must match exactly.
bool SameKey(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 32);
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 32);
    if (x != y) return false;
  }
  return true;
}
}  // namespace

int32_t Collection::IndexOf(const std::string& key) const {
  for (size_t i = 0; i < items_.size(); ++i)
    if (!items_[i].key.empty() && SameKey(items_[i].key, key)) return static_cast<int32_t>(i);
  return -1;
}

void Collection::Add(const Variant& item, const std::string& key, std::optional<int32_t> before,
                     std::optional<int32_t> after) {
  if (before && after) RaiseError(5);
  // An empty key marks an unkeyed entry, and any number of those may coexist.
  if (!key.empty() && IndexOf(key) >= 0) RaiseError(457);
  size_t at = items_.size();
  if (before) {
    if (*before < 1 || *before > Count()) RaiseError(9);
    // Inserts before a position: before = 1 gives at = 0, the front.
    at = static_cast<size_t>(*before - 1);
  } else if (after) {
    if (*after < 1 || *after > Count()) RaiseError(9);
    // Inserts after a position: with Count 3, after = 2 gives at = 2, so the new item becomes the
    // third; after = 3 appends.
    at = static_cast<size_t>(*after);
  }
  items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(at), Entry{item, key});
}

void Collection::Remove(int32_t index) {
  if (index < 1 || index > Count()) RaiseError(9);
  // The index is 1-based, so index 1 erases element 0.
  items_.erase(items_.begin() + (index - 1));
}

void Collection::Remove(const std::string& key) {
  int32_t i = IndexOf(key);
  if (i < 0) RaiseError(5);
  items_.erase(items_.begin() + i);
}

const Variant& Collection::Item(int32_t index) const {
  if (index < 1 || index > Count()) RaiseError(9);
  return items_[static_cast<size_t>(index - 1)].value;
}

const Variant& Collection::Item(const std::string& key) const {
  int32_t i = IndexOf(key);
  if (i < 0) RaiseError(5);
  return items_[static_cast<size_t>(i)].value;
}

}  // namespace plat::rt
