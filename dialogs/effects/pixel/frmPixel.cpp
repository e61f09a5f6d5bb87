/*
 * Runs the 像素化 dialog around a cQuantiser. DialogLoad reads the document's corner colour, draws
 * the 17 pattern thumbnails and renders once; after that the sliders, boxes and pads only change
 * settings until 预览 calls Render again. Render copies every setting into the quantiser and keeps
 * its output in ResultDIB, which the preview shows and OK hands to the document canvas. The
 * pattern list is a hidden panel that OpenList moves onto the form and CloseList hides;
 * PatternIndex is the pattern in use and ChosenPattern the pending pick.
 */
#include "dialogs/effects/pixel/frmPixel.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>
#include <string>

#include "Controls/shared/MdlMain.h"
#include "canvas/qCanvas.h"
#include "dialogs/effects/frame/FrameDesign.h"
#include "dialogs/effects/quantiser/cQuantiser.h"
#include "platform/gdi/gdi.h"
#include "platform/runtime/core/stdpicture.h"
#include "platform/runtime/system.h"

using namespace plat;
using namespace plat::rt;

namespace {
// Property text appended to each check box row.
const char* const kCheck = "BackColor = &HFFFFFF  ";
// Property text shared by the two number boxes, appended before each box's own range and text.
const char* const kBox = R"(Alignment = 2  IsNumText = True  FixNumber = True  MaxLength = 0
                            Font = Font(Name = "宋体", Size = Currency(9), Charset = 134)  )";

// The leading number of a text rounded half to even, within a 32-bit integer.
int32_t WholeOf(const std::string& text) {
  // Clamping before rounding keeps the cast within int32_t; under the default rounding mode 8.5
  // gives 8 and 9.5 gives 10.
  return static_cast<int32_t>(std::nearbyint(std::clamp(mNumText::Value(text), -2147483648.0, 2147483647.0)));
}

// Stretches the whole of an image into dc at (x, y, w, h) in halftone mode.
void StretchImage(const cDIB& image, HDC dc, int32_t x, int32_t y, int32_t w, int32_t h) {
  // Does nothing when either side has no DC, so an unloaded pattern draws nothing.
  if (!image.hdc() || !dc) return;
  SetStretchBltMode(dc, HALFTONE);
  StretchBlt(dc, x, y, w, h, image.hdc(), 0, 0, image.Width(), image.Height(), SRCCOPY);
}
}  // namespace

