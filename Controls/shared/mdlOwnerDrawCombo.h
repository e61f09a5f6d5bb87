// Owner-drawn combo boxes: the creation hook that gives combo boxes the
// owner-draw styles while they are made, the parent procedure that answers
// their draw requests, the item codes their texts carry and the painter of
// one item.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/user/user.h"

// The item codes of owner-drawn combo boxes: the text of an item is both its
// code and its caption.
enum class OwnerDrawItemCode {
  LineSample,   // "#G@L" + dash style
  FillSample,   // "#G@F" + "FFFFFFFF" (solid) or a hatch style
  EmptySample,  // any other "#G" text
  Picture,      // "#P@" + resource type + "@" + four-digit id + caption
  ColorLabel,   // "#C" + RRGGBB + label
  Plain,        // anything else: the whole text
};

// One item text taken apart.
struct ComboItem {
  OwnerDrawItemCode Code = OwnerDrawItemCode::Plain;
  int32_t DashStyle = 0;    // line sample
  bool Solid = false;       // fill sample: "FFFFFFFF"
  int32_t HatchStyle = 0;   // fill sample otherwise
  std::string ResType;      // picture: trimmed, in capitals
  int32_t ResId = 0;        // picture
  uint32_t Color = 0;       // coloured label, 0x00BBGGRR
  std::string Caption;      // picture caption, label, or the plain text
};

namespace mdlOwnerDrawCombo {

// The installed creation hook; every installer writes it.
extern plat::HHOOK hComboHook;

// The item code of an item text (characters count from 1, letters of the
// codes without regard to case, the first matching test decides).
ComboItem ParseItemCode(std::string_view text);

// Paints one item the way the parent procedure does: background (blue
// gradient when selected), then the sample, picture or text in the text
// colour. Draws into the DC's current font; rect is the item's rectangle.
void DrawComboItem(plat::HDC hdc, const plat::RECT& rect, std::string_view text, bool selected);

// The hook procedure, the one-shot procedure of a combo box being created,
// and the procedure of a parent of owner-drawn combo boxes.
plat::LRESULT ComboHookProc(int code, plat::WPARAM wParam, plat::LPARAM lParam);
plat::LRESULT ComboCreateProc(plat::HWND hWnd, plat::UINT uMsg, plat::WPARAM wParam, plat::LPARAM lParam);
plat::LRESULT ComboParentProc(plat::HWND hWnd, plat::UINT uMsg, plat::WPARAM wParam, plat::LPARAM lParam);

// Custom resource (id, type) with the byte substitution undone; false when
// the resource is missing or empty.
bool LoadComboPicture(std::vector<uint8_t>& out, int32_t ResId, std::string_view ResType);
bool ArrayIsEmpty(const std::vector<uint8_t>& bytes);

// Installs the creation hook around one creation or modal display:
// hComboHook is set for the scope's life and the hook removed at its end.
class ComboHookScope {
 public:
  ComboHookScope();
  ~ComboHookScope();
  ComboHookScope(const ComboHookScope&) = delete;
  ComboHookScope& operator=(const ComboHookScope&) = delete;

 private:
  plat::HHOOK hook_;
  plat::HHOOK outer_;
};

}  // namespace mdlOwnerDrawCombo
