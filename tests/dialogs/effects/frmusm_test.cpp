// The unsharp mask dialog over the main window's photo: which slider feeds
// which of the member's parameters (preview and OK alike), the single
// preview of the initialisation, OK on an image the member refuses.
#include <gtest/gtest.h>

#include "dialogs/effects/frmUSM.h"
#include "filters/frame/cDIBFilter.h"
#include "platform/gdi/gdi.h"
#include "tests/dialogs/adjust/dialog_fixture.h"

using namespace plat;
using namespace plat::rt;
using Log = std::vector<std::string>;

namespace dlgtest {
namespace {

TEST_F(DialogTest, UnsharpMaskPreviewsAndAppliesRadiusAmountThreshold) {
  if (!OpenPhoto(160, 120)) GTEST_SKIP() << "ImageMagick is not installed";
  cDIB before;
  ASSERT_TRUE(Document().CloneDIB(before));
  Logged<frmUSM> d;
  drive.When<frmUSM>([&](frmUSM& g) {
    // The design values are the defaults: no slider event, one preview.
    EXPECT_EQ(d.Take(), Log{"UnsharpMask(5, 50, 10)"});
    EXPECT_EQ(g.QHead1.Caption(), "USM锐化");
    EXPECT_EQ(g.txtStyle(0).Text(), "50");
    EXPECT_EQ(g.txtStyle(1).Text(), "5");
    EXPECT_EQ(g.txtStyle(2).Text(), "10");
    EXPECT_TRUE(f->Enabled());  // this dialog leaves the main window enabled
    // The first tick: no slider stands at 0, the value LastValue starts with.
    drive.Advance(400);
    EXPECT_EQ(d.Take(), Log{});
    g.qmsStyle(0).Value(120);
    g.qmsStyle(1).Value(3);
    g.qmsStyle(2).Value(0);
    EXPECT_EQ(d.Take(), (Log{"UnsharpMask(5, 120, 10)", "UnsharpMask(3, 120, 10)", "UnsharpMask(3, 120, 0)"}));
    // The ranges: 1..500, 1..50, 0..255.
    g.qmsStyle(0).Value(900);
    g.qmsStyle(1).Value(0);
    g.qmsStyle(2).Value(-4);
    EXPECT_EQ(g.qmsStyle(0).Value(), 500);
    EXPECT_EQ(g.qmsStyle(1).Value(), 1);
    EXPECT_EQ(g.qmsStyle(2).Value(), 0);
    // Reset: the defaults under Loading, one preview.
    d.Take();
    drive.Click(g.cmdReset);
    EXPECT_EQ(d.Take(), Log{"UnsharpMask(5, 50, 10)"});
    drive.Advance(400);
    d.Take();
    g.qmsStyle(0).Value(120);
    g.qmsStyle(1).Value(3);
    g.qmsStyle(2).Value(7);
    drive.Click(g.cmdOK);
  });
  Open(d);
  EXPECT_FALSE(d.IsLoaded());
  cDIB want;
  ASSERT_TRUE(before.CloneDIB(want));
  cDIBFilter e;
  ASSERT_TRUE(e.UnsharpMask(want, 3, 120, 7));
  EXPECT_FALSE(SameBytes(want, before));
  EXPECT_TRUE(SameBytes(Document(), want));
}

TEST_F(DialogTest, UnsharpMaskOnAnIndexedImageLeavesIt) {
  const std::string path = TempFile("grey8.bmp");
  {
    cDIB g;
    ASSERT_TRUE(g.Create(64, 48, 8));
    RGBQUAD grey[256];
    for (int i = 0; i < 256; ++i) grey[i] = RGBQUAD{static_cast<uint8_t>(i), static_cast<uint8_t>(i), static_cast<uint8_t>(i), 0};
    ASSERT_EQ(SetDIBColorTable(g.hdc(), 0, 256, grey), 256u);
    const PixelRows r = g.Rows();
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 64; ++x) r.Row(y)[x] = static_cast<uint8_t>((x / 8 + y / 8) % 2 ? 200 : 40);
    ASSERT_TRUE(g.SaveBMP(path));
  }
  ASSERT_TRUE(f->OpenFile(path));
  ASSERT_EQ(Document().ColorBit(), 8);
  cDIB before;
  ASSERT_TRUE(Document().CloneDIB(before));
  frmUSM d;
  drive.When<frmUSM>([&](frmUSM& g) {
    g.qmsStyle(0).Value(300);
    drive.Click(g.cmdOK);
  });
  Open(d);
  EXPECT_FALSE(d.IsLoaded());
  EXPECT_TRUE(f->Enabled());
  EXPECT_TRUE(SameBytes(Document(), before));
}

TEST_F(DialogTest, PictureOfTheUnsharpMaskDialogOverAPhoto) {
  if (!OpenPhoto(640, 480)) GTEST_SKIP() << "ImageMagick is not installed";
  frmUSM d;
  std::string shot;
  drive.When<frmUSM>([&](frmUSM& g) {
    g.qmsStyle(0).Value(250);
    drive.Click(g.cmdZoomIn);
    EXPECT_EQ(g.txtStyle(0).Text(), "250");
    shot = formtest::FormDriver::Capture(g, "dialog_unsharp_mask.png");
    // The picture shows the preview as the canvas painted it, and that is
    // the sharpened photo, not its plain view.
    qCanvasSimple& c = g.qCanvasSimple1;
    cDIB onScreen, painted, plain;
    ASSERT_TRUE(PreviewInPicture(g, c, shot, onScreen));
    ASSERT_TRUE(PreviewSurface(c, painted));
    EXPECT_TRUE(SameBytes(onScreen, painted));
    c.RenderPreview(false, true);
    ASSERT_TRUE(PreviewSurface(c, plain));
    EXPECT_FALSE(SameBytes(painted, plain));
    drive.Click(g.cmdCancel);
  });
  Open(d);
  EXPECT_FALSE(shot.empty());
}

}  // namespace
}  // namespace dlgtest
