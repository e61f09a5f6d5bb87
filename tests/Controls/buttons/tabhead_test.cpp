// The side panel: both layouts with their sizes and the Left step, tab
// buttons with icons, bringing a tab container out onto the form and back,
// following the form's width, the header strip's clicks and hover, stored
// properties, and the skin pieces on the panel's surface.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Controls/buttons/QImageList.h"
#include "Controls/buttons/QTab.h"
#include "Controls/buttons/QTabHead.h"
#include "platform/backend/backend.h"
#include "platform/backend/test_input.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/clock.h"
#include "platform/runtime/controls.h"
#include "platform/runtime/form.h"
#include "tests/support/runtime/form_driver.h"

using namespace plat;
using namespace plat::rt;

namespace {

// Two tab containers in the panel: group 0 with three pages (100 high), group
// 1 with one page (80 high); the panel stands at x = 300.
class PanelForm : public Form {
 public:
  QImageList ilTab;
  QTabHead qFrameRight;
  ControlArray<QTab> qtbPad;
  PictureBox pA, pB, pC, pD;
  int finished = 0;
  PanelForm(const std::string& panelText = "WidthMax = 166")
      : Form("frmPanel", "ScaleMode = 3  BorderStyle = 0  BackColor = &HFFFFFF") {
    Layout(px(520, 400), {
        Row("ilTab", ilTab, px(10, 350, 36, 36), ""),
        Row("qFrameRight", qFrameRight, px(300, 10, 166, 300), panelText),
        Row("qtbPad", qtbPad, 0, px(3, 18, 160, 100), R"(ImageListName = "ilTab")").In(qFrameRight),
        Row("pA", pA, px(0, 0, 150, 60), R"(Tag = "信息")").In(qtbPad.DesignElement(0)),
        Row("pB", pB, px(0, 0, 150, 60), R"(Tag = "导航")").In(qtbPad.DesignElement(0)),
        Row("pC", pC, px(0, 0, 150, 60), R"(Tag = "直方图")").In(qtbPad.DesignElement(0)),
        Row("qtbPad", qtbPad, 1, px(3, 118, 160, 80), "").In(qFrameRight),
        Row("pD", pD, px(0, 0, 150, 40), R"(Tag = "颜色")").In(qtbPad.DesignElement(1)),
    });
    qFrameRight.Events.ShowFinish = [this] { ++finished; };
  }
};

using TabHeadTest = formtest::FormTest;

// Position of a window in its parent's client area.
POINT Where(HWND h) {
  RECT r{};
  GetWindowRect(h, &r);
  POINT p{r.left, r.top};
  ScreenToClient(GetParent(h), &p);
  return p;
}

RECT ClientSize(HWND h) {
  RECT r{};
  GetClientRect(h, &r);
  return r;
}

// A 0xRRGGBB colour as the panel's surface returns it.
COLORREF Hex(uint32_t rgb) { return RGB((rgb >> 16) & 255, (rgb >> 8) & 255, rgb & 255); }

}  // namespace

