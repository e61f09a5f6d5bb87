// The design-time property pages of the button, the image list and the tab
// container, opened as ordinary windows on controls: loading a selection,
// the changed mark, applying, the picture and image buttons through the open
// dialog, and a screenshot of each page.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Controls/buttons/QButtonXP.h"
#include "Controls/buttons/QImageList.h"
#include "Controls/buttons/QTab.h"
#include "Controls/buttons/pages/pQB_Color.h"
#include "Controls/buttons/pages/pQB_Image.h"
#include "Controls/buttons/pages/ppgIL.h"
#include "Controls/buttons/pages/ppgTab.h"
#include "platform/backend/backend.h"
#include "platform/backend/test_input.h"
#include "platform/comdlg/comdlg.h"
#include "platform/kernel/clock.h"
#include "platform/runtime/controls.h"
#include "platform/runtime/form.h"
#include "tests/support/runtime/form_driver.h"

using namespace plat;
using namespace plat::rt;

namespace {

std::string SkinFile(const char* n) { return std::string(SKIN_FIXTURES) + "/" + n; }

using PagesTest = formtest::FormTest;

// The next open dialog is answered with this file (or cancelled for "").
void AnswerOpenDialog(const std::string& file) {
  test::WhenDialogOpens([file](HWND dlg) {
    if (!file.empty()) SetDlgItemText(dlg, edt1, file.c_str());
    SendMessage(GetDlgItem(dlg, file.empty() ? IDCANCEL : IDOK), BM_CLICK, 0, 0);
    test::Pump();
  });
}

class ButtonsForm : public Form {
 public:
  QButtonXP a, b, c;
  ButtonsForm() : Form("frmButtons", "ScaleMode = 3") {
    Layout(px(300, 120), {
        Row("a", a, px(10, 10, 80, 26), R"(ColorStyle = 0  BackColor = &H112233  ColorShadow = &H445566  Fade = True
                                            Shape = 0  RoundX = 8  Text3DStyle = 4  ManualPicSize = True)"),
        Row("b", b, px(100, 10, 80, 26), R"(ColorStyle = 3  BackColor = &HAABBCC  Fade = False  Shape = 0
                                            Text3DStyle = 4  ManualPicSize = True)"),
        Row("c", c, px(190, 10, 80, 26), R"(ColorStyle = 3  Fade = False)"),
    });
  }
};

}  // namespace

TEST_F(PagesTest, ColourPageLoadsTheFirstButtonAndAppliesToAll) {
  ButtonsForm f;
  f.Show();
  test::Pump();
  // Different styles: no item, so nothing marked; the pads hold a's colours.
  auto page = OpenPropertyPage<pQB_Color>({&f.a, &f.b});
  EXPECT_EQ(page->cmbColorStyle.ListIndex(), -1);
  EXPECT_FALSE(page->Changed());
  EXPECT_EQ(page->clrBackColor.Color(), 0x112233u);
  EXPECT_EQ(page->clrColorShadow.Color(), 0x445566u);
  formtest::FormDriver::Capture(page->PageWindow(), "page_button_colour.png");
  page->Changed(true);
  page->Apply();
  EXPECT_EQ(f.a.ColorStyle(), 0);
  EXPECT_EQ(f.b.ColorStyle(), 3);
  EXPECT_EQ(f.b.BackColor(), 0x112233u);
  EXPECT_EQ(f.b.ColorShadow(), 0x445566u);
  EXPECT_EQ(f.b.ColorMainChecked(), f.a.ColorMainChecked());
  // One style shared: its item is chosen, which counts as a click.
  page->Select({&f.b, &f.c});
  EXPECT_EQ(page->cmbColorStyle.ListIndex(), 3);
  EXPECT_TRUE(page->Changed());
  page->cmbColorStyle.ListIndex(5);
  page->OK();
  EXPECT_EQ(f.b.ColorStyle(), 5);
  EXPECT_EQ(f.c.ColorStyle(), 5);
  EXPECT_EQ(f.c.BackColor(), 0x112233u);  // b's colours, which were a's
}

