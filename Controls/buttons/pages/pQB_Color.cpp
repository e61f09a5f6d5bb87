/*
 * Builds and runs the colour property page for skinned buttons: a colour-style list and seventeen
 * ColorPad boxes. Eight boxes hold the normal-state colours, eight the checked-state colours and
 * one the shadow colour. SelectionChanged loads the first selected button's colours into the pads
 * and shows a style only when every selected button agrees on it. ApplyChanges writes the style
 * when one is chosen, then every pad's colour to each selected button. Selected controls that are
 * not QButtonXP are skipped by both.
 */
#include "Controls/buttons/pages/pQB_Color.h"

#include <string>
#include <vector>

#include "Controls/buttons/QButtonXP.h"

using namespace plat;
using namespace plat::rt;

namespace {

// Captions shared by both state frames. Entry i labels the pad at index i of the normal and
// checked arrays built in the constructor, so all three lists must keep the same order.
const char* const kRowLabels[8] = {"背景色:",   "按钮表面:",        "按钮表面(按下):", "边框色:",
                                   "边框色(无焦点):", "前景色:", "前景色(移过):",   "前景色(按下):"};

}  // namespace

pQB_Color::pQB_Color() {
  Caption("颜色");
  ScaleMode(3);
  // Page size in pixels under ScaleMode 3; at 15 twips per pixel, 425 x 307 gives the twip
  // figures.
  rc_ = RECT{8, 8, 8 + 425, 8 + 307};  // 6375 x 4605 twips
  // Each index of the normal array pairs with the same colour's checked twin in the next array, so
  // a single loop can lay out both frames.
  ColorPad* normal[8] = {&clrBackColor, &clrColorMain, &clrColorDown, &clrColorFrame,
                         &clrColorFrameNoFocus, &clrForeColor, &clrForeColorMove, &clrForeColorDown};
  ColorPad* checked[8] = {&clrBackColorChecked, &clrColorMainChecked, &clrColorDownChecked,
                          &clrColorFrameChecked, &clrColorFrameNoFocusChecked, &clrForeColorChecked,
                          &clrForeColorMoveChecked, &clrForeColorDownChecked};
  const char* normalNames[8] = {"clrBackColor", "clrColorMain", "clrColorDown", "clrColorFrame",
                                "clrColorFrameNoFocus", "clrForeColor", "clrForeColorMove", "clrForeColorDown"};
  std::vector<Row> rows = {
      Row("fraStyle", fraStyle, px(8, 4, 409, 46), R"(Caption = "颜色")"),
      Row("lblColorStyle", lblColorStyle, px(12, 20, 70, 16), R"(Caption = "颜色风格:")").In(fraStyle),
      Row("cmbColorStyle", cmbColorStyle, px(84, 16, 160, 21), "Style = 2").In(fraStyle),
      Row("fraColors", fraColors, px(8, 54, 409, 248), R"(Caption = "设置颜色")"),
      Row("fraNormal", fraNormal, px(8, 16, 192, 200), R"(Caption = "普通状态")").In(fraColors),
      Row("fraChecked", fraChecked, px(208, 16, 192, 200), R"(Caption = "选中状态")").In(fraColors),
  };
  for (int i = 0; i < 8; ++i) {
    const std::string n = std::to_string(i), caption = std::string("Caption = \"") + kRowLabels[i] + "\"";
    // Rows are 22 pixels apart starting at y 20, so row 0 sits at 20 and row 7 at 174, inside the
    // 200-pixel-high state frames. Labels sit 2 pixels lower to line up with the pads.
    const int y = 20 + 22 * i;
    rows.push_back(Row("lblNormal" + n, lblNormal[static_cast<size_t>(i)], px(8, y + 2, 110, 16), caption).In(fraNormal));
    rows.push_back(Row(normalNames[i], *normal[i], px(122, y, 60, 18), "").In(fraNormal));
    rows.push_back(Row("lblChecked" + n, lblChecked[static_cast<size_t>(i)], px(8, y + 2, 110, 16), caption).In(fraChecked));
    // The checked pad's control name is the normal name plus "Checked", for example
    // clrBackColorChecked.
    rows.push_back(Row(std::string(normalNames[i]) + "Checked", *checked[i], px(122, y, 60, 18), "").In(fraChecked));
  }
  rows.push_back(Row("lblShadow", lblShadow, px(16, 222, 60, 16), R"(Caption = "阴影色:")").In(fraColors));
  rows.push_back(Row("clrColorShadow", clrColorShadow, px(80, 220, 60, 18), "").In(fraColors));
  Layout(std::move(rows));
  // Picking a style marks the page changed through the PropertyPage base.
  cmbColorStyle.Events.Click = [this] { Changed(true); };
}

