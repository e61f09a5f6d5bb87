#include "dialogs/adjust/tonal/frmAdjustHSL.h"

#include <algorithm>

#include "Controls/shared/MdlMain.h"
#include "canvas/mEngine.h"
#include "canvas/preview_filters.h"
#include "dialogs/effects/frame/FrameDesign.h"
#include "image/cDIB.h"
#include "platform/gdi/gdi.h"

using namespace plat;
using namespace plat::rt;

namespace {
const char* const kRangeRows[] = {"全图",         "#CFF0000红色", "#CFFFF00黄色", "#C00FF00绿色",
                             "#C00FFFF青色", "#C0000FF蓝色", "#CFF00FF洋红"};
}  // namespace

frmAdjustHSL::frmAdjustHSL() : ParamSliders("frmAdjustHSL") {
  const char* hueText = R"(Min = -180  Max = 180  Text = "0")";
  const char* text = R"(Min = -100  Max = 100  Text = "0")";
  const char* strip = "BorderStyle = 0  ScaleMode = 3  AutoRedraw = True  TabStop = False";
  Layout(px(370, 515),
         Join({
             FrameRows(370, "色相饱和度", 13),
             {Row("lblEdit", lblEdit, px(8, 266), framedesign::BlueCaption("编辑")),
              Row("cmbChanel", cmbChanel, px(44, 262, 110, 200), "Style = 2  BackColor = &HF7F7F7"),
              Row("lblHue", lblHue, px(8, 296), framedesign::BlueCaption("色相"))},
             ParameterRow(0, 292, hueText, "Range = 180  Value = 0"),
             {Row("lblSaturation", lblSaturation, px(8, 346), framedesign::BlueCaption("饱和度"))},
             ParameterRow(1, 342, text, "Range = 100  Value = 0"),
             {Row("lblLightness", lblLightness, px(8, 396), framedesign::BlueCaption("明度"))},
             ParameterRow(2, 392, text, "Range = 100  Value = 0"),
             {Row("picHSL", picHSL, px(22, 444, kStripWidth, kStripHeight), strip),
              Row("picMyHSL", picMyHSL, px(22, 461, kStripWidth, kStripHeight), strip)},
         }));
  cmbChanel.Events.Click = [this] { cmbChanel_Click(); };
  Events.Activate = [this] { lists_.Hook(cmbChanel.hWnd()); };
  Events.Unload = [this](int16_t& Cancel) {
    Form_Unload(Cancel);
    lists_.Unhook();
  };
  qmsStyle.Events.ValueChange = [this](int16_t i) { Slider_ValueChange(i); };
}

int32_t frmAdjustHSL::SelectedRow() const { return std::clamp(cmbChanel.ListIndex(), 0, 6); }

bool frmAdjustHSL::RangesCarryValues() const {
  for (int32_t i = 0; i < 3; ++i)
    for (int32_t r = 1; r <= 6; ++r)
      if (HSLValues[static_cast<size_t>(r + 7 * i)] != 0) return true;
  return false;
}

std::vector<Variant> frmAdjustHSL::PreviewValues() { return Values(); }

// Hue in sextants, saturation and lightness as fractions.
std::vector<Variant> frmAdjustHSL::Values() const {
  std::vector<Variant> v;
  const int32_t rows = RangesCarryValues() ? 7 : 1;
  for (int32_t r = 0; r < rows; ++r) {
    v.emplace_back(HSLValues[static_cast<size_t>(r)] / 60.0);
    v.emplace_back(HSLValues[static_cast<size_t>(r + 7)] / 100.0);
    v.emplace_back(HSLValues[static_cast<size_t>(r + 14)] / 100.0);
  }
  return v;
}

// ---------------------------------------------------------------- strips

// The circle of hues from magenta (hue -1) at the left through red (0) at
// 42, yellow, green, cyan and blue back to magenta at 252: 181 boxes 2
// pixels wide every 1.4 pixels, fully saturated at half lightness.
void frmAdjustHSL::DrawReferenceStrip() {
  for (int32_t i = 0; i <= 360; i += 2) {
    const float h = MdlMain::WrapValue(static_cast<float>(i / 60.0 - 1), -1, 5);
    uint8_t r = 0, g = 0, b = 0;
    colour_.qHLStoRGB(h, 1, 0.5f, r, g, b);
    const float x = static_cast<float>(0.7 * i);
    picHSL.Line(x, 0, x + 2, static_cast<float>(kStripHeight), r | (g << 8) | (b << 16), 2);
  }
  picHSL.Refresh();
}

void frmAdjustHSL::RedrawAdjustedStrip() {
  cDIB row;
  if (!row.Create(kStripWidth, 1, 24, 0xFFFFFF)) return;
  BitBlt(row.hdc(), 0, 0, kStripWidth, 1, picHSL.hDC(), 0, 0, SRCCOPY);
  // The preview's member on a fresh engine: no process rectangle, the whole row.
  const mEngine::Ptr engine = mEngine::New();
  ApplyPreviewFilter(qCanvasSimple1.Filter(), Values(), *engine, row);
  row.Stretch(picMyHSL.hDC(), 0, 0, 0, 0, kStripWidth, 1, kStripWidth, kStripHeight);
  picMyHSL.Refresh();
}

// ---------------------------------------------------------------- load, defaults

void frmAdjustHSL::DialogLoad() {
  cmbChanel.Clear();
  for (const char* t : kRangeRows) cmbChanel.AddItem(t);
  RECT rc = cmbChanel.PixelRect();
  MoveWindow(cmbChanel.hWnd(), rc.left, rc.top, rc.right - rc.left, 200, TRUE);
  SendMessage(cmbChanel.hWnd(), CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), 15);
  cmbChanel.ListIndex(0);

  DrawReferenceStrip();
  BitBlt(picMyHSL.hDC(), 0, 0, kStripWidth, kStripHeight, picHSL.hDC(), 0, 0, SRCCOPY);
  picMyHSL.Refresh();

  HSLValues.fill(0);
  Active = false;
  cmbChanel.ListIndex(0);
  Active = true;
}

// At the preview's start and at Reset (inside Loading): every value 0, the
// sliders at 0, the whole image on show; the frame then previews once.
void frmAdjustHSL::Defaults() {
  HSLValues.fill(0);
  for (int16_t i = 0; i < 3; ++i) qmsStyle(i).Value(0);
  cmbChanel.ListIndex(0);
  Active = true;
}

// ---------------------------------------------------------------- range switch and sliders

// Loads the row's values into the sliders; stores nothing.
void frmAdjustHSL::cmbChanel_Click() {
  const size_t r = static_cast<size_t>(SelectedRow());
  Active = false;
  for (int16_t i = 0; i < 3; ++i) qmsStyle(i).Value(HSLValues[r + 7 * static_cast<size_t>(i)]);
  Active = true;
}

void frmAdjustHSL::Slider_ValueChange(int16_t i) {
  if (i < 0 || i > 2) return;
  if (!Active) {
    const size_t k = static_cast<size_t>(i);
    if (k >= TextFocus.size() || !TextFocus[k]) txtStyle(i).Text(std::to_string(qmsStyle(i).Value()));
    return;
  }
  qmsStyle_ValueChange(i);  // the box, the pending value, the debounce timer
  HSLValues[static_cast<size_t>(SelectedRow() + 7 * i)] = qmsStyle(i).Value();
  RedrawAdjustedStrip();
}
