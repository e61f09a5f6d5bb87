/*
 * Lays out and runs the black-and-white dialog: six weight rows from the shared parameter row, a
 * preset list, and a tint panel whose hue and saturation sliders are indices 6 and 7 of the
 * frame's slider overrides. A preset click loads weights under Loading and previews once. Any
 * later user change sends the list to row 13 through MarkCustom, which is gated by CustomArmed so
 * that initialisation and Reset never trigger it. The hue slider redraws the saturation strip,
 * because that strip's colours depend on the hue. The combo is hooked on the first Activate and
 * unhooked on Unload.
 */
#include "dialogs/adjust/colourmaps/frmGreyMk3.h"

#include <cmath>
#include <string>

#include "dialogs/adjust/colourmaps/mDialogSteps.h"
#include "dialogs/effects/frame/FrameDesign.h"
#include "dialogs/effects/frame/mFramePictures.h"
#include "platform/base/vbmath.h"
#include "platform/gdi/gdi.h"
#include "platform/user/user.h"

using namespace plat;
using namespace plat::rt;

namespace {

const char* const kTextBox = R"(Alignment = 2  IsNumText = True  FixNumber = True  MaxLength = 0
                                Font = Font(Name = "宋体", Size = Currency(9), Charset = 134)  )";
const char* const kStripPicture = "BorderStyle = 0  AutoRedraw = True  ScaleMode = 3  BackColor = &HFFFFFF";

// The colour chip beside each weight's caption, &HBBGGRR.
const char* const kWeightChips[6] = {"&H0000FF", "&H00FFFF", "&H00FF00", "&HFFFF00", "&HFF0000", "&HFF00FF"};

constexpr int32_t kWeightsX = 364;  // the weight rows stand right of the preview
constexpr int32_t kWeightRowStep = 46;

}  // namespace

const std::array<frmGreyMk3::Preset, 14> frmGreyMk3::kPresets = {{
    {"无", true, {40, 60, 40, 60, 20, 80}},
    {"#G@L000000", false, {}},
    {"中灰密度", true, {128, 128, 100, 100, 128, 100}},
    {"最白", true, {100, 100, 100, 100, 100, 100}},
    {"最黑", true, {0, 0, 0, 0, 0, 0}},
    {"红外线", true, {-40, 235, 144, -68, -3, -107}},
    {"红色滤镜", true, {120, 110, -10, -50, 0, 120}},
    {"绿色滤镜", true, {50, 120, 90, 50, 0, 0}},
    {"蓝色滤镜", true, {0, 0, 0, 110, 110, 110}},
    {"高对比度红色滤镜", true, {120, 120, -10, -50, -50, 120}},
    {"高对比度蓝色滤镜", true, {-50, -50, -50, 150, 150, 150}},
    {"黄色滤镜", true, {120, 110, 40, -30, 0, 70}},
    {"#G@L000000", false, {}},
    {"自定义", false, {}},
}};

frmGreyMk3::~frmGreyMk3() = default;

