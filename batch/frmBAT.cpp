/*
 * A batch-processing window: a list of image files on the left, an ordered list of processing
 * steps on the right, and five hidden parameter panels that open over both. The constructor builds
 * every control from property text with positions in pixels, nests the contents of each panel with
 * In and wires the events. Choosing a filter in the menu stores its id in CurrentOperation.
 * Depending on the kind mBatchPanels::PanelOf returns, it then adds a step at once, asks for a
 * colour, or disables the lists and shows the matching panel. openPanel_, openOK_ and openCancel_
 * name that panel until OK, which turns its values into step text through
 * qFilterMenu::EnumToString_Variant, or Cancel closes it; Files and Steps read the two lists back
 * in order.
 */
#include "batch/frmBAT.h"

#include <algorithm>
#include <cmath>

#include "Controls/shared/CommDlgs.h"
#include "Controls/shared/MdlMain.h"
#include "dialogs/effects/frame/FrameDesign.h"
#include "dialogs/effects/frame/mFramePictures.h"
#include "platform/base/vbmath.h"

using namespace plat;
using namespace plat::rt;
using mBatchPanels::Kind;

namespace {

// Property texts appended after a caption. Each ends in two spaces so that strings joined with +
// stay separate properties.
const char* const kBlueLabel = R"(AutoSize = True  BackStyle = 0  ForeColor = &HF01010  )";
const char* const kGreyLabel = R"(AutoSize = True  BackStyle = 0  ForeColor = &H808080  )";
const char* const kTitle = R"(AutoSize = True  BackStyle = 0  ForeColor = &HFFFFFF
                              Font = Font(Name = "宋体", Size = Currency(9), Weight = 700)  )";
const char* const kNumberBox = R"(IsNumText = True  Alignment = 2  )";
const char* const kPanel = "Visible = False  ";

// Cap and Txt give a Caption or Text property with the same trailing separator, as in Cap("度") +
// kGreyLabel.
std::string Cap(const char* text) { return std::string("Caption = \"") + text + "\"  "; }
std::string Txt(const char* text) { return std::string("Text = \"") + text + "\"  "; }

// The filter of the open dialog: eight descriptions and patterns.
std::string ImageFilter() {
  // Each description and each pattern is followed by a NUL. += '\0' appends that character, so the
  // string keeps all sixteen NULs and ends in one.
  const char* pairs[][2] = {
      {"位图文件(*.BMP;*.RLE;*.DIB)", "*.BMP;*.RLE;*.DIB"},
      {"JPEG文件(*.JPG;*.JPEG;*.JPE)", "*.JPG;*.JPEG;*.JPE"},
      {"GIF文件(*.GIF)", "*.GIF"},
      {"PNG文件(*.PNG)", "*.PNG"},
      {"TGA文件(*.TGA)", "*.TGA"},
      {"TIFF文件(*.TIFF)", "*.TIFF"},
      {"PCX文件(*.PCX)", "*.PCX"},
      {"所有支持文件", "*.BMP;*.RLE;*.DIB;*.JPG;*.JPEG;*.JPE;*.GIF;*.PNG;*.TGA;*.TIFF;*.PCX"},
  };
  std::string f;
  for (auto& p : pairs) {
    f += p[0];
    f += '\0';
    f += p[1];
    f += '\0';
  }
  return f;
}

// Only spaces are trimmed: "  a b " gives "a b", and a string of spaces or "" gives "".
std::string Trim(const std::string& s) {
  const size_t a = s.find_first_not_of(' ');
  if (a == std::string::npos) return "";
  return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

// A place in pixels of the control's container: controls placed inside a
// user control (the caption bar, a panel) measure twips, those of the form
// its pixels.
void MovePx(Control& c, double x, double y, double w = -1, double h = -1) {
  // Coordinates are multiplied by 15 unless the container is a Canvas that is not a user control
  // and whose ScaleMode is 3; then they pass unchanged. With no container the factor stays 15.
  float k = 15;
  Control* box = c.Container();
  if (box && box->Kind() != ControlKind::UserControl)
    if (auto* cv = dynamic_cast<Canvas*>(box)) k = cv->ScaleMode() == 3 ? 1.0f : 15.0f;
  // A negative width means move only; otherwise the width and height are scaled by the same
  // factor.
  if (w < 0) c.Move(static_cast<float>(x * k), static_cast<float>(y * k));
  else c.Move(static_cast<float>(x * k), static_cast<float>(y * k), static_cast<float>(w * k), static_cast<float>(h * k));
}

int32_t WholeOf(const std::string& text) {
  // The value is clamped to the 32-bit range before CLng, so 3000000000 becomes 2147483647.
  return CLng(std::clamp(mNumText::Value(text), -2147483648.0, 2147483647.0));
}

}  // namespace

