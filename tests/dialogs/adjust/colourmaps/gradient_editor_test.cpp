// The gradient editor and its markers on the offscreen platform, driven by
// scripted mouse input: stops added on the strip, dragged past and onto
// their neighbours, midpoints dragged and placed back, colours picked in the
// colour dialog, and the stops kept in the property bag.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "dialogs/adjust/colourmaps/qGradientButton.h"
#include "dialogs/adjust/colourmaps/qGradientPanel.h"
#include "platform/comdlg/comdlg.h"
#include "platform/gdi/gdi.h"
#include "platform/user/user.h"
#include "tests/support/runtime/form_driver.h"

using namespace plat;
using namespace plat::rt;

namespace {

// A form holding one editor 281 x 41 pixels: strip 281 wide, travel T = 270,
// bar 275 wide with a table of 271 entries.
class frmHost : public Form {
 public:
  qGradientPanel panel;
  qGradientButton marker;
  explicit frmHost(const std::string& bag = "") : Form("frmHost", "ScaleMode = 3  BackColor = &HFFFFFF") {
    Layout(px(320, 100), {Row("panel", panel, px(8, 8, 281, 41), bag),
                          Row("marker", marker, px(8, 60, 11, 20), "ForeColor = &H0000FF")});
  }
};

class GradientEditor : public formtest::FormTest {
 protected:
  void Watch(qGradientPanel& p) {
    p.Events.ColorPositon = [this](float v) { events.push_back("pos " + std::to_string(v).substr(0, 6)); };
    p.Events.ColorMid = [this](float v) { events.push_back("mid " + std::to_string(v).substr(0, 6)); };
    p.Events.ColorChangeDone = [this] { events.push_back("colour"); };
  }
  std::vector<std::string> Events() { return std::exchange(events, {}); }
  // Moves a pressed stop marker so its Left becomes `left` (the pointer
  // keeps its place on the marker, 5 pixels in).
  void DragStopTo(qGradientButton& m, int left) { drive.MouseMove(m, left + 5 - static_cast<int>(m.Left()), 10); }
  static int Left(const Control& c) { return static_cast<int>(c.Left()); }
  std::vector<std::string> events;
};

TEST_F(GradientEditor, NewEditorShowsTwoStopsAndDrawsTheBar) {
  frmHost h;
  drive.Show(h);
  qGradientPanel& p = h.panel;
  EXPECT_EQ(p.Travel(), 270);
  ASSERT_EQ(p.btnPanel.Count(), 2);
  EXPECT_EQ(Left(p.btnPanel(0)), 0);
  EXPECT_EQ(Left(p.btnPanel(1)), 270);
  EXPECT_EQ(p.btnPanel(0).ForeColor(), 0x000000u);
  EXPECT_EQ(p.btnPanel(1).ForeColor(), 0xFFFFFFu);
  EXPECT_FALSE(p.btnMid(0).Visible());
  EXPECT_FALSE(p.btnMid(1).Visible());
  ASSERT_EQ(p.BarTable().size(), 271u);
  // Entry i at bar x = i + 2, between a black and a white frame line.
  const HDC dc = p.picTop.hDC();
  EXPECT_EQ(GetPixel(dc, 0, 10), RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(dc, 1, 10), RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(dc, 2, 10), RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(dc, 272, 10), RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(dc, 274, 10), RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(dc, 100, 0), RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(dc, 100, 1), RGB(255, 255, 255));
  formtest::FormDriver::Capture(h, "gradient_editor_new.png");
}

TEST_F(GradientEditor, SelectingAStopShowsTheMidpointsOfItsSegments) {
  frmHost h;
  drive.Show(h);
  qGradientPanel& p = h.panel;
  Watch(p);
  drive.Click(p.btnPanel(0), 5, 10);
  EXPECT_TRUE(p.btnPanel(0).ButtonFocus());
  EXPECT_FALSE(p.btnMid(0).Visible());
  ASSERT_TRUE(p.btnMid(1).Visible());
  EXPECT_EQ(Left(p.btnMid(1)), 137);  // 0 + 2 + 270 x 0.5
  EXPECT_EQ(p.MidStop(1), 1);
  drive.Click(p.btnPanel(1), 5, 10);
  EXPECT_FALSE(p.btnPanel(0).ButtonFocus());
  EXPECT_TRUE(p.btnPanel(1).ButtonFocus());
  EXPECT_TRUE(p.btnMid(0).Visible());
  EXPECT_FALSE(p.btnMid(1).Visible());
  EXPECT_EQ(Events(), (std::vector<std::string>{"pos 0.0000", "pos 1.0000"}));
  // A right press neither selects nor starts a drag.
  drive.MouseDown(p.btnPanel(0), 5, 10, 1);
  drive.MouseMove(p.btnPanel(0), 40, 10);
  drive.MouseUp(p.btnPanel(0), 40, 10, 1);
  EXPECT_EQ(p.Selected(), 1);
  EXPECT_EQ(Left(p.btnPanel(0)), 0);
  EXPECT_TRUE(Events().empty());
  // SetColor of a marker that does not exist does nothing.
  p.SetColor(2, 0x0000FF);
  EXPECT_TRUE(Events().empty());
  EXPECT_EQ(p.Gradient().GradientColor(0), 0);
}

TEST_F(GradientEditor, AReleaseOnTheStripAddsABlackStop) {
  frmHost h;
  drive.Show(h);
  qGradientPanel& p = h.panel;
  Watch(p);
  // x = 140 - 5 = 135, position 0.5; the press of the new marker and the
  // addition each report it.
  drive.Click(p.picBottom, 140, 15);
  ASSERT_EQ(p.btnPanel.Count(), 3);
  EXPECT_EQ(Events(), (std::vector<std::string>{"pos 0.5000", "pos 0.5000"}));
  EXPECT_EQ(Left(p.btnPanel(2)), 135);
  EXPECT_TRUE(p.btnPanel(2).Visible());
  EXPECT_EQ(p.btnPanel(2).ForeColor(), 0u);
  EXPECT_EQ(p.Selected(), 2);
  EXPECT_TRUE(p.btnMid(0).Visible());
  EXPECT_TRUE(p.btnMid(1).Visible());
  ASSERT_EQ(p.Gradient().GradientColorCount(), 3);
  EXPECT_EQ(p.Gradient().GradientColor(1), 0);
  EXPECT_EQ(p.Gradient().GradientColorPosition(1), 0.5f);
  // Black to black, then black to white.
  EXPECT_EQ(p.BarTable()[100], 0u);
  EXPECT_EQ(p.BarTable()[135], 0u);
  EXPECT_GT(p.BarTable()[200] & 0xFF, 0u);
  EXPECT_EQ(p.BarTable()[270], 0xFFFFFFu);
  // SetColor of the added marker (array index 2) colours its own stop (1).
  p.SetColor(2, 0x0000FF);
  EXPECT_EQ(p.Gradient().GradientColor(1), 0x0000FF);
  EXPECT_EQ(p.Gradient().GradientColor(2), 0xFFFFFF);
  EXPECT_EQ(p.BarTable()[135], 0x0000FFu);
  EXPECT_EQ(Events(), std::vector<std::string>{"colour"});
  // Within 5 pixels of the left edge, once the first marker has moved off
  // it: x = 0, a stop at 0.
  drive.MouseDown(p.btnPanel(0), 5, 10);
  DragStopTo(p.btnPanel(0), 30);
  drive.MouseUp(p.btnPanel(0), 5, 10);
  Events();
  drive.Click(p.picBottom, 3, 15);
  ASSERT_EQ(p.btnPanel.Count(), 4);
  EXPECT_EQ(Left(p.btnPanel(3)), 0);
  EXPECT_EQ(p.Gradient().GradientColorPosition(0), 0.0f);
  EXPECT_EQ(Events(), (std::vector<std::string>{"pos 0.0000", "pos 0.0000"}));
}

TEST_F(GradientEditor, ADraggedStopResortsAndKeepsItsOwnStop) {
  frmHost h;
  drive.Show(h);
  qGradientPanel& p = h.panel;
  drive.Click(p.picBottom, 140, 15);  // black at 135 (marker 2)
  Watch(p);
  qGradientButton& white = p.btnPanel(1);
  drive.MouseDown(white, 5, 10);
  DragStopTo(white, 200);
  EXPECT_EQ(Left(white), 200);
  EXPECT_EQ(p.FindStopIndex(200), 2);
  // Onto the black marker's pixel: both Lefts resolve to the lower index.
  DragStopTo(white, 135);
  EXPECT_EQ(Left(white), 135);
  EXPECT_EQ(p.FindStopIndex(p.btnPanel(2).Left()), 1);
  EXPECT_EQ(p.FindStopIndex(white.Left()), 1);
  // Past it: the white stop moves on, the black one stays at 135.
  DragStopTo(white, 60);
  DragStopTo(white, 60);  // a move that leaves it in place still reports
  drive.MouseUp(white, 5, 10);
  EXPECT_EQ(Left(white), 60);
  EXPECT_EQ(p.FindStopIndex(white.Left()), 1);
  EXPECT_EQ(p.FindStopIndex(p.btnPanel(2).Left()), 2);
  const clsGradient& g = p.Gradient();
  ASSERT_EQ(g.GradientColorCount(), 3);
  EXPECT_EQ(g.GradientColor(1), 0xFFFFFF);
  EXPECT_FLOAT_EQ(g.GradientColorPosition(1), 60.0f / 270.0f);
  EXPECT_EQ(g.GradientColor(2), 0);
  EXPECT_FLOAT_EQ(g.GradientColorPosition(2), 0.5f);
  EXPECT_EQ(p.BarTable()[60], 0xFFFFFFu);
  EXPECT_EQ(p.BarTable()[135], 0u);
  EXPECT_EQ(p.BarTable()[270], 0u);
  EXPECT_EQ(Events().size(), 5u);  // the press and one report a move
  // Markers cannot leave 0 .. T.
  drive.MouseDown(white, 5, 10);
  DragStopTo(white, -50);
  EXPECT_EQ(Left(white), 0);
  DragStopTo(white, 400);
  EXPECT_EQ(Left(white), 270);
  drive.MouseUp(white, 5, 10);
}

TEST_F(GradientEditor, AMidpointDropMapsToItsMidAndBackWithinAPixel) {
  frmHost h;
  drive.Show(h);
  qGradientPanel& p = h.panel;
  drive.Click(p.btnPanel(0), 5, 10);
  qGradientButtonMid& m = p.btnMid(1);
  ASSERT_EQ(Left(m), 137);
  Watch(p);
  for (const int drop : {177, 20, 250, 137}) {
    drive.MouseDown(m, 3, 3);
    drive.MouseMove(m, drop + 3 - Left(m), 3);
    drive.MouseUp(m, 3, 3);
    ASSERT_EQ(Left(m), drop);
    const float mid = p.Gradient().GradientColorMid(1);
    EXPECT_NEAR(mid, (drop - 2) / 270.0, 1e-6) << drop;
    // Placed again from the stored mid by selecting the other stop.
    drive.Click(p.btnPanel(1), 5, 10);
    EXPECT_NEAR(p.btnMid(0).Left(), drop, 1.0) << drop;
    drive.Click(p.btnPanel(0), 5, 10);
  }
  // The span ends: the marker stops between the stop markers' centres.
  drive.MouseDown(m, 3, 3);
  drive.MouseMove(m, 400, 3);
  EXPECT_EQ(Left(m), 272);
  EXPECT_EQ(p.Gradient().GradientColorMid(1), 1.0f);
  drive.MouseMove(m, -400, 3);
  EXPECT_EQ(Left(m), 2);
  EXPECT_EQ(p.Gradient().GradientColorMid(1), 0.0f);
  drive.MouseUp(m, 3, 3);
  std::vector<std::string> e = Events();
  ASSERT_FALSE(e.empty());
  EXPECT_EQ(e.back(), "mid 0.0000");
}

TEST_F(GradientEditor, DoubleClickPicksAStopColourOrLeavesIt) {
  frmHost h;
  drive.Show(h);
  qGradientPanel& p = h.panel;
  Watch(p);
  drive.WhenBox([](HWND dlg) {
    SetDlgItemText(dlg, COLOR_RED, "200");
    SendMessage(GetDlgItem(dlg, IDOK), BM_CLICK, 0, 0);
  });
  drive.Run([&] { drive.DoubleClick(p.btnPanel(1), 5, 10); });
  EXPECT_EQ(p.btnPanel(1).ForeColor(), RGB(200, 255, 255));
  EXPECT_EQ(p.Gradient().GradientColor(1), static_cast<int32_t>(RGB(200, 255, 255)));
  EXPECT_EQ(p.BarTable()[270], RGB(200, 255, 255));
  std::vector<std::string> e = Events();
  ASSERT_FALSE(e.empty());
  EXPECT_EQ(e.back(), "colour");
  EXPECT_EQ(std::count(e.begin(), e.end(), "colour"), 1);
  drive.WhenBox([](HWND dlg) {
    SetDlgItemText(dlg, COLOR_RED, "10");
    SendMessage(GetDlgItem(dlg, IDCANCEL), BM_CLICK, 0, 0);
  });
  drive.Run([&] { drive.DoubleClick(p.btnPanel(0), 5, 10); });
  EXPECT_EQ(p.btnPanel(0).ForeColor(), 0u);
  EXPECT_EQ(p.Gradient().GradientColor(0), 0);
  e = Events();
  EXPECT_EQ(std::count(e.begin(), e.end(), "colour"), 0);
}

std::string Hex(const void* data, size_t n) {
  static const char* d = "0123456789ABCDEF";
  std::string s;
  for (size_t i = 0; i < n; ++i) {
    const uint8_t b = static_cast<const uint8_t*>(data)[i];
    if (i) s += ' ';
    s += d[b >> 4];
    s += d[b & 15];
  }
  return s;
}

TEST_F(GradientEditor, StopsPersistAsThreeByteArraysAndLoadOnlyWhenWhole) {
  const int32_t colours[3] = {0x0000FF, 0x00FF00, 0xFF0000};
  const float positions[3] = {0.0f, 0.25f, 1.0f}, mids[3] = {0.5f, 0.75f, 0.5f};
  const std::string c = "aColor = Bytes(" + Hex(colours, 12) + ")";
  const std::string pos = "  aColorPosition = Bytes(" + Hex(positions, 12) + ")";
  const std::string mid = "  aColorMid = Bytes(" + Hex(mids, 12) + ")";
  {
    frmHost h(c + pos + mid);
    drive.Show(h);
    const clsGradient& g = h.panel.Gradient();
    ASSERT_EQ(g.GradientColorCount(), 3);
    EXPECT_EQ(g.GradientColor(1), 0x00FF00);
    EXPECT_EQ(g.GradientColorPosition(1), 0.25f);
    EXPECT_EQ(g.GradientColorMid(1), 0.75f);
    EXPECT_EQ(h.panel.btnPanel.Count(), 3);
    EXPECT_EQ(Left(h.panel.btnPanel(1)), 68);  // 0.25 x 270 = 67.5, to even
    EXPECT_EQ(h.panel.Selected(), -1);
    // Saved and loaded again in the designer: the same three lists.
    DesignHost d;
    qGradientPanel copy;
    d.PlaceFrom(copy, "copy", RECT{0, 0, 281, 41}, c + pos + mid);
    const std::string saved = d.Save(copy);
    EXPECT_NE(saved.find("aColor = Bytes(" + Hex(colours, 12) + ")"), std::string::npos) << saved;
    EXPECT_NE(saved.find("aColorMid = Bytes(" + Hex(mids, 12) + ")"), std::string::npos) << saved;
    qGradientPanel again;
    d.PlaceFrom(again, "again", RECT{0, 0, 281, 41}, saved);
    EXPECT_EQ(again.Gradient().GradientColorCount(), 3);
    EXPECT_EQ(again.Gradient().GradientColorPosition(1), 0.25f);
    h.Unload(5);
  }
  // Truncated or missing arrays: the default gradient, black to white.
  const std::string cases[] = {
      c + pos + "  aColorMid = Bytes(" + Hex(mids, 8) + ")",
      c + "  aColorPosition = Bytes(" + Hex(positions, 11) + ")" + mid,
      "aColor = Bytes(" + Hex(colours, 10) + ")" + pos + mid,
      c + mid,
      "",
  };
  for (const std::string& bag : cases) {
    frmHost h(bag);
    drive.Show(h);
    const clsGradient& g = h.panel.Gradient();
    ASSERT_EQ(g.GradientColorCount(), 2) << bag;
    EXPECT_EQ(g.GradientColor(0), 0) << bag;
    EXPECT_EQ(g.GradientColor(1), 0xFFFFFF) << bag;
    EXPECT_EQ(h.panel.btnPanel.Count(), 2) << bag;
    h.Unload(5);
  }
}

TEST_F(GradientEditor, ClearReturnsToTheTwoDefaultStops) {
  frmHost h;
  drive.Show(h);
  qGradientPanel& p = h.panel;
  drive.Click(p.picBottom, 100, 15);
  drive.Click(p.picBottom, 200, 15);
  ASSERT_EQ(p.btnPanel.Count(), 4);
  Watch(p);
  p.Clear();
  EXPECT_TRUE(Events().empty());
  EXPECT_EQ(p.btnPanel.Count(), 2);
  EXPECT_FALSE(p.btnMid(0).Visible());
  EXPECT_FALSE(p.btnMid(1).Visible());
  EXPECT_EQ(p.Gradient().GradientColorCount(), 2);
  EXPECT_EQ(p.BarTable()[0], 0u);
  EXPECT_EQ(p.BarTable()[270], 0xFFFFFFu);
  // A press after Clear on a marker the selection no longer names.
  drive.Click(p.btnPanel(1), 5, 10);
  EXPECT_EQ(p.Selected(), 1);
}

TEST_F(GradientEditor, MarkersKeepTheirSizeAndPaintTheirState) {
  frmHost h;
  drive.Show(h);
  qGradientButton& m = h.marker;
  m.Move(m.Left(), m.Top(), 50, 50);
  EXPECT_EQ(static_cast<int>(m.Width()), 11);
  EXPECT_EQ(static_cast<int>(m.Height()), 20);
  h.panel.btnMid(0).Move(0, 0, 30, 30);
  EXPECT_EQ(static_cast<int>(h.panel.btnMid(0).Width()), 7);
  const HDC dc = m.hDC();
  EXPECT_EQ(GetPixel(dc, 2, 11), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(dc, 8, 17), RGB(255, 0, 0));
  const COLORREF top = GetPixel(dc, 5, 8), edge = GetPixel(dc, 0, 15);
  EXPECT_EQ(m.PictureId(), 101);
  m.ButtonFocus(true);
  EXPECT_EQ(m.PictureId(), 102);
  EXPECT_EQ(GetPixel(dc, 4, 14), RGB(255, 0, 0));  // the swatch kept
  EXPECT_NE(GetPixel(dc, 5, 8), top);               // the selected picture
  m.ButtonFocus(false);
  // ForeColor repaints only the swatch (2, 11)-(9, 18).
  m.ForeColor(RGB(0, 128, 0));
  EXPECT_EQ(GetPixel(dc, 2, 11), RGB(0, 128, 0));
  EXPECT_EQ(GetPixel(dc, 9, 11), GetPixel(dc, 9, 12));
  EXPECT_NE(GetPixel(dc, 9, 11), RGB(0, 128, 0));
  EXPECT_EQ(GetPixel(dc, 5, 8), top);
  EXPECT_EQ(GetPixel(dc, 0, 15), edge);
  // A right click: down, up, RClick, no LClick; a left click: LClick.
  std::vector<std::string> seen;
  m.Events.MouseDown = [&](int16_t b, int16_t, float, float) { seen.push_back("down " + std::to_string(b)); };
  m.Events.MouseUp = [&](int16_t b, int16_t, float, float) { seen.push_back("up " + std::to_string(b)); };
  m.Events.RClick = [&] { seen.push_back("rclick"); };
  m.Events.LClick = [&] { seen.push_back("lclick"); };
  drive.Click(m, 5, 5, 1);
  drive.Click(m, 5, 5);
  EXPECT_EQ(seen, (std::vector<std::string>{"down 2", "up 2", "rclick", "down 1", "up 1", "lclick"}));
  formtest::FormDriver::Capture(h, "gradient_markers.png");
}

}  // namespace