TEST_F(PagesTest, ButtonPageGreysDifferencesAndFollowsItsMasters) {
  ButtonsForm f;
  f.Show();
  test::Pump();
  auto page = OpenPropertyPage<pQB_Image>({&f.a, &f.b});
  pQB_Image& p = *page;
  EXPECT_FALSE(p.Changed());  // loading marks nothing
  EXPECT_EQ(p.chkFade.Value(), 2);
  EXPECT_EQ(p.chkManualPicSize.Value(), 1);
  EXPECT_EQ(p.cmbShape.ListIndex(), 0);
  EXPECT_EQ(p.cmbText3DStyle.ListIndex(), 4);
  EXPECT_EQ(p.txtRoundX.Text(), "8");
  // Dependents: rectangle shape disables the radius boxes, Shine enables
  // "显示文字", the limit frame follows its check box.
  EXPECT_FALSE(p.txtRoundX.Enabled());
  EXPECT_FALSE(p.lblRound.Enabled());
  EXPECT_TRUE(p.chkShineShowText.Enabled());
  EXPECT_TRUE(p.fraLimit.Enabled());
  p.cmbShape.ListIndex(2);
  EXPECT_TRUE(p.txtRoundX.Enabled());
  EXPECT_TRUE(p.Changed());
  p.cmbShape.ListIndex(0);
  p.cmbText3DStyle.ListIndex(1);
  EXPECT_FALSE(p.chkShineShowText.Enabled());
  p.chkManualPicSize.Value(0);
  EXPECT_FALSE(p.fraLimit.Enabled());
  formtest::FormDriver::Capture(p.PageWindow(), "page_button_image.png");
  // Applying: the greyed Fade stays per button; the disabled radius box is still written.
  p.txtRoundX.Text("20");
  p.Apply();
  EXPECT_TRUE(f.a.Fade());
  EXPECT_FALSE(f.b.Fade());
  EXPECT_EQ(f.a.RoundX(), 20);
  EXPECT_EQ(f.b.RoundX(), 20);
  EXPECT_EQ(f.b.Text3DStyle(), 1);
  EXPECT_FALSE(f.a.ManualPicSize());
  EXPECT_EQ(f.a.ColorMask(), 0xFFFFFFu);
}

TEST_F(PagesTest, ButtonPagePictureActsAtOnceOnEverySelectedButton) {
  ButtonsForm f;
  f.Show();
  test::Pump();
  auto page = OpenPropertyPage<pQB_Image>({&f.a, &f.b, &f.c});
  AnswerOpenDialog("");  // cancelled: nothing
  test::Click(page->cmdPic.hWnd(), 10, 10);
  EXPECT_EQ(f.a.PicDIB().hDib(), HBITMAP());
  test::AdvanceClock(1000);
  AnswerOpenDialog(SkinFile("b24.bmp"));
  test::Click(page->cmdPic.hWnd(), 10, 10);
  for (QButtonXP* b : {&f.a, &f.b, &f.c}) {
    EXPECT_NE(b->PicDIB().hDib(), HBITMAP());
    EXPECT_FALSE(b->Picture().IsEmpty());
  }
  EXPECT_EQ(page->txtPic.Text(), SkinFile("b24.bmp"));
  EXPECT_FALSE(page->Changed());
  test::AdvanceClock(1000);
  test::Click(page->btnClearPic.hWnd(), 10, 10);
  for (QButtonXP* b : {&f.a, &f.b, &f.c}) {
    EXPECT_EQ(b->PicDIB().hDib(), HBITMAP());
    EXPECT_TRUE(b->Picture().IsEmpty());
  }
  EXPECT_FALSE(page->Changed());
}

namespace {

class ListForm : public Form {
 public:
  QImageList il;
  ListForm() : Form("frmList", "ScaleMode = 3") { Layout(px(200, 100), {Row("il", il, px(10, 10, 36, 36), "")}); }
};

}  // namespace

