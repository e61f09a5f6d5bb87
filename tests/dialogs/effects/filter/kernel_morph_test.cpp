// The custom kernel dialog (every box change renders, the weights as typed
// and corrected, Tab through the grid), the template pad's event rules, and
// the binary morphology dialog (titles and filters per item, templates that
// add their cells, the custom element following the pad, and on a 1-bit
// picture each marked cell being the neighbour tested).
#include <gtest/gtest.h>

#include "dialogs/effects/filter/BinNinePad.h"
#include "dialogs/effects/filter/frmCustom.h"
#include "dialogs/effects/filter/frmFilterBin.h"
#include "filters/frame/cDIBFilter.h"
#include "platform/gdi/gdi.h"
#include "platform/user/user.h"
#include "tests/dialogs/adjust/dialog_fixture.h"

using namespace plat;
using namespace plat::rt;
using Log = std::vector<std::string>;

namespace dlgtest {
namespace {

const char* const kSharpen = "自定(table[50], 1, 0)";

void SelectAll(QMacTextBox& t) {
  t.SelStart(0);
  t.SelLength(static_cast<int32_t>(t.Text().size()));
}

TEST_F(DialogTest, CustomKernelRendersEveryBoxChangeAndAppliesTheCorrectedWeights) {
  if (!OpenPhoto(160, 120)) GTEST_SKIP() << "ImageMagick is not installed";
  cDIB before;
  ASSERT_TRUE(Document().CloneDIB(before));
  Logged<frmCustom> d;
  drive.When<frmCustom>([&](frmCustom& g) {
    EXPECT_EQ(d.Take(), Log{kSharpen});
    EXPECT_EQ(g.QHead1.Caption(), "自定");
    EXPECT_FALSE(f->Enabled());
    const int expect[25] = {0, 0, 0, 0, 0, 0, 0, -1, 0, 0, 0, -1, 5, -1, 0, 0, 0, -1, 0, 0, 0, 0, 0, 0, 0};
    for (int16_t i = 0; i < 25; ++i) EXPECT_EQ(g.txtCustom(i).Text(), std::to_string(expect[i])) << i;
    EXPECT_EQ(g.txtScale.Text(), "1");
    EXPECT_EQ(g.txtOffset.Text(), "0");
    // Tab walks the grid row by row.
    drive.Click(g.txtCustom(3));
    drive.Tab();
    EXPECT_EQ(GetFocus(), g.txtCustom(4).txtMain.hWnd());
    drive.Tab();
    EXPECT_EQ(GetFocus(), g.txtCustom(5).txtMain.hWnd());
    // Cells as the box keeps them: 1000 typed → 999; 2.5 pasted → 2 (a
    // typed "." is refused by the whole-number box); a lone "-" → 0.
    const struct {
      int16_t cell;
      const char* typed;  // keys, or pasted text when paste is set
      bool paste;
      const char* shown;
      int16_t weight;
    } cases[] = {{0, "1000", false, "999", 999},
                 {1, "2.5", true, "2", 2},
                 {2, "-7", false, "-7", -7},
                 {12, "-", false, "0", 0}};
    for (const auto& c : cases) {
      SCOPED_TRACE(c.typed);
      drive.Click(g.txtCustom(c.cell));
      SelectAll(g.txtCustom(c.cell));
      if (c.paste)
        g.txtCustom(c.cell).SelText(c.typed);
      else
        drive.Type(c.typed);
      drive.Click(g.txtScale);  // leaving the box finishes its correction
      EXPECT_EQ(g.txtCustom(c.cell).Text(), c.shown);
      EXPECT_EQ(g.CustomKernel[static_cast<size_t>(c.cell)], c.weight);
      EXPECT_FALSE(d.Take().empty());  // each change rendered
    }
    // Scale and offset render with the weights typed so far.
    drive.Click(g.txtCustom(12));
    SelectAll(g.txtCustom(12));
    drive.Type("9");
    drive.Click(g.txtScale);
    SelectAll(g.txtScale);
    drive.Type("4");
    drive.Click(g.txtOffset);
    SelectAll(g.txtOffset);
    drive.Type("10");
    const Log l = d.Take();
    ASSERT_FALSE(l.empty());
    EXPECT_EQ(l.back(), "自定(table[50], 4, 10)");
    EXPECT_EQ(g.CustomKernel[0], 999);
    EXPECT_EQ(g.CustomKernel[12], 9);
    drive.Click(g.cmdOK);
  });
  Open(d);
  EXPECT_TRUE(f->Enabled());
  cDIBFilter::Kernel5x5 k = frmCustom::kDefaultKernel;
  k[0] = 999, k[1] = 2, k[2] = -7, k[12] = 9;
  cDIB want;
  ASSERT_TRUE(before.CloneDIB(want));
  cDIBFilter e;
  ASSERT_TRUE(e.自定(want, k, 4, 10));
  EXPECT_TRUE(SameBytes(Document(), want));
}

TEST_F(DialogTest, CustomKernelResetAndAllZeroKernel) {
  if (!OpenPhoto(160, 120)) GTEST_SKIP() << "ImageMagick is not installed";
  cDIB before;
  ASSERT_TRUE(Document().CloneDIB(before));
  Logged<frmCustom> d;
  drive.When<frmCustom>([&](frmCustom& g) {
    d.Take();
    for (int16_t i : {7, 11, 12, 13, 17}) g.txtCustom(i).Text("0");
    EXPECT_GE(d.Take().size(), 5u);  // each cell's change rendered
    EXPECT_EQ(g.CustomKernel, cDIBFilter::Kernel5x5{});
    // All zeros: the preview shows the image unchanged, as its plain view does.
    qCanvasSimple& c = g.qCanvasSimple1;
    cDIB shown, plain;
    ASSERT_TRUE(shown.CreateFromHdc(c.picPaint.hDC(), 24));
    c.RenderPreview(false, true);
    ASSERT_TRUE(plain.CreateFromHdc(c.picPaint.hDC(), 24));
    EXPECT_TRUE(SameBytes(shown, plain));
    drive.Click(g.cmdZoomIn);
    drive.Click(g.cmdReset);
    EXPECT_EQ(d.Take(), Log{kSharpen});
    // The default kernel sharpens: its preview differs from the plain view.
    ASSERT_TRUE(shown.CreateFromHdc(c.picPaint.hDC(), 24));
    c.RenderPreview(false, true);
    ASSERT_TRUE(plain.CreateFromHdc(c.picPaint.hDC(), 24));
    EXPECT_FALSE(SameBytes(shown, plain));
    EXPECT_EQ(g.CustomKernel, frmCustom::kDefaultKernel);
    EXPECT_EQ(g.txtCustom(12).Text(), "5");
    EXPECT_EQ(g.ZoomIndex, g.ZoomUBound());
    for (int16_t i : {7, 11, 12, 13, 17}) g.txtCustom(i).Text("0");
    drive.Click(g.cmdOK);
  });
  Open(d);
  EXPECT_TRUE(SameBytes(Document(), before));
}

// Enter from a kernel box is OK, Esc Cancel.
TEST_F(DialogTest, CustomKernelEnterAppliesAndEscCancels) {
  if (!OpenPhoto(64, 48)) GTEST_SKIP() << "ImageMagick is not installed";
  cDIB before;
  ASSERT_TRUE(Document().CloneDIB(before));
  frmCustom d;
  drive.When<frmCustom>([&](frmCustom& g) {
    drive.Click(g.txtCustom(6));
    drive.Esc();
  });
  Open(d);
  EXPECT_FALSE(d.IsLoaded());
  EXPECT_TRUE(SameBytes(Document(), before));
  drive.When<frmCustom>([&](frmCustom& g) {
    EXPECT_EQ(GetFocus(), g.txtCustom(0).txtMain.hWnd());  // the first box takes the focus
    drive.Enter();
  });
  Open(d);
  EXPECT_FALSE(d.IsLoaded());
  cDIB want;
  ASSERT_TRUE(before.CloneDIB(want));
  cDIBFilter e;
  ASSERT_TRUE(e.自定(want, frmCustom::kDefaultKernel, 1, 0));
  EXPECT_TRUE(SameBytes(Document(), want));
}

// ---- the template pad

TEST_F(DialogTest, TemplatePadRaisesButtonChangeOnlyWhileEnabled) {
  frmFilterBin host;  // a form to hold the pad
  drive.Show(host);
  BinNinePad& p = host.BinNinePad1;
  int raised = 0;
  p.Events.ButtonChange = [&] { ++raised; };
  // Fresh: the centre only (the host's template has not run yet).
  for (int16_t k = 0; k < 9; ++k) EXPECT_EQ(p.ButtonChecked(k), k == 4) << k;
  const struct {
    bool enabled;
    int16_t cell;
    bool value;
    int raises;
  } cases[] = {
      {true, 4, true, 0},   // the state it has
      {false, 4, true, 0},  // disabled, same state
      {false, 3, true, 0},  // disabled: silent
      {true, 3, true, 0},   // already set
      {true, 3, false, 1},  // enabled: once
      {true, 0, true, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.cell) + (c.enabled ? " enabled" : " disabled"));
    p.Enabled(c.enabled);
    raised = 0;
    p.ButtonChecked(c.cell, c.value);
    EXPECT_EQ(p.ButtonChecked(c.cell), c.value);
    EXPECT_EQ(raised, c.raises);
  }
  // A user's toggle of an enabled pad raises too; a disabled pad takes no click.
  p.Enabled(true);
  raised = 0;
  drive.Click(p.cmdD(8));
  EXPECT_TRUE(p.ButtonChecked(8));
  EXPECT_EQ(raised, 1);
  p.Enabled(false);
  drive.Click(p.cmdD(8));
  EXPECT_TRUE(p.ButtonChecked(8));
  EXPECT_EQ(raised, 1);
  // The host cannot resize it.
  const float tw = Screen().TwipsPerPixelX();
  p.Size(200 * tw, 30 * tw);
  EXPECT_EQ(p.PixelRect().right - p.PixelRect().left, 72);
  EXPECT_EQ(p.PixelRect().bottom - p.PixelRect().top, 72);
  Unload(host);
}

// ---- binary morphology

class Morphology : public DialogTest {
 protected:
  // A two-colour picture (index 0 black, 1 white), white but for the pixels given.
  std::string TwoColour(const std::string& name, int w, int h, const std::vector<std::pair<int, int>>& black);
};

// Written byte by byte, so the colour table is exactly black, white.
std::string Morphology::TwoColour(const std::string& name, int w, int h,
                                  const std::vector<std::pair<int, int>>& black) {
  const int stride = ((w + 31) / 32) * 4;
  const uint32_t offset = 14 + 40 + 8, size = offset + static_cast<uint32_t>(stride * h);
  std::vector<uint8_t> f;
  auto put = [&](uint32_t v, int n) {
    for (int i = 0; i < n; ++i) f.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  f.push_back('B'), f.push_back('M');
  put(size, 4), put(0, 4), put(offset, 4);
  put(40, 4), put(w, 4), put(h, 4), put(1, 2), put(1, 2), put(0, 4), put(static_cast<uint32_t>(stride * h), 4);
  put(2835, 4), put(2835, 4), put(2, 4), put(0, 4);
  put(0x000000, 4), put(0xFFFFFF, 4);
  for (int row = h - 1; row >= 0; --row) {  // bottom-up
    std::vector<uint8_t> bits(static_cast<size_t>(stride), 0xFF);
    for (auto [x, y] : black)
      if (y == row) bits[static_cast<size_t>(x / 8)] &= static_cast<uint8_t>(~(0x80 >> (x % 8)));
    f.insert(f.end(), bits.begin(), bits.end());
  }
  const std::string path = TempFile(name);
  FILE* out = std::fopen(path.c_str(), "wb");
  if (!out) return "";
  std::fwrite(f.data(), 1, f.size(), out);
  std::fclose(out);
  return path;
}

std::vector<std::pair<int, int>> Blacks(const cDIB& d) {
  std::vector<std::pair<int, int>> b;
  for (int y = 0; y < d.Height(); ++y)
    for (int x = 0; x < d.Width(); ++x)
      if ((GetPixel(d.hdc(), x, y) & 0xFFFFFF) == 0) b.emplace_back(x, y);
  return b;
}

TEST_F(Morphology, ItemsTemplatesAndThePadsCells) {
  const std::string path = TwoColour("bin_plus.bmp", 9, 9, {{4, 4}});
  ASSERT_FALSE(path.empty());
  ASSERT_TRUE(f->OpenFile(path));
  ASSERT_EQ(Document().ColorBit(), 1);
  const struct {
    int16_t item;
    const char* title;
    int32_t filter;
  } items[] = {{0, "腐蚀运算", 151}, {1, "膨胀运算", 152}, {3, "开运算", 153}, {4, "闭运算", 154}};
  auto cells = [](frmFilterBin& g) {
    std::string s;
    for (int16_t k = 0; k < 9; ++k) s += g.BinNinePad1.ButtonChecked(k) ? '#' : '.';
    return s;
  };
  frmFilterBin none;
  EXPECT_FALSE(none.Prepare(2));
  for (const auto& it : items) {
    SCOPED_TRACE(it.title);
    Logged<frmFilterBin> d;
    ASSERT_TRUE(d.Prepare(it.item));
    drive.When<frmFilterBin>([&](frmFilterBin& g) {
      const std::string m = it.title;
      EXPECT_EQ(g.QHead1.Caption(), it.title);
      EXPECT_EQ(g.qCanvasSimple1.Filter(), it.filter);
      EXPECT_EQ(d.Take(), Log{m + "(0, table[18], 0)"});
      EXPECT_FALSE(g.BinNinePad1.Enabled());
      EXPECT_EQ(cells(g), "...###...");
      // The vertical template adds its cells; the custom one takes the cross.
      drive.Click(g.optOffset(1));
      EXPECT_EQ(d.Take(), Log{m + "(1, table[18], 0)"});
      EXPECT_EQ(cells(g), ".#.###.#.");
      drive.Click(g.optOffset(2));
      EXPECT_TRUE(g.BinNinePad1.Enabled());
      EXPECT_EQ(d.Take(), Log{m + "(2, table[18], 0)"});
      EXPECT_EQ(g.TemplateElement, (cDIBFilter::MorphCells{0, -1, 0, -1, -1, -1, 0, -1, 0}));
      // A toggle on the enabled pad: element and preview follow.
      drive.Click(g.BinNinePad1.cmdD(0));
      EXPECT_EQ(d.Take(), Log{m + "(2, table[18], 0)"});
      EXPECT_EQ(g.TemplateElement[0], -1);
      // Reset: the horizontal template again, extra cells kept.
      drive.Click(g.cmdReset);
      EXPECT_EQ(d.Take(), Log{m + "(0, table[18], 0)"});
      EXPECT_TRUE(g.optOffset(0).Value());
      EXPECT_FALSE(g.BinNinePad1.Enabled());
      EXPECT_EQ(cells(g), "##.###.#.");
      drive.Click(g.cmdCancel);
    });
    Open(d);
    EXPECT_TRUE(f->Enabled());
  }
}

// One cell marked besides nothing else: erosion keeps a pixel black when
// the pixel at the cell's offset is black, so the single black pixel at
// (4, 4) moves to (4 - dx, 4 - dy) for the cell's (dx, dy) on the screen.
TEST_F(Morphology, TestsTheNeighbourEachMarkedCellShows) {
  for (int16_t k = 0; k < 9; ++k) {
    SCOPED_TRACE(k);
    const std::string path = TwoColour("bin_dot.bmp", 9, 9, {{4, 4}});
    ASSERT_TRUE(f->OpenFile(path));
    ASSERT_EQ(Blacks(Document()), (std::vector<std::pair<int, int>>{{4, 4}}));
    frmFilterBin d;
    ASSERT_TRUE(d.Prepare(0));
    drive.When<frmFilterBin>([&](frmFilterBin& g) {
      drive.Click(g.optOffset(2));
      for (int16_t c = 0; c < 9; ++c) g.BinNinePad1.ButtonChecked(c, c == k);
      EXPECT_EQ(g.TemplateElement[static_cast<size_t>(k)], -1);
      drive.Click(g.cmdOK);
    });
    Open(d);
    const int dx = k % 3 - 1, dy = k / 3 - 1;
    EXPECT_EQ(Blacks(Document()), (std::vector<std::pair<int, int>>{{4 - dx, 4 - dy}}));
  }
}

TEST_F(Morphology, LeavesATrueColourImage) {
  if (!OpenPhoto(64, 48)) GTEST_SKIP() << "ImageMagick is not installed";
  cDIB before;
  ASSERT_TRUE(Document().CloneDIB(before));
  frmFilterBin d;
  ASSERT_TRUE(d.Prepare(1));
  drive.When<frmFilterBin>([&](frmFilterBin& g) { drive.Click(g.cmdOK); });
  Open(d);
  EXPECT_TRUE(SameBytes(Document(), before));
}

}  // namespace
}  // namespace dlgtest
