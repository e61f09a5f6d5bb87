/*
 * Sets up the flip dialog's two toggle buttons and turns their state into one number for preview
 * and OK. Each click flips one direction and then previews. Defaults return the dialog to the
 * untouched state, which reports 5.
 */
#include "dialogs/effects/geometry/frmFlipXY.h"

#include "dialogs/effects/geometry/mGeometryPictures.h"

using namespace plat::rt;

frmFlipXY::frmFlipXY() : ParamSliders("frmFlipXY") {
  const char* button = R"(ButtonStyle = 3  )";
  Layout(px(370, 359),
         Join({
             FrameRows(370, 28),
             {Row("btnFlip", btnFlip, 0, px(8, 264, 130, 38),
                  std::string(button) + R"(Text = "水平翻转"  ToolTipText = "水平翻转")"),
              Row("btnFlip", btnFlip, 1, px(160, 264, 130, 38),
                  std::string(button) + R"(Text = "垂直翻转"  ToolTipText = "垂直翻转")")},
         }));
  btnFlip.Events.Click = [this](int16_t i) { btnFlip_Click(i); };
}

// Horizontal contributes a factor of 2 and vertical a factor of 3. Horizontal only gives 2,
// vertical only gives 1 * 3 = 3, and both give 2 * 3 = 6.
int32_t frmFlipXY::FlipCode() const {
  int32_t code = 1;
  if (FlipState[0]) code = 2;
  if (FlipState[1]) code *= 3;
  return code;
}

void frmFlipXY::DialogLoad() {
  btnFlip(0).Picture(mGeometryPictures::FlipHorizontalPicture());
  btnFlip(1).Picture(mGeometryPictures::FlipVerticalPicture());
  // The two buttons toggle a direction: Enter from them applies the dialog.
  for (QButtonXP& b : btnFlip) b.TakesEnter(false);
}

void frmFlipXY::Defaults() {
  FlipState = {false, false};
  unflipped_ = true;
}

// OK runs the code shown: 5 flips nothing, as 1 does.
Variant frmFlipXY::OtherValue(size_t) { return unflipped_ ? 5 : FlipCode(); }

void frmFlipXY::btnFlip_Click(int16_t i) {
  // Other indexes are ignored, so FlipState is never indexed out of range.
  if (i < 0 || i > 1) return;
  FlipState[static_cast<size_t>(i)] = !FlipState[static_cast<size_t>(i)];
  // From now on OtherValue reports FlipCode, even when both toggles are back off and the code is
  // 1.
  unflipped_ = false;
  Preview();
}
