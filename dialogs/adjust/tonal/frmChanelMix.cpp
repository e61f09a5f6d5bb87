/*
 * Builds the channel mixer dialog on a frame of four slider rows and holds two sets of
 * percentages. One is a three-row matrix with red, green, blue and constant entries for each
 * output channel, and the other is a single four-value grey mix. In colour mode the list picks
 * which matrix row the sliders edit. In monochrome mode the list holds one grey row, is disabled,
 * and the sliders edit GreyMix. Slider changes store into the current row and then hand on to the
 * frame's qmsStyle_ValueChange for the box and the preview. List changes load a row into the
 * sliders with Loading raised.
 */
#include "dialogs/adjust/tonal/frmChanelMix.h"

#include <algorithm>

#include "dialogs/effects/frame/FrameDesign.h"
#include "image/cDIB.h"
#include "platform/base/vbmath.h"

using namespace plat;
using namespace plat::rt;

namespace {
const char* const kColourRows[] = {"#CFF0000红", "#C00FF00绿", "#C0000FF蓝"};
const char* const kGreyRow = "#C7F7F7F灰色";
std::string ColourCaption(const char* text, const char* colour = "&HF01010") {
  return std::string(framedesign::kLabel) + "Caption = \"" + text + "\"  ForeColor = " + colour;
}
}  // namespace

// All four rows share the range -200..200 and start at 0.
frmChanelMix::frmChanelMix() : ParamSliders("frmChanelMix") {
  const char* text = R"(Min = -200  Max = 200  Text = "0")";
  const char* slider = "Range = 200  Value = 0";
  // The source rows lie in the frame at (4, 286); their captions and units
  // are drawn inside it, the boxes, buttons and sliders stand over it.
  const int32_t fy = 286;
  Layout(px(370, 556),
         Join({
             FrameRows(370, "通道混合器", 16),
             {Row("lblOutput", lblOutput, px(8, 266), ColourCaption("输出通道")),
              Row("cmbChanel", cmbChanel, px(64, 262, 100, 200), "Style = 2  BackColor = &HF7F7F7"),
              Row("chkGrey", chkGrey, px(180, 264, 60, 16), R"(Caption = "单色"  Value = 1  BackColor = &H80000005)"),
              Row("fraSource", fraSource, px(4, fy, 290, 166), "ThinFrame = False  TabStop = False"),
              Row("lblFrame", lblFrame, px(8, 4), ColourCaption("源通道")).In(fraSource),
              Row("lblColor", lblColor, 0, px(4, 316 - fy + 4), ColourCaption("红色", "&H0000FF")).In(fraSource),
              Row("lblPercent", lblPercent, 0, px(140, 316 - fy + 4), framedesign::kPercentUnit).In(fraSource)},
             ParameterRow(0, 316, text, slider),
             {Row("lblColor", lblColor, 1, px(4, 366 - fy + 4), ColourCaption("绿色", "&H00A000")).In(fraSource),
              Row("lblPercent", lblPercent, 1, px(140, 366 - fy + 4), framedesign::kPercentUnit).In(fraSource)},
             ParameterRow(1, 366, text, slider),
             {Row("lblColor", lblColor, 2, px(4, 416 - fy + 4), ColourCaption("蓝色", "&HFF0000")).In(fraSource),
              Row("lblPercent", lblPercent, 2, px(140, 416 - fy + 4), framedesign::kPercentUnit).In(fraSource)},
             ParameterRow(2, 416, text, slider),
             {Row("lblConst", lblConst, px(8, 474), ColourCaption("常数")),
              Row("lblPercent", lblPercent, 3, px(144, 474), framedesign::kPercentUnit)},
             ParameterRow(3, 470, text, slider),
         }));
  cmbChanel.Events.Click = [this] { cmbChanel_Click(); };
  Events.Activate = [this] { lists_.Hook(cmbChanel.hWnd()); };
  Events.Unload = [this](int16_t& Cancel) {
    Form_Unload(Cancel);
    lists_.Unhook();
  };
  chkGrey.Events.Click = [this] { chkGrey_Click(); };
  qmsStyle.Events.ValueChange = [this](int16_t i) { Slider_ValueChange(i); };
  btnNumber.Events.Click = [this](int16_t j) { Step(j); };
}

// ---------------------------------------------------------------- values

std::vector<Variant> frmChanelMix::PreviewValues() {
  std::vector<Variant> v;
  if (Monochrome()) {
    // Monochrome sends lead value 2, a 0 and the four grey entries. Colour sends lead value 1 and
    // the twelve matrix entries.
    v.emplace_back(int16_t{2});
    v.emplace_back(int32_t{0});
    for (int32_t g : GreyMix) v.emplace_back(g);
  } else {
    v.emplace_back(int16_t{1});
    for (int32_t m : MixMatrix) v.emplace_back(m);
  }
  return v;
}

void frmChanelMix::StartValues() {
  // The identity: each output takes 100 of its own source channel and 0 of the others and of the
  // constant.
  MixMatrix = {100, 0, 0, 0, 0, 100, 0, 0, 0, 0, 100, 0};
  GreyMix.fill(0);
  SavedOutput = 0;
}

