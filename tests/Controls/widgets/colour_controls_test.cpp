// Palette pad, colour swatch and colour list: mouse input, the scripted
// colour dialog and pixels of the fixed geometry.
#include <algorithm>

#include "Controls/widgets/ColorPad.h"
#include "Controls/widgets/QColorList.h"
#include "Controls/widgets/QPalPad.h"
#include "platform/comdlg/comdlg.h"
#include "tests/platform/runtime/runtime_fixture.h"

namespace rttest {
namespace {

class ColourForm : public Form {
 public:
  QPalPad pad;
  ColorPad swatch;
  QColorList list;
  Log log;
  int changed = 0;
  PadPalette lastShown{};
  ColourForm() : Form("frmColours", "ScaleMode = 3  BorderStyle = 0") {
    Layout(px(420, 260), {
        Row("pad", pad, px(5, 5, 151, 151), ""),
        Row("swatch", swatch, px(170, 5, 36, 36), "Color = &HFF"),
        Row("list", list, px(220, 5, 150, 100), ""),
    });
    pad.Events.ChooseColor = [this](uint32_t& c, int16_t& b) {
      char buf[32];
      std::snprintf(buf, sizeof buf, "pick %06X %d", c, b);
      log.push_back(buf);
    };
    pad.Events.ColorChanged = [this](const PadPalette& t) {
      ++changed;
      lastShown = t;
    };
    list.Events.ItemClick = [this](std::string& t, uint32_t& c, int16_t& b) {
      char buf[64];
      std::snprintf(buf, sizeof buf, "item %s %06X %d", t.c_str(), c, b);
      log.push_back(buf);
    };
  }
};

class ColourTest : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    f = std::make_unique<ColourForm>();
    f->Show();
    test::Pump();
    f->log.clear();
  }
  static PadEntry Rgb(int r, int g, int b) {
    return PadEntry{static_cast<uint8_t>(b), static_cast<uint8_t>(g), static_cast<uint8_t>(r), 0};
  }
  // The next colour dialog gets the colour typed into its red, green and
  // blue boxes and is confirmed (or cancelled); then() runs before that.
  static void NextDialog(int r, int g, int b, bool ok, std::function<void()> then = {}) {
    test::WhenDialogOpens([=](HWND dlg) {
      SetDlgItemText(dlg, COLOR_RED, std::to_string(r).c_str());
      SetDlgItemText(dlg, COLOR_GREEN, std::to_string(g).c_str());
      SetDlgItemText(dlg, COLOR_BLUE, std::to_string(b).c_str());
      test::Pump();
      if (then) then();
      SendMessage(GetDlgItem(dlg, ok ? IDOK : IDCANCEL), BM_CLICK, 0, 0);
      test::Pump();
    });
  }
  std::unique_ptr<ColourForm> f;
};

TEST_F(ColourTest, PadGridPixelsAndPickMode) {
  QPalPad& p = f->pad;
  f->changed = 0;
  p.SetPalData({Rgb(255, 0, 0), Rgb(0, 0, 255)}, 2);
  EXPECT_EQ(f->changed, 1);
  EXPECT_EQ(p.PalCountCurrent(), 2);
  HWND h = p.picPad.hWnd();
  EXPECT_EQ(ClientPixel(h, 0, 0), RGB(90, 90, 90));      // grid
  EXPECT_EQ(ClientPixel(h, 1, 1), RGB(255, 85, 85));     // light frame of red
  EXPECT_EQ(ClientPixel(h, 4, 4), RGB(255, 0, 0));       // fill 2..6
  EXPECT_EQ(ClientPixel(h, 9, 4), RGB(90, 90, 90));      // grid line at x = 9
  EXPECT_EQ(ClientPixel(h, 144, 144), RGB(90, 90, 90));  // outer frame
  // An empty cell: white frame ring (255 + 0 \ 3) and the dotted pattern.
  EXPECT_EQ(ClientPixel(h, 19, 1), RGB(255, 255, 255));
  EXPECT_EQ(p.Width(), 151.0f);
  // Drag with the left button from cell 0 over cell 1 to the empty cell 2, release there.
  test::MouseDown(h, 4, 4);
  EXPECT_TRUE(f->log.empty());
  test::MouseMove(h, 13, 4);
  test::MouseMove(h, 22, 4);
  test::MouseUp(h, 22, 4);
  EXPECT_EQ(f->log, (Log{"pick FF0000 1", "pick FFFFFF 1", "pick FFFFFF 1"}));
  f->log.clear();
  test::AdvanceClock(600);
  test::Click(h, 4, 4, 1);  // right button: one pick at the release
  test::AdvanceClock(600);
  test::Click(h, 4, 4, 2);  // middle button: nothing
  EXPECT_EQ(f->log, (Log{"pick 0000FF 2"}));
  std::vector<PadEntry> out;
  p.GetPalData(out);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[1], Rgb(0, 0, 255));
  // Arrays are taken by their size: a count beyond the array copies what it holds.
  p.SetPalData({Rgb(1, 2, 3)}, 300);
  EXPECT_EQ(p.PalCountCurrent(), 1);
}

