// The pixel pattern dialog over the main window's photo: the result's size
// from the sample and fill sizes (32 bits wide; refused only when no image
// can hold it), a rendering without cells applying nothing, OK replacing the
// document with the last rendering (not the current settings), and the
// pattern list's states.
#include <gtest/gtest.h>

#include "Controls/shared/MdlMain.h"
#include "dialogs/effects/pixel/frmPixel.h"
#include "tests/dialogs/adjust/dialog_fixture.h"

using namespace plat;
using namespace plat::rt;

namespace dlgtest {
namespace {

// The menu item, as the user reaches it.
void OpenFromMenu(formtest::FormDriver& drive, frmMain& m) { drive.Run([&] { m.mnuFilterPixelPixel_Click(); }); }

TEST_F(DialogTest, PixelPatternSizesFollowSampleAndFillSize) {
  if (!OpenPhoto(100, 60)) GTEST_SKIP() << "ImageMagick is not installed";
  drive.When<frmPixel>([&](frmPixel& g) {
    // Defaults: S 4, P 8: (100 \ 4) x 8 by (60 \ 4) x 8.
    EXPECT_EQ(g.QHead1.Caption(), "像素化");
    EXPECT_EQ(g.txtSize.Text(), "8");
    EXPECT_EQ(g.txtGetSize.Text(), "4");
    EXPECT_EQ(g.chkColor.Value(), 1);
    EXPECT_EQ(g.chkFill.Value(), 0);
    ASSERT_TRUE(g.ResultDIB);
    EXPECT_EQ(g.ResultDIB->Width(), 200);
    EXPECT_EQ(g.ResultDIB->Height(), 120);
    // S 8, P 2: 12 x 2 by 7 x 2 (the right four columns, top four rows unused);
    // a size change alone renders nothing.
    g.qmsGetSize.Value(8);
    g.qmsSize.Value(2);
    EXPECT_EQ(g.ResultDIB->Width(), 200);
    drive.Click(g.btnPreview);
    EXPECT_EQ(g.ResultDIB->Width(), 24);
    EXPECT_EQ(g.ResultDIB->Height(), 14);
    // Changed again without 预览: OK applies the 24 x 14 rendering.
    g.qmsSize.Value(16);
    drive.Click(g.cmdOK);
  });
  OpenFromMenu(drive, *f);
  EXPECT_TRUE(MdlMain::DialogAccepted);
  EXPECT_EQ(Document().Width(), 24);
  EXPECT_EQ(Document().Height(), 14);
  EXPECT_EQ(Document().ColorBit(), 24);
  EXPECT_TRUE(f->Enabled());
  // The new image has its undo step: one undo brings the photo back.
  f->Undo();
  EXPECT_EQ(Document().Width(), 100);
}

// 填充大小 8 selected and 12 typed over it: the box shows 1, then 12, and
// the slider follows to 12 (the 1 on the way, below the box's 2, is not
// rewritten); 1 alone is held to 2 when the box is left.
TEST_F(DialogTest, PixelPatternSizeTypedOverTheBox) {
  if (!OpenPhoto(40, 30)) GTEST_SKIP() << "ImageMagick is not installed";
  drive.When<frmPixel>([&](frmPixel& g) {
    auto select = [&] {
      drive.Click(g.txtSize.txtMain);
      g.txtSize.SelStart(0);
      g.txtSize.SelLength(static_cast<int32_t>(g.txtSize.Text().size()));
    };
    select();
    drive.Type("1");
    EXPECT_EQ(g.txtSize.Text(), "1");
    EXPECT_EQ(g.qmsSize.Value(), 2);
    drive.Type("2");
    EXPECT_EQ(g.txtSize.Text(), "12");
    EXPECT_EQ(g.qmsSize.Value(), 12);
    drive.Tab();
    EXPECT_EQ(g.txtSize.Text(), "12");
    EXPECT_EQ(g.qmsSize.Value(), 12);
    select();
    drive.Type("1");
    drive.Tab();
    EXPECT_EQ(g.txtSize.Text(), "2");
    EXPECT_EQ(g.qmsSize.Value(), 2);
    drive.Click(g.cmdCancel);
  });
  OpenFromMenu(drive, *f);
}

// Sizes in 32 bits: 4096 pixels with S 2 and P 16 give 2048 x 16 = 32768
// columns, one more than 16 bits hold; OK makes that the document.
TEST_F(DialogTest, PixelPatternResultWiderThan16BitsIsMadeAndApplied) {
  if (!OpenPhoto(4096, 4)) GTEST_SKIP() << "ImageMagick is not installed";
  drive.When<frmPixel>([&](frmPixel& g) {
    ASSERT_EQ(g.ResultDIB->Width(), 8192);  // S 4, P 8
    g.qmsGetSize.Value(2);
    g.qmsSize.Value(16);
    drive.Click(g.btnPreview);
    ASSERT_TRUE(g.ResultDIB);
    EXPECT_EQ(g.ResultDIB->Width(), 32768);
    EXPECT_EQ(g.ResultDIB->Height(), 32);
    drive.Click(g.cmdOK);
  });
  OpenFromMenu(drive, *f);
  EXPECT_TRUE(MdlMain::DialogAccepted);
  EXPECT_EQ(Document().Width(), 32768);
  EXPECT_EQ(Document().Height(), 32);
  EXPECT_FALSE(formtest::FormDriver::Capture(*f, "pixel_32768_main.png").empty());
  // The last cell is drawn like the first: not the black of an empty image.
  const PixelRows rows = Document().Rows();
  bool drawn = false;
  for (int y = 0; y < 16; ++y)
    for (int x = 32768 - 16; x < 32768; ++x) drawn = drawn || rows.Row(y)[x * 3] || rows.Row(y)[x * 3 + 1] || rows.Row(y)[x * 3 + 2];
  EXPECT_TRUE(drawn);
}

// A result no image can hold renders nothing and says so; OK then applies
// nothing. A document 5592406 pixels wide and 2 high gives, with S 2 and
// P 16, rows of 44739248 pixels 16 high: more than 2^31 - 1 bytes.
TEST_F(DialogTest, PixelPatternResultNoImageHoldsIsRefusedWithAMessage) {
  const std::string path = TempFile("wide.bmp");
  {
    cDIB wide;
    ASSERT_TRUE(wide.Create(5592406, 2, 24, 0x3060C0));
    ASSERT_TRUE(wide.SaveBMP(path));
  }
  ASSERT_TRUE(f->OpenFile(path));
  formtest::BoxSeen seen;
  drive
      .When<frmPixel>([&](frmPixel& g) {
        EXPECT_EQ(g.ResultDIB->Width(), 0);  // S 4: no cells in 2 rows
        g.qmsGetSize.Value(2);
        g.qmsSize.Value(16);
        drive.Click(g.btnPreview);
      })
      .AnswerBox(IDOK, &seen)
      .When<frmPixel>([&](frmPixel& g) {
        EXPECT_EQ(g.ResultDIB->Width(), 0);
        drive.Click(g.cmdOK);
      });
  OpenFromMenu(drive, *f);
  EXPECT_EQ(seen.text, "图像太大，无法生成像素化效果。");
  EXPECT_FALSE(MdlMain::DialogAccepted);
  EXPECT_EQ(Document().Width(), 5592406);
}

// Refused only when no image can hold the result: a side beyond 32 bits or
// more than 2^31 - 1 bytes of 24-bit rows (rows of 16 pixels: 44739232
// columns make 134217696 bytes a row, 2147483136 in all; 44739248 columns
// 134217744 bytes a row, 2147483904 in all).
TEST(PixelPatternSize, OnlyWhatNoImageHoldsIsRefused) {
  const struct {
    int32_t W, H, S, P;
    bool ok;
    int32_t w, h;
  } rows[] = {
      {100, 60, 4, 8, true, 200, 120},
      {100, 60, 8, 2, true, 24, 14},
      {4096, 4, 2, 16, true, 32768, 32},
      {4200, 8, 2, 16, true, 33600, 64},
      {30, 20, 32, 8, true, 0, 0},  // no cells
      {5592405, 2, 2, 16, true, 44739232, 16},
      {5592406, 2, 2, 16, false, 0, 0},
      {2147483647, 2, 2, 16, false, 0, 0},
      {2, 2147483647, 2, 16, false, 0, 0},
      {100, 60, 0, 8, false, 0, 0},
      {100, 60, 4, 0, false, 0, 0},
  };
  for (const auto& r : rows) {
    int32_t w = -1, h = -1;
    const bool ok = frmPixel::ResultSize(r.W, r.H, r.S, r.P, w, h);
    EXPECT_EQ(ok, r.ok) << r.W << " x " << r.H << " S " << r.S << " P " << r.P;
    if (ok && r.ok) {
      EXPECT_EQ(w, r.w) << r.W;
      EXPECT_EQ(h, r.h) << r.W;
    }
  }
}

TEST_F(DialogTest, PixelPatternWithoutCellsAppliesNothing) {
  if (!OpenPhoto(30, 20)) GTEST_SKIP() << "ImageMagick is not installed";
  drive.When<frmPixel>([&](frmPixel& g) {
    EXPECT_EQ(g.ResultDIB->Width(), 56);
    // S 32 is wider and taller than the image: no cells, nothing kept.
    g.qmsGetSize.Value(32);
    drive.Click(g.btnPreview);
    EXPECT_EQ(g.ResultDIB->Width(), 0);
    drive.Click(g.cmdOK);
  });
  OpenFromMenu(drive, *f);
  EXPECT_FALSE(MdlMain::DialogAccepted);
  EXPECT_EQ(Document().Width(), 30);
}

TEST_F(DialogTest, PixelPatternListStates) {
  if (!OpenPhoto(80, 60)) GTEST_SKIP() << "ImageMagick is not installed";
  drive.When<frmPixel>([&](frmPixel& g) {
    // Automatic colours: the pads show the top-left pixel and are disabled.
    EXPECT_FALSE(g.picBackColorFrame.Enabled());
    EXPECT_EQ(g.picBackColorFrame.Color(), g.CornerColor);
    EXPECT_FALSE(g.picStyleList.Visible());
    // Open, click tile 5, cancel: pattern 0 stays, the click is kept.
    drive.Click(g.btnStyle);
    EXPECT_TRUE(g.picStyleList.Visible());
    // Only the list takes input: the dialog's own controls are disabled, and
    // a click on OK leaves the dialog up.
    EXPECT_FALSE(g.QHead1.Enabled());
    EXPECT_FALSE(g.btnPreview.Enabled());
    EXPECT_FALSE(g.cmdOK.Enabled());
    EXPECT_FALSE(g.chkFill.Enabled());
    EXPECT_TRUE(g.btnStyleOK.Enabled());
    drive.Click(g.cmdOK);
    EXPECT_TRUE(g.IsLoaded());
    EXPECT_TRUE(g.picStyleList.Visible());
    drive.Click(g.picSList(5));
    EXPECT_EQ(g.ChosenPattern, 5);
    drive.Click(g.btnStyleCancel);
    EXPECT_FALSE(g.picStyleList.Visible());
    EXPECT_EQ(g.PatternIndex, 0);
    // Closing re-applies the check boxes' rule: the pads stay disabled.
    EXPECT_FALSE(g.picBackColorFrame.Enabled());
    EXPECT_FALSE(g.picTransparentColorFrame.Enabled());
    // Open again, the list's OK without a click: tile 5 becomes current.
    drive.Click(g.btnStyle);
    drive.Click(g.btnStyleOK);
    EXPECT_EQ(g.PatternIndex, 5);
    // A double click on tile 9 closes the list with pattern 9.
    drive.Click(g.btnStyle);
    drive.DoubleClick(g.picSList(9), 16, 16);
    EXPECT_FALSE(g.picStyleList.Visible());
    EXPECT_EQ(g.PatternIndex, 9);
    EXPECT_TRUE(g.QHead1.Enabled());
    // The image as its own pattern: no pattern to choose.
    drive.Click(g.chkFill);
    EXPECT_FALSE(g.btnStyle.Enabled());
    drive.Click(g.chkBackColor);
    EXPECT_TRUE(g.picBackColorFrame.Enabled());
    drive.Click(g.cmdCancel);
  });
  OpenFromMenu(drive, *f);
  EXPECT_FALSE(MdlMain::DialogAccepted);
  EXPECT_EQ(Document().Width(), 80);
}

}  // namespace
}  // namespace dlgtest
