// The image size and canvas size dialogs opened from the image menu: the
// coupling of pixel and percent boxes under the aspect lock, the preset
// sizes by orientation, the owner-drawn lists, OK's member and acceptance,
// refusals reported with the image unchanged, the canvas anchors pixel by
// pixel and the shrink confirmation.
#include <gtest/gtest.h>

#include "Controls/shared/mdlOwnerDrawCombo.h"
#include "dialogs/effects/geometry/frmResizeMap.h"
#include "dialogs/effects/geometry/frmResizePic.h"
#include "filters/frame/cDIBFilter.h"
#include "tests/dialogs/effects/geometry/geometry_fixture.h"
#include "tests/support/user/timed_steps.h"

using namespace plat;
using namespace plat::rt;

namespace geotest {
namespace {

struct Sizes {
  std::string px0, px1, pc0, pc1;
};
Sizes Read(SizeDialog& d) {
  return {d.txtPixel(0).Text(), d.txtPixel(1).Text(), d.txtPercent(0).Text(), d.txtPercent(1).Text()};
}
std::string Show(const Sizes& s) { return s.px0 + " x " + s.px1 + " / " + s.pc0 + "% x " + s.pc1 + "%"; }

using SizeTest = GeometryTest;

// 400 x 300: whichever box is typed in, both rows follow; the lock keeps the
// proportion, without it the other row stays.
TEST_F(SizeTest, PixelAndPercentBoxesStayCoupled) {
  OpenDocument(400, 300, [](int, int) { return 0x808080u; });
  struct Case {
    const char* what;
    bool percent;  // type into the percent box (the row switched to percent)
    int16_t row;
    const char* typed;
    bool locked;
    const char* want;
  };
  const Case cases[] = {
      {"width 200, locked", false, 0, "200", true, "200 x 150 / 50% x 50%"},
      {"height 600, locked", false, 1, "600", true, "800 x 600 / 200% x 200%"},
      {"width percent 50, locked", true, 0, "50", true, "200 x 150 / 50% x 50%"},
      {"height percent 25, locked", true, 1, "25", true, "100 x 75 / 25% x 25%"},
      {"width 200, unlocked", false, 0, "200", false, "200 x 300 / 50% x 100%"},
      {"height percent 10, unlocked", true, 1, "10", false, "400 x 30 / 100% x 10%"},
      // 0 is held at 0.25 (one pixel); row 1 gets 0.25, held at its own 0.333.
      {"width percent 0: held at one pixel", true, 0, "0", true, "1 x 1 / 0.25% x 0.333%"},
      // 92.25 held as 92, whose percent row 1 then shows: 92 / 300.
      {"width 123, locked: whole pixels", false, 0, "123", true, "123 x 92 / 30.75% x 30.667%"},
  };
  drive.When<frmResizePic>([&](frmResizePic& d) {
    EXPECT_EQ(d.QHead1.Caption(), "图像大小");
    EXPECT_EQ(Show(Read(d)), "400 x 300 / 100% x 100%");
    EXPECT_TRUE(d.Locked());
    EXPECT_TRUE(d.imgResize.Visible());
    // The percent of one pixel is the smallest; 99999 pixels the largest.
    EXPECT_DOUBLE_EQ(d.txtPercent(0).Min(), 0.25);
    EXPECT_DOUBLE_EQ(d.txtPercent(1).Min(), 0.333);  // 1 / 300 x 100 to three decimals
    EXPECT_DOUBLE_EQ(d.txtPercent(0).Max(), 99999.0 / 400 * 100);
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      drive.Click(d.cmdReset);
      if (!c.locked) drive.Click(d.chkResize);
      EXPECT_EQ(d.Locked(), c.locked);
      EXPECT_EQ(d.imgResize.Visible(), c.locked);
      d.cmbMode(c.row).ListIndex(c.percent ? 1 : 0);
      EXPECT_EQ(d.txtPercent(c.row).Visible(), c.percent);
      EXPECT_EQ(d.txtPixel(c.row).Visible(), !c.percent);
      TypeInto(c.percent ? static_cast<Control&>(d.txtPercent(c.row)) : d.txtPixel(c.row), c.typed);
      drive.Tab();
      EXPECT_EQ(Show(Read(d)), c.want);
      // Back to pixels keeps the value.
      d.cmbMode(c.row).ListIndex(0);
      EXPECT_TRUE(d.txtPixel(c.row).Visible());
    }
    // Unlocking keeps the sizes; locking again starts from the size at load.
    drive.Click(d.cmdReset);
    TypeInto(d.txtPixel(0), "200");
    drive.Click(d.chkResize);
    EXPECT_FALSE(d.imgResize.Visible());
    EXPECT_EQ(Show(Read(d)), "200 x 150 / 50% x 50%");
    drive.Click(d.chkResize);
    EXPECT_TRUE(d.imgResize.Visible());
    EXPECT_EQ(Show(Read(d)), "400 x 300 / 100% x 100%");
    drive.Click(d.cmdCancel);
  });
  Click(Item("mnuResizePicture"));
  EXPECT_FALSE(MdlMain::DialogAccepted);
  EXPECT_EQ(Doc().Width(), 400);
  EXPECT_TRUE(f->Enabled());
}

// A preset lays its long side on the longer side of the image at load (the
// width of a square one) and unlocks the aspect; picked by its mnemonics.
TEST_F(SizeTest, PresetSizesFollowTheOrientation) {
  struct Case {
    int w, h;
    std::vector<int> keys;  // after the menu has opened
    const char* want;
  };
  const Case cases[] = {
      {300, 400, {'P', '4'}, "1200 x 1800"},  // portrait, 6寸/4R
      {400, 300, {'P', '4'}, "1800 x 1200"},  // landscape
      {300, 300, {'P', '4'}, "1800 x 1200"},  // square: as landscape
      {300, 400, {'W', '5'}, "768 x 1024"},   // portrait, 1024 * 768
      {300, 400, {'I', '6'}, "16 x 16"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
    OpenDocument(c.w, c.h, [](int, int) { return 0x808080u; });
    std::string got;
    bool locked = true;
    drive.When<frmResizeMap>([&](frmResizeMap& d) {
      std::vector<std::function<void()>> steps;
      for (int k : c.keys) steps.push_back([k] { test::KeyPress(k); });
      testsupport::RunTimedSteps(steps, 30);
      drive.Click(d.cmdSize);
      got = d.txtPixel(0).Text() + " x " + d.txtPixel(1).Text();
      locked = d.Locked() || d.imgResize.Visible();
      drive.Click(d.cmdCancel);
    });
    Click(Item("mnuResizeMap"));
    EXPECT_EQ(got, c.want);
    EXPECT_FALSE(locked);
  }
}

// The lists are created owner-drawn under the opener's hook and drawn by the
// window that holds them once the caption bar has taken them in; Reset and a
// second opening hook nothing twice.
TEST_F(SizeTest, OwnerDrawnListsAreDrawnByTheirParent) {
  OpenDocument(40, 30, Ramp);
  for (int opening = 0; opening < 2; ++opening) {
    drive.When<frmResizePic>([&](frmResizePic& d) {
      EXPECT_NE(mdlOwnerDrawCombo::hComboHook, HHOOK());
      for (ComboBox* c : {&d.cmbMode(0), &d.cmbMode(1), &d.cmbScaleMode}) {
        EXPECT_TRUE(GetWindowLongPtr(c->hWnd(), GWL_STYLE) & CBS_OWNERDRAWFIXED);
        const HWND parent = GetParent(c->hWnd());
        EXPECT_EQ(parent, d.QHead1.hWnd());
        EXPECT_EQ(GetWindowLongPtr(parent, GWL_WNDPROC), reinterpret_cast<LONG_PTR>(&mdlOwnerDrawCombo::ComboParentProc));
      }
      // Design places moved 3 right and 25 down under the caption bar.
      const RECT box = d.txtPixel(0).PixelRect(), list = d.cmbScaleMode.PixelRect();
      EXPECT_EQ(box.left, 48 + 3);
      EXPECT_EQ(box.top, 8 + 25);
      EXPECT_EQ(list.left, 67 + 3);
      EXPECT_EQ(list.top, 91 + 25);
      EXPECT_EQ(d.cmbScaleMode.ListCount(), 4);
      EXPECT_EQ(d.cmbScaleMode.List(0), "最邻近插值");
      EXPECT_EQ(d.cmbScaleMode.List(1), "StretchBlt");
      EXPECT_EQ(d.cmbScaleMode.List(2), "双线性内插值");
      EXPECT_EQ(d.cmbScaleMode.List(3), "三次卷积法");
      d.cmbScaleMode.ListIndex(3);
      drive.Click(d.cmdReset);
      EXPECT_EQ(d.cmbScaleMode.ListIndex(), 0);
      // Drawing an item goes through the hooked parent into the original procedure without looping.
      InvalidateRect(d.cmbMode(0).hWnd(), nullptr, TRUE);
      UpdateWindow(d.cmbMode(0).hWnd());
      formtest::FormDriver::Capture(d, opening ? "image_size_second.png" : "image_size.png");
      drive.Click(d.cmdCancel);
    });
    Click(Item("mnuResizePicture"));
  }
}

// OK resamples to the pixel values (also while a row shows percent) with
// the chosen method and reports acceptance; the follow-up makes the next
// command cover the whole new image.
TEST_F(SizeTest, OkScalesWithTheChosenMethodAndReportsAcceptance) {
  OpenDocument(40, 30, Ramp);
  cDIB want;
  ASSERT_TRUE(Doc().CloneDIB(want));
  cDIBFilter e;
  ASSERT_TRUE(e.DIBScale(want, 20, 15, 2));
  Select(2, 2, 5, 5);
  const int32_t undo = f->m_UndoPos;
  drive.When<frmResizePic>([&](frmResizePic& d) {
    d.cmbMode(1).ListIndex(1);
    TypeInto(d.txtPercent(1), "50");
    d.cmbScaleMode.ListIndex(2);
    drive.Enter();
  });
  Click(Item("mnuResizePicture"));
  EXPECT_TRUE(MdlMain::DialogAccepted);
  ASSERT_EQ(Doc().Width(), 20);
  ASSERT_EQ(Doc().Height(), 15);
  for (int y = 0; y < 15; ++y)
    for (int x = 0; x < 20; ++x) ASSERT_EQ(Pixel(Doc(), x, y), Pixel(want, x, y)) << x << "," << y;
  EXPECT_EQ(f->m_UndoPos, undo + 1);
  EXPECT_TRUE(f->Enabled());
  // The process rectangle is the whole image again.
  Click(Item("mnuColorInvert", 0));
  EXPECT_EQ(Pixel(Doc(), 19, 14), Pixel(want, 19, 14) ^ 0xFFFFFFu);
}

// Sizes the member refuses (one that cannot be allocated; any size of an
// 8-bit image) are reported; the image, the undo history and the acceptance
// flag stay as they were.
TEST_F(SizeTest, RefusedSizesAreReportedAndChangeNothing) {
  struct Case {
    const char* what;
    int bits;
    const char* w;
    const char* h;
  };
  const Case cases[] = {{"99999 x 99999", 24, "99999", "99999"}, {"8-bit image", 8, "20", "15"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OpenDocument(40, 30, Ramp, c.bits);
    const std::vector<uint32_t> before = AllPixels();
    const int32_t undo = f->m_UndoPos;
    formtest::BoxSeen seen;
    drive.When<frmResizePic>([&](frmResizePic& d) {
      drive.Click(d.chkResize);
      TypeInto(d.txtPixel(0), c.w);
      TypeInto(d.txtPixel(1), c.h);
      drive.Click(d.cmdOK);
    });
    drive.AnswerBox(IDOK, &seen);
    Click(Item("mnuResizePicture"));
    EXPECT_EQ(seen.text, "无法改变图像大小。");
    EXPECT_EQ(seen.title, "图像大小");
    EXPECT_FALSE(MdlMain::DialogAccepted);
    EXPECT_EQ(Doc().Width(), 40);
    EXPECT_EQ(AllPixels(), before);
    EXPECT_EQ(f->m_UndoPos, undo);
    EXPECT_TRUE(f->Enabled());
  }
  // The same for the canvas.
  OpenDocument(40, 30, Ramp);
  formtest::BoxSeen seen;
  drive.When<frmResizeMap>([&](frmResizeMap& d) {
    TypeInto(d.txtPixel(0), "99999");
    TypeInto(d.txtPixel(1), "99999");
    drive.Click(d.cmdOK);
  });
  drive.AnswerBox(IDOK, &seen);
  Click(Item("mnuResizeMap"));
  EXPECT_EQ(seen.text, "无法改变画布大小。");
  EXPECT_FALSE(MdlMain::DialogAccepted);
  EXPECT_EQ(Doc().Width(), 40);
}

// A 4 x 3 picture grown to 6 x 5 at three anchors, pixel by pixel: the new
// area in the background colour (green), the picture unscaled.
TEST_F(SizeTest, CanvasGrowsAroundTheAnchor) {
  struct Case {
    int32_t anchor;  // the pad cell clicked: 1 top left, 0 centre, 5 bottom right
    int left, top;   // where the picture lands
  };
  const Case cases[] = {{1, 0, 0}, {0, 1, 1}, {5, 2, 2}};
  constexpr uint32_t kGreen = 0x00FF00;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.anchor);
    OpenDocument(4, 3, Ramp);
    f->picColor(1).Color(RGB(0, 255, 0));
    drive.When<frmResizeMap>([&](frmResizeMap& d) {
      EXPECT_EQ(d.NinePad1.PadIndex(), 0);
      drive.Click(d.chkResize);
      TypeInto(d.txtPixel(0), "6");
      TypeInto(d.txtPixel(1), "5");
      drive.Click(d.NinePad1.cmdD(static_cast<int16_t>(c.anchor)));
      EXPECT_EQ(d.NinePad1.PadIndex(), c.anchor);
      drive.Click(d.cmdOK);
    });
    // Growing asks nothing: a box would be left without a step.
    Click(Item("mnuResizeMap"));
    EXPECT_TRUE(MdlMain::DialogAccepted);
    ASSERT_EQ(Doc().Width(), 6);
    ASSERT_EQ(Doc().Height(), 5);
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 6; ++x) {
        const int sx = x - c.left, sy = y - c.top;
        const bool inside = sx >= 0 && sx < 4 && sy >= 0 && sy < 3;
        EXPECT_EQ(Pixel(Doc(), x, y), inside ? Ramp(sx, sy) : kGreen) << x << "," << y;
      }
  }
}

