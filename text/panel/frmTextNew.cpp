/*
 * Runs the text tool panel. Each control writes one setting of the host canvas's drawing object
 * (uc_Draw) and then refreshes the canvas, so the canvas shows the text as it will be applied.
 * Open must store the host before Show, because Form_Load reads the host's colours and canvas, and
 * it returns at once when no host is set. Slider and text box pairs feed each other: a typed
 * number moves the slider, and the slider's change event writes the box and the drawing object. OK
 * commits the canvas text into the canvas image and then unloads. Unloading with a host clears
 * host_ and hands control back through TextToolClosed.
 */
#include "text/panel/frmTextNew.h"

#include <cmath>
#include <span>
#include <string>

#include "Controls/shared/CommDlgs.h"
#include "Controls/shared/FontConvert.h"
#include "Controls/shared/MdlMain.h"
#include "canvas/qCanvas.h"
#include "image/cDIB.h"
#include "image/cGDIplus_Draw.h"
#include "platform/base/vbmath.h"
#include "platform/runtime/core/resources.h"

using namespace plat;
using namespace plat::rt;

namespace {

// Builds the property text for an auto-sized label with a transparent back.
std::string Cap(const char* text) { return std::string("Caption = \"") + text + "\"  AutoSize = True  BackStyle = 0"; }
// Builds the property text for a centred numeric text box. With digits 0 the box is set to whole
// numbers; otherwise it allows that many digits after the point. min and max are written with
// std::to_string, which gives six decimals.
std::string Num(double min, double max, const char* text, int digits = 0) {
  return std::string("Alignment = 2  IsNumText = True  FixNumber = ") + (digits == 0 ? "True" : "False") +
         "  DigitAfter0 = " + std::to_string(digits) +
         "  Min = " + std::to_string(min) + "  Max = " + std::to_string(max) + "  Text = \"" + text + "\"";
}
// Builds the property text for a slider's range and starting value.
std::string Slider(int min, int max, int value) {
  return "Min = " + std::to_string(min) + "  Max = " + std::to_string(max) + "  Value = " + std::to_string(value);
}
// The shared properties of the four tab pages.
constexpr const char* kPage = "BorderStyle = 0  BackColor = &HF2F2F2  ScaleMode = 3  TabStop = False";

// A whole number from a numeric text box's number, halves to even.
int32_t Rounded(const std::string& number) { return CLng(mNumText::Value(number)); }

// Warp list: item texts and the shape style each writes (-1: a separator).
struct WarpItem {
  // The list text; the prefixed form is passed to the owner-drawn list as it stands.
  const char* text;
  // The shape style cmbWarpText_Click writes into the drawing object, or -1 for an entry that
  // cannot stay selected.
  int32_t style;
};
// Form_Load adds these entries in order after clearing the list, so a list index is also an index
// into this array.
constexpr WarpItem kWarp[] = {
    {"无", 0},
    {"#G@L000000", -1},
    {"#P@WarpText@0102扇形", 2},
    {"#P@WarpText@0103下弧", 3},
    {"#P@WarpText@0104上弧", 4},
    {"#G@L000000", -1},
    {"#P@WarpText@0105拱形", 5},
    {"#P@WarpText@0106凸起", 6},
    {"#G@L000000", -1},
    {"#P@WarpText@0109旗帜", 9},
    {"#P@WarpText@0111鱼形", 11},
};

void ButtonPicture(QButtonXP& b, int32_t id) {
  std::span<const uint8_t> bytes;
  // When no TEXTTOOL resource has this id, the button keeps the picture it had.
  if (FindResData(id, "TEXTTOOL", &bytes)) b.Picture(bytes);
}

// A drop-down list's window height (its list) and its field height.
void ListHeights(ComboBox& c) {
  // Unlike the window in the character art file, the drop-down height here is always 200.
  RECT rc = c.PixelRect();
  MoveWindow(c.hWnd(), rc.left, rc.top, rc.right - rc.left, 200, TRUE);
  SendMessage(c.hWnd(), CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), 15);
}

}  // namespace