frmGreyMk3::frmGreyMk3() : ParamSliders("frmGreyMk3") {
  // The title, the weights and the tint's limits come from 黑白Mk3's row.
  Rows frame = FrameRows(664, 4);
  // Each weight row i sits at y = 24 + 46i (row 5 at 254) and is shifted 364 px right. Its
  // debounce timer is stopped so nothing previews until a value changes.
  Rows weights;
  for (int16_t i = 0; i < 6; ++i) {
    const int32_t y = 24 + kWeightRowStep * i;
    const Rows row = mDialogSteps::TimersStopped(mDialogSteps::Shifted(ParameterRow(i, y), kWeightsX, 0));
    weights.push_back(Row("lblColor", lblColor, i, px(kWeightsX + 8, y + 4), NameCaption(i, framedesign::kBlueLabel)));
    weights.push_back(Row("shpColor", shpColor, i, px(kWeightsX + 40, y + 5, 10, 10),
                          std::string("FillStyle = 0  BorderColor = &H707070  FillColor = ") + kWeightChips[i]));
    weights.insert(weights.end(), row.begin(), row.end());
    weights.push_back(Row("lblPercent", lblPercent, i, px(kWeightsX + 144, y + 4), UnitCaption(i, framedesign::kGreyUnit)));
  }
  // Appended to every tint control so the panel starts disabled, matching chkHSL's Value = 0.
  // chkHSL_Click enables them.
  const std::string off = "  Enabled = False";
  // The tint sliders' and boxes' limits and start.
  auto slider = [&](int16_t i) {
    // Shown(6) and Shown(7) give the hue and saturation parameters' limits and start values.
    const mOperations::Param& p = Shown(i);
    return SliderDesign(p.min, p.max, p.start) + off;
  };
  auto box = [&](int16_t i) {
    const mOperations::Param& p = Shown(i);
    return std::string(kTextBox) + "Min = " + std::to_string(p.min) + "  Max = " + std::to_string(p.max) +
           "  Text = \"" + std::to_string(p.start) + "\"" + off;
  };
  Rows tint = {
      Row("tabTint", tabTint, px(8, 296, 348, 98), ""),
      Row("chkHSL", chkHSL, px(10, 8, 48, 18), R"(Caption = "色调"  Value = 0)").In(tabTint),
      Row("lblH", lblH, px(10, 34), NameCaption(6, framedesign::kBlueLabel) + off).In(tabTint),
      Row("shpH", shpH, px(55, 31, 229, 9), "BorderColor = &H707070").In(tabTint),
      Row("picH", picH, px(56, 32, 227, 7), kStripPicture).In(tabTint),
      Row("qmsH", qmsH, px(56, 44, 227, 8), slider(6)).In(tabTint),
      Row("txtStyle", txtStyle, 6, px(290, 30, 30, 20), box(6)).In(tabTint),
      Row("btnNumberH", btnNumberH, 0, px(320, 30, 12, 20), framedesign::kPictureButton + off).In(tabTint),
      Row("btnNumberH", btnNumberH, 1, px(332, 30, 12, 20), framedesign::kPictureButton + off).In(tabTint),
      Row("lblS", lblS, px(10, 68), NameCaption(7, framedesign::kBlueLabel) + off).In(tabTint),
      Row("shpS", shpS, px(55, 65, 229, 9), "BorderColor = &H707070").In(tabTint),
      Row("picS", picS, px(56, 66, 227, 7), kStripPicture).In(tabTint),
      Row("qmsS", qmsS, px(56, 78, 227, 8), slider(7)).In(tabTint),
      Row("txtStyle", txtStyle, 7, px(290, 64, 30, 20), box(7)).In(tabTint),
      Row("btnNumberS", btnNumberS, 0, px(320, 64, 12, 20), framedesign::kPictureButton + off).In(tabTint),
      Row("btnNumberS", btnNumberS, 1, px(332, 64, 12, 20), framedesign::kPictureButton + off).In(tabTint),
      Row("tmrFilter", tmrFilter, 6, px(0, 0), "Interval = 200  Enabled = False"),
      Row("tmrFilter", tmrFilter, 7, px(0, 0), "Interval = 200  Enabled = False"),
  };
  Layout(px(664, 428),
         Join({
             frame,
             {Row("lblPreset", lblPreset, px(8, 268), std::string(framedesign::kBlueLabel) + R"(Caption = "预设")"),
              Row("cmbChanel", cmbChanel, px(44, 264, 180, 200), "Style = 2")},
             tint,
             weights,
         }));
  // Weight slider events go through the local wrappers rather than straight to the frame, so that
  // Loading and MarkCustom are honoured.
  qmsStyle.Events.ValueChange = [this](int16_t i) { Weight_ValueChange(i); };
  qmsStyle.Events.ValueChangeDone = [this](int16_t i) { Weight_ValueChangeDone(i); };
  qmsH.Events.ValueChange = [this] { qmsH_ValueChange(); };
  qmsS.Events.ValueChange = [this] { qmsS_ValueChange(); };
  qmsH.Events.ValueChangeDone = [this] { qmsStyle_ValueChangeDone(6); };
  qmsS.Events.ValueChangeDone = [this] { qmsStyle_ValueChangeDone(7); };
  tmrFilter.Events.Timer = [this](int16_t i) { Timer_Tick(i); };
  cmbChanel.Events.Click = [this] { cmbChanel_Click(); };
  chkHSL.Events.Click = [this] { chkHSL_Click(); };
  // Button 0 of each pair steps down one unit and button 1 steps up one. This matches the pictures
  // given in DialogLoad.
  btnNumberH.Events.Click = [this](int16_t j) { qmsH.Value(qmsH.Value() + (j == 0 ? -1 : 1)); };
  btnNumberS.Events.Click = [this](int16_t j) { qmsS.Value(qmsS.Value() + (j == 0 ? -1 : 1)); };
  cmdReset.Events.Click = [this] { Reset_Click(); };
  // The caption bar takes the controls in when the form shows: the list's
  // parent is known from then on.
  Events.Activate = [this] {
    // Activate can fire on every re-activation, so the flag keeps the combo from being hooked
    // twice.
    if (comboHooked_) return;
    comboHooked_ = true;
    combo_.HookCombo(cmbChanel.hWnd());
  };
  Events.Unload = [this](int16_t& Cancel) {
    // Clearing the flag lets the combo be hooked again if the form is shown once more.
    combo_.UnHookCombo();
    comboHooked_ = false;
    Form_Unload(Cancel);
  };
}