// A shrinking side asks first (Enter answers OK, Esc Cancel); Cancel and an
// unchanged size apply nothing and report no acceptance.
TEST_F(SizeTest, ShrinkingAsksAndAnUnchangedSizeAppliesNothing) {
  struct Case {
    const char* what;
    const char* w;
    const char* h;
    int answer;  // 0: no question expected
    int wantW, wantH;
    bool accepted;
  };
  const Case cases[] = {
      {"shrink height, OK by Enter", "6", "2", VK_RETURN, 6, 2, true},
      {"shrink width, Cancel by Esc", "3", "3", VK_ESCAPE, 4, 3, false},
      {"unchanged", "4", "3", 0, 4, 3, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OpenDocument(4, 3, Ramp);
    f->picColor(1).Color(RGB(0, 255, 0));
    const int32_t undo = f->m_UndoPos;
    std::string asked;
    drive.When<frmResizeMap>([&](frmResizeMap& d) {
      drive.Click(d.chkResize);
      TypeInto(d.txtPixel(0), c.w);
      TypeInto(d.txtPixel(1), c.h);
      drive.Click(d.NinePad1.cmdD(1));
      drive.Enter();
    });
    if (c.answer)
      drive.WhenBox([&](HWND box) {
        asked = GetWindowText(box);
        drive.Key(c.answer);
      });
    Click(Item("mnuResizeMap"));
    EXPECT_EQ(asked, c.answer ? "画布大小" : "");
    EXPECT_EQ(MdlMain::DialogAccepted, c.accepted);
    EXPECT_EQ(Doc().Width(), c.wantW);
    EXPECT_EQ(Doc().Height(), c.wantH);
    EXPECT_EQ(f->m_UndoPos, undo + (c.accepted ? 1 : 0));
    if (c.accepted) {
      // Top left: the kept corner is the picture's, the new column green.
      EXPECT_EQ(Pixel(Doc(), 0, 0), Ramp(0, 0));
      EXPECT_EQ(Pixel(Doc(), 3, 1), Ramp(3, 1));
      EXPECT_EQ(Pixel(Doc(), 5, 1), 0x00FF00u);
    }
    EXPECT_TRUE(f->Enabled());
  }
}

}  // namespace
}  // namespace geotest
