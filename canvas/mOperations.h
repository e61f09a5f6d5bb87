// The table of operations: each engine member a preview runs with plain
// values, declared once with its preview ids, the name the preview records,
// its values' types, its fixed arguments and, where it has them, the settings
// of the one-value dialog that opens it from the menu and of its batch step's
// slider panel. The preview dispatcher, the one-value dialog's OK, the menu
// rows and the batch panels all read it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

class cDIB;
class cDIBFilter;

namespace mOperations {

// A member's values, one letter each, in the order of its parameters:
// L a 32-bit whole, I a 16-bit whole, B 0..255, S a float, T a flag. A value
// the letter's type cannot hold runs nothing.
inline constexpr size_t kMaxValues = 10;

// A value handed to a member, converted to the parameter's type at the call.
struct Value {
  double v = 0;
  operator int32_t() const { return static_cast<int32_t>(v); }
  operator int16_t() const { return static_cast<int16_t>(v); }
  operator uint8_t() const { return static_cast<uint8_t>(v); }
  operator uint32_t() const { return static_cast<uint32_t>(static_cast<int32_t>(v)); }  // a colour from an L
  operator float() const { return static_cast<float>(v); }
  operator bool() const { return v != 0; }
};

using Run = bool (*)(cDIBFilter& engine, cDIB& image, const Value* values);

// The one-value dialog opened by a menu item. nullptr texts leave the
// dialog's own ("设置参数", "%", "范围:-255～255", "最佳:1～5").
struct Dialog {
  const char* menu = nullptr;  // the menu array; nullptr: no dialog
  int16_t index = -1;          // -1: a single item
  const char* title = nullptr;
  const char* name = nullptr;
  const char* unit = nullptr;
  const char* info = nullptr;
  const char* best = nullptr;
  int32_t min = 0, max = 0, start = 0;
  int32_t filter = -1;  // the preview id it sets, whose member its OK runs; -1: none
};

// The batch step's one-slider panel; nullptr texts take the dialog's.
struct Batch {
  int32_t id = -1;  // the batch operation id; -1: none
  const char* title = nullptr;
  const char* label = nullptr;
  const char* unit = nullptr;
};

struct Operation {
  int32_t first = 0, last = 0;  // the preview ids it answers
  const char* member = "";      // as the preview text names it
  const char* args = "";         // its values' letters
  const char* fixed = "";       // the fixed arguments after the value, as text
  Run run = nullptr;
  const char* memberAtOne = nullptr;  // the name recorded when the value is 1, if another member runs then
  Dialog dialog{};
  Batch batch{};

  bool Answers(int32_t id) const { return id >= first && id <= last; }
  bool HasDialog() const { return dialog.menu != nullptr; }
  // Whether the one-value dialog's OK runs this member for preview id id.
  bool OkRuns(int32_t id) const { return dialog.filter >= 0 && id == dialog.filter; }
};

std::span<const Operation> All();
// The operation answering preview id id, or nullptr.
const Operation* Find(int32_t id);
// The operation whose dialog a menu item opens, or nullptr.
const Operation* FindMenu(std::string_view menu, int16_t index);
// Whether v fits the type of letter a.
bool Fits(char a, double v);
// Runs op with v on image; false, with nothing run, for a value its type cannot hold.
bool RunWith(const Operation& op, cDIBFilter& engine, cDIB& image, int32_t v);

}  // namespace mOperations