frmTextNew::frmTextNew()
    : Form("frmTextNew", R"(BorderStyle = 0  ScaleMode = 3  ShowInTaskbar = False  StartUpPosition = 2
                            MinButton = False  MaxButton = False  AutoRedraw = True)") {
  // The shared look of the OK, Cancel and alignment buttons; the alignment buttons add Mode = 2 to
  // it.
  const std::string picture =
      R"(Text = ""  ButtonStyle = 2  ColorStyle = 6  BackColor = &HF4F4F4  BackColorChecked = &HF0D8C0
         ButtonXPStyle = 0  Button3DStyle = 1)";
  Layout(px(448, 341), {
      Row("QHead1", QHead1, px(0, 0, 448, 24), R"(Caption = "文字"  ScanLine = True)"),
      Row("QTab1", QTab1, px(-1, -2, 175, 316),
          R"(ThinFrame = True  TabCount = 4  TabPro_Name0 = "picFont"  TabPro_Caption0 = "文字"
             TabPro_Name1 = "picText"  TabPro_Caption1 = "特效"  TabPro_Name2 = "picShadow"
             TabPro_Caption2 = "阴影"  TabPro_Name3 = "picShape"  TabPro_Caption3 = "拉伸扭曲"
             TabPro_Visible3 = False)"),
      Row("picFont", picFont, px(0, 0, 170, 288), kPage).In(QTab1),
      Row("picText", picText, px(0, 0, 170, 288), kPage).In(QTab1),
      Row("picShadow", picShadow, px(0, 0, 170, 288), kPage).In(QTab1),
      Row("picShape", picShape, px(0, 0, 170, 288), kPage).In(QTab1),
      Row("Label3", Label3, px(183, 3), Cap("文字内容")),
      Row("txtMain", txtMain, px(185, 19, 249, 251), "ScrollBars = 3  Visible = False"),
      Row("cmdOK", cmdOK, px(315, 280, 56, 24), picture),
      Row("cmdCancel", cmdCancel, px(375, 280, 56, 24), picture),
      // "文字"
      Row("Label5", Label5, px(10, 10), Cap("字体")).In(picFont),
      Row("txtFontInfo", txtFontInfo, px(8, 25, 153, 17), "Alignment = 2  Enabled = False").In(picFont),
      Row("cmdFont", cmdFont, px(96, 47, 64, 20), R"(Text = "选择字体")").In(picFont),
      Row("chkFont", chkFont, px(10, 49, 81, 17), R"(Caption = "预览字体"  BackColor = &HF2F2F2)").In(picFont),
      Row("Label6", Label6, px(10, 76), Cap("对齐方式")).In(picFont),
      Row("btnAlign", btnAlign, 0, px(72, 70, 24, 24), picture + "  Mode = 2  Value = True").In(picFont),
      Row("btnAlign", btnAlign, 1, px(105, 70, 24, 24), picture + "  Mode = 2").In(picFont),
      Row("btnAlign", btnAlign, 2, px(136, 70, 24, 24), picture + "  Mode = 2").In(picFont),
      Row("Label7", Label7, px(10, 100), Cap("文字位置")).In(picFont),
      Row("NinePad1", NinePad1, px(81, 100, 72, 72), "").In(picFont),
      Row("Label4", Label4, px(16, 175), Cap("变形")).In(picFont),
      Row("cmbWarpText", cmbWarpText, px(15, 190, 145, 20), "Style = 2").In(picFont),
      Row("optWarpText", optWarpText, 0, px(15, 215, 73, 17), R"(Caption = "水平"  Value = True  BackColor = &HF2F2F2)")
          .In(picFont),
      Row("optWarpText", optWarpText, 1, px(88, 215, 73, 17), R"(Caption = "垂直"  BackColor = &HF2F2F2)").In(picFont),
      Row("lblWarpText", lblWarpText, px(16, 242), Cap("弯曲")).In(picFont),
      Row("txtWarpText", txtWarpText, px(97, 240, 41, 17), Num(-100, 100, "0")).In(picFont),
      Row("lblWarpTextInfo", lblWarpTextInfo, px(143, 242), Cap("%")).In(picFont),
      Row("qmsWarpText", qmsWarpText, px(15, 264, 145, 10), "Range = 100  Value = 0").In(picFont),
      // "特效"
      Row("Label1", Label1, px(10, 8), Cap("文字效果")).In(picText),
      Row("cmbText", cmbText, px(8, 24, 145, 20), "Style = 2").In(picText),
      Row("lblTextAngle", lblTextAngle, px(8, 76), Cap("角度")).In(picText),
      Row("lblTextAngleInfo", lblTextAngleInfo, px(136, 76), Cap("度")).In(picText),
      Row("qmrTextAngle", qmrTextAngle, px(40, 68, 41, 41), "NumDigits = 0  BackColor = &HC0C0C0").In(picText),
      Row("txtTextAngle", txtTextAngle, px(88, 74, 41, 17), Num(0, 360, "0", 2)).In(picText),
      Row("lblTextClr", lblTextClr, 0, px(8, 119), Cap("文字颜色")).In(picText),
      Row("clrText", clrText[0], px(64, 116, 41, 38), "").In(picText),
      Row("lblAlpha", lblAlpha, 0, px(108, 119), Cap("不透明度")).In(picText),
      Row("txtAlpha", txtAlpha, 0, px(112, 135, 41, 17), Num(0, 255, "255")).In(picText),
      Row("qmsAlpha", qmsAlpha, 0, px(9, 159, 145, 10), Slider(0, 255, 255)).In(picText),
      Row("lblTextClr", lblTextClr, 1, px(8, 179), Cap("描边颜色")).In(picText),
      Row("clrText", clrText[1], px(64, 176, 41, 38), "").In(picText),
      Row("lblAlpha", lblAlpha, 1, px(108, 179), Cap("不透明度")).In(picText),
      Row("txtAlpha", txtAlpha, 1, px(112, 195, 41, 17), Num(0, 255, "255")).In(picText),
      Row("qmsAlpha", qmsAlpha, 1, px(9, 219, 145, 10), Slider(0, 255, 255)).In(picText),
      Row("lblTextOutSize", lblTextOutSize, px(8, 242), Cap("描边大小")).In(picText),
      Row("lblTextOutSizeInfo", lblTextOutSizeInfo, px(128, 242), Cap("像素")).In(picText),
      Row("txtTextOutSize", txtTextOutSize, px(80, 240, 41, 17), Num(1, 10, "1")).In(picText),
      Row("qmsTextOutSize", qmsTextOutSize, px(8, 262, 145, 10), Slider(1, 10, 1)).In(picText),
      // "阴影"
      Row("Label2", Label2, px(8, 8), Cap("阴影类型")).In(picShadow),
      Row("cmbShadow", cmbShadow, px(8, 24, 145, 20), "Style = 2").In(picShadow),
      Row("lblShadowClr", lblShadowClr, px(8, 51), Cap("阴影颜色")).In(picShadow),
      Row("clrShadow", clrShadow, px(64, 48, 41, 38), "").In(picShadow),
      Row("lblShadowAlpha", lblShadowAlpha, px(108, 51), Cap("不透明度")).In(picShadow),
      Row("txtShadowAlpha", txtShadowAlpha, px(112, 67, 41, 17), Num(0, 255, "255")).In(picShadow),
      Row("qmsShadowAlpha", qmsShadowAlpha, px(9, 91, 144, 10), Slider(0, 255, 255)).In(picShadow),
      Row("lblShadowAngle", lblShadowAngle, px(8, 120), Cap("角度")).In(picShadow),
      Row("lblShadowAngleInfo", lblShadowAngleInfo, px(136, 120), Cap("度")).In(picShadow),
      Row("qmrShadowAngle", qmrShadowAngle, px(40, 112, 41, 41),
          "NumDigits = 0  BackColor = &HC0C0C0  Radius = 0.785398163397448").In(picShadow),
      Row("txtShadowAngle", txtShadowAngle, px(88, 118, 41, 17), Num(0, 360, "45")).In(picShadow),
      Row("lblShadowSize", lblShadowSize, px(8, 160), Cap("大小")).In(picShadow),
      Row("lblShadowSizeInfo", lblShadowSizeInfo, px(128, 160), Cap("像素")).In(picShadow),
      Row("txtShadowSize", txtShadowSize, px(80, 158, 41, 17), Num(1, 100, "1")).In(picShadow),
      Row("qmsShadowSize", qmsShadowSize, px(8, 180, 145, 10), Slider(1, 100, 1)).In(picShadow),
      Row("lblShadowDistance", lblShadowDistance, px(8, 200), Cap("距离")).In(picShadow),
      Row("lblShadowDistanceInfo", lblShadowDistanceInfo, px(128, 200), Cap("像素")).In(picShadow),
      Row("txtShadowDistance", txtShadowDistance, px(80, 198, 41, 17), Num(0, 100, "1")).In(picShadow),
      Row("qmsShadowDistance", qmsShadowDistance, px(8, 220, 145, 10), Slider(0, 100, 1)).In(picShadow),
      Row("lblShadowAdvance", lblShadowAdvance, px(8, 240), Cap("扩展")).In(picShadow),
      Row("lblShadowAdvanceInfo", lblShadowAdvanceInfo, px(128, 240), Cap("%")).In(picShadow),
      Row("txtShadowAdvance", txtShadowAdvance, px(80, 238, 41, 17), Num(0, 100, "0")).In(picShadow),
      Row("qmsShadowAdvance", qmsShadowAdvance, px(8, 260, 145, 10), Slider(0, 100, 0)).In(picShadow),
      // "拉伸扭曲"
      Row("lblStretching", lblStretching, px(8, 8), Cap("拉伸")).In(picShape),
      Row("txtStretching", txtStretching, 0, px(80, 28, 41, 17), Num(1, 500, "100")).In(picShape),
      Row("qmsStretching", qmsStretching, 0, px(8, 50, 145, 10), Slider(1, 500, 100)).In(picShape),
      Row("txtStretching", txtStretching, 1, px(80, 68, 41, 17), Num(1, 500, "100")).In(picShape),
      Row("qmsStretching", qmsStretching, 1, px(8, 90, 145, 10), Slider(1, 500, 100)).In(picShape),
      Row("lblShear", lblShear, px(8, 116), Cap("扭曲")).In(picShape),
      Row("txtShear", txtShear, 0, px(80, 136, 41, 17), Num(-89, 89, "0")).In(picShape),
      Row("qmsShear", qmsShear, 0, px(8, 158, 145, 10), Slider(-89, 89, 0)).In(picShape),
      Row("txtShear", txtShear, 1, px(80, 176, 41, 17), Num(-89, 89, "0")).In(picShape),
      Row("qmsShear", qmsShear, 1, px(8, 198, 145, 10), Slider(-89, 89, 0)).In(picShape),
  });
  // Only page-independent events are bound here; the events of the effect, shadow and shape pages
  // are bound in BindPages.
  Events.Load = [this] { Form_Load(); };
  Events.Unload = [this](int16_t& Cancel) { Form_Unload(Cancel); };
  cmdOK.Events.Click = [this] { cmdOK_Click(); };
  cmdCancel.Events.Click = [this] { cmdCancel_Click(); };
  txtMain.Events.Change = [this] { txtMain_Change(); };
  cmdFont.Events.Click = [this] { cmdFont_Click(); };
  chkFont.Events.Click = [this] { chkFont_Click(); };
  btnAlign.Events.Click = [this](int16_t i) { btnAlign_Click(i); };
  NinePad1.Events.PadClick = [this](int16_t& i) { NinePad1_PadClick(i); };
  cmbWarpText.Events.Click = [this] { cmbWarpText_Click(); };
  // Both the live change and the finished change run the same handler, so the canvas follows the
  // slider while it is dragged.
  qmsWarpText.Events.ValueChange = [this] { qmsWarpText_Change(); };
  qmsWarpText.Events.ValueChangeDone = [this] { qmsWarpText_Change(); };
  // A typed bend only moves the slider. The slider's own change event then writes the shape
  // parameter, which keeps one path to the drawing object.
  txtWarpText.Events.NumberChange = [this](std::string& n) { qmsWarpText.Value(Rounded(n)); };
  optWarpText.Events.Click = [this](int16_t i) { optWarpText_Click(i); };
  BindPages();
}