// ---- the sliders as the frame sees them -------------------------------------------

int32_t frmGreyMk3::SliderValue(int16_t i) { return i >= 6 ? Tint(i).Value() : ParamSliders::SliderValue(i); }
// Indices 6 and 7 go to the tint sliders through Tint. Anything lower falls through to the frame's
// own weight sliders.
void frmGreyMk3::SliderValue(int16_t i, int32_t v) {
  if (i >= 6) Tint(i).Value(v);
  else ParamSliders::SliderValue(i, v);
}
int32_t frmGreyMk3::SliderMin(int16_t i) { return i >= 6 ? Tint(i).Min() : ParamSliders::SliderMin(i); }
int32_t frmGreyMk3::SliderMax(int16_t i) { return i >= 6 ? Tint(i).Max() : ParamSliders::SliderMax(i); }
// For the tint sliders this is one below the slider's minimum, a value no slider position can
// take.
int32_t frmGreyMk3::SliderOutside(int16_t i) { return i >= 6 ? Tint(i).Min() - 1 : ParamSliders::SliderOutside(i); }

// ---- load and initialisation -------------------------------------------------------

void frmGreyMk3::DialogLoad() {
  cmbChanel.Clear();
  for (const Preset& p : kPresets) cmbChanel.AddItem(p.text);
  // With wParam -1, CB_SETITEMHEIGHT sets the height of the combo's selection field.
  SendMessage(cmbChanel.hWnd(), CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), 15);
  for (QButtonXP& b : btnNumberH) b.Picture(b.Index() ? mFramePictures::StepUpPicture() : mFramePictures::StepDownPicture());
  for (QButtonXP& b : btnNumberS) b.Picture(b.Index() ? mFramePictures::StepUpPicture() : mFramePictures::StepDownPicture());
  for (QButtonXP& b : btnNumberH) b.TakesEnter(false);
  for (QButtonXP& b : btnNumberS) b.TakesEnter(false);
  // No row has been chosen yet, so the first separator check treats any move as going down.
  LastPresetRow = -1;
  DrawHueStrip();
}

