// The built-in colour data of the main window's colour pages: the palettes
// of the palette pad and their names, the colour lists and their entries,
// and the colour spectrum picture.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/types.h"
#include "platform/runtime/core/stdpicture.h"

namespace mdlColorPad {

// One colour-list entry: its name and colour (0x00BBGGRR, or a system colour
// 0x80000000 + n).
struct ColorListItem {
  std::string Name;
  uint32_t Color = 0;
  bool operator==(const ColorListItem&) const = default;
};

// A colour-list field: "#" RRGGBB + name, "@" XX + name (system colour XX),
// "0" + digits + name (decimal value; the name after the tail's first four
// characters). False for any other form and for fields under two characters.
bool ParseColorListItem(std::string_view field, std::string& name, uint32_t& colour);

// The captions of the palette menu: string resources 100, 101, ... (at most
// twenty), up to the first that does not exist.
std::vector<std::string> PaletteNames();
// Palette n (from 1) with the substitution undone: 256 colours of red, green
// and blue; empty when the palette does not exist.
std::vector<uint8_t> PaletteBytes(int32_t n);

// Number of built-in colour lists.
inline constexpr int32_t kColorLists = 4;
// Colour list n (0 .. 3) as text ("" when it does not exist).
std::string ColorListText(int32_t n);
// The list's name: its text before the first "|".
std::string ColorListName(int32_t n);
// The entries the parser accepts, in field order.
std::vector<ColorListItem> ColorListItems(int32_t n);
// The same of a list's text.
std::vector<ColorListItem> ParseColorList(const std::string& text);

// The colour spectrum: across, the hue from red through magenta, blue,
// cyan, green and yellow back to red; down, white, the pure hues (middle
// row), black.
inline constexpr int32_t kSpectrumWidth = 145, kSpectrumHeight = 75;
plat::COLORREF SpectrumColor(int32_t x, int32_t y);
plat::rt::Picture SpectrumPicture();

// The icons of the swap (two bent arrows) and reset (black over white)
// images beside the swatches: 14 x 14, transparent around the drawing.
inline constexpr int32_t kSwatchIconSize = 14;
plat::rt::Picture SwapPicture();
plat::rt::Picture ResetPicture();

}  // namespace mdlColorPad