// The handler lambdas capture this and member controls by reference, which stays valid because the
// controls live as long as the form.
void frmTextNew::BindPages() {
  cmbText.Events.Click = [this] { cmbText_Click(); };
  cmbShadow.Events.Click = [this] { cmbShadow_Click(); };
  for (int16_t i = 0; i < 2; ++i) clrText[i].Events.ColorChange = [this, i] { WriteTextColor(i); };
  // One handler for both pads (0 fill, 1 outline). It copies the slider's value into the box and
  // the pad's opacity, then writes the combined colour.
  auto alpha = [this](int16_t i) {
    const int32_t v = qmsAlpha(i).Value();
    txtAlpha(i).Text(std::to_string(v));
    clrText[i].Alpha(static_cast<uint8_t>(v));
    WriteTextColor(i);
  };
  qmsAlpha.Events.ValueChange = alpha;
  qmsAlpha.Events.ValueChangeDone = alpha;
  // A typed opacity only moves the matching slider, whose change event runs the handler above.
  txtAlpha.Events.NumberChange = [this](int16_t i, std::string& n) { qmsAlpha(i).Value(Rounded(n)); };
  // The outline width goes straight to the drawing object; the text box only shows the slider's
  // value.
  auto outSize = [this] {
    txtTextOutSize.Text(std::to_string(qmsTextOutSize.Value()));
    Canvas().uc_Draw->TextOutSize(qmsTextOutSize.Value());
    Refresh();
  };
  qmsTextOutSize.Events.ValueChange = outSize;
  qmsTextOutSize.Events.ValueChangeDone = outSize;
  txtTextOutSize.Events.NumberChange = [this](std::string& n) { qmsTextOutSize.Value(Rounded(n)); };
  // A typed angle goes to the dial unchanged; the dial's whole-degree angle
  // comes back into the box and the drawing object.
  qmrTextAngle.Events.RadiusChange = [this] { qmrTextAngle_Change(); };
  qmrTextAngle.Events.RadiusChangeDone = [this] { qmrTextAngle_Change(); };
  txtTextAngle.Events.NumberChange = [this](std::string& n) {
    qmrTextAngle.Angle(static_cast<float>(mNumText::Value(n)));
  };

  clrShadow.Events.ColorChange = [this] { WriteShadowColor(); };
  auto shadowAlpha = [this] {
    txtShadowAlpha.Text(std::to_string(qmsShadowAlpha.Value()));
    clrShadow.Alpha(static_cast<uint8_t>(qmsShadowAlpha.Value()));
    WriteShadowColor();
  };
  qmsShadowAlpha.Events.ValueChange = shadowAlpha;
  qmsShadowAlpha.Events.ValueChangeDone = shadowAlpha;
  txtShadowAlpha.Events.NumberChange = [this](std::string& n) { qmsShadowAlpha.Value(Rounded(n)); };
  qmrShadowAngle.Events.RadiusChange = [this] { qmrShadowAngle_Change(); };
  qmrShadowAngle.Events.RadiusChangeDone = [this] { qmrShadowAngle_Change(); };
  txtShadowAngle.Events.NumberChange = [this](std::string& n) {
    qmrShadowAngle.Angle(static_cast<float>(mNumText::Value(n)));
  };
  // A slider and its box: the slider writes the box and the drawing object.
  auto pair = [this](QMacSliderNormal& s, QMacTextBox& t, void (cGDIplus_Draw::*set)(int32_t)) {
    auto write = [this, &s, &t, set] {
      t.Text(std::to_string(s.Value()));
      (Canvas().uc_Draw.get()->*set)(s.Value());
      Refresh();
    };
    s.Events.ValueChange = write;
    s.Events.ValueChangeDone = write;
    t.Events.NumberChange = [&s](std::string& n) { s.Value(Rounded(n)); };
  };
  pair(qmsShadowSize, txtShadowSize, &cGDIplus_Draw::TextShadowSize);
  pair(qmsShadowDistance, txtShadowDistance, &cGDIplus_Draw::TextShadowDistance);
  pair(qmsShadowAdvance, txtShadowAdvance, &cGDIplus_Draw::TextShadowAdvance);

  // The hidden stretch and shear page only keeps its pairs in step.
  auto mirror = [](ControlArray<QMacSliderNormal>& s, ControlArray<QMacTextBox>& t) {
    // These pairs only keep the boxes and sliders in step. Nothing here writes to the drawing
    // object or refreshes the canvas.
    auto write = [&s, &t](int16_t i) { t(i).Text(std::to_string(s(i).Value())); };
    s.Events.ValueChange = write;
    s.Events.ValueChangeDone = write;
    t.Events.NumberChange = [&s](int16_t i, std::string& n) { s(i).Value(Rounded(n)); };
  };
  mirror(qmsStretching, txtStretching);
  mirror(qmsShear, txtShear);
}

