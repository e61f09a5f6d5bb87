// What choosing each batch operation does in the batch dialog: add the step
// at once, ask for a colour, open one of the five parameter panels (with
// the panel's size, title, rows and button places), or nothing. Kept as a
// table indexed by the operation id.
#pragma once

#include <array>
#include <cstdint>

namespace mBatchPanels {

enum class Kind {
  None,      // no operation (id 5, outside 0..75): nothing happens
  AtOnce,    // the plain name is added at once
  Colour,    // red, green and blue from the colour dialog
  Angle,     // qtFilter1Radius
  Size,      // qtFilter2Text
  Channel,   // qtFilter3Chk
  Slider,    // qtFilter3Sld
  Option,    // qtFilter4Opt
  NoPanel,   // offered by the chooser, but no panel: nothing is added
};

struct SliderRow {
  const char* caption = "";  // "" for a hidden row
  uint32_t color = 0;        // caption colour (0x00BBGGRR)
  int32_t min = 0, max = 0, value = 0;
  const char* unit = "";
  bool shown() const { return *caption != '\0'; }
};

struct Panel {
  Kind kind = Kind::None;
  int32_t width = 0, height = 0;  // the size panel takes only the height
  const char* title = "";
  std::array<SliderRow, 3> rows{};
  bool anchor = false;  // size panel: the anchor pad and its label shown
  int32_t okX = 0, okY = 0, cancelX = 0, cancelY = 0;
};

// The entry of an id; ids outside 0..75 give Kind::None.
const Panel& PanelOf(int32_t id);

}  // namespace mBatchPanels