frmPixel::frmPixel() : ModalDialog("frmPixel") {
  // Every label row starts from the frame's shared label properties.
  const std::string label(framedesign::kLabel), check(kCheck), box(kBox);
  std::vector<Row> rows = {
      CaptionRow(330, "像素化"),
      Row("Label1", Label1, px(9, 16), label + R"(Caption = "填充样式")"),
      Row("picStyleFrame", picStyleFrame, px(69, 11, 21, 21),
          "ScaleMode = 3  BorderStyle = 1  Appearance = 0  BackColor = &HFFFFFF  TabStop = False"),
      Row("picStyle", picStyle, px(7, 7, 8, 8), "ScaleMode = 3  BorderStyle = 0  AutoRedraw = True  BackColor = &HFFFFFF")
          .In(picStyleFrame),
      Row("btnStyle", btnStyle, px(90, 14, 12, 16), R"(ButtonStyle = 1  Text = "▼"  TabStop = False)"),
      Row("chkFill", chkFill, px(119, 11, 110, 15), check + R"(Caption = "使用原图填充")"),
      Row("chkColor", chkColor, px(119, 26, 110, 15), check + R"(Caption = "保持原色"  Value = 1)"),
      Row("Label2", Label2, px(9, 46), label + R"(Caption = "填充大小")"),
      Row("qmsSize", qmsSize, px(69, 46, 90, 10), "Min = 2  Max = 16  Value = 2"),
      Row("txtSize", txtSize, px(169, 41, 45, 20), box + R"(Min = 2  Max = 16  Text = "8")"),
      Row("Label5", Label5, px(9, 76), label + R"(Caption = "透明色")"),
      Row("chkTransparentColor", chkTransparentColor, px(88, 76, 85, 15), check + R"(Caption = "自动透明色")"),
      Row("picTransparentColorFrame", picTransparentColorFrame, px(176, 71, 41, 22), "Color = &HFFFFFF"),
      Row("Label4", Label4, px(9, 106), label + R"(Caption = "取样大小")"),
      Row("qmsGetSize", qmsGetSize, px(69, 106, 90, 10), "Min = 2  Max = 32  Value = 2"),
      Row("txtGetSize", txtGetSize, px(169, 101, 45, 20), box + R"(Min = 2  Max = 32  Text = "4")"),
      Row("Label6", Label6, px(9, 131), label + R"(Caption = "背景色")"),
      Row("chkBackColor", chkBackColor, px(88, 131, 85, 15), check + R"(Caption = "自动背景色")"),
      Row("picBackColorFrame", picBackColorFrame, px(176, 126, 41, 22), "Color = &HFFFFFF"),
      Row("Label3", Label3, px(9, 156), label + R"(Caption = "预览")"),
      Row("qCanvasSimple1", qCanvasSimple1, px(9, 177, 204, 153), "EnableFilter = False  ZoomScale = 1  TabStop = False"),
      Row("shpStyle", shpStyle, px(8, 176, 206, 155), "BorderColor = &H707070"),
      OkRow(240, 8),
      CancelRow(240, 36),
      Row("btnPreview", btnPreview, px(240, 80, 56, 24), R"(ButtonStyle = 1  Text = "预览")"),
      Row("picStyleList", picStyleList, px(90, 30, 167, 208), "ThinFrame = True  Visible = False"),
  };
  // A four-column grid at 40-pixel steps: thumbnail 5 sits at (47, 47), and the 17th sits alone in
  // a fifth row at (7, 167).
  for (int16_t i = 0; i < 17; ++i)
    rows.push_back(Row("picSList", picSList, i, px(7 + 40 * (i % 4), 7 + 40 * (i / 4), 32, 32),
                       "ScaleMode = 3  BorderStyle = 0  AutoRedraw = True  BackColor = &HFFFFFF")
                       .In(picStyleList));
  // The 36-pixel frame, moved by PlaceFrame to 2 pixels above and left of a 32-pixel thumbnail,
  // rings it with a 2-pixel margin.
  rows.push_back(Row("shpSList", shpSList, px(5, 5, 36, 36), "BorderColor = &H6060FF").In(picStyleList));
  rows.push_back(Row("btnStyleOK", btnStyleOK, px(52, 176, 50, 20), R"(ButtonStyle = 1  Text = "确定")").In(picStyleList));
  rows.push_back(
      Row("btnStyleCancel", btnStyleCancel, px(112, 176, 50, 20), R"(ButtonStyle = 1  Text = "取消")").In(picStyleList));
  Layout(px(330, 375), rows);

  // A new fill size redraws only the sample; the preview waits for 预览.
  qmsSize.Events.ValueChange = [this] {
    txtSize.Text(std::to_string(qmsSize.Value()));
    DrawSample();
  };
  qmsGetSize.Events.ValueChange = [this] { txtGetSize.Text(std::to_string(qmsGetSize.Value())); };
  // Typing drives the slider through WholeOf, so "9.5" sets 10.
  txtSize.Events.Change = [this] { qmsSize.Value(WholeOf(txtSize.Text())); };
  txtGetSize.Events.Change = [this] { qmsGetSize.Value(WholeOf(txtGetSize.Text())); };
  // A checked auto box locks its pad to the corner colour; unchecking hands the pad back to the
  // user.
  chkTransparentColor.Events.Click = [this] { AutoColour(chkTransparentColor, picTransparentColorFrame); };
  chkBackColor.Events.Click = [this] { AutoColour(chkBackColor, picBackColorFrame); };
  // With 使用原图填充 checked the document itself is the pattern (see Render), so the pattern button is
  // disabled.
  chkFill.Events.Click = [this] { btnStyle.Enabled(chkFill.Value() == 0); };
  btnStyle.Events.Click = [this] {
    if (!btnStyle.Value()) OpenList();
  };
  // A single click only moves the frame and records a pending pick; the pattern in use changes
  // when the list closes with take set.
  picSList.Events.Click = [this](int16_t i) {
    PlaceFrame(i);
    ChosenPattern = i;
  };
  picSList.Events.DblClick = [this](int16_t i) {
    PlaceFrame(i);
    ChosenPattern = i;
    CloseList(true);
  };
  btnStyleOK.Events.Click = [this] { CloseList(true); };
  btnStyleCancel.Events.Click = [this] { CloseList(false); };
  btnPreview.Events.Click = [this] { Render(); };
  // The default message sink; the opener may replace Say.
  Say = [](const std::string& text) { MsgBox(text, 48, "像素化"); };
}

frmPixel::~frmPixel() = default;