void frmTextNew::Open(Form& owner, TextToolHost& host) {
  // host_ must be set before Show, because Show brings on Form_Load, which returns without doing
  // anything when no host is set.
  host_ = &host;
  Show(0, &owner);
}

// Canvas and Refresh go through host_ without a check, so they may run only between Open and
// Form_Unload, which clears host_.
qCanvas& frmTextNew::Canvas() const { return host_->Canvas(); }
void frmTextNew::Refresh() const { host_->Canvas().Refresh(); }

// ---- life ------------------------------------------------------------------------

void frmTextNew::Form_Load() {
  if (!host_) return;
  // 1. The effect and shadow lists (their entries are the window's own).
  for (const char* e : {"普通", "描边", "空心"}) cmbText.AddItem(e);
  for (const char* e : {"无阴影", "实心", "扩散"}) cmbShadow.AddItem(e);
  for (ComboBox* c : {&cmbText, &cmbShadow}) {
    ListHeights(*c);
    c->ListIndex(0);
    // Each list is given its index 0 before it is hooked for owner drawing.
    m_OwnerDrawCombo.HookCombo(c->hWnd());
  }
  // 2. The warp list.
  cmbWarpText.Clear();
  for (const WarpItem& w : kWarp) cmbWarpText.AddItem(w.text);
  ListHeights(cmbWarpText);
  cmbWarpText.ListIndex(0);
  m_OwnerDrawCombo.HookCombo(cmbWarpText.hWnd());
  // 3. The panel's font: a copy of the window's.
  PanelFont = Font()->Clone();
  txtFontInfo.Text(FontLine(*PanelFont));
  // 4.
  txtMain.Visible(true);
  // 5.
  qCanvas& c = Canvas();
  // Starts with no canvas text and a text rectangle at zero.
  c.Text("");
  c.Text_x1 = 0;
  c.Text_x2 = 0;
  c.Text_y1 = 0;
  c.Text_y2 = 0;
  // 6. The drawing object's starting values.
  cGDIplus_Draw& d = *c.uc_Draw;
  // The text colours come from the host's foreground pad and the shadow colour from its background
  // pad, all at full opacity.
  const auto fore = static_cast<int32_t>(host_->PadColor(0));
  const auto back = static_cast<int32_t>(host_->PadColor(1));
  d.TextAngle(0);
  d.TextColor(cGDIplus_Draw::GdiColor(fore, 255));
  for (ColorPad& p : clrText) {
    p.Color(static_cast<uint32_t>(fore));
    p.Alpha(255);
  }
  d.TextStyle(0);
  d.StringFormat_Align(0);
  d.StringFormat_LineAlign(0);
  d.TextOutSize(1);
  // The outline starts with the same colour as the fill.
  d.TextOutColor(d.TextColor());
  d.TextShadowSize(1);
  d.TextShadowStyle(0);
  d.TextRenderingHintMode(true);
  // The shadow starts at 45 degrees, matching the 45 in txtShadowAngle and the dial's starting
  // Radius.
  d.TextShadowAngle(45.0f);
  d.TextShadowDistance(1);
  d.TextShadowAdvance(0);
  d.TextShadowColor(cGDIplus_Draw::GdiColor(back, 255));
  clrShadow.Color(static_cast<uint32_t>(back));
  clrShadow.Alpha(255);
  // The drawing object starts with the form's font, not with PanelFont. The two are equal until
  // the font dialog changes PanelFont.
  d.Font(FromStdFont(*Font()));
  d.TextShapeStyle(0);
  d.TextShapeParam1(0);
  d.TextShapeParam2(0);
  ButtonPicture(cmdOK, 100);
  ButtonPicture(cmdCancel, 101);
  // The three alignment buttons take resource ids 102 to 104 in index order.
  for (int16_t i = 0; i < 3; ++i) ButtonPicture(btnAlign(i), 102 + i);
}

