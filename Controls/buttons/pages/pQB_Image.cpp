/*
 * Runs the button property page that edits mode, styles, text placement, mouse behaviour, shape,
 * rounding, picture size and mask colour for every selected QButtonXP. SelectionChanged fills the
 * lists and check boxes with the values the buttons share, or a blank item or grey check where
 * they differ. It does this under m_Loading, so the fill does not mark the page changed.
 * ApplyChanges writes back only definite list and check values, but always writes the number boxes
 * and mask colour. FollowMasters enables the dependent controls only when their controlling choice
 * allows them. The picture buttons change the buttons at once rather than at apply time.
 */
#include "Controls/buttons/pages/pQB_Image.h"

#include <cmath>
#include <string>
#include <vector>

#include "Controls/shared/CommDlgs.h"
#include "platform/base/vbmath.h"

using namespace plat;
using namespace plat::rt;

namespace {

// Settings shared by both round-corner boxes: numbers from 2 to 64, starting at 4. kSizeBox does
// the same for picture width and height, with 8 to 64 starting at 16.
constexpr const char* kRoundBox = R"(IsNumText = True  Min = 2  Max = 64  FixNumber = True  Alignment = 2  Text = "4")";
constexpr const char* kSizeBox = R"(IsNumText = True  Min = 8  Max = 64  FixNumber = True  Alignment = 2  Text = "16")";

// The item a value stands for, or none.
int32_t ItemOf(int32_t v, const ComboBox& c) { return v >= 0 && v < c.ListCount() ? v : -1; }

}  // namespace

