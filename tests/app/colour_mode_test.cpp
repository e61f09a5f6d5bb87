// Colour modes: the menu states of each mode, the mode items, and the two
// colour-mode dialogs (索引颜色, 颜色表) driven through their controls.
#include <cstdlib>

#include "Controls/shared/MdlMain.h"
#include "app/frmColor256.h"
#include "app/frmColorTable.h"
#include "filters/frame/cDIBFilter.h"
#include "platform/gdi/gdi.h"
#include "tests/app/menu_fixture.h"

using namespace plat;
using namespace plat::rt;

namespace mwtest {
namespace {

class ColourModeTest : public MenuTest {
 protected:
  // A picture made by ImageMagick from its built-in photo; false without it.
  bool OpenMagick(const std::string& args, const std::string& name) {
    if (std::system("command -v convert >/dev/null 2>&1") != 0) return false;
    const std::string path = TempFile(name);
    if (std::system(("convert rose: " + args + " " + path).c_str()) != 0) return false;
    return f->OpenFile(path);
  }
  // The colour table of the image's bitmap (what the canvas draws with).
  std::vector<RGBQUAD> BitmapTable(int n) {
    std::vector<RGBQUAD> t(static_cast<size_t>(n));
    t.resize(GetDIBColorTable(Document().hdc(), 0, static_cast<UINT>(n), t.data()));
    return t;
  }
  static uint32_t Rgb(const RGBQUAD& q) { return static_cast<uint32_t>(q.rgbRed) << 16 | q.rgbGreen << 8 | q.rgbBlue; }
};

// The matrix of each mode; the two-tone mode keeps the filter menu for its
// binary morphology group alone.
TEST_F(ColourModeTest, EachModeSetsItsMenus) {
  struct Row {
    int32_t mode;
    bool filter, adjust, rotate, tools, table;
    int checked;
    bool pixel;  // "像素化..." after the call (from enabled)
  };
  const Row rows[] = {
      {1, true, false, false, false, false, 0, true},  {2, false, false, false, false, false, 2, true},
      {3, false, false, false, false, true, 1, true},  {4, true, true, true, true, false, 3, true},
      {5, true, true, true, true, false, 4, false},
  };
  OpenDocument(10, 10);
  for (const Row& r : rows) {
    SCOPED_TRACE(r.mode);
    f->mnuFilterPixelPixel.Enabled(true);
    f->SetColorModeUI(r.mode);
    EXPECT_EQ(f->mnu_Filter.Enabled(), r.filter);
    EXPECT_EQ(f->mnu_Image_Adjust.Enabled(), r.adjust);
    EXPECT_EQ(f->mnu_Image_Rotate.Enabled(), r.rotate);
    EXPECT_EQ(f->qFrameLeft.Enabled(), r.tools);
    EXPECT_EQ(f->mnuColorTable.Enabled(), r.table);
    EXPECT_EQ(f->mnuFilterPixelPixel.Enabled(), r.pixel);
    for (int16_t i = 0; i <= 4; ++i) EXPECT_EQ(f->mnuColorMode(i).Checked(), i == r.checked) << i;
    // Only 二值运算 is usable in mode 1; every group in the colour modes.
    for (Menu* g : {&f->mnu_Filter_Blur, &f->mnu_Filter_Paint, &f->mnu_Filter_Special, &f->mnu_Filter_Other})
      if (r.filter) {
        EXPECT_EQ(g->Enabled(), r.mode != 1);
      }
    EXPECT_TRUE(f->mnu_Filter_Bin.Enabled());
  }
  // "像素化..." is left as it was in modes 1 to 3.
  f->mnuFilterPixelPixel.Enabled(false);
  f->SetColorModeUI(2);
  EXPECT_FALSE(f->mnuFilterPixelPixel.Enabled());
  // Outside 1..5 nothing changes.
  f->SetColorModeUI(0);
  f->SetColorModeUI(6);
  EXPECT_TRUE(f->mnuColorMode(2).Checked());
}

// Converting to grey checks its item and takes one undo step; choosing it
// again does nothing; "索引颜色..." on 8-bit grey does nothing.
TEST_F(ColourModeTest, ModeItemsConvertOnceAndIndexedGoesByDepth) {
  OpenDocument(12, 8);
  Click(f->mnuColorMode(2));
  EXPECT_EQ(Document().DIBColorMode, 2);
  EXPECT_EQ(Document().ColorBit(), 8);
  EXPECT_TRUE(f->mnuColorMode(2).Checked());
  EXPECT_FALSE(f->mnu_Filter.Enabled());
  EXPECT_EQ(f->m_UndoPos, 2);
  const std::vector<uint8_t> grey = Bytes();
  Click(f->mnuColorMode(2));
  Click(f->mnuColorMode(1));  // no dialog opens (none is scripted)
  EXPECT_EQ(Bytes(), grey);
  EXPECT_EQ(f->m_UndoPos, 2);
  Click(f->mnuColorMode(4));
  EXPECT_EQ(Document().ColorBit(), 32);
  EXPECT_TRUE(f->mnuColorMode(4).Checked());
  EXPECT_FALSE(f->mnuFilterPixelPixel.Enabled());
  EXPECT_EQ(f->m_UndoPos, 3);

  // A 1-bit image becomes 8-bit indexed at once.
  if (!OpenMagick("-monochrome", "mono.bmp")) GTEST_SKIP() << "ImageMagick not installed";
  ASSERT_EQ(Document().PixelBit(), 1);
  Click(f->mnuColorMode(1));
  EXPECT_EQ(Document().DIBColorMode, 3);
  EXPECT_EQ(Document().ColorBit(), 8);
  EXPECT_TRUE(f->mnuColorMode(1).Checked());
  EXPECT_TRUE(f->mnuColorTable.Enabled());
}

// 索引颜色: the count is typed for "实际" only; a built-in palette shows 256
// and disables it; coming back shows the typed count; the separator line
// moves on; the choice and count are kept across openings.
TEST_F(ColourModeTest, IndexedColourDialogKeepsTheTypedCount) {
  OpenDocument(30, 20);
  frmColor256& d = Default<frmColor256>();
  d.m_LastIndex = 0;
  d.m_ColorCount = 0;
  std::string title, afterWindows, afterBack, reopened;
  bool enabledWindows = true, enabledBack = false;
  int fromActual = -1, fromBuiltIn = -1;
  drive.When<frmColor256>([&](frmColor256& w) {
    title = w.QHead1.Caption();
    w.txtColors.Text("64");
    w.cmbColorTable.ListIndex(4);  // "Windows"
    afterWindows = w.txtColors.Text();
    enabledWindows = w.txtColors.Enabled();
    w.cmbColorTable.ListIndex(0);
    afterBack = w.txtColors.Text();
    enabledBack = w.txtColors.Enabled();
    w.cmbColorTable.ListIndex(1);  // the separator, from "实际"
    fromActual = w.cmbColorTable.ListIndex();
    w.cmbColorTable.ListIndex(1);  // from a built-in palette
    fromBuiltIn = w.cmbColorTable.ListIndex();
    w.cmbColorTable.ListIndex(4);
    formtest::FormDriver::Capture(w, "colour256_dialog.png");
    drive.Click(w.cmdCancel);
  });
  Click(f->mnuColorMode(1));
  EXPECT_EQ(title, "索引颜色");
  EXPECT_EQ(afterWindows, "256");
  EXPECT_FALSE(enabledWindows);
  EXPECT_EQ(afterBack, "64");
  EXPECT_TRUE(enabledBack);
  EXPECT_EQ(fromActual, 2);
  EXPECT_EQ(fromBuiltIn, 0);
  EXPECT_EQ(d.m_LastIndex, 4);
  EXPECT_EQ(Document().ColorBit(), 24) << "cancelled";
  EXPECT_EQ(f->m_UndoPos, 1);

  // Opened again: "实际" with the count typed before.
  drive.When<frmColor256>([&](frmColor256& w) {
    reopened = w.cmbColorTable.Text() + " " + w.txtColors.Text();
    drive.Click(w.cmdCancel);
  });
  Click(f->mnuColorMode(1));
  EXPECT_EQ(reopened, "实际 64");
}

// "实际", 16 colours, dithered: 8-bit indexed with 16 computed colours, one
// undo step (the conversion's own), the main window enabled again.
TEST_F(ColourModeTest, IndexedColourDialogConverts) {
  OpenDocument(30, 20);
  drive.When<frmColor256>([&](frmColor256& w) {
    w.cmbColorTable.ListIndex(0);
    w.txtColors.Text("16");
    w.chkDither.Value(1);
    drive.Click(w.cmdOK);
  });
  MdlMain::DialogAccepted = true;  // a stale flag takes no second snapshot
  Click(f->mnuColorMode(1));
  EXPECT_EQ(Document().DIBColorMode, 3);
  EXPECT_EQ(Document().ColorBit(), 8);
  EXPECT_EQ(Document().PAL.Count(), 16);
  EXPECT_TRUE(f->mnuColorMode(1).Checked());
  EXPECT_EQ(f->m_UndoPos, 2);
  EXPECT_TRUE(IsWindowEnabled(f->hWnd()));
}

// 颜色表: a built-in palette recolours the canvas at once; Cancel brings back
// the image's colours; "实际" after a built-in palette keeps it; OK stores it
// (256 entries), takes an undo step and the undo brings the old table back.
TEST_F(ColourModeTest, ColourTablePreviewsCancelsAndConfirms) {
  if (!OpenMagick("-colors 200 -type Palette", "indexed.bmp")) GTEST_SKIP() << "ImageMagick not installed";
  ASSERT_EQ(Document().DIBColorMode, 3);
  const int n = Document().PAL.Count();
  const std::vector<RGBQUAD> own = BitmapTable(n);
  ASSERT_EQ(static_cast<int>(own.size()), n);
  std::vector<RGBQUAD> previewed, afterActual;
  std::string title;
  drive.When<frmColorTable>([&](frmColorTable& w) {
    title = w.QHead1.Caption();
    w.cmbColorTable.ListIndex(9);  // "光谱"
    previewed = BitmapTable(n);
    formtest::FormDriver::Capture(w, "colourtable_dialog.png");
    formtest::FormDriver::Capture(f->hWnd(), "colourtable_preview.png");
    w.cmbColorTable.ListIndex(0);
    afterActual = BitmapTable(n);
    drive.Click(w.cmdCancel);
  });
  Click(f->mnuColorTable);
  EXPECT_EQ(title, "颜色表");
  ASSERT_EQ(previewed.size(), own.size());
  int differ = 0;
  for (size_t i = 0; i < own.size(); ++i) differ += Rgb(previewed[i]) != Rgb(own[i]);
  EXPECT_GT(differ, n / 2);
  for (size_t i = 0; i < own.size(); ++i) EXPECT_EQ(Rgb(afterActual[i]), Rgb(previewed[i]));
  std::vector<RGBQUAD> back = BitmapTable(n);
  for (size_t i = 0; i < own.size(); ++i) EXPECT_EQ(Rgb(back[i]), Rgb(own[i])) << i;
  EXPECT_EQ(Document().PAL.Count(), n);
  EXPECT_EQ(f->m_UndoPos, 1);

  drive.When<frmColorTable>([&](frmColorTable& w) {
    w.cmbColorTable.ListIndex(9);
    drive.Click(w.cmdOK);
  });
  Click(f->mnuColorTable);
  EXPECT_TRUE(MdlMain::DialogAccepted);
  EXPECT_EQ(Document().PAL.Count(), 256);
  for (int i = 0; i < n; ++i) EXPECT_EQ(Rgb(Document().PAL.PalettePtr()[i]), Rgb(previewed[static_cast<size_t>(i)]));
  EXPECT_EQ(f->m_UndoPos, 2);
  f->Undo();
  back = BitmapTable(n);
  for (size_t i = 0; i < own.size(); ++i) EXPECT_EQ(Rgb(back[i]), Rgb(own[i])) << i;
}

// A 4-bit image keeps a 16-entry palette after a 256-colour table is confirmed.
TEST_F(ColourModeTest, ColourTableOfAFourBitImageIsCutToSixteen) {
  if (!OpenMagick("-colors 16 -type Palette", "four.bmp")) GTEST_SKIP() << "ImageMagick not installed";
  ASSERT_EQ(Document().PixelBit(), 4);
  drive.When<frmColorTable>([&](frmColorTable& w) {
    w.cmbColorTable.ListIndex(8);  // "灰度"
    drive.Click(w.cmdOK);
  });
  Click(f->mnuColorTable);
  EXPECT_EQ(Document().PAL.Count(), 16);
  EXPECT_EQ(Document().PixelBit(), 4);
}

// Both colour-mode dialogs answer the keyboard: Enter confirms (索引颜色
// converts, 颜色表 stores), Esc cancels (nothing changes).
TEST_F(ColourModeTest, EnterConfirmsAndEscCancelsTheColourModeDialogs) {
  OpenDocument(30, 20);
  drive.When<frmColor256>([&](frmColor256&) { drive.Esc(); });
  Click(f->mnuColorMode(1));
  EXPECT_EQ(Document().ColorBit(), 24);
  drive.When<frmColor256>([&](frmColor256& w) {
    w.txtColors.Text("16");
    drive.Enter();
  });
  Click(f->mnuColorMode(1));
  EXPECT_EQ(Document().ColorBit(), 8);
  EXPECT_EQ(f->m_UndoPos, 2);

  const int n = Document().PAL.Count();
  ASSERT_LT(n, 256);
  drive.When<frmColorTable>([&](frmColorTable& w) {
    w.cmbColorTable.ListIndex(9);  // "光谱"
    drive.Esc();
  });
  Click(f->mnuColorTable);
  EXPECT_EQ(Document().PAL.Count(), n);
  EXPECT_EQ(f->m_UndoPos, 2);
  drive.When<frmColorTable>([&](frmColorTable& w) {
    w.cmbColorTable.ListIndex(9);
    drive.Enter();
  });
  Click(f->mnuColorTable);
  EXPECT_EQ(Document().PAL.Count(), 256);
  EXPECT_EQ(f->m_UndoPos, 3);
}

}  // namespace
}  // namespace mwtest
