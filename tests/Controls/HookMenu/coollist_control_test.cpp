// ctxCoolList placed on a form: sizing to whole rows, the scroll bar, input
// through its surface and window, in-place editing, the 28 persisted
// properties and the designer's preview.
#include <string>
#include <vector>

#include "Controls/HookMenu/ctxCoolList.h"
#include "tests/support/base/error_of.h"
#include "platform/runtime/core/stdpicture.h"
#include "tests/platform/runtime/runtime_fixture.h"
#include "tests/support/runtime/form_driver.h"

namespace rttest {
namespace {

// The settings the menu pictures page gives its list.
constexpr const char* kPageList =
    R"(Font = Font(Name = "MS Sans Serif", Size = Currency(8.25))  FontSelected = &H40C0  BackSelected = &HFF8080
       BoxBorder = &H800000  Focus = False  ItemHeight = 20  ItemHeightAuto = False  ItemOffset = 2
       SelectModeStyle = 4  DrawStyle = 2)";

class ListForm : public Form {
 public:
  ctxCoolList lst;
  Log log;
  explicit ListForm(const char* text = kPageList) : Form("frmList", "ScaleMode = 3  BorderStyle = 0") {
    Layout(px(320, 260), {Row("lstMenu", lst, px(10, 10, 220, 130), text)});
    lst.Events.Click = [this] { log.push_back("Click"); };
    lst.Events.ListIndexChange = [this] { log.push_back("ListIndexChange"); };
    lst.Events.MouseDown = [this](int16_t&, int16_t&, float&, float&) { log.push_back("MouseDown"); };
    lst.Events.MouseUp = [this](int16_t&, int16_t&, float&, float&) { log.push_back("MouseUp"); };
    lst.Events.Scroll = [this] { log.push_back("Scroll"); };
  }
  void Fill(int n) {
    for (int i = 0; i < n; ++i) {
      int16_t d = 0;
      cMemDC::Picture none;
      lst.AddItem("\t项目 " + std::to_string(i) + "\tmnuItem" + std::to_string(i), 0, 0, d, none);
    }
  }
};

class CoolListControlTest : public RuntimeTest {
 protected:
  // The client area of a window as shown, as a PNG to look at.
  static void SaveClient(HWND h, const std::string& path) {
    RECT r = Client(h);
    HDC wdc = GetDC(h);
    HDC mem = CreateCompatibleDC(wdc);
    HBITMAP bmp = CreateCompatibleBitmap(wdc, r.right, r.bottom);
    HGDIOBJ old = SelectObject(mem, bmp);
    BitBlt(mem, 0, 0, r.right, r.bottom, wdc, 0, 0, SRCCOPY);
    ReleaseDC(h, wdc);
    backend::Screenshot shot;
    shot.width = r.right;
    shot.height = r.bottom;
    shot.pixels.resize(static_cast<size_t>(shot.width * shot.height));
    for (int y = 0; y < shot.height; ++y)
      for (int x = 0; x < shot.width; ++x) {
        COLORREF c = GetPixel(mem, x, y);
        shot.pixels[static_cast<size_t>(y * shot.width + x)] =
            0xFF000000u | (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
      }
    SelectObject(mem, old);
    DeleteObject(bmp);
    DeleteDC(mem);
    EXPECT_TRUE(backend::SaveScreenshot(shot, path));
  }
  static RECT Client(HWND h) {
    RECT r;
    GetClientRect(h, &r);
    return r;
  }
  // The height of a text line of a font, measured on a DC of our own.
  static int LineHeight(const StdFont& f) {
    HDC dc = CreateCompatibleDC(HDC());
    HFONT hf = f.CreateHFont();
    HGDIOBJ old = SelectObject(dc, hf);
    TEXTMETRIC tm;
    GetTextMetrics(dc, &tm);
    SelectObject(dc, old);
    DeleteObject(hf);
    DeleteDC(dc);
    return tm.tmHeight;
  }
};

TEST_F(CoolListControlTest, SizesToWholeRowsAndShowsTheBarWhenNeeded) {
  ListForm f;
  f.Show();
  test::Pump();
  ctxCoolList& l = f.lst;
  const RECT outer = l.PixelRect(), inner = Client(l.hWnd());
  const int border = (outer.bottom - outer.top) - inner.bottom;
  EXPECT_GT(border, 0);  // 3D border by default
  // 130 pixels less the border hold six rows of 20: the control shrinks to them.
  EXPECT_EQ(l.m_lRowHeight, 20);
  EXPECT_EQ(l.m_lVisibleRows, (130 - border) / 20);
  EXPECT_EQ(inner.bottom, l.m_lVisibleRows * 20);
  EXPECT_EQ(l.picDC.PixelRect().right, inner.right);
  EXPECT_FALSE(l.sbScroll.Visible());
  const int sbw = GetSystemMetrics(SM_CXVSCROLL);
  f.Fill(l.m_lVisibleRows);
  EXPECT_FALSE(l.sbScroll.Visible());
  f.Fill(4);
  EXPECT_TRUE(l.sbScroll.Visible());
  EXPECT_TRUE(IsWindowVisible(l.sbScroll.hWnd()));
  // Above the surface, which runs under it.
  test::Pump();
  EXPECT_EQ(ClientPixel(l.sbScroll.hWnd(), sbw / 2, 2), GetSysColor(COLOR_BTNFACE));  // its up arrow
  EXPECT_EQ(l.sbScroll.PixelRect().left, inner.right - sbw);
  EXPECT_EQ(l.m_aRowRects[0].right, inner.right - sbw);
  EXPECT_EQ(l.m_olSB.Max(), 4);
  // The bar scrolls the list: one arrow click is one row.
  l.sbScroll.OnScroll(SB_LINEDOWN);
  EXPECT_EQ(l.TopIndex(), 1);
  EXPECT_EQ(f.log.back(), "Scroll");
  // Disabling the list disables its bar.
  l.Enabled(false);
  EXPECT_FALSE(l.sbScroll.Enabled());
  l.Enabled(true);
  // Clear hides the bar and gives the surface the whole inner area again.
  l.Clear();
  EXPECT_FALSE(l.sbScroll.Visible());
  EXPECT_EQ(l.picDC.PixelRect().right, inner.right);
  EXPECT_EQ(l.TopIndex(), 0);
  f.Unload();
}

TEST_F(CoolListControlTest, MouseOnTheSurfaceAndTheWheelOnTheWindow) {
  ListForm f;
  f.Show();
  std::string tabs = "30, 150";
  f.lst.SetTabs(tabs);
  f.Fill(12);
  test::Pump();
  ctxCoolList& l = f.lst;
  HWND s = l.picDC.hWnd();
  f.log.clear();
  test::MouseDown(s, 30, 45);  // row 2
  EXPECT_TRUE(l.DirectDrawing());
  test::MouseUp(s, 30, 45);
  test::Pump();
  EXPECT_FALSE(l.DirectDrawing());
  EXPECT_EQ(l.ListIndex(), 2);
  EXPECT_EQ(f.log, (Log{"ListIndexChange", "MouseDown", "MouseUp", "Click"}));
  SaveClient(s, formtest::FormDriver::OutDir() + "/lumora_coollist_control.png");
  // Look 4: BackNormal round the row, the box one pixel in, filled with BackSelected.
  EXPECT_EQ(ClientPixel(s, 60, 40), GetSysColor(COLOR_WINDOW));
  EXPECT_EQ(ClientPixel(s, 60, 41), RGB(0, 0, 0x80));
  EXPECT_EQ(ClientPixel(s, 150, 50), RGB(0x80, 0x80, 0xFF));
  EXPECT_EQ(l.m_aRowRects[2].right, 216 - GetSystemMetrics(SM_CXVSCROLL));
  // The wheel reaches the list through its own window: five items on.
  f.log.clear();
  test::Wheel(s, 30, 45, -120);
  test::Pump();
  EXPECT_EQ(l.ListIndex(), 7);
  EXPECT_EQ(f.log.back(), "Click");
  EXPECT_GT(l.TopIndex(), 0);
  f.Unload();
}

TEST_F(CoolListControlTest, InPlaceEditing) {
  ListForm f;
  f.Show();
  f.Fill(10);
  test::Pump();
  ctxCoolList& l = f.lst;
  l.ListIndex(1);
  l.StartEdit();
  ASSERT_TRUE(l.Editing());
  EXPECT_TRUE(l.txtEdit.Visible());
  EXPECT_EQ(GetFocus(), l.txtEdit.hWnd());
  // Word wrap: left o + L, top o + row x h, width right - L - 2o, height h - 2o.
  const int right = l.m_aRowRects[1].right;
  const RECT box = l.txtEdit.PixelRect();
  EXPECT_EQ((std::vector<LONG>{box.left, box.top, box.right - box.left, box.bottom - box.top}),
            (std::vector<LONG>{4, 22, right - 2 - 4, 16}));
  EXPECT_EQ(l.txtEdit.Text(), "\t项目 1\tmnuItem1");
  EXPECT_EQ(l.txtEdit.SelLength(), 14);  // all of it, in characters
  // Enter keeps the typed text.
  l.txtEdit.Text("\t改名\tmnuItem1");
  test::KeyPress(VK_RETURN);
  test::Pump();
  EXPECT_FALSE(l.Editing());
  EXPECT_FALSE(l.txtEdit.Visible());
  EXPECT_EQ(l.ItemText(1), "\t改名\tmnuItem1");
  // Escape drops it; so do a new current item and EndEdit(False).
  l.StartEdit();
  l.txtEdit.Text("x");
  test::KeyPress(VK_ESCAPE);
  test::Pump();
  EXPECT_FALSE(l.Editing());
  EXPECT_EQ(l.ItemText(1), "\t改名\tmnuItem1");
  l.StartEdit();
  l.txtEdit.Text("y");
  l.ListIndex(2);
  EXPECT_FALSE(l.Editing());
  EXPECT_EQ(l.ItemText(1), "\t改名\tmnuItem1");
  l.StartEdit();
  l.txtEdit.Text("z");
  l.EndEdit(true);
  EXPECT_EQ(l.ItemText(2), "z");
  // EndEdit with no edit open changes nothing.
  l.txtEdit.Text("leftover");
  l.EndEdit(true);
  EXPECT_EQ(l.ItemText(2), "z");
  // Single line: left-aligned, one text line centred in the row.
  l.WordWrap(false);
  l.StartEdit();
  const RECT one = l.txtEdit.PixelRect();
  const int line = one.bottom - one.top;
  EXPECT_EQ(one.top, 2 * 20 + (20 - line) / 2);
  EXPECT_EQ(one.right - one.left, right - 4 - 2);
  l.EndEdit(false);
  // An item scrolled out of view, or word wrap with an alignment beyond 2, opens nothing.
  l.ListIndex(9);
  l.TopIndex(0);
  EXPECT_EQ(testsupport::ErrorOf([&] { l.StartEdit(); }), 9);
  l.ListIndex(0);
  l.WordWrap(true);
  l.Alignment(5);
  EXPECT_EQ(testsupport::ErrorOf([&] { l.StartEdit(); }), 94);
  EXPECT_FALSE(l.Editing());
  f.Unload();
}

TEST_F(CoolListControlTest, PersistedPropertiesRoundTrip) {
  DesignHost host;
  // A new instance stores only the height of its font's text line.
  ctxCoolList a;
  host.Place(a, "lstA", RECT{0, 0, 120, 100});
  const int line = LineHeight(*host.Font());
  EXPECT_EQ(a.ItemHeight(), line);
  EXPECT_EQ(host.Save(a), "ItemHeight = " + std::to_string(line));
  EXPECT_EQ(a.ListIndex(), -1);
  // Every key away from its default, in the order the list writes them.
  auto pic = StdPicture::FromPixels(2, 2, std::vector<uint32_t>(4, 0xFF336699u).data());
  const std::string p = FormatValue(Variant(pic));
  const std::string all =
      "Appearance = Integer(0)\nBorderStyle = Integer(0)\nEnabled = False\n"
      "Font = Font(Name = \"Tahoma\", Size = Currency(12), Weight = 700, Italic = True, Underline = False, "
      "Strikethrough = False, Charset = 134)\n"
      "FontNormal = 1\nFontSelected = 2\nBackNormal = 3\nBackSelected = 4\nBackSelectedG1 = 5\nBackSelectedG2 = 6\n"
      "BoxBorder = 7\nBoxOffset = 3\nBoxRadius = 4\nAlignment = 1\nFocus = False\nHoverSelection = True\n"
      "WordWrap = False\nItemHeight = 40\nItemHeightAuto = False\nItemOffset = 5\nItemTextLeft = 6\n"
      "OrderType = 1\nSelectionPicture = " + p + "\nSelectMode = 1\nSelectModeStyle = 6\n"
      "MousePointer = Integer(2)\nMouseIcon = " + p + "\nDrawStyle = 2";
  ctxCoolList b;
  host.PlaceFrom(b, "lstB", RECT{0, 0, 120, 100}, all);
  EXPECT_EQ(b.Appearance(), 0);
  EXPECT_FALSE(b.Enabled());
  EXPECT_EQ(b.Font().Name, "Tahoma");
  EXPECT_EQ(b.picDC.Font()->Name(), "Tahoma");
  EXPECT_EQ(b.BackNormal(), 3);
  EXPECT_EQ(b.picDC.BackColor(), 3u);
  EXPECT_EQ(b.ItemHeight(), 40);
  EXPECT_EQ(b.picDC.MousePointer(), 2);
  ASSERT_TRUE(b.SelectionPicture());
  EXPECT_EQ(b.DrawStyle(), 2);
  EXPECT_EQ(host.Save(b), all);
  // A stored item height below the font's line is raised to it.
  ctxCoolList c;
  host.PlaceFrom(c, "lstC", RECT{0, 0, 120, 100}, "ItemHeight = 5");
  EXPECT_EQ(c.ItemHeight(), line);
  host.Unload();
}

TEST_F(CoolListControlTest, DesignerPreviewShowsTheNameAndTheFirstRow) {
  DesignHost host;
  ctxCoolList l;
  host.PlaceFrom(l, "lstMenu", RECT{0, 0, 160, 80}, kPageList);
  host.Show();
  test::Pump();
  HWND s = l.picDC.hWnd();
  SaveClient(s, formtest::FormDriver::OutDir() + "/lumora_coollist_preview.png");
  const COLORREF back = GetSysColor(COLOR_WINDOW);
  // The focus rectangle round row 0 (dotted) and the name printed in it.
  int dots = 0, ink = 0;
  for (int x = 0; x < 100; ++x) dots += ClientPixel(s, x, 0) != back;
  for (int y = 2; y < 18; ++y)
    for (int x = 4; x < 60; ++x) ink += ClientPixel(s, x, y) != back;
  EXPECT_GT(dots, 30);
  EXPECT_GT(ink, 20);
  EXPECT_EQ(ClientPixel(s, 100, 40), back);  // nothing below the first row
  host.Unload();
}

}  // namespace
}  // namespace rttest