// The form and all its controls are laid out from property text. px(x, y, w, h) places a row in
// pixels, a number after the control picks an element of a control array, and In nests the control
// inside a panel or frame.
frmBAT::frmBAT()
    : Form("frmBAT", R"(BorderStyle = 0  ScaleMode = 3  BackColor = &HFFFFFF  StartUpPosition = 2  AutoRedraw = True
                        ShowInTaskbar = False  ControlBox = False  MinButton = False  MaxButton = False)") {
  // The same button properties serve the OK, Cancel and step buttons; their pictures are set in
  // Form_Load.
  const std::string ok = std::string(framedesign::kPictureButton);
  // Each list sits in a white inner frame placed 1 pixel inside a grey outer one. The list, 300
  // wide at -1, -1, overlaps the 298-wide inner frame. All five panels start hidden at 640, 8 and
  // are moved only when ShowPanel opens them.
  std::vector<Row> rows{
      Row("QHead1", QHead1, px(0, 0, 865, 24), R"(Caption = "批量处理"  ScanLine = True  TabStop = False)"),
      Row("Label1", Label1, px(8, 8), Cap("文件列表") + kBlueLabel),
      Row("picListFrameOut", picListFrameOut, px(8, 24, 300, 329), "BorderStyle = 0  BackColor = &HC0C0C0  TabStop = False"),
      Row("picListFrameIn", picListFrameIn, px(1, 1, 298, 327), "BorderStyle = 0  BackColor = &HFFFFFF  TabStop = False")
          .In(picListFrameOut),
      Row("lstFile", lstFile, px(-1, -1, 300, 314), "MultiSelect = 2  IntegralHeight = False  Visible = False")
          .In(picListFrameIn),
      Row("btnAdd", btnAdd, px(8, 360, 70, 22), Txt("添加文件")),
      Row("btnRemove", btnRemove, px(85, 360, 70, 22), Txt("移除文件")),
      Row("btnClear", btnClear, px(240, 360, 70, 22), Txt("清空列表")),
      Row("Label2", Label2, px(320, 8), Cap("处理步骤") + kBlueLabel),
      Row("picListFrameOut2", picListFrameOut2, px(320, 24, 300, 329),
          "BorderStyle = 0  BackColor = &HC0C0C0  TabStop = False"),
      Row("picListFrameIn2", picListFrameIn2, px(1, 1, 298, 327), "BorderStyle = 0  BackColor = &HFFFFFF  TabStop = False")
          .In(picListFrameOut2),
      Row("lstFilter", lstFilter, px(-1, -1, 300, 314), "IntegralHeight = False  Visible = False").In(picListFrameIn2),
      Row("btnFilterAdd", btnFilterAdd, px(320, 360, 43, 22), Txt("┼")),
      Row("btnFilterRemove", btnFilterRemove, px(368, 360, 43, 22), Txt("─")),
      Row("btnFilterUp", btnFilterUp, px(528, 360, 43, 22), Txt("↑")),
      Row("btnFilterDown", btnFilterDown, px(576, 360, 43, 22), Txt("↓")),
      Row("qFilterMenu1", qFilterMenu1, px(0, 0, 32, 32), "Visible = False"),

      Row("qtFilter1Radius", qtFilter1Radius, px(640, 8, 205, 120), kPanel),
      Row("lblFilterName1Radius", lblFilterName1Radius, px(20, 4), kTitle).In(qtFilter1Radius),
      Row("lblName1Radius", lblName1Radius, px(16, 28), Cap("角度") + kBlueLabel).In(qtFilter1Radius),
      Row("txtStyle1Radius", txtStyle1Radius, px(56, 24, 53, 20), std::string(kNumberBox) + R"(Min = 0  Max = 359  Text = "0")")
          .In(qtFilter1Radius),
      Row("Label10", Label10, px(112, 28), Cap("度") + kGreyLabel).In(qtFilter1Radius),
      Row("QMacRadius1Radius", QMacRadius1Radius, px(56, 50, 57, 57), "TabStop = False").In(qtFilter1Radius),
      Row("cmdOK1Radius", cmdOK1Radius, px(136, 24, 56, 24), ok).In(qtFilter1Radius),
      Row("cmdCancel1Radius", cmdCancel1Radius, px(136, 53, 56, 24), ok).In(qtFilter1Radius),

      Row("qtFilter2Text", qtFilter2Text, px(640, 8, 240, 160), kPanel),
      Row("lblFilterName2Text", lblFilterName2Text, px(20, 4), kTitle).In(qtFilter2Text),
      Row("lblName2Text", lblName2Text, 0, px(16, 28), Cap("宽") + kBlueLabel).In(qtFilter2Text),
      Row("txtStyle2Text", txtStyle2Text, 0, px(32, 24, 53, 20), std::string(kNumberBox) + R"(Min = 1  Max = 9999  Text = "1024")")
          .In(qtFilter2Text),
      Row("Label7", Label7, px(88, 28), Cap("像素") + kGreyLabel).In(qtFilter2Text),
      Row("lblName2Text", lblName2Text, 1, px(120, 28), Cap("高") + kBlueLabel).In(qtFilter2Text),
      Row("txtStyle2Text", txtStyle2Text, 1, px(136, 24, 61, 20), std::string(kNumberBox) + R"(Min = 1  Max = 9999  Text = "768")")
          .In(qtFilter2Text),
      Row("Label8", Label8, px(200, 28), Cap("像素") + kGreyLabel).In(qtFilter2Text),
      Row("cmdSize2Text", cmdSize2Text, px(16, 52, 209, 24), Txt("预设大小")).In(qtFilter2Text),
      Row("qSizeMenu2Text", qSizeMenu2Text, px(0, 0, 32, 32), "Visible = False").In(qtFilter2Text),
      Row("lblMode2Text", lblMode2Text, px(16, 80), Cap("定位") + kBlueLabel).In(qtFilter2Text),
      Row("NinePad2Text", NinePad2Text, px(48, 80, 72, 72), "").In(qtFilter2Text),
      Row("cmdOK2Text", cmdOK2Text, px(168, 100, 56, 24), ok).In(qtFilter2Text),
      Row("cmdCancel2Text", cmdCancel2Text, px(168, 128, 56, 24), ok).In(qtFilter2Text),

      Row("qtFilter3Chk", qtFilter3Chk, px(640, 8, 205, 88), kPanel),
      Row("lblFilterName3Chk", lblFilterName3Chk, px(20, 4), kTitle).In(qtFilter3Chk),
      Row("chkRGB", chkRGB, 0, px(16, 27, 97, 12), Cap("红色通道") + "ForeColor = &HFF  BackColor = &HFFFFFF").In(qtFilter3Chk),
      Row("chkRGB", chkRGB, 1, px(16, 45, 97, 12), Cap("绿色通道") + "ForeColor = &HFF00  BackColor = &HFFFFFF").In(qtFilter3Chk),
      Row("chkRGB", chkRGB, 2, px(16, 64, 97, 12), Cap("蓝色通道") + "ForeColor = &HFF0000  BackColor = &HFFFFFF").In(qtFilter3Chk),
      Row("cmdOK3Chk", cmdOK3Chk, px(136, 24, 56, 24), ok).In(qtFilter3Chk),
      Row("cmdCancel3Chk", cmdCancel3Chk, px(136, 53, 56, 24), ok).In(qtFilter3Chk),

      Row("qtFilter3Sld", qtFilter3Sld, px(640, 8, 240, 200), kPanel),
      Row("lblFilterName3Sld", lblFilterName3Sld, px(20, 4), kTitle).In(qtFilter3Sld),
  };
  // Three slider rows 48 pixels apart, with row i at y = 28 + 48i. The two step buttons of row i
  // are elements 2i and 2i + 1, which the Click handler and Form_Load both rely on.
  for (int16_t i = 0; i < 3; ++i) {
    const int32_t dy = 48 * i;
    rows.push_back(Row("lblName3SLd", lblName3SLd, i, px(16, 28 + dy), "AutoSize = True  BackStyle = 0").In(qtFilter3Sld));
    rows.push_back(Row("txtStyle3Sld", txtStyle3Sld, i, px(100, 24 + dy, 45, 20), kNumberBox).In(qtFilter3Sld));
    rows.push_back(Row("btnNumber3SLd", btnNumber3SLd, static_cast<int16_t>(2 * i), px(145, 24 + dy, 12, 20), ok)
                       .In(qtFilter3Sld));
    rows.push_back(Row("btnNumber3SLd", btnNumber3SLd, static_cast<int16_t>(2 * i + 1), px(157, 24 + dy, 12, 20), ok)
                       .In(qtFilter3Sld));
    rows.push_back(Row("lblPercent3Sld", lblPercent3Sld, i, px(176, 28 + dy),
                       R"(AutoSize = True  BackStyle = 0  ForeColor = &H707070
                          Font = Font(Name = "Tahoma", Size = Currency(8.25), Charset = 0))")
                       .In(qtFilter3Sld));
    rows.push_back(Row("qmsStyle3Sld", qmsStyle3Sld, i, px(18, 50 + dy, 200, 10), "").In(qtFilter3Sld));
  }
  rows.push_back(Row("cmdOK3Sld", cmdOK3Sld, px(104, 168, 56, 24), ok).In(qtFilter3Sld));
  rows.push_back(Row("cmdCancel3Sld", cmdCancel3Sld, px(168, 168, 56, 24), ok).In(qtFilter3Sld));

  rows.push_back(Row("qtFilter4Opt", qtFilter4Opt, px(640, 8, 205, 105), kPanel));
  rows.push_back(Row("lblFilterName4Opt", lblFilterName4Opt, px(20, 4), kTitle).In(qtFilter4Opt));
  // Four option buttons at fixed heights; their order gives the 1-based choice that PanelStepText
  // reports.
  const char* videos[] = {"网格", "条形", "3×3", "圆点"};
  const int32_t videoY[] = {24, 43, 61, 80};
  for (int16_t i = 0; i < 4; ++i)
    rows.push_back(Row("optVideo", optVideo, i, px(16, videoY[i], 97, 12), Cap(videos[i]) + "BackColor = &HFFFFFF")
                       .In(qtFilter4Opt));
  rows.push_back(Row("cmdOK4Opt", cmdOK4Opt, px(136, 24, 56, 24), ok).In(qtFilter4Opt));
  rows.push_back(Row("cmdCancel4Opt", cmdCancel4Opt, px(136, 53, 56, 24), ok).In(qtFilter4Opt));
  // The form is 865 × 435 pixels; Layout takes ownership of the rows.
  Layout(px(865, 435), std::move(rows));

  Events.Load = [this] { Form_Load(); };
  btnAdd.Events.Click = [this] { btnAdd_Click(); };
  btnRemove.Events.Click = [this] { btnRemove_Click(); };
  btnClear.Events.Click = [this] { btnClear_Click(); };
  // Only the button state is passed on; the handler reads the cursor position itself.
  lstFile.Events.MouseMove = [this](int16_t Button, int16_t, float, float) { lstFile_MouseMove(Button); };
  btnFilterAdd.Events.Click = [this] { btnFilterAdd_Click(); };
  btnFilterRemove.Events.Click = [this] { btnFilterRemove_Click(); };
  btnFilterUp.Events.Click = [this] { btnFilterUp_Click(); };
  btnFilterDown.Events.Click = [this] { btnFilterDown_Click(); };
  qFilterMenu1.Events.FilterClick = [this](int32_t id) { qFilterMenu1_FilterClick(id); };
  // All five OK buttons share one handler, and so do the five Cancel buttons; the panel they act
  // on comes from openPanel_.
  for (QButtonXP* b : {&cmdOK1Radius, &cmdOK2Text, &cmdOK3Chk, &cmdOK3Sld, &cmdOK4Opt})
    b->Events.Click = [this] { PanelOK(); };
  for (QButtonXP* b : {&cmdCancel1Radius, &cmdCancel2Text, &cmdCancel3Chk, &cmdCancel3Sld, &cmdCancel4Opt})
    b->Events.Click = [this] { PanelCancel(); };
  // The dial and the text box mirror each other: turning the dial writes the angle as text, and
  // each number typed into the box sets the dial.
  QMacRadius1Radius.Events.RadiusChange = [this] { txtStyle1Radius.Text(CStr(QMacRadius1Radius.Angle())); };
  txtStyle1Radius.Events.NumberChange = [this](std::string& text) {
    QMacRadius1Radius.Angle(static_cast<float>(mNumText::Value(text)));
  };
  cmdSize2Text.Events.Click = [this] { cmdSize2Text_Click(); };
  // A preset chosen from the size menu fills the width and height boxes.
  qSizeMenu2Text.Events.PhotoSize = [this](int32_t first, int32_t second) {
    txtStyle2Text(0).Text(CStr(first));
    txtStyle2Text(1).Text(CStr(second));
  };
  // Moving a slider writes its value into the box, and a change in the box goes through
  // txtStyle3Sld_Change to move the slider.
  qmsStyle3Sld.Events.ValueChange = [this](int16_t i) { txtStyle3Sld(i).Text(CStr(qmsStyle3Sld(i).Value())); };
  txtStyle3Sld.Events.Change = [this](int16_t i) { txtStyle3Sld_Change(i); };
  // Element k belongs to row k / 2. Odd elements step up by 1 and even ones step down; the sum is
  // computed in 64 bits and clamped to the slider's range, so a step up at Max leaves the value at
  // Max.
  btnNumber3SLd.Events.Click = [this](int16_t k) {
    QMacSliderNormal& s = qmsStyle3Sld(static_cast<int16_t>(k / 2));
    const int64_t v = static_cast<int64_t>(s.Value()) + (k % 2 ? 1 : -1);
    s.Value(static_cast<int32_t>(std::clamp<int64_t>(v, s.Min(), s.Max())));
  };
}

