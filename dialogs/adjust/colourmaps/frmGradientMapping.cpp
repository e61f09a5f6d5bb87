#include "dialogs/adjust/colourmaps/frmGradientMapping.h"

#include <algorithm>
#include <cstring>

#include "canvas/preview_filters.h"
#include "image/cDIB.h"

using namespace plat::rt;

namespace {
// The saved gradient: black at 0 and white at 1, both with mid 0.5.
const char* const kEditor = R"(BackColor = &HF2F2F2
    aColor = Bytes(00 00 00 00 FF FF FF 00)
    aColorPosition = Bytes(00 00 00 00 00 00 80 3F)
    aColorMid = Bytes(00 00 00 3F 00 00 00 3F))";
}  // namespace

frmGradientMapping::frmGradientMapping() : ParamSliders("frmGradientMapping") {
  Layout(px(370, 360),
         Join({
             FrameRows(370, "渐变映射", 17),
             {Row("lblAmount", lblAmount, px(8, 264),
                  R"(Caption = "灰度映射所用的渐变"  AutoSize = True  BackStyle = 0  ForeColor = &HF01010)"),
              Row("qGradientPanel1", qGradientPanel1, px(8, 282, 281, 41), kEditor)},
         }));
  qGradientPanel1.Events.ColorPositon = [this](float) { GradientEdited(); };
  qGradientPanel1.Events.ColorMid = [this](float) { GradientEdited(); };
  qGradientPanel1.Events.ColorChangeDone = [this] { GradientEdited(); };
}

uint32_t frmGradientMapping::Pad(int16_t i) const {
  if (PadColor) return PadColor(i);
  return i == 0 ? 0x000000u : 0xFFFFFFu;
}

// Every report of the editor previews at once (no timer).
void frmGradientMapping::GradientEdited() {
  if (!Loading) Preview();
}

// At opening the editor holds its saved gradient; Reset clears the stops the
// user added. Either way the two end stops take the pads' colours.
void frmGradientMapping::Defaults() {
  qGradientPanel1.Clear();
  qGradientPanel1.SetColor(0, Pad(0));
  qGradientPanel1.SetColor(1, Pad(1));
}

std::vector<Variant> frmGradientMapping::PreviewValues() {
  clsGradient g;
  qGradientPanel1.OutPutGradient(g);
  std::vector<uint32_t> table;
  if (g.GetGradientColor(table, 256, 0)) GradientTable = table;
  GradientTable.resize(256, 0);
  return TableList();
}

// The table last built, 256 entries (0 where it has none), as the preview's list.
std::vector<Variant> frmGradientMapping::TableList() const {
  Variant::Bytes bytes(256 * 4, 0);
  std::memcpy(bytes.data(), GradientTable.data(), std::min<size_t>(GradientTable.size(), 256) * 4);
  return {Variant(std::move(bytes))};
}

// The preview's member with the table of the last preview, not one built anew.
void frmGradientMapping::Apply(cDIB& image, cDIBFilter& engine) {
  ApplyPreviewFilter(qCanvasSimple1.Filter(), TableList(), engine, image);
}
