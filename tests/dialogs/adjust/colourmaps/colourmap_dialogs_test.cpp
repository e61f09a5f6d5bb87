// The gradient map, black-and-white and selective colour dialogs over the
// main window's photo: what each preview renders, the list and option
// handling, and the bytes OK leaves (those of the engine member called
// directly with the same values).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "Controls/shared/mdlOwnerDrawCombo.h"
#include "dialogs/adjust/QMacSlider.h"  // before the frame: its slider limits
#include "dialogs/adjust/colourmaps/frmGradientMapping.h"
#include "dialogs/adjust/colourmaps/frmGreyMk3.h"
#include "dialogs/adjust/colourmaps/frmSelectiveColor.h"
#include "platform/comdlg/comdlg.h"
#include "platform/gdi/gdi.h"
#include "tests/dialogs/adjust/dialog_fixture.h"

using namespace plat;
using namespace plat::rt;

namespace dlgtest {
namespace {

// Fixture for the three colour-map dialogs: it opens list dialogs under the combo hook, sets the
// two colour pads, and builds the grey gradient table that results are compared with.
class ColourMaps : public DialogTest {
 protected:
  // Opens under the combo hook, as the menu does for the dialogs with lists.
  void OpenHooked(ParamDialog& d) {
    // The hook object is scoped to the lambda, so it is in place for the whole of d.Open and is
    // released when Open returns.
    drive.Run([&] {
      mdlOwnerDrawCombo::ComboHookScope hook;
      d.Open(*f, f->qCanvas1);
    });
  }
  // Pad 0 is the foreground and pad 1 the background; the dialogs see them only through the
  // PadColor or ForeColor lambdas that each test installs.
  void Pads(uint32_t fore, uint32_t back) {
    f->picColor(0).Color(fore);
    f->picColor(1).Color(back);
  }
  // Entry i has i in all three channels, e.g. entry 128 is 0x808080: the table a black-to-white
  // gradient gives.
  static std::vector<uint32_t> GreyTable() {
    std::vector<uint32_t> t(256);
    for (uint32_t i = 0; i < 256; ++i) t[i] = i | i << 8 | i << 16;
    return t;
  }
  // The table is value-initialised before the copy, so any entries past the end of v stay 0.
  static cDIBFilter::GradientTable Table(const std::vector<uint32_t>& v) {
    cDIBFilter::GradientTable t{};
    std::copy(v.begin(), v.end(), t.begin());
    return t;
  }
};

// ---- gradient map ----------------------------------------------------------------

TEST_F(ColourMaps, GradientMapOpensFromThePadsAndOkAppliesItsTable) {
  // When OpenPhoto cannot make the photo, the test is skipped rather than failed.
  if (!OpenPhoto(200, 150)) GTEST_SKIP() << "ImageMagick is not installed";
  // Black to white: entry 0 takes pad 0 and entry 255 takes pad 1, which is why GradientTable must
  // equal GreyTable below.
  Pads(0x000000, 0xFFFFFF);
  cDIB want;
  ASSERT_TRUE(Document().CloneDIB(want));
  // The lambda reads the pads at call time, so a pad changed while the dialog is open is picked up
  // by Reset.
  Logged<frmGradientMapping> d;
  d.PadColor = [this](int16_t i) { return f->picColor(i).Color(); };
  drive.When<Logged<frmGradientMapping>>([&](Logged<frmGradientMapping>& g) {
    EXPECT_EQ(g.QHead1.Caption(), "渐变映射");
    EXPECT_EQ(g.lblAmount.Caption(), "灰度映射所用的渐变");
    // One preview for the opening gradient, not one per colour set.
    EXPECT_EQ(g.Take(), std::vector<std::string>{"渐变映射(table[1024])"});
    EXPECT_EQ(g.GradientTable, GreyTable());
    // A zoom change before OK must not alter what OK leaves, which is compared below with the
    // engine member run on the whole untouched photo.
    drive.Click(g.cmdZoomIn);
    drive.Click(g.cmdOK);
  });
  Open(d);
  // Black to white maps every pixel to the grey of its luminance.
  ASSERT_TRUE(cDIBFilter().渐变映射(want, Table(GreyTable())));
  EXPECT_TRUE(SameBytes(Document(), want));
  // Spot check of the grey result: at the centre pixel, red, green and blue are equal.
  const uint32_t px = formtest::PixelOf(Document(), 100, 75);
  EXPECT_EQ(px & 0xFF, (px >> 8) & 0xFF);
  EXPECT_EQ(px & 0xFF, (px >> 16) & 0xFF);
}

TEST_F(ColourMaps, GradientMapPreviewsEveryEditorEvent) {
  if (!OpenPhoto(160, 120)) GTEST_SKIP() << "ImageMagick is not installed";
  // Colours are 0x00BBGGRR, so 0x0000FF is red and 0xFF0000 is blue.
  Pads(0x0000FF, 0xFF0000);  // red to blue
  Logged<frmGradientMapping> d;
  d.PadColor = [this](int16_t i) { return f->picColor(i).Color(); };
  drive.When<Logged<frmGradientMapping>>([&](Logged<frmGradientMapping>& g) {
    qGradientPanel& p = g.qGradientPanel1;
    // This Take discards the opening previews, so each count below covers only the events after
    // it.
    g.Take();
    EXPECT_EQ(g.GradientTable.front(), 0x0000FFu);
    EXPECT_EQ(g.GradientTable.back(), 0xFF0000u);
    // A stop drag: the press, then every move (one that stays in place too).
    qGradientButton& m = p.btnPanel(1);
    // Press, two moves and release give three previews: the press and one per move, including a
    // move that returns to the press position; the release adds none.
    drive.MouseDown(m, 5, 10);
    drive.MouseMove(m, -20, 10);
    drive.MouseMove(m, -20 + 25, 10);
    drive.MouseUp(m, 5, 10);
    EXPECT_EQ(g.Take().size(), 3u);
    // The stop at Left 245 of 270: entries from round(245 / 270 x 255) = 231 on are blue.
    EXPECT_EQ(g.GradientTable[231], 0xFF0000u);
    EXPECT_NE(g.GradientTable[230], 0xFF0000u);
    // The preview holds a copy of the table, not a view of the dialog's.
    {
      // Params is the single value the last preview was given; after entry 0 of the dialog's table
      // is overwritten, the held bytes must still be the old ones.
      const std::vector<Variant> params = g.qCanvasSimple1.Params();
      ASSERT_EQ(params.size(), 1u);
      const Variant::Bytes held = params[0].ToBytes();
      ASSERT_EQ(held.size(), 1024u);
      EXPECT_EQ(std::memcmp(held.data(), g.GradientTable.data(), 1024), 0);
      g.GradientTable[0] = 0x123456;
      EXPECT_EQ(g.qCanvasSimple1.Params()[0].ToBytes(), held);
    }
    // A stop added on the strip: two reports, two previews.
    drive.Click(p.picBottom, 100, 15);
    EXPECT_EQ(g.Take().size(), 2u);
    ASSERT_EQ(p.btnPanel.Count(), 3);
    // A colour confirmed in the dialog: the press and the change.
    drive.DoubleClick(p.btnPanel(2), 5, 10);
    EXPECT_EQ(g.Take().size(), 2u);
    EXPECT_EQ(g.GradientTable[90], 0x00FF00u);  // the added stop at round(95 / 270 x 255), now green
    // Cancelled: the press only.
    drive.DoubleClick(p.btnPanel(2), 5, 10);
    EXPECT_EQ(g.Take().size(), 1u);
    EXPECT_EQ(g.GradientTable[90], 0x00FF00u);
    // Reset: the two stops again, with the pads' colours now.
    f->picColor(0).Color(0x00FFFF);
    drive.Click(g.cmdReset);
    EXPECT_EQ(p.btnPanel.Count(), 2);
    EXPECT_EQ(g.Take().size(), 1u);
    EXPECT_EQ(g.GradientTable.front(), 0x00FFFFu);
    EXPECT_EQ(g.GradientTable.back(), 0xFF0000u);
    // Esc closes the dialog, so nothing is applied to the document.
    drive.Esc();
  });
  // Handlers for the colour boxes the two double-clicks open, in that order: the first types 255
  // into the green field and confirms, the second cancels.
  drive.WhenBox([](HWND dlg) {
    SetDlgItemText(dlg, COLOR_GREEN, "255");
    SendMessage(GetDlgItem(dlg, IDOK), BM_CLICK, 0, 0);
  });
  drive.WhenBox([](HWND dlg) { SendMessage(GetDlgItem(dlg, IDCANCEL), BM_CLICK, 0, 0); });
  Open(d);
}

// ---- black and white ---------------------------------------------------------------

TEST_F(ColourMaps, BlackAndWhiteOpensOnNoneWithTheTintFromTheForeground) {
  if (!OpenPhoto(160, 120)) GTEST_SKIP() << "ImageMagick is not installed";
  // Each case gives the foreground colour and the hue and saturation the dialog opens with; the
  // three greys all give hue 60 with saturation 0.
  const struct {
    uint32_t fore;
    int hue, sat;
  } cases[] = {{0x000000, 60, 0}, {0xFFFFFF, 60, 0}, {0x808080, 60, 0}, {0xFF0000, 300, 100}, {0x0000FF, 60, 100},
               {0x00FFFF, 120, 100}};
  for (const auto& c : cases) {
    f->picColor(0).Color(c.fore);
    Logged<frmGreyMk3> d;
    d.ForeColor = [this] { return f->picColor(0).Color(); };
    drive.When<Logged<frmGreyMk3>>([&](Logged<frmGreyMk3>& g) {
      EXPECT_EQ(g.qmsH.Value(), c.hue) << std::hex << c.fore;
      EXPECT_EQ(g.qmsS.Value(), c.sat) << std::hex << c.fore;
      EXPECT_EQ(g.txtStyle(6).Text(), std::to_string(c.hue));
      EXPECT_EQ(g.cmbChanel.ListIndex(), 0);
      EXPECT_EQ(g.chkHSL.Value(), 0);
      EXPECT_FALSE(g.qmsH.Enabled());
      EXPECT_FALSE(g.txtStyle(7).Enabled());
      // The weights of the first list row as slider values; the preview prints them divided by
      // 100, so 40 becomes 0.4.
      const int32_t none[6] = {40, 60, 40, 60, 20, 80};
      for (int16_t i = 0; i < 6; ++i) EXPECT_EQ(g.qmsStyle(i).Value(), none[i]);
      for (int16_t i = 0; i < 8; ++i) EXPECT_FALSE(g.tmrFilter(i).Enabled()) << "timer " << i;
      // The tint part of the preview is hue / 60 - 1 and a saturation flag: for example hue 300
      // gives 4 and hue 60 gives 0.
      const std::string tint = ", False, " + std::to_string(c.hue / 60 - 1) + ", " + (c.sat ? "1" : "0") + ")";
      // Opening renders two identical previews, both with the tint off.
      EXPECT_EQ(g.Take(), std::vector<std::string>(2, "黑白Mk3(0.4, 0.6, 0.4, 0.6, 0.2, 0.8" + tint));
      // The saturation strip starts grey.
      const COLORREF grey = GetPixel(g.picS.hDC(), 0, 3);
      EXPECT_EQ(GetRValue(grey), GetGValue(grey));
      EXPECT_EQ(GetRValue(grey), GetBValue(grey));
      drive.Esc();
    });
    OpenHooked(d);
  }
}

TEST_F(ColourMaps, BlackAndWhitePresetsRowByRow) {
  if (!OpenPhoto(160, 120)) GTEST_SKIP() << "ImageMagick is not installed";
  Logged<frmGreyMk3> d;
  drive.When<Logged<frmGreyMk3>>([&](Logged<frmGreyMk3>& g) {
    const struct {
      int row;
      const char* text;
      int32_t w[6];
    } rows[] = {{2, "中灰密度", {128, 128, 100, 100, 128, 100}},   {3, "最白", {100, 100, 100, 100, 100, 100}},
                {4, "最黑", {0, 0, 0, 0, 0, 0}},                   {5, "红外线", {-40, 235, 144, -68, -3, -107}},
                {6, "红色滤镜", {120, 110, -10, -50, 0, 120}},      {7, "绿色滤镜", {50, 120, 90, 50, 0, 0}},
                {8, "蓝色滤镜", {0, 0, 0, 110, 110, 110}},          {9, "高对比度红色滤镜", {120, 120, -10, -50, -50, 120}},
                {10, "高对比度蓝色滤镜", {-50, -50, -50, 150, 150, 150}}, {11, "黄色滤镜", {120, 110, 40, -30, 0, 70}},
                {0, "无", {40, 60, 40, 60, 20, 80}}};
    // Fourteen rows: presets, two rows with the same marker text (1 and 12), and the custom row
    // 13.
    ASSERT_EQ(g.cmbChanel.ListCount(), 14);
    EXPECT_EQ(g.cmbChanel.List(1), "#G@L000000");
    EXPECT_EQ(g.cmbChanel.List(12), "#G@L000000");
    EXPECT_EQ(g.cmbChanel.List(13), "自定义");
    g.Take();
    for (const auto& r : rows) {
      // Setting ListIndex runs the row-change handling: the weights are loaded into sliders and
      // text boxes, with one preview.
      g.cmbChanel.ListIndex(r.row);
      EXPECT_EQ(g.cmbChanel.List(r.row), r.text);
      for (int16_t i = 0; i < 6; ++i) {
        EXPECT_EQ(g.qmsStyle(i).Value(), r.w[i]) << r.text << " " << i;
        EXPECT_EQ(g.txtStyle(i).Text(), std::to_string(r.w[i])) << r.text << " " << i;
      }
      // One preview each, and the list keeps showing the preset.
      EXPECT_EQ(g.Take().size(), 1u) << r.text;
      EXPECT_EQ(g.cmbChanel.ListIndex(), r.row) << r.text;
    }
    // "自定义" changes nothing and does not preview.
    g.cmbChanel.ListIndex(13);
    EXPECT_TRUE(g.Take().empty());
    EXPECT_EQ(g.qmsStyle(0).Value(), 40);
    drive.Esc();
  });
  OpenHooked(d);
}

TEST_F(ColourMaps, BlackAndWhiteSeparatorsAreSkippedInTheDirectionOfTravel) {
  if (!OpenPhoto(160, 120)) GTEST_SKIP() << "ImageMagick is not installed";
  frmGreyMk3 d;
  drive.When<frmGreyMk3>([&](frmGreyMk3& g) {
    g.cmbChanel.SetFocus();
    const struct {
      int from, key, to;
    } moves[] = {{0, VK_DOWN, 2}, {2, VK_UP, 0}, {11, VK_DOWN, 13}, {13, VK_UP, 11}};
    for (const auto& m : moves) {
      g.cmbChanel.ListIndex(m.from);
      ASSERT_EQ(g.cmbChanel.ListIndex(), m.from);
      drive.Key(m.key);
      EXPECT_EQ(g.cmbChanel.ListIndex(), m.to) << m.from << " " << m.key;
      EXPECT_EQ(g.LastPresetRow, m.to);
    }
    drive.Esc();
  });
  OpenHooked(d);
}

TEST_F(ColourMaps, BlackAndWhiteJumpsToCustomAfterEachKindOfChange) {
  if (!OpenPhoto(160, 120)) GTEST_SKIP() << "ImageMagick is not installed";
  Logged<frmGreyMk3> d;
  drive.When<Logged<frmGreyMk3>>([&](Logged<frmGreyMk3>& g) {
    const struct {
      const char* what;
      std::function<void()> change;
      std::function<bool()> done;
    } changes[] = {
        {"slider set", [&] { g.qmsStyle(2).Value(77); }, [&] { return g.qmsStyle(2).Value() == 77; }},
        {"slider drag", [&] { drive.Drag(g.qmsStyle(0), 140, 5, 200, 5); }, [&] { return g.qmsStyle(0).Value() != 40; }},
        {"step button", [&] { drive.Click(g.btnNumber(7)); }, [&] { return g.qmsStyle(3).Value() == 61; }},
        {"typed weight",
         [&] {
           // The whole text is selected first, so typing 55 replaces it instead of adding to it.
           drive.Click(g.txtStyle(4));
           g.txtStyle(4).SelStart(0);
           g.txtStyle(4).SelLength(static_cast<int32_t>(g.txtStyle(4).Text().size()));
           drive.Type("55");
         },
         [&] { return g.qmsStyle(4).Value() == 55; }},
        {"tint ticked", [&] { drive.Click(g.chkHSL); }, [&] { return g.chkHSL.Value() == 1 && g.qmsH.Enabled(); }},
    };
    // Each change starts from row 0, which reloads the first-row weights (slider 0 back at 40);
    // the 250 ms advance lets pending timers fire before the list must show the custom row.
    for (const auto& c : changes) {
      g.cmbChanel.ListIndex(0);
      ASSERT_EQ(g.cmbChanel.ListIndex(), 0);
      g.Take();
      c.change();
      drive.Advance(250);
      EXPECT_TRUE(c.done()) << c.what;
      EXPECT_EQ(g.cmbChanel.ListIndex(), 13) << c.what;
      EXPECT_FALSE(g.Take().empty()) << c.what;
    }
    // The tint is on: a preset unticks it and previews without it.
    EXPECT_EQ(g.chkHSL.Value(), 1);
    EXPECT_TRUE(g.qmsH.Enabled());
    g.Take();
    // A preset unticks the tint, disables the hue slider and renders one preview with False in the
    // tint position.
    g.cmbChanel.ListIndex(3);
    EXPECT_EQ(g.chkHSL.Value(), 0);
    EXPECT_FALSE(g.qmsH.Enabled());
    const std::vector<std::string> p = g.Take();
    ASSERT_EQ(p.size(), 1u);
    EXPECT_NE(p[0].find(", False, "), std::string::npos) << p[0];
    EXPECT_EQ(g.cmbChanel.ListIndex(), 3);
    drive.Esc();
  });
  OpenHooked(d);
}

TEST_F(ColourMaps, BlackAndWhiteHueStepsLeaveTheSaturationStripAndResetRestores) {
  if (!OpenPhoto(160, 120)) GTEST_SKIP() << "ImageMagick is not installed";
  // This foreground opens with hue 300 and saturation 100.
  f->picColor(0).Color(0xFF0000);  // blue: hue 300, saturation 100
  Logged<frmGreyMk3> d;
  d.ForeColor = [this] { return f->picColor(0).Color(); };
  drive.When<Logged<frmGreyMk3>>([&](Logged<frmGreyMk3>& g) {
    drive.Click(g.chkHSL);
    // With the tint ticked, column 225 of the saturation strip is full blue; it is kept to show
    // that typed hues do not redraw the strip.
    const COLORREF full = GetPixel(g.picS.hDC(), 225, 3);
    EXPECT_EQ(full, RGB(0, 0, 255));
    g.Take();
    // Hue step button 1 adds one (300 to 301), updates the text box and renders one preview.
    drive.Click(g.btnNumberH(1));
    EXPECT_EQ(g.qmsH.Value(), 301);
    EXPECT_EQ(g.txtStyle(6).Text(), "301");
    EXPECT_EQ(g.Take().size(), 1u);
    drive.Click(g.txtStyle(6));
    g.txtStyle(6).SelStart(0);
    g.txtStyle(6).SelLength(static_cast<int32_t>(g.txtStyle(6).Text().size()));
    // The typed hue moves the slider to 120, but the strip keeps its colour: only the slider's own
    // moves repaint it.
    drive.Type("120");
    drive.Advance(250);
    EXPECT_EQ(g.qmsH.Value(), 120);
    EXPECT_EQ(GetPixel(g.picS.hDC(), 225, 3), full);  // the strip follows only the slider's own moves
    drive.Click(g.btnNumberS(0));
    EXPECT_EQ(g.qmsS.Value(), 99);
    g.cmbChanel.ListIndex(8);
    drive.Click(g.cmdZoomIn);
    g.Take();
    // Reset after hue, saturation, preset and zoom changes returns hue and saturation from the
    // foreground, unticks the tint, selects row 0, restores zoom to its upper bound and renders
    // with tint 4 (300 / 60 - 1) and saturation flag 1.
    drive.Click(g.cmdReset);
    EXPECT_EQ(g.qmsH.Value(), 300);
    EXPECT_EQ(g.qmsS.Value(), 100);
    EXPECT_EQ(g.chkHSL.Value(), 0);
    EXPECT_EQ(g.cmbChanel.ListIndex(), 0);
    EXPECT_EQ(g.qmsStyle(5).Value(), 80);
    EXPECT_EQ(g.ZoomIndex, g.ZoomUBound());
    const std::vector<std::string> p = g.Take();
    ASSERT_FALSE(p.empty());
    EXPECT_EQ(p.back(), "黑白Mk3(0.4, 0.6, 0.4, 0.6, 0.2, 0.8, False, 4, 1)");
    drive.Esc();
  });
  OpenHooked(d);
}

TEST_F(ColourMaps, BlackAndWhiteOkLeavesTheBytesOfTheMember) {
  if (!OpenPhoto(240, 180)) GTEST_SKIP() << "ImageMagick is not installed";
  // This foreground gives hue 120, so the tint hue passed on is 120 / 60 - 1 = 1.
  f->picColor(0).Color(0x00FFFF);  // yellow: hue 120 (sextant 1), saturation 100
  cDIB want;
  ASSERT_TRUE(Document().CloneDIB(want));
  frmGreyMk3 d;
  d.ForeColor = [this] { return f->picColor(0).Color(); };
  drive.When<frmGreyMk3>([&](frmGreyMk3& g) {
    // Row 5 weights, the tint ticked and saturation 40; Enter confirms like OK.
    g.cmbChanel.ListIndex(5);  // 红外线
    drive.Click(g.chkHSL);
    g.qmsS.Value(40);
    drive.Enter();
  });
  OpenHooked(d);
  // The member gets row 5's weights divided by 100 (-40 to -0.4, 235 to 2.35), the tint on, hue 1
  // and saturation 40 / 100.
  ASSERT_TRUE(cDIBFilter().黑白Mk3(want, -0.4f, 2.35f, 1.44f, -0.68f, -0.03f, -1.07f, true, 1.0f, 0.4f));
  EXPECT_TRUE(SameBytes(Document(), want));
}

// ---- selective colour ------------------------------------------------------------

std::string SelectiveText(int mode, const std::vector<std::pair<int, int>>& set) {
  // Expected preview text: the mode, then 36 values, zero except each given index; index = list
  // row x 4 + slider, so row 1 slider 3 is 7.
  std::vector<int> v(36, 0);
  for (const auto& [i, x] : set) v[static_cast<size_t>(i)] = x;
  std::string s = "可选颜色_多通道(" + std::to_string(mode);
  for (int x : v) s += ", " + std::to_string(x);
  return s + ")";
}

TEST_F(ColourMaps, SelectiveColourKeepsEachRangesValues) {
  if (!OpenPhoto(240, 180)) GTEST_SKIP() << "ImageMagick is not installed";
  cDIB want;
  ASSERT_TRUE(Document().CloneDIB(want));
  Logged<frmSelectiveColor> d;
  drive.When<Logged<frmSelectiveColor>>([&](Logged<frmSelectiveColor>& g) {
    EXPECT_EQ(g.QHead1.Caption(), "可选颜色");
    // Seven list rows but 36 values, so the ranges at RangeValues 7 and 8 have no row and always
    // stay 0.
    ASSERT_EQ(g.cmbChanel.ListCount(), 7);
    EXPECT_EQ(g.cmbChanel.List(0), "#CFF0000红色");
    EXPECT_EQ(g.cmbChanel.List(6), "白色");
    EXPECT_EQ(g.cmbChanel.ListIndex(), 0);
    EXPECT_TRUE(g.optMode(1).Value());
    for (int16_t i = 0; i < 4; ++i) EXPECT_EQ(g.qmsStyle(i).Value(), 0);
    EXPECT_EQ(g.Take(), std::vector<std::string>{SelectiveText(1, {})});
    // Cyan +20 on the red row; the yellow row shows zeros; red shows 20 again.
    g.qmsStyle(0).Value(20);
    EXPECT_EQ(g.Take(), std::vector<std::string>{SelectiveText(1, {{0, 20}})});
    // Switching rows saves the shown sliders into the old row and loads the new row's values, so
    // the yellow row shows zeros.
    g.cmbChanel.ListIndex(1);
    EXPECT_EQ(g.qmsStyle(0).Value(), 0);
    g.qmsStyle(3).Value(-35);  // black -35 on yellows (range 2)
    g.cmbChanel.ListIndex(0);
    EXPECT_EQ(g.qmsStyle(0).Value(), 20);
    EXPECT_EQ(g.qmsStyle(3).Value(), 0);
    EXPECT_EQ(g.txtStyle(0).Text(), "20");
    g.Take();
    // The row switch leaves timers that preview again after 250 ms; every such preview must carry
    // the stored values unchanged.
    drive.Advance(250);  // the timers of the switch preview the unchanged values once more
    for (const std::string& p : g.Take()) EXPECT_EQ(p, SelectiveText(1, {{0, 20}, {7, -35}}));
    // The mode previews at once; ranges 8 and 9 stay 0.
    drive.Click(g.optMode(0));
    EXPECT_EQ(g.Take(), std::vector<std::string>{SelectiveText(0, {{0, 20}, {7, -35}})});
    EXPECT_EQ(g.RangeValues[7], (std::array<int32_t, 4>{0, 0, 0, 0}));
    EXPECT_EQ(g.RangeValues[8], (std::array<int32_t, 4>{0, 0, 0, 0}));
    drive.Enter();
  });
  OpenHooked(d);
  // The member takes the mode, then the 36 values in the same order as the preview text: 20 at
  // index 0 and -35 at index 7.
  ASSERT_TRUE(cDIBFilter().可选颜色_多通道(want, 0, 20, 0, 0, 0, 0, 0, 0, -35, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                           0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0));
  EXPECT_TRUE(SameBytes(Document(), want));
}

TEST_F(ColourMaps, SelectiveColourStepsThroughTheTextBoxAndResets) {
  if (!OpenPhoto(160, 120)) GTEST_SKIP() << "ImageMagick is not installed";
  Logged<frmSelectiveColor> d;
  drive.When<Logged<frmSelectiveColor>>([&](Logged<frmSelectiveColor>& g) {
    // The sliders stop at 100 and -100: a step past either limit changes nothing and renders no
    // preview, even after the timers.
    g.qmsStyle(1).Value(99);
    drive.Advance(250);
    g.Take();
    drive.Click(g.btnNumber(3));  // magenta up: 100
    EXPECT_EQ(g.qmsStyle(1).Value(), 100);
    EXPECT_EQ(g.Take().size(), 1u);
    drive.Click(g.btnNumber(3));  // at 100: stays, no preview
    drive.Advance(250);
    EXPECT_EQ(g.qmsStyle(1).Value(), 100);
    EXPECT_EQ(g.txtStyle(1).Text(), "100");
    EXPECT_TRUE(g.Take().empty());
    drive.Click(g.btnNumber(2));
    EXPECT_EQ(g.qmsStyle(1).Value(), 99);
    g.qmsStyle(2).Value(-100);
    drive.Advance(250);
    g.Take();
    drive.Click(g.btnNumber(4));  // yellow down at -100
    drive.Advance(250);
    EXPECT_EQ(g.qmsStyle(2).Value(), -100);
    EXPECT_TRUE(g.Take().empty());
    // Reset after changes in two ranges and the mode.
    g.cmbChanel.ListIndex(4);
    g.qmsStyle(0).Value(30);
    drive.Click(g.optMode(0));
    drive.Click(g.cmdZoomIn);
    drive.Click(g.cmdReset);
    for (const auto& r : g.RangeValues) EXPECT_EQ(r, (std::array<int32_t, 4>{0, 0, 0, 0}));
    EXPECT_TRUE(g.optMode(1).Value());
    EXPECT_EQ(g.cmbChanel.ListIndex(), 0);
    EXPECT_EQ(g.ZoomIndex, g.ZoomUBound());
    for (int16_t i = 0; i < 4; ++i) EXPECT_EQ(g.qmsStyle(i).Value(), 0);
    EXPECT_EQ(g.Take().back(), SelectiveText(1, {}));
    drive.Esc();
  });
  OpenHooked(d);
}

}  // namespace
}  // namespace dlgtest