void frmBAT::Form_Load() {
  // Resets the panel state: no panel is open and no operation is chosen.
  CurrentOperation = -1;
  openPanel_ = nullptr;
  openOK_ = openCancel_ = nullptr;
  // The lists are created hidden and are shown here, once the form loads.
  lstFile.Visible(true);
  lstFilter.Visible(true);
  EnableMainControls(true);  // a panel left open at the last close
  // The pictures of the OK, Cancel and step buttons are set on each load. Odd step buttons get the
  // up picture, matching the +1 in their Click handler.
  for (QButtonXP* b : {&cmdOK1Radius, &cmdOK2Text, &cmdOK3Chk, &cmdOK3Sld, &cmdOK4Opt})
    b->Picture(mFramePictures::OkPicture());
  for (QButtonXP* b : {&cmdCancel1Radius, &cmdCancel2Text, &cmdCancel3Chk, &cmdCancel3Sld, &cmdCancel4Opt})
    b->Picture(mFramePictures::CancelPicture());
  for (QButtonXP& b : btnNumber3SLd)
    b.Picture(b.Index() % 2 ? mFramePictures::StepUpPicture() : mFramePictures::StepDownPicture());
}

// Files and Steps return each item's text in list order and change nothing.
std::vector<std::string> frmBAT::Files() const {
  std::vector<std::string> out;
  for (int32_t i = 0; i < lstFile.ListCount(); ++i) out.push_back(lstFile.List(i));
  return out;
}