TEST_F(PagesTest, ImageListPageEditsImagesAtOnceAndSizesOnApply) {
  ListForm f;
  f.Show();
  test::Pump();
  auto page = OpenPropertyPage<ppgIL>({&f.il});
  ppgIL& p = *page;
  // Empty: only adding is possible.
  EXPECT_FALSE(p.cmdRemove.Enabled());
  EXPECT_FALSE(p.cmdClear.Enabled());
  EXPECT_FALSE(p.cmdIndex(0).Enabled());
  EXPECT_FALSE(p.txtKey.Enabled());
  EXPECT_FALSE(p.cmdMoveUp.Enabled());
  EXPECT_TRUE(p.cmdAdd.Enabled());
  EXPECT_EQ(p.txtRGB(0).Text(), "0");
  for (const char* n : {"b24.bmp", "b8_w7.bmp", "b32.bmp"}) {
    AnswerOpenDialog(SkinFile(n));
    p.cmdAdd.Value(true);
  }
  ASSERT_EQ(f.il.ImageCount(), 3);
  EXPECT_EQ(p.Selection(), 0);
  EXPECT_EQ(p.txtIndex.Text(), "0");
  // A typed key lands on the selected image; clicking another thumbnail keeps it.
  p.txtKey.Text("first");
  EXPECT_EQ(f.il.ImageKey(0), "first");
  test::Click(p.picImages.hWnd(), 36 * 2 + 5, 10);
  EXPECT_EQ(p.Selection(), 2);
  EXPECT_EQ(f.il.ImageKey(0), "first");
  EXPECT_EQ(p.txtKey.Text(), "");
  // Back to 0, then forward: image 0 goes to position 1 and stays selected.
  p.cmdIndex(0).Value(true);
  p.cmdIndex(0).Value(true);
  EXPECT_EQ(p.Selection(), 0);
  EXPECT_FALSE(p.cmdMoveDown.Enabled());
  p.cmdMoveUp.Value(true);
  EXPECT_EQ(p.Selection(), 1);
  EXPECT_EQ(f.il.ImageKey(1), "first");
  EXPECT_EQ(p.txtKey.Text(), "first");
  formtest::FormDriver::Capture(p.PageWindow(), "page_image_list.png");
  // Removing the last image while it is selected selects the one before.
  p.cmdIndex(1).Value(true);
  EXPECT_EQ(p.Selection(), 2);
  p.cmdRemove.Value(true);
  EXPECT_EQ(f.il.ImageCount(), 2);
  EXPECT_EQ(p.Selection(), 1);
  EXPECT_EQ(p.txtIndex.Text(), "1");
  // Size and colour wait for Apply: 24 x 24 resizes every image; 300, 0, 0 is pure red.
  p.optSize(1).Value(true);
  p.txtSizeX.Text("24");
  p.txtSizeY.Text("24");
  p.optAlpha(2).Value(true);
  p.txtRGB(0).Text("300");
  p.txtRGB(1).Text("0");
  p.txtRGB(2).Text("0");
  EXPECT_TRUE(p.Changed());
  EXPECT_EQ(f.il.ImageSizeMode(), 0);
  p.Apply();
  EXPECT_EQ(f.il.ImageSizeMode(), 1);
  EXPECT_EQ(f.il.ImageSizeX(), 24);
  EXPECT_EQ(f.il.ImagePtr(Variant(int32_t{0}))->Width(), 24);
  EXPECT_EQ(f.il.ImagePtr(Variant(int32_t{1}))->Height(), 24);
  EXPECT_EQ(f.il.ImageAlphaMode(), 2);
  EXPECT_EQ(f.il.ImageAlphaColor(), 0x0000FF);
  // Clearing keeps the selection's number and disables the image buttons.
  p.cmdClear.Value(true);
  EXPECT_EQ(f.il.ImageCount(), 0);
  EXPECT_EQ(p.txtIndex.Text(), "");
  EXPECT_FALSE(p.cmdRemove.Enabled());
  EXPECT_EQ(p.Selection(), 1);
}

namespace {

class TabForm : public Form {
 public:
  QImageList ilOne, ilTwo;
  QTab tab, empty;
  PictureBox pA, pB, pC;
  TabForm() : Form("frmTabs", "ScaleMode = 3") {
    Layout(px(420, 260), {
        Row("ilOne", ilOne, px(330, 10, 36, 36), ""),
        Row("ilTwo", ilTwo, px(370, 10, 36, 36), ""),
        Row("tab", tab, px(10, 10, 300, 150), R"(ImageListName = "ilTwo")"),
        Row("pA", pA, px(0, 0, 200, 80), R"(Tag = "信息")").In(tab),
        Row("pB", pB, px(0, 0, 200, 80), R"(Tag = "导航")").In(tab),
        Row("pC", pC, px(0, 0, 200, 80), R"(Tag = "直方图")").In(tab),
        Row("empty", empty, px(10, 170, 200, 60), ""),
    });
  }
};

}  // namespace

