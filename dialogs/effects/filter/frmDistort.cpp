#include "dialogs/effects/filter/frmDistort.h"

#include <string>

#include "dialogs/effects/frame/FrameDesign.h"
#include "filters/frame/cDIBFilter_tile.h"
#include "filters/frame/cDIBFilter_wave.h"
#include "filters/frame/cDIBFilter_whirl.h"
#include "image/cDIB.h"

using namespace plat::rt;

namespace {

std::string N(int32_t v) { return std::to_string(v); }
}  // namespace

// The size box of 瓦片偏转 takes 2..50 like its slider holds, so it shows the
// size applied.
const frmDistort::Spec& frmDistort::SpecOf(Kind k) {
  static const Spec kSpecs[] = {
      {"frmWave", "水波", 387, 113, {{"波长", 1, 100, 1, 100, 30, ""}, {"振幅", 1, 100, 1, 100, 10, ""}}},
      {"frmRipple", "波浪", 412, 114, {{"波长", 1, 100, 1, 100, 30, ""}, {"振幅", 1, 100, 1, 100, 10, ""}}},
      {"frmWhirlPinch",
       "旋转扭曲",
       387,
       115,
       {{"旋转", -360, 360, -360, 360, 45, ""}, {"扭曲", -100, 100, -100, 100, 45, ""}}},
      {"frmTileReflection",
       "瓦片偏转",
       435,
       112,
       {{"角度", -45, 45, -45, 45, 45, "度"}, {"大小", 1, 50, 2, 50, 40, "像素"}, {"数量", -20, 20, -20, 20, 8, "色阶"}}},
  };
  return kSpecs[static_cast<int>(k)];
}

frmDistort::frmDistort(Kind k) : ParamSliders(SpecOf(k).form), kind(k) {
  const Spec& s = SpecOf(k);
  Rows rows = FrameRows(370, s.title, s.filter);
  for (size_t i = 0; i < s.rows.size(); ++i) {
    const RowSpec& r = s.rows[i];
    const int16_t n = static_cast<int16_t>(i);
    const int32_t y = 262 + 50 * static_cast<int32_t>(i) - (i == 2 ? 2 : 0);  // 262, 312, 360
    rows.push_back(Row("lblName", lblName, n, px(8, y + 4), std::string(framedesign::kBlueLabel) + "Caption = \"" + r.caption + "\""));
    Rows p = ParameterRow(n,
                          y,
                          "Min = " + N(r.textMin) + "  Max = " + N(r.textMax) + "  Text = \"" + N(r.value) + "\"",
                          "Min = " + N(r.min) + "  Max = " + N(r.max) + "  Value = " + N(r.value));
    if (k == Kind::TileReflection)
      for (Row& row : p)
        if (row.name == "qmsStyle") row.place.x = 10;
    rows.insert(rows.end(), p.begin(), p.end());
    if (*r.unit)
      rows.push_back(Row("lblUnit", lblUnit, n, px(144, y + 4), std::string(framedesign::kGreyUnit) + "Caption = \"" + r.unit + "\""));
  }
  if (k == Kind::Ripple)
    rows.push_back(Row("chkSmooth", chkSmooth, px(8, 360, 97, 12),
                       R"(Caption = "平滑"  Value = 1  BackColor = &HFCFCFC  ForeColor = &HF01010)"));
  Layout(px(370, s.height), rows);
  chkSmooth.Events.Click = [this] { chkSmooth_Click(); };
}

void frmDistort::Defaults() {
  const Spec& s = SpecOf(kind);
  for (size_t i = 0; i < s.rows.size(); ++i) qmsStyle(static_cast<int16_t>(i)).Value(s.rows[i].value);
  if (kind == Kind::Ripple) chkSmooth.Value(1);
}

std::vector<Variant> frmDistort::PreviewValues() {
  std::vector<Variant> v;
  for (int16_t i = 0; i < qmsStyle.Count(); ++i) v.emplace_back(qmsStyle(i).Value());
  if (kind == Kind::Ripple) v.emplace_back(chkSmooth.Value() == 1);
  return v;
}

// 平滑 renders at once, no timer.
void frmDistort::chkSmooth_Click() {
  if (!Loading) Preview();
}

void frmDistort::Apply(cDIB& image, cDIBFilter& engine) {
  const int32_t a = qmsStyle(0).Value(), b = qmsStyle(1).Value();
  switch (kind) {
    case Kind::Wave:
      FamilyOf<cDIBFilter_wave>(engine).Wave(image, a, b, 0);
      break;
    case Kind::Ripple:
      FamilyOf<cDIBFilter_wave>(engine).Ripple(image, a, b, chkSmooth.Value() == 1);
      break;
    case Kind::WhirlPinch:
      FamilyOf<cDIBFilter_whirl>(engine).WhirlPinch(image, a, b);
      break;
    case Kind::TileReflection:
      FamilyOf<cDIBFilter_tile>(engine).TileReflection(image, a, b, qmsStyle(2).Value());
      break;
  }
}
