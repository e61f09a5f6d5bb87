/*
 * Implements the parameter dialog frame. The row helpers build the layout from the operation entry
 * found for the preview filter (op_). Open loads the dialog and gives the preview the document
 * image; the preview's SetDIBFinish handler then builds the zoom steps, writes the defaults and
 * renders once. Slider moves, typing and step buttons all go through SliderValue, and a render
 * follows ValueChangeDone or a 200 ms timer once the value stops changing. OK hides the dialog,
 * applies the same values to the document through the main engine, then unloads.
 */
#include "dialogs/effects/frame/ParamDialog.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "Controls/shared/MdlMain.h"
#include "canvas/mOperations.h"
#include "canvas/preview_filters.h"
#include "canvas/qCanvas.h"
#include "dialogs/effects/frame/FrameDesign.h"
#include "dialogs/effects/frame/mFramePictures.h"
#include "platform/base/vbmath.h"
#include "platform/runtime/system.h"

using namespace plat;
using namespace plat::rt;

namespace {

using framedesign::kPictureButton;
const char* const kTextBox = R"(Alignment = 2  IsNumText = True  FixNumber = True  MaxLength = 0
                                Font = Font(Name = "宋体", Size = Currency(9), Charset = 134)  )";

std::string Px(int32_t v) { return std::to_string(v); }

}  // namespace

ParamDialog::ParamDialog(const char* name, std::string_view design)
    : Form(name, std::string(framedesign::kDialogLook) + std::string(design)) {
  Events.Load = [this] { Form_Load(); };
  Events.Unload = [this](int16_t& Cancel) { Form_Unload(Cancel); };
  qCanvasSimple1.Events.SetDIBFinish = [this] { qCanvasSimple1_SetDIBFinish(); };
  cmdOK.Events.Click = [this] { cmdOK_Click(); };
  cmdCancel.Events.Click = [this] { cmdCancel_Click(); };
  cmdReset.Events.Click = [this] { cmdReset_Click(); };
  cmdZoomIn.Events.Click = [this] { cmdZoomIn_Click(); };
  cmdZoomOut.Events.Click = [this] { cmdZoomOut_Click(); };
  btnNumber.Events.Click = [this](int16_t j) { btnNumber_Click(j); };
  tmrFilter.Events.Timer = [this](int16_t i) { tmrFilter_Timer(i); };
  txtStyle.Events.Change = [this](int16_t i) { txtStyle_Change(i); };
}

// ---------------------------------------------------------------- rows

ParamDialog::Rows ParamDialog::FrameRows(int32_t width, int32_t filter, int32_t previewHeight) {
  // A missing operation or title gives an empty caption; the overload looks the filter up again to
  // set op_.
  const mOperations::Operation* op = mOperations::Find(filter);
  return FrameRows(width, op && op->title ? op->title : "", filter, previewHeight);
}

ParamDialog::Rows ParamDialog::FrameRows(int32_t width, const std::string& title, int32_t filter,
                                         int32_t previewHeight) {
  // op_ comes from the last FrameRows call, and Shown, ParameterRow and the caption helpers read
  // it, so the frame's rows must be built before the slider rows; a braced list in Join evaluates
  // its parts in order.
  op_ = mOperations::Find(filter);
  // With the default preview height 210 the zoom controls stand at 24 + 210 + 6 = 240.
  const int32_t zy = 24 + previewHeight + 6;
  return {
      Row("QHead1", QHead1, px(0, 0, width, 24), R"(Caption = ")" + title + R"("  ScanLine = True  TabStop = False)"),
      Row("Label3", Label3, px(8, 8), R"(Caption = "预览"  AutoSize = True  BackStyle = 0  ForeColor = &HF01010)"),
      Row("qCanvasSimple1", qCanvasSimple1, px(8, 24, 280, previewHeight),
          "EnableFilter = True  Filter = " + Px(filter) + "  TabStop = False"),
      Row("shpStyle", shpStyle, px(7, 23, 282, previewHeight + 2), "BorderColor = &H707070"),
      Row("cmdOK", cmdOK, px(300, 24, 56, 24), std::string(kPictureButton) + "Default = True"),
      Row("cmdCancel", cmdCancel, px(300, 56, 56, 24), std::string(kPictureButton) + "Cancel = True"),
      Row("cmdReset", cmdReset, px(300, 96, 56, 24), kPictureButton),
      Row("cmdZoomOut", cmdZoomOut, px(80, zy, 16, 16), kPictureButton),
      Row("lblZoom", lblZoom, px(96, zy + 2, 104, 12), R"(Caption = "100%"  Alignment = 2  BackStyle = 0)"),
      Row("cmdZoomIn", cmdZoomIn, px(200, zy, 16, 16), kPictureButton),
  };
}