TEST_F(TabHeadTest, StackedStyleFillsThePanelFromTheHeaderDown) {
  PanelForm f;
  f.Show();
  test::Pump();
  QTabHead& p = f.qFrameRight;
  ASSERT_EQ(p.TabGroupCount(), 2);
  EXPECT_EQ(p.GetTab(0), &f.qtbPad(0));
  EXPECT_EQ(p.GetTab(1), &f.qtbPad(1));
  EXPECT_EQ(p.GetTab(2), nullptr);
  EXPECT_EQ(p.GetTab(-1), nullptr);
  EXPECT_EQ(Where(f.qtbPad(0).hWnd()).y, 18);
  EXPECT_EQ(Where(f.qtbPad(0).hWnd()).x, 3);
  EXPECT_EQ(Where(f.qtbPad(1).hWnd()).y, 118);
  EXPECT_EQ(ClientSize(f.qtbPad(0).hWnd()).right, 160);  // WidthMax - 6
  EXPECT_TRUE(f.qtbPad(0).ThinFrame());
  EXPECT_EQ(ClientSize(p.hWnd()).right, 166);
  EXPECT_EQ(ClientSize(p.hWnd()).bottom, 201);  // 18 + 100 + 80 + 3
  // Laid out when the properties were read (before the host hears events)
  // and again when shown: the second layout moved the panel WidthMax -
  // WidthMin to the left.
  EXPECT_EQ(p.Left(), 300 - 66);
  EXPECT_EQ(f.finished, 1);
  // The chrome on the panel's surface (colours of the skin script).
  HDC dc = p.hDC();
  EXPECT_EQ(GetPixel(dc, 80, 0), Hex(0x2F5FA8));     // header top line, stretched middle
  EXPECT_EQ(GetPixel(dc, 0, 10), Hex(0x2F5FA8));     // header left edge
  EXPECT_EQ(GetPixel(dc, 166 - 15 + 4, 5), Hex(0xFFFFFF));  // the toggle mark in the right cap
  EXPECT_EQ(GetPixel(dc, 0, 100), Hex(0x2F5FA8));    // left side
  EXPECT_EQ(GetPixel(dc, 1, 100), Hex(0x9DB9E3));
  EXPECT_EQ(GetPixel(dc, 2, 100), Hex(0xDCE6F5));
  EXPECT_EQ(GetPixel(dc, 165, 100), Hex(0x2F5FA8));  // right side
  EXPECT_EQ(GetPixel(dc, 80, 200), Hex(0x2F5FA8));   // bottom
  EXPECT_EQ(GetPixel(dc, 80, 198), Hex(0xDCE6F5));
  formtest::FormDriver::Capture(f, "side_panel_stacked.png");
}

namespace {

// Two empty tab containers: a form that can be loaded again.
class BareForm : public Form {
 public:
  QTabHead qFrameRight;
  ControlArray<QTab> qtbPad;
  BareForm() : Form("frmBare", "ScaleMode = 3  BorderStyle = 0") {
    Layout(px(520, 400), {
        Row("qFrameRight", qFrameRight, px(300, 10, 166, 300), "WidthMax = 166"),
        Row("qtbPad", qtbPad, 0, px(3, 18, 160, 100), "").In(qFrameRight),
        Row("qtbPad", qtbPad, 1, px(3, 118, 160, 80), "").In(qFrameRight),
    });
  }
};

}  // namespace

TEST_F(TabHeadTest, EveryLoadStartsFromAFreshPanel) {
  BareForm f;
  for (int load = 0; load < 2; ++load) {
    SCOPED_TRACE(load);
    f.Show();
    test::Pump();
    QTabHead& p = f.qFrameRight;
    EXPECT_EQ(p.Left(), 300 - 66);
    EXPECT_EQ(p.TabGroupCount(), 2);
    EXPECT_EQ(Where(f.qtbPad(1).hWnd()).y, 118);
    p.StyleMode(1);
    EXPECT_EQ(p.Left(), 300);
    f.Unload(1);
  }
}

