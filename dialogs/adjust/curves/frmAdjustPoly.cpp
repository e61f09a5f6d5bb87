/*
 * Builds the curves dialog on the shared parameter-dialog frame and wires the curve editor's
 * events to the level boxes and the preview. While the editor is being edited, PolyMove and
 * PolyFocusChange write levels into the two boxes and PolyChange restarts the 200 ms timer, whose
 * tick previews once and stops the timer; PolyChangeDone previews at once. Text typed into a level
 * box is sent back to the editor only while the TextFocus flag is set, so the boxes' own updates
 * from the editor do not loop back. The Loading flag keeps previews off while defaults are
 * applied.
 */
#include "dialogs/adjust/curves/frmAdjustPoly.h"

#include <algorithm>
#include <cstring>

#include "dialogs/adjust/curves/CalcSpline.h"
#include "dialogs/adjust/curves/CurvePictures.h"
#include "dialogs/effects/frame/FrameDesign.h"
#include "image/cDIB.h"
#include "image/cGDIplus_Draw.h"
#include "platform/user/user.h"

using namespace plat;
using namespace plat::rt;

namespace {

const char* const kLevelBox = R"(Alignment = 2  IsNumText = True  FixNumber = True  MaxLength = 0  Min = 0  Max = 255
                                 Font = Font(Name = "宋体", Size = Currency(9), Charset = 134)  )";
const char* const kBar = "BorderStyle = 0  ScaleMode = 3  AutoRedraw = True  BackColor = &HFFFFFF  TabStop = False";

// The rows of the frame in the dialog's order, taken by name.
Row Take(const std::vector<Row>& rows, const char* name) {
  for (const Row& r : rows)
    if (r.name == name) return r;
  return rows.front();
}

}  // namespace

frmAdjustPoly::frmAdjustPoly() : ParamSliders("frmAdjustPoly") {
  const Rows frame = FrameRows(660, "调整曲线", 9, 290);
  Layout(px(660, 372),
         {
             Take(frame, "QHead1"),
             Take(frame, "Label3"),
             Take(frame, "qCanvasSimple1"),
             Row("qPolyPanel1", qPolyPanel1, px(386, 24, 262, 262), "ShowHist = True  SmallGridSize = True"),
             Row("Label10", Label10, px(366, 316), std::string(framedesign::kBlueLabel) + R"(Caption = "通道")"),
             Row("cmbChanel", cmbChanel, px(396, 312, 78, 200), "Style = 2"),
             Row("Label2", Label2, px(484, 316), std::string(framedesign::kBlueLabel) + R"(Caption = "输入:")"),
             Row("txtOutput", txtOutput, 0, px(514, 312, 40, 20), std::string(kLevelBox) + R"(Text = "0")"),
             Row("Label1", Label1, px(564, 316), std::string(framedesign::kBlueLabel) + R"(Caption = "输出:")"),
             Row("txtOutput", txtOutput, 1, px(594, 312, 40, 20), std::string(kLevelBox) + R"(Text = "255")"),
             Row("btnMode", btnMode, 0, px(300, 136, 26, 24), R"(Text = ""  ButtonStyle = 2  Mode = 2  Value = True)"),
             Row("btnMode", btnMode, 1, px(330, 136, 26, 24), R"(Text = ""  ButtonStyle = 2  Mode = 2)"),
             Row("tmrFilter", tmrFilter, 0, px(0, 0), "Interval = 200  Enabled = True"),
             Take(frame, "cmdOK"),
             Take(frame, "cmdCancel"),
             Take(frame, "cmdReset"),
             Take(frame, "cmdZoomOut"),
             Take(frame, "lblZoom"),
             Take(frame, "cmdZoomIn"),
             Row("picH", picH, px(366, 24, 17, 262), kBar),
             Row("picV", picV, px(386, 289, 262, 17), kBar),
             Row("picChange", picChange, px(0, 0, 4, 4), "Visible = False  BorderStyle = 0  TabStop = False").In(picV),
             Take(frame, "shpStyle"),
         });
  // The single timer and the reset are the dialog's own.
  tmrFilter.Events.Timer = [this](int16_t) { tmrFilter_Tick(); };
  Events.Activate = [this] { HookChannelList(); };
  // Unhooking the list and clearing the flag lets the next activation hook the list again.
  Events.Unload = [this](int16_t& Cancel) {
    m_OwnerDrawCombo.UnHookCombo();
    comboHooked_ = false;
    Form_Unload(Cancel);
  };
  cmdReset.Events.Click = [this] { Reset(); };
  cmbChanel.Events.Click = [this] { qPolyPanel1.Chanel(cmbChanel.ListIndex()); };
  btnMode.Events.Click = [this](int16_t i) { btnMode_Click(i); };
  txtOutput.Events.Change = [this](int16_t i) { txtOutput_Change(i); };
  qPolyPanel1.Events.PolyMove = [this](int16_t in, int16_t out) {
    // The flag is cleared before the boxes are written, so their Change handlers do not send the
    // shown levels back to the editor.
    TextFocus[0] = false;
    ShowLevels(in, out);
  };
  qPolyPanel1.Events.PolyChange = [this] {
    // Disabling and then re-enabling restarts the 200 ms countdown, so a burst of changes gives
    // one tick 200 ms after the last change.
    tmrFilter(0).Enabled(false);
    tmrFilter(0).Enabled(true);
  };
  qPolyPanel1.Events.PolyChangeDone = [this] {
    if (!Loading) Preview();
  };
  // A change of the selected point (or channel) reloads both boxes from the editor's selected
  // point.
  qPolyPanel1.Events.PolyFocusChange = [this](int16_t) {
    TextFocus[0] = false;
    ShowLevels(qPolyPanel1.InN(), qPolyPanel1.OutN());
  };
}