pQB_Color::~pQB_Color() {
  if (IsOpen()) CancelPage();
}

void pQB_Color::Initialize() {
  // Item i goes in at list index i, so a list index equals the value ColorStyle holds, as
  // SelectionChanged and ApplyChanges assume.
  for (const char* s : {"0-WinXP", "1-WinClassic", "2-OfficeXP", "3-Mac", "4-System", "5-Custom", "6-ColorTheme"})
    cmbColorStyle.AddItem(s);
}

QButtonXP* pQB_Color::Button(int32_t i) const { return dynamic_cast<QButtonXP*>(&SelectedControls()(i)); }

void pQB_Color::SelectionChanged() {
  const int32_t n = SelectedControls().Count();
  QButtonXP* first = n > 0 ? Button(0) : nullptr;
  // With nothing selected, or a first control that is not a QButtonXP, the pads keep their
  // previous values.
  if (!first) return;
  int32_t style = first->ColorStyle();
  // Buttons that fail the cast are left out of the comparison.
  for (int32_t i = 1; i < n; ++i)
    if (QButtonXP* b = Button(i); b && b->ColorStyle() != style) style = -1;
  // Shows the common style, or no item when the buttons differ or the style lies outside the seven
  // entries. For example, styles 2 and 3 give -1, and a shared 9 also gives -1.
  cmbColorStyle.ListIndex(style >= 0 && style < cmbColorStyle.ListCount() ? style : -1);
  // Colours come from the first button only, even when the selected buttons differ.
  clrBackColor.Color(first->BackColor());
  clrBackColorChecked.Color(first->BackColorChecked());
  clrColorMain.Color(first->ColorMain());
  clrColorMainChecked.Color(first->ColorMainChecked());
  clrColorDown.Color(first->ColorDown());
  clrColorDownChecked.Color(first->ColorDownChecked());
  clrColorFrame.Color(first->ColorFrame());
  clrColorFrameChecked.Color(first->ColorFrameChecked());
  clrColorFrameNoFocus.Color(first->ColorFrameNoFocus());
  clrColorFrameNoFocusChecked.Color(first->ColorFrameNoFocusChecked());
  clrForeColor.Color(first->ForeColor());
  clrForeColorChecked.Color(first->ForeColorChecked());
  clrForeColorMove.Color(first->ForeColorMove());
  clrForeColorMoveChecked.Color(first->ForeColorMoveChecked());
  clrForeColorDown.Color(first->ForeColorDown());
  clrForeColorDownChecked.Color(first->ForeColorDownChecked());
  clrColorShadow.Color(first->ColorShadow());
}

void pQB_Color::ApplyChanges() {
  const int32_t n = SelectedControls().Count();
  // A blank style list (index -1, as left by a mixed selection) keeps each button's own style.
  if (cmbColorStyle.ListIndex() >= 0)
    for (int32_t i = 0; i < n; ++i)
      if (QButtonXP* b = Button(i)) b->ColorStyle(cmbColorStyle.ListIndex());
  // Every colour is written to every button. After apply, all selected buttons carry the pad
  // colours loaded from the first button, plus any edits.
  for (int32_t i = 0; i < n; ++i) {
    QButtonXP* b = Button(i);
    if (!b) continue;
    b->BackColor(clrBackColor.Color());
    b->BackColorChecked(clrBackColorChecked.Color());
    b->ForeColor(clrForeColor.Color());
    b->ForeColorChecked(clrForeColorChecked.Color());
    b->ForeColorMove(clrForeColorMove.Color());
    b->ForeColorMoveChecked(clrForeColorMoveChecked.Color());
    b->ForeColorDown(clrForeColorDown.Color());
    b->ForeColorDownChecked(clrForeColorDownChecked.Color());
    b->ColorFrameNoFocus(clrColorFrameNoFocus.Color());
    b->ColorFrameNoFocusChecked(clrColorFrameNoFocusChecked.Color());
    b->ColorFrame(clrColorFrame.Color());
    b->ColorFrameChecked(clrColorFrameChecked.Color());
    b->ColorMain(clrColorMain.Color());
    b->ColorMainChecked(clrColorMainChecked.Color());
    b->ColorDown(clrColorDown.Color());
    b->ColorDownChecked(clrColorDownChecked.Color());
    b->ColorShadow(clrColorShadow.Color());
  }
}