pQB_Image::pQB_Image() {
  Caption("按钮");
  ScaleMode(3);
  // 425 x 307 pixels, at 15 twips per pixel.
  rc_ = RECT{8, 8, 8 + 425, 8 + 307};  // 6375 x 4605 twips
  Layout({
      Row("fraButton", fraButton, px(6, 4, 200, 86), R"(Caption = "按钮")"),
      Row("lblButtonMode", lblButtonMode, px(8, 20, 64, 16), R"(Caption = "按钮类型:")").In(fraButton),
      Row("cmbButtonMode", cmbButtonMode, px(74, 16, 118, 21), "Style = 2").In(fraButton),
      Row("lblButtonStyle", lblButtonStyle, px(8, 43, 64, 16), R"(Caption = "按钮样式:")").In(fraButton),
      Row("cmbButtonStyle", cmbButtonStyle, px(74, 39, 118, 21), "Style = 2").In(fraButton),
      Row("chkAutoSize", chkAutoSize, px(8, 63, 150, 18), R"(Caption = "自动按钮大小")").In(fraButton),
      Row("fraText", fraText, px(6, 94, 200, 86), R"(Caption = "文字")"),
      Row("lblTextPosition", lblTextPosition, px(8, 20, 64, 16), R"(Caption = "文字位置:")").In(fraText),
      Row("cmbTextPosition", cmbTextPosition, px(74, 16, 118, 21), "Style = 2").In(fraText),
      Row("lblText3DStyle", lblText3DStyle, px(8, 43, 84, 16), R"(Caption = "文字显示效果:")").In(fraText),
      Row("cmbText3DStyle", cmbText3DStyle, px(94, 39, 98, 21), "Style = 2").In(fraText),
      Row("chkShineShowText", chkShineShowText, px(8, 63, 150, 18), R"(Caption = "显示文字")").In(fraText),
      Row("fraMouse", fraMouse, px(6, 184, 200, 86), R"(Caption = "鼠标")"),
      Row("lblMouseMoveMode", lblMouseMoveMode, px(8, 20, 84, 16), R"(Caption = "鼠标移出模式:")").In(fraMouse),
      Row("cmbMouseMoveMode", cmbMouseMoveMode, px(94, 16, 98, 21), "Style = 2").In(fraMouse),
      Row("lblFade", lblFade, px(8, 43, 84, 16), R"(Caption = "鼠标移入效果:")").In(fraMouse),
      Row("chkFade", chkFade, px(94, 41, 98, 18), R"(Caption = "淡入淡出")").In(fraMouse),
      Row("chkPicContrast", chkPicContrast, px(8, 63, 150, 18), R"(Caption = "图片饱和")").In(fraMouse),
      Row("fraStyle", fraStyle, px(212, 4, 207, 140), R"(Caption = "按钮风格")"),
      Row("fraShape", fraShape, px(6, 16, 195, 44), R"(Caption = "按钮形状")").In(fraStyle),
      Row("cmbShape", cmbShape, px(6, 16, 86, 21), "Style = 2").In(fraShape),
      Row("lblRound", lblRound, px(96, 19, 50, 16), R"(Caption = "圆角参数")").In(fraShape),
      Row("txtRoundX", txtRoundX, px(146, 16, 22, 20), kRoundBox).In(fraShape),
      Row("txtRoundY", txtRoundY, px(170, 16, 22, 20), kRoundBox).In(fraShape),
      Row("fraSurface", fraSurface, px(6, 62, 195, 36), R"(Caption = "按钮表面风格")").In(fraStyle),
      Row("cmbButtonXPStyle", cmbButtonXPStyle, px(6, 13, 183, 21), "Style = 2").In(fraSurface),
      Row("fraFrame", fraFrame, px(6, 100, 195, 36), R"(Caption = "按钮边框风格")").In(fraStyle),
      Row("cmbButton3DStyle", cmbButton3DStyle, px(6, 13, 183, 21), "Style = 2").In(fraFrame),
      Row("fraPicture", fraPicture, px(212, 148, 207, 154), R"(Caption = "图片")"),
      Row("lblPic", lblPic, px(6, 20, 50, 16), R"(Caption = "按钮图片")").In(fraPicture),
      Row("txtPic", txtPic, px(58, 16, 108, 20), "Enabled = False").In(fraPicture),
      Row("cmdPic", cmdPic, px(170, 16, 30, 20), R"(Text = "...")").In(fraPicture),
      Row("btnClearPic", btnClearPic, px(6, 40, 80, 22), R"(Text = "清除图片")").In(fraPicture),
      Row("fraPicSize", fraPicSize, px(6, 66, 100, 82), R"(Caption = "图片大小")").In(fraPicture),
      Row("chkManualPicSize", chkManualPicSize, px(6, 16, 90, 18), R"(Caption = "限制图片大小")").In(fraPicSize),
      Row("fraLimit", fraLimit, px(6, 36, 88, 40), R"(Caption = "限制大小")").In(fraPicSize),
      Row("lblW", lblW, px(4, 18, 14, 16), R"(Caption = "宽")").In(fraLimit),
      Row("txtManualPicW", txtManualPicW, px(18, 15, 24, 20), kSizeBox).In(fraLimit),
      Row("lblH", lblH, px(44, 18, 14, 16), R"(Caption = "高")").In(fraLimit),
      Row("txtManualPicH", txtManualPicH, px(58, 15, 24, 20), kSizeBox).In(fraLimit),
      Row("fraMask", fraMask, px(110, 66, 91, 82), R"(Caption = "透明色")").In(fraPicture),
      Row("clrColorMask", clrColorMask, px(8, 18, 40, 20), "Color = &HFFFFFF").In(fraMask),
      Row("chkAutoMaskColor", chkAutoMaskColor, px(8, 46, 80, 18), R"(Caption = "自动透明色")").In(fraMask),
  });
  // Every list re-runs FollowMasters before marking the change, because the shape and text-effect
  // lists decide which other controls are enabled.
  for (ComboBox* c : {&cmbButtonMode, &cmbButtonStyle, &cmbTextPosition, &cmbText3DStyle, &cmbMouseMoveMode, &cmbShape,
                      &cmbButtonXPStyle, &cmbButton3DStyle})
    c->Events.Click = [this] {
      FollowMasters();
      MarkChanged();
    };
  // These checks govern no other control, so they only mark the change.
  for (CheckBox* c : {&chkAutoSize, &chkFade, &chkPicContrast, &chkAutoMaskColor}) c->Events.Click = [this] { MarkChanged(); };
  // This check enables or disables the size-limit frame, so it also re-runs FollowMasters.
  chkManualPicSize.Events.Click = [this] {
    FollowMasters();
    MarkChanged();
  };
  for (QMacTextBox* t : {&txtRoundX, &txtRoundY, &txtManualPicW, &txtManualPicH})
    t->Events.Change = [this] { MarkChanged(); };
  // Picking a mask colour marks the page changed like the other boxes.
  clrColorMask.Events.ColorChange = [this] { MarkChanged(); };
  cmdPic.Events.Click = [this] { cmdPic_Click(); };
  btnClearPic.Events.Click = [this] { btnClearPic_Click(); };
}

