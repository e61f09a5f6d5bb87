// The curves editor and the shear curve editor driven by scripted mouse
// input on the offscreen platform: what each press, move and release does to
// the points and tables, and the order of the events it raises; the shear
// offsets for image areas of several heights; the curves backdrop.
#include <cstdlib>
#include <fstream>
#include <string>

#include "dialogs/adjust/cDibSectionHistgram.h"
#include "dialogs/adjust/curves/qPolyPanel.h"
#include "dialogs/adjust/curves/qShearPanel.h"
#include "image/cDIB.h"
#include "tests/platform/runtime/runtime_fixture.h"
#include "tests/support/base/outside_tools.h"

namespace rttest {
namespace {

class EditorsForm : public Form {
 public:
  qPolyPanel poly;
  qShearPanel shear;
  Log log;
  EditorsForm() : Form("frmEditors", "ScaleMode = 3  BorderStyle = 0  BackColor = &HFFFFFF") {
    Layout(px(560, 280), {Row("poly", poly, px(4, 4, 262, 262), ""), Row("shear", shear, px(280, 4, 262, 262), "")});
    poly.Events.PolyMove = [this](int16_t i, int16_t o) {
      log.push_back("Move " + std::to_string(i) + " " + std::to_string(o));
    };
    poly.Events.PolyChange = [this] { log.push_back("Change"); };
    poly.Events.PolyChangeDone = [this] { log.push_back("Done"); };
    poly.Events.PolyFocusChange = [this](int16_t i) { log.push_back("Focus " + std::to_string(i)); };
    shear.Events.PolyChange = [this] { log.push_back("S.Change"); };
    shear.Events.PolyChangeDone = [this] { log.push_back("S.Done"); };
  }
  Log Take() { return std::exchange(log, {}); }
};

class EditorsTest : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    f = std::make_unique<EditorsForm>();
    f->Show();
    test::Pump();
    f->Take();
  }
  void TearDown() override {
    f->Unload(1);
    f.reset();
    RuntimeTest::TearDown();
  }
  const qPolyPanel::ChannelCurve& C(int c = 0) { return f->poly.Curve(c); }
  // The centre of handle i of the curves editor, in the handle's own pixels.
  Control& Handle(int i) { return f->poly.imgMove(static_cast<int16_t>(i)); }
  std::unique_ptr<EditorsForm> f;
};

// ---------------------------------------------------------------- curves editor, point mode

TEST_F(EditorsTest, FreshEditorHoldsIdentitiesWithTwoEndPoints) {
  for (int c = 0; c < 4; ++c) {
    EXPECT_EQ(C(c).PointIn, (std::vector<int32_t>{0, 255}));
    EXPECT_EQ(C(c).PointOut, (std::vector<int32_t>{0, 255}));
    EXPECT_EQ(C(c).SelIndex, 0);
    for (int k = 0; k < 256; ++k) ASSERT_EQ(C(c).AdjustArr[k], k);
  }
  // Handles: the point's pixel is the handle's centre.
  EXPECT_EQ(f->poly.imgMove(0).Left(), 0);
  EXPECT_EQ(f->poly.imgMove(0).Top(), 255);
  EXPECT_EQ(f->poly.imgMove(1).Left(), 255);
  EXPECT_EQ(f->poly.imgMove(1).Top(), 0);
  f->poly.IniAdjustArr();
  EXPECT_EQ(f->Take(), (Log{"Change", "Done"}));
}

TEST_F(EditorsTest, PressAddsAPointDragMovesItReleaseEndsWithDone) {
  // Surface pixel (130, 65): input 128, output 255 - 63 = 192.
  drive.MouseDown(f->poly.picPoly, 130, 65);
  EXPECT_EQ(f->Take(), (Log{"Focus 2", "Change"}));
  EXPECT_EQ(C().PointIn, (std::vector<int32_t>{0, 255, 128}));
  EXPECT_EQ(C().PointOut, (std::vector<int32_t>{0, 255, 192}));
  EXPECT_EQ(C().SelIndex, 2);
  EXPECT_NEAR(C().AdjustArr[128], 192, 1);
  EXPECT_EQ(f->poly.DragMode(), 1);
  // The pointer keeps its offset from the handle: 5 right, 10 down.
  drive.MouseMove(f->poly.picPoly, 135, 75);
  EXPECT_EQ(f->Take(), (Log{"Focus 2", "Change"}));
  EXPECT_EQ(C().PointIn[2], 133);
  EXPECT_EQ(C().PointOut[2], 182);
  EXPECT_EQ(f->poly.imgMove(2).Left(), 133);
  drive.MouseUp(f->poly.picPoly, 135, 75);
  EXPECT_EQ(f->Take(), (Log{"Change", "Done"}));
  EXPECT_EQ(f->poly.DragMode(), 0);
  // The other channels kept the identity.
  for (int c = 1; c < 4; ++c) EXPECT_EQ(C(c).AdjustArr[133], 133);
}

