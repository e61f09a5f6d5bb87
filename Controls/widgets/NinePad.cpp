/*
 * Builds the 72-pixel position pad from nine 24-pixel option buttons placed by the shared cell
 * numbering. The chosen cell is kept in PadIndex_, and each cell's arrow number is kept in its
 * tag. AssignArrows writes the tags and LoadPictures reads them, so they run in that order; a
 * mouse-up runs both through PadIndex, then raises PadClick.
 */
#include "Controls/widgets/NinePad.h"

#include <array>
#include <string>

#include "Controls/widgets/NinePadCell.h"
#include "platform/base/vbmath.h"
#include "platform/runtime/system.h"

using namespace plat;
using namespace plat::rt;

namespace {
constexpr const char* kCell =
    "Mode = 2  ButtonStyle = 2  ColorStyle = 3  ButtonXPStyle = 4  Button3DStyle = 2  Fade = True  PicContrast = True"
    "  ManualPicH = 16";
constexpr int32_t kSide = 72;  // pixels
}  // namespace

NinePad::NinePad() {
  ScaleMode(3);
  std::vector<Row> rows;
  for (int16_t k = 0; k < 9; ++k) {
    const float x = 24.0f * NinePadCell::Col[static_cast<size_t>(k)];
    const float y = 24.0f * NinePadCell::RowOf[static_cast<size_t>(k)];
    // Only cell 0 starts pressed, which matches PadIndex_ 0.
    rows.push_back(Row("cmdD", cmdD, k, px(x, y, 24, 24), k == 0 ? std::string(kCell) + "  Value = True" : kCell));
  }
  Layout(rows);
  cmdD.Events.MouseUp = [this](int16_t Index, int16_t, int16_t, float, float) { cmdD_MouseUp(Index); };
}

void NinePad::Initialize() {
  PadIndex_ = 0;
  AssignArrows();
  LoadPictures();
}

// The pad keeps no properties: a load only brings it back to its size.
void NinePad::ReadProperties(PropertyBag&) { Resize(); }

void NinePad::Resize() {
  const float tw = Screen().TwipsPerPixelX(), th = Screen().TwipsPerPixelY();
  // Forces 72 x 72 pixels; at 15 twips per pixel that is 1080 x 1080 twips.
  if (CLng(InnerWidth() / tw) != kSide || CLng(InnerHeight() / th) != kSide) Size(kSide * tw, kSide * th);
}

void NinePad::PadIndex(int32_t v) {
  PadIndex_ = v;
  AssignArrows();
  LoadPictures();
}

int32_t NinePad::CellArrow(int16_t k) const {
  try {
    // An empty or non-numeric tag counts as no arrow.
    return std::stoi(cmdD(k).Tag());
  } catch (...) {
    return 0;
  }
}

void NinePad::AssignArrows() {
  std::array<int32_t, 9> a{};
  // Chosen 1 (top left) gives cell 2 arrow 4 and cell 0 arrow 5, the directions away from it. An
  // out-of-range value leaves the tags as they were.
  if (!NinePadCell::Arrows(PadIndex_, a)) return;
  for (int16_t k = 0; k < 9; ++k) cmdD(k).Tag(std::to_string(a[static_cast<size_t>(k)]));
}

void NinePad::LoadPictures() {
  for (int16_t k = 0; k < 9; ++k) {
    try {
      QButtonXP& c = cmdD(k);
      const int32_t a = CellArrow(k);
      if (a != 0) {
        // Arrow a is resource 100 + a of type NINE, so arrow 4 loads 104.
        c.LoadResImage(100 + a, "NINE");
      } else {
        c.Picture(rt::Picture());
        c.Refresh();  // show the cleared face now, not at its next state change
      }
    } catch (...) {
      // a cell that cannot take its picture keeps its old one
    }
  }
}

void NinePad::cmdD_MouseUp(int16_t Index) {
  PadIndex(Index);
  // The handler gets a copy, so its changes never reach PadIndex_.
  int16_t i = Index;
  RaiseEvent(Events, [](auto& e) -> auto& { return e.PadClick; }, i);
}
