// The menu dispatch of the main window: every item of the dispatched menus
// has a row in the dispatch table; the colour, selection and character-art
// rows (the image and filter rows run in menu_dispatch_*_test.cpp); the
// channel codes of the colour commands against hand-computed pixels.
#include <algorithm>
#include <map>
#include <set>
#include <typeinfo>

#include "Controls/shared/MdlMain.h"
#include "app/frmColor256.h"
#include "app/frmColorTable.h"
#include "canvas/frmSelection.h"
#include "dialogs/adjust/frmColorAdjust.h"
#include "dialogs/adjust/frmContrast.h"
#include "dialogs/adjust/frmGamma.h"
#include "platform/comdlg/comdlg.h"
#include "tests/app/menu_dispatch_table.h"
#include "text/art/frmStringPic.h"

using namespace plat;
using namespace plat::rt;

namespace mwtest {
namespace {

using namespace dispatch;

// Every item under the dispatched menus has a row, and every row runs in one
// of the slices.
TEST_F(DispatchTest, EveryItemHasARowAndEveryRowASlice) {
  std::set<std::string> rows;
  for (const Case& c : kCases) rows.insert(Key(c.menu, c.index));
  for (const char* top : kTops) {
    for (Control* c : f->Controls()) {
      if (c->Kind() != ControlKind::Menu) continue;
      auto* m = static_cast<Menu*>(c);
      if (!m->Items().empty() || !m->ParentMenu() || !Under(m, top)) continue;
      const std::string key = Key(m->Name(), m->IsArrayElement() ? m->Index() : -1);
      if (!kLeftOut.count(key) && (m->IsArrayElement() || m->Caption() != "-")) {
        EXPECT_TRUE(rows.count(key)) << key << " has no row";
      }
    }
  }
  for (const Case& c : kCases) {
    int slices = 0;
    for (const auto& slice : kSlices) slices += InSlice(&Item(c.menu, c.index), slice);
    EXPECT_EQ(slices, 1) << Key(c.menu, c.index);
  }
}

TEST_F(DispatchTest, ColourSelectionAndCharacterArtRows) { RunRows(kSlices[1]); }

// The colour commands' channel codes, from one pixel (R 200, G 100, B 40):
// removing sets channels to 0, inverting gives 255 - value, the exchanges and
// rotations move channels, the complement is max + min - value (240 - value).
TEST_F(DispatchTest, ColourCommandsActOnTheChannelsTheirCaptionsName) {
  struct Row {
    const char* menu;
    int16_t index;
    uint32_t want;
  };
  const Row rows[] = {
      {"mnuColorRemove", 0, 0x006428},  // 去除红色
      {"mnuColorRemove", 1, 0xC80028},  // 去除绿色
      {"mnuColorRemove", 2, 0xC86400},  // 去除蓝色
      {"mnuColorRemove", 4, 0xC80000},  // 保留红色
      {"mnuColorRemove", 5, 0x006400},  // 保留绿色
      {"mnuColorRemove", 6, 0x000028},  // 保留蓝色
      {"mnuColorRotate", 0, 0xC82864},  // 绿色 ←→ 蓝色
      {"mnuColorRotate", 1, 0x2864C8},  // 红色 ←→ 蓝色
      {"mnuColorRotate", 2, 0x64C828},  // 红色 ←→ 绿色
      {"mnuColorRotate", 4, 0x28C864},  // RGB to BRG: old blue, red, green
      {"mnuColorRotate", 5, 0x6428C8},  // RGB to GBR: old green, blue, red
      {"mnuColorInvert", 0, 0x379BD7},  // 全部反转
      {"mnuColorInvert", 2, 0x376428},  // 反转红色
      {"mnuColorInvert", 3, 0xC864D7},  // 反转蓝色
      {"mnuColorInvert", 4, 0xC89B28},  // 反转绿色
      {"mnuColorInvert", 6, 0xC89BD7},  // 固定红色
      {"mnuColorInvert", 7, 0x379B28},  // 固定蓝色
      {"mnuColorInvert", 8, 0x3764D7},  // 固定绿色
      {"mnuColorComplementary", 120, 0x288CC8},  // 补色
  };
  OpenDocument(8, 6, 24, 0xC86428);
  for (const Row& r : rows) {
    SCOPED_TRACE(Key(r.menu, r.index));
    const std::vector<uint8_t> before = Bytes();
    Select(2, 1, 5, 3);
    Click(Item(r.menu, r.index));
    EXPECT_EQ(Pixel(Document(), 3, 2), r.want);
    EXPECT_EQ(Pixel(Document(), 0, 0), 0xC86428u);
    f->Undo();
    ASSERT_EQ(Bytes(), before);
  }
}

// Fixed rotations work on the whole image whatever the selection, fill the
// uncovered corners with the background colour and leave the selection
// dropped, so the next command works on the whole image, whatever
// DialogAccepted held before.
TEST_F(DispatchTest, FixedRotationsCoverTheWholeImageAfterwards) {
  struct Row {
    int16_t index;
    int w, h;  // expected size of a 40 x 30 image (45°: (40 + 30) / √2 = 49.5)
  };
  const Row rows[] = {{2, 49, 49}, {3, 30, 40}, {4, 49, 49}, {6, 49, 49}, {7, 30, 40}, {8, 49, 49}, {10, 40, 30}};
  for (bool accepted : {false, true}) {
    for (const Row& r : rows) {
      SCOPED_TRACE(std::to_string(r.index) + (accepted ? " accepted" : ""));
      OpenDocument(40, 30);
      f->picColor(1).Color(0x00FF00);  // green background
      Select(5, 5, 9, 9);
      MdlMain::DialogAccepted = accepted;
      Click(Item("mnuImageRotate", r.index));
      const cDIB& d = Document();
      EXPECT_NEAR(d.Width(), r.w, 1);
      EXPECT_NEAR(d.Height(), r.h, 1);
      if (r.w != 30 && r.w != 40) {
        EXPECT_EQ(Pixel(d, 0, 0), 0x00FF00u) << "corner in the background colour";
      }
      // 全部反转 now reaches both far corners.
      const uint32_t a = Pixel(d, 0, 0), b = Pixel(d, d.Width() - 1, d.Height() - 1);
      Click(Item("mnuColorInvert", 0));
      EXPECT_EQ(Pixel(Document(), 0, 0), a ^ 0xFFFFFFu);
      EXPECT_EQ(Pixel(Document(), d.Width() - 1, d.Height() - 1), b ^ 0xFFFFFFu);
    }
  }
}

// "取消选区" drops the selection; "清除选区" fills it with the background
// colour (24-bit) or makes it transparent (32-bit).
TEST_F(DispatchTest, SelectionCommands) {
  OpenDocument(20, 10);
  f->picColor(1).Color(0x0000FF);  // red background (0x00BBGGRR)
  Select(2, 2, 5, 5);
  Click(Item("mnuSelection", 2));
  EXPECT_EQ(Pixel(Document(), 3, 3), 0xFF0000u);
  EXPECT_NE(Pixel(Document(), 6, 3), 0xFF0000u);
  Click(Item("mnuSelection", 1));
  EXPECT_EQ(f->lblPos(0).Caption(), "左：");
  Click(Item("mnuColorInvert", 0));
  // (117, 86, 148) inverted: the whole image again.
  EXPECT_EQ(Pixel(Document(), 19, 9), 0x8AA96Bu);

  OpenDocument(20, 10, 32);
  Select(2, 2, 5, 5);
  Click(Item("mnuSelection", 2));
  const PixelRows rows = Document().Rows();
  EXPECT_EQ(rows.PicRow(3)[3 * 4 + 3], 0) << "alpha of a cleared pixel";
  EXPECT_EQ(rows.PicRow(3)[7 * 4 + 3], 255);
}

// The tint commands' colour dialog starts from the foreground colour; the
// chosen colour is used once and not written back; Cancel changes nothing.
TEST_F(DispatchTest, TintColourStartsFromTheForegroundColour) {
  OpenDocument(20, 10);
  f->picColor(0).Color(RGB(10, 20, 30));
  for (int16_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    std::string red, green, blue;
    test::WhenDialogOpens([&](HWND dlg) {
      red = GetWindowText(GetDlgItem(dlg, COLOR_RED));
      green = GetWindowText(GetDlgItem(dlg, COLOR_GREEN));
      blue = GetWindowText(GetDlgItem(dlg, COLOR_BLUE));
      SetDlgItemText(dlg, COLOR_RED, "200");
      SendMessage(GetDlgItem(dlg, IDOK), BM_CLICK, 0, 0);
    });
    const int32_t undo = f->m_UndoPos;
    Click(Item("mnuColorChange", i));
    EXPECT_EQ(red + "," + green + "," + blue, "10,20,30");
    EXPECT_EQ(f->m_UndoPos, undo + 1);
    EXPECT_EQ(f->picColor(0).Color(), RGB(10, 20, 30));
  }
}

// The character-art size check in 64 bits: n = (W + 1) x H x 2.
TEST_F(DispatchTest, CharacterArtSizeCheck) {
  struct Row {
    int w, h, want;
  };
  const Row rows[] = {{90, 90, 0},   {127, 127, 1}, {128, 128, 2}, {1, 4096, 1},
                      {1, 8192, 2},  {65536, 65536, 2}, {2147483647, 2, 2}};
  for (const Row& r : rows)
    EXPECT_EQ(frmMain::TextImageSizeClass(r.w, r.h), r.want) << r.w << " x " << r.h;

  // Through the menu: the error box ends the command; the question's No too.
  formtest::BoxSeen seen;
  OpenDocument(128, 128);
  drive.AnswerBox(IDOK, &seen);
  Click(Item("mnuTextImage", 0));
  EXPECT_EQ(seen.text, "图像太大，不能转成字符画。");
  OpenDocument(127, 127);
  drive.AnswerBox(IDNO, &seen);
  Click(Item("mnuTextImage", 0));
  EXPECT_EQ(seen.text, "图像偏大，转成字符画效果不是最佳，是否继续？");
  EXPECT_EQ(seen.title, MdlMain::AppTitle);
  // Yes opens the window on the whole picture: 127 rows of 2 x 127 characters.
  size_t lines = 0, first = 0;
  drive.AnswerBox(IDYES).When<frmStringPic>([&](frmStringPic& w) {
    const std::string t = w.txtMain.Text();
    lines = static_cast<size_t>(std::count(t.begin(), t.end(), '\n')) + 1;
    first = t.find("\r\n");
    drive.Click(w.cmdCancel);
  });
  Click(Item("mnuTextImage", 0));
  EXPECT_EQ(lines, 127u);
  EXPECT_EQ(first, 254u);
}

}  // namespace
}  // namespace mwtest
