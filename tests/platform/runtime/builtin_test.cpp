// The controls over the built-in classes: text box, buttons, lists and
// scroll bars, with their events and the errors of bad arguments.
#include "platform/runtime/builtin.h"
#include "tests/platform/runtime/runtime_fixture.h"
#include "tests/support/base/error_of.h"

namespace rttest {
namespace {

using testsupport::ErrorOf;

// A form with one control of each kind under test, plus three option buttons and two command
// buttons. Each event handler appends a line to log with the value read inside the event, so tests
// can check both the order of events and the state at that moment.
class BuiltinForm : public Form {
 public:
  TextBox txtName;
  CheckBox chkShow;
  OptionButton optA, optB, optC;
  CommandButton cmdOK, cmdCancel;
  ListBox lstItems;
  ComboBox cmbMode;
  HScrollBar hsbLevel;
  VScrollBar vsbReverse;
  Log log;
  BuiltinForm() : Form("frmBuiltin", "ScaleMode = 3  BorderStyle = 0") {
    // Sizes and positions are in pixels. Each Row gives a control its name, rectangle and design
    // properties; vsbReverse has Min above Max, which the scroll bar test relies on.
    Layout(px(400, 300), {
        Row("txtName", txtName, px(10, 10, 120, 21), R"(Text = "名字"  MaxLength = 6)"),
        Row("chkShow", chkShow, px(10, 40, 120, 17), R"x(Caption = "显示(&S)"  Value = 1)x"),
        Row("optA", optA, px(10, 60, 80, 17), R"(Caption = "A"  Value = True)"),
        Row("optB", optB, px(10, 80, 80, 17), R"(Caption = "B")"),
        Row("optC", optC, px(10, 100, 80, 17), R"(Caption = "C")"),
        Row("cmdOK", cmdOK, px(300, 260, 75, 25), R"(Caption = "确定"  Default = True)"),
        Row("cmdCancel", cmdCancel, px(220, 260, 75, 25), R"(Caption = "取消"  Cancel = True)"),
        Row("lstItems", lstItems, px(150, 10, 120, 80), ""),
        Row("cmbMode", cmbMode, px(150, 100, 120, 21), "Style = 2"),
        Row("hsbLevel", hsbLevel, px(10, 130, 200, 17), "Min = 0  Max = 100  SmallChange = 1  LargeChange = 10"),
        Row("vsbReverse", vsbReverse, px(290, 10, 17, 120), "Min = 10  Max = -10"),
    });
    // Each handler reads the control while the event runs, so the log shows the value after the
    // change.
    txtName.Events.Change = [this] { log.push_back("txt.Change " + txtName.Text()); };
    chkShow.Events.Click = [this] { log.push_back("chk.Click " + std::to_string(chkShow.Value())); };
    optA.Events.Click = [this] { log.push_back("optA.Click"); };
    optB.Events.Click = [this] { log.push_back("optB.Click"); };
    optC.Events.Click = [this] { log.push_back("optC.Click"); };
    cmdOK.Events.Click = [this] { log.push_back("OK"); };
    cmdCancel.Events.Click = [this] { log.push_back("Cancel"); };
    lstItems.Events.Click = [this] { log.push_back("lst.Click " + std::to_string(lstItems.ListIndex())); };
    cmbMode.Events.Click = [this] { log.push_back("cmb.Click " + std::to_string(cmbMode.ListIndex())); };
    hsbLevel.Events.Change = [this] { log.push_back("hsb.Change " + std::to_string(hsbLevel.Value())); };
    vsbReverse.Events.Change = [this] { log.push_back("vsb.Change " + std::to_string(vsbReverse.Value())); };
  }
};

// Each control is a real window whose class name, read with GetClassName, is the built-in one.
TEST_F(RuntimeTest, BuiltinControlsAreWindowsOfTheBuiltinClasses) {
  BuiltinForm f;
  f.Show();
  test::Pump();
  std::string cls(32, '\0');
  auto classOf = [&](HWND h) {
    char buf[32] = {};
    GetClassName(h, buf, 32);
    return std::string(buf);
  };
  EXPECT_EQ(classOf(f.txtName.hWnd()), "Edit");
  EXPECT_EQ(classOf(f.chkShow.hWnd()), "Button");
  EXPECT_EQ(classOf(f.lstItems.hWnd()), "ListBox");
  EXPECT_EQ(classOf(f.cmbMode.hWnd()), "ComboBox");
  EXPECT_EQ(classOf(f.hsbLevel.hWnd()), "ScrollBar");
  EXPECT_EQ(f.txtName.Text(), "名字");
}

TEST_F(RuntimeTest, TextBoxChangeSelectionAndLimit) {
  BuiltinForm f;
  f.Show();
  test::Pump();
  f.log.clear();
  // Setting Text from code raises Change once, with the new text already in place.
  f.txtName.Text("abc中文");
  EXPECT_EQ(f.log, Log{"txt.Change abc中文"});
  // SelStart and SelLength count characters, not bytes: starting at 2 with length 2 in abc中文
  // selects c中.
  f.txtName.SelStart(2);
  f.txtName.SelLength(2);
  EXPECT_EQ(f.txtName.SelStart(), 2);
  EXPECT_EQ(f.txtName.SelLength(), 2);
  EXPECT_EQ(f.txtName.SelText(), "c中");
  f.txtName.SelStart(99);  // beyond the end: to the end
  // abc中文 has 5 characters, so 99 is cut to 5; a negative start raises error 380.
  EXPECT_EQ(f.txtName.SelStart(), 5);
  EXPECT_EQ(ErrorOf([&] { f.txtName.SelStart(-1); }), 380);
  // MaxLength 6 GBK bytes limits typing, not Text set by code.
  f.txtName.Text("");
  f.txtName.SetFocus();
  // Eight characters are typed and six are kept.
  test::Type("abcdefgh");
  EXPECT_EQ(f.txtName.Text(), "abcdef");
}

TEST_F(RuntimeTest, CheckAndOptionButtonsRaiseClickAfterTheirValueChanges) {
  BuiltinForm f;
  f.Show();
  test::Pump();
  f.log.clear();
  RECT r = f.chkShow.PixelRect();
  // The click toggles the design Value from 1 to 0, and Click fires after the change, so the log
  // shows 0.
  test::Click(f.chkShow.hWnd(), 5, (r.bottom - r.top) / 2);
  EXPECT_EQ(f.chkShow.Value(), 0);
  f.chkShow.Value(0);  // the value it has: nothing
  // Setting 2 from code also raises Click.
  f.chkShow.Value(2);
  test::Click(f.chkShow.hWnd(), 5, 8);  // 2 -> 0
  EXPECT_EQ(f.log, (Log{"chk.Click 0", "chk.Click 2", "chk.Click 0"}));
  // Values above 2 raise 380.
  EXPECT_EQ(ErrorOf([&] { f.chkShow.Value(3); }), 380);
  f.log.clear();
  // Selecting optC clears optA without any event on optA; only the button that becomes selected
  // raises Click.
  f.optC.Value(true);
  EXPECT_FALSE(f.optA.Value());
  f.optC.Value(true);  // already selected: nothing
  test::Click(f.optB.hWnd(), 5, 8);
  EXPECT_TRUE(f.optB.Value());
  EXPECT_FALSE(f.optC.Value());
  EXPECT_EQ(f.log, (Log{"optC.Click", "optB.Click"}));
}

TEST_F(RuntimeTest, EnterAndEscClickTheDefaultAndCancelButtons) {
  BuiltinForm f;
  f.Show();
  test::Pump();
  f.txtName.SetFocus();
  f.log.clear();
  // With focus in the text box, Enter clicks the Default button and Esc clicks the Cancel button;
  // setting Value to true on a command button raises its Click as well.
  test::KeyPress(VK_RETURN);
  test::KeyPress(VK_ESCAPE);
  f.cmdCancel.Value(true);
  EXPECT_EQ(f.log, (Log{"OK", "Cancel", "Cancel"}));
}

TEST_F(RuntimeTest, ListAndComboItemsSelectionAndErrors) {
  BuiltinForm f;
  f.Show();
  test::Pump();
  f.log.clear();
  f.lstItems.AddItem("一");
  f.lstItems.AddItem("三");
  // Inserting at index 1 places 二 between the other two items, and NewIndex reports 1.
  f.lstItems.AddItem("二", 1);
  EXPECT_EQ(f.lstItems.NewIndex(), 1);
  EXPECT_EQ(f.lstItems.ListCount(), 3);
  EXPECT_EQ(f.lstItems.List(1), "二");
  // An index past the end reads as an empty string rather than raising an error.
  EXPECT_EQ(f.lstItems.List(7), "");
  f.lstItems.ItemData(2, 33);
  EXPECT_EQ(f.lstItems.ItemData(2), 33);
  // With 3 items, index 3 is out of range: ItemData and Selected raise 381, while AddItem and
  // RemoveItem raise 5.
  EXPECT_EQ(ErrorOf([&] { f.lstItems.ItemData(3); }), 381);
  EXPECT_EQ(ErrorOf([&] { f.lstItems.Selected(-1); }), 381);
  EXPECT_EQ(ErrorOf([&] { f.lstItems.AddItem("x", 9); }), 5);
  EXPECT_EQ(ErrorOf([&] { f.lstItems.RemoveItem(3); }), 5);
  // Setting ListIndex raises Click with the new index.
  f.lstItems.ListIndex(2);
  EXPECT_TRUE(f.lstItems.Selected(2));
  for (const char* t : {"RGB", "红", "绿"}) f.cmbMode.AddItem(t);
  f.cmbMode.ListIndex(1);
  f.cmbMode.ListIndex(1);  // the current item again: Click again
  f.cmbMode.ListIndex(-1);  // nothing
  // Text on a Style 2 combo selects the matching item (here index 2) and raises Click. Text not in
  // the list raises 383, and an index past the end raises 380.
  f.cmbMode.Text("绿");
  EXPECT_EQ(f.cmbMode.Text(), "绿");
  EXPECT_EQ(ErrorOf([&] { f.cmbMode.Text("蓝"); }), 383);
  EXPECT_EQ(ErrorOf([&] { f.cmbMode.ListIndex(3); }), 380);
  EXPECT_EQ(f.log, (Log{"lst.Click 2", "cmb.Click 1", "cmb.Click 1", "cmb.Click 2"}));
}

TEST_F(RuntimeTest, ScrollBarsStepClampAndRaiseChange) {
  BuiltinForm f;
  f.Show();
  test::Pump();
  f.log.clear();
  // Scroll messages go to the form with the bar's window in lParam, and the bar's Value follows
  // them. From 0: line down adds 1 (1), page down adds 10 (11), bottom goes to Max (100), and a
  // further page down stays at 100 without raising Change.
  SendMessage(f.hWnd(), WM_HSCROLL, SB_LINEDOWN, static_cast<LPARAM>(f.hsbLevel.hWnd().v));
  SendMessage(f.hWnd(), WM_HSCROLL, SB_PAGEDOWN, static_cast<LPARAM>(f.hsbLevel.hWnd().v));
  SendMessage(f.hWnd(), WM_HSCROLL, SB_BOTTOM, static_cast<LPARAM>(f.hsbLevel.hWnd().v));
  SendMessage(f.hWnd(), WM_HSCROLL, SB_PAGEDOWN, static_cast<LPARAM>(f.hsbLevel.hWnd().v));  // clamped: no change
  f.hsbLevel.Value(100);  // same value: nothing
  EXPECT_EQ(f.log, (Log{"hsb.Change 1", "hsb.Change 11", "hsb.Change 100"}));
  // A Value outside Min..Max and a SmallChange of 0 both raise 380.
  EXPECT_EQ(ErrorOf([&] { f.hsbLevel.Value(101); }), 380);
  EXPECT_EQ(ErrorOf([&] { f.hsbLevel.SmallChange(0); }), 380);
  // Min above Max: the top stands for Min, so the down arrow lowers Value.
  f.log.clear();
  // Min 10 is at the top and Max -10 at the bottom: line down from 5 gives 4, and SB_TOP goes to
  // Min, 10.
  f.vsbReverse.Value(5);
  SendMessage(f.hWnd(), WM_VSCROLL, SB_LINEDOWN, static_cast<LPARAM>(f.vsbReverse.hWnd().v));
  SendMessage(f.hWnd(), WM_VSCROLL, SB_TOP, static_cast<LPARAM>(f.vsbReverse.hWnd().v));
  EXPECT_EQ(f.log, (Log{"vsb.Change 5", "vsb.Change 4", "vsb.Change 10"}));
  f.log.clear();
  f.hsbLevel.Max(50);  // moves Value into the range
  EXPECT_EQ(f.hsbLevel.Value(), 50);
  EXPECT_EQ(f.log, Log{"hsb.Change 50"});
}


// A form with two controls that carry ToolTipText: a picture box and a label.
class TipForm : public Form {
 public:
  PictureBox pic;
  rt::Label lbl;
  TipForm() : Form("frmTips", "ScaleMode = 3  BorderStyle = 0") {
    Layout(px(200, 100), {
        Row("pic", pic, px(0, 0, 50, 50), R"(ToolTipText = "图片框")"),
        Row("lbl", lbl, px(100, 0, 60, 20), R"(Caption = "标签"  ToolTipText = "标签提示")"),
    });
  }
};

// Each form has one tooltip window with one tool per control whose ToolTipText is not empty.
// Clearing the text removes the tool, setting it again adds it back, and unloading the form
// destroys the window.
TEST_F(RuntimeTest, ToolTipsGoThroughOneTooltipWindowPerForm) {
  TipForm f;
  f.Show();
  test::Pump();
  HWND tip = f.ToolTipWindow();
  ASSERT_TRUE(IsWindow(tip));
  EXPECT_EQ(SendMessage(tip, TTM_GETTOOLCOUNT, 0, 0), 2);
  f.pic.ToolTipText("");
  EXPECT_EQ(SendMessage(tip, TTM_GETTOOLCOUNT, 0, 0), 1);
  f.pic.ToolTipText("新提示");
  EXPECT_EQ(SendMessage(tip, TTM_GETTOOLCOUNT, 0, 0), 2);
  // Hovering over the label and advancing the test clock by 600 ms shows the tip.
  test::MouseMove(f.hWnd(), 110, 5);  // over the label
  test::AdvanceClock(600);
  EXPECT_TRUE(IsWindowVisible(tip));
  Unload(f);
  EXPECT_FALSE(IsWindow(tip));
}

}  // namespace
}  // namespace rttest
