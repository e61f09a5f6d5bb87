// The settings rows of the one-value dialog frmStyle: every menu item that
// opens it, with its title, labels, limits, default, preview filter and the
// member applied on OK with the slider's value (the dialog's own OK applies
// the same member by the filter id). frmMain::OpenStyleRow hands a row to the
// dialog's opener, which sets it in order and shows the dialog.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class cDIB;
class cDIBFilter;

struct StyleMenuRow {
  const char* menu;  // the menu array
  int16_t index;
  const char* title;
  // nullptr: the dialog's initial text stays; "": the empty text.
  const char* name;
  const char* unit;
  const char* info;
  const char* best;
  int32_t min, max, value;
  int32_t filter;  // PreviewFilterId
  void (*apply)(cDIBFilter& engine, cDIB& image, int32_t value);
};

// The row of a menu item, or nullptr.
const StyleMenuRow* FindStyleRow(std::string_view menu, int16_t index);
// All rows, in menu order.
const StyleMenuRow* StyleMenuRowBegin();
const StyleMenuRow* StyleMenuRowEnd();

