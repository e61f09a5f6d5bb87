/*
 * Builds one of four distortion dialogs from a Kind. SpecOf gives the form name, height and
 * preview filter. The constructor adds a name, a parameter row and a unit label for each shown
 * parameter. Only Ripple adds the 平滑 check, which OtherValue passes as a boolean.
 */
#include "dialogs/effects/filter/frmDistort.h"

#include <string>

#include "dialogs/effects/frame/FrameDesign.h"

using namespace plat::rt;

namespace {

std::string N(int32_t v) { return std::to_string(v); }
}  // namespace

const frmDistort::Spec& frmDistort::SpecOf(Kind k) {
  static const Spec kSpecs[] = {
      {"frmWave", 387, 113},
      {"frmRipple", 412, 114},
      {"frmWhirlPinch", 387, 115},
      {"frmTileReflection", 435, 112},
  };
  // The table is indexed by the Kind's value, so its rows must stay in the order of Kind's values.
  return kSpecs[static_cast<int>(k)];
}

frmDistort::frmDistort(Kind k) : ParamSliders(SpecOf(k).form), kind(k) {
  const Spec& s = SpecOf(k);
  const bool tile = k == Kind::TileReflection;
  Rows rows = FrameRows(370, s.filter);
  for (int16_t n = 0; n < ShownCount(); ++n) {
    const mOperations::Param& v = Shown(n);
    // Parameter 2 sits 2 pixels higher than the 50-pixel pitch would put it.
    const int32_t y = 262 + 50 * n - (n == 2 ? 2 : 0);  // 262, 312, 360
    rows.push_back(Row("lblName", lblName, n, px(8, y + 4), NameCaption(n, framedesign::kBlueLabel)));
    // 瓦片偏转's size box takes 2..50 while its slider takes 1..50.
    Rows p = tile && n == 1 ? ParameterRow(n, y, "Min = 2  Max = " + N(v.max) + "  Text = \"" + N(v.start) + "\"",
                                           SliderDesign(v.min, v.max, v.start))
                            : ParameterRow(n, y);
    // 瓦片偏转's sliders start at x 10 instead of at the frame's place.
    if (tile)
      for (Row& row : p)
        if (row.name == "qmsStyle") row.place.x = 10;
    rows.insert(rows.end(), p.begin(), p.end());
    // 瓦片偏转's 数量 shows the unit 色阶, which its row (the batch panel's) has not.
    const char* unit = tile && n == 2 ? "色阶" : v.unit;
    // A null or empty unit gets no label.
    if (unit && *unit)
      rows.push_back(Row("lblUnit", lblUnit, n, px(144, y + 4),
                         std::string(framedesign::kGreyUnit) + "Caption = \"" + unit + "\""));
  }
  if (k == Kind::Ripple)
    rows.push_back(Row("chkSmooth", chkSmooth, px(8, 360, 97, 12),
                       R"(Caption = "平滑"  Value = 1  BackColor = &HFCFCFC  ForeColor = &HF01010)"));
  Layout(px(370, s.height), rows);
  chkSmooth.Events.Click = [this] { chkSmooth_Click(); };
}

void frmDistort::Defaults() {
  ParamDialog::Defaults();
  // Ripple sets 平滑 back on after the frame's defaults, matching its design value of 1.
  if (kind == Kind::Ripple) chkSmooth.Value(1);
}

// 平滑, the last value of Ripple.
Variant frmDistort::OtherValue(size_t) { return chkSmooth.Value() == 1; }

// 平滑 renders at once, no timer.
void frmDistort::chkSmooth_Click() {
  if (!Loading) Preview();
}
