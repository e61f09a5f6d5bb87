// The table of operations: each engine member a preview runs, declared once
// with its preview ids, the name the preview records, its values (letter,
// and for the values a person sets: name, unit, limits, start), its fixed
// arguments and, where it has them, the one-value dialog and the items
// that run it at once from the menu, and its batch step. The preview
// dispatcher, the dialogs' rows, defaults, preview lists and OK, the menu
// and the batch panels and chooser all read it. See
// dialogs/effects/README.md, "Adding an operation".
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>

class cDIB;
class cDIBFilter;

namespace mOperations {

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

// One of a member's values, in the order of its parameters. The letter:
// L a 32-bit whole, I a 16-bit whole, B 0..255, S a float, T a flag; a
// value the letter's type cannot hold runs nothing. A value a person sets
// with a slider has a name and unit (nullptr: the one-value dialog's own
// texts), limits and a start; the member takes offset + slider / scale. row
// is the slider of the dialog (and the row of the batch panel) that shows
// it; -1: the value's own place.
struct Param {
  char letter = 0;
  const char* name = nullptr;
  const char* unit = nullptr;
  int32_t min = 0, max = 0, start = 0;
  double scale = 1, offset = 0;
  int8_t row = -1;

  constexpr Param At(int8_t r) const {
    Param p = *this;
    p.row = r;
    return p;
  }
  constexpr Param Per(double s, double o = 0) const {
    Param p = *this;
    p.scale = s;
    p.offset = o;
    return p;
  }
  // The slider (or batch row) that shows value k of a member with this
  // param; -1: none (a value no one sets).
  int32_t ShownAt(size_t k) const { return max > min ? (row >= 0 ? row : static_cast<int32_t>(k)) : -1; }
  // The member's value for the slider value v.
  double Of(int32_t v) const { return scale == 1 && offset == 0 ? v : offset + v / scale; }
  bool Plain() const { return scale == 1 && offset == 0; }
};

constexpr Param L(const char* name, const char* unit, int32_t min, int32_t max, int32_t start) {
  return Param{'L', name, unit, min, max, start};
}
constexpr Param I(const char* name, const char* unit, int32_t min, int32_t max, int32_t start) {
  return Param{'I', name, unit, min, max, start};
}
constexpr Param B(const char* name, const char* unit, int32_t min, int32_t max, int32_t start) {
  return Param{'B', name, unit, min, max, start};
}
constexpr Param S(const char* name, const char* unit, int32_t min, int32_t max, int32_t start) {
  return Param{'S', name, unit, min, max, start};
}

// The one-value dialog opened by a menu item: its slider shows value 0 and
// its caption is the operation's title. nullptr texts leave the dialog's
// own ("设置参数" and "%" for the value's name and unit, "范围:-255～255",
// "最佳:1～5").
struct Dialog {
  const char* menu = nullptr;  // the menu array; nullptr: no dialog
  int16_t index = -1;          // -1: a single item
  const char* info = nullptr;
  const char* best = nullptr;
  int32_t filter = -1;  // the preview id it sets, whose member its OK runs; -1: none
};

// A menu item that runs the member at once with fixed values.
struct AtOnce {
  const char* menu = nullptr;  // nullptr: none
  int16_t index = -1;
  std::array<double, 2> values{};
};

// The batch step: its id and, for a one-slider panel, the panel's own texts
// (nullptr: the dialog's title, the value's name and unit). A panel of
// several sliders shows the values in their rows' order.
struct Batch {
  int32_t id = -1;  // the batch operation id; -1: none
  const char* title = nullptr;
  const char* label = nullptr;
  const char* unit = nullptr;
};

struct Operation {
  int32_t first = 0, last = 0;  // the preview ids it answers
  const char* member = "";      // as the preview text names it
  std::array<Param, kMaxValues> values{};
  size_t count = 0;             // how many values
  const char* fixed = "";       // the fixed arguments after the values, as text
  Run run = nullptr;            // nullptr: the preview is a case of its own
  const char* memberAtOne = nullptr;  // the name recorded when the value is 1, if another member runs then
  const char* title = nullptr;        // the dialog's caption and the batch step's name
  Dialog dialog{};
  Batch batch{};
  std::array<AtOnce, 2> atOnce{};

  bool Answers(int32_t id) const { return id >= first && id <= last; }
  bool HasDialog() const { return dialog.menu != nullptr; }
  // Whether the one-value dialog's OK runs this member for preview id id.
  bool OkRuns(int32_t id) const { return dialog.filter >= 0 && id == dialog.filter; }
  std::span<const Param> Values() const { return {values.data(), count}; }
  // The value slider (or batch row) r shows; its index in k. nullptr: none.
  const Param* Shown(int32_t r, size_t* k = nullptr) const;
  // How many values a slider shows.
  int32_t ShownCount() const;
};

std::span<const Operation> All();
// The operation answering preview id id, or nullptr.
const Operation* Find(int32_t id);
// The operation whose dialog a menu item opens, or nullptr.
const Operation* FindMenu(std::string_view menu, int16_t index);
// The operation a menu item runs at once, with the item's values; nullptr: none.
const Operation* FindAtOnce(std::string_view menu, int16_t index, const AtOnce** item = nullptr);
// The operation of a batch step id, or nullptr.
const Operation* FindBatch(int32_t id);
// Whether v fits the type of letter a.
bool Fits(char a, double v);
// Runs op with v on image; false, with nothing run, for a value its type cannot hold.
bool RunWith(const Operation& op, cDIBFilter& engine, cDIB& image, int32_t v);

}  // namespace mOperations
