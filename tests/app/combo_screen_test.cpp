// A form laid out like the main window's owner-drawn combo boxes and colour
// page, shown under the creation hook with one list dropped: its screen is
// saved for a look (combo_page.png) and spot-checked.
#include <cstdio>
#include <cstdlib>

#include "app/clsColorSwatches.h"
#include "Controls/shared/clsOwnerDrawCombo.h"
#include "app/mdlColorPad.h"
#include "Controls/shared/mdlOwnerDrawCombo.h"
#include "tests/platform/runtime/runtime_fixture.h"
#include "tests/support/backend/our_screen.h"

namespace rttest {
namespace {

// A test form that places owner-drawn combo boxes and the colour controls inside three picture
// boxes, so one screenshot covers all of them.
class ComboPage : public Form {
 public:
  PictureBox picHist, picLine, picColor;
  ComboBox cmbHist, cmbLine, cmbFill, cmbColorList;
  qCanvas qCanvas1;
  ColorPad fore, back;
  QColorAdjust QCA;
  QPalPad QPalColor;
  QColorList QColorList1;
  PictureBox picColorPadColor;
  // There is no hooker for cmbFill, yet the test expects it to be owner-drawn; that style comes
  // from the form being created under ComboHookScope.
  clsOwnerDrawCombo comboHist, comboLine, comboColorList;
  // Passes an empty fill callback, because this page never checks fills.
  clsColorSwatches colours{fore, back, QCA, qCanvas1, {}};

  ComboPage() : Form("frmComboPage", "ScaleMode = 3  BorderStyle = 0  StartUpPosition = 0  BackColor = &HF2F2F2") {
    Layout(px(600, 420), {
        Row("picHist", picHist, px(5, 5, 150, 30), "BorderStyle = 0  BackColor = &HF2F2F2"),
        Row("cmbHist", cmbHist, px(5, 5, 100, 200), "Style = 2").In(picHist),
        Row("picLine", picLine, px(5, 210, 150, 60), "BorderStyle = 0  BackColor = &HF2F2F2"),
        Row("cmbLine", cmbLine, px(5, 5, 120, 200), "Style = 2").In(picLine),
        Row("cmbFill", cmbFill, px(5, 32, 120, 150), "Style = 2").In(picLine),
        Row("qCanvas1", qCanvas1, px(0, 380, 40, 40), ""),
        Row("fore", fore, px(170, 5, 24, 24), "Color = &H0  Focus = True"),
        Row("back", back, px(200, 5, 24, 24), "Color = &HFFFFFF"),
        Row("picColor", picColor, px(240, 5, 350, 410), "BorderStyle = 0  BackColor = &HF2F2F2"),
        Row("QCA", QCA, px(0, 0, 200, 80), "BackColor = &HF2F2F2").In(picColor),
        Row("picColorPadColor", picColorPadColor, px(200, 0, 145, 75), "BorderStyle = 0  AutoRedraw = True").In(picColor),
        Row("QPalColor", QPalColor, px(0, 90, 151, 151), "").In(picColor),
        Row("cmbColorList", cmbColorList, px(160, 90, 150, 200), "Style = 2").In(picColor),
        Row("QColorList1", QColorList1, px(160, 120, 180, 280),
            "BackColor = &HF7F7F7  FrameColor = &HDDDDDD  SelColorFrameColor = &HFFD8B4  ItemHeight = 17  "
            "ColorWidth = 24  ColorHeight = 11").In(picColor),
    });
    Events.Load = [this] { Form_Load(); };
    // Form_Load never calls LoadColorList directly, so the final check depends on ListIndex(0) at
    // load reaching this handler.
    cmbColorList.Events.Click = [this] { clsColorSwatches::LoadColorList(QColorList1, cmbColorList.ListIndex()); };
  }

  // Sets the window height to dropHeight, which for a combo box is the height of its dropped list.
  static void Fill(ComboBox& c, std::initializer_list<std::string> items, int dropHeight, clsOwnerDrawCombo* hooker) {
    c.Clear();
    for (const std::string& s : items) c.AddItem(s);
    RECT r;
    GetWindowRect(c.hWnd(), &r);
    POINT p{r.left, r.top};
    // MoveWindow takes parent-client coordinates. For example, a combo at screen (305, 10) whose
    // parent's client origin is at (300, 5) is moved to (5, 5), so only its height changes.
    ScreenToClient(GetParent(c.hWnd()), &p);
    MoveWindow(c.hWnd(), p.x, p.y, r.right - r.left, dropHeight, TRUE);
    // A wParam of -1 sets the height of the selection field rather than the list items.
    SendMessage(c.hWnd(), CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), 15);
    if (hooker) hooker->HookCombo(c.hWnd());
  }

