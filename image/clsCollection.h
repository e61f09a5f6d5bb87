// An ordered list of items, each with a text key. Keys need not be unique
// and may be empty; lookups by key find the lowest index whose key is equal
// (exact, case-sensitive). Items are of type T (the colour list keeps its
// captions as text); an empty result is std::nullopt.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

template <class T = std::string>
class clsCollection {
 public:
  int32_t Count() const { return static_cast<int32_t>(mItems.size()); }

  // Inserts at Index, or appends when Index is not within 0 .. new Count - 1.
  void AddItem(T Data, std::string Key = {}, int32_t Index = -1) {
    if (Index >= 0 && Index < Count()) {
      mItems.insert(mItems.begin() + Index, std::move(Data));
      mKeys.insert(mKeys.begin() + Index, std::move(Key));
    } else {
      mItems.push_back(std::move(Data));
      mKeys.push_back(std::move(Key));
    }
  }

  void Clear() {
    std::vector<T>().swap(mItems);
    std::vector<std::string>().swap(mKeys);
  }

  // The item at Index; with Index -1 the item of the first key equal to Key.
  std::optional<T> GetItem(int32_t Index = -1, const std::string& Key = {}) const {
    if (Index == -1) Index = ItemIndex(Key);
    if (Index < 0 || Index >= Count()) return std::nullopt;
    return mItems[Index];
  }

  std::optional<std::string> GetKey(int32_t Index = -1) const {
    if (Index < 0 || Index >= Count()) return std::nullopt;
    return mKeys[Index];
  }

  // Index of the first item keyed Key; -1 for an empty Key or no match.
  int32_t ItemIndex(const std::string& Key = {}) const {
    if (Key.empty()) return -1;
    for (int32_t i = 0; i < Count(); ++i)
      if (mKeys[i] == Key) return i;
    return -1;
  }

  // Removes the item at Index; with Index -1 the first item (empty Key) or
  // the first item keyed Key. Positions outside the list remove nothing.
  void RemoveItem(int32_t Index = -1, const std::string& Key = {}) {
    if (Count() == 0 || Index > Count() - 1 || Index < -1) return;
    int32_t pos = Index;
    if (Index == -1) pos = Key.empty() ? 0 : ItemIndex(Key);
    if (pos < 0) return;
    mItems.erase(mItems.begin() + pos);
    mKeys.erase(mKeys.begin() + pos);
    if (mItems.empty()) Clear();
  }

 private:
  std::vector<T> mItems;
  std::vector<std::string> mKeys;
};
