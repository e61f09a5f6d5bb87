/*
 * Lays out nine 24-pixel toggle buttons in a 3 x 3 grid with the centre checked. Their changes are
 * passed on as ButtonChange, but only while the pad is enabled. Resize holds the pad at 72 x 72
 * pixels.
 */
#include "dialogs/effects/filter/BinNinePad.h"

#include <string>
#include <vector>

#include "platform/base/vbmath.h"
#include "platform/runtime/system.h"

using namespace plat;
using namespace plat::rt;

namespace {
constexpr const char* kCell =
    "Mode = 1  ColorStyle = 3  ButtonStyle = 2  ButtonXPStyle = 4  Button3DStyle = 2  Text3DStyle = 0  Fade = True"
    "  PicContrast = True  AutoMaskColor = False  Text = \"\""
    "  BackColor = &HFF9B37  BackColorChecked = &HFFD2A6  ColorMain = &HFFBC79  ColorMainChecked = &HFFD9B3"
    "  ColorDown = &HFFA953  ColorDownChecked = &HFFB871  ColorFrame = &HFF8000  ColorFrameChecked = &HFF8000"
    "  ColorFrameNoFocus = &HFF8000  ColorFrameNoFocusChecked = &HFF9B37  ForeColor = &HFFFFFF"
    "  ForeColorChecked = &HFFFFFF  ForeColorMove = &HFFFFFF  ForeColorDown = &HFFFFFF"
    "  ForeColorMoveChecked = &HFFFFFF  ForeColorDownChecked = &HFFFFFF";
// This is three cells of 24 pixels.
constexpr int32_t kSide = 72;  // pixels
}  // namespace

BinNinePad::BinNinePad() {
  // Scale mode 3 measures the cell placements in pixels.
  ScaleMode(3);
  std::vector<Row> rows;
  for (int16_t k = 0; k < 9; ++k)
    rows.push_back(Row("cmdD", cmdD, k, px(24 * (k % 3), 24 * (k / 3), 24, 24),
                       k == 4 ? std::string(kCell) + "  Value = True" : kCell));
  Layout(rows);
  cmdD.Events.ValueChange = [this](int16_t) {
    if (UserControl::Enabled()) RaiseEvent(Events, [](EventsT& e) -> auto& { return e.ButtonChange; });
  };
}

bool BinNinePad::ButtonChecked(int16_t Index) const { return cmdD(Index).Value(); }

void BinNinePad::ButtonChecked(int16_t Index, bool Value) {
  QButtonXP& c = cmdD(Index);
  // Writing a cell's current value changes nothing and raises no event.
  if (c.Value() == Value) return;
  c.Value(Value);
  if (UserControl::Enabled()) RaiseEvent(Events, [](EventsT& e) -> auto& { return e.ButtonChange; });
}

// The pad keeps no properties: a load only brings it back to its size.
void BinNinePad::ReadProperties(PropertyBag&) { Resize(); }

void BinNinePad::Resize() {
  const float tw = Screen().TwipsPerPixelX(), th = Screen().TwipsPerPixelY();
  // The inner size in twips is converted to whole pixels, and the pad is resized only when either
  // side is not 72.
  if (CLng(InnerWidth() / tw) != kSide || CLng(InnerHeight() / th) != kSide) Size(kSide * tw, kSide * th);
}
