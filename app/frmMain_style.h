// The settings rows of the one-value dialog frmStyle: every menu item that
// opens it, with its title, labels, limits, default, preview filter and the
// member applied on OK with the slider's value. ConfigureStyle sets a dialog
// in the opener's order: range and advice texts, text box limits and default,
// slider limits and default (whose change notifications hand the preview its
// values before the filter and the image arrive), name and unit, title,
// filter; the opener then hands over the image and shows it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class cDIB;
class cDIBFilter;

struct StyleSettings {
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
const StyleSettings* FindStyleSettings(std::string_view menu, int16_t index);
// All rows, in menu order.
const StyleSettings* StyleSettingsBegin();
const StyleSettings* StyleSettingsEnd();

template <class Dialog>
void ConfigureStyle(Dialog& d, const StyleSettings& s) {
  if (s.info) d.lblInfo.Caption(s.info);
  if (s.best) d.lblBest.Caption(s.best);
  d.txtStyle.Min(static_cast<double>(s.min));
  d.txtStyle.Max(static_cast<double>(s.max));
  d.txtStyle.Text(std::to_string(s.value));
  d.qmsStyle.Min(s.min);
  d.qmsStyle.Max(s.max);
  d.qmsStyle.Value(s.value);
  if (s.name) d.lblName.Caption(s.name);
  if (s.unit) d.lblPercent.Caption(s.unit);
  d.QHead1.Caption(s.title);
  d.qCanvasSimple1.Filter(s.filter);
}