TEST_F(EditorsTest, PressOnAnInnerPointsColumnMovesThatPoint) {
  drive.MouseDown(f->poly.picPoly, 102, 150);
  drive.MouseUp(f->poly.picPoly, 102, 150);
  drive.MouseDown(f->poly.picPoly, 202, 40);
  drive.MouseUp(f->poly.picPoly, 202, 40);
  f->Take();
  // Column 102 again, far from the handle: point 2 takes output 255 - 198.
  drive.MouseDown(f->poly.picPoly, 102, 200);
  EXPECT_EQ(f->Take(), (Log{"Focus 2", "Change"}));
  EXPECT_EQ(C().PointIn.size(), 4u);
  EXPECT_EQ(C().PointOut[2], 57);
  EXPECT_EQ(C().SelIndex, 2);
  drive.MouseUp(f->poly.picPoly, 102, 200);
}

TEST_F(EditorsTest, PressesOnTheMarginAddNothing) {
  const struct {
    int x, y;
  } margin[] = {{0, 100}, {2, 100}, {257, 100}, {259, 100}, {100, 1}, {100, 2}, {100, 257}, {100, 259}};
  for (const auto& m : margin) {
    drive.MouseDown(f->poly.picPoly, m.x, m.y);
    EXPECT_EQ(f->Take(), Log{}) << m.x << "," << m.y;
    EXPECT_EQ(C().PointIn.size(), 2u);
    drive.MouseUp(f->poly.picPoly, m.x, m.y);
    f->Take();
  }
  // A margin press whose clamped column is an inner point's column hits
  // it: a point added at input 1 and dragged to input 0, then a press left
  // of the area.
  drive.MouseDown(f->poly.picPoly, 3, 100);
  drive.MouseMove(f->poly.picPoly, -5, 100);
  drive.MouseUp(f->poly.picPoly, -5, 100);
  ASSERT_EQ(C().PointIn, (std::vector<int32_t>{0, 255, 0}));
  f->Take();
  drive.MouseDown(f->poly.picPoly, 0, 200);
  EXPECT_EQ(f->Take(), (Log{"Focus 2", "Change"}));
  EXPECT_EQ(C().PointOut[2], 57);
  drive.MouseUp(f->poly.picPoly, 0, 200);
}

TEST_F(EditorsTest, EndHandlesMoveOnlySidewaysAndKeepTheGrabPoint) {
  // Handle 0 (top-left corner at 0, 255): grabbed one pixel right of its
  // centre, dragged 40 right and 30 up.
  drive.MouseDown(Handle(0), 3, 2);
  EXPECT_EQ(f->Take(), (Log{"Focus 0"}));
  // Places are the handle's own pixels where it stands at each call.
  drive.MouseMove(Handle(0), 23, -13);  // the handle follows to 20
  drive.MouseMove(Handle(0), 23, -28);  // and to 40
  drive.MouseUp(Handle(0), 3, -28);
  EXPECT_EQ(C().PointIn[0], 40);
  EXPECT_EQ(C().PointOut[0], 0);
  for (int k = 0; k <= 40; ++k) EXPECT_EQ(C().AdjustArr[k], 0) << k;
  EXPECT_GT(C().AdjustArr[41], 0);
  EXPECT_EQ(f->Take(), (Log{"Focus 0", "Change", "Focus 0", "Change", "Focus 0", "Change", "Done"}));
  // A right click on an end handle deletes nothing.
  drive.Click(Handle(1), 2, 2, 1);
  EXPECT_EQ(C().PointIn.size(), 2u);
  EXPECT_EQ(f->Take(), (Log{"Focus 1", "Focus 1", "Change", "Done"}));
}

