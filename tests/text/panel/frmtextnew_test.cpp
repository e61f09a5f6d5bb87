// The text tool panel over the real main window: opened by tool button 8,
// every control writing into the canvas's drawing object, OK drawing the
// text (a blank one draws nothing and takes no snapshot), the unload giving
// back the main window's frames and menus and leaving the text tool.
#include <cstring>
#include <string>
#include <vector>

#include "image/cGDIplus_Draw.h"
#include "platform/backend/test_input.h"
#include "tests/app/frmmain_fixture.h"
#include "text/panel/frmTextNew.h"

using namespace plat;
using namespace plat::rt;

namespace {

class TextPanelTest : public mwtest::MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    const std::string path = TempFile("doc.bmp");
    cDIB d;
    ASSERT_TRUE(d.Create(W, H, 24));
    const PixelRows r = d.Rows();
    std::memset(r.bits, 200, static_cast<size_t>(r.stride) * static_cast<size_t>(H));
    ASSERT_TRUE(d.SaveBMP(path));
    ASSERT_TRUE(f->OpenFile(path));
    f->picColor(0).Color(0x0000FF);  // red
    f->picColor(1).Color(0xFF0000);  // blue
  }
  // Tool button 8 by a click, as the user opens the panel.
  frmTextNew& OpenPanel() {
    QButtonXP& b = f->btnTool(8);
    RECT rc = b.PixelRect();
    test::Click(b.ContainerHwnd(), (rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
    drive.Pump();
    return Default<frmTextNew>();
  }
  std::vector<uint8_t> Pixels() {
    const PixelRows r = Document()->Rows();
    return std::vector<uint8_t>(r.bits, r.bits + r.stride * r.height);
  }
  void TypeText(frmTextNew& p, const std::string& s) {
    drive.Click(p.txtMain);
    drive.Type(s);
    drive.Pump();
  }
  cGDIplus_Draw& Draw() { return *f->qCanvas1.uc_Draw; }
  static constexpr int W = 240, H = 160;
};

TEST_F(TextPanelTest, OpensModelessOverTheDisabledMainWindowAndGivesItBack) {
  frmTextNew& p = OpenPanel();
  ASSERT_TRUE(p.hWnd());
  EXPECT_TRUE(p.Visible());
  EXPECT_EQ(GetWindow(p.hWnd(), GW_OWNER), f->hWnd());
  EXPECT_TRUE(IsWindowEnabled(f->hWnd()));  // modeless: the canvas takes drags
  EXPECT_EQ(f->qCanvas1.MouseMode(), 8);
  EXPECT_FALSE(f->qFrameLeft.Enabled());
  EXPECT_FALSE(f->qFrameTop.Enabled());
  for (Menu* m : {&f->mnu_File, &f->mnu_Edit, &f->mnu_Selection, &f->mnu_Image, &f->mnu_Color, &f->mnu_Filter,
                  &f->mnu_TextImage, &f->mnu_ColorPad})
    EXPECT_FALSE(m->Enabled()) << m->Caption();
  EXPECT_TRUE(f->mnu_About.Enabled());
  // The main window refuses to close while the panel is up.
  f->Unload(0);
  EXPECT_TRUE(f->IsLoaded());

  // The starting values: foreground text and outline, background shadow, all opaque.
  cGDIplus_Draw& d = Draw();
  EXPECT_EQ(d.TextColor(), 0xFFFF0000u);
  EXPECT_EQ(d.TextOutColor(), 0xFFFF0000u);
  EXPECT_EQ(d.TextShadowColor(), 0xFF0000FFu);
  EXPECT_EQ(d.TextStyle(), 0);
  EXPECT_EQ(d.TextShadowStyle(), 0);
  EXPECT_EQ(d.TextShapeStyle(), 0);
  EXPECT_FLOAT_EQ(d.TextShadowAngle(), 45.0f);
  EXPECT_EQ(d.TextOutSize(), 1);
  EXPECT_EQ(p.txtFontInfo.Text(), "宋体,9磅");

  // The close box unloads as Cancel does.
  SendMessage(p.hWnd(), WM_CLOSE, 0, 0);
  drive.Pump();
  EXPECT_FALSE(p.hWnd());
  EXPECT_TRUE(f->qFrameLeft.Enabled());
  EXPECT_TRUE(f->qFrameTop.Enabled());
  EXPECT_TRUE(f->mnu_File.Enabled());
  EXPECT_TRUE(f->mnu_ColorPad.Enabled());
  EXPECT_TRUE(f->btnTool(0).Value());
  EXPECT_FALSE(f->btnTool(8).Value());
  EXPECT_FALSE(f->TextToolOpen);
}

// OK draws the text, once, with one snapshot; a blank text draws nothing
// and takes none; Cancel leaves the image. Every way out leaves the canvas
// without text and in tool 0.
TEST_F(TextPanelTest, OkDrawsOnceBlankAndCancelLeaveTheImage) {
  struct Case {
    const char* text;
    bool ok;
    bool drawn;
  } cases[] = {
      {"Lumora", true, true},
      {"   ", true, false},
      {"", true, false},
      {"Lumora", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.text + "\" " + (c.ok ? "OK" : "Cancel"));
    const std::vector<uint8_t> before = Pixels();
    const int32_t undo = f->m_UndoPos;
    frmTextNew& p = OpenPanel();
    if (*c.text) TypeText(p, c.text);
    EXPECT_EQ(f->qCanvas1.Text(), c.text);
    MdlMain::DialogAccepted = false;
    drive.Click(c.ok ? p.cmdOK : p.cmdCancel);
    drive.Pump();
    EXPECT_FALSE(p.hWnd());
    EXPECT_EQ(MdlMain::DialogAccepted, c.ok);
    EXPECT_EQ(Pixels() != before, c.drawn);
    EXPECT_EQ(f->m_UndoPos, undo + (c.drawn ? 1 : 0));
    EXPECT_EQ(f->qCanvas1.Text(), "");
    EXPECT_EQ(f->qCanvas1.MouseMode(), 0);
    MdlMain::DialogAccepted = false;
  }
}

TEST_F(TextPanelTest, PositionPadRoundsHalvesToEven) {
  struct Case {
    int32_t size;
    float text;
    int16_t cell;
    bool vertical;
    int32_t edge;
  } cases[] = {
      {400, 299, 0, false, 50},   // 50.5 -> 50
      {400, 101, 0, false, 150},  // 149.5 -> 150
      {400, 299, 2, false, 50},   {400, 299, 6, false, 50},
      {400, 299, 5, false, 101},  {400, 299, 3, false, 101}, {400, 299, 4, false, 101},
      {400, 299, 1, false, 0},    {400, 299, 7, false, 0},   {400, 299, 8, false, 0},
      {300, 45, 0, true, 128},  // 127.5 -> 128
      {300, 47, 4, true, 126},  // 126.5 -> 126
      {300, 45, 5, true, 255},    {300, 45, 2, true, 0},
      {100, 250, 0, false, -75},  // larger than the image: overhangs
      {100, 251, 0, false, -76},  // -75.5 -> -76
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cell);
    EXPECT_EQ(frmTextNew::PadEdge(c.size, c.text, c.cell, c.vertical), c.edge);
  }
}