std::vector<std::string> frmBAT::Steps() const {
  std::vector<std::string> out;
  for (int32_t i = 0; i < lstFilter.ListCount(); ++i) out.push_back(lstFilter.List(i));
  return out;
}

// ---------------------------------------------------------------- files

void frmBAT::btnAdd_Click() {
  int32_t index = 8;
  const std::string answer =
      CommDlgs::ShowFileDialog(hWnd(), 1, "添加文件", "", ImageFilter(), "", "", index, true);
  // An empty answer, or one without a NUL, is ignored. Otherwise the answer is split at each NUL:
  // the first part is the folder or a whole path, and the later parts are file names.
  if (answer.empty() || answer.find('\0') == std::string::npos) return;
  std::vector<std::string> parts;
  size_t start = 0;
  for (size_t nul; (nul = answer.find('\0', start)) != std::string::npos; start = nul + 1)
    parts.push_back(answer.substr(start, nul - start));
  parts.push_back(answer.substr(start));
  // Duplicates are looked up in the list as it was before this selection;
  // paths compare exactly, as the file system names them.
  const std::vector<std::string> listed = Files();
  auto isListed = [&listed](const std::string& p) { return std::find(listed.begin(), listed.end(), p) != listed.end(); };
  // A blank first part adds nothing. With no second part, or a blank one, the first part is taken
  // as a single full path.
  if (Trim(parts[0]).empty()) return;
  if (parts.size() < 2 || Trim(parts[1]).empty()) {
    if (!isListed(parts[0])) lstFile.AddItem(parts[0]);
    return;
  }
  // Each name is joined to the folder through MdlMain::AddBackslash and added, unless already
  // listed, until the first blank name. "pics", "a.bmp", "b.bmp" add the two joined paths.
  for (size_t i = 1; i < parts.size() && !Trim(parts[i]).empty(); ++i) {
    const std::string path = MdlMain::AddBackslash(parts[0]) + parts[i];
    if (!isListed(path)) lstFile.AddItem(path);
  }
}

