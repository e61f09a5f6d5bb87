// The table of operations: each engine member a preview or a menu item
// runs, declared once with its preview ids and how each previews, the name
// the preview records, its values (letter, and for the values a person
// sets: name, unit, limits, start), its fixed arguments (handed to its call
// after the values) and, where it has them, the one-value dialog and the
// items that run it at once from the menu, and its batch step. The preview
// dispatcher, the preview canvas, the dialogs' rows, defaults, preview lists
// and OK, the menu and the batch panels and chooser all read it; the
// dialogs include only canvas/mOperations_param.h. See
// dialogs/effects/README.md, "Adding an operation".
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>

#include "canvas/mOperations_param.h"

namespace mOperations {

inline constexpr size_t kMaxValues = 10;
// The most fixed arguments a row passes after its values.
inline constexpr size_t kMaxFixed = 3;
// The most preview ids one row answers, and menu items that run it at once.
inline constexpr size_t kMaxIds = 8;
inline constexpr size_t kMaxItems = 7;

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

// A row's call: the member with values[0..count) and, after them, the
// row's fixed arguments (values[count + k]).
using Run = bool (*)(cDIBFilter& engine, cDIB& image, const Value* values);

// A fixed argument: the letter of its type (as a value's, which also says
// how the preview records it) and its number.
struct FixedArg {
  char letter = 0;
  double v = 0;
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

// How a preview canvas runs the member of one of a row's ids.
enum class Preview : int8_t {
  Keep,     // as it ran the id set before (a new canvas: Screen)
  Screen,   // on the view's copy at screen scale, a distance shrinking with the view (zoomed past 100 %: Visible)
  Visible,  // on the visible part at full size, then scaled to the view
  Whole,    // on the whole image at full size inside the selection, then scaled; zoom and pan redraw the result
};

// What the main window hands a member run at once from a menu item, as its
// value at (beside the item's fixed values).
enum class Input : int8_t {
  None,
  PickedColour,  // a colour picked in the colour dialog, which starts at the foreground colour; Cancel runs nothing
  BackColour,    // the background colour
};

// A menu item is named by its menu (the array's name, or a single item's)
// and its caption as the menu tree writes it, so that an item inserted into
// a menu moves no row onto another item.

// The one-value dialog opened by a menu item: its slider shows value 0 and
// its caption is the operation's title. nullptr texts leave the dialog's
// own ("设置参数" and "%" for the value's name and unit, "范围:-255～255",
// "最佳:1～5").
struct Dialog {
  const char* menu = nullptr;  // nullptr: no dialog
  const char* item = nullptr;
  const char* info = nullptr;
  const char* best = nullptr;
  int32_t filter = -1;  // the preview id it sets, whose member its OK runs; -1: none
};

// A menu item that runs the member at once with fixed values (and, with an
// input, the main window's value at `at`).
struct AtOnce {
  const char* menu = nullptr;  // nullptr: none
  const char* item = nullptr;
  std::array<double, 3> values{};
  Input input = Input::None;
  int8_t at = 0;
  // Works on the whole image and may change its size: the selection is
  // dropped after it.
  bool wholeImage = false;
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
  int32_t first = 0, last = 0;  // the preview ids it answers (none when last < first)
  const char* member = "";      // as the preview text names it
  std::array<Param, kMaxValues> values{};
  size_t count = 0;             // how many values
  std::array<FixedArg, kMaxFixed> fixed{};  // the arguments after the values, the same on every run
  size_t fixedCount = 0;
  Run run = nullptr;  // nullptr: nothing to run but the preview's case of its own
  const char* memberAtOne = nullptr;  // the name recorded when the value is 1, if another member runs then
  const char* title = nullptr;        // the dialog's caption and the batch step's name
  std::array<Preview, kMaxIds> previews{};  // how each id, first to last, previews
  Dialog dialog{};
  Batch batch{};
  std::array<AtOnce, kMaxItems> atOnce{};

  // Every id previews so.
  constexpr Operation Previews(Preview p) const {
    Operation op = *this;
    op.previews.fill(p);
    return op;
  }
  // Each id, first to last, previews as given.
  constexpr Operation Previews(std::initializer_list<Preview> each) const {
    Operation op = *this;
    size_t k = 0;
    for (Preview p : each) op.previews.at(k++) = p;
    return op;
  }

  bool Answers(int32_t id) const { return id >= first && id <= last; }
  // How preview id id (one it answers) previews.
  Preview PreviewOf(int32_t id) const { return Answers(id) ? previews[static_cast<size_t>(id - first)] : Preview::Keep; }
  bool HasDialog() const { return dialog.menu != nullptr; }
  // Whether the one-value dialog's OK runs this member for preview id id.
  bool OkRuns(int32_t id) const { return dialog.filter >= 0 && id == dialog.filter; }
  std::span<const Param> Values() const { return {values.data(), count}; }
  std::span<const FixedArg> Fixed() const { return {fixed.data(), fixedCount}; }
  // Runs the member with the count values at given, then the fixed arguments.
  bool Call(cDIBFilter& engine, cDIB& image, const Value* given) const;
  // The value slider (or batch row) r shows; its index in k. nullptr: none.
  const Param* Shown(int32_t r, size_t* k = nullptr) const;
  // How many values a slider shows.
  int32_t ShownCount() const;
};

std::span<const Operation> All();
// The operation answering preview id id, or nullptr.
const Operation* Find(int32_t id);
// How a preview canvas runs preview id id; Keep for an id no row answers.
Preview PreviewOf(int32_t id);
// The operation whose one-value dialog a menu item opens, or nullptr.
const Operation* FindMenu(std::string_view menu, std::string_view item);
// The operation a menu item runs at once, with the item's values; nullptr: none.
const Operation* FindAtOnce(std::string_view menu, std::string_view item, const AtOnce** at = nullptr);
// The operation of a batch step id, or nullptr.
const Operation* FindBatch(int32_t id);
// Whether v fits the type of letter a.
bool Fits(char a, double v);
// Runs op with v on image; false, with nothing run, for a value its type cannot hold.
bool RunWith(const Operation& op, cDIBFilter& engine, cDIB& image, int32_t v);

}  // namespace mOperations
