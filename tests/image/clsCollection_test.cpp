/*
 * Tests a string collection that keeps each item with a key and positional order. Items are
 * inserted at a position or appended, removed by position or by key, and read back by position or
 * by key. Out-of-range positions and unknown keys come back as empty optionals or -1 and never
 * fail. Each test starts from a fresh copy built by a helper, so no case sees another's edits.
 */
#include "image/clsCollection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Coll = clsCollection<std::string>;

// "item:key" for every position.
std::vector<std::string> Dump(const Coll& c) {
  // Reads every position through GetItem and GetKey, so a wrong count or a missing key shows up as
  // a mismatch in the whole list.
  std::vector<std::string> out;
  for (int i = 0; i < c.Count(); ++i) out.push_back(*c.GetItem(i) + ":" + *c.GetKey(i));
  return out;
}

// Three items a, b and c with keys 1, 2 and 3, returned by value so each case edits its own copy.
Coll Abc() {
  Coll c;
  c.AddItem("a", "1");
  c.AddItem("b", "2");
  c.AddItem("c", "3");
  return c;
}

using V = std::vector<std::string>;

TEST(clsCollection, AddAtPositions) {
  // An index from 0 to Count-1 inserts before that item. Count, anything beyond it and any
  // negative index append. For example, 9 and -5 both give x last.
  struct Case { int index; V want; } cases[] = {
      {1, {"a:1", "x:9", "b:2", "c:3"}},
      {0, {"x:9", "a:1", "b:2", "c:3"}},
      {2, {"a:1", "b:2", "x:9", "c:3"}},
      {3, {"a:1", "b:2", "c:3", "x:9"}},
      {9, {"a:1", "b:2", "c:3", "x:9"}},
      {-5, {"a:1", "b:2", "c:3", "x:9"}},
      {-1, {"a:1", "b:2", "c:3", "x:9"}},
  };
  for (auto& k : cases) {
    Coll c = Abc();
    c.AddItem("x", "9", k.index);
    EXPECT_EQ(Dump(c), k.want) << "index " << k.index;
  }
}

TEST(clsCollection, Remove) {
  // With index -1 the key picks the item. An empty key then removes the first item, and an unknown
  // key removes nothing. Index Count and index -2 are also no-ops.
  struct Case { int index; std::string key; V want; } cases[] = {
      {0, "", {"b:2", "c:3"}},
      {2, "", {"a:1", "b:2"}},
      {3, "", {"a:1", "b:2", "c:3"}},    // Index = Count: nothing
      {-1, "", {"b:2", "c:3"}},          // empty key: the first item
      {-1, "2", {"a:1", "c:3"}},
      {-1, "7", {"a:1", "b:2", "c:3"}},  // no such key
      {-2, "", {"a:1", "b:2", "c:3"}},
  };
  for (auto& k : cases) {
    Coll c = Abc();
    c.RemoveItem(k.index, k.key);
    EXPECT_EQ(Dump(c), k.want) << "index " << k.index << " key " << k.key;
  }
  Coll one;
  one.AddItem("only");
  one.RemoveItem(0);
  EXPECT_EQ(one.Count(), 0);
  one.RemoveItem(0);  // empty list: nothing
  EXPECT_EQ(one.Count(), 0);
}

TEST(clsCollection, LookupsByKey) {
  Coll c;
  c.AddItem("first", "12");
  c.AddItem("blank", "");
  c.AddItem("second", "12");
  c.AddItem("lower", "abc");
  c.AddItem("upper", "ABC");
  // With duplicate keys the first match wins. Keys compare case-sensitively, so "ABC" finds upper
  // and not lower.
  EXPECT_EQ(c.GetItem(-1, "12"), "first");
  EXPECT_EQ(c.GetItem(-1, "ABC"), "upper");
  EXPECT_EQ(c.ItemIndex("ABC"), 4);
  EXPECT_EQ(c.ItemIndex(""), -1);  // even though an item has an empty key
  EXPECT_EQ(c.ItemIndex("zz"), -1);
  EXPECT_EQ(c.GetItem(-1, ""), std::nullopt);
  EXPECT_EQ(c.GetItem(-1, "zz"), std::nullopt);
  // Index -1 with no key names no item.
  EXPECT_EQ(c.GetKey(-1), std::nullopt);
  EXPECT_EQ(c.GetKey(1), "");
  EXPECT_EQ(c.GetItem(5), std::nullopt);
  EXPECT_EQ(c.GetKey(-3), std::nullopt);

  // An empty collection answers every lookup with nullopt or -1.
  Coll empty;
  EXPECT_EQ(empty.GetItem(0), std::nullopt);
  EXPECT_EQ(empty.GetKey(0), std::nullopt);
  EXPECT_EQ(empty.ItemIndex("12"), -1);
  c.Clear();
  EXPECT_EQ(c.Count(), 0);
}

}  // namespace