void frmBAT::btnRemove_Click() {
  // Walks from the last item down, so each removal leaves the indexes still to be visited
  // unchanged.
  if (lstFile.SelCount() <= 0) return;
  for (int32_t i = lstFile.ListCount() - 1; i >= 0; --i)
    if (lstFile.Selected(i)) lstFile.RemoveItem(i);
}

void frmBAT::btnClear_Click() { lstFile.Clear(); }

void frmBAT::lstFile_MouseMove(int16_t Button) {
  // Runs only while no mouse button is held and the list has a window.
  if (Button != 0 || !lstFile.hWnd()) return;
  POINT p;
  GetCursorPos(&p);
  ScreenToClient(lstFile.hWnd(), &p);
  // LB_ITEMFROMPOINT gives the nearest item in the low word and a nonzero high word when the point
  // lies outside the client area. In that case, or for an index past the last item, the tooltip is
  // cleared.
  const LRESULT r = SendMessage(lstFile.hWnd(), LB_ITEMFROMPOINT, 0, MAKELPARAM(p.x, p.y));
  const bool outside = HIWORD(static_cast<DWORD>(r)) != 0;
  const int32_t item = LOWORD(static_cast<DWORD>(r));
  lstFile.ToolTipText(outside || item >= lstFile.ListCount() ? "" : lstFile.List(item));
}