TEST_F(TabHeadTest, ButtonColumnAndTheLeftStepOnEveryLayout) {
  PanelForm f;
  f.Show();
  test::Pump();
  ASSERT_TRUE(f.ilTab.AddImage(std::string(SKIN_FIXTURES) + "/b24.bmp", "pA"));
  QTabHead& p = f.qFrameRight;
  p.StyleMode(1);
  test::Pump();
  EXPECT_EQ(f.finished, 2);
  EXPECT_EQ(p.Left(), 300);  // back to the right
  EXPECT_EQ(ClientSize(p.hWnd()).right, 100);
  EXPECT_EQ(ClientSize(p.hWnd()).bottom, 165);
  EXPECT_EQ(p.GroupTop(0), 18);
  EXPECT_EQ(p.GroupHeight(0), 102);
  EXPECT_EQ(p.GroupTop(1), 120);
  EXPECT_EQ(p.GroupHeight(1), 42);
  EXPECT_EQ(p.GetTabIndexFromHwnd(f.qtbPad(1).hWnd()), 1);
  EXPECT_EQ(p.GetTabIndexFromHwnd(p.hWnd()), -1);
  EXPECT_FALSE(IsWindowVisible(f.qtbPad(0).hWnd()));
  EXPECT_FALSE(f.qtbPad(0).ThinFrame());
  struct Expect {
    int16_t index;
    int top;
    const char* text;
  };
  for (const Expect& e : {Expect{0, 32, "信息"}, Expect{1, 62, "导航"}, Expect{2, 92, "直方图"}, Expect{10, 134, "颜色"}}) {
    QButtonXP& b = p.btnTabs(e.index);
    SCOPED_TRACE(e.index);
    EXPECT_EQ(b.Left(), 6);
    EXPECT_EQ(b.Top(), e.top);
    EXPECT_EQ(b.Width(), 88);
    EXPECT_EQ(b.Height(), 24);
    EXPECT_EQ(b.Text(), e.text);
    EXPECT_EQ(b.Mode(), 2);
    EXPECT_FALSE(b.Value());
    EXPECT_TRUE(IsWindowVisible(b.hWnd()));
    EXPECT_EQ(b.ButtonXPStyle(), 7);  // the template's settings
    EXPECT_EQ(b.ColorStyle(), 3);
  }
  // Only the tab whose name is a key of the image list has an icon.
  EXPECT_NE(p.btnTabs(0).PicDIB().hDib(), HBITMAP());
  EXPECT_EQ(p.btnTabs(1).PicDIB().hDib(), HBITMAP());
  // The group boxes on the surface, the buffer at (3, 18).
  HDC dc = p.hDC();
  EXPECT_EQ(GetPixel(dc, 3, 18), Hex(0xF8F8F8));    // rounded corner: background
  EXPECT_EQ(GetPixel(dc, 4, 18), Hex(0x7FA3D8));    // top edge
  EXPECT_EQ(GetPixel(dc, 96, 60), Hex(0x7FA3D8));   // right edge at x = WidthMin - 4
  EXPECT_EQ(GetPixel(dc, 50, 29), Hex(0xFFFFFF));   // body under the title band
  EXPECT_EQ(GetPixel(dc, 50, 119), Hex(0x7FA3D8));  // bottom edge of group 0
  EXPECT_EQ(GetPixel(dc, 3, 120), Hex(0xF8F8F8));   // group 1's rounded corner
  EXPECT_EQ(GetPixel(dc, 50, 120), Hex(0x7FA3D8));  // and its top edge
  formtest::FormDriver::Capture(f, "side_panel_column.png");
  // Refresh lays out again without a change of style: one more step right.
  p.Refresh();
  EXPECT_EQ(p.Left(), 366);
  p.StyleMode(0);
  EXPECT_EQ(p.Left(), 300);
  EXPECT_FALSE(IsWindowVisible(p.btnTabs(1).hWnd()));
  EXPECT_FALSE(p.GroupBuffer().hDib());
}