void frmGreyMk3::ReadInputs() {
  // c is 0x00BBGGRR: the low byte is red, then green, then blue. Without ForeColor the tint starts
  // from black.
  const uint32_t c = ForeColor ? ForeColor() : 0;
  float h = 0, s = 0, l = 0;
  colour_.qRGBtoHLS(static_cast<uint8_t>(c & 0xFF), static_cast<uint8_t>((c >> 8) & 0xFF),
                    static_cast<uint8_t>((c >> 16) & 0xFF), h, s, l);
  OpeningHue = h;
  OpeningSaturation = s;
}

void frmGreyMk3::TintSliders() {
  // Hue comes back in sextants (-1..5) and maps onto 0..360. For example h = 1 gives (1 + 1) * 60
  // = 120. Saturation 0..1 maps onto 0..100.
  qmsH.Value(CLng((static_cast<double>(OpeningHue) + 1) * 60));
  qmsS.Value(CLng(static_cast<double>(OpeningSaturation) * 100));
  // Called explicitly so the saturation strip and the text box follow even when the value did not
  // change.
  qmsH_ValueChange();
}

// Inside the frame's Loading: the tint from the foreground colour, then "无"
// (whose selection previews); armed for "自定义" afterwards.
void frmGreyMk3::Defaults() {
  // Disarmed while the defaults are set, so none of the value changes below jumps the list to
  // "自定义".
  CustomArmed = false;
  chkHSL.Value(0);
  TintSliders();
  cmbChanel.ListIndex(0);
  CustomArmed = true;
}

void frmGreyMk3::Reset_Click() {
  mDialogSteps::ShowFitStep(*this);
  // Loading keeps the tint slider changes from previewing on their own.
  Loading = true;
  CustomArmed = false;
  TintSliders();
  // Only set when it differs. The explicit cmbChanel_Click below applies the "无" weights and
  // previews either way, after Loading and CustomArmed are restored.
  if (cmbChanel.ListIndex() != 0) cmbChanel.ListIndex(0);
  Loading = false;
  CustomArmed = true;
  cmbChanel_Click();
}

// ---- preview and OK --------------------------------------------------------------

// The tint flag: the one value of the row no slider shows.
Variant frmGreyMk3::OtherValue(size_t) { return Variant(chkHSL.Value() == 1); }

// ---- the list --------------------------------------------------------------------

void frmGreyMk3::cmbChanel_Click() {
  const int32_t r = cmbChanel.ListIndex();
  // Rows 1 and 12 carry no weights. When LastPresetRow is at or below the clicked row, the
  // selection moves up, otherwise down. For example, moving up from 2 lands on 0, and moving down
  // from 0 lands on 2.
  if (r == 1 || r == 12) {
    // Over a separator in the direction the user moved.
    cmbChanel.ListIndex(LastPresetRow >= r ? r - 1 : r + 1);
  } else if (r >= 0 && r < 13) {
    // Loading keeps each of the six slider changes, and the chkHSL reset, from previewing
    // separately; the single Preview below covers them all.
    Loading = true;
    const Preset& p = kPresets[static_cast<size_t>(r)];
    for (int16_t i = 0; i < 6; ++i) qmsStyle(i).Value(p.weights[static_cast<size_t>(i)]);
    chkHSL.Value(0);
    Preview();
    Loading = false;
  }
  // Recorded after any redirect, so the next separator check compares against the row actually
  // shown. Row 13 is only recorded.
  LastPresetRow = cmbChanel.ListIndex();
}

void frmGreyMk3::MarkCustom() {
  // Row 13 is "自定义". Because it is outside 0..12, cmbChanel_Click does not reload weights for it.
  if (CustomArmed) cmbChanel.ListIndex(13);
}

void frmGreyMk3::chkHSL_Click() {
  const bool on = chkHSL.Value() == 1;
  // Enabling follows the box even while Loading, so presets that clear the box also disable the
  // tint controls.
  for (Control* c : std::initializer_list<Control*>{&lblH, &qmsH, &txtStyle(6), &btnNumberH(0), &btnNumberH(1), &lblS,
                                                    &qmsS, &txtStyle(7), &btnNumberS(0), &btnNumberS(1)})
    c->Enabled(on);
  if (Loading) return;
  MarkCustom();
  Preview();
}

