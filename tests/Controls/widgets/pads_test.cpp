// The two position pads on a form: arrows following the chosen cell, the
// option group, clicks with either button, PadIndex from code, fixed sizes.
#include <array>
#include <vector>

#include "Controls/widgets/NinePad.h"
#include "Controls/widgets/TextNinePad.h"
#include "platform/backend/test_input.h"
#include "tests/platform/runtime/runtime_fixture.h"

namespace {

using namespace plat;
using namespace plat::rt;

class frmPads : public Form {
 public:
  NinePad pad;
  TextNinePad text;
  std::vector<int16_t> padClicks, textClicks;
  frmPads() : Form("frmPads", "ScaleMode = 3  BorderStyle = 0") {
    Layout(px(300, 200), {
        Row("pad", pad, px(10, 10, 72, 72), ""),
        Row("text", text, px(100, 10, 74, 74), ""),
    });
    pad.Events.PadClick = [this](int16_t& Index) {
      padClicks.push_back(Index);
      Index = 7;  // not read back
    };
    text.Events.PadClick = [this](int16_t& Index) { textClicks.push_back(Index); };
  }
};

using Pads = rttest::RuntimeTest;

std::array<int32_t, 9> Arrows(const NinePad& p) {
  std::array<int32_t, 9> a{};
  for (int16_t k = 0; k < 9; ++k) a[static_cast<size_t>(k)] = p.CellArrow(k);
  return a;
}

// The cells whose option value is set.
std::vector<int16_t> Chosen(const ControlArray<QButtonXP>& cells) {
  std::vector<int16_t> v;
  for (int16_t k = 0; k < 9; ++k)
    if (cells(k).Value()) v.push_back(k);
  return v;
}

bool HasPicture(const QButtonXP& b) { return b.PicDIB().hDib() != HBITMAP{}; }

using A9 = std::array<int32_t, 9>;

TEST_F(Pads, PositionPadArrowsFollowTheChosenCell) {
  frmPads f;
  f.Show();
  plat::test::Pump();
  NinePad& p = f.pad;
  // new: arrows 1..8 on cells 1..8, the centre blank and chosen
  EXPECT_EQ(p.PadIndex(), 0);
  EXPECT_EQ(Arrows(p), (A9{0, 1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(Chosen(p.cmdD), std::vector<int16_t>{0});
  EXPECT_FALSE(HasPicture(p.cmdD(0)));
  for (int16_t k = 1; k < 9; ++k) {
    ASSERT_TRUE(HasPicture(p.cmdD(k))) << k;
    EXPECT_EQ(p.cmdD(k).PicDIB().Width(), 24);
  }
  // the top left cell: arrows down-right on the centre, right on the top
  // centre, down on the middle left; the far cells go blank
  HDC right = p.cmdD(4).hDC();
  ASSERT_NE(GetPixel(right, 15, 12), GetPixel(right, 4, 12));  // the arrow's shaft and head
  plat::test::Click(p.cmdD(1).hWnd(), 12, 12);
  EXPECT_EQ(GetPixel(right, 15, 12), GetPixel(right, 4, 12));  // blank at once
  EXPECT_EQ(p.PadIndex(), 1);
  EXPECT_EQ(Arrows(p), (A9{5, 0, 4, 0, 0, 0, 0, 0, 6}));
  EXPECT_EQ(f.padClicks, std::vector<int16_t>{1});
  EXPECT_EQ(Chosen(p.cmdD), std::vector<int16_t>{1});
  for (int16_t k : {1, 3, 4, 5, 6, 7}) EXPECT_FALSE(HasPicture(p.cmdD(k))) << k;
  for (int16_t k : {0, 2, 8}) EXPECT_TRUE(HasPicture(p.cmdD(k))) << k;
  // the chosen cell again: the same arrows, PadClick again
  plat::test::Click(p.cmdD(1).hWnd(), 12, 12);
  EXPECT_EQ(Arrows(p), (A9{5, 0, 4, 0, 0, 0, 0, 0, 6}));
  EXPECT_EQ(f.padClicks, (std::vector<int16_t>{1, 1}));
  // the right button moves PadIndex and the arrows, not the option group
  plat::test::Click(p.cmdD(5).hWnd(), 12, 12, 1);
  EXPECT_EQ(p.PadIndex(), 5);
  EXPECT_EQ(Arrows(p), (A9{1, 0, 0, 0, 2, 0, 8, 0, 0}));
  EXPECT_EQ(f.padClicks, (std::vector<int16_t>{1, 1, 5}));
  EXPECT_EQ(Chosen(p.cmdD), std::vector<int16_t>{1});
  // a press on a cell released away from it counts as that cell too, and
  // leaves the option group alone
  plat::test::MouseDown(p.cmdD(3).hWnd(), 12, 12);
  plat::test::MouseUp(p.cmdD(3).hWnd(), 60, 12);
  EXPECT_EQ(p.PadIndex(), 3);
  EXPECT_EQ(Arrows(p), (A9{7, 0, 8, 0, 6, 0, 0, 0, 0}));
  EXPECT_EQ(f.padClicks, (std::vector<int16_t>{1, 1, 5, 3}));
  EXPECT_EQ(Chosen(p.cmdD), std::vector<int16_t>{1});
  // from code: arrows follow, nothing raised, the group stays
  p.PadIndex(8);
  EXPECT_EQ(Arrows(p), (A9{4, 2, 3, 0, 0, 0, 5, 6, 0}));
  EXPECT_EQ(f.padClicks.size(), 4u);
  EXPECT_EQ(Chosen(p.cmdD), std::vector<int16_t>{1});
  // 9 names no cell: the arrows stay
  p.PadIndex(9);
  EXPECT_EQ(p.PadIndex(), 9);
  EXPECT_EQ(Arrows(p), (A9{4, 2, 3, 0, 0, 0, 5, 6, 0}));
  EXPECT_TRUE(HasPicture(p.cmdD(1)));
}

TEST_F(Pads, TextPadChoosesOneCell) {
  frmPads f;
  f.Show();
  plat::test::Pump();
  TextNinePad& t = f.text;
  EXPECT_EQ(t.PadIndex(), 0);
  EXPECT_EQ(Chosen(t.cmdD), std::vector<int16_t>{0});
  for (int16_t k = 0; k < 9; ++k) {
    ASSERT_TRUE(HasPicture(t.cmdD(k))) << k;  // the page with its lines
    EXPECT_EQ(t.cmdD(k).PicDIB().Width(), 15);
    EXPECT_EQ(t.cmdD(k).PicDIB().Height(), 13);
  }
  struct {
    int32_t set, reads;
  } cases[] = {{13, 4}, {9, 0}, {8, 8}, {22, 4}};
  for (auto c : cases) {
    t.PadIndex(c.set);
    EXPECT_EQ(t.PadIndex(), c.reads) << c.set;
    EXPECT_EQ(Chosen(t.cmdD), std::vector<int16_t>{static_cast<int16_t>(c.reads)}) << c.set;
  }
  // a negative remainder names no cell: the choice stays
  t.PadIndex(-10);
  EXPECT_EQ(t.PadIndex(), -1);
  EXPECT_EQ(Chosen(t.cmdD), std::vector<int16_t>{4});
  EXPECT_TRUE(f.textClicks.empty());
  plat::test::Click(t.cmdD(1).hWnd(), 12, 12);
  EXPECT_EQ(t.PadIndex(), 1);
  EXPECT_EQ(f.textClicks, std::vector<int16_t>{1});
  EXPECT_EQ(Chosen(t.cmdD), std::vector<int16_t>{1});
  plat::test::Click(t.cmdD(1).hWnd(), 12, 12);  // already chosen: nothing
  EXPECT_EQ(f.textClicks, std::vector<int16_t>{1});
}

TEST_F(Pads, SizesAreFixed) {
  frmPads f;
  f.Show();
  plat::test::Pump();
  f.pad.Move(10, 10, 150, 40);
  f.text.Move(100, 10, 20, 200);
  EXPECT_EQ(f.pad.Width(), 72.0f);
  EXPECT_EQ(f.pad.Height(), 72.0f);
  EXPECT_EQ(f.text.Width(), 74.0f);
  EXPECT_EQ(f.text.Height(), 74.0f);
  // the grey border around the text pad's cells
  EXPECT_EQ(GetPixel(f.text.hDC(), 0, 40), RGB(150, 150, 150));
  EXPECT_EQ(GetPixel(f.text.hDC(), 73, 73), RGB(150, 150, 150));
}

}  // namespace
