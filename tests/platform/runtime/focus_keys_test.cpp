// The keyboard in a form: the first focus, Tab and Shift+Tab through user
// controls' constituents and into containers (a caption-bar user control
// that takes the form's controls in among them), Enter and Esc for the
// default and cancel buttons, and properties set before the form's first
// load.
#include "platform/runtime/builtin.h"
#include "tests/platform/runtime/runtime_fixture.h"

namespace rttest {
namespace {

// Two constituents that take the focus: a text box and a button.
class Pair : public UserControl {
 public:
  TextBox txt;
  CommandButton cmd;
  Pair() {
    ScaleMode(3);
    Layout({
        Row("txt", txt, px(0, 0, 60, 20), R"(Text = "内")"),
        Row("cmd", cmd, px(64, 0, 40, 20), R"(Caption = "…")"),
    });
  }
  // A property of the control reached through a constituent.
  std::string Value() const { return txt.Text(); }
  void Value(const std::string& v) { txt.Text(v); }
};

// A container with nothing of its own that takes the focus (as a caption
// bar that takes the form's controls in).
class Bar : public UserControl {
 public:
  Bar() {
    ScaleMode(3);
    ControlContainer(true);
  }
};

class Dialog : public Form {
 public:
  Bar bar;
  rt::Label lblName;
  TextBox txtName;
  Pair pair;
  PictureBox picGroup;
  TextBox txtInner;
  TextBox txtHidden;
  CommandButton cmdOK, cmdCancel;
  Log clicks;
  Dialog() : Form("frmDialog", R"(ScaleMode = 3  BorderStyle = 0  Caption = "设计")") {
    Layout(px(320, 200), {
        Row("bar", bar, px(0, 0, 320, 200), ""),
        Row("lblName", lblName, px(8, 10), R"(Caption = "名称")").In(bar),
        Row("txtName", txtName, px(60, 8, 100, 20), R"(Text = "设计")").In(bar),
        Row("pair", pair, px(8, 40, 120, 24), R"(Tag = "设计")").In(bar),
        Row("picGroup", picGroup, px(8, 70, 200, 40), "TabStop = False").In(bar),
        Row("txtInner", txtInner, px(4, 4, 100, 20), "").In(picGroup),
        Row("txtHidden", txtHidden, px(8, 120, 100, 20), "Visible = False").In(bar),
        Row("cmdOK", cmdOK, px(160, 160, 70, 24), R"(Caption = "确定"  Default = True)").In(bar),
        Row("cmdCancel", cmdCancel, px(240, 160, 70, 24), R"(Caption = "取消"  Cancel = True)").In(bar),
    });
    cmdOK.Events.Click = [this] { clicks.push_back("OK"); };
    cmdCancel.Events.Click = [this] { clicks.push_back("Cancel"); };
    pair.cmd.Events.Click = [this] { clicks.push_back("pair"); };
  }
};

TEST_F(RuntimeTest, FirstFocusAndTabOrderGoThroughConstituentsAndContainers) {
  Dialog f;
  f.Show();
  test::Pump();
  // The caption bar holds everything and takes no focus itself.
  EXPECT_EQ(GetFocus(), f.txtName.hWnd());
  const std::vector<HWND> order = {f.txtName.hWnd(), f.pair.txt.hWnd(), f.pair.cmd.hWnd(), f.txtInner.hWnd(),
                                   f.cmdOK.hWnd(),   f.cmdCancel.hWnd()};
  std::vector<Control*> stops = f.TabStops();
  ASSERT_EQ(stops.size(), order.size());
  for (size_t i = 0; i < order.size(); ++i) EXPECT_EQ(stops[i]->hWnd(), order[i]) << i;
  // Tab walks the order round; Shift+Tab walks it back.
  for (size_t i = 1; i <= order.size(); ++i) {
    test::KeyPress(VK_TAB);
    EXPECT_EQ(GetFocus(), order[i % order.size()]) << "Tab " << i;
  }
  test::KeyDown(VK_SHIFT);
  for (size_t i = 1; i <= order.size(); ++i) {
    test::KeyPress(VK_TAB);
    EXPECT_EQ(GetFocus(), order[(order.size() - i) % order.size()]) << "Shift+Tab " << i;
  }
  test::KeyUp(VK_SHIFT);
  // A click on the bar leaves the focus where it was; typing goes on there.
  test::Click(f.txtName.hWnd(), 5, 5);
  test::Click(f.bar.hWnd(), 300, 100);
  EXPECT_EQ(GetFocus(), f.txtName.hWnd());
  test::KeyPress(VK_TAB);
  EXPECT_EQ(GetFocus(), f.pair.txt.hWnd());
  test::Type("42");
  EXPECT_EQ(f.pair.Value(), "42");  // the tab selected the text: typing replaced it
  // SetFocus on a user control with constituents gives the focus to the first one.
  f.txtName.SetFocus();
  f.pair.SetFocus();
  EXPECT_EQ(GetFocus(), f.pair.txt.hWnd());
  // A disabled control drops out of the order.
  f.cmdOK.Enabled(false);
  f.txtInner.SetFocus();
  test::KeyPress(VK_TAB);
  EXPECT_EQ(GetFocus(), f.cmdCancel.hWnd());
}

TEST_F(RuntimeTest, EnterAndEscReachTheDefaultAndCancelButtonsFromAnyControl) {
  Dialog f;
  f.Show();
  test::Pump();
  const struct {
    HWND focus;
    int key;
    const char* click;
  } cases[] = {
      {f.txtName.hWnd(), VK_RETURN, "OK"},     {f.txtName.hWnd(), VK_ESCAPE, "Cancel"},
      {f.pair.txt.hWnd(), VK_RETURN, "OK"},    {f.txtInner.hWnd(), VK_ESCAPE, "Cancel"},
      {f.pair.cmd.hWnd(), VK_RETURN, "pair"},  // a focused button clicks itself
      {f.pair.cmd.hWnd(), VK_SPACE, "pair"},   {f.cmdCancel.hWnd(), VK_RETURN, "Cancel"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.click);
    plat::SetFocus(c.focus);
    f.clicks.clear();
    test::KeyPress(c.key);
    EXPECT_EQ(f.clicks, (Log{c.click}));
  }
}

TEST_F(RuntimeTest, PropertiesSetBeforeTheFirstLoadLoadTheFormAndStay) {
  Dialog f;
  // Every kind the openers set: the form's caption, a built-in control's
  // text, a label, a user control's property through its constituent and
  // an extender property of the user control.
  f.Caption("新建图像");
  f.txtName.Text("图一");
  f.lblName.Caption("名字");
  f.pair.Value("99");
  f.pair.Tag("标记");
  f.cmdOK.Enabled(false);
  EXPECT_TRUE(f.IsLoaded());  // the first use loaded it
  f.Show();
  test::Pump();
  std::string title;
  GetWindowText(f.hWnd(), &title, 100);
  EXPECT_EQ(title, "新建图像");
  EXPECT_EQ(f.Caption(), "新建图像");
  EXPECT_EQ(f.txtName.Text(), "图一");
  std::string shown;
  GetWindowText(f.txtName.hWnd(), &shown, 100);
  EXPECT_EQ(shown, "图一");
  EXPECT_EQ(f.lblName.Caption(), "名字");
  EXPECT_EQ(f.pair.Value(), "99");
  EXPECT_EQ(f.pair.Tag(), "标记");
  EXPECT_FALSE(f.cmdOK.Enabled());
  EXPECT_FALSE(IsWindowEnabled(f.cmdOK.hWnd()));
  // Read before the first load, a property gives the design value.
  Dialog g;
  EXPECT_EQ(g.txtName.Text(), "设计");
  EXPECT_EQ(g.pair.Tag(), "设计");
  Dialog h;
  EXPECT_EQ(h.Caption(), "设计");
}

}  // namespace
}  // namespace rttest