// Unload, however it comes: the opener gets its frames, menus and tool
// button 0 back. The canvas leaves the text tool and drops its text, so an
// accepted text is not shown a second time and a cancelled one does not look
// applied.
void frmTextNew::Form_Unload(int16_t&) {
  // A second unload, or one without Open, does nothing.
  if (!host_) return;
  TextToolHost* host = host_;
  // host_ is cleared before the calls below, so a second unload returns at once. Handlers that
  // check host_ (txtMain_Change, cmdOK_Click) also do nothing from here on.
  host_ = nullptr;
  host->TextToolClosed();
  qCanvas& c = host->Canvas();
  c.Text("");
  c.MouseMode(0);
}

void frmTextNew::cmdOK_Click() {
  // The accepted flag is set before the commit and the unload. Form_Unload itself does not tell
  // accept from cancel.
  MdlMain::DialogAccepted = true;
  // Copies the canvas text into the canvas image before Unload clears the text.
  if (host_) Canvas().SetTextToDIB();
  rt::Unload(*this);
}

void frmTextNew::cmdCancel_Click() { rt::Unload(*this); }

void frmTextNew::txtMain_Change() {
  // Each edit replaces the whole canvas text.
  if (host_) Canvas().Text(txtMain.Text());
}

// ---- page "文字" ---------------------------------------------------------------------