pQB_Image::~pQB_Image() {
  if (IsOpen()) CancelPage();
}

void pQB_Image::Initialize() {
  auto fill = [](ComboBox& c, std::initializer_list<const char*> items) {
    for (const char* s : items) c.AddItem(s);
  };
  // Items go in at the index equal to their leading number, so a list index is the property value
  // that ApplyChanges writes and SelectionChanged reads.
  fill(cmbButtonMode, {"0-普通按钮", "1-复选框", "2-单选框"});
  fill(cmbButtonStyle, {"0-NONE", "1-TextOnly", "2-PictureOnly", "3-Both"});
  fill(cmbTextPosition, {"0-右", "1-下", "2-左", "3-上"});
  fill(cmbText3DStyle, {"0-Flat", "1-3D", "2-Frame", "3-Shadow", "4-Shine"});
  fill(cmbMouseMoveMode, {"0-qbmSystem", "1-qbmKelo"});
  fill(cmbShape, {"0-矩形", "1-正方形", "2-圆角矩形", "3-圆角正方形"});
  fill(cmbButtonXPStyle, {"0-NONE", "1-Gradient", "2-Crystal", "3-TopLightGradient", "4-LightGradient",
                          "5-DarkGradient", "6-Water", "7-Aqua"});
  fill(cmbButton3DStyle, {"0-Flat", "1-3D", "2-Frame", "3-FrameDefault", "4-FrameStandard", "5-Frame3DThin",
                          "6-FrameStyleI", "7-FrameStyleII"});
  // Sets the dependent controls' enabled state before any selection has been loaded.
  FollowMasters();
}

QButtonXP* pQB_Image::Button(int32_t i) const { return dynamic_cast<QButtonXP*>(&SelectedControls()(i)); }

void pQB_Image::MarkChanged() {
  // Click and Change events raised while SelectionChanged writes values into the controls find
  // m_Loading set, so they do not mark the page changed.
  if (!m_Loading) Changed(true);
}

// The dependent controls follow their masters.
void pQB_Image::FollowMasters() {
  // Items 2 and 3 are the rounded-corner shapes, and only they use the X and Y round sizes.
  const bool round = cmbShape.ListIndex() == 2 || cmbShape.ListIndex() == 3;
  txtRoundX.Enabled(round);
  txtRoundY.Enabled(round);
  lblRound.Enabled(round);
  // The show-text check applies only to text effect 4, Shine.
  chkShineShowText.Enabled(cmbText3DStyle.ListIndex() == 4);
  // Check value 1 means checked; the grey value 2 from a mixed selection also disables the limit
  // frame.
  fraLimit.Enabled(chkManualPicSize.Value() == 1);
}