// ---------------------------------------------------------------- steps

void frmBAT::btnFilterAdd_Click() {
  // The menu opens at the button's lower-left corner, converted from its parent's client
  // coordinates to screen coordinates.
  RECT r = btnFilterAdd.PixelRect();
  POINT p{r.left, r.bottom - 1};
  ClientToScreen(GetParent(btnFilterAdd.hWnd()), &p);
  qFilterMenu1.PopMenu(p.x, p.y);
}

void frmBAT::AddStep(const std::string& text) {
  // With a selection, the new step is inserted at its index, above the selected step, and the
  // selection follows that step. A, B, C with B selected (k = 1) become A, new, B, C with B at
  // index 2. Without a selection the step is appended.
  const int32_t k = lstFilter.ListIndex();
  if (k < 0) {
    lstFilter.AddItem(text);
    return;
  }
  lstFilter.AddItem(text, k);
  lstFilter.ListIndex(k + 1);
}

void frmBAT::btnFilterRemove_Click() {
  const int32_t k = lstFilter.ListIndex();
  // After a removal the selection stays at the same index, or moves to the new last item. Removing
  // index 2 of three leaves index 1 selected; an emptied list keeps no selection.
  if (k < 0) return;
  lstFilter.RemoveItem(k);
  const int32_t n = lstFilter.ListCount();
  if (n > 0) lstFilter.ListIndex(std::min(k, n - 1));
}

void frmBAT::btnFilterUp_Click() {
  const int32_t k = lstFilter.ListIndex();
  // The first step, or no selection, cannot move up. Otherwise the step is removed and reinserted
  // one place higher, and the selection follows it.
  if (k <= 0) return;
  const std::string text = lstFilter.List(k);
  lstFilter.RemoveItem(k);
  lstFilter.AddItem(text, k - 1);
  lstFilter.ListIndex(k - 1);
}

void frmBAT::btnFilterDown_Click() {
  const int32_t k = lstFilter.ListIndex();
  // No selection, or the last step, does nothing; otherwise the step is removed and reinserted one
  // place lower.
  if (k < 0 || k + 1 >= lstFilter.ListCount()) return;
  const std::string text = lstFilter.List(k);
  lstFilter.RemoveItem(k);
  lstFilter.AddItem(text, k + 1);
  lstFilter.ListIndex(k + 1);
}

// The box moves its slider, which keeps its range and writes its value
// back. While the box's range and the slider's differ (a row being set up)
// the two would clamp each other in turn: the write-back does not move the
// slider again. A text that is no number yet ("", "-") leaves the slider.
void frmBAT::txtStyle3Sld_Change(int16_t i) {
  const size_t k = static_cast<size_t>(i);
  // An index outside the three rows is ignored, and so is a change raised while this row is
  // already writing to its slider.
  if (k >= syncing_.size() || syncing_[k]) return;
  const std::string text = txtStyle3Sld(i).Text();
  if (text.find_first_of("0123456789") == std::string::npos) return;
  // The flag stays set during the slider write, so the Change raised by its write-back returns at
  // the guard above.
  syncing_[k] = true;
  qmsStyle3Sld(i).Value(WholeOf(text));
  syncing_[k] = false;
}