std::string frmTextNew::FontLine(const StdFont& f) {
  // The text is the name, then the size with the points suffix, then one suffix each for bold,
  // italic and underline, in that order. Strikethrough is not listed.
  std::string s = f.Name() + "," + mNumText::Text(f.Size().ToDouble()) + "磅";
  if (f.Bold()) s += ",粗体";
  if (f.Italic()) s += ",斜体";
  if (f.Underline()) s += ",下划线";
  return s;
}

void frmTextNew::cmdFont_Click() {
  // The dialog edits PanelFont in place, and a cancelled dialog returns before anything is
  // updated.
  if (!CommDlgs::ShowFontDialog(hWnd(), *PanelFont, 0)) return;
  PreviewFont();
  txtFontInfo.Text(FontLine(*PanelFont));
  // The drawing object gets the new font whether or not the preview box is on.
  Canvas().uc_Draw->Font(FromStdFont(*PanelFont));
  Refresh();
}

void frmTextNew::chkFont_Click() { PreviewFont(); }

void frmTextNew::PreviewFont() {
  if (chkFont.Value() == 1) {
    txtMain.Font(PanelFont);
    // The box's alignment numbers differ from the button order: button 1 gives 2 and button 2
    // gives 1. btnAlign_Click passes the button index unchanged to the drawing object.
    txtMain.Alignment(btnAlign(1).Value() ? 2 : btnAlign(2).Value() ? 1 : 0);
  } else {
    // Without preview, the box goes back to the form's font and alignment 0.
    txtMain.Font(Font());
    txtMain.Alignment(0);
  }
}

