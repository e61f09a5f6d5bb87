// The text tool panel's pages over the real main window: the warp list, the
// effect and shadow lists and their groups, opacity, colours and angles, the
// font line and the preview font, and a look at the panel and its overlay.
#include "tests/text/panel/panel_fixture.h"

namespace {

using namespace paneltest;

TEST_F(TextPanelTest, WarpListSkipsSeparatorsAndStartsShapesAtFifty) {
  frmTextNew& p = OpenPanel();
  cGDIplus_Draw& d = Draw();
  EXPECT_FALSE(p.qmsWarpText.Visible());
  p.cmbWarpText.ListIndex(2);  // 扇形
  EXPECT_EQ(d.TextShapeStyle(), 2);
  EXPECT_EQ(p.qmsWarpText.Value(), 50);
  EXPECT_EQ(p.txtWarpText.Text(), "50");
  EXPECT_FLOAT_EQ(d.TextShapeParam1(), 0.5f);
  EXPECT_TRUE(p.qmsWarpText.Visible());
  p.qmsWarpText.Value(-30);
  p.cmbWarpText.ListIndex(9);  // 旗帜 keeps the bend
  EXPECT_EQ(d.TextShapeStyle(), 9);
  EXPECT_FLOAT_EQ(d.TextShapeParam1(), -0.3f);
  p.cmbWarpText.ListIndex(0);  // 无
  EXPECT_EQ(d.TextShapeStyle(), 0);
  EXPECT_FALSE(p.txtWarpText.Visible());
  EXPECT_FALSE(p.optWarpText(1).Visible());
  p.cmbWarpText.ListIndex(10);  // 鱼形: back to 50
  EXPECT_EQ(d.TextShapeStyle(), 11);
  EXPECT_EQ(p.qmsWarpText.Value(), 50);

  struct Move {
    int32_t from, onto, lands, style;
  } moves[] = {
      {4, 5, 6, 5},   // down from 上弧 onto the separator: 拱形
      {6, 5, 4, 4},   // up from 拱形: 上弧
      {0, 1, 2, 2},   // down from 无: 扇形
      {2, 1, 0, 0},   // up from 扇形: 无
      {7, 8, 9, 9},   // down from 凸起: 旗帜
      {9, 8, 7, 6},   // up from 旗帜: 凸起
  };
  for (const Move& m : moves) {
    SCOPED_TRACE(m.from);
    p.cmbWarpText.ListIndex(m.from);
    p.cmbWarpText.ListIndex(m.onto);
    EXPECT_EQ(p.cmbWarpText.ListIndex(), m.lands);
    EXPECT_EQ(p.LastWarpIndex, m.lands);
    EXPECT_EQ(d.TextShapeStyle(), m.style);
  }
  // Arrow keys on the list do the same.
  p.cmbWarpText.ListIndex(4);
  SetFocus(p.cmbWarpText.hWnd());
  drive.Key(VK_DOWN);
  EXPECT_EQ(p.cmbWarpText.ListIndex(), 6);
  drive.Key(VK_UP);
  EXPECT_EQ(p.cmbWarpText.ListIndex(), 4);

  // A typed bend beyond the box's range is held at 100, and the slider and
  // the warp follow; the direction buttons write the second parameter.
  p.txtWarpText.Text("150");
  p.txtWarpText.EnterPress();
  EXPECT_EQ(p.qmsWarpText.Value(), 100);
  EXPECT_FLOAT_EQ(d.TextShapeParam1(), 1.0f);
  p.optWarpText(1).Value(true);
  EXPECT_FLOAT_EQ(d.TextShapeParam2(), 1.0f);
  p.optWarpText(0).Value(true);
  EXPECT_FLOAT_EQ(d.TextShapeParam2(), 0.0f);
  drive.Click(p.cmdCancel);
}

TEST_F(TextPanelTest, EffectAndShadowListsShowTheirGroups) {
  frmTextNew& p = OpenPanel();
  struct Effect {
    int32_t index, style;
    bool fill, outline;
  } effects[] = {{1, 3, true, true}, {2, 2, false, true}, {0, 0, true, false}};
  for (const Effect& e : effects) {
    SCOPED_TRACE(e.index);
    p.cmbText.ListIndex(e.index);
    EXPECT_EQ(Draw().TextStyle(), e.style);
    EXPECT_EQ(p.clrText[0].Visible(), e.fill);
    EXPECT_EQ(p.qmsAlpha(0).Visible(), e.fill);
    EXPECT_EQ(p.lblTextClr(0).Visible(), e.fill);
    EXPECT_EQ(p.clrText[1].Visible(), e.outline);
    EXPECT_EQ(p.txtTextOutSize.Visible(), e.outline);
    EXPECT_EQ(p.qmsTextOutSize.Visible(), e.outline);
  }
  struct Shadow {
    int32_t index;
    bool colour, size;
  } shadows[] = {{1, true, false}, {2, true, true}, {0, false, false}};
  for (const Shadow& s : shadows) {
    SCOPED_TRACE(s.index);
    p.cmbShadow.ListIndex(s.index);
    EXPECT_EQ(Draw().TextShadowStyle(), s.index);
    for (Control* c : std::initializer_list<Control*>{&p.clrShadow, &p.txtShadowAlpha, &p.qmsShadowAlpha,
                                                     &p.qmrShadowAngle, &p.txtShadowAngle, &p.txtShadowDistance,
                                                     &p.qmsShadowDistance})
      EXPECT_EQ(c->Visible(), s.colour);
    for (Control* c : std::initializer_list<Control*>{&p.txtShadowSize, &p.qmsShadowSize, &p.txtShadowAdvance,
                                                     &p.qmsShadowAdvance})
      EXPECT_EQ(c->Visible(), s.size);
  }
  // Hidden values stay in the drawing object: "实心" hides size and spread,
  // "扩散" shows them again with the same values.
  p.cmbShadow.ListIndex(2);
  p.qmsShadowSize.Value(40);
  p.qmsShadowAdvance.Value(30);
  p.cmbShadow.ListIndex(1);
  EXPECT_EQ(Draw().TextShadowSize(), 40);
  p.cmbShadow.ListIndex(2);
  EXPECT_EQ(p.txtShadowSize.Text(), "40");
  EXPECT_EQ(p.txtShadowAdvance.Text(), "30");
  EXPECT_EQ(Draw().TextShadowAdvance(), 30);
  drive.Click(p.cmdCancel);
}

// Colour and opacity are kept apart and combined at every write; typed
// values are held in their ranges; angles end as whole degrees.

TEST_F(TextPanelTest, OpacityColourAndAnglesWriteTheDrawingObject) {
  frmTextNew& p = OpenPanel();
  cGDIplus_Draw& d = Draw();
  p.qmsAlpha(0).Value(128);
  EXPECT_EQ(p.txtAlpha(0).Text(), "128");
  EXPECT_EQ(p.clrText[0].Alpha(), 128);
  EXPECT_EQ(d.TextColor(), 0x80FF0000u);
  p.clrText[0].Color(0x00FF00);  // a chosen colour keeps the opacity
  p.clrText[0].Events.ColorChange();
  EXPECT_EQ(d.TextColor(), 0x8000FF00u);
  EXPECT_EQ(d.TextOutColor(), 0xFFFF0000u);  // the outline is its own
  p.txtAlpha(1).Text("300");
  p.txtAlpha(1).EnterPress();
  EXPECT_EQ(p.qmsAlpha(1).Value(), 255);
  p.qmsAlpha(1).Value(0);
  EXPECT_EQ(d.TextOutColor(), 0x00FF0000u);
  p.qmsShadowAlpha.Value(64);
  EXPECT_EQ(d.TextShadowColor(), 0x400000FFu);
  p.qmsTextOutSize.Value(7);
  EXPECT_EQ(d.TextOutSize(), 7);
  EXPECT_EQ(p.txtTextOutSize.Text(), "7");

  struct Angle {
    const char* typed;
    const char* shown;
    float angle;
  } angles[] = {{"30.25", "30", 30}, {"29.75", "30", 30}, {"359.99", "360", 360}, {"0", "0", 0}};
  for (const Angle& a : angles) {
    SCOPED_TRACE(a.typed);
    p.txtTextAngle.Text(a.typed);
    p.txtTextAngle.EnterPress();
    EXPECT_EQ(p.txtTextAngle.Text(), a.shown);
    EXPECT_FLOAT_EQ(d.TextAngle(), a.angle);
    EXPECT_FLOAT_EQ(p.qmrTextAngle.Angle(), a.angle);
  }
  EXPECT_FLOAT_EQ(p.qmrShadowAngle.Angle(), 45.0f);
  p.txtShadowAngle.Text("120");
  EXPECT_FLOAT_EQ(d.TextShadowAngle(), 120.0f);
  // Turning the dial by the mouse writes the box and the drawing object: the
  // centre of the 41-pixel dial is (20.5, 20.5), so (36, 20) lies at
  // 180 - atan(0.5 / 15.5) = 178.15 degrees, shown as 178.
  p.cmbShadow.ListIndex(1);
  p.QTab1.TabCurrentIndex(2);
  drive.Pump();
  drive.MouseDown(p.qmrShadowAngle, 30, 20);
  drive.MouseMove(p.qmrShadowAngle, 36, 20);
  drive.MouseUp(p.qmrShadowAngle, 36, 20);
  EXPECT_EQ(p.txtShadowAngle.Text(), "178");
  EXPECT_FLOAT_EQ(d.TextShadowAngle(), 178.0f);
  drive.Click(p.cmdCancel);
}

TEST_F(TextPanelTest, FontLineAndPreviewFont) {
  struct Case {
    const char* name;
    double size;
    bool bold, italic, underline;
    const char* line;
  } cases[] = {
      {"宋体", 9, false, false, false, "宋体,9磅"},
      {"Tahoma", 10.5, true, false, false, "Tahoma,10.5磅,粗体"},
      {"黑体", 12, true, true, true, "黑体,12磅,粗体,斜体,下划线"},
      {"Arial", 8, false, true, false, "Arial,8磅,斜体"},
  };
  for (const Case& c : cases) {
    StdFont font;
    font.Name(c.name);
    font.Size(c.size);
    font.Bold(c.bold);
    font.Italic(c.italic);
    font.Underline(c.underline);
    EXPECT_EQ(frmTextNew::FontLine(font), c.line);
  }
  frmTextNew& p = OpenPanel();
  p.PanelFont->Name("Tahoma");
  p.PanelFont->Size(14.0);
  drive.Click(p.btnAlign(1));
  EXPECT_EQ(Draw().StringFormat_Align(), 1);
  EXPECT_EQ(p.txtMain.Alignment(), 0);  // no preview yet
  drive.Click(p.chkFont);
  EXPECT_EQ(p.txtMain.Font()->Name(), "Tahoma");
  EXPECT_EQ(p.txtMain.Alignment(), 2);
  drive.Click(p.chkFont);
  EXPECT_EQ(p.txtMain.Font()->Name(), p.Font()->Name());
  EXPECT_EQ(p.txtMain.Alignment(), 0);
  drive.Click(p.cmdCancel);
}

// A look at the panel and the overlay: outlined, shadowed, warped Chinese text.
TEST_F(TextPanelTest, ScreenshotOfThePanelAndItsOverlay) {
  frmTextNew& p = OpenPanel();
  TypeText(p, "文字工具");
  p.cmbText.ListIndex(1);
  p.clrText[1].Color(0xFFFFFF);
  p.clrText[1].Events.ColorChange();
  p.qmsTextOutSize.Value(2);
  p.cmbShadow.ListIndex(2);
  p.qmsShadowSize.Value(4);
  p.qmsShadowDistance.Value(4);
  p.cmbWarpText.ListIndex(2);
  p.QTab1.TabCurrentIndex(0);
  drive.Pump();
  const std::string panel = formtest::FormDriver::Capture(p, "text_panel.png");
  const std::string main = formtest::FormDriver::Capture(*f, "text_panel_main.png");
  EXPECT_FALSE(panel.empty());
  EXPECT_FALSE(main.empty());
  drive.Click(p.cmdCancel);
}

}  // namespace