TEST_F(EditorsTest, RightClickDeletesAnInnerPointAndSelectsTheFirst) {
  for (int x : {60, 120, 180}) {
    drive.MouseDown(f->poly.picPoly, x, 100);
    drive.MouseUp(f->poly.picPoly, x, 100);
  }
  ASSERT_EQ(C().PointIn, (std::vector<int32_t>{0, 255, 58, 118, 178}));
  f->Take();
  drive.Click(Handle(3), 2, 2, 1);
  EXPECT_EQ(f->Take(), (Log{"Focus 3", "Focus 3", "Change", "Done"}));
  EXPECT_EQ(C().PointIn, (std::vector<int32_t>{0, 255, 58, 178}));
  EXPECT_EQ(C().SelIndex, 0);
  EXPECT_FALSE(f->poly.imgMove(4).Visible());
  // The renumbered handle 3 stands at the old point 4's place and drags it.
  EXPECT_EQ(f->poly.imgMove(3).Left(), 178);
  drive.Drag(Handle(3), 2, 2, 2, 12, 2);
  EXPECT_EQ(C().PointIn[3], 178);
  EXPECT_EQ(C().PointOut[3], 255 - 98 - 10);
}

TEST_F(EditorsTest, LevelsOutsideTheRangeAreTakenToTheLimit) {
  drive.MouseDown(f->poly.picPoly, 130, 65);
  drive.MouseUp(f->poly.picPoly, 130, 65);
  f->Take();
  f->poly.InN(300);
  EXPECT_EQ(C().PointIn[2], 255);
  f->poly.OutN(-20);
  EXPECT_EQ(C().PointOut[2], 0);
  EXPECT_EQ(f->Take(), (Log{"Done", "Done"}));
  EXPECT_EQ(f->poly.InN(), 255);
}

TEST_F(EditorsTest, ChannelsKeepTheirOwnPointsAndSelection) {
  f->poly.Chanel(2);
  EXPECT_EQ(f->Take(), (Log{"Focus 0"}));
  drive.MouseDown(f->poly.picPoly, 66, 120);
  drive.MouseUp(f->poly.picPoly, 66, 120);
  EXPECT_EQ(C(2).PointIn.size(), 3u);
  EXPECT_EQ(C(0).PointIn.size(), 2u);
  f->poly.Chanel(0);
  f->poly.Chanel(2);
  EXPECT_EQ(f->Take().back(), "Focus 2");
  f->poly.Chanel(7);  // not a channel
  EXPECT_EQ(f->poly.Chanel(), 2);
}

// ---------------------------------------------------------------- freehand

TEST_F(EditorsTest, FreehandStrokeFillsSkippedColumnsAlongTheLine) {
  f->poly.EditMode(true);
  EXPECT_EQ(f->Take(), (Log{"Focus 0", "Done"}));
  EXPECT_FALSE(f->poly.imgMove(0).Visible());
  // Hovering reports levels only.
  drive.MouseMove(f->poly.picPoly, 30, 200);
  EXPECT_EQ(f->Take(), (Log{"Move 28 57"}));
  // Press at column 12, row 157 (input 10, output 100), then one quick
  // move to column 52, row 117 (input 50, output 140): every column between
  // lies on the straight line, output = input + 90.
  drive.MouseDown(f->poly.picPoly, 12, 157);
  EXPECT_EQ(f->Take(), (Log{"Change"}));
  drive.MouseMove(f->poly.picPoly, 52, 117);
  EXPECT_EQ(f->Take(), (Log{"Change", "Move 50 140"}));
  for (int i = 10; i <= 50; ++i) EXPECT_EQ(C().AdjustArr[i], i + 90) << i;
  EXPECT_EQ(C().AdjustArr[9], 9);
  EXPECT_EQ(C().AdjustArr[51], 51);
  // Back left, a level row: the columns between take that row.
  drive.MouseMove(f->poly.picPoly, 32, 117);
  for (int i = 30; i <= 50; ++i) EXPECT_EQ(C().AdjustArr[i], 140) << i;
  drive.MouseUp(f->poly.picPoly, 32, 117);
  EXPECT_EQ(f->Take(), (Log{"Change", "Move 30 140", "Change", "Done"}));
  // Back to point mode: the drawing stays until a point of the channel changes.
  f->poly.EditMode(false);
  EXPECT_EQ(C().AdjustArr[40], 140);
  drive.MouseDown(f->poly.picPoly, 202, 40);
  drive.MouseUp(f->poly.picPoly, 202, 40);
  EXPECT_GT(C().AdjustArr[40], 40);
  EXPECT_LT(C().AdjustArr[40], 100);
  // Entering freehand mode rebuilds the channel from its points.
  const auto points = C().AdjustArr;
  f->poly.EditMode(true);
  drive.Drag(f->poly.picPoly, 20, 30, 120, 30);
  EXPECT_NE(C().AdjustArr, points);
  f->poly.EditMode(false);
  f->poly.EditMode(true);
  EXPECT_EQ(C().AdjustArr, points);
}

