// Placement kept in step with the windows: an array element loaded at run
// time among a user control's constituents, a child moved through its window
// handle, a control moved to a container of other units, and a list item
// renamed in place.
#include "platform/runtime/builtin.h"
#include "tests/platform/runtime/runtime_fixture.h"
#include "tests/support/base/error_of.h"

namespace rttest {
namespace {

// A container control whose constituent array gets elements at run time.
class Strip : public UserControl {
 public:
  ControlArray<PictureBox> picCell;
  Strip() {
    ControlContainer(true);
    ScaleMode(3);
    Layout({Row("picCell", picCell, 0, px(4, 4, 20, 10), "Visible = False")});
  }
};

class PlaceForm : public Form {
 public:
  Strip strip;
  PictureBox picInside, picMoved;
  ListBox lst;
  PlaceForm() : Form("frmPlace", "ScaleMode = 3  BorderStyle = 0") {
    Layout(px(300, 200), {
        Row("strip", strip, px(100, 10, 150, 100), ""),
        Row("picInside", picInside, px(10, 20, 40, 30), "").In(strip),
        Row("picMoved", picMoved, px(5, 150, 30, 20), ""),
        Row("lst", lst, px(200, 120, 80, 60), ""),
    });
  }
};

}  // namespace

TEST_F(RuntimeTest, ConstituentArrayElementsLoadAndUnloadAtRunTime) {
  PlaceForm f;
  f.Show();
  test::Pump();
  f.strip.picCell.Load(3);
  PictureBox& c = f.strip.picCell(3);
  EXPECT_EQ(GetParent(c.hWnd()), f.strip.hWnd());  // inside the control, at the template's place
  EXPECT_EQ(c.Left(), 4);
  EXPECT_FALSE(c.Visible());
  EXPECT_EQ(c.Index(), 3);
  c.Move(30, 4, 20, 10);
  c.Visible(true);
  EXPECT_TRUE(IsWindowVisible(c.hWnd()));
  f.strip.picCell.Unload(3);
  EXPECT_EQ(f.strip.picCell.Count(), 1);
  f.strip.picCell.Load(4);
  f.Unload(1);  // the element goes with the control
  EXPECT_EQ(f.strip.picCell.Count(), 0);
  f.Show();
  test::Pump();
  EXPECT_EQ(f.strip.picCell.Count(), 1);
  f.strip.picCell.Load(4);
  EXPECT_EQ(f.strip.picCell.Count(), 2);
}

TEST_F(RuntimeTest, WindowMovesAndContainerChangesKeepThePlaceInStep) {
  PlaceForm f;
  f.Show();
  test::Pump();
  // Moved through its handle: Left, Top, Width and Height follow.
  MoveWindow(f.picMoved.hWnd(), 12, 140, 44, 25, TRUE);
  EXPECT_EQ(f.picMoved.Left(), 12);
  EXPECT_EQ(f.picMoved.Top(), 140);
  EXPECT_EQ(f.picMoved.Width(), 44);
  EXPECT_EQ(f.picMoved.Height(), 25);
  // From inside the control (twips) onto the form (pixels): the Left and Top
  // numbers stay, the size on screen stays.
  EXPECT_EQ(f.picInside.Left(), 150);  // 10 pixels in twips
  f.picInside.Control::Container(f);
  RECT r{};
  GetWindowRect(f.picInside.hWnd(), &r);
  EXPECT_EQ(r.right - r.left, 40);
  EXPECT_EQ(r.bottom - r.top, 30);
  EXPECT_EQ(f.picInside.Left(), 150);
  EXPECT_EQ(f.picInside.Width(), 40);
  // And back: the size still holds.
  f.picInside.Control::Container(f.strip);
  GetWindowRect(f.picInside.hWnd(), &r);
  EXPECT_EQ(r.right - r.left, 40);
  EXPECT_EQ(f.picInside.Width(), 600);
}

TEST_F(RuntimeTest, ListItemRenamedInPlaceKeepsDataAndSelection) {
  PlaceForm f;
  f.Show();
  test::Pump();
  for (const char* s : {"甲", "乙", "丙"}) f.lst.AddItem(s);
  f.lst.ItemData(0, 7);
  f.lst.ListIndex(2);
  int clicks = 0;
  f.lst.Events.Click = [&] { ++clicks; };
  f.lst.List(0, "新");
  EXPECT_EQ(f.lst.List(0), "新");
  EXPECT_EQ(f.lst.ItemData(0), 7);
  EXPECT_EQ(f.lst.ListIndex(), 2);
  EXPECT_EQ(f.lst.ListCount(), 3);
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(testsupport::ErrorOf([&] { f.lst.List(3, "x"); }), 381);
}

}  // namespace rttest