// ---- sliders and timers ----------------------------------------------------------

void frmGreyMk3::Weight_ValueChange(int16_t i) {
  if (Loading) {
    // While Loading only the text follows, and only when the box has no focus, so typing is not
    // overwritten.
    if (!TextFocus[static_cast<size_t>(i)]) txtStyle(i).Text(std::to_string(qmsStyle(i).Value()));
    return;
  }
  qmsStyle_ValueChange(i);
}

void frmGreyMk3::Weight_ValueChangeDone(int16_t i) {
  qmsStyle_ValueChangeDone(i);
  // Values set by presets or Reset (under Loading) do not count as user edits.
  if (!Loading) MarkCustom();
}

void frmGreyMk3::qmsH_ValueChange() {
  // Redrawn on every hue change, including during loading.
  DrawSaturationStrip();
  if (!TextFocus[6]) txtStyle(6).Text(std::to_string(qmsH.Value()));
  if (Loading) return;
  qmsStyle_ValueChange(6);
}

void frmGreyMk3::qmsS_ValueChange() {
  if (!TextFocus[7]) txtStyle(7).Text(std::to_string(qmsS.Value()));
  if (Loading) return;
  qmsStyle_ValueChange(7);
}

void frmGreyMk3::Timer_Tick(int16_t i) {
  const size_t k = static_cast<size_t>(i);
  // The comparison is taken before tmrFilter_Timer(i) runs. A tick whose slider still holds
  // LastValue[k] marks the list custom.
  const bool previews = k < LastValue.size() && SliderValue(i) == LastValue[k];
  tmrFilter_Timer(i);
  if (previews) MarkCustom();
}

// ---- the strips ------------------------------------------------------------------

uint32_t frmGreyMk3::StripColour(float h, float s) {
  uint8_t r = 0, g = 0, b = 0;
  colour_.qHLStoRGB(h, s, 0.5f, r, g, b);
  // Packs the result as 0x00BBGGRR, the order CreateSolidBrush takes.
  return static_cast<uint32_t>(r) | static_cast<uint32_t>(g) << 8 | static_cast<uint32_t>(b) << 16;
}

void frmGreyMk3::FillBand(PictureBox& pic, double x1, double x2, uint32_t colour) {
  // The right edge is rounded and widened by one pixel because FillRect excludes it. This way
  // neighbouring fractional bands overlap instead of leaving gaps. Height 7 matches the strip
  // pictures.
  const RECT r{static_cast<LONG>(std::nearbyint(x1)), 0, static_cast<LONG>(std::nearbyint(x2)) + 1, 7};
  HBRUSH b = CreateSolidBrush(colour);
  FillRect(pic.hDC(), &r, b);
  DeleteObject(b);
}

void frmGreyMk3::DrawHueStrip() {
  // a runs 0..360 in steps of 2, giving hue a / 60 - 1 in sextants and x = 0.625a. The last band,
  // a = 360, covers x 225..227, the strip's full 227 px.
  for (int32_t a = 0; a <= 360; a += 2)
    FillBand(picH, 0.625 * a, 0.625 * a + 2, StripColour(static_cast<float>(a / 60.0 - 1), 1.0f));
  picH.Refresh();
}

void frmGreyMk3::DrawSaturationStrip() {
  const float h = static_cast<float>(qmsH.Value() / 60.0 - 1);
  // 101 bands of saturation i / 100, each 2.25 px wide, so i = 100 starts at x 225.
  for (int32_t i = 0; i <= 100; ++i) FillBand(picS, 2.25 * i, 2.25 * i + 2.25, StripColour(h, static_cast<float>(i / 100.0)));
  picS.Refresh();
}
