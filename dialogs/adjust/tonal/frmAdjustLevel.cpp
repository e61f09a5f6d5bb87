/*
 * Builds the levels dialog and keeps four sets of input black, middle and white points and output
 * black and white points, one for each channel, in step with two sliders and their number boxes.
 * The channel list picks which set the controls show. A switch loads that set into the sliders
 * with Switching raised, so the stored values are not written back. Each later slider change
 * writes its box, stores the value for the current channel and calls RefreshLevels. Typing in a
 * box only moves a thumb, and SliderWriting stops a slider's own box writes from feeding back.
 * LoadValues must run first, because it fills the arrays and the list and creates the histogram
 * engine that the other handlers use.
 */
#include "dialogs/adjust/tonal/frmAdjustLevel.h"

#include <algorithm>
#include <cmath>

#include "canvas/qCanvas.h"
#include "dialogs/effects/frame/FrameDesign.h"
#include "filters/frame/cDIBFilterBase.h"
#include "image/cDIB.h"
#include "platform/base/vbmath.h"

using namespace plat;
using namespace plat::rt;

namespace {
// List rows in index order 0..3. Channel reads the same index, and it also selects the slot in
// every per-channel array.
const char* const kChannelRows[] = {"RGB", "#CFF0000红", "#C00FF00绿", "#C0000FF蓝"};
// Settings shared by the numeric boxes. Box appends each box's own limits and starting text to
// them.
const char* const kBox = R"(Alignment = 2  IsNumText = True  MaxLength = 0
                            Font = Font(Name = "宋体", Size = Currency(9), Charset = 134)  )";

// The middle box shows the ratio with two decimals ("1.00"), which the
// numeric box would shorten: it is a plain box, read by its leading number.
const char* const kRatioBox = R"(Alignment = 2  IsNumText = False  MaxLength = 0  Text = "1"
                                 Font = Font(Name = "宋体", Size = Currency(9), Charset = 134))";

std::string Box(const char* more) { return std::string(kBox) + more; }

// A text box's number as a whole value for a thumb: halves to even, held
// inside the range a Long can carry.
int32_t Whole(const std::string& text) {
  // The clamp keeps CLng within a Long for any typed number. For example, "1e12" becomes
  // 2147483647 before it reaches the thumb.
  return CLng(std::clamp(mNumText::Value(text), -2147483648.0, 2147483647.0));
}
}  // namespace

// The output row has only boxes 0 and 2, to match qmsOutput's two thumbs (HasMid False). The
// handlers below therefore never touch an output index 1.
frmAdjustLevel::frmAdjustLevel() : ParamDialog("frmAdjustLevel") {
  Layout(px(370, 560),
         Join({
             FrameRows(370, "调整色阶", 5),
             {
                 Row("lblChanel", lblChanel, px(8, 266), std::string(framedesign::kBlueLabel) + R"(Caption = "通道")"),
                 Row("cmbChanel", cmbChanel, px(44, 262, 110, 200), "Style = 2  BackColor = &HF7F7F7"),
                 Row("lblInput", lblInput, px(8, 294), std::string(framedesign::kBlueLabel) + R"(Caption = "输入色阶:")"),
                 Row("txtInput", txtInput, 0, px(72, 290, 40, 20), Box(R"(Min = 0  Max = 253  FixNumber = True  Text = "0")")),
                 Row("txtInput", txtInput, 1, px(118, 290, 40, 20), kRatioBox),
                 Row("txtInput", txtInput, 2, px(164, 290, 40, 20), Box(R"(Min = 2  Max = 255  FixNumber = True  Text = "255")")),
                 Row("shpMap", shpMap, px(11, 317, 258, 142), "BorderColor = &H707070"),
                 Row("picMap", picMap, px(12, 318, 256, 140),
                     "BackColor = &HFAFAFA  BorderStyle = 0  ScaleMode = 3  AutoRedraw = True  TabStop = False"),
                 Row("qmsInput", qmsInput, px(8, 462, 265, 8), "Min = 0  Max = 255  HasMid = True  BackColor = &HFCFCFC"),
                 Row("lblOutput", lblOutput, px(8, 484), std::string(framedesign::kBlueLabel) + R"(Caption = "输出色阶:")"),
                 Row("txtOutput", txtOutput, 0, px(72, 480, 40, 20), Box(R"(Min = 0  Max = 255  FixNumber = True  Text = "0")")),
                 Row("txtOutput", txtOutput, 2, px(164, 480, 40, 20), Box(R"(Min = 0  Max = 255  FixNumber = True  Text = "255")")),
                 Row("picGra", picGra, px(12, 506, 256, 10),
                     "BorderStyle = 0  ScaleMode = 3  AutoRedraw = True  TabStop = False"),
                 Row("qmsOutput", qmsOutput, px(8, 518, 265, 8),
                     "Min = 0  Max = 255  HasMid = False  Percent = Single(0)  BackColor = &HFCFCFC"),
             },
         }));
  qCanvasSimple1.Events.SetDIBFinish = [this] { SetDIBFinish(); };
  cmdReset.Events.Click = [this] { Reset(); };
  cmbChanel.Events.Click = [this] { cmbChanel_Click(); };
  // The list hook is attached on every Activate and removed only after Form_Unload has run.
  Events.Activate = [this] { lists_.Hook(cmbChanel.hWnd()); };
  Events.Unload = [this](int16_t& Cancel) {
    Form_Unload(Cancel);
    lists_.Unhook();
  };
  qmsInput.Events.ValueChange = [this](int16_t& i) { qmsInput_ValueChange(i); };
  qmsOutput.Events.ValueChange = [this](int16_t& i) { qmsOutput_ValueChange(i); };
  txtInput.Events.Change = [this](int16_t i) { txtInput_Change(i); };
  txtOutput.Events.Change = [this](int16_t i) { txtOutput_Change(i); };
}