void frmPixel::DialogLoad() {
  // Clears the pattern choice, the list flag and the last rendering before the document is read.
  PatternIndex = 0;
  ChosenPattern = 0;
  listOpen_ = false;
  ResultDIB.reset();
  CornerColor = 0xFFFFFF;
  const qCanvas* canvas = DocumentCanvas();
  // The corner colour is the document's pixel (0, 0), kept to its low 24 bits; it stays white
  // without a canvas or when GetPixel fails.
  if (canvas && canvas->uc_DIB && canvas->uc_DIB->hdc()) {
    const COLORREF c = GetPixel(canvas->uc_DIB->hdc(), 0, 0);
    if (c != CLR_INVALID) CornerColor = c & 0xFFFFFF;
  }
  chkTransparentColor.Value(1);
  chkBackColor.Value(1);
  // The boxes' rules, also where a box kept its state and raised no Click.
  AutoColour(chkTransparentColor, picTransparentColorFrame);
  AutoColour(chkBackColor, picBackColorFrame);
  btnStyle.Enabled(chkFill.Value() == 0);
  // Starting sizes 8 and 4, replacing the layout's slider value of 2.
  qmsSize.Value(8);
  qmsGetSize.Value(4);
  // Each thumbnail goes through patternDIB_, so the loop ends with pattern 16 loaded; the
  // LoadPattern(0) after it restores the pattern that PatternIndex names.
  for (int16_t i = 0; i < 17; ++i) {
    LoadPattern(i);
    StretchImage(patternDIB_, picSList(i).hDC(), 0, 0, 32, 32);
    picSList(i).Refresh();
  }
  LoadPattern(0);
  DrawSample();
  Render();
}

// The pattern's picture and a bitmap of it the renderer reads through its DC.
void frmPixel::LoadPattern(int16_t i) {
  // Pattern i is resource 200 + i; one that cannot be loaded leaves pattern_ and patternDIB_
  // empty.
  try {
    pattern_ = LoadResPicture(200 + i, 0);
  } catch (...) {
    pattern_ = rt::Picture();
  }
  patternDIB_.Destroy();
  // The 24-bit copy is what StretchImage and the renderer read through hdc().
  if (pattern_) patternDIB_.CreateFromStdPicture(pattern_->Ole().get(), 24);
}

// The pattern at the fill size, centred in its 21 x 21 frame.
void frmPixel::DrawSample() {
  picStyle.Cls();
  const int32_t s = qmsSize.Value();
  // The left and top offset in picStyleFrame: size 8 gives 7, which is the layout's place, and
  // size 16 gives 3.
  const float at = (16 - s) / 2.0f + 3;
  picStyle.Move(at, at, static_cast<float>(s), static_cast<float>(s));
  StretchImage(patternDIB_, picStyle.hDC(), 0, 0, s, s);
  picStyle.Refresh();
}

// A checked box disables its pad and sets it to CornerColor; an unchecked box enables the pad and
// leaves its colour as it was.
void frmPixel::AutoColour(CheckBox& box, ColorPad& pad) {
  pad.Enabled(box.Value() == 0);
  if (box.Value() != 0) pad.Color(CornerColor);
}

bool frmPixel::ResultSize(int32_t W, int32_t H, int32_t S, int32_t P, int32_t& w, int32_t& h) {
  // A zero width or height is accepted and yields a zero side; Render treats that as a document
  // too small to render, not as a failure to report.
  if (S < 1 || P < 1 || W < 0 || H < 0) return false;
  // Only whole blocks count, and the products are taken in 64 bits; W 1000, H 800, S 4 and P 8
  // give 2000 x 1600.
  const int64_t ww = int64_t{W / S} * P, hh = int64_t{H / S} * P;
  if (ww > INT32_MAX || hh > INT32_MAX) return false;
  // A 24-bit row padded to 4 bytes: width 2000 gives (48000 + 31) / 32 * 4 = 6000 bytes.
  const int64_t row = (ww * 24 + 31) / 32 * 4;
  // Dividing rather than multiplying row by hh avoids a 64-bit overflow; a zero height skips the
  // check and the division.
  if (hh > 0 && row > cDIB::MaxPixelBytes / hh) return false;
  w = static_cast<int32_t>(ww);
  h = static_cast<int32_t>(hh);
  return true;
}