TEST_F(PagesTest, TabPageEditsCaptionsOrderAndTheImageList) {
  TabForm f;
  f.Show();
  test::Pump();
  ASSERT_TRUE(f.ilTwo.AddImage(SkinFile("b24.bmp"), "pB"));
  f.tab.TabCurrentIndex(1);
  auto page = OpenPropertyPage<ppgTab>({&f.tab});
  ppgTab& p = *page;
  EXPECT_TRUE(p.Changed());  // the current-index box counts as a choice
  ASSERT_EQ(p.lstTab.ListCount(), 3);
  EXPECT_EQ(p.lstTab.ListIndex(), 1);
  EXPECT_EQ(p.txtCaption.Text(), "导航");
  EXPECT_EQ(p.txtName.Text(), "pB");
  EXPECT_EQ(p.txtHwnd.Text(), std::to_string(f.pB.hWnd().value()));
  EXPECT_EQ(p.cmbImgLst.ListCount(), 2);
  EXPECT_EQ(p.cmbImgLst.Text(), "ilTwo");
  formtest::FormDriver::Capture(p.PageWindow(), "page_tab.png");
  // pB's icon is drawn into the picture box; pA has none and leaves it clear.
  const COLORREF withIcon = GetPixel(p.picIcon.hDC(), 10, 10);
  p.lstTab.ListIndex(0);
  const COLORREF without = GetPixel(p.picIcon.hDC(), 10, 10);
  EXPECT_NE(withIcon, without);
  p.lstTab.ListIndex(1);
  EXPECT_EQ(GetPixel(p.picIcon.hDC(), 10, 10), withIcon);
  // Edit the caption, then move the tab down: the caption is applied first.
  p.txtCaption.Text("新标题");
  p.cmdUD(1).Value(true);
  EXPECT_EQ(f.tab.TabName(2), "pB");
  EXPECT_EQ(f.tab.TabCaption(2), "新标题");
  EXPECT_EQ(f.tab.TabCurrentIndex(), 2);
  EXPECT_EQ(p.lstTab.ListIndex(), 2);
  EXPECT_EQ(p.lstTab.List(2), "新标题");
  // The first entry moved up does nothing; the second moved up becomes first and current.
  p.lstTab.ListIndex(0);
  p.cmdUD(0).Value(true);
  EXPECT_EQ(f.tab.TabName(0), "pA");
  p.lstTab.ListIndex(1);
  p.cmdUD(0).Value(true);
  EXPECT_EQ(f.tab.TabName(0), "pC");
  EXPECT_EQ(f.tab.TabCurrentIndex(), 0);
  EXPECT_EQ(p.lstTab.ListIndex(), 0);
  // Visibility and AutoSize on Apply.
  p.lstTab.ListIndex(1);
  p.chkVisible.Value(0);
  p.chkAutoSize.Value(1);
  p.Apply();
  EXPECT_FALSE(f.tab.TabVisible(1));
  EXPECT_TRUE(f.tab.AutoSize());
  // Another image list: pending changes applied, the name set, the page filled again.
  p.cmbImgLst.ListIndex(0);
  EXPECT_EQ(f.tab.ImageListName(), "ilOne");
  EXPECT_EQ(f.tab.ImageList(), &f.ilOne);
  // A container without tabs: empty lists, nothing to change.
  p.Select({&f.empty});
  EXPECT_EQ(p.lstTab.ListCount(), 0);
  EXPECT_EQ(p.cmbCurrentIndex.ListCount(), 0);
  p.cmdUD(1).Value(true);
  p.Changed(true);
  p.Apply();
  EXPECT_EQ(f.empty.TabCount(), 0);
}

// Beyond nine images the strip grows and its scroll bar brings the rest in.
TEST_F(PagesTest, ImageListPageScrollsBeyondNineImages) {
  ListForm f;
  f.Show();
  test::Pump();
  for (int i = 0; i < 11; ++i) ASSERT_TRUE(f.il.AddImage(SkinFile("b24.bmp"), "k" + std::to_string(i)));
  auto page = OpenPropertyPage<ppgIL>({&f.il});
  ppgIL& p = *page;
  EXPECT_TRUE(p.HSImages.Enabled());
  EXPECT_EQ(p.HSImages.Max(), 11 * 36 + 4 - 329);  // the strip less its frame (4935 twips)
  p.HSImages.Value(p.HSImages.Max());
  RECT r{};
  GetWindowRect(p.picImages.hWnd(), &r);
  POINT at{r.left, r.top};
  ScreenToClient(p.fraStrip.hWnd(), &at);
  EXPECT_EQ(at.x, -p.HSImages.Max());
  // The eleventh thumbnail is now inside the frame and can be chosen.
  test::Click(p.picImages.hWnd(), 10 * 36 + 5, 10);
  EXPECT_EQ(p.Selection(), 10);
  EXPECT_EQ(p.txtKey.Text(), "k10");
  formtest::FormDriver::Capture(p.PageWindow(), "page_image_list_scrolled.png");
}
