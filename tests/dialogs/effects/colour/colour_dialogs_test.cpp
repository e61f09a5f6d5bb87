// The colour dialogs over the main window's document: colour balance's
// nine values and the order they are passed in, white balance picking from
// the document at full resolution (palette colour of an 8-bit pixel, alpha
// of a 32-bit one left out), and the two-tone conversion's six methods, its
// manual threshold box and slider.
#include <gtest/gtest.h>

#include "dialogs/effects/colour/frmBin.h"
#include "dialogs/effects/colour/frmColorBalance.h"
#include "dialogs/effects/colour/frmWhiteBalance.h"
#include "filters/frame/cDIBFilter.h"
#include "platform/gdi/gdi.h"
#include "tests/dialogs/adjust/dialog_fixture.h"

using namespace plat;
using namespace plat::rt;
using Log = std::vector<std::string>;

namespace dlgtest {
namespace {

TEST_F(DialogTest, ColourBalanceStoresNineValuesAndPassesThemRangeByRange) {
  if (!OpenPhoto(160, 120)) GTEST_SKIP() << "ImageMagick is not installed";
  cDIB before;
  ASSERT_TRUE(Document().CloneDIB(before));
  Logged<frmColorBalance> d;
  drive.When<frmColorBalance>([&](frmColorBalance& g) {
    EXPECT_EQ(d.Take(), Log{"色彩平衡(False, 0, 0, 0, 0, 0, 0, 0, 0, 0)"});
    EXPECT_EQ(g.QHead1.Caption(), "色彩平衡");
    EXPECT_TRUE(g.optMode(1).Value());
    EXPECT_FALSE(f->Enabled());
    drive.Advance(400);
    d.Take();
    // Midtones: elements 1, 4, 7.
    g.qmsStyle(0).Value(10);
    g.qmsStyle(1).Value(-20);
    g.qmsStyle(2).Value(30);
    EXPECT_EQ(d.Take().back(), "色彩平衡(False, 0, 0, 0, 10, -20, 30, 0, 0, 0)");
    drive.Advance(400);
    d.Take();
    // A range switch shows that range's zeros and renders nothing now; the
    // sliders it moved render the same values 200 ms later.
    drive.Click(g.optMode(0));
    EXPECT_EQ(g.ToneRange, 0);
    EXPECT_EQ(g.qmsStyle(0).Value(), 0);
    EXPECT_EQ(g.txtStyle(2).Text(), "0");
    EXPECT_EQ(d.Take(), Log{});
    drive.Advance(400);
    for (const std::string& s : d.Take()) EXPECT_EQ(s, "色彩平衡(False, 0, 0, 0, 10, -20, 30, 0, 0, 0)");
    g.qmsStyle(0).Value(5);  // element 0
    drive.Click(g.optMode(2));
    g.qmsStyle(2).Value(-40);  // element 8
    // A typed value past the range stops at the limit.
    drive.Click(g.txtStyle(1));
    g.txtStyle(1).SelStart(0);
    g.txtStyle(1).SelLength(1);
    drive.Type("150");
    EXPECT_EQ(g.qmsStyle(1).Value(), 100);  // element 5
    drive.Advance(400);
    d.Take();
    drive.Click(g.chkPreserveLuminosity);
    EXPECT_EQ(d.Take(), Log{"色彩平衡(True, 5, 0, 0, 10, -20, 30, 0, 100, -40)"});
    // Back to the midtones: the earlier values are shown again.
    drive.Click(g.optMode(1));
    EXPECT_EQ(g.txtStyle(0).Text(), "10");
    EXPECT_EQ(g.qmsStyle(1).Value(), -20);
    drive.Click(g.cmdOK);
  });
  Open(d);
  EXPECT_TRUE(f->Enabled());
  cDIB want;
  ASSERT_TRUE(before.CloneDIB(want));
  cDIBFilter e;
  // Flag, then cyan-red, magenta-green, yellow-blue of the shadows, midtones, highlights.
  ASSERT_TRUE(e.色彩平衡(want, true, 5, 0, 0, 10, -20, 30, 0, 100, -40));
  EXPECT_TRUE(SameBytes(Document(), want));
}

TEST_F(DialogTest, ColourBalanceResetClearsAllNineAndOkAtOnceChangesNothing) {
  if (!OpenPhoto(160, 120)) GTEST_SKIP() << "ImageMagick is not installed";
  cDIB before;
  ASSERT_TRUE(Document().CloneDIB(before));
  Logged<frmColorBalance> d;
  drive.When<frmColorBalance>([&](frmColorBalance& g) {
    for (int16_t r : {0, 1, 2}) {
      drive.Click(g.optMode(r));
      g.qmsStyle(r).Value(50 - 10 * r);
    }
    drive.Click(g.chkPreserveLuminosity);
    drive.Advance(400);
    d.Take();
    drive.Click(g.cmdReset);
    EXPECT_EQ(d.Take(), Log{"色彩平衡(False, 0, 0, 0, 0, 0, 0, 0, 0, 0)"});
    EXPECT_TRUE(g.optMode(1).Value());
    EXPECT_EQ(g.ToneRange, 1);
    EXPECT_EQ(g.chkPreserveLuminosity.Value(), 0);
    drive.Click(g.cmdOK);
  });
  Open(d);
  // All nine zero and no flag: every pixel keeps its value.
  EXPECT_TRUE(SameBytes(Document(), before));
}

// ---- white balance

class WhiteBalance : public DialogTest {
 protected:
  // 500 x 400, the left half one stored pixel and the right half another.
  std::string TwoHalves(const std::string& name, int depth, uint32_t left, uint32_t right);
};

std::string WhiteBalance::TwoHalves(const std::string& name, int depth, uint32_t left, uint32_t right) {
  // The file written byte by byte: its colour table is exactly the one given.
  const int w = 500, h = 400, bpp = depth;
  const int stride = (w * bpp / 8 + 3) & ~3;
  const int colours = bpp == 8 ? 256 : 0;
  const uint32_t offset = 14 + 40 + 4 * colours, size = offset + static_cast<uint32_t>(stride * h);
  std::vector<uint8_t> f;
  auto put = [&](uint32_t v, int n) {
    for (int i = 0; i < n; ++i) f.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  f.push_back('B'), f.push_back('M');
  put(size, 4), put(0, 4), put(offset, 4);
  put(40, 4), put(w, 4), put(h, 4), put(1, 2), put(bpp, 2), put(0, 4), put(static_cast<uint32_t>(stride * h), 4);
  put(2835, 4), put(2835, 4), put(colours, 4), put(0, 4);
  for (int i = 0; i < colours; ++i)
    put(i == 3 ? 0x0AC81Eu : i == 9 ? 0xF05028u : 0u, 4);  // index 3 (10, 200, 30), 9 (240, 80, 40)
  for (int y = 0; y < h; ++y) {
    const size_t row = f.size();
    for (int x = 0; x < w; ++x) put(x < w / 2 ? left : right, bpp / 8);
    f.resize(row + static_cast<size_t>(stride), 0);
  }
  const std::string path = TempFile(name);
  FILE* out = std::fopen(path.c_str(), "wb");
  if (!out) return "";
  std::fwrite(f.data(), 1, f.size(), out);
  std::fclose(out);
  return path;
}

TEST_F(WhiteBalance, PicksTheDocumentsColourUnderThePointer) {
  struct Case {
    const char* name;
    int depth;
    uint32_t left, right;  // stored pixels (index or 0xAARRGGBB)
    const char* leftText;
    uint32_t leftColour;  // 0x00BBGGRR
    uint32_t rightColour;
  } cases[] = {
      {"wb8.bmp", 8, 3, 9, "R:10 G:200 B:30", 0x1EC80A, 0x2850F0},
      {"wb32.bmp", 32, 0x800A141E, 0x40C86432, "R:10 G:20 B:30", 0x1E140A, 0x3264C8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = TwoHalves(c.name, c.depth, c.left, c.right);
    ASSERT_TRUE(f->OpenFile(path));
    ASSERT_EQ(Document().ColorBit(), c.depth);
    frmWhiteBalance d;
    drive.When<frmWhiteBalance>([&](frmWhiteBalance& g) {
      EXPECT_EQ(g.QHead1.Caption(), "白平衡一指键");
      EXPECT_EQ(g.clpNow.Color(), 0xFFFFFFu);
      EXPECT_TRUE(g.qCanvasSimple2.Params().empty());  // no request before a pick
      EXPECT_TRUE(f->Enabled());
      // The left preview shows 500 x 400 at half size: the document is read
      // at full resolution wherever the pointer is.
      const RECT r = g.qCanvasSimple1.PixelRect();
      const int cx = (r.right - r.left) / 2, cy = (r.bottom - r.top) / 2;
      drive.MouseMove(g.qCanvasSimple1, cx - 40, cy);
      EXPECT_EQ(g.clpMove.Color(), c.leftColour);
      EXPECT_EQ(g.lblRGB.Caption(), c.leftText);
      EXPECT_EQ(g.clpNow.Color(), 0xFFFFFFu);  // hovering chooses nothing
      EXPECT_TRUE(g.qCanvasSimple2.Params().empty());
      // A click chooses.
      drive.Click(g.qCanvasSimple1, cx + 40, cy);
      EXPECT_EQ(g.clpNow.Color(), c.rightColour);
      ASSERT_EQ(g.qCanvasSimple2.Params().size(), 1u);
      EXPECT_EQ(g.qCanvasSimple2.Params()[0].ToLong(), static_cast<int32_t>(c.rightColour));
      // Dragging: a 200 ms rest chooses the colour under the pointer.
      drive.MouseDown(g.qCanvasSimple1, cx + 40, cy);
      drive.MouseMove(g.qCanvasSimple1, cx - 40, cy);
      EXPECT_EQ(g.clpNow.Color(), c.rightColour);
      drive.Advance(250);
      EXPECT_EQ(g.clpNow.Color(), c.leftColour);
      drive.MouseUp(g.qCanvasSimple1, cx - 40, cy);
      drive.Click(g.cmdCancel);
    });
    d.Open(*f, f->qCanvas1);
    EXPECT_TRUE(f->Enabled());
  }
}

TEST_F(DialogTest, WhiteBalanceOkAppliesTheReferenceAndItsPadDialogRenders) {
  if (!OpenPhoto(160, 120)) GTEST_SKIP() << "ImageMagick is not installed";
  cDIB before;
  ASSERT_TRUE(Document().CloneDIB(before));
  // OK without a pick: white, whose grey equals its channels: no change.
  {
    frmWhiteBalance d;
    drive.When<frmWhiteBalance>([&](frmWhiteBalance& g) { drive.Click(g.cmdOK); });
    d.Open(*f, f->qCanvas1);
    EXPECT_TRUE(SameBytes(Document(), before));
  }
  // A colour given to the reference pad by its colour dialog renders the
  // right preview and is what OK applies.
  frmWhiteBalance d;
  const uint32_t ref = 0x5080B0;
  drive.When<frmWhiteBalance>([&](frmWhiteBalance& g) {
    g.clpNow.Color(ref);
    g.clpNow.Events.ColorChange();
    ASSERT_EQ(g.qCanvasSimple2.Params().size(), 1u);
    EXPECT_EQ(g.qCanvasSimple2.Params()[0].ToLong(), static_cast<int32_t>(ref));
    drive.Click(g.cmdOK);
  });
  d.Open(*f, f->qCanvas1);
  cDIB want;
  ASSERT_TRUE(before.CloneDIB(want));
  cDIBFilter e;
  ASSERT_TRUE(e.手动白平衡(want, static_cast<int32_t>(ref)));
  EXPECT_FALSE(SameBytes(want, before));
  EXPECT_TRUE(SameBytes(Document(), want));
}

// ---- two-tone

TEST_F(DialogTest, TwoToneMethodsPreviewsAndConversion) {
  if (!OpenPhoto(120, 90)) GTEST_SKIP() << "ImageMagick is not installed";
  cDIB before;
  ASSERT_TRUE(Document().CloneDIB(before));
  // Method k: the preview filter and the member it runs on a 24-bit copy.
  using Member = std::function<bool(cDIBFilter&, cDIB&)>;
  const struct {
    int32_t filter;
    const char* caption;
    Member run;
  } methods[] = {
      {69, "自动阈值", [](cDIBFilter& e, cDIB& d) { return e.二值化(d, 0, 0xFFFFFF); }},
      {68, "手设阈值", [](cDIBFilter& e, cDIB& d) { return e.二值化_阈值(d, 90, 0, 0xFFFFFF); }},
      {70, "最佳阀值法(Best Threshold)", [](cDIBFilter& e, cDIB& d) { return e.二值化_BestThreshold(d, 0, 0xFFFFFF); }},
      {71, "一维最大熵(Max Entropy)", [](cDIBFilter& e, cDIB& d) { return e.二值化_MaxEntropy(d, 0, 0xFFFFFF); }},
      {72, "大津法(Otsu)", [](cDIBFilter& e, cDIB& d) { return e.二值化_Otsu(d, 0, 0xFFFFFF); }},
      {73, "P分位数法(P Tile)", [](cDIBFilter& e, cDIB& d) {
         float t = 0.5f;
         return e.二值化_PTile(d, t, 0, 0xFFFFFF);
       }},
  };
  for (int16_t k = 0; k < 6; ++k) {
    SCOPED_TRACE(k);
    f->Undo();
    while (Document().ColorBit() != 24) f->Undo();
    ASSERT_TRUE(SameBytes(Document(), before));
    // A selection does not narrow the previews or the conversion.
    f->qCanvas1.uc_DIBFilter->SetProcessArea(10, 40, 10, 40);
    frmBin d;
    drive.When<frmBin>([&](frmBin& g) {
      EXPECT_EQ(g.QHead1.Caption(), "转换到二值图");
      EXPECT_FALSE(f->Enabled());
      EXPECT_TRUE(g.Opt(0).Value());
      EXPECT_EQ(g.qsBin.Value(), 128);
      EXPECT_EQ(g.txtBin.Text(), "128");
      for (int16_t m = 0; m < 6; ++m) {
        EXPECT_EQ(g.cvBin(m).Filter(), methods[m].filter);
        EXPECT_EQ(g.Opt(m).Caption(), methods[m].caption);
        ASSERT_NE(g.cvBin(m).WorkImage(), nullptr);
        EXPECT_EQ(g.cvBin(m).WorkImage()->Width(), 120);
      }
      g.qsBin.Value(90);
      EXPECT_EQ(g.txtBin.Text(), "90");
      EXPECT_EQ(g.cvBin(1).Params().at(0).ToLong(), 90);
      drive.Click(g.Opt(k));
      drive.Click(g.cmdOK);
    });
    drive.Run([&] { d.Open(*f, Document()); });
    EXPECT_TRUE(f->Enabled());
    ASSERT_EQ(Document().ColorBit(), 1);
    EXPECT_TRUE(f->mnuColorMode(0).Checked());
    cDIB want;
    ASSERT_TRUE(before.CloneDIB(want));
    cDIBFilter e;
    ASSERT_TRUE(methods[k].run(e, want));
    int differ = 0;
    for (int y = 0; y < 90; ++y)
      for (int x = 0; x < 120; ++x)
        differ += (GetPixel(Document().hdc(), x, y) & 0xFFFFFF) != (GetPixel(want.hdc(), x, y) & 0xFFFFFF);
    EXPECT_EQ(differ, 0);
  }
}

TEST_F(DialogTest, TwoToneThresholdBoxHasNoTypingGuard) {
  if (!OpenPhoto(120, 90)) GTEST_SKIP() << "ImageMagick is not installed";
  frmBin d;
  drive.When<frmBin>([&](frmBin& g) {
    drive.Click(g.txtBin);
    auto all = [&] {
      g.txtBin.SelStart(0);
      g.txtBin.SelLength(static_cast<int32_t>(g.txtBin.Text().size()));
    };
    auto check = [&](int32_t value, const char* shown) {
      EXPECT_EQ(g.qsBin.Value(), value);
      EXPECT_EQ(g.txtBin.Text(), shown);
      EXPECT_EQ(g.cvBin(1).Params().at(0).ToLong(), value);
    };
    // Typing 0 then 5 gives 5; the box keeps what was typed.
    all();
    drive.Type("0");
    check(0, "0");
    drive.Type("5");
    check(5, "05");
    // An emptied box counts as 0; past 255 the slider stops at its Max, and
    // the box shows the held value once it is left.
    all();
    drive.Key(VK_DELETE);
    check(0, "");
    for (auto [value, shown] : {std::pair{9, "9"}, std::pair{99, "99"}, std::pair{255, "999"}}) {
      drive.Type("9");
      check(value, shown);
    }
    drive.Key(VK_TAB);
    check(255, "255");
    drive.Click(g.cmdCancel);
  });
  drive.Run([&] { d.Open(*f, Document()); });
  EXPECT_EQ(Document().ColorBit(), 24);
  EXPECT_TRUE(f->Enabled());
}

}  // namespace
}  // namespace dlgtest
