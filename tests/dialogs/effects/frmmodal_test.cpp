// The plain-form dialogs on ModalDialog, each opened by its opener over the
// main window's photo: the look each keeps where it differs from the base's
// (window colour, taskbar button, Cancel and Reset laid out or not), the
// frame's pictures on its buttons, Esc closing it, the main window enabled
// again afterwards.
#include <gtest/gtest.h>

#include <functional>

#include "Controls/shared/mdlOwnerDrawCombo.h"
#include "dialogs/adjust/tonal/frmHist.h"
#include "dialogs/effects/colour/frmBin.h"
#include "dialogs/effects/frame/mFramePictures.h"
#include "dialogs/effects/geometry/frmResizeMap.h"
#include "dialogs/effects/geometry/frmResizePic.h"
#include "dialogs/effects/geometry/frmRotate.h"
#include "dialogs/effects/geometry/frmSwap.h"
#include "dialogs/effects/pixel/frmPixel.h"
#include "tests/dialogs/adjust/dialog_fixture.h"

using namespace plat;
using namespace plat::rt;

namespace dlgtest {
namespace {

struct ModalLook {
  uint32_t back;  // the window colour as designed
  bool taskbar, cancel, reset;
};

TEST_F(DialogTest, PlainDialogsKeepTheirLooksAndCloseByEsc) {
  if (!OpenPhoto(160, 120)) GTEST_SKIP() << "ImageMagick is not installed";
  constexpr uint32_t kWhite = 0xFFFFFF, kButtonFace = 0x8000000F, kWindow = 0x80000005;
  auto check = [&](auto& d, const ModalLook& look, const std::function<void()>& open) {
    using D = std::remove_reference_t<decltype(d)>;
    bool shown = false;
    drive.When<D>([&](D& g) {
      shown = true;
      EXPECT_EQ(g.BackColor(), look.back);
      EXPECT_EQ(g.ShowInTaskbar(), look.taskbar);
      EXPECT_EQ(g.cmdOK.Picture().ToPicture(), mFramePictures::OkPicture());
      EXPECT_EQ(g.cmdCancel.Loaded(), look.cancel);
      if (look.cancel) {
        EXPECT_EQ(g.cmdCancel.Picture().ToPicture(), mFramePictures::CancelPicture());
      }
      EXPECT_EQ(g.cmdReset.Loaded(), look.reset);
      if (look.reset) {
        EXPECT_EQ(g.cmdReset.Picture().ToPicture(), mFramePictures::ResetPicture());
      }
      drive.Esc();
    });
    drive.Run(open);
    EXPECT_TRUE(shown);
    EXPECT_FALSE(d.IsLoaded());
    EXPECT_TRUE(f->Enabled());
  };
  {
    SCOPED_TRACE("frmRotate");
    frmRotate d;
    check(d, {kWhite, false, true, true}, [&] { d.Open(*f, f->qCanvas1); });
  }
  {
    SCOPED_TRACE("frmSwap");
    frmSwap d;
    check(d, {kButtonFace, false, true, false}, [&] { d.Open(*f, f->qCanvas1); });
  }
  {
    SCOPED_TRACE("frmBin");
    frmBin d;
    check(d, {kWindow, true, true, false}, [&] { d.Open(*f, Document()); });
  }
  {
    SCOPED_TRACE("frmResizePic");
    frmResizePic d;
    check(d, {kWhite, false, true, true}, [&] {
      mdlOwnerDrawCombo::ComboHookScope hook;
      d.Open(*f, f->qCanvas1);
    });
  }
  {
    SCOPED_TRACE("frmResizeMap");
    frmResizeMap d;
    check(d, {kWhite, false, true, true}, [&] {
      mdlOwnerDrawCombo::ComboHookScope hook;
      d.Open(*f, f->qCanvas1);
    });
  }
  {
    SCOPED_TRACE("frmPixel");
    frmPixel d;
    check(d, {kWhite, false, true, false}, [&] { d.Open(*f, f->qCanvas1); });
  }
  {
    // Its one button is OK, which Esc presses too.
    SCOPED_TRACE("frmHist");
    frmHist d;
    check(d, {kWindow, false, false, false}, [&] {
      mdlOwnerDrawCombo::ComboHookScope hook;
      d.Open(*f, nullptr, -1, f->qCanvas1);
    });
  }
}

}  // namespace
}  // namespace dlgtest
