// The BMP, TGA and JPEG option dialogs: what they show at load for each
// image depth and option, how their controls follow one another, and what
// OK and Cancel leave in the save options.
#include "Controls/shared/MdlMain.h"
#include "document/frmBMP.h"
#include "document/frmJpeg.h"
#include "document/frmTGA.h"
#include "tests/document/docsave_fixture.h"
#include "tests/support/image/dib_fixtures.h"

namespace docsavetest {
namespace {

using namespace plat;

// Clicks inside the button, then pumps messages so that the click's handlers, such as closing the
// form or storing the options, have run before the next check.
void Press(QButtonXP& b) {
  test::Click(b.hWnd(), 10, 10);
  test::Pump();
}

// The six depths in the order of each case's enabled array, so enabled[i] is checked against
// opnBit(kBits[i]).
const int16_t kBits[] = {1, 4, 8, 16, 24, 32};

// In the table a depth is offered only at or above the image's PixelBit; for example, PixelBit 4
// disables 1 and enables 4 to 32, and compression is offered only at PixelBit 8 or below.
TEST_F(SaveDocTest, BmpDialogOffersOnlyDepthsThatKeepTheColours) {
  struct Case {
    int storage, pixelBit;
    int layout;
    bool rle;
    std::array<bool, 6> enabled;  // 1, 4, 8, 16, 24, 32
    bool rleEnabled;
  } cases[] = {
      {1, 1, 0, true, {1, 1, 1, 1, 1, 1}, true},
      {8, 4, 0, false, {0, 1, 1, 1, 1, 1}, true},
      {8, 8, 0, true, {0, 0, 1, 1, 1, 1}, true},
      {32, 16, 1, false, {0, 0, 0, 1, 1, 1}, false},
      {32, 16, 2, true, {0, 0, 0, 1, 1, 1}, false},
      {24, 24, 0, true, {0, 0, 0, 1, 1, 1}, false},
      {32, 32, 0, false, {0, 0, 0, 1, 1, 1}, false},
  };
  frmBMP& f = rt::Default<frmBMP>();
  for (const Case& c : cases) {
    SCOPED_TRACE("PixelBit " + std::to_string(c.pixelBit) + " layout " + std::to_string(c.layout));
    cDIB img;
    ASSERT_TRUE(img.Create(4, 4, c.storage));
    img.PixelBit(c.pixelBit);
    img.BMP16Mode = c.layout;
    MdlMain::SaveRLE = c.rle;
    // Set to true before Show, so that the check below proves that loading the dialog clears it.
    MdlMain::DialogAccepted = true;
    f.Image = &img;
    f.Show();
    test::Pump();
    EXPECT_FALSE(MdlMain::DialogAccepted);
    for (size_t i = 0; i < 6; ++i) {
      EXPECT_EQ(f.opnBit(kBits[i]).Enabled(), c.enabled[i]) << kBits[i];
      // Only the option for the image's PixelBit is selected, not its storage depth: storage 32
      // with PixelBit 16 selects 16.
      EXPECT_EQ(f.opnBit(kBits[i]).Value(), kBits[i] == c.pixelBit) << kBits[i];
    }
    EXPECT_EQ(f.m_Bits, c.pixelBit);
    EXPECT_EQ(f.pic16.Enabled(), c.pixelBit == 16);
    for (int16_t k = 0; k <= 2; ++k) {
      EXPECT_EQ(f.opn16(k).Value(), k == c.layout);
      EXPECT_EQ(f.opn16(k).Enabled(), c.pixelBit == 16);
    }
    EXPECT_EQ(f.m_Layout16, c.layout);
    EXPECT_EQ(f.chkRLE.Enabled(), c.rleEnabled);
    EXPECT_EQ(f.chkRLE.Value(), c.rle ? 1 : 0);
    EXPECT_EQ(f.chkHeightX.Value(), 0);
    // img is destroyed at the end of each pass, so the dialog drops its pointer first.
    f.Image = nullptr;
    Press(f.cmdCancel);
    // Cancel unloads the form, so the next Show loads it again and repeats the load-time setup.
    EXPECT_FALSE(f.IsLoaded());
  }
}

TEST_F(SaveDocTest, BmpDialogOptionsFollowTheChoiceAndOkStoresThem) {
  frmBMP& f = rt::Default<frmBMP>();
  cDIB img;
  ASSERT_TRUE(img.Create(4, 4, 8));
  img.PixelBit(8);
  // These stored values are what the Cancel below must leave in place.
  MdlMain::SaveBits = 8;
  MdlMain::Save16Layout = 0;
  f.Image = &img;
  f.Show();
  test::Pump();
  // 16 bits: its layouts open up and compression closes.
  test::Click(f.opnBit(16).hWnd(), 5, 8);
  EXPECT_EQ(f.m_Bits, 16);
  EXPECT_TRUE(f.pic16.Enabled());
  EXPECT_TRUE(f.opn16(2).Enabled());
  EXPECT_FALSE(f.chkRLE.Enabled());
  test::Click(f.opn16(2).hWnd(), 5, 8);
  EXPECT_EQ(f.m_Layout16, 2);
  // The image's PixelBit is 8, so 4 bits stays disabled even while 16 is chosen.
  EXPECT_FALSE(f.opnBit(4).Enabled());  // fewer colours than the image has: not offered
  test::Click(f.opnBit(8).hWnd(), 5, 8);
  EXPECT_EQ(f.m_Bits, 8);
  EXPECT_FALSE(f.pic16.Enabled());
  EXPECT_TRUE(f.chkRLE.Enabled());
  test::Click(f.chkRLE.hWnd(), 5, 8);
  test::Click(f.chkHeightX.hWnd(), 5, 8);
  // Cancel leaves every option as it was.
  Press(f.cmdCancel);
  EXPECT_FALSE(MdlMain::DialogAccepted);
  EXPECT_EQ(MdlMain::SaveBits, 8);
  EXPECT_FALSE(MdlMain::SaveRLE);
  EXPECT_FALSE(MdlMain::SaveFlipRows);

  // The second pass chooses 16 bits, layout 1 and flipped rows; OK copies them into SaveBits,
  // Save16Layout and SaveFlipRows, while the RLE box is left untouched.
  f.Show();
  test::Pump();
  test::Click(f.opnBit(16).hWnd(), 5, 8);
  test::Click(f.opn16(1).hWnd(), 5, 8);
  test::Click(f.chkHeightX.hWnd(), 5, 8);
  Press(f.cmdOK);
  f.Image = nullptr;
  EXPECT_TRUE(MdlMain::DialogAccepted);
  EXPECT_FALSE(f.IsLoaded());
  EXPECT_EQ(MdlMain::SaveBits, 16);
  EXPECT_EQ(MdlMain::Save16Layout, 1);
  EXPECT_TRUE(MdlMain::SaveFlipRows);
  EXPECT_FALSE(MdlMain::SaveRLE);
}

// The four rows cover every pair of the two stored switches; each pass flips both boxes, so OK
// must store the opposite of what was loaded.
TEST_F(SaveDocTest, TgaDialogShowsAndStoresItsTwoSwitches) {
  frmTGA& f = rt::Default<frmTGA>();
  struct Case {
    bool rle, flip;
  } cases[] = {{false, false}, {true, false}, {false, true}, {true, true}};
  for (const Case& c : cases) {
    MdlMain::SaveRLE = c.rle;
    MdlMain::SaveFlipRows = c.flip;
    MdlMain::DialogAccepted = true;
    f.Show();
    test::Pump();
    EXPECT_FALSE(MdlMain::DialogAccepted);
    EXPECT_EQ(f.chkRLE.Value(), c.rle ? 1 : 0);
    EXPECT_EQ(f.chkHeightX.Value(), c.flip ? 1 : 0);
    // Both switched over, then OK.
    test::Click(f.chkRLE.hWnd(), 5, 8);
    test::Click(f.chkHeightX.hWnd(), 5, 8);
    Press(f.cmdOK);
    EXPECT_TRUE(MdlMain::DialogAccepted);
    EXPECT_EQ(MdlMain::SaveRLE, !c.rle);
    EXPECT_EQ(MdlMain::SaveFlipRows, !c.flip);
  }
  // Cancel (also the caption bar's close box) changes nothing.
  MdlMain::SaveRLE = true;
  f.Show();
  test::Pump();
  test::Click(f.chkRLE.hWnd(), 5, 8);
  Press(f.cmdCancel);
  EXPECT_FALSE(MdlMain::DialogAccepted);
  EXPECT_TRUE(MdlMain::SaveRLE);
}

TEST_F(SaveDocTest, JpegDialogKeepsBoxAndSliderTogether) {
  frmJpeg& f = rt::Default<frmJpeg>();
  MdlMain::JpegQuality = 70;
  f.Show();
  test::Pump();
  EXPECT_FALSE(MdlMain::DialogAccepted);
  EXPECT_EQ(f.qmsJpeg.Value(), 70);
  EXPECT_EQ(f.txtJpeg.Text(), "70");
  // m_Editing follows whether the text box has focus; the load gives that box the first focus.
  EXPECT_TRUE(f.m_Editing);  // the box has the first focus
  // The slider moved while the box has no focus rewrites the box.
  f.qmsJpeg.SetFocus();
  EXPECT_FALSE(f.m_Editing);
  // The slider is changed while the box has no focus, so the box is rewritten to match.
  f.qmsJpeg.Value(30);
  EXPECT_EQ(f.txtJpeg.Text(), "30");
  // Typing 95 into the box moves the slider; the box is not rewritten meanwhile.
  f.txtJpeg.txtMain.SetFocus();
  test::Pump();
  EXPECT_TRUE(f.m_Editing);
  // Selecting from 0 with length 10 covers the whole number, so the typed digits replace it.
  f.txtJpeg.SelStart(0);
  f.txtJpeg.SelLength(10);
  test::Type("95");
  EXPECT_EQ(f.txtJpeg.Text(), "95");
  EXPECT_EQ(f.qmsJpeg.Value(), 95);
  // The step buttons move both by one.
  Press(f.btnNumber[1]);
  EXPECT_EQ(f.txtJpeg.Text(), "96");
  EXPECT_EQ(f.qmsJpeg.Value(), 96);
  Press(f.btnNumber[0]);
  Press(f.btnNumber[0]);
  EXPECT_EQ(f.txtJpeg.Text(), "94");
  EXPECT_EQ(f.qmsJpeg.Value(), 94);
  Press(f.cmdCancel);
  // The controls showed 94, but Cancel keeps the 70 set before Show.
  EXPECT_EQ(MdlMain::JpegQuality, 70);
  EXPECT_FALSE(MdlMain::DialogAccepted);

  f.Show();
  test::Pump();
  // On the new load the box reads 70 again from JpegQuality.
  EXPECT_EQ(f.txtJpeg.Text(), "70");
  f.qmsJpeg.Value(12);
  Press(f.cmdOK);
  EXPECT_TRUE(MdlMain::DialogAccepted);
  EXPECT_EQ(MdlMain::JpegQuality, 12);
}

// Each dialog is shown in a non-default state and captured: BMP at PixelBit 16 with layout 1 so
// that its 16-bit controls are live, TGA with RLE on, and JPEG at quality 80.
TEST_F(SaveDocTest, OptionDialogPictures) {
  cDIB img;
  ASSERT_TRUE(img.Create(4, 4, 32));
  img.PixelBit(16);
  img.BMP16Mode = 1;
  frmBMP& b = rt::Default<frmBMP>();
  b.Image = &img;
  b.Show();
  formtest::FormDriver::Capture(b, "frmBMP.png");
  Press(b.cmdCancel);
  b.Image = nullptr;
  MdlMain::SaveRLE = true;
  frmTGA& t = rt::Default<frmTGA>();
  t.Show();
  formtest::FormDriver::Capture(t, "frmTGA.png");
  Press(t.cmdCancel);
  MdlMain::JpegQuality = 80;
  frmJpeg& j = rt::Default<frmJpeg>();
  j.Show();
  formtest::FormDriver::Capture(j, "frmJpeg.png");
  // The picture buttons: a green tick and a red cross.
  RECT ok = j.cmdOK.PixelRect(), cancel = j.cmdCancel.PixelRect();
  // Only a non-zero width is checked here; the pictures themselves are left to the captured image.
  EXPECT_GT(ok.right - ok.left, 0);
  EXPECT_GT(cancel.right - cancel.left, 0);
  Press(j.cmdCancel);
}

}  // namespace
}  // namespace docsavetest
