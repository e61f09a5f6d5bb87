// The document dialogs by the keyboard alone: the first control has the
// focus when the dialog opens, Tab walks the controls under the caption bar
// in order, typed text lands where the focus is, Space presses a focused
// button, Enter is OK and Esc is Cancel. Screenshots show the focus.
#include "Controls/shared/MdlMain.h"
#include "document/frmJpeg.h"
#include "document/frmNew.h"
#include "document/frmProp.h"
#include "tests/document/doc_fixture.h"

namespace doctest {
namespace {

class DialogKeysTest : public DocTest {
 protected:
  void SetUp() override {
    DocTest::SetUp();
    Host();
    PutOnClipboard(CF_TEXT, HCLIPDATA());
  }
  // The windows Tab visits, from the dialog's first stop.
  static std::vector<HWND> Walk(Form& f) {
    std::vector<HWND> seen;
    for (Control* c : f.TabStops()) seen.push_back(c->hWnd());
    return seen;
  }
};

TEST_F(DialogKeysTest, NewImageByTheKeyboard) {
  auto f = std::make_unique<frmNew>();
  f->Show();
  test::Pump();
  // The name box has the focus, its text selected.
  EXPECT_EQ(GetFocus(), f->txtName.txtMain.hWnd());
  EXPECT_EQ(f->txtName.SelLength(), 2);
  formtest::FormDriver::Capture(f->hWnd(), "new_dialog_focus.png");
  const std::vector<HWND> order = {f->txtName.txtMain.hWnd(), f->txtWidth.txtMain.hWnd(), f->cmdSize.hWnd(),
                                   f->txtHeight.txtMain.hWnd(), f->cmbColorMode.hWnd(),   f->cmbBackMode.hWnd(),
                                   f->cmdOK.hWnd(),             f->cmdCancel.hWnd(),      f->cmdReset.hWnd()};
  EXPECT_EQ(Walk(*f), order);
  // A click into the name box, then Tab: the width box, whose text the typed digits replace.
  test::Click(f->txtName.txtMain.hWnd(), 5, 5);
  test::Type("图");
  test::KeyPress(VK_TAB);
  EXPECT_EQ(GetFocus(), f->txtWidth.txtMain.hWnd());
  test::Type("64");
  test::KeyPress(VK_TAB);
  EXPECT_EQ(GetFocus(), f->cmdSize.hWnd());
  EXPECT_TRUE(f->cmdSize.FocusCueShown());
  formtest::FormDriver::Capture(f->hWnd(), "new_dialog_focus_button.png");
  test::KeyPress(VK_TAB);
  test::Type("48");
  EXPECT_EQ(f->txtWidth.Text(), "64");
  EXPECT_EQ(f->txtHeight.Text(), "48");
  // Enter is OK: the canvas gets the 64 x 48 image.
  test::KeyPress(VK_RETURN);
  EXPECT_FALSE(f->IsLoaded());
  EXPECT_TRUE(MdlMain::DialogAccepted);
  EXPECT_EQ(Host().qCanvas1.uc_DIB->Width(), 64);
  EXPECT_EQ(Host().qCanvas1.uc_DIB->Height(), 48);
  EXPECT_NE(Host().lastFilename.find("图"), std::string::npos);
  // Esc is Cancel.
  auto g = std::make_unique<frmNew>();
  g->Show();
  test::Pump();
  test::KeyPress(VK_ESCAPE);
  EXPECT_FALSE(g->IsLoaded());
  EXPECT_FALSE(MdlMain::DialogAccepted);
}

TEST_F(DialogKeysTest, JpegOptionsByTheKeyboard) {
  MdlMain::JpegQuality = 80;
  frmJpeg& f = rt::Default<frmJpeg>();
  f.Show();
  test::Pump();
  EXPECT_EQ(GetFocus(), f.txtJpeg.txtMain.hWnd());
  const std::vector<HWND> order = {f.txtJpeg.txtMain.hWnd(), f.btnNumber[0].hWnd(), f.btnNumber[1].hWnd(),
                                   f.qmsJpeg.hWnd(),          f.cmdOK.hWnd(),        f.cmdCancel.hWnd()};
  EXPECT_EQ(Walk(f), order);
  // Tab to the down step: it shows the focus; Space steps, twice.
  test::KeyPress(VK_TAB);
  EXPECT_EQ(GetFocus(), f.btnNumber[0].hWnd());
  EXPECT_TRUE(f.btnNumber[0].FocusCueShown());
  formtest::FormDriver::Capture(f.hWnd(), "jpeg_dialog_focus.png");
  test::KeyPress(VK_SPACE);
  test::KeyPress(VK_SPACE);
  EXPECT_EQ(f.qmsJpeg.Value(), 78);
  EXPECT_EQ(f.txtJpeg.Text(), "78");
  // On the slider the arrows move it.
  test::KeyPress(VK_TAB);
  test::KeyPress(VK_TAB);
  EXPECT_EQ(GetFocus(), f.qmsJpeg.hWnd());
  test::KeyPress(VK_RIGHT);
  EXPECT_EQ(f.qmsJpeg.Value(), 79);
  EXPECT_EQ(f.txtJpeg.Text(), "79");
  formtest::FormDriver::Capture(f.hWnd(), "jpeg_dialog_focus_slider.png");
  // Esc leaves the quality as it was.
  test::KeyPress(VK_ESCAPE);
  EXPECT_FALSE(f.IsLoaded());
  EXPECT_FALSE(MdlMain::DialogAccepted);
  EXPECT_EQ(MdlMain::JpegQuality, 80);
  // Enter takes the typed quality.
  f.Show();
  test::Pump();
  test::Type("95");
  test::KeyPress(VK_RETURN);
  EXPECT_FALSE(f.IsLoaded());
  EXPECT_TRUE(MdlMain::DialogAccepted);
  EXPECT_EQ(MdlMain::JpegQuality, 95);
}

TEST_F(DialogKeysTest, PropertiesCloseWithEnterAndWithEsc) {
  cDIB image;
  ASSERT_TRUE(image.Create(20, 10, 24));
  Host().qCanvas1.SetDIB(image, true);
  Host().lastFilename = "新建";
  for (int key : {VK_RETURN, VK_ESCAPE}) {
    SCOPED_TRACE(key);
    auto f = std::make_unique<frmProp>();
    f->Show();
    test::Pump();
    ASSERT_TRUE(f->IsLoaded());
    // The file page's text boxes, then OK; the preview and the pages are no stops.
    const std::vector<HWND> order = {f->lblFileName.hWnd(), f->lblFilePath.hWnd(), f->lblFileCreateTime.hWnd(),
                                     f->lblFileModifyTime.hWnd(), f->cmdOK.hWnd()};
    EXPECT_EQ(Walk(*f), order);
    EXPECT_EQ(GetFocus(), f->lblFileName.hWnd());
    if (key == VK_RETURN) {
      // Back round to OK: its focus shows; Enter presses it.
      test::KeyDown(VK_SHIFT);
      test::KeyPress(VK_TAB);
      test::KeyUp(VK_SHIFT);
      EXPECT_EQ(GetFocus(), f->cmdOK.hWnd());
      EXPECT_TRUE(f->cmdOK.FocusCueShown());
      formtest::FormDriver::Capture(f->hWnd(), "properties_dialog_focus.png");
    }
    test::KeyPress(key);
    EXPECT_FALSE(f->IsLoaded());
  }
}

}  // namespace
}  // namespace doctest