  void Form_Load() {
    Fill(cmbHist, {"#C7F7F7F灰度", "#CFF0000红", "#C00FF00绿", "#C0000FF蓝"}, 200, &comboHist);
    Fill(cmbLine, {"#G@L00000000", "#G@L00000001", "#G@L00000002", "#G@L00000003", "#G@L00000004"}, 200, &comboLine);
    // One leading item plus 53 numbered ones (0 to 52), so list index 53 selects item 52, as the
    // test does.
    std::vector<std::string> fills = {"#G@FFFFFFFFF"};
    for (int i = 0; i <= 52; ++i) {
      char buf[16];
      std::snprintf(buf, sizeof buf, "#G@F%08d", i);
      fills.push_back(buf);
    }
    cmbFill.Clear();
    for (auto& s : fills) cmbFill.AddItem(s);
    // Called with no items so the combo still gets its size and hook; the list names are added
    // afterwards.
    Fill(cmbColorList, {}, 200, &comboColorList);
    // Entry n is list n, so the combo's ListIndex passes straight to LoadColorList.
    for (int n = 0; n < mdlColorPad::kColorLists; ++n) cmbColorList.AddItem(mdlColorPad::ColorListName(n));
    colours.Bind();
    clsColorSwatches::LoadPadPalette(QPalColor, 1);
    picColorPadColor.Picture(mdlColorPad::SpectrumPicture());
    // Selections are made last, after binding and loading, so the colour-list click handler finds
    // QColorList1 ready.
    cmbHist.ListIndex(1);
    cmbLine.ListIndex(3);
    cmbFill.ListIndex(0);
    cmbColorList.ListIndex(0);
  }
};

TEST_F(RuntimeTest, OwnerDrawnCombosAndTheColourPageOnScreen) {
  auto f = std::make_unique<ComboPage>();
  {
    // The hook applies only while Show creates the windows; it is gone before pumping.
    mdlOwnerDrawCombo::ComboHookScope hook;
    f->Show();
  }
  test::Pump();
  ASSERT_EQ(GetWindowLong(f->cmbFill.hWnd(), GWL_STYLE) & CBS_OWNERDRAWFIXED, static_cast<LONG_PTR>(CBS_OWNERDRAWFIXED));
  f->cmbFill.ListIndex(53);  // hatch 52
  // Drops the list only for the capture, then closes it before the file is saved.
  SendMessage(f->cmbHist.hWnd(), CB_SHOWDROPDOWN, TRUE, 0);
  test::Pump();
  const backend::Screenshot s = testsupport::OurScreen(600, 420);
  SendMessage(f->cmbHist.hWnd(), CB_SHOWDROPDOWN, FALSE, 0);
  ASSERT_TRUE(backend::SaveScreenshot(s, "combo_page.png"));
  std::printf("combo page: %s/combo_page.png\n", std::getenv("PWD") ? std::getenv("PWD") : ".");
  // The chosen channel "红": red in the closed field; cyan on blue in the dropped list under it.
  RECT r;
  // The combo's screen rectangle indexes the screenshot directly; this assumes the form sits at
  // the screen origin.
  GetWindowRect(f->cmbHist.hWnd(), &r);
  int red = 0, cyan = 0;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) red += (s.At(x, y) & 0xFFFFFF) == RGB(255, 0, 0);
  // The dropped list lies in the 80 rows just below the closed field.
  for (int y = r.bottom; y < r.bottom + 80; ++y)
    for (int x = r.left; x < r.right; ++x) cyan += (s.At(x, y) & 0xFFFFFF) == RGB(0, 255, 255);
  // Counts exact colour matches; a small threshold allows for borders and text.
  EXPECT_GT(red, 5);
  EXPECT_GT(cyan, 5);
  // The colour list shows its first list's entries.
  EXPECT_EQ(f->QColorList1.ColorCount(), static_cast<int32_t>(mdlColorPad::ColorListItems(0).size()));
}

}  // namespace
}  // namespace rttest
