/*
 * Runs the selective colour dialog: four ink sliders show and edit the amounts of the range chosen
 * in the list. Each change is written into RangeValues[range] before the frame's value-change
 * handling. Choosing a range reloads the sliders from RangeValues under Loading. PreviewValues
 * sends the mode followed by all nine ranges' four values, 37 values in all. FormReady holds
 * slider changes to text updates while DialogLoad fills the list.
 */
#include "dialogs/adjust/colourmaps/frmSelectiveColor.h"

#include <string>

#include "dialogs/adjust/colourmaps/mDialogSteps.h"
#include "dialogs/effects/frame/FrameDesign.h"
#include "image/cDIB.h"
#include "platform/base/vbmath.h"
#include "platform/user/user.h"

using namespace plat;
using namespace plat::rt;

namespace {


struct InkRow {
  const char* caption;
  const char* chip;  // &HBBGGRR
};
const InkRow kInks[4] = {{"青色", "&HFFFF00"}, {"洋红", "&HFF00FF"}, {"黄色", "&H00FFFF"}, {"黑色", "&H000000"}};

constexpr int32_t kInksY = 300;  // the four rows stand below the preview
constexpr int32_t kInkRowStep = 46;

}  // namespace

const std::array<const char*, 7> frmSelectiveColor::kRanges = {
    "#CFF0000红色", "#CFFFF00黄色", "#C00FF00绿色", "#C00FFFF青色", "#C0000FF蓝色", "#CFF00FF洋红", "白色"};

frmSelectiveColor::frmSelectiveColor() : ParamSliders("frmSelectiveColor") {
  const char* text = R"(Min = -100  Max = 100  Text = "0")";
  const char* slider = "Range = 100  Value = 0";
  // The four rows inside the skinned frame, placed relative to it.
  constexpr int32_t x0 = 4, y0 = kInksY - 8;
  Rows inner;
  for (int16_t i = 0; i < 4; ++i) {
    const int32_t y = kInksY + kInkRowStep * i;
    inner.push_back(Row("lblColor", lblColor, i, px(8, y + 4), std::string(framedesign::kBlueLabel) + R"(Caption = ")" + kInks[i].caption + R"(")"));
    inner.push_back(Row("shpColor", shpColor, i, px(40, y + 5, 10, 10),
                        std::string("FillStyle = 0  BorderColor = &H707070  FillColor = ") + kInks[i].chip));
    const Rows row = ParameterRow(i, y, text, slider);
    inner.insert(inner.end(), row.begin(), row.end());
    inner.push_back(Row("lblPercent", lblPercent, i, px(144, y + 4), std::string(framedesign::kGreyUnit) + R"(Caption = "%")"));
  }
  // The height fits the four rows: 4 * 46 + 6 = 190.
  Rows inks = {Row("tabInks", tabInks, px(x0, y0, 288, 4 * kInkRowStep + 6), "")};
  const Rows moved = mDialogSteps::Inside(mDialogSteps::Shifted(inner, -x0, -y0), tabInks);
  inks.insert(inks.end(), moved.begin(), moved.end());
  Layout(px(370, 516),
         Join({
             FrameRows(370, "可选颜色", 15),
             {Row("lblChanel", lblChanel, px(8, 268), std::string(framedesign::kBlueLabel) + R"(Caption = "输出通道")"),
              Row("cmbChanel", cmbChanel, px(64, 264, 150, 200), "Style = 2"),
              Row("lblMode", lblMode, px(300, 140), std::string(framedesign::kBlueLabel) + R"(Caption = "方式")"),
              Row("optMode", optMode, 0, px(300, 158, 60, 18), R"(Caption = "相对"  BackColor = &HFFFFFF)"),
              Row("optMode", optMode, 1, px(300, 178, 60, 18), R"(Caption = "绝对"  Value = True  BackColor = &HFFFFFF)")},
             inks,
         }));
  qmsStyle.Events.ValueChange = [this](int16_t i) { Ink_ValueChange(i); };
  qmsStyle.Events.ValueChangeDone = [this](int16_t i) { Ink_ValueChangeDone(i); };
  btnNumber.Events.Click = [this](int16_t j) { Step_Click(j); };
  cmbChanel.Events.Click = [this] { cmbChanel_Click(); };
  optMode.Events.Click = [this](int16_t) { Preview(); };
  // Hooked once, on the first Activate. Unload unhooks and clears the flag so a later show hooks
  // again.
  Events.Activate = [this] {
    if (comboHooked_) return;
    comboHooked_ = true;
    combo_.HookCombo(cmbChanel.hWnd());
  };
  Events.Unload = [this](int16_t& Cancel) {
    combo_.UnHookCombo();
    comboHooked_ = false;
    Form_Unload(Cancel);
  };
}