// ---------------------------------------------------------------- backdrop

// The grid, diagonal and frame against the same drawing made by ImageMagick
// (lines without their last pixel, as the platform's LineTo draws them).
TEST_F(EditorsTest, BackdropMatchesItsGoldenImage) {
  if (!testsupport::HaveTool("convert") || !testsupport::HaveTool("compare"))
    GTEST_SKIP() << "ImageMagick is not installed";
  const std::string dir = ScratchDir();
  for (bool small : {false, true}) {
    f->poly.SmallGridSize(small);
    const std::string got = dir + "/back.bmp", want = dir + "/golden.png";
    cDIB copy;
    ASSERT_TRUE(f->poly.BackDIB().CloneDIB(copy));
    ASSERT_TRUE(copy.SaveBMP(got));
    std::string draw;
    auto grid = [&](const char* colour, std::initializer_list<int> at) {
      draw += std::string(" -stroke '") + colour + "'";
      for (int q : at)
        draw += " -draw 'line 2," + std::to_string(q) + " 256," + std::to_string(q) + "' -draw 'line " +
                std::to_string(q) + ",2 " + std::to_string(q) + ",256'";
    };
    if (!small) grid("rgb(220,220,220)", {33, 97, 161, 225});
    grid("rgb(200,200,200)", {65, 194});
    grid("rgb(180,180,180)", {129});
    draw += " -stroke 'rgb(200,200,200)' -draw 'line 2,257 256,3'";
    draw += " -stroke 'rgb(120,120,120)' -draw 'rectangle 0,0 259,259'";
    const std::string cmd = "convert -size 260x260 xc:white +antialias -fill none -strokewidth 1" + draw +
                            " -type TrueColor " + want;
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    const std::string cmp = "compare -metric AE " + got + " " + want + " null: 2>" + dir + "/ae.txt";
    std::system(cmp.c_str());
    std::ifstream in(dir + "/ae.txt");
    std::string ae;
    in >> ae;
    EXPECT_EQ(ae, "0") << "small grid " << small << ": " << got << " against " << want;
  }
}

// The histogram lies at constant alpha 50 over white: a white pixel of its
// drawing stays white, and the drawing's dark pixels come out light.
TEST_F(EditorsTest, HistogramShowsFaintlyBehindTheGrid) {
  cDibSectionHistgram h;
  cDIB img;
  ASSERT_TRUE(img.Create(16, 16, 24, 0x000000));  // all black: the level 0 column is full
  h.SetProcessArea(-1, -1, -1, -1);
  ASSERT_TRUE(h.GetHistgramData(img));
  f->poly.ShowHist(true);
  cDIB before;
  ASSERT_TRUE(f->poly.BackDIB().CloneDIB(before));
  cDibSectionHistgram empty;
  f->poly.SetHist(empty);  // counted nothing: nothing changes
  const size_t n = static_cast<size_t>(before.widthBytes()) * 260;
  EXPECT_TRUE(std::equal(before.lpBits(), before.lpBits() + n, f->poly.BackDIB().lpBits()));
  f->poly.SetHist(h);
  const COLORREF blank = GetPixel(f->poly.BackDIB().hdc(), 128, 20);
  EXPECT_EQ(blank, RGB(255, 255, 255));
  // Column 0 of the histogram is area column 2; somewhere on it a drawn
  // pixel is blended: lighter than 255 * 205 / 255, not white.
  bool faint = false;
  for (int y = 3; y < 257; ++y) {
    const COLORREF c = GetPixel(f->poly.BackDIB().hdc(), 2, y);
    if (c != RGB(255, 255, 255) && GetRValue(c) >= 204) faint = true;
    if (y != 65 && y != 129 && y != 194) {
      EXPECT_GE(GetRValue(c) + GetGValue(c) + GetBValue(c), 3 * 200) << y;
    }
  }
  EXPECT_TRUE(faint);
}