// Enables or disables the two lists and their seven buttons together; the panels are not touched.
void frmBAT::EnableMainControls(bool enabled) {
  lstFile.Enabled(enabled);
  btnAdd.Enabled(enabled);
  btnRemove.Enabled(enabled);
  btnClear.Enabled(enabled);
  lstFilter.Enabled(enabled);
  btnFilterAdd.Enabled(enabled);
  btnFilterRemove.Enabled(enabled);
  btnFilterUp.Enabled(enabled);
  btnFilterDown.Enabled(enabled);
}

void frmBAT::ShowPanel(QTabHeadSimple& panel, QButtonXP& ok, QButtonXP& cancel, int32_t width, int32_t height,
                       int32_t okX, int32_t okY, int32_t cancelX, int32_t cancelY) {
  // The panel is brought to the front and then centred in the form's scale, which is pixels
  // (ScaleMode 3). A 205 × 120 panel in an 865 × 435 form lands at 330, 157.5.
  panel.ZOrder(0);
  MovePx(panel, (ScaleWidth() - width) / 2.0, (ScaleHeight() - height) / 2.0, width, height);
  MovePx(ok, okX, okY);
  MovePx(cancel, cancelX, cancelY);
  // The panel's OK becomes the default button and its Cancel the cancel button. The three pointers
  // let PanelOK and PanelCancel find them.
  ok.Default(true);
  cancel.Cancel(true);
  openPanel_ = &panel;
  openOK_ = &ok;
  openCancel_ = &cancel;
  panel.Visible(true);
}

void frmBAT::SetSliderRow(int16_t i, const mBatchPanels::SliderRow& row) {
  // A hidden row keeps its old range and value, and its label is not hidden here.
  const bool shown = row.shown();
  txtStyle3Sld(i).Visible(shown);
  qmsStyle3Sld(i).Visible(shown);
  btnNumber3SLd(static_cast<int16_t>(2 * i)).Visible(shown);
  btnNumber3SLd(static_cast<int16_t>(2 * i + 1)).Visible(shown);
  if (!shown) return;
  // Each range write moves the slider into it and shows its value; the
  // default then moves the slider, which writes it back.
  // The box limits its text at each write of Min or Max and cannot settle
  // while its Min lies above its Max: a range above the old one takes its
  // Max first.
  QMacTextBox& box = txtStyle3Sld(i);
  // Example: the box has the range 0 to 100 and the row needs 200 to 300. Min 200 would lie above
  // Max 100, so Max is set to 300 first.
  if (row.min > box.Max()) {
    box.Max(row.max);
    box.Min(row.min);
  } else {
    box.Min(row.min);
    box.Max(row.max);
  }
  // The slider's range is set after the box's, and the text last, so the value lands inside both
  // ranges.
  qmsStyle3Sld(i).Min(row.min);
  qmsStyle3Sld(i).Max(row.max);
  txtStyle3Sld(i).Text(CStr(row.value));
}