void frmAdjustPoly::ShowLevels(int32_t in, int32_t out) {
  txtOutput(0).Text(std::to_string(in));
  txtOutput(1).Text(std::to_string(out));
}

void frmAdjustPoly::DialogLoad() {
  // One focus flag serves both level boxes.
  for (QMacTextBox& t : txtOutput) {
    // Element 0 of TextFocus serves both boxes, so focus in either box lets its Change handler
    // reach the editor.
    t.txtMain.Events.GotFocus = [this] { TextFocus[0] = true; };
    t.txtMain.Events.LostFocus = [this] { TextFocus[0] = false; };
  }
  btnMode(0).Picture(CurvePictures::PointModePicture());
  btnMode(1).Picture(CurvePictures::FreehandPicture());
  DrawScaleBars();
  cmbChanel.Clear();
  for (const char* item : {"RGB", "#CFF0000红", "#C00FF00绿", "#C0000FF蓝"}) cmbChanel.AddItem(item);
  const RECT rc = cmbChanel.PixelRect();
  // A combo box's window height sets how tall its drop-down list is (200 here); CB_SETITEMHEIGHT
  // with -1 sets the height of the selection field to 15.
  MoveWindow(cmbChanel.hWnd(), rc.left, rc.top, rc.right - rc.left, 200, TRUE);
  SendMessage(cmbChanel.hWnd(), CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), 15);
  cmbChanel.ListIndex(0);
}

// The caption bar takes the controls in when the window shows, so the
// channel list's parent is known (and hooked) once the dialog is active.
void frmAdjustPoly::HookChannelList() {
  if (comboHooked_) return;
  comboHooked_ = true;
  m_OwnerDrawCombo.HookCombo(cmbChanel.hWnd());
  // Redraws the list so that the owner-drawn painting replaces what was drawn before the hook.
  InvalidateRect(cmbChanel.hWnd(), nullptr, TRUE);
}