// The pad on the real panel: the cells put the measured text box at the
// corners; the right and bottom edges read one less than left and top.
TEST_F(TextPanelTest, PositionPadPlacesTheMeasuredText) {
  frmTextNew& p = OpenPanel();
  // Without text the pad does nothing.
  drive.Click(p.NinePad1, 60, 60);
  EXPECT_EQ(f->qCanvas1.Text_x1, 0);
  EXPECT_EQ(f->qCanvas1.Text_y1, 0);
  TypeText(p, "Wide text");
  const float tw = Draw().TextWidth(), th = Draw().TextHeight();
  ASSERT_GT(tw, 0);
  ASSERT_GT(th, 0);
  drive.Click(p.NinePad1, 60, 60);  // cell 5, bottom right
  qCanvas& c = f->qCanvas1;
  EXPECT_NEAR(c.Text_x1 + tw, W, 0.5);
  EXPECT_NEAR(c.Text_y1 + th, H, 0.5);
  EXPECT_EQ(c.Text_x2, c.Text_x1 - 1);
  EXPECT_EQ(c.Text_y2, c.Text_y1 - 1);
  drive.Click(p.NinePad1, 12, 12);  // cell 1, top left
  EXPECT_EQ(c.Text_x1, 0);
  EXPECT_EQ(c.Text_y1, 0);
  EXPECT_EQ(c.Text_x2, -1);
  drive.Click(p.cmdCancel);
}

// Separators are skipped in the direction of travel; a shape chosen after
// "无" starts at bend 50, another shape keeps the bend.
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
                                                     &p.txtShadowAngle, &p.txtShadowDistance, &p.qmsShadowDistance})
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
  } angles[] = {{"30.25", "30", 30}, {"30.5", "30", 30}, {"31.5", "32", 32}, {"359.99", "360", 360}};
  for (const Angle& a : angles) {
    SCOPED_TRACE(a.typed);
    p.txtTextAngle.Text(a.typed);
    p.txtTextAngle.EnterPress();
    EXPECT_EQ(p.txtTextAngle.Text(), a.shown);
    EXPECT_FLOAT_EQ(d.TextAngle(), a.angle);
  }
  p.txtShadowAngle.Text("120");
  EXPECT_FLOAT_EQ(d.TextShadowAngle(), 120.0f);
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

}  // namespace

namespace {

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
