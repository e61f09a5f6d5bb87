/*
 * Lays out the pad as one border shape and nine option-button cells from property rows, then
 * tracks the chosen cell. Every cell shares the same property text plus its own page picture, and
 * cell 0 starts chosen to match PadIndex_ = 0. A click stores the index and raises PadClick, while
 * PadIndex(v) picks a cell without raising anything. Resize pins the inner area at 74 by 74
 * pixels.
 */
#include "Controls/widgets/TextNinePad.h"

#include <string>

#include "Controls/widgets/NinePadCell.h"
#include "Controls/widgets/TextNinePadPictures.h"
#include "platform/base/vbmath.h"
#include "platform/runtime/system.h"

using namespace plat;
using namespace plat::rt;

namespace {
constexpr const char* kCell =
    R"(Mode = 2  ColorStyle = 3  ButtonStyle = 2  Button3DStyle = 0  Text3DStyle = 0  Text = ""  AutoMaskColor = False
       Fade = True  PicContrast = True  ManualPicH = 16
       BackColor = &HFF9B37  BackColorChecked = &HFFD2A6
       ForeColor = &HFFFFFF  ForeColorChecked = &HFFFFFF  ForeColorMove = &HFFFFFF
       ForeColorMoveChecked = &HFFFFFF  ForeColorDown = &HFFFFFF  ForeColorDownChecked = &HFFFFFF
       ColorFrameNoFocus = &HFF8000  ColorFrameNoFocusChecked = &HFF9B37
       ColorFrame = &HFF8000  ColorFrameChecked = &HFF8000
       ColorMain = &HFFBC79  ColorMainChecked = &HFFD9B3  ColorDown = &HFFA953  ColorDownChecked = &HFFB871
       PictureType = 2)";
constexpr int32_t kSide = 74;  // pixels
}  // namespace

TextNinePad::TextNinePad() {
  ScaleMode(3);
  std::vector<Row> rows;
  rows.push_back(Row("shp", shp, px(0, 0, 74, 74), "BorderColor = &H969696"));
  for (int16_t k = 0; k < 9; ++k) {
    const size_t i = static_cast<size_t>(k);
    std::string text = std::string(kCell) + "  Picture = Bytes64(\"" + TextNinePadPictures::Page[i] + "\")";
    if (k == 0) text += "  Value = True";
    // Cells sit on a 24-pixel pitch inset by 1: a cell with Col 2 and RowOf 1 lands at (49, 25),
    // and three cells end at 73, inside the 74-pixel shape.
    rows.push_back(Row("cmdD", cmdD, k, px(1 + 24.0f * NinePadCell::Col[i], 1 + 24.0f * NinePadCell::RowOf[i], 24, 24),
                       text));
  }
  Layout(rows);
  cmdD.Events.Click = [this](int16_t Index) { cmdD_Click(Index); };
}

void TextNinePad::Initialize() { PadIndex_ = 0; }

// The pad keeps no properties: a load only brings it back to its size.
void TextNinePad::ReadProperties(PropertyBag&) { Resize(); }

void TextNinePad::Resize() {
  const float tw = Screen().TwipsPerPixelX(), th = Screen().TwipsPerPixelY();
  // Sizes are compared in whole pixels and set only when either side differs; at 15 twips per
  // pixel the target is 1110 by 1110 twips.
  if (CLng(InnerWidth() / tw) != kSide || CLng(InnerHeight() / th) != kSide) Size(kSide * tw, kSide * th);
}

void TextNinePad::PadIndex(int32_t v) {
  PadIndex_ = NinePadCell::PadIndexOf(v);
  if (PadIndex_ >= 0) cmdD(static_cast<int16_t>(PadIndex_)).Value(true);
}

// Only a cell that was not chosen raises Click (an option button's own rule).
void TextNinePad::cmdD_Click(int16_t Index) {
  PadIndex_ = Index;
  // A copy, since PadClick takes the index by reference and may change it without touching
  // PadIndex_.
  int16_t i = Index;
  RaiseEvent(Events, [](auto& e) -> auto& { return e.PadClick; }, i);
}
