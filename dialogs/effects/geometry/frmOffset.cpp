/*
 * Lays out the offset dialog: two shift rows, each with a caption, number box, two step buttons,
 * unit label and slider, followed by the three fill options and two timers. SetImageSize loads the
 * dialog and then sets both ranges to the image's size. The chosen option and the background
 * colour travel as extra values after the two shifts. The colour is read on input and read again
 * on apply.
 */
#include "dialogs/effects/geometry/frmOffset.h"

#include <string>

#include "dialogs/effects/frame/FrameDesign.h"
#include "dialogs/effects/geometry/mGeometryHost.h"

using namespace plat::rt;

namespace {
// The shift boxes' design text for limits and a start.
std::string ShiftBox(const mOperations::Param& v) {
  // The box takes its limits and starting text from the row's parameter, so it begins in step with
  // its slider.
  return R"(Alignment = 2  IsNumText = True  FixNumber = True  MaxLength = 0  Min = )" + std::to_string(v.min) +
         "  Max = " + std::to_string(v.max) + "  Text = \"" + std::to_string(v.start) +
         R"("  Font = Font(Name = "宋体", Size = Currency(9), Charset = 134))";
}
}  // namespace

frmOffset::frmOffset() : ParamSliders("frmOffset") {
  Rows rows = FrameRows(370, 155);
  plat::rt::Label* captions[] = {&lblAmount, &Label2};
  plat::rt::Label* units[] = {&Label4, &Label1};
  const char* captionNames[] = {"lblAmount", "Label2"};
  const char* unitNames[] = {"Label4", "Label1"};
  for (int16_t i = 0; i < 2; ++i) {
    // Row 0 sits at y 262 and row 1 at y 312; each slider lies 26 pixels below its box.
    const int32_t y = i == 0 ? 262 : 312;
    const mOperations::Param& v = Shown(i);
    Rows r = {
        Row(captionNames[i], *captions[i], px(8, y + 4), NameCaption(i, framedesign::kBlueLabel)),
        Row("txtStyle", txtStyle, i, px(78, y, 45, 20), ShiftBox(v)),
        Row("btnNumber", btnNumber, static_cast<int16_t>(2 * i), px(123, y, 12, 20), framedesign::kPictureButton),
        Row("btnNumber", btnNumber, static_cast<int16_t>(2 * i + 1), px(135, y, 12, 20), framedesign::kPictureButton),
        Row(unitNames[i], *units[i], px(152, y + 4), UnitCaption(i, framedesign::kBlueLabel)),
        SliderRow(i, px(10, y + 26, 280, 10), SliderDesign(v.min, v.max, v.start)),
    };
    rows.insert(rows.end(), r.begin(), r.end());
  }
  Rows tail = {
      Row("Label5", Label5, px(8, 364), framedesign::BlueCaption("未定义区域")),
      Row("optOffset", optOffset, 0, px(8, 382, 95, 15), std::string(framedesign::kWhiteOption) + R"(Caption = "设置为背景色")"),
      Row("optOffset", optOffset, 1, px(124, 382, 95, 15), std::string(framedesign::kWhiteOption) + R"(Caption = "重复边缘像素")"),
      Row("optOffset", optOffset, 2, px(240, 382, 47, 15), std::string(framedesign::kWhiteOption) + R"(Caption = "折回")"),
      Row("tmrFilter", tmrFilter, 0, px(0, 0), "Interval = 200  Enabled = True"),
      Row("tmrFilter", tmrFilter, 1, px(0, 0), "Interval = 200  Enabled = True"),
  };
  rows.insert(rows.end(), tail.begin(), tail.end());
  Layout(px(370, 435), rows);
  optOffset.Events.Click = [this](int16_t i) { optOffset_Click(i); };
}

void frmOffset::SetImageSize(int32_t width, int32_t height, bool alpha) {
  // The dialog is loaded first so the controls exist before their ranges are changed.
  plat::rt::Load(*this);
  optOffset(0).Caption(alpha ? "设置为透明色" : "设置为背景色");
  const int32_t n[] = {width, height};
  for (int16_t i = 0; i < 2; ++i) {
    // Slider and box get the same range and both start at 0. For example, a width of 640 gives
    // -640..640.
    qmsStyle(i).Max(n[i]);
    qmsStyle(i).Min(-n[i]);
    qmsStyle(i).Value(0);
    txtStyle(i).Max(n[i]);
    txtStyle(i).Min(-n[i]);
    txtStyle(i).Text("0");
  }
}

void frmOffset::ReadInputs() { FillColor = mGeometryHost::Background(); }

void frmOffset::Defaults() {
  // The base defaults run first; then the wrap-around option (mode 2) is made the selection.
  ParamDialog::Defaults();
  if (optOffset(2).Value()) OffsetMode = 2;
  else optOffset(2).Value(true);
}

// The fill mode and the fill colour, after the two shifts.
Variant frmOffset::OtherValue(size_t k) { return k == 2 ? Variant(OffsetMode) : Variant(static_cast<int32_t>(FillColor)); }

void frmOffset::optOffset_Click(int16_t i) {
  OffsetMode = i;
  // While the dialog is loading, option changes only record the mode and do not preview.
  if (!Loading) Preview();
}

// The background colour as it is now.
void frmOffset::Apply(cDIB& image, cDIBFilter& engine) {
  // The pad is read again so that apply uses its colour as it is now, even if it changed after
  // ReadInputs.
  FillColor = mGeometryHost::Background();
  ParamDialog::Apply(image, engine);
}