int16_t frmSelectiveColor::Mode() { return optMode(1).Value() ? 1 : 0; }

// ---- load and initialisation -------------------------------------------------------

void frmSelectiveColor::DialogLoad() {
  RangeValues = {};
  // While false, the list selection below only updates the boxes' text instead of storing and
  // previewing.
  FormReady = false;
  optMode(1).Value(true);
  cmbChanel.Clear();
  for (const char* r : kRanges) cmbChanel.AddItem(r);
  SendMessage(cmbChanel.hWnd(), CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), 15);
  cmbChanel.ListIndex(0);
  FormReady = true;
}

// Inside the frame's Loading (initialisation and Reset alike): zeros, the
// absolute mode, the red row; then the red row's values on the sliders.
void frmSelectiveColor::Defaults() {
  // Zeroed before the list is set, so the red row's click loads zeros onto the sliders.
  RangeValues = {};
  optMode(1).Value(true);
  cmbChanel.ListIndex(0);
}

// ---- the list and the sliders -----------------------------------------------------

void frmSelectiveColor::cmbChanel_Click() {
  const int32_t r = cmbChanel.ListIndex();
  // The list has seven rows; ranges 7 and 8 of RangeValues are never shown or edited.
  if (r < 0 || r > 6) return;
  Loading = true;
  // Under Loading, the frame's value-change handling is held back while a range's values are
  // loaded.
  for (int16_t k = 0; k < 4; ++k) qmsStyle(k).Value(RangeValues[static_cast<size_t>(r)][static_cast<size_t>(k)]);
  Loading = false;
}

void frmSelectiveColor::Ink_ValueChange(int16_t i) {
  if (!FormReady) {
    // Guards the indexing when TextFocus has no entries yet.
    if (!TextFocus.empty() && !TextFocus[static_cast<size_t>(i)]) txtStyle(i).Text(std::to_string(qmsStyle(i).Value()));
    return;
  }
  const int32_t r = cmbChanel.ListIndex();
  // Stores into the range currently on show. This also happens when cmbChanel_Click loads values,
  // and then it writes back what was just read.
  if (r >= 0 && r <= 6) RangeValues[static_cast<size_t>(r)][static_cast<size_t>(i)] = qmsStyle(i).Value();
  qmsStyle_ValueChange(i);
}

void frmSelectiveColor::Ink_ValueChangeDone(int16_t i) { qmsStyle_ValueChangeDone(i); }

// A step goes through the text box, which keeps its text within its limits.
void frmSelectiveColor::Step_Click(int16_t j) {
  // Buttons come in pairs per row: j / 2 is the row, odd j steps up and even j steps down. For
  // example, j = 5 adds 1 to row 2.
  const int16_t i = static_cast<int16_t>(j / 2);
  const double t = mNumText::Value(txtStyle(i).Text()) + (j % 2 ? 1 : -1);
  txtStyle(i).Text(std::to_string(CLng(t)));
  // The slider takes the value read back from the box, so it gets whatever the box kept.
  qmsStyle(i).Value(CLng(mNumText::Value(txtStyle(i).Text())));
}

// ---- preview and OK --------------------------------------------------------------

std::vector<Variant> frmSelectiveColor::PreviewValues() {
  std::vector<Variant> v;
  // The mode comes first, then ranges 0..8, each with cyan, magenta, yellow and black.
  v.emplace_back(Mode());
  for (const auto& range : RangeValues)
    for (int32_t x : range) v.emplace_back(x);
  return v;
}