// The renderer's settings in their order, then the rendering of the whole
// document. A rendering without cells leaves ResultDIB empty; one that
// cannot be made (too large, or no memory for it) renders nothing and says so.
void frmPixel::Render() {
  qCanvas* canvas = DocumentCanvas();
  if (!canvas || !canvas->uc_DIB) return;
  cDIB& source = *canvas->uc_DIB;
  // Created on first use and kept across renders; Cancel drops it.
  if (!Quantiser) Quantiser = std::make_unique<cQuantiser>();
  Quantiser->KeepColor(chkColor.Value() == 1);
  Quantiser->BackColor(picBackColorFrame.Color());
  Quantiser->TransColor(picTransparentColorFrame.Color());
  Quantiser->SampleSize(qmsGetSize.Value());
  Quantiser->PixelSize(qmsSize.Value());
  Quantiser->GetPixelArr();
  if (!ResultDIB) ResultDIB = std::make_unique<cDIB>();
  int32_t w = 0, h = 0;
  // The sample size is the block side S and the fill size is the cell side P.
  const bool fits = ResultSize(source.Width(), source.Height(), qmsGetSize.Value(), qmsSize.Value(), w, h);
  bool made = false;
  if (fits && w > 0 && h > 0) {
    // 使用原图填充 makes the document's own DC the pattern source.
    const HDC patternDC = chkFill.Value() == 1 ? source.hdc() : patternDIB_.hdc();
    made = Quantiser->QuantiserDIB(source.hdc(), *ResultDIB, patternDC, 24);
  }
  // Any failure leaves an empty ResultDIB, so OK after it changes nothing.
  if (!made) {
    ResultDIB = std::make_unique<cDIB>();
    qCanvasSimple1.Cls();
    // The message is skipped only when the document is smaller than one block.
    if (!fits || (w > 0 && h > 0)) Say("图像太大，无法生成像素化效果。");
    return;
  }
  qCanvasSimple1.SetDIB(*ResultDIB, nullptr);
}

void frmPixel::PlaceFrame(int16_t i) {
  // Thumbnail 5 puts the frame at (45, 45).
  shpSList.Move(static_cast<float>(7 + 40 * (i % 4) - 2), static_cast<float>(7 + 40 * (i / 4) - 2));
  picStyleList.Refresh();
}

// The list on the dialog itself, in front; everything else disabled by the
// caption bar until the list closes.
void frmPixel::OpenList() {
  // The list is reparented onto the form itself, so its place is given in the form's coordinates.
  static_cast<Control&>(picStyleList).Container(*this);
  picStyleList.Move(90 + 3, 30 + 25);  // its place with the caption bar's shift, now in the form's pixels
  // Brought to the front so the list covers the controls under it.
  picStyleList.ZOrder(0);
  QHead1.Enabled(false);
  picStyleList.Enabled(true);
  picStyleList.Visible(true);
  listOpen_ = true;
  PlaceFrame(PatternIndex);
}

// Closing enables the dialog again, each pad and the pattern button then
// following their check boxes.
void frmPixel::CloseList(bool take) {
  // Closing twice, for example after a double click, does nothing the second time.
  if (!listOpen_) return;
  listOpen_ = false;
  btnStyle.Value(false);
  QHead1.Enabled(true);
  AutoColour(chkTransparentColor, picTransparentColorFrame);
  AutoColour(chkBackColor, picBackColorFrame);
  btnStyle.Enabled(chkFill.Value() == 0);
  picStyleList.Visible(false);
  // A new pattern reloads the bitmap and redraws the sample; the preview waits for 预览.
  if (take && ChosenPattern != PatternIndex) {
    PatternIndex = ChosenPattern;
    LoadPattern(PatternIndex);
    DrawSample();
  }
}

// OK applies the last rendering: replaced document, CV_SetFinish, accepted.
void frmPixel::cmdOK_Click() {
  // The dialog is hidden and the main window disabled while the canvas is replaced.
  Hide();
  DisableMainWindow();
  // Lets pending window messages run before the document changes.
  DoEvents();
  qCanvas* canvas = DocumentCanvas();
  // Without a rendering that has pixels, OK just unloads and leaves DialogAccepted unset.
  if (canvas && ResultDIB && ResultDIB->Width() > 0 && ResultDIB->lpBits()) {
    canvas->SetDIB(*ResultDIB, true);
    if (Finished) Finished();
    MdlMain::DialogAccepted = true;
  }
  rt::Unload(*this);
}

void frmPixel::cmdCancel_Click() {
  // Cancel releases the quantiser and its tables before the frame's usual cancel.
  Quantiser.reset();
  ModalDialog::cmdCancel_Click();
}
