// What the parameter dialogs read of the table of operations
// (canvas/mOperations.h): one value of an operation as a slider shows it,
// and the one-value dialog's OK. Kept apart from the table's header so that
// a change to the table's rows, menus or batch steps rebuilds no dialog.
#pragma once

#include <cstddef>
#include <cstdint>

class cDIB;
class cDIBFilter;

namespace mOperations {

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

// The one-value dialog's OK: the member of preview id id's row with v on
// image, when that row's one-value dialog uses id; false, with nothing run,
// for any other id or a value the member's parameter cannot hold.
bool RunDialogRow(int32_t id, cDIBFilter& engine, cDIB& image, int32_t v);

}  // namespace mOperations