TEST_F(ColourTest, PadEditGradesARunThroughTwoDialogs) {
  QPalPad& p = f->pad;
  p.PadMode(1);
  p.SetPalData({Rgb(10, 10, 10), Rgb(20, 20, 20), Rgb(30, 30, 30)}, 3);
  EXPECT_NE(GetProp(p.hWnd(), "ObjPtr"), 0);
  HWND h = p.picPad.hWnd();
  f->changed = 0;
  // Press on cell 4 (empty), release on cell 1: the run is 1..4, graded from red to blue.
  NextDialog(255, 0, 0, true, [] { NextDialog(0, 0, 255, true); });
  test::MouseDown(h, 40, 4);
  test::MouseUp(h, 13, 4);
  EXPECT_GT(f->changed, 0);
  const PadPalette& t = p.PalPtr();
  EXPECT_EQ(t[1], Rgb(255, 0, 0));
  EXPECT_EQ(t[2], Rgb(170, 0, 85));  // 255 - 85, 0 + 85
  EXPECT_EQ(t[3], Rgb(85, 0, 170));
  EXPECT_EQ(t[4], Rgb(0, 0, 255));
  EXPECT_EQ(p.PalCountCurrent(), 5);  // the graded empty cell became a used entry
  EXPECT_EQ(ClientPixel(h, 22, 4), RGB(170, 0, 85));
  // Cancelling the first dialog: no second dialog, the table stays, the host is told.
  PadPalette before = t;
  f->changed = 0;
  test::AdvanceClock(600);
  NextDialog(1, 2, 3, false);
  test::MouseDown(h, 4, 4);
  test::MouseUp(h, 60, 4);
  EXPECT_EQ(p.PalPtr(), before);
  EXPECT_EQ(f->lastShown, before);
  EXPECT_EQ(ClientPixel(h, 4, 4), RGB(10, 10, 10));
}

TEST_F(ColourTest, SwatchCheckerboardFrameAndFocus) {
  ColorPad& s = f->swatch;
  HWND h = s.hWnd();
  EXPECT_EQ(ClientPixel(h, 10, 10), RGB(255, 0, 0));
  EXPECT_EQ(ClientPixel(h, 0, 0), RGB(235, 235, 235));
  EXPECT_EQ(ClientPixel(h, 1, 1), RGB(222, 222, 222));
  EXPECT_EQ(ClientPixel(h, 2, 2), RGB(205, 203, 203));
  EXPECT_EQ(ClientPixel(h, 35, 10), RGB(222, 222, 222));  // right side of the second box at W - 1
  EXPECT_EQ(ClientPixel(h, 34, 10), RGB(205, 203, 203));
  s.Alpha(0);
  EXPECT_EQ(ClientPixel(h, 4, 4), RGB(204, 204, 204));  // 4\4 + 4\4 even
  EXPECT_EQ(ClientPixel(h, 8, 4), RGB(255, 255, 255));
  s.Alpha(128);  // (255 x 128 + 204 x 127) / 255 = 229.6; 204 x 127 / 255 = 101.6
  COLORREF c = ClientPixel(h, 4, 4);
  EXPECT_NEAR(static_cast<int>(GetRValue(c)), 230, 1);
  EXPECT_NEAR(static_cast<int>(GetGValue(c)), 102, 1);
  s.Focus(false);
  EXPECT_EQ(ClientPixel(h, 3, 3), RGB(255, 255, 255));
  s.Focus(true);
  EXPECT_EQ(ClientPixel(h, 3, 3), RGB(255, 0, 0));  // dotted, starting with a dot
  s.FocusColor(0x00FF0000);
  EXPECT_EQ(ClientPixel(h, 3, 3), RGB(0, 0, 255));
  s.Color(0x80000005);
  EXPECT_EQ(s.Color(), 0x80000005u);
}

