// The keyboard in a form: the first focus, Tab and Shift+Tab through user
// controls' constituents and into containers (a caption-bar user control
// that takes the form's controls in among them), Enter and Esc for the
// default and cancel buttons (from a combo box's edit field too, a dropped
// list first; Enter in a multi-line text box), menu shortcuts from every
// control, the focus given back when a form is activated again, and
// properties set before the form's first load.
#include <algorithm>

#include "platform/runtime/builtin.h"
#include "platform/runtime/menu.h"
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

// A form that previews its keys: a drop-down combo box (typed into its own
// edit field), a drop-down list, a multi-line text box, OK and Cancel.
class KeyDialog : public Form {
 public:
  ComboBox cmbName, cmbList;
  TextBox txtNotes;
  CommandButton cmdOK, cmdCancel;
  Log keys, clicks;
  KeyDialog() : Form("frmKeys", R"(ScaleMode = 3  BorderStyle = 0  KeyPreview = True)") {
    Layout(px(320, 200), {
        Row("cmbName", cmbName, px(8, 8, 120, 20), "Style = 0"),
        Row("cmbList", cmbList, px(136, 8, 120, 20), "Style = 2"),
        Row("txtNotes", txtNotes, px(8, 40, 200, 80), "MultiLine = True"),
        Row("cmdOK", cmdOK, px(160, 160, 70, 24), R"(Caption = "确定"  Default = True)"),
        Row("cmdCancel", cmdCancel, px(240, 160, 70, 24), R"(Caption = "取消"  Cancel = True)"),
    });
    Events.KeyDown = [this](int16_t& code, int16_t) { keys.push_back("form.KeyDown " + std::to_string(code)); };
    Events.KeyPress = [this](int16_t& ascii) { keys.push_back("form.KeyPress " + std::to_string(ascii)); };
    cmbName.Events.KeyDown = [this](int16_t& code, int16_t) { keys.push_back("cmb.KeyDown " + std::to_string(code)); };
    cmbName.Events.KeyPress = [this](int16_t& ascii) { keys.push_back("cmb.KeyPress " + std::to_string(ascii)); };
    cmdOK.Events.Click = [this] { clicks.push_back("OK"); };
    cmdCancel.Events.Click = [this] { clicks.push_back("Cancel"); };
  }
  void Fill() {
    for (ComboBox* c : {&cmbName, &cmbList})
      for (const char* s : {"甲", "乙", "丙"}) c->AddItem(s);
  }
  void Clear() { keys.clear(), clicks.clear(); }
};

TEST_F(RuntimeTest, TheEditFieldOfADropDownComboBoxPassesItsKeysThroughTheForm) {
  KeyDialog f;
  f.Fill();
  f.Show();
  test::Pump();
  // The first stop is the combo box; its edit field holds the focus.
  const HWND field = GetFocus();
  ASSERT_NE(field, f.cmbName.hWnd());
  ASSERT_EQ(GetParent(field), f.cmbName.hWnd());
  // Esc: the form's preview first, then the cancel button; Enter the default.
  test::KeyPress(VK_ESCAPE);
  EXPECT_EQ(f.keys, (Log{"form.KeyDown 27"}));
  EXPECT_EQ(f.clicks, (Log{"Cancel"}));
  f.Clear();
  test::KeyPress(VK_RETURN);
  EXPECT_EQ(f.keys, (Log{"form.KeyDown 13"}));
  EXPECT_EQ(f.clicks, (Log{"OK"}));
  // Typing: the preview, then the combo box's own events; the text arrives.
  f.Clear();
  test::Type("a");
  EXPECT_EQ(f.keys, (Log{"form.KeyDown 65", "cmb.KeyDown 65", "form.KeyPress 97", "cmb.KeyPress 97"}));
  EXPECT_EQ(f.cmbName.Text(), "a");
  // A key the field hands to its combo box is seen once.
  f.Clear();
  test::KeyPress(VK_DOWN);
  EXPECT_EQ(f.keys, (Log{"form.KeyDown 40", "cmb.KeyDown 40"}));
  EXPECT_EQ(f.cmbName.Text(), "甲");
  // Tab leaves the field for the next stop, Shift+Tab comes back.
  test::KeyPress(VK_TAB);
  EXPECT_EQ(GetFocus(), f.cmbList.hWnd());
  test::KeyDown(VK_SHIFT);
  test::KeyPress(VK_TAB);
  test::KeyUp(VK_SHIFT);
  EXPECT_EQ(GetFocus(), field);
  // A preview that takes the key (KeyCode 0) stops it before the buttons.
  f.Events.KeyDown = [&](int16_t& code, int16_t) { code = 0; };
  f.Clear();
  test::KeyPress(VK_ESCAPE);
  EXPECT_TRUE(f.clicks.empty());
}

