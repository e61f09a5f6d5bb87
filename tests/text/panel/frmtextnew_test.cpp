// The text tool panel over the real main window: opened by tool button 8,
// OK drawing the text (a blank one draws nothing and takes no snapshot), the
// unload giving back the main window's frames and menus and leaving the text
// tool, and the position pad.
#include "tests/text/panel/panel_fixture.h"

namespace {

using namespace paneltest;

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

}  // namespace