frmAdjustLevel::~frmAdjustLevel() = default;

// The channel the list shows (0 RGB, 1 red, 2 green, 3 blue), whose values
// the sliders and boxes edit.
int32_t frmAdjustLevel::Channel() const { return std::clamp(cmbChanel.ListIndex(), 0, 3); }

// Channel c occupies v[5c]..v[5c+4]. For example, red's input white point is v[7] and blue's
// output black point is v[18].
std::array<int32_t, 20> frmAdjustLevel::Values() const {
  std::array<int32_t, 20> v{};
  for (size_t c = 0; c < 4; ++c) {
    v[5 * c] = InBlack[c];
    v[5 * c + 1] = InMid[c];
    v[5 * c + 2] = InWhite[c];
    v[5 * c + 3] = OutBlack[c];
    v[5 * c + 4] = OutWhite[c];
  }
  return v;
}

std::vector<Variant> frmAdjustLevel::PreviewValues() {
  std::vector<Variant> list;
  // Every entry comes from a uint8_t array, so narrowing it back to uint8_t loses nothing.
  for (int32_t v : Values()) list.emplace_back(static_cast<uint8_t>(v));
  return list;
}

// ---------------------------------------------------------------- load and reset

void frmAdjustLevel::DialogLoad() {
  // The grey ramp under the output slider.
  for (int32_t x = 0; x < 256; ++x) {
    // Equal red, green and blue parts packed as R | G<<8 | B<<16. For example, x = 128 gives
    // 0x808080, a mid grey.
    const int64_t grey = x | (x << 8) | (x << 16);
    picGra.Line(static_cast<float>(x), 0, static_cast<float>(x), 10, grey);
  }
  LoadValues();
}

void frmAdjustLevel::LoadValues() {
  // Every channel starts as the identity: input 0..255 with its middle at 128 and ratio 1, and
  // output 0..255.
  InBlack.fill(0);
  InMid.fill(128);
  InWhite.fill(255);
  MidPercent.fill(1);
  OutBlack.fill(0);
  OutWhite.fill(255);

  cmbChanel.Clear();
  for (const char* t : kChannelRows) cmbChanel.AddItem(t);
  RECT rc = cmbChanel.PixelRect();
  // The height of 200 sets the dropped list's extent. The item height of 15 is applied with wParam
  // -1, which addresses the selection field.
  MoveWindow(cmbChanel.hWnd(), rc.left, rc.top, rc.right - rc.left, 200, TRUE);
  SendMessage(cmbChanel.hWnd(), CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), 15);
  cmbChanel.ListIndex(0);

  // A fresh engine replaces any earlier one, so Reset counts the histogram again from the image.
  LevelHist = std::make_unique<cDibSectionHistgram>();
  qCanvas* canvas = DocumentCanvas();
  // Without an image or filter the engine is left uncounted but still non-null, so RefreshLevels
  // and the channel switch still call it.
  if (canvas && canvas->uc_DIB && canvas->uc_DIBFilter) {
    const cDIBFilterBase& e = cDIBFilterBase::Of(*canvas->uc_DIBFilter);
    cDibSectionHistgram& h = *LevelHist;
    h.SetProcessArea(e.rLeft, e.rRight, e.rTop, e.rBottom);
    h.InputDIB(*canvas->uc_DIB);
    h.ColorFulLine(true);
    h.Pro_Mode(true);
    h.OutChanel(0);
    h.OutputHdc(picMap.hDC());
    h.OutWidth(static_cast<int32_t>(picMap.ScaleWidth()));
    h.OutHeight(static_cast<int32_t>(picMap.ScaleHeight()));
    h.Process(*canvas->uc_DIB);
  }
  picMap.Refresh();

  qmsInput.Value(0, 0);
  qmsInput.Value(1, 128);
  qmsInput.Value(2, 255);
}

