#include "dialogs/effects/filter/frmFilterBin.h"

#include <string>

#include "dialogs/effects/frame/FrameDesign.h"

using namespace plat::rt;

// The design's caption and filter are the offset dialog's; Prepare sets the
// item's. Its values are no row's: it lists its own.
frmFilterBin::frmFilterBin() : ParamSliders("frmFilterBin") {
  const std::string o(framedesign::kBlueOption);
  Layout(px(370, 380),
         Join({
             FrameRows(370, "位移", 155),
             {Row("Label5", Label5, px(8, 264), R"(Caption = "模板"  AutoSize = True  BackStyle = 0  ForeColor = &HF01010)"),
              Row("optOffset", optOffset, 0, px(8, 280, 95, 15), o + R"(Caption = "水平模板"  Value = True)"),
              Row("optOffset", optOffset, 1, px(8, 304, 95, 15), o + R"(Caption = "垂直模板")"),
              Row("optOffset", optOffset, 2, px(8, 328, 95, 15), o + R"(Caption = "自定义模板")"),
              Row("BinNinePad1", BinNinePad1, px(136, 272, 72, 72), "")},
         }));
  optOffset.Events.Click = [this](int16_t m) { optOffset_Click(m); };
  BinNinePad1.Events.ButtonChange = [this] { optOffset_Click(static_cast<int16_t>(TemplateMode)); };
}

bool frmFilterBin::Prepare(int16_t item) {
  static const struct {
    int16_t item;
    const char* title;
    int32_t filter;
  } kItems[] = {{0, "腐蚀运算", 151}, {1, "膨胀运算", 152}, {3, "开运算", 153}, {4, "闭运算", 154}};
  for (const auto& k : kItems)
    if (k.item == item) {
      plat::rt::Load(*this);
      QHead1.Caption(k.title);
      qCanvasSimple1.Filter(k.filter);
      return true;
    }
  return false;
}

// Each opening starts on the horizontal template; the fresh pad's centre
// and the template's cells 3 and 5 checked.
void frmFilterBin::Defaults() {
  optOffset(0).Value(true);
  SetTemplate(0);
}

void frmFilterBin::optOffset_Click(int16_t m) {
  if (Loading) return;
  SetTemplate(m);
  Preview();
}

void frmFilterBin::SetTemplate(int32_t m) {
  TemplateMode = m;
  if (m == 0 || m == 1) {
    BinNinePad1.Enabled(false);
    static const int16_t kCells[2][3] = {{3, 4, 5}, {1, 4, 7}};
    for (int16_t k : kCells[m]) BinNinePad1.ButtonChecked(k, true);
  } else {
    BinNinePad1.Enabled(true);
    for (int16_t k = 0; k < 9; ++k)
      TemplateElement[static_cast<size_t>(k)] = BinNinePad1.ButtonChecked(k) ? int16_t{-1} : int16_t{0};
  }
}

// pStyle, the element (the preview copies its 18 bytes), BlackIndex 0.
std::vector<Variant> frmFilterBin::PreviewValues() {
  std::vector<uint8_t> b;
  for (int16_t c : TemplateElement) {
    const auto u = static_cast<uint16_t>(c);
    b.push_back(static_cast<uint8_t>(u & 0xFF));
    b.push_back(static_cast<uint8_t>(u >> 8));
  }
  return {TemplateMode, Variant(b), uint8_t{0}};
}