// The dialog's own unchecking keeps the matrix; every switch-off by the user
// after it copies the grey mix into the three rows.
void frmChanelMix::UncheckOwn() {
  // Clearing the flag around the uncheck means that a click handler run by this change leaves
  // MixMatrix as it is.
  CopyGreyOnUncheck = false;
  chkGrey.Value(0);
  CopyGreyOnUncheck = true;
}

// ---------------------------------------------------------------- load, defaults

void frmChanelMix::DialogLoad() {
  RECT rc = cmbChanel.PixelRect();
  MoveWindow(cmbChanel.hWnd(), rc.left, rc.top, rc.right - rc.left, 200, TRUE);
  SendMessage(cmbChanel.hWnd(), CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), 15);
  StartValues();
  // With FormReady false, slider changes during this uncheck only write their boxes and store
  // nothing.
  FormReady = false;
  UncheckOwn();
  FormReady = true;
}

// At the preview's start and at Reset (inside Loading): colour mode, the
// identity matrix, the red row on show; the frame then previews.
void frmChanelMix::Defaults() {
  StartValues();
  UncheckOwn();
  cmbChanel.ListIndex(0);
  cmbChanel_Click();
}

// ---------------------------------------------------------------- list, mode, sliders

void frmChanelMix::FillList(bool monochrome) {
  cmbChanel.Clear();
  if (monochrome) cmbChanel.AddItem(kGreyRow);
  else
    for (const char* t : kColourRows) cmbChanel.AddItem(t);
}

void frmChanelMix::cmbChanel_Click() {
  // In monochrome a list click, including the one chkGrey_Click causes through ListIndex(0), reads
  // the sliders into GreyMix. For example, a red row showing 100,0,0,0 becomes the grey mix
  // 100,0,0,0.
  if (Monochrome()) {
    for (int16_t k = 0; k < 4; ++k) GreyMix[static_cast<size_t>(k)] = qmsStyle(k).Value();
    return;
  }
  const int32_t o = std::clamp(cmbChanel.ListIndex(), 0, 2);
  Loading = true;
  // Row o begins at 4o. For example, green (o = 1) loads MixMatrix[4..7].
  for (int16_t k = 0; k < 4; ++k) qmsStyle(k).Value(MixMatrix[static_cast<size_t>(4 * o + k)]);
  Loading = false;
}

void frmChanelMix::chkGrey_Click() {
  if (Monochrome()) {
    // Remembers the colour row to return to. The max turns an unselected -1 into 0.
    SavedOutput = static_cast<int16_t>(std::max(cmbChanel.ListIndex(), 0));
    FillList(true);
    cmbChanel.ListIndex(0);  // the output switch takes the sliders as the grey mix
    cmbChanel.Enabled(false);
  } else {
    FillList(false);
    if (CopyGreyOnUncheck)
      for (size_t o = 0; o < 3; ++o) std::copy(GreyMix.begin(), GreyMix.end(), MixMatrix.begin() + 4 * o);
    cmbChanel.ListIndex(std::clamp<int32_t>(SavedOutput, 0, 2));
    cmbChanel.Enabled(true);
  }
  // Brings the list back in front of the controls after it is refilled.
  cmbChanel.ZOrder(0);
  Preview();
}

void frmChanelMix::Slider_ValueChange(int16_t i) {
  if (i < 0 || i > 3) return;
  if (!FormReady) {
    const size_t k = static_cast<size_t>(i);
    // Before the form is ready, a box that has focus is not overwritten, so text being typed
    // survives.
    if (k >= TextFocus.size() || !TextFocus[k]) txtStyle(i).Text(std::to_string(qmsStyle(i).Value()));
    return;
  }
  const size_t k = static_cast<size_t>(i);
  if (Monochrome()) GreyMix[k] = qmsStyle(i).Value();
  else MixMatrix[static_cast<size_t>(4 * std::clamp(cmbChanel.ListIndex(), 0, 2)) + k] = qmsStyle(i).Value();
  qmsStyle_ValueChange(i);  // the box, the pending value, the debounce timer
}

// A step goes through the text box, which keeps its text within its limits;
// the slider then takes the box's number.
void frmChanelMix::Step(int16_t j) {
  // Two buttons per row: j / 2 is the row, an odd j adds 1 and an even j subtracts 1. For example,
  // j = 5 adds 1 to row 2.
  const int16_t i = static_cast<int16_t>(j / 2);
  if (i < 0 || i > 3) return;
  const double t = mNumText::Value(txtStyle(i).Text()) + (j % 2 ? 1 : -1);
  txtStyle(i).Text(mNumText::Text(t));
  // The box may have adjusted the stepped text to its limits, so its text is read again for the
  // slider.
  qmsStyle(i).Value(CLng(std::clamp(mNumText::Value(txtStyle(i).Text()), -2147483648.0, 2147483647.0)));
}