// The zoom steps and the main window disabled; the values and the preview
// list stand from the load.
void frmAdjustLevel::SetDIBFinish() {
  FitScale = qCanvasSimple1.ZoomScale();
  ZoomSteps = ZoomStepsFor(FitScale);
  // Zoom starts at the last step, so zoom-out is disabled and zoom-in is enabled only while that
  // index is above -7.
  ZoomIndex = ZoomUBound();
  cmdZoomIn.Enabled(ZoomIndex > -7);
  cmdZoomOut.Enabled(ZoomIndex < ZoomUBound());
  lblZoom.Caption(ZoomText(ZoomStep()));
  if (MainWindow()) MainWindow()->Enabled(false);
}

// The load again (values, list, histogram) and one refresh; the zoom step stays.
void frmAdjustLevel::Reset() {
  LoadValues();
  RefreshLevels();
}

// ---------------------------------------------------------------- channel switch

void frmAdjustLevel::cmbChanel_Click() {
  // Channel clamps the list index, so -1 (nothing selected) shows the composite.
  const size_t c = static_cast<size_t>(Channel());
  if (LevelHist) {
    LevelHist->OutChanel(static_cast<int32_t>(c));
    LevelHist->DrawHistgram();
    picMap.Refresh();
  }
  // While Switching is set, the thumbs' moves still update their boxes but are neither stored nor
  // previewed.
  Switching = true;
  qmsInput.Value(0, InBlack[c]);
  qmsInput.Value(1, InMid[c]);
  qmsInput.Value(2, InWhite[c]);
  // The middle thumb's ratio is restored separately from its position, because box 1 shows the
  // ratio.
  qmsInput.Percent(MidPercent[c]);
  qmsOutput.Value(0, OutBlack[c]);
  qmsOutput.Value(2, OutWhite[c]);
  Switching = false;
}

// ---------------------------------------------------------------- sliders and boxes

void frmAdjustLevel::qmsInput_ValueChange(int16_t Index) {
  if (Index < 0 || Index > 2) return;
  SliderWriting = true;
  // Box 1 shows the slider's ratio with two decimals, not the middle thumb's level.
  if (Index == 1) txtInput(1).Text(mNumText::Fixed(qmsInput.Percent(), 2));
  else txtInput(Index).Text(std::to_string(qmsInput.Value(Index)));
  SliderWriting = false;
  if (Switching) return;
  const size_t c = static_cast<size_t>(Channel());
  if (Index == 0) {
    // The slider's range of 0..255 fits the uint8_t slot.
    InBlack[c] = static_cast<uint8_t>(qmsInput.Value(0));
  } else if (Index == 1) {
    InMid[c] = static_cast<uint8_t>(qmsInput.Value(1));
    MidPercent[c] = qmsInput.Percent();
  } else {
    InWhite[c] = static_cast<uint8_t>(qmsInput.Value(2));
  }
  RefreshLevels();
}

void frmAdjustLevel::qmsOutput_ValueChange(int16_t Index) {
  if (Index != 0 && Index != 2) return;
  SliderWriting = true;
  txtOutput(Index).Text(std::to_string(qmsOutput.Value(Index)));
  SliderWriting = false;
  if (Switching) return;
  const size_t c = static_cast<size_t>(Channel());
  if (Index == 0) OutBlack[c] = static_cast<uint8_t>(qmsOutput.Value(0));
  else OutWhite[c] = static_cast<uint8_t>(qmsOutput.Value(2));
  RefreshLevels();
}

void frmAdjustLevel::txtInput_Change(int16_t Index) {
  // Text written by a slider handler must not move the thumb back.
  if (SliderWriting) return;
  const std::string text = txtInput(Index).Text();
  // The ratio box is a plain box (it shows two decimals): its limits are
  // held here, so a half-typed or too large ratio never passes them.
  if (Index == 1) qmsInput.Percent(static_cast<float>(std::clamp(mNumText::Value(text), 0.01, 253.0)));
  else qmsInput.Value(Index, Whole(text));
}

void frmAdjustLevel::txtOutput_Change(int16_t Index) {
  if (SliderWriting) return;
  qmsOutput.Value(Index, Whole(txtOutput(Index).Text()));
}

// ---------------------------------------------------------------- refresh

// The preview with the twenty values; the histogram's sum counts as the red,
// green and blue settings would leave them (the composite's do not enter).
void frmAdjustLevel::RefreshLevels() {
  Preview();
  if (!LevelHist) return;
  const std::array<int32_t, 20> v = Values();
  // Only v[5]..v[19], the red, green and blue sets, reach the histogram. The composite set
  // v[0]..v[4] goes only to the preview.
  LevelHist->调整色阶(v[5], v[6], v[7], v[8], v[9], v[10], v[11], v[12], v[13], v[14], v[15], v[16], v[17], v[18],
                      v[19]);
  LevelHist->DrawHistgram();
  picMap.Refresh();
}