void pQB_Image::SelectionChanged() {
  const int32_t n = Count();
  QButtonXP* first = n > 0 ? Button(0) : nullptr;
  // Nothing happens with an empty selection, or when the first control is not a QButtonXP.
  if (!first) return;
  // Set before any control is written and cleared only after the last one, so MarkChanged ignores
  // every event of the fill.
  m_Loading = true;
  // A value shared by every selected button, or -1.
  auto shared = [&](auto get) -> int32_t {
    // Casting to int32_t lets one lambda compare bool, byte and integer properties. Buttons that
    // fail the cast are skipped.
    const int32_t v = static_cast<int32_t>(get(*first));
    for (int32_t i = 1; i < n; ++i)
      if (QButtonXP* b = Button(i); b && static_cast<int32_t>(get(*b)) != v) return -1;
    return v;
  };
  // A shared value beyond the list's items shows no item; for example, a shared Mode of 3 against
  // the three mode entries gives -1.
  auto list = [&](ComboBox& c, auto get) { c.ListIndex(ItemOf(shared(get), c)); };
  list(cmbButtonMode, [](QButtonXP& b) { return b.Mode(); });
  list(cmbButtonStyle, [](QButtonXP& b) { return b.ButtonStyle(); });
  list(cmbTextPosition, [](QButtonXP& b) { return b.TextPosition(); });
  list(cmbText3DStyle, [](QButtonXP& b) { return b.Text3DStyle(); });
  list(cmbMouseMoveMode, [](QButtonXP& b) { return b.MouseMoveMode(); });
  list(cmbShape, [](QButtonXP& b) { return b.Shape(); });
  list(cmbButtonXPStyle, [](QButtonXP& b) { return b.ButtonXPStyle(); });
  list(cmbButton3DStyle, [](QButtonXP& b) { return b.Button3DStyle(); });
  auto check = [&](CheckBox& c, auto get) {
    const int32_t v = shared(get);
    // Check value 2, the grey state, stands for a mixed selection; a shared bool gives 0 or 1.
    c.Value(static_cast<int16_t>(v < 0 ? 2 : v));
  };
  check(chkAutoSize, [](QButtonXP& b) { return b.AutoSize(); });
  check(chkShineShowText, [](QButtonXP& b) { return b.ShineShowText(); });
  check(chkFade, [](QButtonXP& b) { return b.Fade(); });
  check(chkPicContrast, [](QButtonXP& b) { return b.PicContrast(); });
  check(chkManualPicSize, [](QButtonXP& b) { return b.ManualPicSize(); });
  check(chkAutoMaskColor, [](QButtonXP& b) { return b.AutoMaskColor(); });
  // The number boxes and the mask colour come from the first button alone, since they have no
  // mixed state.
  txtRoundX.Text(std::to_string(first->RoundX()));
  txtRoundY.Text(std::to_string(first->RoundY()));
  txtManualPicW.Text(std::to_string(first->ManualPicW()));
  txtManualPicH.Text(std::to_string(first->ManualPicH()));
  clrColorMask.Color(first->ColorMask());
  // Runs while still loading, so the enabled states match the values just shown without marking a
  // change.
  FollowMasters();
  m_Loading = false;
}