const mOperations::Param& ParamDialog::Shown(int16_t i) const {
  const mOperations::Param* p = op_ ? op_->Shown(i) : nullptr;
  // A slider with no shown value is a layout mistake, raised while the dialog is being
  // constructed.
  if (!p) throw std::logic_error("no value of the dialog's operation shows on slider " + std::to_string(i));
  return *p;
}

int32_t ParamDialog::ShownCount() const { return op_ ? op_->ShownCount() : 0; }

const mOperations::Param& ParamDialog::OperationValue(size_t k) const {
  if (!op_ || k >= op_->count) throw std::logic_error("the dialog's operation has no value " + std::to_string(k));
  return op_->values[k];
}

Row ParamDialog::SliderRow(int16_t i, Place, std::string_view) {
  // Only ParamSliders supplies a slider; the base frame refuses any request.
  throw std::logic_error("the dialog lays out no slider " + std::to_string(i));
}

ParamDialog::Rows ParamDialog::SliderRows(int16_t i, int32_t y, const char* nameLabel, Label& name,
                                          const char* unitLabel, Label& unit, std::string_view look,
                                          std::string_view unitLook) {
  Rows rows = ParameterRow(i, y);
  // The name label goes first and the unit last: name, text box, two step buttons, slider, timer,
  // unit.
  rows.insert(rows.begin(), Row(nameLabel, name, px(8, y + 4), NameCaption(i, look)));
  rows.push_back(Row(unitLabel, unit, px(144, y + 4), UnitCaption(i, unitLook)));
  return rows;
}

ParamDialog::Rows ParamDialog::ParameterRow(int16_t i, int32_t y) {
  const mOperations::Param& p = Shown(i);
  return ParameterRow(i, y,
                      "Min = " + std::to_string(p.min) + "  Max = " + std::to_string(p.max) + "  Text = \"" +
                          std::to_string(p.start) + "\"",
                      SliderDesign(p.min, p.max, p.start));
}

std::string ParamDialog::SliderDesign(int32_t min, int32_t max, int32_t start) const {
  return ::SliderDesign(static_cast<const QMacSliderNormal*>(nullptr), min, max, start);
}

std::string ParamDialog::NameCaption(int16_t i, std::string_view look) const {
  const char* name = Shown(i).name;
  return std::string(look) + "Caption = \"" + (name ? name : "") + "\"";
}

std::string ParamDialog::UnitCaption(int16_t i, std::string_view look) const {
  const char* unit = Shown(i).unit;
  return std::string(look) + "Caption = \"" + (unit ? unit : "") + "\"";
}

ParamDialog::Rows ParamDialog::ChannelRows(ControlArray<Label>& names, ControlArray<Label>* units) {
  const char* colours[] = {"&H0000FF", "&H00A000", "&HFF0000"};
  Rows rows;
  for (int16_t i = 0; i < 3; ++i) {
    // Rows stand at 262, 312 and 362, 50 pixels apart.
    const int32_t y = 262 + 50 * i;
    rows.push_back(Row("lblColor", names, i, px(8, y + 4),
                       NameCaption(i, framedesign::kLabel) + "  ForeColor = " + colours[i]));
    for (Row& r : ParameterRow(i, y)) rows.push_back(std::move(r));
    // Unit labels are added only when the caller passes an array for them.
    if (units) rows.push_back(Row("lblPercent", *units, i, px(144, y + 4), UnitCaption(i, framedesign::kGreyUnit)));
  }
  return rows;
}

// Step buttons take indices 2i and 2i + 1; for slider 1 those are 2 and 3, matching
// btnNumber_Click's j / 2.
ParamDialog::Rows ParamDialog::ParameterRow(int16_t i, int32_t y, std::string_view textBox, std::string_view slider) {
  return {
      Row("txtStyle", txtStyle, i, px(70, y, 45, 20), std::string(kTextBox) + std::string(textBox)),
      Row("btnNumber", btnNumber, static_cast<int16_t>(2 * i), px(115, y, 12, 20), kPictureButton),
      Row("btnNumber", btnNumber, static_cast<int16_t>(2 * i + 1), px(127, y, 12, 20), kPictureButton),
      SliderRow(i, px(8, y + 26, 280, 10), slider),
      Row("tmrFilter", tmrFilter, i, px(0, 0), "Interval = 200  Enabled = True"),
  };
}