TEST_F(TabHeadTest, AChosenButtonBringsItsTabContainerOutOntoTheForm) {
  PanelForm f;
  f.Show();
  test::Pump();
  QTabHead& p = f.qFrameRight;
  p.StyleMode(1);
  test::Pump();
  QTab& t0 = f.qtbPad(0);
  // Tab 2 of group 0.
  test::Click(p.btnTabs(2).hWnd(), 20, 12);
  EXPECT_TRUE(p.btnTabs(2).Value());
  EXPECT_EQ(p.PopIndex(), 0);
  EXPECT_EQ(t0.Control::Container(), &f);
  EXPECT_EQ(t0.TabCurrentIndex(), 2);
  EXPECT_TRUE(IsWindowVisible(t0.hWnd()));
  const int w = t0.lWidth();
  POINT at = Where(t0.hWnd());
  EXPECT_EQ(at.x, 300 + 6 - w);  // right edge at the button's left edge
  EXPECT_EQ(at.y, 10 + 18 + 10);  // below the group's title band
  // The container's own strip: tab 0 marks button 0 and moves nothing.
  test::AdvanceClock(1000);
  test::Click(t0.hWnd(), t0.Entry(0).left + 6 + 5, 12);
  EXPECT_EQ(t0.TabCurrentIndex(), 0);
  EXPECT_TRUE(p.btnTabs(0).Value());
  EXPECT_FALSE(p.btnTabs(2).Value());
  EXPECT_EQ(Where(t0.hWnd()).x, at.x);
  // The form grows by 50: the page keeps its distance from the right edge;
  // growing only in height moves nothing.
  RECT fr{};
  GetWindowRect(f.hWnd(), &fr);
  SetWindowPos(f.hWnd(), HWND(), 0, 0, fr.right - fr.left + 50, fr.bottom - fr.top, SWP_NOMOVE | SWP_NOZORDER);
  test::Pump();
  EXPECT_EQ(Where(t0.hWnd()).x, at.x + 50);
  SetWindowPos(f.hWnd(), HWND(), 0, 0, fr.right - fr.left + 50, fr.bottom - fr.top + 40, SWP_NOMOVE | SWP_NOZORDER);
  test::Pump();
  EXPECT_EQ(Where(t0.hWnd()).x, at.x + 50);
  EXPECT_EQ(Where(t0.hWnd()).y, at.y);
  formtest::FormDriver::Capture(f, "side_panel_popped.png");
  // Laying the column out again hides the page where it is (still on the
  // form, still out) and clears the chosen mark.
  p.Refresh();
  EXPECT_EQ(p.PopIndex(), 0);
  EXPECT_EQ(t0.Control::Container(), &f);
  EXPECT_FALSE(IsWindowVisible(t0.hWnd()));
  EXPECT_FALSE(p.btnTabs(0).Value());
  test::AdvanceClock(1000);
  test::Click(p.btnTabs(1).hWnd(), 20, 12);
  EXPECT_EQ(t0.TabCurrentIndex(), 1);
  EXPECT_TRUE(IsWindowVisible(t0.hWnd()));
  // A button of group 1 puts group 0 back into the panel, hidden, thin.
  test::AdvanceClock(1000);
  test::Click(p.btnTabs(10).hWnd(), 20, 12);
  EXPECT_EQ(p.PopIndex(), 1);
  EXPECT_EQ(t0.Control::Container(), &p);
  EXPECT_TRUE(t0.ThinFrame());
  EXPECT_FALSE(IsWindowVisible(t0.hWnd()));
  EXPECT_EQ(f.qtbPad(1).Control::Container(), &f);
  EXPECT_FALSE(p.btnTabs(0).Value());
  // The stacked style takes it back and shows both.
  p.StyleMode(0);
  EXPECT_EQ(p.PopIndex(), -1);
  EXPECT_EQ(f.qtbPad(1).Control::Container(), &p);
  EXPECT_TRUE(IsWindowVisible(f.qtbPad(1).hWnd()));
  EXPECT_EQ(Where(f.qtbPad(1).hWnd()).y, 118);
}

TEST_F(TabHeadTest, HeaderClicksSwitchStylesAndHoverFollowsTheCursor) {
  PanelForm f;
  f.Show();
  test::Pump();
  QTabHead& p = f.qFrameRight;
  const int before = f.finished;
  test::Click(p.hWnd(), 40, 10);
  EXPECT_EQ(p.StyleMode(), 1);
  EXPECT_EQ(f.finished, before + 1);
  EXPECT_EQ(ClientSize(p.hWnd()).right, 100);
  // Header middle column, row 8, of each skin (ImageMagick: 101.png and
  // 102.png at (14, 8)).
  const COLORREF plain = Hex(0x6695DA), hover = Hex(0x85AFE8);
  // After every click the header shows its hover look (skin 1).
  EXPECT_EQ(GetPixel(p.hDC(), 40, 8), hover);
  // Below the header (the group box edge between buttons): no switch, and
  // the header keeps its hover look.
  test::AdvanceClock(1000);
  test::Click(p.hWnd(), 4, 100);
  EXPECT_EQ(p.StyleMode(), 1);
  EXPECT_EQ(f.finished, before + 1);
  EXPECT_EQ(GetPixel(p.hDC(), 40, 8), hover);
  // Moving in and out of the header.
  test::MouseMove(p.hWnd(), 40, 5);
  EXPECT_TRUE(p.HeaderHover());
  EXPECT_EQ(GetPixel(p.hDC(), 40, 8), hover);
  test::MouseMove(p.hWnd(), 4, 100);
  EXPECT_FALSE(p.HeaderHover());
  EXPECT_EQ(GetPixel(p.hDC(), 40, 8), plain);
  test::MouseMove(p.hWnd(), 40, 5);
  EXPECT_TRUE(p.HeaderHover());
  test::MouseLeaveAll();
  EXPECT_FALSE(p.HeaderHover());
  EXPECT_EQ(GetPixel(p.hDC(), 40, 8), plain);

}