// The output bar (white at the top) and the input bar (black at the left):
// a gradient at (2, 2) inside two grey outlines at (0, 0) and (1, 1).
void frmAdjustPoly::DrawScaleBars() {
  cGDIplus_Draw g;
  g.DrawWidth(1);
  // fill is the gradient's size and outer and inner are the two outlines' sizes. For picH the
  // gradient spans 13 x 260 from (2, 2), runs at 90 degrees from white to black, and the outlines
  // are 16 x 261 and 14 x 259.
  auto bar = [&](PictureBox& p, SIZE fill, SIZE outer, SIZE inner, float angle, uint32_t from, uint32_t to) {
    const HDC dc = p.hDC();
    g.BrushType(2);
    g.BrushAngle(angle);
    g.FillColor1(from);
    g.FillColor2(to);
    g.gDrawShape(dc, 2, 2, fill.cx, fill.cy, 0, 1);
    g.LineType(0);
    g.DrawColor1(cGDIplus_Draw::GdiRGB(112, 112, 112, 255));
    g.gDrawShape(dc, 0, 0, outer.cx, outer.cy, 0, 0);
    g.DrawColor1(cGDIplus_Draw::GdiRGB(120, 120, 120, 255));
    g.gDrawShape(dc, 1, 1, inner.cx, inner.cy, 0, 0);
    p.Refresh();
  };
  bar(picH, {13, 260}, {16, 261}, {14, 259}, 90, 0xFFFFFFFF, 0xFF000000);
  bar(picV, {260, 13}, {261, 16}, {259, 14}, 0, 0xFF000000, 0xFFFFFFFF);
}

// Inside Loading: the level boxes at "0" (the selected end point (0, 0)),
// point mode shown, the editor's backdrop redrawn and its curves reset.
void frmAdjustPoly::Defaults() {
  // The focus flag is cleared before the texts are set, so their Change events leave the editor's
  // point alone.
  TextFocus[0] = false;
  txtOutput(0).Enabled(true);
  txtOutput(0).Text("0");
  txtOutput(1).Enabled(true);
  txtOutput(1).Text("0");
  btnMode(0).Value(true);
  // Ini redraws the backdrop and resets all four curves, raising PolyChange and PolyChangeDone;
  // under Loading the PolyChangeDone handler skips the preview.
  qPolyPanel1.Ini();
}

void frmAdjustPoly::Reset() {
  // Zooms back to the last step, then resets as Defaults does. Loading is set so the editor's
  // change events do not preview part-way through, and one preview of the reset curves follows.
  ZoomIndex = ZoomUBound();
  ShowStep(true);
  Loading = true;
  TextFocus[0] = false;
  txtOutput(0).Enabled(true);
  txtOutput(0).Text("0");
  txtOutput(1).Enabled(true);
  txtOutput(1).Text("0");
  btnMode(0).Value(true);
  // Freehand mode is left before Ini, so Ini's redraw shows the points and their handles.
  qPolyPanel1.EditMode(false);
  qPolyPanel1.Ini();
  Loading = false;
  Preview();
}

void frmAdjustPoly::btnMode_Click(int16_t) {
  // Button 1 turns freehand mode on; the level boxes are enabled only in point mode (button 0).
  qPolyPanel1.EditMode(btnMode(1).Value());
  txtOutput(0).Enabled(btnMode(0).Value());
  txtOutput(1).Enabled(btnMode(0).Value());
}

void frmAdjustPoly::txtOutput_Change(int16_t Index) {
  // Only typing reaches the editor; text set by ShowLevels, Defaults or Reset arrives with the
  // flag cleared.
  if (!TextFocus[0]) return;
  // Clamping to the int16 range before the cast keeps the conversion defined, and the editor
  // clamps again to 0..255. For example, 300 stays 300 here and becomes 255 in InN, and 2.5 rounds
  // to 2.
  const double v = std::clamp(mNumText::Value(txtOutput(Index).Text()), -32768.0, 32767.0);
  const int16_t level = static_cast<int16_t>(RoundEven(v));
  if (Index == 0)
    qPolyPanel1.InN(level);
  else
    qPolyPanel1.OutN(level);
}

void frmAdjustPoly::tmrFilter_Tick() {
  if (!Loading) Preview();
  // One shot: the tick disables the timer, so it previews once per burst of changes.
  tmrFilter(0).Enabled(false);
}

// The four tables as copies: composite, red, green, blue.
std::vector<Variant> frmAdjustPoly::PreviewValues() {
  // Each table is 256 bytes, one output level per input level. The bytes are copied into each
  // Variant, so later edits do not change values already handed to the preview.
  auto copy = [](const uint8_t* p) { return Variant(Variant::Bytes(p, p + 256)); };
  return {copy(qPolyPanel1.PtrAll()), copy(qPolyPanel1.PtrR()), copy(qPolyPanel1.PtrG()), copy(qPolyPanel1.PtrB())};
}