void frmBAT::qFilterMenu1_FilterClick(int32_t id) {
  // The id is stored even when nothing follows; ids above 75, and any choice made while a panel is
  // open, stop here.
  CurrentOperation = id;
  if (id > 75 || openPanel_) return;
  const mBatchPanels::Panel& p = mBatchPanels::PanelOf(id);
  switch (p.kind) {
    case Kind::None:
    case Kind::NoPanel: return;
    // Kinds without parameters add their step at once.
    case Kind::AtOnce: AddStep(qFilterMenu::EnumToString_Variant(id)); return;
    case Kind::Colour: {
      uint32_t c = 0;
      if (!CommDlgs::ShowColorDialog(hWnd(), c)) return;
      // The dialog's colour holds red in its low byte: 0x336699 gives r = 0x99 (153), g = 0x66
      // (102) and b = 0x33 (51).
      const int32_t r = static_cast<int32_t>(c % 256), g = static_cast<int32_t>((c / 256) % 256),
                    b = static_cast<int32_t>(c / 65536);
      AddStep(qFilterMenu::EnumToString_Variant(id, {r, g, b}));
      return;
    }
    default: break;
  }
  // Every other kind opens a panel, and the lists and their buttons stay disabled until
  // PanelCancel.
  EnableMainControls(false);
  switch (p.kind) {
    case Kind::Angle:
      lblFilterName1Radius.Caption(p.title);
      // Each panel's fields are reset to their start values before it is shown.
      QMacRadius1Radius.Angle(0);
      ShowPanel(qtFilter1Radius, cmdOK1Radius, cmdCancel1Radius, p.width, p.height, p.okX, p.okY, p.cancelX, p.cancelY);
      break;
    case Kind::Size:
      lblFilterName2Text.Caption(p.title);
      txtStyle2Text(0).Text("1024");
      txtStyle2Text(1).Text("768");
      // The position pad and its label show only when the step uses an anchor; PanelStepText then
      // adds the pad's index.
      lblMode2Text.Visible(p.anchor);
      NinePad2Text.Visible(p.anchor);
      if (p.anchor) NinePad2Text.PadIndex(0);
      // The size panel is always 240 wide; its height and button places come from the panel entry.
      ShowPanel(qtFilter2Text, cmdOK2Text, cmdCancel2Text, 240, p.height, p.okX, p.okY, p.cancelX, p.cancelY);
      break;
    case Kind::Channel:
      lblFilterName3Chk.Caption(p.title);
      for (CheckBox& c : chkRGB) c.Value(0);
      ShowPanel(qtFilter3Chk, cmdOK3Chk, cmdCancel3Chk, p.width, p.height, p.okX, p.okY, p.cancelX, p.cancelY);
      break;
    case Kind::Slider:
      lblFilterName3Sld.Caption(p.title);
      // The captions, colours and units are set for all three rows before their ranges.
      for (int16_t i = 0; i < 3; ++i) {
        lblName3SLd(i).Caption(p.rows[static_cast<size_t>(i)].caption);
        lblName3SLd(i).ForeColor(p.rows[static_cast<size_t>(i)].color);
        lblPercent3Sld(i).Caption(p.rows[static_cast<size_t>(i)].unit);
      }
      for (int16_t i = 0; i < 3; ++i) SetSliderRow(i, p.rows[static_cast<size_t>(i)]);
      ShowPanel(qtFilter3Sld, cmdOK3Sld, cmdCancel3Sld, p.width, p.height, p.okX, p.okY, p.cancelX, p.cancelY);
      break;
    case Kind::Option:
      lblFilterName4Opt.Caption(p.title);
      optVideo(0).Value(true);
      ShowPanel(qtFilter4Opt, cmdOK4Opt, cmdCancel4Opt, p.width, p.height, p.okX, p.okY, p.cancelX, p.cancelY);
      break;
    default: break;
  }
}

std::string frmBAT::PanelStepText() const {
  std::vector<Variant> values;
  // Values are collected from whichever panel is open; when none matches, the list stays empty.
  if (openPanel_ == &qtFilter1Radius) {
    values.push_back(mNumText::Value(txtStyle1Radius.Text()));
  } else if (openPanel_ == &qtFilter2Text) {
    values.push_back(mNumText::Value(txtStyle2Text(0).Text()));
    values.push_back(mNumText::Value(txtStyle2Text(1).Text()));
    if (NinePad2Text.Visible()) values.push_back(NinePad2Text.PadIndex());
  } else if (openPanel_ == &qtFilter3Chk) {
    // A check box counts as on only at value 1.
    for (int16_t i = 0; i < 3; ++i) values.push_back(chkRGB(i).Value() == 1);
  } else if (openPanel_ == &qtFilter3Sld) {
    for (int16_t i = 0; i < 3; ++i) values.push_back(qmsStyle3Sld(i).Value());
  } else if (openPanel_ == &qtFilter4Opt) {
    int16_t chosen = 0;
    // The last option that is set wins, and the step gets its 1-based number, so the third option
    // gives 3.
    for (int16_t i = 0; i < 4; ++i)
      if (optVideo(i).Value()) chosen = i;
    values.push_back(static_cast<int16_t>(chosen + 1));
  }
  return qFilterMenu::EnumToString_Variant(CurrentOperation, values);
}

void frmBAT::PanelOK() {
  // Adds the step, then closes the panel the same way Cancel does; without an open panel nothing
  // happens.
  if (!openPanel_) return;
  AddStep(PanelStepText());
  PanelCancel();
}

void frmBAT::PanelCancel() {
  if (!openPanel_) return;
  openPanel_->Visible(false);
  // Clears the default and cancel marks that ShowPanel set, forgets the panel and enables the main
  // controls again.
  openOK_->Default(false);
  openCancel_->Cancel(false);
  openPanel_ = nullptr;
  openOK_ = openCancel_ = nullptr;
  EnableMainControls(true);
}

void frmBAT::cmdSize2Text_Click() {
  // Opens the preset-size menu at the button's lower-left corner in screen coordinates; the choice
  // arrives through PhotoSize.
  RECT r = cmdSize2Text.PixelRect();
  POINT p{r.left, r.bottom - 1};
  ClientToScreen(GetParent(cmdSize2Text.hWnd()), &p);
  qSizeMenu2Text.PopMenu(p.x, p.y);
}