// ---------------------------------------------------------------- shear editor

TEST_F(EditorsTest, ShearPanelStartsStraightAndGivesNoShift) {
  qShearPanel& s = f->shear;
  EXPECT_EQ(s.AreaWidth(), 256);
  EXPECT_EQ(s.AreaHeight(), 256);
  EXPECT_EQ(s.Curve().PointX, (std::vector<int32_t>{128, 128}));
  EXPECT_EQ(s.Curve().PointY, (std::vector<int32_t>{0, 255}));
  std::vector<int32_t> arr = {5};
  s.GetPolyArr(arr);
  EXPECT_TRUE(arr.empty());  // no output size yet
  const struct {
    int32_t w, h;
  } sizes[] = {{100, 100}, {101, 383}, {640, 384}, {333, 1000}, {6000, 4000}};
  for (const auto& z : sizes) {
    s.SetOutSize(z.w, z.h);
    s.GetPolyArr(arr);
    ASSERT_EQ(arr.size(), static_cast<size_t>(z.h) + 2);
    for (size_t j = 0; j < arr.size(); ++j) ASSERT_EQ(arr[j], 0) << z.w << "x" << z.h << " row " << j;
  }
}

TEST_F(EditorsTest, ShearPanelDragsAddsAndDeletesWithItsEventOrder) {
  qShearPanel& s = f->shear;
  Control& top = s.imgMove(0);
  // The top end handle (corner at 128, 0) to the right edge, grabbed at its
  // centre, pulled down too: it stays on row 0.
  drive.MouseDown(top, 2, 2);
  EXPECT_EQ(f->Take(), Log{});
  drive.MouseMove(top, 150, 40);
  EXPECT_EQ(s.Curve().PointX[0], 255);
  EXPECT_EQ(s.Curve().PointY[0], 0);
  drive.MouseUp(top, 23, 40);
  EXPECT_EQ(f->Take(), (Log{"S.Change", "S.Change", "S.Done"}));
  // Offsets: the top row (last entry) moves by round(255 * 512 / 256) - 256,
  // the bottom row (entry 0) not at all.
  s.SetOutSize(512, 300);
  std::vector<int32_t> arr;
  s.GetPolyArr(arr);
  EXPECT_EQ(arr[299], 254);
  EXPECT_EQ(arr[0], 0);
  for (size_t j = 1; j < 300; ++j) EXPECT_GE(arr[j], arr[j - 1]) << j;
  // One row: the single knot is the top end point.
  s.SetOutSize(512, 1);
  s.GetPolyArr(arr);
  EXPECT_EQ(arr, (std::vector<int32_t>{254, 0, 0}));
  // A press inside adds a point; a right-button release on it deletes it.
  drive.MouseDown(s.picPoly, 60, 100);
  EXPECT_EQ(f->Take(), (Log{"S.Change"}));
  EXPECT_EQ(s.Curve().PointX, (std::vector<int32_t>{255, 128, 58}));
  drive.MouseMove(s.picPoly, 70, 100);
  drive.MouseUp(s.picPoly, 70, 100);
  EXPECT_EQ(s.Curve().PointX[2], 68);
  EXPECT_EQ(f->Take(), (Log{"S.Change", "S.Change", "S.Done"}));
  drive.Click(s.imgMove(2), 2, 2, 1);
  EXPECT_EQ(s.Curve().PointX.size(), 2u);
  EXPECT_EQ(s.Curve().SelIndex, 0);
  EXPECT_EQ(f->Take(), (Log{"S.Change", "S.Done"}));
  // On the margin: nothing.
  drive.MouseDown(s.picPoly, 1, 100);
  EXPECT_EQ(f->Take(), Log{});
  drive.MouseUp(s.picPoly, 1, 100);
  f->Take();
  s.IniAdjustArr();
  EXPECT_EQ(f->Take(), (Log{"S.Change", "S.Done"}));
  EXPECT_EQ(s.Curve().PointX, (std::vector<int32_t>{128, 128}));
}

}  // namespace
}  // namespace rttest