ParamDialog::Rows ParamDialog::Join(std::initializer_list<Rows> parts) {
  Rows all;
  // Concatenates the parts in their order, copying every row.
  for (const Rows& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// ---------------------------------------------------------------- zoom steps

std::vector<float> ParamDialog::ZoomStepsFor(float fit) {
  // Tracing fit 0.5: after 8..1 it adds about 0.8, 0.6 and 0.4, stops because 0.5 is not below
  // 0.4, and replaces 0.4 by 0.5, giving 11 steps and a ZoomUBound of 3.
  std::vector<float> steps = {8, 7, 6, 5, 4, 3, 2, 1};
  // Each new step is the last minus 0.2, worked out in double and kept in single.
  while (fit < steps.back()) steps.push_back(static_cast<float>(static_cast<double>(steps.back()) - 0.2));
  steps.back() = fit;
  return steps;
}

std::string ParamDialog::ZoomText(float step) {
  // A step of 0.5 shows "50%"; a single-precision step just above 0.6 still truncates to "60%".
  return std::to_string(static_cast<int64_t>(std::trunc(static_cast<double>(step) * 100))) + "%";
}

void ParamDialog::ShowStep(bool writeScale) {
  // Index -7 is ZoomSteps[0] = 8, the largest, where zoom in stops; zoom out stops at ZoomUBound,
  // the last step (the fit).
  cmdZoomIn.Enabled(ZoomIndex > -7);
  cmdZoomOut.Enabled(ZoomIndex < ZoomUBound());
  lblZoom.Caption(ZoomText(ZoomStep()));
  if (writeScale) qCanvasSimple1.ZoomScale(ZoomStep());
}

// ---------------------------------------------------------------- opening

void ParamDialog::Open(Form& mainWindow, qCanvas& canvas) {
  mainWindow_ = &mainWindow;
  canvas_ = &canvas;
  rt::Load(*this);
  // The preview's SetDIBFinish handler does the rest of the setup once the image is in place.
  qCanvasSimple1.SetDIB(*canvas.uc_DIB, canvas.uc_DIBFilter.get());
  Show(1);
}

void ParamDialog::Form_Load() {
  // One timer per parameter row, so TextFocus and LastValue are indexed like the sliders.
  const int16_t n = tmrFilter.Count();
  Loading = false;
  TextFocus.assign(static_cast<size_t>(n), false);
  LastValue.assign(static_cast<size_t>(n), 0);
  FitScale = 0;
  // Until the preview reports its fit there is one step; index -7 selects it and ZoomUBound is
  // also -7.
  ZoomSteps = {1};
  ZoomIndex = -7;
  cmdOK.Picture(mFramePictures::OkPicture());
  cmdCancel.Picture(mFramePictures::CancelPicture());
  cmdReset.Picture(mFramePictures::ResetPicture());
  cmdZoomOut.Picture(mFramePictures::ZoomOutPicture());
  cmdZoomIn.Picture(mFramePictures::ZoomInPicture());
  for (QButtonXP& b : btnNumber) {
    b.Picture(b.Index() % 2 ? mFramePictures::StepUpPicture() : mFramePictures::StepDownPicture());
    b.TakesEnter(false);
  }
  for (QMacTextBox& t : txtStyle) {
    const int16_t i = t.Index();
    // The index is captured by value so each box flags only its own slot.
    t.txtMain.Events.GotFocus = [this, i] { TextFocus[static_cast<size_t>(i)] = true; };
    t.txtMain.Events.LostFocus = [this, i] { TextFocus[static_cast<size_t>(i)] = false; };
  }
  if (ReportsAcceptance()) MdlMain::DialogAccepted = false;
  DialogLoad();
}

void ParamDialog::qCanvasSimple1_SetDIBFinish() {
  FitScale = qCanvasSimple1.ZoomScale();
  ZoomSteps = ZoomStepsFor(FitScale);
  // Opening starts at the fit step, the last.
  ZoomIndex = ZoomUBound();
  // The preview already shows the fit scale, so nothing is written back.
  ShowStep(false);
  // Inputs are read before the defaults so Defaults can use them.
  ReadInputs();
  WriteDefaults();
  Preview();
  // The main window is disabled only after the first render, and only for dialogs that ask for it.
  if (DisablesMainWindow() && mainWindow_) mainWindow_->Enabled(false);
}

void ParamDialog::WriteDefaults() {
  // Loading makes the slider and click handlers skip their renders; each caller renders once
  // afterwards.
  Loading = true;
  Defaults();
  Loading = false;
}

void ParamDialog::Preview() { qCanvasSimple1.SetFilter(PreviewValues()); }

// ---------------------------------------------------------------- the operation's values

void ParamDialog::Defaults() {
  if (!op_) return;
  // Slider i gets the start of its shown value, i counting up from 0 until no further value is
  // shown.
  for (int16_t i = 0; const mOperations::Param* p = op_->Shown(i); ++i) SliderValue(i, p->start);
}

std::vector<Variant> ParamDialog::PreviewValues() {
  std::vector<Variant> list;
  if (!op_) return list;
  for (size_t k = 0; k < op_->count; ++k) {
    const mOperations::Param& p = op_->values[k];
    // A negative row means no slider shows value k; plain values pass the slider's integer, others
    // go through the value's own conversion.
    const int32_t row = p.ShownAt(k);
    if (row < 0) list.push_back(OtherValue(k));
    else if (p.Plain()) list.emplace_back(SliderValue(static_cast<int16_t>(row)));
    else list.emplace_back(p.Of(SliderValue(static_cast<int16_t>(row))));
  }
  return list;
}

Variant ParamDialog::OtherValue(size_t) { return Variant(); }

void ParamDialog::Apply(cDIB& image, cDIBFilter& engine) {
  // The document gets the preview's current filter with the same value list the preview last used.
  ApplyPreviewFilter(qCanvasSimple1.Filter(), PreviewValues(), engine, image);
}

// ---------------------------------------------------------------- zoom and reset

void ParamDialog::cmdZoomIn_Click() {
  // A lower index is a larger step, so zooming in moves toward -7.
  ZoomIndex -= 1;
  ShowStep(true);
}

void ParamDialog::cmdZoomOut_Click() {
  ZoomIndex += 1;
  ShowStep(true);
}

void ParamDialog::cmdReset_Click() {
  // Reset returns the zoom to the fit and the values to their defaults, then renders once.
  ZoomIndex = ZoomUBound();
  ShowStep(true);
  WriteDefaults();
  Preview();
}

// ---------------------------------------------------------------- sliders

bool ParamDialog::Typing(int16_t i) const {
  // An index outside the boxes counts as not typing.
  return i >= 0 && static_cast<size_t>(i) < TextFocus.size() && TextFocus[static_cast<size_t>(i)];
}

void ParamDialog::qmsStyle_ValueChange(int16_t i) {
  const size_t k = static_cast<size_t>(i);
  if (k >= LastValue.size()) return;
  // The box is not rewritten while the user types in it, so partial input stays.
  if (!Typing(i)) txtStyle(i).Text(std::to_string(SliderValue(i)));
  // Disabling and enabling again restarts the 200 ms countdown, so the timer fires only after the
  // last change.
  tmrFilter(i).Enabled(false);
  LastValue[k] = SliderValue(i);
  tmrFilter(i).Enabled(true);
}

void ParamDialog::qmsStyle_ValueChangeDone(int16_t i) {
  const size_t k = static_cast<size_t>(i);
  if (k >= LastValue.size()) return;
  if (!Typing(i)) txtStyle(i).Text(std::to_string(SliderValue(i)));
  if (Loading) return;
  // An unchanged value renders only if its timer is still pending, and the timer is then stopped;
  // a new value renders at once.
  if (SliderValue(i) == LastValue[k]) {
    if (tmrFilter(i).Enabled()) {
      Preview();
      tmrFilter(i).Enabled(false);
    }
  } else {
    Preview();
  }
  // Min - 1 on a normal slider is never a slider value, so no pending render matches afterwards.
  LastValue[k] = SliderOutside(i);
}

void ParamDialog::tmrFilter_Timer(int16_t i) {
  const size_t k = static_cast<size_t>(i);
  // The timer renders only if the slider still holds the value recorded at its last change.
  if (k < LastValue.size() && SliderValue(i) == LastValue[k]) {
    Preview();
    LastValue[k] = SliderOutside(i);
  }
  tmrFilter(i).Enabled(false);
}

void ParamDialog::txtStyle_Change(int16_t i) {
  if (!Typing(i)) return;
  // Clamped to the 32-bit range so the conversion to a long cannot overflow on a huge typed
  // number.
  const double v = std::clamp(mNumText::Value(txtStyle(i).Text()), -2147483648.0, 2147483647.0);
  SliderValue(i, CLng(v));
}

void ParamDialog::btnNumber_Click(int16_t j) {
  // j / 2 picks the slider; an odd j steps up, an even one down.
  const int16_t i = static_cast<int16_t>(j / 2);
  const int32_t v = SliderValue(i);
  // At the limit the step writes nothing, so nothing renders.
  if (j % 2 ? v >= SliderMax(i) : v <= SliderMin(i)) return;
  SliderValue(i, v + (j % 2 ? 1 : -1));
}

// ---------------------------------------------------------------- closing

void ParamDialog::cmdOK_Click() {
  // The dialog is hidden and pending events run before the apply, which can take long on the full
  // image.
  Hide();
  DoEvents();
  // Without a canvas, image or engine nothing is applied, but the dialog still unloads.
  if (canvas_ && canvas_->uc_DIB && canvas_->uc_DIBFilter) Apply(*canvas_->uc_DIB, *canvas_->uc_DIBFilter);
  // Acceptance is set only after the apply.
  if (ReportsAcceptance()) MdlMain::DialogAccepted = true;
  rt::Unload(*this);
}

void ParamDialog::cmdCancel_Click() { rt::Unload(*this); }

void ParamDialog::Form_Unload(int16_t&) {
  // Enabled whether or not the initialisation disabled it.
  if (mainWindow_) mainWindow_->Enabled(true);
}