void frmTextNew::btnAlign_Click(int16_t Index) {
  // PreviewFont is run first, so the preview box reads the alignment buttons' current values.
  PreviewFont();
  Canvas().uc_Draw->StringFormat_Align(Index);
  Refresh();
}

int32_t frmTextNew::PadEdge(int32_t imageSize, float textSize, int16_t cell, bool vertical) {
  // Cells: 0 centre, 1 top-left, then clockwise to 8 middle-left.
  static constexpr float kX[9] = {0.5f, 0, 0.5f, 1, 1, 1, 0.5f, 0, 0};
  static constexpr float kY[9] = {0.5f, 0, 0, 0, 0.5f, 1, 1, 1, 0.5f};
  // An index outside the nine cells gives an offset of 0.
  if (cell < 0 || cell > 8) return 0;
  const float f = vertical ? kY[cell] : kX[cell];
  // The free space times the cell's fraction. For example, a 400-pixel image with 100-pixel text
  // in cell 4 gives x = 300 and y = 150. Text larger than the image gives a negative offset.
  return CLng((static_cast<float>(imageSize) - textSize) * f);
}

void frmTextNew::NinePad1_PadClick(int16_t& Index) {
  // With no text, nothing is moved and the canvas is not refreshed.
  if (txtMain.Text().empty()) return;
  qCanvas& c = Canvas();
  const float tw = c.uc_Draw->TextWidth(), th = c.uc_Draw->TextHeight();
  // The text is placed only when the drawing object reports a positive text size; otherwise the
  // canvas is only refreshed.
  if (tw > 0 && th > 0 && Index >= 0 && Index <= 8) {
    c.Text_x1 = PadEdge(c.uc_DIB->Width(), tw, Index, false);
    c.Text_y1 = PadEdge(c.uc_DIB->Height(), th, Index, true);
    // Each end coordinate is set one less than its start coordinate.
    c.Text_x2 = c.Text_x1 - 1;
    c.Text_y2 = c.Text_y1 - 1;
  }
  Refresh();
}

void frmTextNew::cmbWarpText_Click() {
  const int32_t i = cmbWarpText.ListIndex();
  // A list index of -1 or one past kWarp is ignored.
  if (i < 0 || i >= static_cast<int32_t>(std::size(kWarp))) return;
  cGDIplus_Draw& d = *Canvas().uc_Draw;
  const int32_t style = kWarp[i].style;
  if (style < 0) {
    // A separator: on in the direction of travel (the new selection's Click
    // does the rest and sets LastWarpIndex).
    cmbWarpText.ListIndex(LastWarpIndex >= i ? i - 1 : i + 1);
    return;
  }
  const bool shown = style != 0;
  optWarpText(0).Visible(shown);
  optWarpText(1).Visible(shown);
  lblWarpText.Visible(shown);
  txtWarpText.Visible(shown);
  lblWarpTextInfo.Visible(shown);
  qmsWarpText.Visible(shown);
  // Leaving "no warp" for a shape starts the bend at 50, which qmsWarpText_Change turns into 0.5.
  // Going from one shape to another keeps the bend as it is.
  if (shown && d.TextShapeStyle() == 0) qmsWarpText.Value(50);
  d.TextShapeStyle(style);
  Refresh();
  // Saved only for real shapes, so the separator step above always compares with a selectable
  // entry.
  LastWarpIndex = static_cast<int16_t>(cmbWarpText.ListIndex());
}