TEST_F(RuntimeTest, ADroppedComboListTakesEnterAndEscBeforeTheForm) {
  KeyDialog f;
  f.Fill();
  f.Show();
  test::Pump();
  for (ComboBox* c : {&f.cmbName, &f.cmbList}) {
    SCOPED_TRACE(c->Style() == 0 ? "drop-down combo" : "drop-down list");
    c->SetFocus();
    c->ListIndex(0);
    // Esc closes the list and keeps the choice; no button, no preview.
    test::KeyPress(VK_F4);
    ASSERT_TRUE(SendMessage(c->hWnd(), CB_GETDROPPEDSTATE, 0, 0));
    f.Clear();
    test::KeyPress(VK_ESCAPE);
    EXPECT_FALSE(SendMessage(c->hWnd(), CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_TRUE(f.clicks.empty());
    EXPECT_EQ(std::count(f.keys.begin(), f.keys.end(), "form.KeyDown 27"), 0);
    EXPECT_EQ(c->Text(), "甲");
    // Enter takes the item the list points at.
    test::KeyPress(VK_F4);
    test::KeyPress(VK_DOWN);
    f.Clear();
    test::KeyPress(VK_RETURN);
    EXPECT_FALSE(SendMessage(c->hWnd(), CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_TRUE(f.clicks.empty());
    EXPECT_EQ(c->Text(), "乙");
    // With the list closed, Esc is the form's again.
    f.Clear();
    test::KeyPress(VK_ESCAPE);
    EXPECT_EQ(f.clicks, (Log{"Cancel"}));
  }
}

TEST_F(RuntimeTest, EnterInAMultiLineTextBoxStartsALineEvenWithADefaultButton) {
  const struct {
    const char* what;
    bool isDefault, enabled, ctrl;
    const char* click;
    const char* text;
  } cases[] = {
      {"Enter with a default button", true, true, false, nullptr, "a\r\nb"},
      {"Ctrl+Enter with a default button", true, true, true, nullptr, "a\r\nb"},
      {"Enter without a default button", false, true, false, nullptr, "a\r\nb"},
      {"Ctrl+Enter without a default button", false, true, true, nullptr, "a\r\nb"},
      {"Enter while the default button is disabled", true, false, false, nullptr, "a\r\nb"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    KeyDialog f;
    f.Show();
    test::Pump();
    f.cmdOK.Default(c.isDefault);
    f.cmdOK.Enabled(c.enabled);
    f.txtNotes.SetFocus();
    test::Type("a");
    f.Clear();
    if (c.ctrl) test::KeyDown(VK_CONTROL);
    test::KeyPress(VK_RETURN);
    if (c.ctrl) test::KeyUp(VK_CONTROL);
    test::Type("b");
    EXPECT_EQ(f.clicks, c.click ? Log{c.click} : Log{});
    EXPECT_EQ(f.txtNotes.Text(), c.text);
    // The preview sees the key either way; a new line types CR, or LF with Ctrl.
    const char* typed = c.click ? nullptr : c.ctrl ? "form.KeyPress 10" : "form.KeyPress 13";
    EXPECT_EQ(std::count(f.keys.begin(), f.keys.end(), "form.KeyDown 13"), 1);
    if (typed) {
      EXPECT_EQ(std::count(f.keys.begin(), f.keys.end(), typed), 1);
    }
  }
}

TEST_F(RuntimeTest, AKeyThatClosedTheFormLeavesNothingToSwallowAtItsNextShow) {
  KeyDialog f;
  f.cmdCancel.Events.Click = [&] { rt::Unload(f); };
  f.Show();
  test::Pump();
  // Esc in the combo box's field unloads the form; its character finds no window.
  test::KeyPress(VK_ESCAPE);
  ASSERT_FALSE(f.IsLoaded());
  f.Show();
  test::Pump();
  f.cmdOK.Default(false);
  f.txtNotes.SetFocus();
  test::Type("a");
  test::KeyPress(VK_RETURN);
  test::Type("b");
  EXPECT_EQ(f.txtNotes.Text(), "a\r\nb");
}

// A form with menu shortcuts and controls of every kind that takes keys.
class MenuDialog : public Form {
 public:
  rt::Menu mnuEdit, mnuUndo, mnuRedo, mnuCopy, mnuClear;
  ComboBox cmbName, cmbList;
  rt::Label lblName;
  TextBox txtName;
  Pair pair;
  PictureBox pic;
  Log menus, keys;
  MenuDialog() : Form("frmMenuKeys", R"(ScaleMode = 3  KeyPreview = True)") {
    Layout(px(320, 200), {
        Row("mnuEdit", mnuEdit, R"x(Caption = "编辑(&E)")x"),
        Row("mnuUndo", mnuUndo, R"(Caption = "撤销"  Shortcut = "Ctrl+Z")").In(mnuEdit),
        Row("mnuRedo", mnuRedo, R"(Caption = "重复"  Shortcut = "Ctrl+Y")").In(mnuEdit),
        Row("mnuCopy", mnuCopy, R"(Caption = "复制"  Shortcut = "Ctrl+C")").In(mnuEdit),
        Row("mnuClear", mnuClear, R"(Caption = "清除"  Shortcut = "Del")").In(mnuEdit),
        Row("cmbName", cmbName, px(8, 8, 120, 20), "Style = 0"),
        Row("cmbList", cmbList, px(136, 8, 120, 20), "Style = 2"),
        Row("lblName", lblName, px(8, 40), R"x(Caption = "名称(&N)")x"),
        Row("txtName", txtName, px(60, 38, 100, 20), ""),
        Row("pair", pair, px(8, 70, 120, 24), ""),
        Row("pic", pic, px(8, 100, 100, 60), ""),
    });
    for (rt::Menu* m : {&mnuUndo, &mnuRedo, &mnuCopy, &mnuClear})
      m->Events.Click = [this, m] { menus.push_back(m->Caption()); };
    Events.KeyDown = [this](int16_t& code, int16_t) { keys.push_back("KeyDown " + std::to_string(code)); };
    Events.KeyPress = [this](int16_t& ascii) { keys.push_back("KeyPress " + std::to_string(ascii)); };
    for (const char* s : {"甲", "乙"}) cmbList.AddItem(s);
  }
};

TEST_F(RuntimeTest, MenuShortcutsComeBeforeEveryControlButATextBoxsOwnEditingKeys) {
  MenuDialog f;
  f.Show();
  test::Pump();
  plat::SetFocus(f.cmbName.hWnd());
  const HWND field = GetFocus();
  ASSERT_EQ(GetParent(field), f.cmbName.hWnd());
  const struct {
    const char* what;
    HWND focus;
    const char* typed;  // into the focused text box first
    std::vector<int> chord;
    const char* menu;   // the item the key clicks, nullptr: the control keeps it
    const char* text;   // the text box's text after the key
  } cases[] = {
      {"drop-down list", f.cmbList.hWnd(), "", {VK_CONTROL, 'Z'}, "撤销", nullptr},
      {"drop-down list, Delete", f.cmbList.hWnd(), "", {VK_DELETE}, "清除", nullptr},
      {"a combo box's field with nothing to undo", field, "", {VK_CONTROL, 'Z'}, "撤销", nullptr},
      {"picture box", f.pic.hWnd(), "", {VK_CONTROL, 'Y'}, "重复", nullptr},
      {"a constituent text box without a selection", f.pair.txt.hWnd(), "", {VK_CONTROL, 'C'}, "复制", nullptr},
      {"a text box with nothing to undo", f.txtName.hWnd(), "", {VK_CONTROL, 'Z'}, "撤销", ""},
      {"a text box leaves undo to the form after typing", f.txtName.hWnd(), "ab", {VK_CONTROL, 'Z'}, "撤销", "ab"},
      {"a text box leaves redo to the form", f.txtName.hWnd(), "ab", {VK_CONTROL, 'Y'}, "重复", "ab"},
      {"a text box deletes itself", f.txtName.hWnd(), "ab", {VK_BACK}, nullptr, "a"},
      {"a text box keeps Delete", f.txtName.hWnd(), "ab", {VK_DELETE}, nullptr, "ab"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    f.txtName.Text("");
    f.pair.txt.Text("内");
    plat::SetFocus(c.focus);
    test::Type(c.typed);
    f.menus.clear();
    f.keys.clear();
    for (size_t i = 0; i + 1 < c.chord.size(); ++i) test::KeyDown(c.chord[i]);
    test::KeyPress(c.chord.back());
    for (size_t i = c.chord.size() - 1; i-- > 0;) test::KeyUp(c.chord[i]);
    EXPECT_EQ(f.menus, c.menu ? Log{c.menu} : Log{});
    if (c.text) {
      EXPECT_EQ(f.txtName.Text(), c.text);
    }
    // A key a shortcut took reaches neither the preview nor, as a character, anything else.
    const std::string down = "KeyDown " + std::to_string(c.chord.back());
    EXPECT_EQ(std::count(f.keys.begin(), f.keys.end(), down), c.menu ? 0 : 1);
    if (c.menu) {
      for (const std::string& k : f.keys) EXPECT_NE(k.rfind("KeyPress", 0), 0u) << k;
    }
  }
  // A selection makes Ctrl+C the text box's; an access key still moves the focus.
  f.txtName.Text("选中");
  plat::SetFocus(f.txtName.hWnd());
  SendMessage(f.txtName.hWnd(), EM_SETSEL, 0, -1);
  f.menus.clear();
  drive.Chord({VK_CONTROL, 'C'});
  EXPECT_TRUE(f.menus.empty());
  plat::SetFocus(f.cmbList.hWnd());
  drive.Alt('n');
  EXPECT_EQ(GetFocus(), f.txtName.hWnd());
}

// A form activated again gives the keyboard back to the control that had it;
// to the first in tab order when that one can no longer take it.
TEST_F(RuntimeTest, AFormActivatedAgainGivesTheFocusBackToItsControl) {
  Dialog f;
  MenuDialog other;
  f.Show();
  test::Pump();
  plat::SetFocus(f.pair.txt.hWnd());
  other.Show();
  test::Pump();
  ASSERT_EQ(GetActiveWindow(), other.hWnd());
  plat::SetFocus(other.pic.hWnd());
  SetActiveWindow(f.hWnd());
  test::Pump();
  EXPECT_EQ(GetFocus(), f.pair.txt.hWnd());
  SetActiveWindow(other.hWnd());
  test::Pump();
  EXPECT_EQ(GetFocus(), other.pic.hWnd());
  // The box went away meanwhile: the first stop.
  f.pair.Visible(false);
  SetActiveWindow(f.hWnd());
  test::Pump();
  EXPECT_EQ(GetFocus(), f.txtName.hWnd());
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
