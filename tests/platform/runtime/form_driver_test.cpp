// The form test driver on a small dialog: mouse on controls by member and
// by name (windowless ones through their container), drags, keys and typed
// Chinese, Enter and Esc, modal shows run to their end by a script of steps
// (a message box inside a step answered by the next), a script that never
// closes its dialog failing instead of hanging, timers on the fake clock and
// the screenshot.
#include <gtest/gtest-spi.h>

#include <filesystem>
#include <fstream>

#include "platform/runtime/builtin.h"
#include "platform/runtime/controls.h"
#include "platform/runtime/system.h"
#include "tests/support/runtime/form_driver.h"

namespace {

using namespace plat;
using namespace plat::rt;
using formtest::FormDriver;
using Log = std::vector<std::string>;

class AskForm : public Form {
 public:
  TextBox txtName;
  Frame fra;
  rt::Label lblHint;
  PictureBox picDraw;
  CommandButton cmdOK, cmdCancel, cmdAsk;
  rt::Timer tmrTick;
  Log log;
  int answer = -1;
  AskForm() : Form("frmAsk", R"(ScaleMode = 3  BorderStyle = 3  Caption = "名称")") {
    Layout(px(300, 200), {
        Row("txtName", txtName, px(10, 10, 150, 22), ""),
        Row("fra", fra, px(170, 5, 120, 60), R"(Caption = "提示")"),
        Row("lblHint", lblHint, px(10, 20, 80, 20), R"(Caption = "点这里")").In(fra),
        Row("picDraw", picDraw, px(10, 70, 150, 80), "ScaleMode = 3  BorderStyle = 0"),
        Row("cmdOK", cmdOK, px(170, 160, 55, 26), R"x(Caption = "确定(&O)"  Default = True)x"),
        Row("cmdCancel", cmdCancel, px(230, 160, 55, 26), R"(Caption = "取消"  Cancel = True)"),
        Row("cmdAsk", cmdAsk, px(170, 120, 115, 26), R"x(Caption = "询问(&A)")x"),
        Row("tmrTick", tmrTick, px(0, 0), "Interval = 250  Enabled = False"),
    });
    lblHint.Events.Click = [this] { log.push_back("hint"); };
    picDraw.Events.MouseDown = [this](int16_t b, int16_t, float x, float y) { Mouse("down", b, x, y); };
    picDraw.Events.MouseMove = [this](int16_t b, int16_t, float x, float y) {
      if (b) Mouse("move", b, x, y);
    };
    picDraw.Events.MouseUp = [this](int16_t b, int16_t, float x, float y) { Mouse("up", b, x, y); };
    cmdOK.Events.Click = [this] {
      log.push_back("ok " + txtName.Text());
      Hide();
    };
    cmdCancel.Events.Click = [this] {
      log.push_back("cancel");
      Hide();
    };
    cmdAsk.Events.Click = [this] { answer = MsgBox("要保存吗？", 4 + 32, "询问"); };
    tmrTick.Events.Timer = [this] { log.push_back("tick"); };
  }
  void Mouse(const char* what, int16_t b, float x, float y) {
    log.push_back(std::string(what) + " " + std::to_string(b) + " " + std::to_string(static_cast<int>(x)) + "," +
                  std::to_string(static_cast<int>(y)));
  }
};

using FormDriverTest = formtest::FormTest;

TEST_F(FormDriverTest, MouseOnControlsByMemberAndByName) {
  AskForm f;
  f.Show();
  drive.Click(f, "lblHint");       // windowless, inside a frame
  drive.Click(f.lblHint, 79, 19);  // its last pixel
  drive.Click(f.lblHint, 81, 19);  // beside it: the frame's
  EXPECT_EQ(f.log, (Log{"hint", "hint"}));
  f.log.clear();
  drive.Drag(f.picDraw, 5, 6, 45, 26, 2);
  EXPECT_EQ(f.log, (Log{"down 1 5,6", "move 1 25,16", "move 1 45,26", "up 1 45,26"}));
  f.log.clear();
  drive.Click(f.picDraw, 10, 10, 1);
  EXPECT_EQ(f.log, (Log{"down 2 10,10", "up 2 10,10"}));
  // A point of the form: whatever lies there takes it.
  f.log.clear();
  drive.ClickAt(f.hWnd(), 10 + 3, 70 + 4);
  EXPECT_EQ(f.log, (Log{"down 1 3,4", "up 1 3,4"}));
  EXPECT_THROW(FormDriver::Find(f, "lblNone"), std::runtime_error);
  EXPECT_THROW(FormDriver::Find(f, "lblHint", 0), std::runtime_error);  // not an array
}

TEST_F(FormDriverTest, KeysReachTheFocusedControl) {
  AskForm f;
  f.Show();
  drive.Click(f.txtName);
  drive.Type("ab 图片1");
  EXPECT_EQ(f.txtName.Text(), "ab 图片1");
  EXPECT_EQ(FormDriver::FocusedText(), "ab 图片1");
  drive.Key(VK_BACK);
  drive.Chord({VK_SHIFT, VK_HOME});
  drive.Type("新");
  EXPECT_EQ(f.txtName.Text(), "新");
  drive.Tab();  // the next in row order that takes the focus
  EXPECT_EQ(GetFocus(), f.picDraw.hWnd());
  drive.Tab(true);
  EXPECT_EQ(GetFocus(), f.txtName.hWnd());
}

TEST_F(FormDriverTest, ModalShowRunsItsStepsAndReturns) {
  AskForm f;
  bool modalInside = false;
  drive.When<AskForm>([&](AskForm& d) {
    modalInside = d.IsModal();
    drive.Click(d.txtName);
    drive.Type("画布");
    drive.Click(d.cmdOK);
  });
  drive.ShowModal(f);
  EXPECT_TRUE(modalInside);
  EXPECT_FALSE(f.Visible());
  EXPECT_EQ(f.log, (Log{"ok 画布"}));
  EXPECT_EQ(drive.Pending(), 0u);

  // Enter takes the default button, Esc the cancel button, Alt+O the mnemonic.
  struct Case {
    std::function<void()> key;
    Log log;
  } cases[] = {
      {[&] { drive.Enter(); }, {"ok 画布"}},  // hidden, not unloaded: the text stays
      {[&] { drive.Esc(); }, {"cancel"}},
      {[&] { drive.Alt('o'); }, {"ok 画布"}},  // 确定(&O)
  };
  for (const Case& c : cases) {
    f.log.clear();
    drive.WhenModal([&](Form&) { c.key(); });
    drive.ShowModal(f);
    EXPECT_EQ(f.log, c.log);
  }
}

TEST_F(FormDriverTest, AMessageBoxInsideAStepIsAnsweredByTheNext) {
  AskForm f;
  formtest::BoxSeen seen;
  bool formDisabledUnderBox = false;
  drive.When<AskForm>([&](AskForm& d) { drive.Click(d.cmdAsk); })
      .WhenBox([&](HWND box) {
        formDisabledUnderBox = !IsWindowEnabled(f.hWnd());
        FormDriver::Capture(box, "form_driver_box.png");
      })
      .AnswerBox(IDYES, &seen)
      .When<AskForm>([&](AskForm& d) { drive.Click(d.cmdCancel); });
  drive.ShowModal(f);
  EXPECT_TRUE(formDisabledUnderBox);
  EXPECT_TRUE(seen.seen);
  EXPECT_EQ(seen.title, "询问");
  EXPECT_NE(seen.text.find("要保存吗？"), std::string::npos) << seen.text;
  EXPECT_EQ(f.answer, 6);  // Yes
  EXPECT_EQ(f.log, (Log{"cancel"}));
}

TEST_F(FormDriverTest, AScriptThatLeavesTheDialogUpFailsInsteadOfHanging) {
  AskForm f;
  drive.When<AskForm>([&](AskForm& d) { drive.Click(d.txtName); });
  EXPECT_NONFATAL_FAILURE(drive.ShowModal(f), "stayed up with no step");
  EXPECT_FALSE(f.Visible());
  // A step waiting for a form that never comes fails the same way.
  struct Other : Form {
    Other() : Form("frmOther", "ScaleMode = 3") { Layout(px(10, 10), {}); }
  };
  drive.ModalTimeout(500);
  drive.When<Other>([](Other&) {});
  EXPECT_NONFATAL_FAILURE(drive.ShowModal(f), "found no such window");
  EXPECT_FALSE(f.Visible());
  // A step queued for an action that shows nothing never runs.
  drive.WhenModal([](Form&) {});
  EXPECT_NONFATAL_FAILURE(drive.Run([] {}), "never ran");
}

TEST_F(FormDriverTest, ClockFiresTimersAndTheFormIsCaptured) {
  AskForm f;
  f.Show();
  f.tmrTick.Enabled(true);
  drive.Advance(249);
  EXPECT_TRUE(f.log.empty());
  drive.Advance(1);
  drive.Advance(500);
  EXPECT_EQ(f.log, (Log{"tick", "tick", "tick"}));
  const std::string path = FormDriver::Capture(f, "form_driver_form.png");
  ASSERT_FALSE(path.empty());
  EXPECT_EQ(std::filesystem::path(path).parent_path(), std::filesystem::path(FormDriver::OutDir()));
  // The PNG's own header gives the window's outer size.
  std::ifstream in(path, std::ios::binary);
  std::vector<unsigned char> head(24);
  in.read(reinterpret_cast<char*>(head.data()), 24);
  auto be = [&](int at) { return head[at] << 24 | head[at + 1] << 16 | head[at + 2] << 8 | head[at + 3]; };
  RECT r;
  GetWindowRect(f.hWnd(), &r);
  EXPECT_EQ(be(16), r.right - r.left);
  EXPECT_EQ(be(20), r.bottom - r.top);
}

}  // namespace
