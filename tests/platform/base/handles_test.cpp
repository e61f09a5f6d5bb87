/*
 * Tests the global handle registry. Add takes ownership of an object and returns a value for it.
 * Find returns the object only for a live value paired with the kind it was added with. Remove
 * destroys the object. Thing counts its live instances through a caller's int, so each test can
 * confirm that the registry destroyed what it was given.
 */
#include <gtest/gtest.h>

#include "platform/base/handles.h"
#include "platform/base/trace.h"

namespace {

// Raises *alive when constructed and lowers it when destroyed, so alive reads how many Things
// currently exist.
struct Thing : plat::Object {
  int* alive;
  explicit Thing(int* a) : alive(a) { ++*alive; }
  ~Thing() override { --*alive; }
};

// Two Adds in a row differ by 4, the first is a multiple of 4, and both stay below 2^31; after
// Remove(a), the next Add must not hand a back.
TEST(HandleRegistry, ValuesStepByFourStayPositiveAndAreNotReused) {
  int alive = 0;
  uint32_t a = plat::registry::Add(plat::ObjKind::Pen, std::make_unique<Thing>(&alive));
  uint32_t b = plat::registry::Add(plat::ObjKind::Pen, std::make_unique<Thing>(&alive));
  EXPECT_EQ(b - a, 4u);
  EXPECT_EQ(a % 4, 0u);
  EXPECT_LT(b, 0x80000000u);
  EXPECT_TRUE(plat::registry::Remove(a));
  uint32_t c = plat::registry::Add(plat::ObjKind::Pen, std::make_unique<Thing>(&alive));
  EXPECT_NE(c, a);
  plat::registry::Remove(b);
  plat::registry::Remove(c);
  EXPECT_EQ(alive, 0);
}

// Find needs both the exact value and the kind given to Add: a different kind, a value off by one,
// zero or a removed value give null; a second Remove returns false and KindOf a removed value is
// None.
TEST(HandleRegistry, StaleForeignAndWrongKindValuesLookUpAsNull) {
  int alive = 0;
  uint32_t v = plat::registry::Add(plat::ObjKind::Brush, std::make_unique<Thing>(&alive));
  EXPECT_NE(plat::registry::Find(v, plat::ObjKind::Brush), nullptr);
  EXPECT_EQ(plat::registry::Find(v, plat::ObjKind::Pen), nullptr);   // wrong kind
  EXPECT_EQ(plat::registry::Find(v + 1, plat::ObjKind::Brush), nullptr);  // foreign
  EXPECT_EQ(plat::registry::Find(0, plat::ObjKind::Brush), nullptr);
  EXPECT_TRUE(plat::registry::Remove(v));
  EXPECT_EQ(plat::registry::Find(v, plat::ObjKind::Brush), nullptr);  // stale
  EXPECT_FALSE(plat::registry::Remove(v));
  EXPECT_EQ(plat::registry::KindOf(v), plat::ObjKind::None);
}

}  // namespace

namespace {

// D18: the counter never wraps into values handed out before; once it has
// given its last value below 2^31 every registration fails.
TEST(HandleRegistry, ARunOutCounterFailsInsteadOfReusing) {
  // The counter is global, so its position is saved here and restored before any expectation runs,
  // letting later tests continue from where they were.
  const uint32_t saved = plat::registry::NextValue();
  int alive = 0;
  // 0x7FFFFFF8 leaves room for exactly two more values, 0x7FFFFFF8 and 0x7FFFFFFC; the step after
  // that would reach 2^31.
  plat::registry::SetNextValueForTest(0x7FFFFFF8u);
  const uint32_t a = plat::registry::Add(plat::ObjKind::Pen, std::make_unique<Thing>(&alive));
  const uint32_t b = plat::registry::Add(plat::ObjKind::Pen, std::make_unique<Thing>(&alive));
  // Cleared so that the 8 checked below can only come from the two refused Adds.
  plat::SetLastError(0);
  const uint32_t c = plat::registry::Add(plat::ObjKind::Pen, std::make_unique<Thing>(&alive));
  const uint32_t d = plat::registry::Add(plat::ObjKind::Pen, std::make_unique<Thing>(&alive));
  plat::registry::SetNextValueForTest(saved);
  EXPECT_EQ(a, 0x7FFFFFF8u);
  EXPECT_EQ(b, 0x7FFFFFFCu);  // the last value below 2^31
  EXPECT_EQ(c, 0u);
  EXPECT_EQ(d, 0u);
  EXPECT_EQ(plat::GetLastError(), 8u);  // ERROR_NOT_ENOUGH_MEMORY
  // Only the Things held by a and b remain; the two given to the refused Adds have already been
  // destroyed.
  EXPECT_EQ(alive, 2);                  // the refused objects are gone
  plat::registry::Remove(a);
  plat::registry::Remove(b);
  EXPECT_EQ(alive, 0);
}

}  // namespace
