// The displacement map dialog opened from the distortion menu: OK hides it
// and asks for the map in the open dialog with its preview panel, which
// starts in the document's folder; Cancel there changes nothing; the map
// displaces the selection's pixels by its red and green less 128 in percent
// of the two scales, stretched over the selection or tiled from its corner,
// wrapped around or stopped at the edge.
#include <gtest/gtest.h>

#include "dialogs/effects/geometry/frmSwap.h"
#include "platform/comdlg/comdlg.h"
#include "tests/dialogs/effects/geometry/geometry_fixture.h"

using namespace plat;
using namespace plat::rt;

namespace geotest {
namespace {

using SwapTest = GeometryTest;

// Writes a w x 1 map whose column k is (red[k], green 128, blue 0).
std::string WriteMap(const std::string& path, const std::vector<uint8_t>& red) {
  cDIB m;
  EXPECT_TRUE(m.Create(static_cast<int32_t>(red.size()), 1, 24));
  const PixelRows r = m.Rows();
  for (size_t k = 0; k < red.size(); ++k) {
    r.Row(0)[k * 3] = 0;
    r.Row(0)[k * 3 + 1] = 128;
    r.Row(0)[k * 3 + 2] = red[k];
  }
  EXPECT_TRUE(m.SaveBMP(path));
  return path;
}

TEST_F(SwapTest, TheMapDisplacesTheSelection) {
  // 8 x 4 document; map column 0 red 178 (+50), column 1 red 128 (0). Scale
  // 10 moves by 10 x 50 / 100 = 5 columns: pixel x takes the colour of x + 5.
  const std::string stripes = WriteMap(TempFile("map_stripes.bmp"), {178, 128});
  const std::string grey = WriteMap(TempFile("map_grey.bmp"), {128});
  struct Case {
    const char* what;
    std::string map;       // "" cancels the open dialog
    const char* scale;     // horizontal scale typed
    bool tile, edge;       // "拼贴", "重复边缘像素"
    std::function<int(int)> from;  // the column whose colour lands at x
  };
  // Wrapping folds a position past one edge back from the other: one step
  // past the right edge lands on the second column from the left (column 1).
  auto wrap = [](int v) { return v < 0 ? v % 8 + 7 : v > 7 ? (v - 7) % 8 : v; };
  const Case cases[] = {
      {"cancelled", "", "10", false, false, [](int x) { return x; }},
      {"grey 128", grey, "10", false, false, [](int x) { return x; }},
      {"scale 0", stripes, "0", false, false, [](int x) { return x; }},
      {"stretched, wrapped", stripes, "10", false, false, [&](int x) { return x < 4 ? wrap(x + 5) : x; }},
      {"negative scale", stripes, "-10", false, false, [&](int x) { return x < 4 ? wrap(x - 5) : x; }},
      {"tiled", stripes, "10", true, false, [&](int x) { return x % 2 == 0 ? wrap(x + 5) : x; }},
      {"edge pixels", stripes, "10", false, true, [](int x) { return x < 4 ? std::min(x + 5, 7) : x; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string doc = OpenDocument(8, 4, Ramp);
    const int32_t undo = f->m_UndoPos;
    std::string title;
    drive.When<frmSwap>([&](frmSwap& d) {
      EXPECT_EQ(d.QHead1.Caption(), "置换");
      EXPECT_EQ(d.txtScale(0).Text(), "10");
      EXPECT_EQ(d.txtScale(1).Text(), "10");
      EXPECT_TRUE(d.optStretchMode(0).Value());
      EXPECT_TRUE(d.optRepeatMode(0).Value());
      TypeInto(d.txtScale(0), c.scale);
      // The two groups are independent.
      if (c.tile) drive.Click(d.optStretchMode(1));
      if (c.edge) drive.Click(d.optRepeatMode(1));
      EXPECT_EQ(d.optStretchMode(0).Value(), !c.tile);
      EXPECT_EQ(d.optRepeatMode(0).Value(), !c.edge);
      drive.Click(d.cmdOK);
    });
    drive.WhenBox([&](HWND dlg) {
      plat::test::Pump();
      title = GetWindowText(dlg);
      if (c.map.empty()) {
        PostMessage(dlg, WM_COMMAND, IDCANCEL, 0);
      } else {
        // The name alone: the dialog starts in the document's folder.
        SetDlgItemText(dlg, edt1, c.map.substr(c.map.rfind('/') + 1).c_str());
        PostMessage(dlg, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
      }
    });
    Click(Item("mnuFilterTwist", 3));
    EXPECT_EQ(title, "请选择要打开的文件：");
    EXPECT_FALSE(Default<frmSwap>().IsLoaded());
    EXPECT_TRUE(f->Enabled());
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 8; ++x) EXPECT_EQ(Pixel(Doc(), x, y), Ramp(c.from(x), y)) << x << "," << y;
    // A map that moves nothing leaves the image as it was: no undo step.
    bool moved = false;
    for (int x = 0; x < 8; ++x) moved = moved || c.from(x) != x;
    EXPECT_EQ(f->m_UndoPos, undo + (moved ? 1 : 0));
  }
}

// Typed scales stay whole and inside -999..999; a second opening starts from
// the defaults again.
TEST_F(SwapTest, ScalesAndOptionsStartAfreshEachOpening) {
  OpenDocument(8, 4, Ramp);
  drive.When<frmSwap>([&](frmSwap& d) {
    // Set as a whole (typed, the point is refused and the 6 follows the 12).
    d.txtScale(0).Text("12.6");
    EXPECT_EQ(d.txtScale(0).Text(), "12");
    TypeInto(d.txtScale(1), "1500");
    drive.Tab();
    EXPECT_EQ(d.Scale(0), 12);
    EXPECT_EQ(d.Scale(1), 999);
    drive.Click(d.optStretchMode(1));
    drive.Click(d.optRepeatMode(1));
    drive.Esc();
  });
  Click(Item("mnuFilterTwist", 3));
  drive.When<frmSwap>([&](frmSwap& d) {
    EXPECT_EQ(d.txtScale(0).Text(), "10");
    EXPECT_EQ(d.txtScale(1).Text(), "10");
    EXPECT_TRUE(d.optStretchMode(0).Value());
    EXPECT_TRUE(d.optRepeatMode(0).Value());
    drive.Click(d.cmdCancel);
  });
  Click(Item("mnuFilterTwist", 3));
  EXPECT_TRUE(f->Enabled());
}

}  // namespace
}  // namespace geotest
