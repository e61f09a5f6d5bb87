// The cell numbering of the 3 x 3 position pads (shared with their hosts and
// the batch steps) and the arrow each cell shows for a chosen cell.
#pragma once

#include <array>
#include <cstdint>

namespace NinePadCell {

// Cell k's column and row (0..2): 0 centre, 1 top left, then clockwise
// round the edge to 8 middle left.
inline constexpr std::array<int8_t, 9> Col = {1, 0, 1, 2, 2, 2, 1, 0, 0};
inline constexpr std::array<int8_t, 9> RowOf = {1, 0, 0, 0, 1, 2, 2, 2, 1};

// The arrow (0 none, 1..8 the direction from the centre to that cell) that
// each cell shows when `chosen` is the pad's cell: a neighbour of the chosen
// cell (also diagonally) shows the direction from it; the others none.
// A chosen value outside 0..8 gives no row (false).
inline bool Arrows(int32_t chosen, std::array<int32_t, 9>& out) {
  if (chosen < 0 || chosen > 8) return false;
  for (int k = 0; k < 9; ++k) {
    int dc = Col[k] - Col[chosen], dr = RowOf[k] - RowOf[chosen];
    out[k] = 0;
    if ((dc == 0 && dr == 0) || dc < -1 || dc > 1 || dr < -1 || dr > 1) continue;
    for (int a = 1; a <= 8; ++a)
      if (Col[a] - 1 == dc && RowOf[a] - 1 == dr) out[k] = a;
  }
  return true;
}

// The remainder after division by 9 with the sign of the value.
inline int32_t PadIndexOf(int32_t v) { return v % 9; }

}  // namespace NinePadCell