void pQB_Image::ApplyChanges() {
  const int32_t n = Count();
  // Buttons that fail the cast are skipped for every property.
  auto each = [&](auto set) {
    for (int32_t i = 0; i < n; ++i)
      if (QButtonXP* b = Button(i)) set(*b);
  };
  // Box text is turned into a number by mNumText::Value, then rounded to a whole number by CLng.
  auto number = [](const QMacTextBox& t) { return CLng(mNumText::Value(t.Text())); };
  // Each list or check is written only when it holds a definite value. Index -1 or check value 2
  // leaves every button's own setting.
  if (cmbButtonMode.ListIndex() >= 0) each([&](QButtonXP& b) { b.Mode(cmbButtonMode.ListIndex()); });
  if (cmbButtonStyle.ListIndex() >= 0) each([&](QButtonXP& b) { b.ButtonStyle(cmbButtonStyle.ListIndex()); });
  if (chkAutoSize.Value() != 2) each([&](QButtonXP& b) { b.AutoSize(chkAutoSize.Value() == 1); });
  if (cmbTextPosition.ListIndex() >= 0)
    each([&](QButtonXP& b) { b.TextPosition(static_cast<uint8_t>(cmbTextPosition.ListIndex())); });
  if (cmbText3DStyle.ListIndex() >= 0) each([&](QButtonXP& b) { b.Text3DStyle(cmbText3DStyle.ListIndex()); });
  if (chkShineShowText.Value() != 2) each([&](QButtonXP& b) { b.ShineShowText(chkShineShowText.Value() == 1); });
  if (cmbMouseMoveMode.ListIndex() >= 0) each([&](QButtonXP& b) { b.MouseMoveMode(cmbMouseMoveMode.ListIndex()); });
  if (chkFade.Value() != 2) each([&](QButtonXP& b) { b.Fade(chkFade.Value() == 1); });
  if (chkPicContrast.Value() != 2) each([&](QButtonXP& b) { b.PicContrast(chkPicContrast.Value() == 1); });
  if (cmbShape.ListIndex() >= 0) each([&](QButtonXP& b) { b.Shape(cmbShape.ListIndex()); });
  // The round sizes, picture limits and mask colour have no mixed state, so every apply writes
  // them to every button. Unless edited, this copies the first button's loaded values to the rest.
  each([&](QButtonXP& b) { b.RoundX(number(txtRoundX)); });
  each([&](QButtonXP& b) { b.RoundY(number(txtRoundY)); });
  if (cmbButtonXPStyle.ListIndex() >= 0) each([&](QButtonXP& b) { b.ButtonXPStyle(cmbButtonXPStyle.ListIndex()); });
  if (cmbButton3DStyle.ListIndex() >= 0) each([&](QButtonXP& b) { b.Button3DStyle(cmbButton3DStyle.ListIndex()); });
  if (chkManualPicSize.Value() != 2) each([&](QButtonXP& b) { b.ManualPicSize(chkManualPicSize.Value() == 1); });
  each([&](QButtonXP& b) { b.ManualPicW(number(txtManualPicW)); });
  each([&](QButtonXP& b) { b.ManualPicH(number(txtManualPicH)); });
  if (chkAutoMaskColor.Value() != 2) each([&](QButtonXP& b) { b.AutoMaskColor(chkAutoMaskColor.Value() == 1); });
  // Refresh runs once per button, after all of its properties are set.
  each([&](QButtonXP& b) {
    b.ColorMask(clrColorMask.Color());
    b.Refresh();
  });
}

void pQB_Image::cmdPic_Click() {
  using namespace std::string_literals;
  // Built from std::string literals so that the NUL separating each description from its pattern
  // stays in the string. A plain char literal's text would end at its first NUL.
  const std::string filter = "位图文件(*.bmp)\0*.bmp\0"s + "JPEG文件(*.jpg)\0*.jpg;*.jpeg;*.jpe\0"s +
                             "GIF文件(*.gif)\0*.gif\0"s + "PNG文件(*.png)\0*.png\0"s + "图标文件(*.ico)\0*.ico\0"s +
                             "所有支持文件(*.bmp,*.jpg,*.gif,*.png,*.ico)\0*.bmp;*.jpg;*.gif;*.png;*.ico"s;
  // 6 is the position of the last, all-supported-files pair among the six description and pattern
  // pairs.
  int32_t index = 6;
  const std::string name = CommDlgs::ShowFileDialog(hWnd(), 1, "请选择按钮图片：", "", filter, "", "", index, false);
  // An empty name, as from a cancelled dialog, leaves every button unchanged.
  if (name.empty()) return;
  // The picture goes straight onto each selected button, without waiting for ApplyChanges and
  // without marking the page changed.
  for (int32_t i = 0; i < Count(); ++i)
    if (QButtonXP* b = Button(i)) b->Picture(name);
  txtPic.Text(name);
}

void pQB_Image::btnClearPic_Click() {
  // An empty string clears each selected button's picture at once.
  for (int32_t i = 0; i < Count(); ++i)
    if (QButtonXP* b = Button(i)) b->Picture(std::string());
}
