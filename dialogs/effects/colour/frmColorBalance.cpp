#include "dialogs/effects/colour/frmColorBalance.h"

#include <string>

#include "dialogs/effects/frame/FrameDesign.h"

using namespace plat::rt;

namespace {
// The order of the nine values in the calls: per range, the three sliders.
constexpr size_t kCallOrder[9] = {0, 3, 6, 1, 4, 7, 2, 5, 8};
}  // namespace

frmColorBalance::frmColorBalance() : ParamSliders("frmColorBalance") {
  const std::string label(framedesign::kLabel), option(framedesign::kWhiteOption);
  Rows rows = Join({FrameRows(370, 10),
                    {Row("Label9", Label9, px(8, 266), label + R"(Caption = "色阶")")}});
  // The three boxes side by side in one row, each with its step buttons;
  // the sliders one under the other between their colour names.
  for (int16_t s = 0; s < 3; ++s) {
    Rows p = ParameterRow(s, 262);
    for (Row& r : p) {
      if (r.name == "txtStyle") r.place.x = 38 + 80 * s;
      if (r.name == "btnNumber") r.place.x = (r.index % 2 ? 95 : 83) + 80 * s;
      if (r.name == "qmsStyle") r.place = px(48, 296 + 24 * s, 200, 10);
    }
    rows.insert(rows.end(), p.begin(), p.end());
  }
  rows.insert(rows.end(),
              {Row("Label7", Label7, px(8, 296), label + R"(Caption = "青色"  ForeColor = &HFFFF00)"),
               Row("Label1", Label1, px(264, 296), label + R"(Caption = "红色"  ForeColor = &H0000FF)"),
               Row("Label2", Label2, px(8, 320), label + R"(Caption = "洋红"  ForeColor = &HFF00FF)"),
               Row("Label4", Label4, px(264, 320), label + R"(Caption = "绿色"  ForeColor = &H00FF00)"),
               Row("Label5", Label5, px(8, 344), label + R"(Caption = "黄色"  ForeColor = &H00FFFF)"),
               Row("Label6", Label6, px(264, 344), label + R"(Caption = "蓝色"  ForeColor = &HFF0000)"),
               Row("optMode", optMode, 0, px(8, 376, 70, 15), option + R"(Caption = "暗调")"),
               Row("optMode", optMode, 1, px(116, 376, 70, 15), option + R"(Caption = "中间调"  Value = True)"),
               Row("optMode", optMode, 2, px(224, 376, 70, 15), option + R"(Caption = "高光")"),
               Row("chkPreserveLuminosity", chkPreserveLuminosity, px(8, 400, 97, 12),
                   R"(Caption = "保持亮度"  BackColor = &HFCFCFC)")});
  Layout(px(370, 455), rows);
  // The frame's slider handlers, each after storing the value in its range.
  qmsStyle.Events.ValueChange = [this](int16_t s) {
    Store(s);
    qmsStyle_ValueChange(s);
  };
  qmsStyle.Events.ValueChangeDone = [this](int16_t s) {
    if (!Loading) Store(s);
    qmsStyle_ValueChangeDone(s);
  };
  optMode.Events.Click = [this](int16_t i) { optMode_Click(i); };
  chkPreserveLuminosity.Events.Click = [this] {
    if (!Loading) Preview();
  };
}

void frmColorBalance::Store(int16_t s) {
  if (s < 0 || s > 2) return;
  BalanceValues[static_cast<size_t>(s * 3 + ToneRange)] = static_cast<int16_t>(qmsStyle(s).Value());
}

void frmColorBalance::Defaults() {
  chkPreserveLuminosity.Value(0);
  for (size_t k = 0; k < 9; ++k) BalanceValues[kCallOrder[k]] = static_cast<int16_t>(OperationValue(k + 1).start);
  optMode(1).Value(true);
  ShowRange(1);
}

// A range switch shows that range's values and renders nothing: the nine
// values have not changed.
void frmColorBalance::optMode_Click(int16_t i) { ShowRange(i); }

void frmColorBalance::ShowRange(int16_t i) {
  ToneRange = i;
  const bool was = Loading;
  Loading = true;
  for (int16_t s = 0; s < 3; ++s) qmsStyle(s).Value(BalanceValues[static_cast<size_t>(i + 3 * s)]);
  Loading = was;
}

// The sliders show one range: the nine values come from BalanceValues.
std::vector<Variant> frmColorBalance::PreviewValues() {
  std::vector<Variant> v{chkPreserveLuminosity.Value() == 1};
  for (size_t k : kCallOrder) v.emplace_back(BalanceValues[k]);
  return v;
}