void frmTextNew::qmsWarpText_Change() {
  const int32_t v = qmsWarpText.Value();
  txtWarpText.Text(std::to_string(v));
  // The slider's percent is stored as a fraction; for example, 50 becomes 0.5.
  Canvas().uc_Draw->TextShapeParam1(static_cast<float>(v) / 100.0f);
  Refresh();
}

void frmTextNew::optWarpText_Click(int16_t) {
  // The second shape parameter is 1 for the vertical option (index 1) and 0 for horizontal.
  Canvas().uc_Draw->TextShapeParam2(optWarpText(1).Value() ? 1.0f : 0.0f);
  Refresh();
}

// ---- pages "特效" and "阴影" -----------------------------------------------------------

void frmTextNew::cmbText_Click() {
  const int32_t i = cmbText.ListIndex();
  // List index to style: 0 (fill only) gives 0, 1 (fill and outline) gives 3, and 2 (outline only)
  // gives 2.
  static constexpr int32_t kStyle[3] = {0, 3, 2};
  if (i < 0 || i > 2) return;
  // The fill controls are hidden only for index 2, and the outline controls only for index 0.
  const bool fill = i != 2, outline = i != 0;
  lblTextClr(0).Visible(fill);
  clrText[0].Visible(fill);
  lblAlpha(0).Visible(fill);
  txtAlpha(0).Visible(fill);
  qmsAlpha(0).Visible(fill);
  lblTextClr(1).Visible(outline);
  clrText[1].Visible(outline);
  lblAlpha(1).Visible(outline);
  txtAlpha(1).Visible(outline);
  qmsAlpha(1).Visible(outline);
  lblTextOutSize.Visible(outline);
  txtTextOutSize.Visible(outline);
  lblTextOutSizeInfo.Visible(outline);
  qmsTextOutSize.Visible(outline);
  Canvas().uc_Draw->TextStyle(kStyle[i]);
  Refresh();
}

void frmTextNew::cmbShadow_Click() {
  const int32_t i = cmbShadow.ListIndex();
  if (i < 0 || i > 2) return;
  // Index 0 hides every shadow control. Index 1 shows colour, opacity, angle and distance. Index 2
  // also shows size and spread.
  const bool any = i != 0, diffuse = i == 2;
  for (Control* c : std::initializer_list<Control*>{&lblShadowClr, &clrShadow, &lblShadowAlpha, &txtShadowAlpha,
                                                   &qmsShadowAlpha, &lblShadowAngle, &qmrShadowAngle, &txtShadowAngle,
                                                   &lblShadowAngleInfo, &lblShadowDistance, &txtShadowDistance,
                                                   &lblShadowDistanceInfo, &qmsShadowDistance})
    c->Visible(any);
  for (Control* c : std::initializer_list<Control*>{&lblShadowSize, &txtShadowSize, &lblShadowSizeInfo,
                                                   &qmsShadowSize, &lblShadowAdvance, &txtShadowAdvance,
                                                   &lblShadowAdvanceInfo, &qmsShadowAdvance})
    c->Visible(diffuse);
  // The list index is used directly as the shadow style.
  Canvas().uc_Draw->TextShadowStyle(i);
  Refresh();
}

// The pad keeps colour and opacity apart; every write combines the two.
void frmTextNew::WriteTextColor(int16_t i) {
  cGDIplus_Draw& d = *Canvas().uc_Draw;
  // Combines the pad's colour with its separate alpha into one ARGB value.
  const ARGB c = cGDIplus_Draw::GdiColor(static_cast<int32_t>(clrText[i].Color()), clrText[i].Alpha());
  // Pad 0 sets the fill colour; pad 1 sets the outline colour.
  if (i == 0) d.TextColor(c);
  else d.TextOutColor(c);
  Refresh();
}

void frmTextNew::WriteShadowColor() {
  Canvas().uc_Draw->TextShadowColor(
      cGDIplus_Draw::GdiColor(static_cast<int32_t>(clrShadow.Color()), clrShadow.Alpha()));
  Refresh();
}

void frmTextNew::qmrTextAngle_Change() {
  // The box shows the dial's angle, so a typed value comes back in the dial's form.
  txtTextAngle.Text(mNumText::Text(qmrTextAngle.Angle()));
  Canvas().uc_Draw->TextAngle(qmrTextAngle.Angle());
  Refresh();
}

void frmTextNew::qmrShadowAngle_Change() {
  // Same path as the text angle, for the shadow's dial, box and setter.
  txtShadowAngle.Text(mNumText::Text(qmrShadowAngle.Angle()));
  Canvas().uc_Draw->TextShadowAngle(qmrShadowAngle.Angle());
  Refresh();
}