TEST_F(ColourTest, SwatchDoubleClickTakesTheDialogsColour) {
  ColorPad& s = f->swatch;
  Log ev;
  s.Events.Click = [&] { ev.push_back("Click"); };
  s.Events.DblClick = [&] { ev.push_back("DblClick"); };
  s.Events.ColorChange = [&] { ev.push_back("ColorChange"); };
  NextDialog(0, 128, 0, true);
  test::Click(s.hWnd(), 10, 10);
  test::Click(s.hWnd(), 10, 10);
  EXPECT_EQ(ev, (Log{"Click", "DblClick", "ColorChange"}));
  EXPECT_EQ(s.Color(), static_cast<uint32_t>(RGB(0, 128, 0)));
  test::AdvanceClock(600);
  NextDialog(1, 1, 1, false);
  test::Click(s.hWnd(), 10, 10);
  test::Click(s.hWnd(), 10, 10);
  EXPECT_EQ(s.Color(), static_cast<uint32_t>(RGB(0, 128, 0)));
}

TEST_F(ColourTest, ListSettlesItsHeightAndScrolls) {
  QColorList& l = f->list;
  EXPECT_EQ(l.Height(), 86.0f);  // 6 + 4 x 20
  EXPECT_EQ(l.ShowCount(), 4);
  for (int i = 0; i < 4; ++i) l.AddItem("c" + std::to_string(i), static_cast<uint32_t>(i));
  EXPECT_FALSE(l.SB.Enabled());
  l.AddItem("红", 0x0000FF);
  l.AddItem("sys", 0x8000000F);
  EXPECT_TRUE(l.SB.Enabled());
  EXPECT_EQ(l.SB.Max(), 2);
  l.Refresh();
  HWND h = l.picShow.hWnd();
  // Row 0 is selected at first: its background.
  EXPECT_EQ(ClientPixel(h, 50, 5), RGB(0xB4, 0xD9, 0xFF));
  EXPECT_EQ(ClientPixel(h, 50, 25), RGB(0xEE, 0xEE, 0xEE));
  EXPECT_EQ(ClientPixel(h, 10, 30), RGB(1, 0, 0));  // colour cell of item 1
  test::Wheel(h, 10, 10, -120);
  test::Wheel(h, 10, 10, -120);
  test::Wheel(h, 10, 10, -120);  // at the end: stays
  EXPECT_EQ(l.ItemTop(), 2);
  test::Click(h, 50, 65);  // row 3 from the top: item 5
  EXPECT_EQ(l.ItemIndex(), 5);
  EXPECT_EQ(f->log, (Log{"item sys D8E9EC 1"}));
  f->log.clear();
  test::Click(h, 50, 84);  // the last pixel row lies below the rows: nothing
  EXPECT_TRUE(f->log.empty());
  // Removing items until the rest fits: back at the top, scroll bar off, the wheel does nothing.
  l.RemoveItem(5);
  l.RemoveItem(4);
  EXPECT_EQ(l.ItemTop(), 0);
  EXPECT_FALSE(l.SB.Enabled());
  test::Wheel(h, 10, 10, -120);
  EXPECT_EQ(l.ItemTop(), 0);
  l.Clear();
  EXPECT_EQ(l.ColorCount(), 0);
  test::Click(h, 50, 5);
  EXPECT_TRUE(f->log.empty());
}

}  // namespace
}  // namespace rttest