TEST_F(TabHeadTest, OtherStylesAndWidthsWaitForTheNextLayout) {
  PanelForm f;
  f.Show();
  test::Pump();
  QTabHead& p = f.qFrameRight;
  const float left = p.Left();
  const int before = f.finished;
  p.StyleMode(2);  // nothing laid out, ShowFinish still raised
  EXPECT_EQ(f.finished, before + 1);
  EXPECT_EQ(ClientSize(p.hWnd()).right, 166);
  EXPECT_EQ(ClientSize(p.hWnd()).bottom, 201);
  EXPECT_EQ(p.Left(), left);
  EXPECT_EQ(Where(f.qtbPad(1).hWnd()).y, 118);
  p.StyleMode(0);
  p.WidthMax(180);
  EXPECT_EQ(ClientSize(p.hWnd()).right, 166);
  p.Refresh();
  EXPECT_EQ(ClientSize(p.hWnd()).right, 180);
  EXPECT_EQ(ClientSize(f.qtbPad(0).hWnd()).right, 174);
}

namespace {

// Group 0 with eleven pages, group 1 with one.
class ElevenForm : public Form {
 public:
  QTabHead qFrameRight;
  ControlArray<QTab> qtbPad;
  std::array<PictureBox, 12> pages;
  ElevenForm() : Form("frmEleven", "ScaleMode = 3  BorderStyle = 0") {
    std::vector<Row> rows = {Row("qFrameRight", qFrameRight, px(300, 10, 166, 300), "WidthMax = 166  StyleMode = 1"),
                             Row("qtbPad", qtbPad, 0, px(3, 18, 160, 100), "").In(qFrameRight)};
    for (int i = 0; i < 11; ++i)
      rows.push_back(Row("page" + std::to_string(i), pages[static_cast<size_t>(i)], px(0, 0, 100, 50),
                         "Tag = \"页" + std::to_string(i) + "\"")
                         .In(qtbPad.DesignElement(0)));
    rows.push_back(Row("qtbPad", qtbPad, 1, px(3, 118, 160, 80), "").In(qFrameRight));
    rows.push_back(Row("page11", pages[11], px(0, 0, 100, 50), R"(Tag = "颜色")").In(qtbPad.DesignElement(1)));
    Layout(px(520, 600), rows);
  }
};

}  // namespace

// Kept as built: an eleventh tab's button is the next group's first, so the
// later group takes it over.
TEST_F(TabHeadTest, AnEleventhTabSharesTheNextGroupsFirstButton) {
  ElevenForm f;
  f.Show();
  test::Pump();
  QTabHead& p = f.qFrameRight;
  EXPECT_EQ(p.GroupHeight(0), 11 * 30 + 12);
  EXPECT_EQ(p.GroupTop(1), 18 + 342);
  EXPECT_EQ(p.btnTabs(9).Text(), "页9");
  EXPECT_EQ(p.btnTabs(10).Text(), "颜色");
  EXPECT_EQ(p.btnTabs(10).Top(), 360 + 14);
  EXPECT_EQ(p.btnTabs.Count(), 11);
}

TEST_F(TabHeadTest, StoredPropertiesAndFirstValues) {
  DesignHost host;
  QTabHead a;
  host.Place(a, "qFrameRight", RECT{0, 0, 219, 240});
  EXPECT_EQ(a.WidthMax(), 200);
  EXPECT_EQ(a.WidthMin(), 100);
  EXPECT_EQ(a.StyleMode(), 0);
  EXPECT_EQ(host.Save(a), "");  // first values equal the defaults: nothing stored
  QTabHead b;
  host.PlaceFrom(b, "qFrameRight2", RECT{0, 0, 219, 240}, "WidthMax = 166  StyleMode = 1");
  EXPECT_EQ(b.WidthMax(), 166);
  EXPECT_EQ(b.StyleMode(), 1);
  EXPECT_EQ(host.Save(b), "WidthMax = 166\nStyleMode = 1");
  host.Unload();
}
